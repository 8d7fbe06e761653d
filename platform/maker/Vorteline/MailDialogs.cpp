// The dialog library's e-mail: the mail sender of queued jobs and the
// dialog that sends a folder.
#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "LibraryText.h"
#include "MailChecks.h"
#include "SmtpSender.h"
#include "Vorteline/Vorteline.h"
#include "ZipArchive.h"
#include "rtl/Classes.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "uVortelineInt.h"
#include "vcl/UIHost.h"

namespace {

const char* const SendCaption = "Отправка файлов по e-mail";

// The mail sender of the records, or the reason there is none.
struct TSenderOrRefusal {
  std::unique_ptr<TMailSender> Sender;
  String Refusal;

  TSenderOrRefusal(const TSMTPConnectInfo& SMTP, const TEMailMessageComInfo& Common,
                   const TEMailMessageToInfo& Recipient) {
    try {
      Sender = std::make_unique<TMailSender>(SMTP, Common, Recipient);
    } catch (const EMailError& E) {
      Refusal = E.Message();
    }
  }
};

// A folder of its own for a send's archive, gone with everything in it
// afterwards.
class TScratchFolder {
public:
  TScratchFolder() {
    GError* Error = nullptr;
    gchar* Made = g_dir_make_tmp("kelvarin-mail-XXXXXX", &Error);
    if (!Made) {
      const String Reason = Error ? Error->message : "";
      g_clear_error(&Error);
      throw EMailError("временная папка не создаётся: " + Reason);
    }
    FPath = Made;
    g_free(Made);
  }
  ~TScratchFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  String File(const String& Name) const { return FPath + PathDelim + Name; }

private:
  String FPath;
};

// Sends one queued job, its files packed into Archive, which is removed
// afterwards; answers the job's result.
String SendJob(TSenderOrRefusal& Mail, const String& Address, const String& FileList,
               const String& Archive) {
  if (!Mail.Sender) return Mail.Refusal;
  if (String Refusal = RecipientRefusal(Address); !Refusal.empty()) return Refusal;
  TStringList Files;
  Files.SetCommaText(FileList);
  if (Files.Count() == 0) return "нет файлов для отправки";
  if (Archive.empty()) return "не задано имя архива";
  std::vector<TZipEntry> Entries;
  for (Integer I = 0; I < Files.Count(); ++I)
    Entries.push_back({Files.Strings(I), ExtractFileName(Files.Strings(I))});
  String Result;
  try {
    WriteZip(Archive, Entries);
    Result = Mail.Sender->Send(Address, {{Archive, ExtractFileName(Archive)}});
  } catch (const EMailError& E) {
    Result = E.Message();
  }
  DeleteFile(Archive);
  return Result;
}

// Every file under Root, named by its path below Root, in name order.
std::vector<TZipEntry> FilesUnder(const String& Root) {
  std::vector<TZipEntry> Files;
  std::error_code Error;
  for (auto It = std::filesystem::recursive_directory_iterator(Root, Error);
       !Error && It != std::filesystem::recursive_directory_iterator(); It.increment(Error))
    if (It->is_regular_file(Error))
      Files.push_back({It->path().string(), It->path().lexically_relative(Root).string()});
  std::sort(Files.begin(), Files.end(),
            [](const TZipEntry& A, const TZipEntry& B) { return A.Name < B.Name; });
  return Files;
}

// The addresses of a line the user typed: separated by ",", ";" or blanks.
std::vector<String> SplitAddresses(const String& Line) {
  std::vector<String> Addresses;
  String Address;
  for (char C : Line + ",") {
    if (C == ',' || C == ';' || static_cast<unsigned char>(C) <= ' ') {
      if (!Address.empty()) Addresses.push_back(Address);
      Address.clear();
    } else {
      Address += C;
    }
  }
  return Addresses;
}

String ProposedRecipient(const String& Folder, Byte Mode, const TEMailMessageToInfo& Recipient) {
  if (!Recipient.ToAddress.IsEmpty()) return Recipient.ToAddress.Str();
  const String Name = ExtractFileName(Folder);
  return Mode == 1 && IsOneAddress(Name) ? Name : String();
}

void Tell(const String& Text, UINT Icon) {
  GetUIHost().MessageBox(0, Text, SendCaption, MB_OK | Icon);
}

// The addresses the user gives for Folder's files and confirms; none when
// the user cancels or gives an address that is not one.
std::vector<String> AskRecipients(const String& Folder, Byte Mode,
                                  const TEMailMessageToInfo& Recipient, size_t FileCount) {
  String Line = ProposedRecipient(Folder, Mode, Recipient);
  if (!GetUIHost().InputText(SendCaption, "Адреса получателей через запятую или точку с запятой",
                             Line))
    return {};
  const std::vector<String> Addresses = SplitAddresses(Line);
  if (Addresses.empty()) {
    Tell("Не указан адрес получателя", MB_ICONWARNING);
    return {};
  }
  String List;
  for (const String& Address : Addresses) {
    if (String Refusal = RecipientRefusal(Address); !Refusal.empty()) {
      Tell("Письма не отправлены: «" + Address + "»: " + Refusal, MB_ICONERROR);
      return {};
    }
    List += "\n" + Address;
  }
  const String Question = Format("Отправить файлы папки \"%s\" (файлов: %d) по адресам:%s?",
                                 {Folder, Integer(FileCount), List});
  if (GetUIHost().MessageBox(0, Question, SendCaption,
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return {};
  return Addresses;
}

}  // namespace

extern "C" {

void _RunMailSenderEx(TStrings* Jobs, TSMTPConnectInfo* SMTP, TEMailMessageComInfo* Common,
                      TEMailMessageToInfo* Recipient, const char* ZipName, TStrings* Copies) {
  std::vector<TStringObject*> Results;
  for (Integer I = 0; I < Jobs->Count(); ++I) {
    Results.push_back(dynamic_cast<TStringObject*>(Jobs->Objects(I)));
    Assert(Results.back(), "_RunMailSenderEx: a job without its list of files");
  }
  TSenderOrRefusal Mail(*SMTP, *Common, *Recipient);
  for (Integer I = 0; I < Jobs->Count(); ++I)
    Results[I]->Value = SendJob(Mail, Jobs->Strings(I), Results[I]->Value, TextOf(ZipName));
}

void _DlgSendingFilesByEMail_A(const char* Folder, Byte Mode, TSMTPConnectInfo* SMTP,
                               TEMailMessageComInfo* Common, TEMailMessageToInfo* Recipient,
                               bool ToPack, bool RecyClear) {
  const String Root = ExcludeTrailingPathDelimiter(TextOf(Folder));
  const std::vector<TZipEntry> Files = FilesUnder(Root);
  if (Files.empty()) {
    Tell(Format("В папке \"%s\" нет файлов для отправки", {Root}), MB_ICONINFORMATION);
    return;
  }
  const std::vector<String> Addresses = AskRecipients(Root, Mode, *Recipient, Files.size());
  if (Addresses.empty()) return;
  TSenderOrRefusal Mail(*SMTP, *Common, *Recipient);
  if (!Mail.Sender) {
    Tell("Письма не отправлены: " + Mail.Refusal, MB_ICONERROR);
    return;
  }

  std::unique_ptr<TScratchFolder> Scratch;
  std::vector<TMailAttachment> Attachments;
  try {
    if (ToPack) {
      Scratch = std::make_unique<TScratchFolder>();
      Attachments.push_back({Scratch->File("Reports.zip"), "Reports.zip"});
      WriteZip(Attachments[0].FileName, Files);
    } else {
      for (const TZipEntry& File : Files)
        Attachments.push_back({File.FileName, ExtractFileName(File.FileName)});
    }
  } catch (const EMailError& E) {
    Tell("Письма не отправлены: " + E.Message(), MB_ICONERROR);
    return;
  }
  String Results;
  bool AllSent = true;
  for (const String& Address : Addresses) {
    const String Reason = Mail.Sender->Send(Address, Attachments);
    AllSent = AllSent && Reason.empty();
    Results += "\n" + Address + (Reason.empty() ? " — отправлено" : " — не отправлено: " + Reason);
  }
  if (AllSent && RecyClear) {
    for (const TZipEntry& File : Files) DeleteFile(File.FileName);
    Results += "\nОтправленные файлы удалены из папки.";
  }
  Tell("Результат отправки:" + Results, AllSent ? MB_ICONINFORMATION : MB_ICONWARNING);
}

}  // extern "C"

[[maybe_unused]] constexpr Vorteline::T_RunMailSenderEx SenderType = &_RunMailSenderEx;
[[maybe_unused]] constexpr Vorteline::T_DlgSendingFilesByEMail_A FolderType =
    &_DlgSendingFilesByEMail_A;
