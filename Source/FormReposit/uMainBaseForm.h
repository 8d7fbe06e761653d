#pragma once
// The form the console opens: every service's main form derives from it.
// Construction first makes sure the console took part in the handshake and
// is recent enough, then builds the data form on the console's session and
// schema. The form keeps the service name and the console's host object,
// frees itself when closed, commits the console's session on closing and
// tells the host from its destructor that the service form is gone. The
// console reaches it through IServiceForm.
//
//   auto* Form = Construct<TMyServiceForm>(Mode, Host, ServiceGUID, "MAINICON");
#include "ServiceHost.h"
#include "oda/OraPackage.h"
#include "uBaseForm.h"
#include "uConsoleHandshake.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

// The console's session and schema handed over by the handshake.
TOraSession* GetConsoleSession();
String GetConsoleShema();

class TMainBaseForm : public TBaseForm, public IServiceForm {
  RTL_CLASS(TMainBaseForm, TBaseForm)
public:
  // Raises, before any component exists, when CheckConsole refuses.
  TMainBaseForm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                const char* AIconName);
  // Notifies the host (nil, service name, 1) and shows its error, if any.
  ~TMainBaseForm() override;

  // Raises unless the console took part in the handshake, handed over its
  // session and schema, and is recent enough.
  static bool CheckConsole();

  // The form answers IServiceForm; references never free it.
  HRESULT QueryInterface(const TGUID& IntfID, void** Obj) override;
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  // IServiceForm, in its order; the data form's virtual operations.
  void SetSession(TOraSession* ASession) override { TBaseForm::SetSession(ASession); }
  void FindInGrid() override { TBaseForm::FindInGrid(); }
  void SortGrid() override { TBaseForm::SortGrid(); }
  void ReportGrid() override { TBaseForm::ReportGrid(); }
  void FilterGrid() override { TBaseForm::FilterGrid(); }
  // Shows "TMainBaseForm.RefreshData!" and changes nothing.
  void RefreshData() override;
  void SetShema(const String& AShema) override { TBaseForm::SetShema(AShema); }

  const String& ServiceGUID() const { return FServiceGUID; }
  TServiceHost* Host() const { return FHost; }

  // Stored components.
  TPanel* Panel1;
  TBitBtn* OkBtn;
  TOraPackage* PARAM_PACK;

protected:
  void CreateForm() override;
  void LoadGlyphs() override;
  void LoadTexts() override;
  void FormClose(TObject* Sender, TCloseAction& Action) override;

private:
  TMainBaseForm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                const char* AIconName, TOraSession* ASession, const String& AShema);
  void OkBtnClick(TObject* Sender) { Close(); }

  String FServiceGUID;
  TServiceHost* FHost = nullptr;  // not owned; set once the data form is built
  bool FFreeOnClose = false;
  // What the constructor was given, taken over at the end of construction.
  TServiceHost* FGivenHost;
  String FGivenGUID;
  String FIconName;
};
