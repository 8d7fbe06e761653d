#include "uMainBaseForm.h"

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "oda/OraSession.h"
#include "rtl/Format.h"
#include "rtl/Modules.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "vcl/UIHost.h"
#include "uComFunctions.h"
#include "uQRVResLib.h"

TOraSession* GetConsoleSession() {
  TConsoleConnection Conn;
  GetConsoleConnection(Conn);
  return Conn.Session;
}

String GetConsoleShema() {
  TConsoleConnection Conn;
  GetConsoleConnection(Conn);
  return Conn.Shema ? String(Conn.Shema) : String();
}

namespace {

// The session, once CheckConsole has let the console in.
TOraSession* CheckedConsoleSession() {
  TMainBaseForm::CheckConsole();
  return GetConsoleSession();
}

}  // namespace

bool TMainBaseForm::CheckConsole() {
  TConsoleInfo Info;
  GetConsoleInfo(Info);
  const String Head = "TMainBaseForm.CheckConsole: ";
  // Without a completed exchange there is no session to build the form on.
  TConsoleConnection Conn;
  if (Info.Found && ConsoleConnected()) GetConsoleConnection(Conn);
  if (!Info.Found || !Conn.Session || !Conn.Shema)
    throw Exception(
        Head + CaseMessageTxt("Проверка версии консоли", "Check console version") + CRLF +
        CaseMessageTxt("\"TMainBaseForm\" - запускается только из стандартной консоли с версией "
                       "файла не менее 4.0.1.0 !",
                       "\"TMainBaseForm\" - is started only from a standard console with the file "
                       "version of not less than 4.0.1.0!"));
  if (!Info.VersionOk)
    throw Exception(Head + TranslateAplText(rstrConsole) + ": " + TranslateAplText(rstrCheckVer) +
                    CRLF +
                    Format(TranslateAplText(rstr_fmt_FileVer), {Info.FileVerInfo.FileVersion.Str()}) +
                    ";" +
                    Format(TranslateAplText(rstr_fmt_ProductVer),
                           {Info.FileVerInfo.ProductVersion.Str()}) +
                    ";" + CRLF +
                    Format(rstr_fmtmsg_IsNecessaryConsoleFileVer, {Info.MinVersion.Str()}) + CRLF);
  return true;
}

TMainBaseForm::TMainBaseForm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                             const char* AIconName)
    : TMainBaseForm(AMode, AHost, AServiceGUID, AIconName, CheckedConsoleSession(),
                    GetConsoleShema()) {}

TMainBaseForm::TMainBaseForm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                             const char* AIconName, TOraSession* ASession, const String& AShema)
    : TBaseForm(nullptr, AMode, ASession, AShema),
      FGivenHost(AHost),
      FGivenGUID(AServiceGUID ? AServiceGUID : ""),
      FIconName(AIconName ? AIconName : "") {
  SetBorderStyle(bsSingle);
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetAlign(alBottom);
  Panel1->SetBounds(0, 0, Width(), 41);
  Panel1->SetBevelOuter(bvNone);
  OkBtn = new TBitBtn(this);
  OkBtn->SetName("OkBtn");
  OkBtn->SetParent(Panel1);
  OkBtn->SetBounds(Panel1->Width() - 108, 6, 100, 30);
  OkBtn->SetAnchors({akTop, akRight});
  OkBtn->SetCaption("Закрыть");
  OkBtn->SetModalResult(mrOk);
  OkBtn->SetNumGlyphs(2);
  OkBtn->SetOnClick(MakeEvent<&TMainBaseForm::OkBtnClick>(this));
  PARAM_PACK = new TOraPackage(this);
  PARAM_PACK->SetName("PARAM_PACK");
  PARAM_PACK->SetPackageName("xxx.PARAM_PACK");
}

void TMainBaseForm::CreateForm() {
  TBaseForm::CreateForm();
  FServiceGUID = FGivenGUID;
  FHost = FGivenHost;
  FFreeOnClose = true;
  if (FindResource(HInstance(), FIconName, RT_GROUP_ICON))
    Icon().SetHandle(LoadIcon(HInstance(), FIconName));
}

TMainBaseForm::~TMainBaseForm() {
  if (!FHost) return;
  try {
    const Integer Code = FHost->NotifyService(nullptr, FServiceGUID.c_str(), 1);
    String Error;
    if (Code == 1)
      Error = TranslateAplText(rstrErrorOfLoading);
    else if (Code == 3)
      Error = rstr_stt_NotFound;
    else if (Code != 0)
      Error = TranslateAplText(rstrUnknownError);
    if (!Error.empty())
      ShowMessageBox(Format(TranslateAplText(rstr_fmt_AplService), {Caption()}) + CRLF + Error,
                     "TMainBaseForm.Destroy", 1);
  } catch (const std::exception& E) {
    // The host's own failure is shown; the form goes all the same.
    ShowMessageBox(E.what(), "TMainBaseForm.Destroy", 1);
  }
}

HRESULT TMainBaseForm::QueryInterface(const TGUID& IntfID, void** Obj) {
  if (GetInterfaceOf<IServiceForm, IInterface>(this, IntfID, Obj)) return S_OK;
  *Obj = nullptr;
  return E_NOINTERFACE;
}

void TMainBaseForm::RefreshData() { ShowMessage("TMainBaseForm.RefreshData!"); }

void TMainBaseForm::FormClose(TObject* Sender, TCloseAction& Action) {
  TBaseForm::FormClose(Sender, Action);
  if (FFreeOnClose) Action = caFree;
  if (TOraSession* Session = GetSession()) Session->Commit();
}

void TMainBaseForm::LoadGlyphs() {
  TBaseForm::LoadGlyphs();
  OkBtn->Glyph()->LoadFromResourceID(ResLibHandle, 53);
  OkBtn->SetNumGlyphs(2);
}

void TMainBaseForm::LoadTexts() {
  TBaseForm::LoadTexts();
  OkBtn->SetCaption(TranslateAplText(rstrExit));
  ExcludeSelfFromTranslation();
  AddNotTranslated(Panel1);
  AddNotTranslated(OkBtn);
}
