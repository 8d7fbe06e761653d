/*
 * Gives a report form its service parameters and turns them into the records for sending e-mail.
 * InitComponents fetches the parameter module, ParamByName looks values up in it, and
 * PrepareByEmail copies them through EmailParam, which turns a missing parameter into an error.
 */
#include "uOC_DecorBaseForm.h"

#include "Tarnwell/Translate.h"
#include "rtl/Format.h"
#include "uParamDMInt.h"

TOC_DecorBaseForm::TOC_DecorBaseForm(const String& AMode, TServiceHost* AHost,
                                     const char* AServiceGUID, const char* AIconName)
    : TDecoratedMainBaseForm_1(AMode, AHost, AServiceGUID, AIconName) {
  opTemp_Tbls = new TOraPackage(this);
  opTemp_Tbls->SetName("opTemp_Tbls");
  opTemp_Tbls->SetPackageName("XXX.TEMPORARY_TABLES_PACK");
}

void TOC_DecorBaseForm::InitComponents() {
  // Fetched before the inherited setup, so code running in that setup can already look parameters
  // up.
  GetIntParamDM(FParamDM, GetSession(), GetShema());
  TDecoratedMainBaseForm_1::InitComponents();
}

TMyParam* TOC_DecorBaseForm::ParamByName(const String& Name) {
  return FParamDM ? FParamDM->ParamByName(Name) : nullptr;
}

// Answers a reference, never nil, so callers can read the value in the same expression.
TMyParam& TOC_DecorBaseForm::EmailParam(const String& Name) {
  TMyParam* Param = ParamByName(Name);
  if (!Param)
    throw Exception(Format(CaseMessageTxt("Не задан параметр электронной почты «%s»",
                                          "The e-mail parameter \"%s\" is missing"),
                           {Name}));
  return *Param;
}

// The inherited step comes first, and the three records it shares with this class must exist once
// it returns. An error partway leaves the fields assigned before it filled.
void TOC_DecorBaseForm::PrepareByEmail() {
  TDecoratedMainBaseForm_1::PrepareByEmail();
  // Checked up front so the message names the missing module; otherwise EmailParam would report
  // the first parameter as missing.
  if (!FParamDM)
    throw Exception(CaseMessageTxt(
        "Не заданы параметры электронной почты: нет модуля параметров сервиса",
        "The e-mail settings are missing: the service parameter module is not loaded"));
  TSMTPConnectInfo& SMTP = *FSMTPInfo;
  SMTP.Host = EmailParam("E-MAIL&Srv").GetAsString();
  SMTP.Port = EmailParam("E-MAIL&Port").GetAsInteger();
  SMTP.NeedLogin = EmailParam("E-MAIL&ISPswrd").GetAsBoolean();
  SMTP.AgentName = "K-Digests";
  // The login is read only when the server wants one.
  if (SMTP.NeedLogin) {
    SMTP.UserName = EmailParam("E-MAIL&Usr").GetAsString();
    SMTP.Password = EmailParam("E-MAIL&Wrd").GetAsString();
  }
  TEMailMessageComInfo& Common = *FMessageComInfo;
  Common.Charset = "Windows-1251";
  Common.FromAddress = EmailParam("E-MAIL&From").GetAsString();
  // The flag parameter picks which name is read: True takes "EML_USER_NAME", False "USER_NAME".
  // Only the flag and the picked parameter have to exist; the organization below works the same
  // way.
  Common.FromName =
      EmailParam(EmailParam("USER_OF_EML").GetAsBoolean() ? "EML_USER_NAME" : "USER_NAME")
          .GetAsString();
  Common.Organization =
      EmailParam(EmailParam("FIRM_OF_EML").GetAsBoolean() ? "EML_FIRM_NAME" : "FIRM_NAME")
          .GetAsString();
  Common.Reserved = false;
  TEMailMessageToInfo& Recipient = *FMessageToInfo;
  // Copy address, subject and body must exist as parameters too, but their values are not checked
  // here, so an empty one is passed on as it is.
  Recipient.CopyAddress = EmailParam("E-MAIL&Copy").GetAsString();
  Recipient.Subject = EmailParam("E-MAIL&Sbct").GetAsString();
  Recipient.Body = EmailParam("E-MAIL&Txt").GetAsString();
}
