// The dialog library's mail, through the module's bindings, against the test
// SMTP server on 127.0.0.1: what arrives, and what is refused and why.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "ConsoleFolder.h"
#include "TestSmtpServer.h"
#include "rtl/Classes.h"
#include "uVortelineInt.h"
#include "vcl/UIHost.h"

namespace {

namespace fs = std::filesystem;

const char* const Subject = "Отчеты по электронным талонам";
const char* const Body = "Здравствуйте!\nВо вложении отчеты по электронным талонам.";

// The three records as the service fills them, the port left to the server.
struct TMailRecords {
  // The port stays zero until Start puts the server's own port into the fixture's records.
  TMailRecords() {
    SMTP.Host = "127.0.0.1";
    SMTP.AgentName = "K-Digests";
    Common.Charset = "Windows-1251";
    Common.FromAddress = "reports@sevtk.ru";
    Common.FromName = "Отдел отчётов";
    Common.Organization = "ООО «Север»";
    Recipient.Subject = Subject;
    Recipient.Body = Body;
  }
  TSMTPConnectInfo SMTP{};
  TEMailMessageComInfo Common{};
  TEMailMessageToInfo Recipient{};
};

// Jobs holds an address per line with a string object beside it. That object carries the job's
// files into the sender and its outcome back, so a test adds jobs, runs the sender and then asks
// for results by the same index.
class VortelineMail : public HostedFolderTest {
protected:
  void SetUp() override {
    HostedFolderTest::SetUp();
    // The base class has made Folder the host program's folder, so the library is linked there
    // under this name before a test makes its first call through the bindings.
    fs::create_symlink(VORTELINE_LIBRARY, Folder / "Vorteline.dll");
  }
  void TearDown() override {
    // The bindings are released while the UI host is still set and the linked library still
    // exists; the base class then takes both away.
    FinalizeVortelineInt();
    HostedFolderTest::TearDown();
  }

  // Call this before copying Mail, because the copies take the port from it. The caller must keep
  // the returned pointer: letting it go stops the server. Held as a local of the test body, it is
  // gone before TearDown removes the folder it writes to.
  std::unique_ptr<TTestSmtpServer> Start(const TTestSmtpOptions& Options = {}) {
    auto Server = std::make_unique<TTestSmtpServer>(Folder / "server", Options);
    Mail.SMTP.Port = Server->Port();
    return Server;
  }

  // A file under the console folder with that content.
  String Put(const String& Name, const String& Content) {
    fs::create_directories((Folder / Name).parent_path());
    std::ofstream(Folder / Name, std::ios::binary) << Content;
    return Path(Name);
  }

  void AddJob(const String& Address, const std::vector<String>& Files) {
    // The comma text quotes names with blanks, so a path such as "Талоны клиентов.xls" stays one
    // entry.
    TStringList List;
    for (const String& File : Files) List.Add(File);
    Jobs.AddObject(Address, new TStringObject(List.CommaText()));
  }
  // Meaningful only after a run: an empty text means delivered, anything else is the reason of the
  // failure. Before the run the same Value still holds the file list.
  String Result(Integer Index) { return static_cast<TStringObject*>(Jobs.Objects(Index))->Value; }

  void RunSender(TMailRecords& Records) {
    TStringList Copies(true);
    _RunMailSenderEx(&Jobs, &Records.SMTP, &Records.Common, &Records.Recipient,
                     Path("send/Reports.zip"), &Copies);
  }
  void RunSender() { RunSender(Mail); }

  static String Read(const fs::path& File) { return TTestSmtpServer::Read(File); }
  // Ends each item with a line feed, the last one too, as the server's list files do: two items
  // "a" and "b" give "a\nb\n".
  static String Lines(std::initializer_list<String> Items) {
    String Text;
    for (const String& Item : Items) Text += Item + "\n";
    return Text;
  }

  TMailRecords Mail;
  TStringList Jobs{true};
};

TEST_F(VortelineMail, EachJobArrivesAsOneMessageWithExactlyItsFilesInReportsZip) {
  auto Server = Start();
  Mail.Recipient.CopyAddress = "boss@sevtk.ru";
  // Longer than one encoded word holds, with characters the set lacks.
  const String Subject = "Отчеты по электронным талонам за март 2024 года: клиенты, "
                         "реализация и непогашенные талоны «Север» — ✓";
  Mail.Recipient.Subject = Subject;
  AddJob("a@firm.ru", {Put("send/a@firm.ru/2024-03-05/Талоны клиентов.xls", "a, first day"),
                       Put("send/a@firm.ru/2024-03-06/Талоны клиентов.xls", "a, second day")});
  AddJob("b@firm.ru", {Put("send/b@firm.ru/2024-03-05/Реализация талонов.xlsm", "b")});
  RunSender();

  EXPECT_EQ(Result(0), "");
  EXPECT_EQ(Result(1), "");
  const auto Messages = Server->Messages();
  // An assertion that ends the test, since the loop below indexes Expected by message number and
  // has just two entries to offer.
  ASSERT_EQ(Messages.size(), 2u);
  // Both files of the first job bear one name in different day folders. The archive is flat, so
  // the second one has to become "Талоны клиентов (2).xls" or it would collide with the first.
  const struct {
    const char* Address;
    std::vector<std::pair<String, String>> Entries;
  } Expected[] = {
      {"a@firm.ru",
       {{"Талоны клиентов.xls", "a, first day"}, {"Талоны клиентов (2).xls", "a, second day"}}},
      {"b@firm.ru", {{"Реализация талонов.xlsm", "b"}}},
  };
  for (size_t I = 0; I < Messages.size(); ++I) {
    const fs::path& M = Messages[I];
    // The copy address is an envelope recipient of each job's message, next to the job's own
    // address.
    EXPECT_EQ(Read(M / "rcpt.txt"), Lines({Expected[I].Address, "boss@sevtk.ru"}));
    EXPECT_EQ(Read(M / "mail_from.txt"), "reports@sevtk.ru");
    // The check mark takes three bytes in UTF-8 and has no place in Windows-1251, so it arrives as
    // one question mark. The quotes and the dash exist in that set and must come through
    // unchanged.
    EXPECT_EQ(Read(M / "subject.txt"), Subject.substr(0, Subject.size() - 3) + "?");
    EXPECT_EQ(Read(M / "from.txt"), "Отдел отчётов <reports@sevtk.ru>");
    EXPECT_EQ(Read(M / "cc.txt"), "boss@sevtk.ru");
    EXPECT_EQ(Read(M / "organization.txt"), "ООО «Север»");
    EXPECT_EQ(Read(M / "x_mailer.txt"), "K-Digests");
    // Decoded by the charset the message names, so a text left in UTF-8 would not match.
    EXPECT_EQ(Read(M / "body_charset.txt"), "windows-1251");
    String Text = Read(M / "body.txt");
    // Mail lines end with CR LF while Body has bare line feeds, so the carriage returns are
    // dropped before comparing.
    std::erase(Text, '\r');
    EXPECT_EQ(Text, Body);
    // Looks at the undecoded message, because the decoded subject alone would not show that it
    // went out as Base64 words in the set named by the records.
    EXPECT_NE(Read(M / "raw.eml").find("Subject: =?Windows-1251?B?"), String::npos);
    EXPECT_EQ(Read(M / "attachments.txt"), "Reports.zip\n");
    String Names;
    for (const auto& [Name, Content] : Expected[I].Entries) {
      Names += Name + "\n";
      EXPECT_EQ(Read(M / "attachments/Reports.zip.d" / Name), Content) << Name;
    }
    // Comparing the whole entry list also catches a file of one job slipping into the archive of
    // another.
    EXPECT_EQ(Read(M / "attachments/Reports.zip.entries.txt"), Names);
  }
  EXPECT_FALSE(fs::exists(Folder / "send/Reports.zip")) << "the archive is the sender's own";
}

TEST_F(VortelineMail, ARecipientRefusedHereOrByTheServerLeavesItsJobFailedWithTheReason) {
  TTestSmtpOptions Refusing;
  Refusing.Rejected = {"blocked@firm.ru"};
  auto Server = Start(Refusing);
  const String File = Put("send/report.xls", "report");
  // Only the first two addresses are meant to reach the server. The others are turned down by the
  // library itself, with a text that asks for one address: line breaks, lists, a display name and
  // an empty address all count as wrong.
  const struct {
    const char* Address;
    const char* Reason;  // a part of it; nullptr: delivered
  } Cases[] = {
      {"a@firm.ru", nullptr},
      {"blocked@firm.ru", "550 5.1.1 <blocked@firm.ru>: mailbox unavailable"},
      {"c@firm.ru\r\nBcc: spy@evil.ru", "одним адресом"},
      {"c@firm.ru\n", "одним адресом"},
      {"c@firm.ru, d@firm.ru", "одним адресом"},
      {"c@firm.ru;d@firm.ru", "одним адресом"},
      {"Boss <c@firm.ru>", "одним адресом"},
      {"", "одним адресом"},
  };
  for (const auto& C : Cases) AddJob(C.Address, {File});
  // Path only builds the name, so this file does not exist. The job comes after the eight cases
  // and therefore has index 8, which is std::size(Cases).
  AddJob("e@firm.ru", {Path("send/gone.xls")});
  RunSender();

  for (size_t I = 0; I < std::size(Cases); ++I) {
    if (!Cases[I].Reason)
      EXPECT_EQ(Result(I), "") << Cases[I].Address;
    else
      EXPECT_NE(Result(I).find(Cases[I].Reason), String::npos) << Cases[I].Address << ": " << Result(I);
  }
  EXPECT_NE(Result(std::size(Cases)).find(Path("send/gone.xls")), String::npos) << Result(std::size(Cases));
  // One message in all shows two things: the failed jobs sent nothing, and their failures did not
  // undo the delivery of the first.
  ASSERT_EQ(Server->Messages().size(), 1u);
  EXPECT_EQ(Read(Server->Messages()[0] / "rcpt.txt"), "a@firm.ru\n");
}

TEST_F(VortelineMail, ASettingThatCannotGoIntoAMessageFailsEveryJobBeforeSending) {
  auto Server = Start();
  const String File = Put("send/report.xls", "report");
  // Each case spoils a single field: with a line break, a second address, an empty sender, a path
  // in the host, a port above 65535 or an unknown character set. Reason is the part of the message
  // that tells the user which setting is wrong.
  const struct {
    const char* What;
    std::function<void(TMailRecords&)> Spoil;
    const char* Reason;
  } Cases[] = {
      {"subject", [](auto& T) { T.Recipient.Subject = "Отчеты\r\nBcc: spy@evil.ru"; }, "«Тема»"},
      {"sender name", [](auto& T) { T.Common.FromName = "Отдел\nBcc: spy@evil.ru"; }, "«Имя отправителя»"},
      {"organisation", [](auto& T) { T.Common.Organization = "Север\r"; }, "«Организация»"},
      {"agent", [](auto& T) { T.SMTP.AgentName = "K\r\nX: y"; }, "«Почтовая программа»"},
      {"copy", [](auto& T) { T.Recipient.CopyAddress = "a@x.ru, b@y.ru"; }, "«Копия»"},
      {"sender", [](auto& T) { T.Common.FromAddress = ""; }, "«Адрес отправителя»"},
      {"server", [](auto& T) { T.SMTP.Host = "127.0.0.1/evil"; }, "почтового сервера"},
      {"port", [](auto& T) { T.SMTP.Port = 70000; }, "порт почтового сервера 70000"},
      {"charset", [](auto& T) { T.Common.Charset = "no-such-set"; }, "«no-such-set»"},
  };
  for (const auto& C : Cases) {
    // A fresh copy per case keeps the spoilt fields from adding up. It is taken after Start, so
    // apart from the port case it carries the real port, and a setting let through by mistake
    // would really be delivered.
    TMailRecords Spoilt = Mail;
    C.Spoil(Spoilt);
    Jobs.Clear();
    AddJob("a@firm.ru", {File});
    AddJob("b@firm.ru", {File});
    RunSender(Spoilt);
    // The settings are common to the run, so both jobs must carry the reason, not just the first.
    for (Integer I = 0; I < 2; ++I)
      EXPECT_NE(Result(I).find(C.Reason), String::npos) << C.What << ": " << Result(I);
  }
  EXPECT_TRUE(Server->Messages().empty());
}

TEST_F(VortelineMail, AServerThatIsDownFailsEachJobNamingTheServer) {
  // A port that is bound but does not listen refuses every connection.
  const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the system for any free one, which getsockname reads back below.
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
  socklen_t Size = sizeof Address;
  ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Size);
  Mail.SMTP.Port = ntohs(Address.sin_port);
  AddJob("a@firm.ru", {Put("send/a.xls", "a")});
  AddJob("b@firm.ru", {Put("send/b.xls", "b")});
  // The socket stays open during the run, so no other process can take the port and start
  // answering on it.
  RunSender();
  ::close(Socket);

  for (Integer I = 0; I < 2; ++I) {
    // With the start position 0, rfind can match only at the beginning, so this tests for a
    // prefix: the text must open with the server's address and port.
    EXPECT_EQ(Result(I).rfind("сервер 127.0.0.1:" + std::to_string(Mail.SMTP.Port) + ": ", 0), 0u)
        << Result(I);
    EXPECT_NE(Result(I).find("connect"), String::npos) << Result(I);
  }
  // The archive goes away after a failed run as well as after a successful one.
  EXPECT_FALSE(fs::exists(Folder / "send/Reports.zip"));
}

// Either password of the login test, as it is or as a login sends it.
bool HoldsPassword(const String& Text) {
  // The first form is the ending shared by both passwords of the login test. Changing either
  // password there means changing this list, or the search would find nothing and still pass.
  for (const char* Form : {"Pa55", "czNjcmV0LVBhNTU", "AHJlcG9ydHMAczNjcmV0LVBhNTU",
                           "d3IwbmctUGE1NQ", "AHJlcG9ydHMAd3IwbmctUGE1NQ"})
    if (Text.find(Form) != String::npos) return true;
  return false;
}

TEST_F(VortelineMail, LogsInWhenTheServerWantsItAndThePasswordAppearsNowhere) {
  TTestSmtpOptions Guarded;
  Guarded.Login = "reports";
  Guarded.Password = "s3cret-Pa55";
  auto Server = Start(Guarded);
  const String File = Put("send/report.xls", "report");
  const struct {
    bool NeedLogin;
    const char* Password;
    const char* Reason;  // a part of it; nullptr: delivered
  } Cases[] = {
      {true, "s3cret-Pa55", nullptr},
      {true, "wr0ng-Pa55", "535"},
      {false, "", "530"},
  };
  // Results are kept and checked after the capture has ended. A failed check inside the loop would
  // print into the captured output and be taken for output of the library.
  std::vector<String> Results;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (const auto& C : Cases) {
    TMailRecords Login = Mail;
    // The third case leaves the login out although the server demands it, so the refusal must come
    // from the server as reply 530. A wrong password gives 535.
    Login.SMTP.NeedLogin = C.NeedLogin;
    Login.SMTP.UserName = C.NeedLogin ? "reports" : "";
    Login.SMTP.Password = C.Password;
    Jobs.Clear();
    AddJob("a@firm.ru", {File});
    RunSender(Login);
    Results.push_back(Result(0));
  }
  const String Out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(Out, "") << "the library prints nothing";
  for (size_t I = 0; I < std::size(Cases); ++I) {
    if (!Cases[I].Reason) {
      EXPECT_EQ(Results[I], "") << Cases[I].Password;
    } else {
      EXPECT_NE(Results[I].find(Cases[I].Reason), String::npos) << Results[I];
    }
    EXPECT_FALSE(HoldsPassword(Results[I])) << Results[I];
  }
  ASSERT_EQ(Server->Messages().size(), 1u);
  // The walk covers the server's log and raw messages too. The server gets its password through
  // the environment, so the test itself writes it to no file here.
  for (const auto& Entry : fs::recursive_directory_iterator(Folder)) {
    if (Entry.is_regular_file()) {
      EXPECT_FALSE(HoldsPassword(Read(Entry.path()))) << Entry.path();
    }
  }
  // The job sender reports through Result alone and opens no box, even when a login fails.
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(VortelineMail, AServerThatOffersTlsIsSpokenToOverItOnly) {
  TTestSmtpOptions Secured;
  Secured.Tls = true;
  auto Server = Start(Secured);
  AddJob("a@firm.ru", {Put("send/a.xls", "a")});
  RunSender();
  // Its certificate is its own, so nothing is sent, not even the message.
  EXPECT_NE(Result(0).find("certificate"), String::npos) << Result(0);
  // No message at all also rules out a retry in plain text after the certificate was rejected.
  EXPECT_TRUE(Server->Messages().empty());
}

// The folder dialog over one addressee's folder of two days' reports.
class FolderDialog : public VortelineMail {
protected:
  // The two files have different names, so they can be attached side by side without their day
  // folders.
  void SetUp() override {
    VortelineMail::SetUp();
    Put("send/a@firm.ru/2024-03-05/Талоны клиентов.xls", "first");
    Put("send/a@firm.ru/2024-03-06/Реализация талонов.xls", "second");
  }
  // ToPack chooses between one archive and separate attachments; RecyClear asks for the files to
  // be removed once every address has got them.
  void SendFolder(bool ToPack, bool RecyClear, Byte Mode = 1) {
    _DlgSendingFilesByEMail_A(Path("send/a@firm.ru"), Mode, &Mail.SMTP, &Mail.Common,
                              &Mail.Recipient, ToPack, RecyClear);
  }
  bool FilesKept() {
    return fs::exists(Folder / "send/a@firm.ru/2024-03-05/Талоны клиентов.xls") &&
           fs::exists(Folder / "send/a@firm.ru/2024-03-06/Реализация талонов.xls");
  }
  // Needs at least one recorded box; an empty list has no last element.
  const TRecordingUIHost::TCall& LastCall() const { return Host.Calls().back(); }
};

TEST_F(FolderDialog, SendsThePackedFolderToEachConfirmedAddressAndClearsIt) {
  auto Server = Start();
  // Answers are set up beforehand, because the dialog runs to its end inside SendFolder.
  Host.AnswerText("a@firm.ru; boss@firm.ru");
  Host.Answer(IDYES);
  SendFolder(true, true);

  // The three boxes are the address input, the question that lists the addresses and the closing
  // report.
  ASSERT_EQ(Host.Calls().size(), 3u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckInputText);
  // The masks separate the button bits from the icon bits, which share one flags value.
  EXPECT_EQ(Host.Calls()[1].Flags & MB_TYPEMASK, UINT(MB_YESNO));
  EXPECT_NE(Host.Calls()[1].Text.find("a@firm.ru\nboss@firm.ru"), String::npos) << Host.Calls()[1].Text;
  EXPECT_EQ(LastCall().Flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
  EXPECT_NE(LastCall().Text.find("boss@firm.ru — отправлено"), String::npos) << LastCall().Text;
  const auto Messages = Server->Messages();
  ASSERT_EQ(Messages.size(), 2u);
  // Every address gets a message of its own with itself as the only recipient. Unlike the job
  // sender's archive, this one keeps the day folders in the entry names.
  for (size_t I = 0; I < 2; ++I) {
    EXPECT_EQ(Read(Messages[I] / "rcpt.txt"), I ? "boss@firm.ru\n" : "a@firm.ru\n");
    EXPECT_EQ(Read(Messages[I] / "attachments/Reports.zip.entries.txt"),
              Lines({"2024-03-05/Талоны клиентов.xls", "2024-03-06/Реализация талонов.xls"}));
    EXPECT_EQ(Read(Messages[I] / "attachments/Reports.zip.d/2024-03-06/Реализация талонов.xls"),
              "second");
  }
  EXPECT_FALSE(fs::exists(Folder / "send/a@firm.ru/2024-03-05/Талоны клиентов.xls"));
  EXPECT_FALSE(fs::exists(Folder / "send/a@firm.ru/2024-03-06/Реализация талонов.xls"));
}

TEST_F(FolderDialog, SendsNothingUnlessTheUserGivesAddressesAndConfirms) {
  auto Server = Start();
  // Calls counts the boxes up to the point where the dialog gives up, and a LastIcon of 0 skips
  // the icon check. The text " ;, " holds separators only, so it yields no address and a warning,
  // while a malformed address yields an error.
  const struct {
    const char* What;
    std::optional<String> Text;  // nullopt: the address dialog is cancelled
    std::optional<Integer> Confirm;  // nullopt: nobody answers
    size_t Calls;
    UINT LastIcon;
  } Cases[] = {
      {"cancelled", std::nullopt, std::nullopt, 1, 0},
      {"not confirmed", "a@firm.ru", IDNO, 2, MB_ICONQUESTION},
      {"nobody confirms", "a@firm.ru", std::nullopt, 2, MB_ICONQUESTION},
      {"no address", " ;, ", std::nullopt, 2, MB_ICONWARNING},
      {"a header smuggled in", "a@firm.ru\r\nBcc: spy@evil.ru", std::nullopt, 2, MB_ICONERROR},
      {"a name with the address", "Boss <a@firm.ru>", std::nullopt, 2, MB_ICONERROR},
  };
  for (const auto& C : Cases) {
    Host.Clear();
    Host.AnswerText(C.Text);
    // Without an answer set here the question stays unanswered, which must count as a refusal.
    if (C.Confirm) Host.Answer(*C.Confirm);
    SendFolder(true, true);
    ASSERT_EQ(Host.Calls().size(), C.Calls) << C.What;
    if (C.LastIcon) {
      EXPECT_EQ(LastCall().Flags & MB_ICONMASK, C.LastIcon) << C.What;
    }
  }
  EXPECT_TRUE(Server->Messages().empty());
  // The runs asked for clearing, yet nothing was sent, so nothing may be removed.
  EXPECT_TRUE(FilesKept());

  // The addressee's folder proposes its own address; the send folder does not.
  Host.Clear();
  Host.Answer(IDNO);
  SendFolder(true, true, 1);
  EXPECT_EQ(Host.Calls()[0].Value, "a@firm.ru");
  Host.Clear();
  SendFolder(true, true, 0);
  EXPECT_EQ(Host.Calls()[0].Value, "");

  Host.Clear();
  // A folder that holds only an empty day folder has nothing to send, so the user gets one
  // information box and is never asked for an address.
  fs::create_directories(Folder / "empty/2024-03-05");
  _DlgSendingFilesByEMail_A(Path("empty"), 1, &Mail.SMTP, &Mail.Common, &Mail.Recipient, true,
                            true);
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(LastCall().Flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

TEST_F(FolderDialog, UnpackedFilesGoUnderTheirNamesAndAFailedAddressKeepsThem) {
  TTestSmtpOptions Refusing;
  Refusing.Rejected = {"blocked@firm.ru"};
  auto Server = Start(Refusing);
  Host.AnswerText("a@firm.ru, blocked@firm.ru");
  Host.Answer(IDYES);
  SendFolder(false, true);

  ASSERT_EQ(Server->Messages().size(), 1u);
  const fs::path Message = Server->Messages()[0];
  // Unpacked files are attached under their bare names, without the day folders.
  EXPECT_EQ(Read(Message / "attachments.txt"),
            Lines({"Талоны клиентов.xls", "Реализация талонов.xls"}));
  EXPECT_EQ(Read(Message / "attachments/Талоны клиентов.xls"), "first");
  EXPECT_EQ(LastCall().Flags & MB_ICONMASK, UINT(MB_ICONWARNING));
  EXPECT_NE(LastCall().Text.find("blocked@firm.ru — не отправлено: сервер"), String::npos)
      << LastCall().Text;
  EXPECT_NE(LastCall().Text.find("mailbox unavailable"), String::npos) << LastCall().Text;
  // Clearing was requested and one address was served, but the refused one still needs the files.
  EXPECT_TRUE(FilesKept()) << "not every address got them";
}

}  // namespace
