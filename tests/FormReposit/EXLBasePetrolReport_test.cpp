/*
 * Checks which captions a petrol report offers its templates, and where the report gets its
 * currency and digit settings. Caption groups are bits of a mask, and WalkCaptionTable hands over
 * key and caption pairs for the groups walked, with some rows depending on which groups are in
 * use. The CaptionTable tests call it directly through TWalk and need no module. The PetrolReport
 * tests build a TPetrolReport on a database prepared by TPetrolModule and look at the report's
 * dictionary, where each key carries the prefix "res". Order matters throughout, because a later
 * row replaces an earlier one with the same key.
 */
#include "EXLBasePetrolReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "../ComUnits/DemoSession.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "db/ClientDataSet.h"
#include "exl/WorkbookFiles.h"
#include "rtl/Strings.h"

namespace {

// One bit for each group: with three groups this would be 8 - 1 = 7, bits 0 to 2.
constexpr TCaptionGroups AllGroups = (TCaptionGroups{1} << CaptionGroupCount) - 1;

// What one walk of the caption table handed over, in order.
struct TWalk {
  // A list and not a map, because the tests also check repeated keys and the order of the calls.
  std::vector<std::pair<String, String>> Calls;

  TWalk(TCaptionGroups Groups, TCaptionGroups InUse, const String& Currency = "EUR") {
    WalkCaptionTable(Groups, InUse, Currency,
                     [this](const String& Key, const String& Caption) { Calls.emplace_back(Key, Caption); });
  }
  // The caption a dictionary ends with: the last call for the key wins.
  std::map<String, String> Final() const {
    std::map<String, String> Result;
    for (const auto& [Key, Caption] : Calls) Result[Key] = Caption;
    return Result;
  }
  bool Has(const String& Key) const { return Final().count(Key) != 0; }
  // Position of the first call for Key, or -1.
  ptrdiff_t IndexOf(const String& Key) const {
    auto It = std::find_if(Calls.begin(), Calls.end(), [&](const auto& Call) { return Call.first == Key; });
    return It == Calls.end() ? -1 : It - Calls.begin();
  }
};

TEST(CaptionTable, RowCountsOfGroupSets) {
  // The final 1 in the sums is the row that belongs to no group and comes with every walk, even
  // with an empty set. Group 8 yields no more than that row: it adds none of its own here and
  // serves as a condition for rows of other groups.
  struct Case {
    TCaptionGroups Groups;
    size_t Rows;
  } Cases[] = {
      {CaptionGroupSet({0, 1, 14}), 160 + 30 + 1},
      {CaptionGroupSet({0, 1, 3, 14}), 160 + 30 + 86 + 1},
      {CaptionGroupSet({0, 1, 3, 14, 20}), 160 + 30 + 86 + 27 + 1},
      {CaptionGroupSet({8}), 1},
      {0, 1},
      {AllGroups, 1008},
  };
  for (const Case& C : Cases) EXPECT_EQ(TWalk(C.Groups, C.Groups).Calls.size(), C.Rows) << std::hex << C.Groups;
}

TEST(CaptionTable, WholeTableHoldsDistinctKeysOfBothCases) {
  TWalk Walk(AllGroups, AllGroups);
  // The 1008 calls leave 943 keys, so 65 calls replace a caption set before. Keys are compared
  // with case.
  EXPECT_EQ(Walk.Final().size(), 943u);
  // "SmlCard" and "smlCard" are two keys.
  EXPECT_EQ(Walk.Final().at("SmlCard"), AnsiLowerCase(rrstrCards1));
  EXPECT_EQ(Walk.Final().at("smlCard"), AnsiLowerCase(rrstrCard));
}

TEST(CaptionTable, ConditionsLookAtTheGroupsInUse) {
  // Groups picks the rows to walk, InUse answers their conditions. TotalClient is a row of group 1
  // that needs group 10 in use, so walking group 10 alone does not bring it, even with group 1 in
  // use. TotalService is content with 9 or 10, while TotalPOSGroup wants both 8 and 10.
  struct Case {
    std::initializer_list<int> Groups, InUse;
    const char* Key;
    bool Present;
  } Cases[] = {
      {{1}, {1}, "TotalClient", false},
      {{1}, {1, 10}, "TotalClient", true},
      {{1}, {10}, "Title", true},
      {{2}, {2}, "ClientGrp", false},
      {{2}, {2, 8}, "ClientGrp", true},
      {{7}, {7}, "TotalService", false},
      {{7}, {7, 9}, "TotalService", true},
      {{7}, {7, 10}, "TotalService", true},
      {{4}, {4, 8}, "POSGrp", true},
      {{4}, {4, 8}, "TotalPOSGroup", false},
      {{4}, {4, 10}, "TotalPOSGroup", false},
      {{4}, {4, 8, 10}, "TotalPOSGroup", true},
      {{10}, {1, 10}, "TotalClient", false},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(TWalk(CaptionGroupSet(C.Groups), CaptionGroupSet(C.InUse)).Has(C.Key), C.Present) << C.Key;
}

TEST(CaptionTable, BlockOrderDecidesKeysListedTwice) {
  // The block that runs later wins. "From" of group 1 is replaced once group 4 is walked too. In
  // the last pair group 8 merely joins the groups in use, and that is enough to change the
  // caption.
  struct Case {
    std::initializer_list<int> Groups;
    const char* Key;
    const String& Caption;
  } Cases[] = {
      {{1}, "From", rrstrFrom},
      {{1, 4}, "From", rrstrDateFrom},
      {{1, 4}, "Act", rrstr_ActOfSmartCard},
      {{1}, "TotalRealized", rrstrTotalRealized},
      {{1, 4}, "TotalRealized", rrstr_TotalRealized},
      {{3}, "Return", rrstrReturn},
      {{3, 12}, "Return", rrstr_Return},
      {{12}, "Expense", rrstr_Expense},
      {{12, 13}, "Expense", rrstrExpense},
      {{5, 10}, "fmtTotal_Emitent", rrstr_fmt_TotalEmitent},
      {{5, 8, 10}, "fmtTotal_Emitent", rrstr_fmt_TotalGroup},
  };
  for (const Case& C : Cases) {
    TCaptionGroups Groups = CaptionGroupSet(C.Groups);
    EXPECT_EQ(TWalk(Groups, Groups).Final().at(C.Key), C.Caption) << C.Key;
  }
}

TEST(CaptionTable, BlocksRunInTheirFixedOrder) {
  TWalk Walk(AllGroups, AllGroups);
  // Group 12 before 9; the row without a group between 25 and 26; 27 last.
  EXPECT_LT(Walk.IndexOf("Balance"), Walk.IndexOf("TotalReport"));
  // Groups 26 and 27 hold the last 22 rows.
  const size_t Middle = Walk.Calls.size() - 23;
  EXPECT_EQ(Walk.Calls[Middle - 1].first, "DiscountThous");
  EXPECT_EQ(Walk.Calls[Middle].first, "MiddleDiscount");
  EXPECT_EQ(Walk.Calls.back().first, "PrevOdometr");
}

TEST(CaptionTable, CaptionSources) {
  std::map<String, String> Captions = TWalk(AllGroups, AllGroups, "EUR").Final();
  struct Case {
    const char* Key;
    String Caption;
  } Cases[] = {
      {"Title", rrstrTitle},
      {"Fax", rstr_Fax},
      {"CFace", rstrCFace},
      {"ForPeriod", rrstr_ForPeriod},
      {"TitleSmall", AnsiLowerCase(rrstrTitle1)},
      {"CardsHolder", rrstrCard + "\n" + rrstrHolder},
      {"FirmPrvPrs", rrstrFirm + "/" + rstrPrivatePersonSmall},
      {"totalSumma", rrstrTotal + " " + AnsiLowerCase(rrstrSum)},
      {"CompensationCurrency", rrstrCompensation + " (EUR)"},
      {"DiscountThous", rrstrDscnt + ", " + rrstrThous + " EUR"},
      {"FDefaultCurrency", "EUR"},
      {"\xD0\xA0hrase_0", rrstrPhrase_0},
      {"MiddleDiscount", rrstrMiddleDiscount},
  };
  for (const Case& C : Cases) EXPECT_EQ(Captions[C.Key], C.Caption) << C.Key;
  // The key in the table starts with the bytes D0 A0 and not with a Latin P, so the Latin spelling
  // must find nothing. count is used because operator[] would add the key.
  EXPECT_EQ(Captions.count("Phrase_0"), 0u);
}

// The report workbook names only captions that its report's groups fill.
TEST(CaptionTable, TemplateCaptionsBelongToTheReportGroups) {
  auto Book = LoadWorkbook(String(KELVARIN_CONSOLE_DIR) + "/ReportTemplates/Kelvarin.xls");
  const TCaptionGroups Coupons = CaptionGroupSet({0, 1, 3, 14});
  struct Case {
    const char* Sheet;
    TCaptionGroups Groups;
  } Cases[] = {
      {"KestramClient", Coupons},
      {"KestramRealiz", Coupons | CaptionGroupSet({20})},
      {"KestramUnrealiz", Coupons},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Sheet);
    const std::map<String, String> Captions = TWalk(C.Groups, C.Groups).Final();
    TWorksheet* Sheet = Book->FindSheet(C.Sheet);
    ASSERT_TRUE(Sheet);
    int Marks = 0;
    for (Integer Row = 1; Row <= 30; ++Row)
      for (Integer Col = 1; Col <= 10; ++Col) {
        const String Text = Sheet->Value(Row, Col).Text;
        // A cell can hold several marks, so the search goes on behind each hit.
        for (size_t At = Text.find("{#res"); At != String::npos; At = Text.find("{#res", At + 1), ++Marks) {
          // The opening "{#res" is five characters long. For "{#resTitle}" at position 0 the brace
          // stands at 10, so 10 - 0 - 5 = 5 characters are taken from position 5: "Title".
          const String Key = Text.substr(At + 5, Text.find('}', At) - At - 5);
          EXPECT_EQ(Captions.count(Key), 1u) << Key;
        }
      }
    // Without this a sheet with no marks in the searched 30 rows and 10 columns would pass
    // unchecked.
    EXPECT_GT(Marks, 0);
  }
}

// ------------------------------------------------------------ the module

class TPetrolReport : public TEXLBasePetrolReport {
public:
  TPetrolReport(TOraSession* Session, const String& Schema) : TEXLBasePetrolReport(nullptr, Session, Schema, nullptr) {
    Rep = new TEXLReport(this);
  }
  void InitReport() override {
    // Set before the inherited call, so that the base code has a report whose dictionary can take
    // the captions.
    EXLReport = Rep;
    TEXLBasePetrolReport::InitReport();
  }
  bool HasCaption(const String& Key) const { return Rep->Dictionary().FieldByName("res" + Key) != nullptr; }
  // Only for a key that is present: FieldByName gives null for a missing one, which HasCaption
  // tests for.
  String Caption(const String& Key) const { return Rep->Dictionary().FieldByName("res" + Key)->Value(); }

  TEXLReport* Rep;
};

// A module on a fresh copy of the demo database, changed by Changes first.
struct TPetrolModule {
  // The changes have to run before Make, because the module reads the packages while it is
  // constructed.
  explicit TPetrolModule(const std::vector<const char*>& Changes = {}) {
    for (const char* Sql : Changes) Db.Exec(Sql);
  }
  // A destructor's body runs before the members are destroyed, so the module goes while its
  // session still exists. If Make throws, Module has not been assigned and stays null.
  ~TPetrolModule() { Free(Module); }
  TPetrolReport* Make() { return Module = Construct<TPetrolReport>(&Db.Session, "KMR"); }

  TDemoSession Db;
  TPetrolReport* Module = nullptr;
};

TEST(PetrolReport, ChoosesTheParameterPackageAndReadsItsSettings) {
  // Gives the second package a currency of its own, so that the result shows which package was
  // read.
  const char* EuroInPC =
      "UPDATE KMR.ORA_ROUTINES SET BODY = 'SELECT ''EUR''' "
      "WHERE PACKAGE_NAME = 'PC_PARAM_PACK' AND ROUTINE_NAME = 'GET_MAIN_MES'";
  const char* NoCurrency =
      "DELETE FROM KMR.ORA_ROUTINES WHERE PACKAGE_NAME = 'PARAM_PACK' AND ROUTINE_NAME = 'GET_MAIN_MES'";
  const char* NoCurrencyInPC =
      "DELETE FROM KMR.ORA_ROUTINES WHERE PACKAGE_NAME = 'PC_PARAM_PACK' AND ROUTINE_NAME = 'GET_MAIN_MES'";
  const char* NoParamPack = "DELETE FROM KMR.ORA_ROUTINES WHERE PACKAGE_NAME = 'PARAM_PACK'";
  const char* OwnCostDigits =
      "UPDATE KMR.ORA_PACKAGE_VARIABLES SET VALUE = 4 "
      "WHERE PACKAGE_NAME = 'PARAM_PACK' AND VARIABLE_NAME = 'DIGITS_AFTER_POINT_COST'";
  const char* NoAmountInPC =
      "DELETE FROM KMR.ORA_PACKAGE_VARIABLES "
      "WHERE PACKAGE_NAME = 'PC_PARAM_PACK' AND VARIABLE_NAME = 'DIGITS_AFTER_POINT_AMOUNT'";
  // PARAM_PACK is used if it exists and yields a currency, otherwise PC_PARAM_PACK. If PARAM_PACK
  // is missing altogether, the digits stay 0, although the other package holds 3 for amounts, as
  // the third case shows. "руб" without the dot is the fallback when neither package names a
  // currency; "руб." comes from the database.
  struct Case {
    const char* Name;
    std::vector<const char*> Changes;
    const char* Package;
    const char* Currency;
    Integer Amount, Currencies, Cost;
  } Cases[] = {
      {"package present", {EuroInPC, OwnCostDigits}, "KMR.PARAM_PACK", "руб.", 2, 2, 4},
      {"package absent", {EuroInPC, NoParamPack}, "KMR.PC_PARAM_PACK", "EUR", 0, 0, 0},
      {"no currency in the package", {EuroInPC, NoCurrency}, "KMR.PC_PARAM_PACK", "EUR", 3, 2, 2},
      {"a digit missing in the other package", {NoCurrency, NoAmountInPC}, "KMR.PC_PARAM_PACK", "руб.", 2, 2, 2},
      {"no currency anywhere", {NoCurrency, NoCurrencyInPC}, "KMR.PC_PARAM_PACK", "руб", 3, 2, 2},
      {"package absent, no currency", {NoParamPack, NoCurrencyInPC}, "KMR.PC_PARAM_PACK", "руб", 0, 0, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPetrolModule M(C.Changes);
    M.Make();
    EXPECT_EQ(M.Module->PARAM_PACK->PackageName(), C.Package);
    EXPECT_EQ(M.Module->DefaultCurrency, C.Currency);
    EXPECT_EQ(M.Module->DigitsAmount, C.Amount);
    EXPECT_EQ(M.Module->DigitsCurrency, C.Currencies);
    EXPECT_EQ(M.Module->DigitsCost, C.Cost);
    EXPECT_EQ(M.Module->MainSession->Username(), "");
  }
}

TEST(PetrolReport, AFailingProbeFailsTheConstruction) {
  // The routine is deleted from whichever package holds it, so no other package can answer the
  // probe.
  TPetrolModule M({"DELETE FROM KMR.ORA_ROUTINES WHERE ROUTINE_NAME = 'REQUEST'"});
  EXPECT_THROW(M.Make(), Exception);
}

TEST(PetrolReport, FillCaptionsAddsGroupsZeroOneAndFourteen) {
  TPetrolModule M;
  M.Make()->FillCaptions();
  EXPECT_EQ(M.Module->CaptionGroups, CaptionGroupSet({0, 1, 14}));
  for (const char* Key : {"Title", "IncludingAddDiscountShort", "KindOfLimitbrief", "MiddleDiscount"})
    EXPECT_TRUE(M.Module->HasCaption(Key)) << Key;
  // TotalClient waits for group 10, CardNum belongs to group 3 and Checking to group 20; none of
  // these is in use here.
  for (const char* Key : {"TotalClient", "CardNum", "Checking"}) EXPECT_FALSE(M.Module->HasCaption(Key)) << Key;
}

TEST(PetrolReport, AddingAndRemovingGroups) {
  using P = TEXLBasePetrolReport;
  struct Step {
    TCaptionGroups Groups;
    P::TCaptionProc Proc;  // nullptr: SetCaptionGroups
  };
  auto G = [](std::initializer_list<int> Groups) { return CaptionGroupSet(Groups); };
  // Adding walks only the groups of that call, so adding 10 later does not reach TotalClient, a
  // row of group 1; setting the groups walks them all again. Removal deletes each key it walks,
  // even one that a remaining group lists too. CardGrp survives when 3 and 8 go together, which
  // fits a condition checked after 8 has left the groups in use.
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<const char*> Present, Absent;
  } Cases[] = {
      {"totals of group 1 wait for group 1 to run again",
       {{G({1}), &P::AddCaption}, {G({10}), &P::AddCaption}},
       {"TotalAll"},
       {"TotalClient"}},
      {"one call with both groups", {{G({1, 10}), &P::AddCaption}}, {"TotalClient"}, {}},
      {"setting the groups runs every group again", {{G({1}), nullptr}, {G({1, 10}), nullptr}}, {"TotalClient"}, {}},
      {"setting fewer groups removes the others",
       {{G({1, 3}), nullptr}, {G({1}), nullptr}},
       {"Client", "MiddleDiscount"},
       {"CardNum"}},
      {"removal deletes keys that another group lists",
       {{G({1, 2}), nullptr}, {G({2}), &P::RemoveCaption}},
       {"Title"},
       {"Client", "ClientNum", "MiddleDiscount"}},
      {"removing groups 3 and 8 together keeps the group captions",
       {{G({3, 8}), nullptr}, {G({3, 8}), &P::RemoveCaption}},
       {"CardGrp", "SubCardGrp", "CardGrpNum"},
       {"CardNum"}},
      {"removing group 3 alone deletes them", {{G({3, 8}), nullptr}, {G({3}), &P::RemoveCaption}}, {}, {"CardGrp"}},
      {"any removing call deletes the row without a group",
       {{G({1}), nullptr}, {G({27}), &P::RemoveCaption}},
       {"Title"},
       {"MiddleDiscount"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new module and database for each case, so no caption is left over from the case before.
    TPetrolModule M;
    M.Make();
    for (const Step& S : C.Steps) {
      if (S.Proc)
        M.Module->ApplyCaptionGroups(S.Groups, S.Proc);
      else
        M.Module->SetCaptionGroups(S.Groups);
    }
    for (const char* Key : C.Present) EXPECT_TRUE(M.Module->HasCaption(Key)) << Key;
    for (const char* Key : C.Absent) EXPECT_FALSE(M.Module->HasCaption(Key)) << Key;
  }
}

TEST(PetrolReport, GroupsInUseFollowEveryCall) {
  TPetrolModule M;
  M.Make()->SetCaptionGroups(CaptionGroupSet({0, 1, 3, 14}));
  M.Module->ApplyCaptionGroups(CaptionGroupSet({3}), &TEXLBasePetrolReport::RemoveCaption);
  EXPECT_EQ(M.Module->CaptionGroups, CaptionGroupSet({0, 1, 14}));
  // Setting replaces the whole mask instead of adding to it, so the captions of groups 0, 1 and 14
  // go as well.
  M.Module->SetCaptionGroups(CaptionGroupSet({20}));
  EXPECT_EQ(M.Module->CaptionGroups, CaptionGroupSet({20}));
  EXPECT_FALSE(M.Module->HasCaption("Title"));
  EXPECT_TRUE(M.Module->HasCaption("Checking"));
}

TEST(PetrolReport, CaptionsTakeTheCurrencyOfTheirCall) {
  TPetrolModule M;
  // The currency must be set before the groups: the captions take the value that holds when they
  // are filled.
  M.Make()->DefaultCurrency = "EUR";
  M.Module->SetCaptionGroups(CaptionGroupSet({13}));
  EXPECT_EQ(M.Module->Caption("FDefaultCurrency"), "EUR");
  EXPECT_EQ(M.Module->Caption("SumOfVATWithCurr"), rrstrSumOfVAT + ", EUR");
}

TEST(PetrolReport, FormatCaptionsBindToDataSetFieldsOrTakeThePlainText) {
  TPetrolModule M;
  M.Make();
  TClientDataSet Data(nullptr);
  for (const char* Field : {"Client", "Client_Name", "POS_FILIAL", "Including_Caption"})
    Data.FieldDefs().Add(Field, ftString, 20);
  Data.CreateDataSet();
  TEXLDictionary& Dict = M.Module->Rep->Dictionary();
  Dict.Add("resIncluding")->SetValue("в том числе");
  Dict.Add("resTotal")->SetValue("Итого");
  // The part after "resfmt" decides. After an underscore it names a field, preferably with "_Name"
  // added: "Total_Client" binds to Client_Name although Client exists too, while POS_FILIAL is
  // taken as it stands. Without an underscore, "Including" looks for Including_Caption. If that
  // field or the data set is missing, the item takes the text of the plain caption, as
  // "resfmtTotal" does from "resTotal". An unknown field such as Card leaves the item unbound and
  // its text unchanged.
  struct Case {
    const char* Item;
    bool WithData;
    const char* Field;  // "-": unbound
    const char* Text;   // the item's text afterwards
  } Cases[] = {
      {"resfmtTotal_Client", true, "Client_Name", "%s"},
      {"resfmtTotalFilial_POS_FILIAL", true, "POS_FILIAL", "%s"},
      {"resfmtIncluding", true, "Including_Caption", "%s"},
      {"resfmtTotal_Card", true, "-", "%s"},
      {"resfmtTotal", true, "-", "Итого"},
      {"resfmtIncluding", false, "-", "в том числе"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Item);
    M.Module->Rep->SetDataSet(C.WithData ? &Data : nullptr);
    TEXLDictField Item(C.Item);
    // A new item for each case, since resolving may overwrite its text.
    Item.SetValue("%s");
    TField* Field = nullptr;
    M.Module->ResolveFormatField(&Item, Field);
    EXPECT_EQ(Field ? Field->FieldName() : String("-"), C.Field);
    EXPECT_EQ(Item.Value(), C.Text);
  }
  // Data is declared after the module holder and so destroyed before it; the report must let go of
  // it first.
  M.Module->Rep->SetDataSet(nullptr);
}

}  // namespace
