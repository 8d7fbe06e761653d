/*
 * Writes values into the fields of small in-memory tables and compares what reads back, or the
 * exact error message, with a fixed expectation. The fixture's tests share one row that is already
 * in the edit state, so they write through its fields at once, and a later step within a test sees
 * what an earlier one left. The tests after them need no fixture: they cover name lookup, field
 * definitions and the display properties of fields that stand alone.
 */
#include "db/Fields.h"

#include <gtest/gtest.h>

#include <functional>

#include "DbTestSupport.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace {

// One editable row with a field of every kind.
class FieldsTest : public ::testing::Test {
protected:
  // The row list {{}} holds one row without values, so MakeTable appends and posts a record but
  // writes to none of its fields. An empty list {} would give no record at all.
  FieldsTest()
      : DS(MakeTable("Row",
                     {{"S", ftString, 5},
                      {"I", ftInteger},
                      {"SI", ftSmallint},
                      {"W", ftWord},
                      {"L", ftLargeint},
                      {"F", ftFloat},
                      {"B", ftBoolean},
                      {"D", ftDate},
                      {"T", ftTime},
                      {"DT", ftDateTime},
                      {"M", ftMemo}},
                     {{}})) {
    // MakeTable ends with the row posted, and a write outside the edit or insert state raises, so
    // the tests could not write without this.
    DS->Edit();
  }
  // An unknown name raises EDatabaseError instead of giving a null pointer, so callers use the
  // result unchecked.
  TField* F(const char* Name) { return DS->FieldByName(Name); }
  std::unique_ptr<TClientDataSet> DS;
};

struct TConversionCase {
  const char* Field;
  std::function<void(TField*)> Write;
  // The text expected on reading back; nullptr stands for 300 times "x", which is built at run
  // time.
  const char* AsString;
};

// 10.01.2024 13:45:30 in the Russian locale of the runtime.
const TDateTime Moment = EncodeDate(2024, 1, 10) + EncodeTime(13, 45, 30, 0);

TEST_F(FieldsTest, EachKindConvertsWhatIsWrittenToItsOwnValue) {
  // The size of S counts characters, not bytes: of the six letters in "Жёлтый" five stay. Halves
  // round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. SI and W are tried at an end of
  // their range. The decimal comma and the day-first dates come from the Russian locale. From the
  // same Moment, D keeps the date and T the time, while DT keeps both and shows no time when it is
  // midnight.
  const TConversionCase Cases[] = {
      {"S", [](TField* F) { F->SetAsString("abcdefgh"); }, "abcde"},
      {"S", [](TField* F) { F->SetAsString("Жёлтый"); }, "Жёлты"},
      {"S", [](TField* F) { F->SetValue(12.0); }, "12"},
      {"S", [](TField* F) { F->SetAsInteger(-7); }, "-7"},
      {"S", [](TField* F) { F->SetAsBoolean(true); }, "T"},
      {"S", [](TField* F) { F->SetAsString(""); }, ""},
      {"I", [](TField* F) { F->SetAsString(" 42 "); }, "42"},
      {"I", [](TField* F) { F->SetAsFloat(2.5); }, "2"},
      {"I", [](TField* F) { F->SetAsFloat(3.5); }, "4"},
      {"I", [](TField* F) { F->SetValue("17"); }, "17"},
      {"SI", [](TField* F) { F->SetAsInteger(-32768); }, "-32768"},
      {"W", [](TField* F) { F->SetAsInteger(65535); }, "65535"},
      {"L", [](TField* F) { F->SetAsString("9000000000"); }, "9000000000"},
      {"F", [](TField* F) { F->SetAsInteger(12); }, "12"},
      {"F", [](TField* F) { F->SetAsString("1,5"); }, "1,5"},
      {"F", [](TField* F) { F->SetValue(Int64{7}); }, "7"},
      {"B", [](TField* F) { F->SetAsString("true"); }, "True"},
      {"B", [](TField* F) { F->SetValue(0); }, "False"},
      {"D", [](TField* F) { F->SetAsDateTime(Moment); }, "10.01.2024"},
      {"D", [](TField* F) { F->SetAsString("05.03.2024"); }, "05.03.2024"},
      {"T", [](TField* F) { F->SetAsDateTime(Moment); }, "13:45:30"},
      {"DT", [](TField* F) { F->SetAsDateTime(Moment); }, "10.01.2024 13:45:30"},
      {"DT", [](TField* F) { F->SetAsDateTime(EncodeDate(2024, 1, 10)); }, "10.01.2024"},
      {"DT", [](TField* F) { F->SetValue(Null()); }, ""},
      {"M", [](TField* F) { F->SetAsString(String(300, 'x')); }, nullptr},
  };
  // The cases write to one row in turn, so a field still holds the previous case's value until
  // Write replaces it.
  for (const auto& Case : Cases) {
    TField* Field = F(Case.Field);
    Case.Write(Field);
    // The null test has to come before the String is built from Case.AsString.
    EXPECT_EQ(Field->AsString(), Case.AsString ? String(Case.AsString) : String(300, 'x')) << Case.Field;
  }
}

// Reads may convert to another kind, but Value keeps the field's own one: varInteger for I,
// varDate for DT.
TEST_F(FieldsTest, ReadsConvertAcrossKinds) {
  F("F")->SetAsFloat(1.4);
  EXPECT_EQ(F("F")->AsInteger(), 1);  // the tick test reads a float check field as an integer
  F("F")->SetAsFloat(12);
  EXPECT_EQ(F("F")->AsString(), "12");
  F("S")->SetAsString("123");
  EXPECT_EQ(F("S")->AsInteger(), 123);
  EXPECT_DOUBLE_EQ(F("S")->AsFloat(), 123);
  F("S")->SetAsString("yes");
  EXPECT_TRUE(F("S")->AsBoolean());
  F("I")->SetAsInteger(9);
  EXPECT_DOUBLE_EQ(F("I")->AsFloat(), 9);
  EXPECT_EQ(F("I")->Value().Type(), varInteger);
  F("DT")->SetAsDateTime(Moment);
  // A date and time read as a float is the plain TDateTime number, with the time as its fraction.
  EXPECT_DOUBLE_EQ(F("DT")->AsFloat(), Moment);
  EXPECT_EQ(F("DT")->Value().Type(), varDate);
}

// Copying another field's text writes what SetAsString of that text does.
TEST_F(FieldsTest, SetAsStringOfWritesWhatSetAsStringOfTheSourceTextDoes) {
  auto Source = MakeTable("Source", {{"Text", ftString, 20}, {"Number", ftFloat}}, {{}});
  Source->Edit();
  struct TCase {
    const char* From;
    std::function<void(TField*)> Write;
    const char* To;
  };
  const TCase Cases[] = {
      {"Text", [](TField* F) { F->SetAsString("Жёлтый цвет"); }, "S"},  // cut to the field's size
      {"Text", [](TField* F) { F->SetAsString("abc"); }, "S"},
      {"Text", [](TField* F) { F->Clear(); }, "S"},  // an empty text, not Null
      {"Number", [](TField* F) { F->SetAsFloat(1.5); }, "S"},
      {"Text", [](TField* F) { F->SetAsString(" 42 "); }, "I"},
      {"Text", [](TField* F) { F->Clear(); }, "I"},
  };
  // The expectation is not written down but produced: the text goes through SetAsString first, the
  // result is kept, and SetAsStringOf must then arrive at the same value.
  for (const TCase& C : Cases) {
    TField* From = Source->FieldByName(C.From);
    C.Write(From);
    F(C.To)->SetAsString(From->AsString());
    Variant Expected = F(C.To)->Value();
    // Overwrites the first result, since otherwise a SetAsStringOf that did nothing would pass.
    F(C.To)->SetAsInteger(7);
    F(C.To)->SetAsStringOf(*From);
    // Null and an empty text both read as "", so only this check tells them apart. A cleared Text
    // gives S an empty text, but makes I Null.
    EXPECT_EQ(F(C.To)->IsNull(), VarIsNull(Expected)) << C.From << " to " << C.To;
    EXPECT_EQ(F(C.To)->AsString(), VarToStr(Expected)) << C.From << " to " << C.To;
  }
}

TEST_F(FieldsTest, NullReadsAsTheEmptyValueOfEachKind) {
  for (const char* Name : {"S", "I", "F", "B", "DT"}) {
    F(Name)->Clear();
    EXPECT_TRUE(F(Name)->IsNull()) << Name;
    EXPECT_TRUE(VarIsNull(F(Name)->Value())) << Name;
    EXPECT_EQ(F(Name)->AsString(), "") << Name;
  }
  EXPECT_EQ(F("I")->AsInteger(), 0);
  EXPECT_EQ(F("F")->AsFloat(), 0);
  EXPECT_FALSE(F("B")->AsBoolean());
  EXPECT_EQ(F("DT")->AsDateTime(), 0);
  F("I")->SetAsInteger(3);
  // An empty text clears an integer field instead of raising a conversion error. The 3 written
  // before proves that the Null comes from this line.
  F("I")->SetAsString("");
  EXPECT_TRUE(F("I")->IsNull());
}

TEST_F(FieldsTest, ConversionsAKindDoesNotOfferOrCannotMakeRaise) {
  struct TErrorCase {
    const char* Field;
    std::function<void(TField*)> Access;
    const char* Message;  // nullptr: a conversion error of the runtime
  };
  F("B")->SetAsBoolean(true);
  // The AsInteger case on S needs a text that is no number; no case before it writes to S, so
  // "abc" is still there.
  F("S")->SetAsString("abc");
  // Three sorts of failure: a conversion the kind does not offer, an integer outside the range of
  // a narrower kind, and a text that cannot be read. A bad Boolean text raises EDatabaseError with
  // the field's name, while bad numbers and dates raise EConvertError. "31.02.2024" is well formed
  // but names no existing day.
  const TErrorCase Cases[] = {
      {"B", [](TField* F) { F->AsInteger(); }, "Cannot access field 'B' as type Integer"},
      {"I", [](TField* F) { F->SetAsBoolean(true); }, "Cannot access field 'I' as type Boolean"},
      {"F", [](TField* F) { F->AsDateTime(); }, "Cannot access field 'F' as type DateTime"},
      {"M", [](TField* F) { F->SetAsFloat(1); }, "Cannot access field 'M' as type Float"},
      {"SI", [](TField* F) { F->SetAsInteger(40000); },
       "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
      {"W", [](TField* F) { F->SetAsInteger(-1); },
       "-1 is not a valid value for field 'W'. The allowed range is 0 to 65535"},
      {"B", [](TField* F) { F->SetAsString("maybe"); }, "'maybe' is not a valid boolean value for field 'B'"},
      {"I", [](TField* F) { F->SetAsString("4x"); }, nullptr},
      {"F", [](TField* F) { F->SetAsString("1.5.1"); }, nullptr},
      {"S", [](TField* F) { F->AsInteger(); }, nullptr},
      {"D", [](TField* F) { F->SetAsString("31.02.2024"); }, nullptr},
  };
  for (const auto& Case : Cases) {
    try {
      Case.Access(F(Case.Field));
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "no error for " << Case.Field;
    } catch (const EDatabaseError& E) {
      // A case that expects a conversion error has no message, so a database error with any text
      // fails here.
      EXPECT_EQ(E.Message(), Case.Message ? String(Case.Message) : String()) << Case.Field;
    } catch (const EConvertError&) {
      EXPECT_EQ(Case.Message, nullptr) << Case.Field;
    }
  }
}

TEST_F(FieldsTest, WritesNeedTheEditStateAndAWritableField) {
  // Post ends the edit state that the fixture began.
  DS->Post();
  try {
    F("I")->SetAsInteger(1);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Row: Dataset not in edit or insert mode");
  }
  // A read-only field does not stop Edit on the data set; only the write to that field raises.
  F("I")->SetReadOnly(true);
  DS->Edit();
  try {
    F("I")->SetAsInteger(1);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Field 'I' cannot be modified");
  }
}

TEST_F(FieldsTest, OnChangeFollowsEveryWrite) {
  struct TCounter {
    int Calls = 0;
    TField* Last = nullptr;
    void Changed(TField* Sender) {
      ++Calls;
      Last = Sender;
    }
  } Counter;
  // The event calls into the local Counter, so S must not be written once Counter is out of scope.
  F("S")->OnChange = MakeEvent<&TCounter::Changed>(&Counter);
  F("S")->SetAsString("a");
  F("S")->Clear();
  // Clear counts as a write as well, hence two calls.
  EXPECT_EQ(Counter.Calls, 2);
  EXPECT_EQ(Counter.Last, F("S"));
}

TEST(FieldsList, FindsNamesWithoutRegardToCaseAndNamesTheDataSetWhenMissing) {
  // The table has no rows: the fields exist as soon as the data set is open.
  auto DS = MakeTable("oqGroup", {{"id_group", ftInteger}, {"Name", ftString, 10}}, {});
  EXPECT_EQ(DS->FieldByName("ID_GROUP"), DS->Fields()[0]);
  EXPECT_EQ(DS->FindField("NAME"), DS->Fields()[1]);
  // FindField answers a missing name with nullptr, where FieldByName raises.
  EXPECT_EQ(DS->FindField("RCHECK"), nullptr);
  EXPECT_EQ(DS->Fields()[1]->Index(), 1);
  try {
    DS->FieldByName("Client_Full_Name");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "oqGroup: Field 'Client_Full_Name' not found");
  }
  // With two fields the last valid index is 1.
  EXPECT_THROW(DS->Fields()[2], EListError);
}

TEST(FieldsList, DefinitionsRefuseADuplicateName) {
  TFieldDefs Defs;
  Defs.Add("ID", ftFloat);
  // The names differ only in case, which is enough for a refusal, and the refused definition is
  // not added.
  EXPECT_THROW(Defs.Add("id", ftInteger), EDatabaseError);
  EXPECT_EQ(Defs.Count(), 1);
  EXPECT_EQ(Defs.IndexOf("Id"), 0);
  // Cyrillic letters match in either case; Clear forgets every name.
  Defs.Add("Сумма", ftFloat);
  EXPECT_EQ(Defs.IndexOf("СУММА"), 1);
  EXPECT_THROW(Defs.Add("сумма", ftFloat), EDatabaseError);
  Defs.Clear();
  EXPECT_EQ(Defs.IndexOf("ID"), -1);
  // Adding the name again succeeds only if Clear has dropped it from the duplicate check too.
  Defs.Add("id", ftInteger);
  EXPECT_EQ(Defs.IndexOf("ID"), 0);
}

TEST(FieldProperties, DisplayLabelAndWidthFallBackToNameAndSize) {
  TComponent Form(nullptr);
  // The form owns both fields and frees them, so the test deletes neither.
  auto* Name = new TStringField(&Form);
  Name->SetFieldName("NAME");
  Name->SetSize(40);
  EXPECT_EQ(Name->DisplayLabel(), "NAME");
  EXPECT_EQ(Name->DisplayWidth(), 40);
  Name->SetDisplayLabel("Название");
  EXPECT_EQ(Name->DisplayName(), "Название");
  auto* Id = new TFloatField(&Form);
  // A float field has size 0, so its width cannot come from the size as it does for the text
  // field; it is 10.
  EXPECT_EQ(Id->DisplayWidth(), 10);
  EXPECT_EQ(Id->Size(), 0);
  EXPECT_EQ(Id->DataType(), ftFloat);
  EXPECT_TRUE(Id->IsClass(TFloatField::StaticClass()));
  EXPECT_TRUE(Id->InheritsFrom(TField::StaticClass()));
}

}  // namespace
