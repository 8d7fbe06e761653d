/*
 * Ties a report module's Oracle components to the session and schema passed to the constructor.
 * The constructor only creates the placeholder session and the package on it; CreateModule rebinds
 * them after the inherited construction has run, through the same setters that serve later
 * changes.
 */
#include "uEXLOraBaseForm.h"

#include "uOraFunctions.h"

TEXLOraBaseReportDM::TEXLOraBaseReportDM(TComponent* AOwner, TOraSession* ASession, const String& AShema)
    : TEXLBaseReportDM(AOwner), FSession(ASession), FShema(AShema) {
  MainSession = new TOraSession(this);
  MainSession->SetName("MainSession");
  MainSession->SetNeverConnect(true);
  PARAM_PACK = new TOraPackage(this);
  PARAM_PACK->SetName("PARAM_PACK");
  PARAM_PACK->SetSession(MainSession);
  PARAM_PACK->SetPackageName("xxx.PARAM_PACK");
}

void TEXLOraBaseReportDM::CreateModule() {
  TEXLBaseReportDM::CreateModule();
  // Also the components the stored forms of the levels above added.
  SetSession(FSession);
  SetShema(FShema);
  MainSession->BeforeConnect = MakeEvent<&TEXLOraBaseReportDM::OnBeforeConnect>(this);
}

void TEXLOraBaseReportDM::SetSession(TOraSession* ASession) {
  FSession = ASession;
  fSetSession(this, ASession);
}

void TEXLOraBaseReportDM::SetShema(const String& AShema) {
  FShema = AShema;
  fSetShema(this, AShema);
}

void TEXLOraBaseReportDM::OnBeforeConnect(TObject*) {
  // Goes through the inherited message helper, so a silent module shows nothing.
  ShowMessageKind("TEXLOraBaseReportDM.OnBeforeConnect:" + Name() + ": Unplanned connection", 2);
}
