#pragma once
// The Excel report module bound to the console's Oracle session and schema.
// The module's Oracle components are made against a placeholder session
// and the placeholder schema; once the module is built they are rebound to
// the session and schema given here, and the placeholder session never
// connects.
//
//   auto* Module = Construct<TMyReportDM>(Owner, Session, "KMR");
//
// Construction: session and schema kept, the inherited phases (stored
// components, OnCreate, InitReport of every level, which may already use
// Session() and Shema()), SetSession, SetShema, then MainSession's
// before-connect handler.
#include "EXLBaseReport.h"
#include "oda/OraPackage.h"
#include "oda/OraSession.h"

class TEXLOraBaseReportDM : public TEXLBaseReportDM {
  RTL_CLASS(TEXLOraBaseReportDM, TEXLBaseReportDM)
public:
  TEXLOraBaseReportDM(TComponent* AOwner, TOraSession* ASession, const String& AShema);

  // Keep the value and give it to every Oracle component of the module.
  void SetSession(TOraSession* ASession);
  // An empty schema is reported and changes nothing; a package or
  // procedure name without an owner part raises, naming the component.
  void SetShema(const String& AShema);
  // MainSession's before-connect handler: the unplanned-connection notice.
  void OnBeforeConnect(TObject* Sender);

  TOraSession* Session() const { return FSession; }
  const String& Shema() const { return FShema; }

  // The stored components: the placeholder session, which never connects,
  // and the parameter package "xxx.PARAM_PACK" on it.
  TOraSession* MainSession;
  TOraPackage* PARAM_PACK;
  // The schema's main currency, filled by the levels above.
  String DefaultCurrency;

protected:
  void CreateModule() override;

private:
  TOraSession* FSession;
  String FShema;
};
