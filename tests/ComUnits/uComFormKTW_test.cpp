/*
 * Checks the settings that forms keep in ComFormKTW.INI: sort orders, periods, the report panel
 * and typed single values. Sections are named by schema, module and category, and sort orders get
 * a key that includes a checksum of the query's SQL. The tests write through the module and read
 * back, or change the file directly and expect the next read to see it. The fixture initializes
 * the module for each test and finalizes it afterwards; the checksum and key tests need no file
 * and do without it.
 */
#include "uComFormKTW.h"

#include <fstream>
#include <sstream>

#include "ConsoleFolder.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "uClock.h"
#include "vcl/UIHost.h"

namespace {

// The fixture's console is the program "console", so this module's sections
// are "<SCHEMA>/console/<category>".
class FormSettingsTest : public HostedFolderTest {
protected:
  void SetUp() override {
    HostedFolderTest::SetUp();
    // The module starts after the base fixture is ready, and TearDown finalizes it before that
    // fixture goes.
    InitializeComFormKTW();
  }
  void TearDown() override {
    // Drops the clock time that the period test sets, so that it does not leak into later tests of
    // the same process.
    SetClockNow(0);
    FinalizeComFormKTW();
    HostedFolderTest::TearDown();
  }
  std::string FileText() const {
    std::ostringstream Text;
    // Reads the raw file and not the INI object, so the quoting can be checked as it is stored.
    Text << std::ifstream(Path("ComFormKTW.INI")).rdbuf();
    return Text.str();
  }
  // Changes the file behind the module's back, as an edit by hand would.
  void WriteSettings(const std::string& Text) { WriteFile("ComFormKTW.INI", Text); }
};

TEST_F(FormSettingsTest, SectionsAreKeyedBySchemaModuleAndCategory) {
  // The schema is put in upper case, Cyrillic included, while module and category keep their case.
  // A module passed by name, such as Other.dll, takes the place of the program's own.
  EXPECT_EQ(GetFormSettingsIni()->FileName(), Path("ComFormKTW.INI"));
  EXPECT_EQ(GetPeriodSection("shop"), "SHOP/console/Period");
  EXPECT_EQ(GetOrderBySection("Shop"), "SHOP/console/OrderBy");
  EXPECT_EQ(GetReportSettingsSection("shop"), "SHOP/console/ReportSettings");
  EXPECT_EQ(GetSettingsSection("магазин"), "МАГАЗИН/console/Settings");
  EXPECT_EQ(GetSettingsSection("shop", "Other.dll"), "SHOP/Other.dll/Settings");
}

TEST(SQLCheckSum, XorsPositionPlusCodeAndSkipsNulPairs) {
  // Each character adds its position, counted from 1, to its code, and the sums are XORed: for ab
  // and a line break, 98 ^ 100 = 6, 6 ^ 16 = 22, 22 ^ 14 = 24. Of two adjacent NULs the first is
  // skipped and the second counts, giving 3 at position 3; a single NUL at the end counts too. A
  // Cyrillic letter is one character with its Unicode code, not two bytes. The strings with NULs
  // need an explicit length, or they would end at the first one.
  struct Case {
    std::string Text;
    Cardinal Sum;
  } Cases[] = {
      {"", 0},
      {"ab\r\n", 24},  // 98 ^ 100 ^ 16 ^ 14
      {std::string("a\0\0b", 4), 98 ^ 3 ^ 102},
      {std::string("a\0", 2), 98 ^ 2},
      {"я", 1 + 0x44F},
  };
  for (const Case& C : Cases) EXPECT_EQ(SQLCheckSum(C.Text), C.Sum) << C.Text;
}

TEST(GetOrderByKey, NamesOwnerQueryAndFourUpperCaseHexDigits) {
  TStringList SQL;
  // The list's text ends each line with CR and LF, so this is the "ab\r\n" case above: 24 is hex
  // 18, padded to 0018. Without an owner the leading point is dropped too.
  SQL.Add("ab");
  EXPECT_EQ(GetOrderByKey("F", "Q1", SQL), "F.Q1.0018");
  EXPECT_EQ(GetOrderByKey("", "Q1", SQL), "Q1.0018");
  SQL.Clear();
  SQL.Add("x");  // 1 + 120 ^ 2 + 13 ^ 3 + 10
  // The sums are 121, 15 and 13; 121 ^ 15 = 118 and 118 ^ 13 = 123, which is hex 7B.
  EXPECT_EQ(GetOrderByKey("TesmoraFrm", "OraQuery1", SQL), "TesmoraFrm.OraQuery1.007B");

  TStringList Long, Edited;
  Long.Add("select * from v_kmrclient");
  Long.Add("order by &FIELD");
  // Differs from the first list just in the case of one letter. Changing a single term of an XOR
  // changes the result, so an edited query gets another key and no longer finds the sort order
  // saved for the old text.
  Edited.Add("select * from v_kmrclienT");
  Edited.Add("order by &FIELD");
  String Key = GetOrderByKey("TesmoraFrm", "OraQuery1", Long);
  EXPECT_EQ(Key.size(), String("TesmoraFrm.OraQuery1.").size() + 4);
  EXPECT_NE(GetOrderByKey("TesmoraFrm", "OraQuery1", Edited), Key);
}

TEST_F(FormSettingsTest, SortOrdersAreSavedOnlyWhileTheirKeysExist) {
  // Filled beforehand to show that a failed read clears the output and does not leave the old text
  // in it.
  String Value = "stale";
  EXPECT_FALSE(ReadOrderBy("shop", "F.Q.0018", Value));
  EXPECT_EQ(Value, "");
  EXPECT_FALSE(ReadDefOrderBy("shop", "F.Q.0018", Value));

  // The default order and the chosen one are stored apart under the same key, so deleting the
  // default below leaves the other readable.
  WriteDefOrderBy("shop", "F.Q.0018", "NAME");
  WriteOrderBy("shop", "F.Q.0018", "NAME DESC, ID");
  EXPECT_TRUE(ReadDefOrderBy("shop", "F.Q.0018", Value));
  EXPECT_EQ(Value, "NAME");
  EXPECT_TRUE(ReadOrderBy("shop", "F.Q.0018", Value));
  EXPECT_EQ(Value, "NAME DESC, ID");
  EXPECT_FALSE(ReadOrderBy("depot", "F.Q.0018", Value)) << "another schema, another section";

  DeleteDefOrderBy("shop", "F.Q.0018");
  EXPECT_FALSE(ReadDefOrderBy("shop", "F.Q.0018", Value));
  EXPECT_TRUE(ReadOrderBy("shop", "F.Q.0018", Value));
  DeleteOrderBy("shop", "F.Q.0018");
  EXPECT_FALSE(ReadOrderBy("shop", "F.Q.0018", Value));

  // The return value tells whether the key exists, not whether it has text, so a deliberately
  // empty order differs from none saved.
  WriteSettings("[SHOP/console/OrderBy]\nF.Q.0018=\n");
  EXPECT_TRUE(ReadOrderBy("shop", "F.Q.0018", Value)) << "a present empty order counts";
  EXPECT_EQ(Value, "");
}

TEST_F(FormSettingsTest, SavingSortOrdersIsSwitchedOffOnlyByHand) {
  // With no key in the file, saving is on. The switch has its own section, SHOP_ORDERBY, which
  // holds no module name.
  EXPECT_TRUE(IsSaveOrderBy("shop"));
  WriteSettings("[SHOP_ORDERBY]\nSAVE=0\n");
  EXPECT_FALSE(IsSaveOrderBy("shop"));
  EXPECT_TRUE(IsSaveOrderBy("depot"));
  WriteSettings("[SHOP_ORDERBY]\nSAVE=1\n");
  EXPECT_TRUE(IsSaveOrderBy("shop"));
}

TEST_F(FormSettingsTest, PeriodKeysRoundTripAndEditsAreSeenAtTheNextRead) {
  TDateTime Starting = EncodeDate(2024, 3, 1) + EncodeTime(8, 30, 0, 0);
  TDateTime Ending = EncodeDate(2024, 3, 31) + EncodeTime(23, 59, 59, 0);
  WriteStartingDate("shop", Starting);
  WriteEndingDate("shop", Ending);
  // The closing date is given with a time of day, but just the date is stored and read back. The
  // start and end of the period keep their times.
  WriteClosingDate("shop", EncodeDate(2024, 4, 2) + EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(ReadStartingDate("shop"), Starting);
  EXPECT_EQ(ReadEndingDate("shop"), Ending);
  EXPECT_EQ(ReadClosingDate("shop"), EncodeDate(2024, 4, 2));
  EXPECT_EQ(GetFormSettingsIni()->ReadString("SHOP/console/Period", "CLOSING", ""), "02.04.2024");

  SetClockNow(EncodeDate(2024, 4, 2) + EncodeTime(18, 0, 0, 0));
  EXPECT_TRUE(IsClosingToday("shop"));
  SetClockNow(EncodeDate(2024, 4, 3));
  EXPECT_FALSE(IsClosingToday("shop"));

  // A date that cannot be read and a key that is absent both give 0 instead of an error.
  WriteSettings("[SHOP/console/Period]\nSTARTING=yesterday\nCLOSING=03.04.2024\n");
  EXPECT_EQ(ReadStartingDate("shop"), 0);
  EXPECT_EQ(ReadEndingDate("shop"), 0);
  // The clock still stands at 3 April from the step above, and the closing date now matches it.
  EXPECT_TRUE(IsClosingToday("shop"));
}

TEST_F(FormSettingsTest, ReportSettingsRoundTripAndEmptyChoicesRemoveTheirKeys) {
  TStringList Saved;
  Saved.Add("ivan@mail.ru");
  Saved.Add("Пётр <petr@mail.ru>");
  SaveReportSettings("shop", {Saved, 1, true, true});
  // The list is stored as comma text, where an entry with blanks gets its own quotes, and one more
  // pair of quotes goes round the whole value.
  EXPECT_NE(FileText().find("ELst=\"ivan@mail.ru,\"Пётр <petr@mail.ru>\"\""), std::string::npos)
      << FileText();

  TStringList Loaded;
  // The state refers to the caller's list and does not copy it, so loading fills Loaded itself.
  TReportSettingsState State{Loaded, 0, false, false};
  LoadReportSettings("shop", State);
  EXPECT_EQ(Loaded.DelimitedText(), Saved.DelimitedText());
  EXPECT_EQ(State.EMailIndex, 1);
  EXPECT_TRUE(State.ShortStyle);
  EXPECT_TRUE(State.AtCurrentAddress);

  TStringList Empty;
  // An empty list, index 0 and switches that are off are stored by removing their keys, not by
  // writing empty values.
  SaveReportSettings("shop", {Empty, 0, false, false});
  for (const char* Key : {"ELst", "EInd", "Shrt", "AtAdr"})
    EXPECT_FALSE(GetFormSettingsIni()->ValueExists(GetReportSettingsSection("shop"), Key)) << Key;

  // With the keys gone, loading leaves the list and both switches as the caller had them, but the
  // index becomes -1, no selection.
  TStringList Kept;
  Kept.Add("kept@mail.ru");
  TReportSettingsState Unsaved{Kept, 0, true, false};
  LoadReportSettings("shop", Unsaved);
  EXPECT_EQ(Kept.DelimitedText(), "kept@mail.ru");
  EXPECT_EQ(Unsaved.EMailIndex, -1);
  EXPECT_TRUE(Unsaved.ShortStyle) << "a missing switch keeps the panel's state";
  EXPECT_FALSE(Unsaved.AtCurrentAddress);
}

TEST_F(FormSettingsTest, TypedSettingsRoundTripWithAPointAsDecimalSeparator) {
  // The test relies on a comma as the program's decimal separator; otherwise a stored "2.5" would
  // not prove that the file's format is independent of it.
  ASSERT_EQ(FormatSettings.DecimalSeparator, ',');
  TDateTime Moment = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 0);
  // The same moment is stored in full for the last three keys. The type asked for on reading does
  // the cutting: svDate keeps 29.02.2024 and svTime keeps 13:45:10. The Int64 value, 2 to the
  // power of 40, does not fit into 32 bits.
  struct Case {
    const char* Key;
    Variant Value;
    TSettingValueType Type;
    const char* Stored;
    Variant Read;
  } Cases[] = {
      {"Text", "a;b = c", svString, "a;b = c", "a;b = c"},
      {"On", true, svBoolean, "1", true},
      {"Off", false, svBoolean, "0", false},
      {"Int", 42, svInteger, "42", 42},
      {"Big", Int64(1) << 40, svInt64, "1099511627776", Int64(1) << 40},
      {"Float", 2.5, svFloat, "2.5", 2.5},
      {"When", VarFromDateTime(Moment), svDateTime, "29.02.2024 13:45:10", VarFromDateTime(Moment)},
      {"Day", VarFromDateTime(Moment), svDate, "29.02.2024 13:45:10",
       VarFromDateTime(EncodeDate(2024, 2, 29))},
      {"Hour", VarFromDateTime(Moment), svTime, "29.02.2024 13:45:10",
       VarFromDateTime(EncodeTime(13, 45, 10, 0))},
  };
  for (const Case& C : Cases) {
    SetSetting("shop", "RunFrm", C.Key, C.Value);
    EXPECT_EQ(GetFormSettingsIni()->ReadString("SHOP/console/Settings",
                                               String("RunFrm/") + C.Key, ""),
              C.Stored)
        << C.Key;
    Variant Read = GetSetting("shop", "RunFrm", C.Key, Variant(), C.Type);
    // The text alone cannot tell an integer 42 from a string "42", so the variant type is compared
    // as well.
    EXPECT_EQ(VarType(Read), VarType(C.Read)) << C.Key;
    EXPECT_EQ(VarToStr(Read), VarToStr(C.Read)) << C.Key;
  }
  // Reading and writing must leave the global separator as they found it, since other formatting
  // in the program depends on it.
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
  EXPECT_TRUE(Host.Calls().empty());

  SetSetting("shop", "", "ShowFiltered", true, "Other.dll");
  EXPECT_TRUE(GetSetting("shop", "", "ShowFiltered", false, svBoolean, "Other.dll").AsBoolean());
  EXPECT_FALSE(GetSetting("shop", "", "ShowFiltered", false, svBoolean).AsBoolean())
      << "another module keeps its own section";
}

TEST_F(FormSettingsTest, AnAbsentOrEmptyValueGivesTheDefaultAsTheAskedType) {
  WriteSettings("[SHOP/console/Settings]\nEmpty=\n");
  // The default is converted like a stored value: 7 asked for as a string gives "7", "1.25" is
  // read with a point, and a date asked for as svDate loses its time. A key that is present but
  // empty counts as absent.
  struct Case {
    const char* Key;
    Variant Default;
    TSettingValueType Type;
    Variant Expected;
  } Cases[] = {
      {"Missing", 7, svString, "7"},         {"Empty", true, svBoolean, true},
      {"Missing", "12", svInteger, 12},      {"Missing", "-3", svInt64, Int64(-3)},
      {"Missing", "1.25", svFloat, 1.25},    {"Empty", 1.25, svFloat, 1.25},
      {"Missing", "05.03.2024 10:00:00", svDate, VarFromDateTime(EncodeDate(2024, 3, 5))},
  };
  for (const Case& C : Cases) {
    Variant Read = GetSetting("shop", "", C.Key, C.Default, C.Type);
    EXPECT_TRUE(Read == C.Expected) << C.Key << " " << int(C.Type) << ": " << VarToStr(Read);
  }
  // A type value that is not known gives an empty variant, not the default of 1.
  EXPECT_TRUE(VarIsEmpty(GetSetting("shop", "", "Missing", 1, TSettingValueType(8))));
}

TEST_F(FormSettingsTest, AStoredValueThatDoesNotConvertRaisesWhileFormsFallBack) {
  WriteSettings("[SHOP/console/Settings]\nRunFrm/Count=abc\n");
  try {
    GetSetting("shop", "RunFrm", "Count", 5, svInteger);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    // The exact class matters: the conversion error is raised again as a plain Exception whose
    // message adds section, key and the offending value.
    EXPECT_EQ(E.ClassName(), "Exception");
    const String Head =
        "uComFormKTW.GetSetting\nсекция: SHOP/console/Settings\nключ: RunFrm/Count\n"
        "Неверный тип считываемого значения: <abc>\nОшибка:";
    EXPECT_EQ(E.Message().substr(0, Head.size()), Head) << E.Message();
    EXPECT_GT(E.Message().size(), Head.size()) << "the conversion error follows";
  }
  // The separator has to be restored on the path of the exception too.
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
  // Same stored text, but this call swallows the error and returns the default, so a damaged file
  // does not stop a form. A readable value still wins over the default, as the 9 below shows.
  EXPECT_TRUE(GetSettingOrDefault("shop", "RunFrm", "Count", 5, svInteger) == Variant(5));

  WriteSettings("[SHOP/console/Settings]\nRunFrm/Count=9\n");
  EXPECT_TRUE(GetSettingOrDefault("shop", "RunFrm", "Count", 5, svInteger) == Variant(9));
}

TEST_F(FormSettingsTest, AValueOfAnotherTypeIsRefusedWithAnErrorBox) {
  for (const Variant& Value : {Unassigned(), Null(), VarArrayOf({1, 2})}) {
    // Cleared on each pass, so that exactly one box is counted for each refused value.
    Host.Clear();
    SetSetting("shop", "RunFrm", "Bad", Value);
    ASSERT_EQ(Host.Calls().size(), 1u);
    EXPECT_EQ(Host.Calls()[0].Caption, "Error");
    EXPECT_EQ(Host.Calls()[0].Text,
              "uComFormKTW.SetSetting:\r\nSection: SHOP/console/Settings\r\nKey: RunFrm/Bad\r\n"
              "Incorrect type of written value");
  }
  // A refused value is reported and nothing is written, not even an empty key.
  EXPECT_FALSE(GetFormSettingsIni()->ValueExists("SHOP/console/Settings", "RunFrm/Bad"));
}

}  // namespace
