/*
 * Sets up a data module in two stages. The constructor makes the stored components and only
 * remembers the session and schema; CreateModule applies both to the module, makes the scroll list
 * and ends in InitDM, and DestroyModule calls DoneDM before the base tears down.
 */
#include "uBaseDM.h"

#include "uComFunctions.h"
#include "uOraFunctions.h"

TBaseDM::TBaseDM(TComponent* AOwner, TOraSession* ASession, const String& ASchema)
    : TDataModule(AOwner), FCreateSession(ASession), FCreateShema(ASchema) {
  MainSession = new TOraSession(this);
  MainSession->SetName("MainSession");
  OraQuery1 = new TOraQuery(this);
  OraQuery1->SetName("OraQuery1");
  OraQuery1->SetSession(MainSession);
  OraQuery1->SQL().SetText("SELECT * FROM &shema.V_CLIENT_TRANSACTIONS\r\n&ORDER &FIELD");
  OraQuery1->MacroByName("ORDER")->SetValue("ORDER BY");
  OraQuery1->MacroByName("FIELD")->SetValue("ID");
}

void TBaseDM::CreateModule() {
  TDataModule::CreateModule();
  FSilent = false;
  // Called here and not in the constructor, where a virtual call would not reach a descendant's
  // override.
  SetSession(FCreateSession);
  SetShema(FCreateShema);
  FScrollList = std::make_unique<TScrollComponentList>(this);
  InitDM();
}

void TBaseDM::DestroyModule() {
  DoneDM();
  TDataModule::DestroyModule();
}

void TBaseDM::SetShema(const String& ASchema) {
  FShema = ASchema;
  fSetShema(this, ASchema);
}

void TBaseDM::SetSession(TOraSession* ASession) {
  FSession = ASession;
  fSetSession(this, ASession);
}

void TBaseDM::SetEventHandlers(TNotifyEvent A, TNotifyEvent B) {
  FEventA = A;
  FEventB = B;
}

void TBaseDM::ShowMessageBox(const String& Text, const String& Caption, Byte Kind) const {
  if (!FSilent) ::ShowMessageBox(Text, Caption, Kind);
}
