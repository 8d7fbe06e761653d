#pragma once
// Messages made from the three e-mail records, sent over SMTP.
#include <curl/curl.h>

#include <vector>

#include "MimeText.h"
#include "rtl/Types.h"

struct TSMTPConnectInfo;
struct TEMailMessageComInfo;
struct TEMailMessageToInfo;

struct TMailAttachment {
  String FileName;  // the file on disk
  String Name;      // the name the recipient sees
};

// One session with the server of the records: the sender, copy, subject,
// body and organisation of every message, a login when NeedLogin, TLS when
// the server offers it. The records are checked once, when it is made, and
// must outlive it; the password is read from the record and kept by nothing
// but the connection, which ends with the sender.
class TMailSender {
public:
  // Raises EMailError with the reason when a value of the records cannot go
  // into a message: an address that is not one address, a header text
  // holding a line break, a server that is not a host name, a port out of
  // range (0 is the standard port), a character set the converter lacks.
  TMailSender(const TSMTPConnectInfo& SMTP, const TEMailMessageComInfo& Common,
              const TEMailMessageToInfo& Recipient);
  ~TMailSender();
  TMailSender(const TMailSender&) = delete;
  TMailSender& operator=(const TMailSender&) = delete;

  // Sends one message to Address, which must be one address (see
  // RecipientRefusal), and to the copy address with the files attached.
  // Answers the reason it was not sent, empty when the server took it.
  String Send(const String& Address, const std::vector<TMailAttachment>& Attachments);

private:
  static int KeepRefusal(CURL* Curl, curl_infotype Type, char* Data, size_t Size, void* Sender);

  const TSMTPConnectInfo& FSMTP;
  const TEMailMessageComInfo& FCommon;
  const TEMailMessageToInfo& FRecipient;
  TMimeCharset FCharset;
  String FServer;
  String FBody;
  CURL* FCurl = nullptr;
  char FErrorText[CURL_ERROR_SIZE] = {};
  // The server's last refusal (a 4xx or 5xx reply) during a send.
  String FLastRefusal;
};
