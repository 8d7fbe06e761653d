#include "SmtpSender.h"

#include <memory>

#include "MailChecks.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "uVortelineInt.h"

namespace {

struct TSlistFree {
  void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};
using TSlist = std::unique_ptr<curl_slist, TSlistFree>;

void Append(TSlist& List, const String& Line) {
  curl_slist* Grown = curl_slist_append(List.get(), Line.c_str());
  if (!Grown) throw EMailError("нет памяти для письма");
  (void)List.release();
  List.reset(Grown);
}

struct TMimeFree {
  void operator()(curl_mime* Mime) const { curl_mime_free(Mime); }
};

String Bracketed(const String& Host) {
  return Host.find(':') != String::npos && Host.front() != '[' ? "[" + Host + "]" : Host;
}

void InitCurlOnce() {
  static const CURLcode Code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (Code != CURLE_OK) throw EMailError(curl_easy_strerror(Code));
}

}  // namespace

TMailSender::TMailSender(const TSMTPConnectInfo& SMTP, const TEMailMessageComInfo& Common,
                         const TEMailMessageToInfo& Recipient)
    : FSMTP(SMTP), FCommon(Common), FRecipient(Recipient), FCharset(Common.Charset.Str()) {
  const String Host = SMTP.Host.Str();
  if (!IsHostName(Host)) throw EMailError("недопустимое имя почтового сервера");
  if (SMTP.Port < 0 || SMTP.Port > 65535)
    throw EMailError(Format("недопустимый порт почтового сервера %d", {SMTP.Port}));
  const Integer Port = SMTP.Port ? SMTP.Port : 25;
  CheckAddress(Common.FromAddress.Str(), "Адрес отправителя", false);
  CheckAddress(Recipient.CopyAddress.Str(), "Копия", true);
  CheckOneLine(Common.FromName.Str(), "Имя отправителя");
  CheckOneLine(Common.Organization.Str(), "Организация");
  CheckOneLine(Recipient.Subject.Str(), "Тема");
  CheckOneLine(SMTP.AgentName.Str(), "Почтовая программа");
  if (SMTP.NeedLogin) CheckOneLine(SMTP.UserName.Str(), "Пользователь");
  FServer = Format("%s:%d", {Host, Port});
  FBody = FCharset.Convert(CanonicalLineBreaks(Recipient.Body.Str()));

  InitCurlOnce();
  FCurl = curl_easy_init();
  if (!FCurl) throw EMailError("почтовый клиент не запускается");
  const String Url = Format("smtp://%s:%d", {Bracketed(Host), Port});
  curl_easy_setopt(FCurl, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(FCurl, CURLOPT_MAIL_FROM, ("<" + Common.FromAddress.Str() + ">").c_str());
  curl_easy_setopt(FCurl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  if (SMTP.NeedLogin) {
    // Given to the connection straight from the record: no copy of ours.
    curl_easy_setopt(FCurl, CURLOPT_USERNAME, SMTP.UserName.c_str());
    curl_easy_setopt(FCurl, CURLOPT_PASSWORD, SMTP.Password.c_str());
  }
  curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FErrorText);
  curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
  curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, 60L);
  // The protocol lines go to KeepRefusal only, which keeps the server's
  // refusals and never looks at what is sent (the login among it).
  curl_easy_setopt(FCurl, CURLOPT_DEBUGFUNCTION, &TMailSender::KeepRefusal);
  curl_easy_setopt(FCurl, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(FCurl, CURLOPT_VERBOSE, 1L);
}

TMailSender::~TMailSender() {
  if (FCurl) curl_easy_cleanup(FCurl);
}

int TMailSender::KeepRefusal(CURL*, curl_infotype Type, char* Data, size_t Size, void* Sender) {
  if (Type == CURLINFO_HEADER_IN && Size > 0 && (Data[0] == '4' || Data[0] == '5')) {
    String Line(Data, Size);
    while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n')) Line.pop_back();
    static_cast<TMailSender*>(Sender)->FLastRefusal = Line;
  }
  return 0;
}

String TMailSender::Send(const String& Address, const std::vector<TMailAttachment>& Attachments) {
  Assert(IsOneAddress(Address), "TMailSender.Send: a recipient that is not one address");
  const String Copy = FRecipient.CopyAddress.Str();
  TSlist Recipients, Headers;
  Append(Recipients, "<" + Address + ">");
  if (!Copy.empty()) Append(Recipients, "<" + Copy + ">");
  Append(Headers, "Date: " + DateHeaderValue(std::time(nullptr)));
  Append(Headers, "From: " + FCharset.Mailbox(FCommon.FromName.Str(), FCommon.FromAddress.Str()));
  Append(Headers, "To: " + Address);
  if (!Copy.empty()) Append(Headers, "Cc: " + Copy);
  Append(Headers, "Subject: " + FCharset.HeaderText(FRecipient.Subject.Str()));
  if (!FCommon.Organization.IsEmpty())
    Append(Headers, "Organization: " + FCharset.HeaderText(FCommon.Organization.Str()));
  if (!FSMTP.AgentName.IsEmpty())
    Append(Headers, "X-Mailer: " + FCharset.HeaderText(FSMTP.AgentName.Str()));

  std::unique_ptr<curl_mime, TMimeFree> Mime(curl_mime_init(FCurl));
  curl_mimepart* Text = curl_mime_addpart(Mime.get());
  curl_mime_data(Text, FBody.data(), FBody.size());
  curl_mime_type(Text, ("text/plain; charset=" + FCharset.Name()).c_str());
  curl_mime_encoder(Text, "base64");
  for (const TMailAttachment& Attachment : Attachments) {
    curl_mimepart* Part = curl_mime_addpart(Mime.get());
    curl_mime_filedata(Part, Attachment.FileName.c_str());
    // The name goes in the disposition below, encoded when it must be.
    curl_mime_filename(Part, nullptr);
    curl_mime_type(Part, SameText(ExtractFileExt(Attachment.Name), ".zip") ? "application/zip"
                                                                           : "application/octet-stream");
    curl_mime_encoder(Part, "base64");
    TSlist PartHeaders;
    Append(PartHeaders,
           "Content-Disposition: attachment; " + FCharset.FileNameParameter(Attachment.Name));
    curl_mime_headers(Part, PartHeaders.release(), 1);
  }

  curl_easy_setopt(FCurl, CURLOPT_MAIL_RCPT, Recipients.get());
  curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, Headers.get());
  curl_easy_setopt(FCurl, CURLOPT_MIMEPOST, Mime.get());
  FErrorText[0] = '\0';
  FLastRefusal.clear();
  const CURLcode Code = curl_easy_perform(FCurl);
  curl_easy_setopt(FCurl, CURLOPT_MIMEPOST, nullptr);
  curl_easy_setopt(FCurl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(FCurl, CURLOPT_MAIL_RCPT, nullptr);
  if (Code == CURLE_OK) return String();
  String Reason = "сервер " + FServer + ": " + (FErrorText[0] ? FErrorText : curl_easy_strerror(Code));
  if (!FLastRefusal.empty()) Reason += " (" + FLastRefusal + ")";
  return Reason;
}
