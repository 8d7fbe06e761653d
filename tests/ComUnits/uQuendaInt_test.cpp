/*
 * Runs the service chooser and the group selection through a library linked into the test's
 * console folder, against a demo database and a host that records dialogs and gives prepared
 * answers. A test links a library, queues an answer as positions in the offered list, makes the
 * call, then reads the recorded dialog and the outcome. For services the outcome is in a
 * TDBItemList; for clients it is in the ticks of a TOraQuery and the marks on the server.
 */
#include "uQuendaInt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "ClientsQuery.h"
#include "ConsoleFolder.h"
#include "DemoSession.h"
#include "rtl/Exceptions.h"
#include "uItemID.h"
#include "vcl/UIHost.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// The selection library of the build in a console folder of the test's own,
// on a copy of the demo database.
class QuendaDialogs : public HostedFolderTest {
protected:
  // The link is named Quenda.dll whatever build it points to, so another library can take the
  // place of one that has the wanted procedure. create_symlink throws if the link is there
  // already, so a test can call this once.
  void PutLibrary(const char* Built = "Quenda.dll") {
    std::filesystem::create_symlink(std::filesystem::path(KELVARIN_CONSOLE_DIR) / Built,
                                    Folder / "Quenda.dll");
  }

  TDemoSession Db;
};

TEST_F(QuendaDialogs, TheLibraryComesFromTheConsoleFolderOnlyAndMustHaveTheProcedure) {
  TDBItemList List;
  try {
    GetServiceList1(&Db.Session, "KMR", &List);
    FAIL() << "no library";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message().find("uQuendaInt: \"" + Path("Quenda.dll") + "\" library is not loaded"),
              0u)
        << E.Message();
  }
  // The failed load above must not be remembered: the next call has to look in the folder again
  // and find this link.
  PutLibrary("Vorteline.dll");
  try {
    GetSelClientByGroup(&Db.Session, "KMR", nullptr, true);
    FAIL() << "no procedure";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "uQuendaInt: \"GetSelClientByGroup\" procedure not found in Quenda.dll");
  }
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(QuendaDialogs, TheServiceChooserFillsTheListOnAConfirmationOnly) {
  PutLibrary();
  TDBItemList List;
  // Starts as true so that the false expected below proves the call cleared it.
  List.IsAll = true;
  Host.AnswerMany(std::vector<Integer>{0, 2});
  ASSERT_TRUE(GetServiceList1(&Db.Session, "KMR", &List));
  ASSERT_EQ(Host.Calls().size(), 1u);
  const std::vector<String>& Offered = Host.Calls()[0].Items;
  ASSERT_EQ(Offered.size(), 8u) << "the retired service is not offered";
  EXPECT_EQ(Offered[0], "[1] АИ-92");
  EXPECT_EQ(Offered[2], "[3] АИ-95 Премиум");
  EXPECT_FALSE(List.IsAll);
  ASSERT_EQ(List.Count(), 2);
  // Positions 0 and 2 were answered, which are "[1]" and "[3]" in the offer, so the ids in the
  // list are 1,3.
  EXPECT_EQ(List.GetsParamList(0), "1,3");
  EXPECT_EQ(List.Item(1)->Name, "АИ-95 Премиум");
  EXPECT_EQ(List.Item(1)->GetDisplayText(), "АИ-95 Премиум");
  EXPECT_EQ(List.Item(1)->Owner, &List);

  // The choice in the list is proposed again; a cancel leaves the list as it was.
  TDBItem* First = List.Item(0);
  Host.AnswerMany(std::nullopt);
  EXPECT_FALSE(GetServiceList1(&Db.Session, "KMR", &List));
  // The same pointer afterwards shows that a cancel does not rebuild the items, which an equal id
  // list alone would not.
  EXPECT_EQ(List.Item(0), First);
  EXPECT_EQ(List.GetsParamList(0), "1,3");
  // No answer is queued here: the host confirms the proposal, so the positions 0 and 2 come from
  // the list's own items 1 and 3.
  EXPECT_TRUE(GetServiceList1(&Db.Session, "KMR", &List));
  EXPECT_EQ(Host.Calls().back().Chosen, (std::vector<Integer>{0, 2}));
  EXPECT_EQ(List.GetsParamList(0), "1,3");

  // Everything chosen, or nothing, means every service.
  for (const std::vector<Integer>& Chosen :
       {std::vector<Integer>{0, 1, 2, 3, 4, 5, 6, 7}, std::vector<Integer>{}}) {
    Host.AnswerMany(Chosen);
    ASSERT_TRUE(GetServiceList1(&Db.Session, "KMR", &List));
    EXPECT_TRUE(List.IsAll);
    EXPECT_EQ(List.Count(), Integer(Chosen.size()));
  }
  // The last round left the list empty with IsAll set, so the eight proposed rows come from the
  // flag and not from items.
  EXPECT_TRUE(GetServiceList1(&Db.Session, "KMR", &List));
  EXPECT_EQ(Host.Calls().back().Chosen.size(), 8u) << "a list meaning all proposes all";
}

// The clients query of the form; ticks are read back locally and on the server.
class GroupSelection : public QuendaDialogs {
protected:
  void SetUp() override {
    QuendaDialogs::SetUp();
    PutLibrary();
    Clients = std::make_unique<TOraQuery>(nullptr);
    // The name is part of the key of the server's marks; Marked() looks for the same 'OraQuery1'.
    Clients->SetName("OraQuery1");
    Clients->SetSession(&Db.Session);
    Clients->SetLocalUpdate(true);
    Clients->SetFetchAll(true);
    Clients->SQL().SetText(ClientsQuerySql);
    SetClientsMacros(*Clients, ServiceGuid);
    Clients->Open();
  }
  void TearDown() override {
    Clients.reset();
    QuendaDialogs::TearDown();
  }

  // The ids of the ticked rows, with the data set's filter off.
  std::set<Integer> Ticked() {
    // Switches the filter off for good and the loop moves the current row, so a check of either
    // has to come before this call.
    Clients->SetFiltered(false);
    std::set<Integer> Ids;
    for (Clients->First(); !Clients->Eof(); Clients->Next())
      if (Clients->FieldByName("RCHECK")->AsString() == "+")
        Ids.insert(Clients->FieldByName("ID")->AsInteger());
    return Ids;
  }
  // The ids of the clients the server holds marks of for the query.
  std::set<Integer> Marked() {
    auto Cursor = Db.Session.Connection()
                      .Prepare("SELECT v.ID FROM KMR.x$order_lines_report x, KMR.v_kmrclient v "
                               "WHERE v.rowid_query = x.rowid_query AND x.name_query = 'OraQuery1' "
                               "AND x.guid_service = '" + String(ServiceGuid) + "'")
                      ->Open({});
    std::set<Integer> Ids;
    for (std::vector<Variant> Row; Cursor->Fetch(Row);) Ids.insert(Row[0].AsInteger());
    return Ids;
  }

  std::unique_ptr<TOraQuery> Clients;
};

TEST_F(GroupSelection, TicksTheMembersOfTheChosenGroupHereAndOnTheServer) {
  struct Case {
    bool Firms;
    const char* Filter;
    // A position in Offered and not a group number: 3 picks "[12]", since the groups are offered
    // in name order.
    Integer Answer;
    std::vector<String> Offered;
    std::set<Integer> Members;
  } Cases[] = {
      {true, "", 3,
       {"[13] Бюджетные организации", "[15] Резерв", "[14] Сельхозпредприятия",
        "[12] Транспортные компании"},
       {102, 103, 108, 111}},
      // A tick takes the row out of this filter while the others are still to tick.
      {false, "RCHECK='-'", 0, {"[22] Постоянные клиенты", "[21] Сотрудники партнеров"},
       {203, 206, 208}},
  };
  for (const Case& C : Cases) {
    // Marks of the previous case would show up in this one; the refresh then reads the rows
    // without them.
    Db.Exec("DELETE FROM KMR.x$order_lines_report");
    Clients->Refresh();
    Clients->SetFilter(C.Filter);
    Clients->SetFiltered(C.Filter[0] != 0);
    // 104 belongs to neither member set, so it stays unticked and inside the RCHECK='-' filter and
    // can remain the current row.
    ASSERT_TRUE(Clients->Locate("ID", 104, 0));
    Host.Clear();
    Host.Answer(C.Answer);
    GetSelClientByGroup(&Db.Session, "KMR", Clients.get(), C.Firms);
    ASSERT_EQ(Host.Calls().size(), 1u) << C.Firms;
    EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckChoose);
    EXPECT_EQ(Host.Calls()[0].Items, C.Offered);
    EXPECT_EQ(Clients->FieldByName("ID")->AsInteger(), 104) << "the current row stays";
    EXPECT_EQ(Ticked(), C.Members) << C.Firms;
    EXPECT_EQ(Marked(), C.Members) << C.Firms;
  }
}

TEST_F(GroupSelection, ASchemaThatIsNoPlainNameIsRefusedBeforeAnyDialog) {
  TDBItemList List;
  const auto Refusal = [](const std::function<void()>& Call) {
    try {
      Call();
    } catch (const Exception& E) {
      return E.Message();
    }
    return String("(no refusal)");
  };
  EXPECT_EQ(Refusal([&] { GetServiceList1(&Db.Session, "KMR.SERVICES --", &List); }),
            "Quenda: \"KMR.SERVICES --\" is no schema name");
  EXPECT_EQ(Refusal([&] { GetSelClientByGroup(&Db.Session, "KMR x", Clients.get(), true); }),
            "Quenda: \"KMR x\" is no schema name");
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(GroupSelection, ACancelOrNoChoiceTicksNothingAndStoreSelectOffKeepsTheTicksLocal) {
  Host.Answer(-1);
  GetSelClientByGroup(&Db.Session, "KMR", Clients.get(), true);
  GetSelClientByGroup(&Db.Session, "KMR", Clients.get(), true);  // nobody chooses
  EXPECT_TRUE(Ticked().empty());
  EXPECT_EQ(Host.Calls().size(), 2u);

  // Written after two calls have already run, so those calls must not have fixed the setting for
  // the next one.
  WriteFile("Settings.ini", "[COM_SETTINGS]\nStoreSelect=0\n");
  Host.Answer(3);
  GetSelClientByGroup(&Db.Session, "KMR", Clients.get(), true);
  EXPECT_EQ(Ticked(), (std::set<Integer>{102, 103, 108, 111}));
  EXPECT_TRUE(Marked().empty());
}

}  // namespace
