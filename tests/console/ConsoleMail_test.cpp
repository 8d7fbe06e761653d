// The coupon form's e-mail path through the console program, on copies of
// the demo database: reports prepared per client address, the queue sent to
// a local SMTP server (one message per address, its workbooks in one
// "Reports.zip"), and what the server or the checks refuse kept queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "../ComUnits/TestSmtpServer.h"
#include "../service/ReportSheet.h"
#include "ConsoleRun.h"
#include "rtl/DateTime.h"

namespace {

using namespace console_test;

std::string Read(const fs::path& File) { return TTestSmtpServer::Read(File); }

// The names of the files in Folder, sorted.
std::vector<std::string> FileNames(const fs::path& Folder) {
  std::vector<std::string> Names;
  for (const auto& Entry : fs::directory_iterator(Folder)) Names.push_back(Entry.path().filename());
  std::sort(Names.begin(), Names.end());
  return Names;
}

// Every cell text of a workbook as the independent reader sees it.
std::string WorkbookText(const fs::path& File) {
  std::string Text;
  for (const auto& Row : ReadSheetRows(File.string()))
    for (const std::string& Cell : Row) Text += Cell + "\n";
  return Text;
}

class ConsoleMail : public testing::Test {
protected:
  void SetUp() override {
    std::ofstream(Copy.Folder / "Settings.ini")
        << "[COM_SETTINGS]\nRepTempFldr=" << (Copy.Folder / "temp").string()
        << "\n[E-MAIL]\nSendRepFldr=" << (Copy.Folder / "send").string() << "\n";
  }

  // An Oracle statement on the copy's database.
  void Exec(const std::string& Sql) {
    const std::unique_ptr<TOraSession> Session = ConnectTo(Copy.Folder / "Kelvarin.db");
    TOraParamValues None;
    Session->Connection().Prepare(Sql)->Execute(None);
    Session->Commit();
  }

  void SendTo(int Port) {
    Exec("UPDATE KMR.SERVICE_PARAMS SET VALUE = '" + std::to_string(Port) +
         "' WHERE NAME = 'E-MAIL&Port'");
  }
  void SetAddress(int Client, const std::string& Address) {
    Exec("UPDATE KMR.CLIENTS SET E_MAIL = '" + Address + "' WHERE ID = " + std::to_string(Client));
  }

  // The console runs Script on the form; what it printed.
  std::string Run(const std::string& Script) {
    TRun Done = RunScript(Copy.Folder, Script);
    EXPECT_EQ(Done.ExitCode, 0) << Script << Done.Output;
    return Done.Output;
  }

  // The clients of these rows of the grid ticked (the marks of earlier runs
  // cleared first), the reports of these entries in e-mail mode for the last
  // year, prepared.
  static std::string Prepare(std::initializer_list<int> Rows, std::initializer_list<int> Reports) {
    std::string Script = "click ToolButton3\nfocus dbgClients\n";
    int At = 1;
    for (int Row : Rows) {
      for (; At < Row; ++At) Script += "goto dbgClients next\n";
      Script += "key Space\n";
    }
    return Script + ReportsInEmailMode(Reports);
  }
  static std::string ReportsInEmailMode(std::initializer_list<int> Reports) {
    std::string Script = "select MainPageControl TabSheet2\n";
    for (int Report : Reports) Script += "check RepItemBox " + std::to_string(Report) + " on\n";
    const TDateTime Today = Date();
    return Script + "period " + FormatDateTime("yyyy-mm-dd", Today - 365) + " " +
           FormatDateTime("yyyy-mm-dd", Today) + "\nmode email\n> OK\nclick RepBtn\n";
  }
  static constexpr const char* SendQueue = "> Yes\nclick btnByEmail\n";

  fs::path DayFolder(const std::string& Address) const {
    return Copy.Folder / "send" / Address / FormatDateTime("YYYY-MM-DD", Date());
  }

  // A message's archive holds exactly the files of Folder, byte for byte.
  void ExpectArchiveOf(const fs::path& Message, const fs::path& Folder) {
    EXPECT_EQ(Read(Message / "attachments.txt"), "Reports.zip\n");
    const fs::path Unpacked = Message / "attachments" / "Reports.zip.d";
    ASSERT_TRUE(fs::exists(Unpacked)) << Message;
    const std::vector<std::string> Names = FileNames(Folder);
    EXPECT_EQ(FileNames(Unpacked), Names) << Folder;
    for (const std::string& Name : Names)
      EXPECT_EQ(Read(Unpacked / Name), Read(Folder / Name)) << Name;
  }

  ConsoleCopy Copy{RealModule()};
};

// Two firms, the second sharing its address with a third: one message per
// address, holding that address's workbooks, the two of one report on one
// day each with its own content; the queue is empty afterwards.
TEST_F(ConsoleMail, QueuesPerClientAddressAndSendsEachAddressItsWorkbooks) {
  TTestSmtpServer Server(Copy.Folder / "smtp");
  SendTo(Server.Port());
  SetAddress(104, "buh@baltper.ru");
  const std::string Output = Run(Prepare({1, 2, 4}, {1, 2}) +
                                 "show\nclick pmenuEMailItemViewList\n" + SendQueue + "show\n");
  const fs::path Shared = DayFolder("buh@baltper.ru"), Own = DayFolder("fuel@sevput.ru");
  EXPECT_EQ(FileNames(Shared),
            (std::vector<std::string>{"Реализация_талонов_по_дате_погашения.xls",
                                      "Реализация_талонов_по_дате_погашения0.xls",
                                      "Талоны_клиентов.xls", "Талоны_клиентов0.xls"}));
  EXPECT_EQ(FileNames(Own).size(), 2u);
  EXPECT_NE(Read(Shared / "Талоны_клиентов.xls"), Read(Shared / "Талоны_клиентов0.xls"));
  const size_t At = ExpectInOrder(
      Output, {"btnByEmail: button \"Отправить\"", "Адресат: buh@baltper.ru\n" + Shared.string(),
               "Адресат: fuel@sevput.ru\n" + Own.string(), "Отправлено адресатам: 2\n"});
  EXPECT_EQ(Output.find("btnByEmail: button", At), std::string::npos) << "the queue is empty";

  const auto Messages = Server.Messages();
  ASSERT_EQ(Messages.size(), 2u) << Output;
  EXPECT_EQ(Read(Messages[0] / "rcpt.txt"), "buh@baltper.ru\n");
  EXPECT_EQ(Read(Messages[0] / "subject.txt"), "Отчеты по электронным талонам");
  ExpectArchiveOf(Messages[0], Shared);
  EXPECT_EQ(Read(Messages[1] / "rcpt.txt"), "fuel@sevput.ru\n");
  ExpectArchiveOf(Messages[1], Own);
}

// A recipient the server refuses, two addresses in one field and one
// holding a line break: each stays queued and is named with its reason,
// while the one good address gets its message.
TEST_F(ConsoleMail, RefusedRecipientsStayQueuedWithTheirReasons) {
  TTestSmtpOptions Refusing;
  Refusing.Rejected = {"fuel@sevput.ru"};
  TTestSmtpServer Server(Copy.Folder / "smtp", Refusing);
  SendTo(Server.Port());
  SetAddress(102, "buh@baltper.ru, office@baltper.ru");
  SetAddress(103, "office@translogistic35.ru\r\nBcc: spy@example.com");
  const std::string Output =
      Run(Prepare({1, 2, 3, 5}, {1}) + SendQueue + "show\nclick pmenuEMailItemViewList\n> No\n");
  const auto Messages = Server.Messages();
  ASSERT_EQ(Messages.size(), 1u) << Output;
  EXPECT_EQ(Read(Messages[0] / "rcpt.txt"), "zarechye@agro35.ru\n");
  ExpectArchiveOf(Messages[0], DayFolder("zarechye@agro35.ru"));
  const std::string NotOne = ", причина: адрес получателя должен быть одним адресом";
  ExpectInOrder(Output, {"Отправлено адресатам: 1\r\nНе отправлено, остается в очереди:\r\n"
                         "Адресат: buh@baltper.ru, office@baltper.ru" + NotOne,
                         "Адресат: fuel@sevput.ru, причина: ", "550",
                         "Адресат: office@translogistic35.ru\r\nBcc: spy@example.com" + NotOne,
                         "btnByEmail: button \"Отправить\"",
                         "Адресат: buh@baltper.ru, office@baltper.ru\n",
                         "Адресат: fuel@sevput.ru\n", "Адресат: office@translogistic35.ru"});
}

// Per record in group mode: one report per member of the ticked group, each
// to that member's address and holding that member alone.
TEST_F(ConsoleMail, AGroupPerRecordSendsEachMemberItsOwnReport) {
  TTestSmtpServer Server(Copy.Folder / "smtp");
  SendTo(Server.Port());
  const std::string Output = Run("select pgcClients tsGroups\nfocus dbgGroup\nkey Space\n" +
                                 ReportsInEmailMode({1}) + SendQueue);
  const auto Messages = Server.Messages();
  ASSERT_EQ(Messages.size(), 2u) << Output;
  const struct {
    const char* Address;
    const char* Member;
    const char* Other;
  } Members[] = {{"hoz@ob2-cher.ru", "Областная больница", "Горводоканал"},
                 {"zakupki@vodokanal35.ru", "Горводоканал", "Областная больница"}};
  for (size_t I = 0; I < 2; ++I) {
    EXPECT_EQ(Read(Messages[I] / "rcpt.txt"), std::string(Members[I].Address) + "\n");
    ExpectArchiveOf(Messages[I], DayFolder(Members[I].Address));
    const std::string Text =
        WorkbookText(Messages[I] / "attachments" / "Reports.zip.d" / "Талоны_клиентов.xls");
    EXPECT_NE(Text.find(Members[I].Member), std::string::npos) << Text;
    EXPECT_EQ(Text.find(Members[I].Other), std::string::npos) << Text;
  }
}

// A server that is not there, or a subject that cannot be one header line:
// nothing is sent, the reason is told for every address and the queue and
// its files are kept.
TEST_F(ConsoleMail, ASendThatCannotGoOutKeepsTheQueue) {
  int Gone;
  {
    TTestSmtpServer Server(Copy.Folder / "gone");
    Gone = Server.Port();
  }
  TTestSmtpServer Server(Copy.Folder / "smtp");
  const struct {
    int Port;
    std::string Subject;
    std::string Reason;
  } Cases[] = {{Gone, "Отчеты", "127.0.0.1:" + std::to_string(Gone)},
               {Server.Port(), "Отчеты\r\nBcc: spy@example.com", "перевод строки"}};
  for (const auto& C : Cases) {
    SendTo(C.Port);
    Exec("UPDATE KMR.SERVICE_PARAMS SET VALUE = '" + C.Subject + "' WHERE NAME = 'E-MAIL&Sbct'");
    fs::remove_all(Copy.Folder / "send");
    const std::string Output =
        Run(Prepare({1}, {1}) + SendQueue + "click pmenuEMailItemViewList\n> No\n");
    // Told why, and still queued.
    ExpectInOrder(Output, {"Отправлено адресатам: 0\r\nНе отправлено, остается в очереди:\r\n"
                           "Адресат: fuel@sevput.ru, причина: ",
                           C.Reason,
                           "Адресат: fuel@sevput.ru\n" + DayFolder("fuel@sevput.ru").string()});
    EXPECT_EQ(FileNames(DayFolder("fuel@sevput.ru")).size(), 1u);
  }
  EXPECT_TRUE(Server.Messages().empty());
}

}  // namespace
