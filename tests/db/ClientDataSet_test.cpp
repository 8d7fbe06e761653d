/*
 * Checks the in-memory data set: the order an index gives its rows, its life through creating,
 * emptying and closing, and how it keeps texts and persistent fields. Tables are built with
 * MakeTable, changed through Append, Edit and Post, and read back with Column as one
 * comma-separated text. In the index tests a TAG letter identifies each row, so the expected text
 * is the row order itself. An index may be set before or after the rows arrive, and both ways are
 * covered.
 */
#include "db/ClientDataSet.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "rtl/DateTime.h"

namespace {

// A day of May 2024 as a date value: Day(3) is 3 May 2024.
Variant Day(Word D) { return VarFromDateTime(EncodeDate(2024, 5, D)); }

// Coupon rows as a report appends them: not in report order.
std::unique_ptr<TClientDataSet> Coupons() {
  // The tags a to f follow the order of appending. Rows a and e agree in the four index fields,
  // which makes them the tie, and row c has no date.
  auto DS = MakeTable("DS",
                      {{"WHO", ftInteger},
                       {"ID", ftInteger},
                       {"DATE_CREATE", ftDateTime},
                       {"ID_SERVICE", ftInteger},
                       {"TAG", ftString, 10},
                       {"CLIENT_GROUP_ID", ftInteger}},
                      {{1, 20, Day(3), 5, "a", 2},
                       {0, 30, Day(1), 1, "b", 1},
                       {1, 20, Null(), 9, "c", 1},
                       {1, 10, Day(2), 1, "d", 2},
                       {1, 20, Day(3), 5, "e", 1},
                       {1, 20, Day(3), 4, "f", 2}});
  // Set after the rows are in, so the existing rows have to be sorted.
  DS->SetIndexFieldNames("WHO;ID;DATE_CREATE;ID_SERVICE");
  return DS;
}

TEST(ClientDataSetIndex, PresentsRowsInIndexOrderNullFirstTiesAsAppended) {
  auto DS = Coupons();
  // WHO 0 puts b first, then ID 10 puts d before the rows with ID 20. Among those, c has a Null
  // date, f has service 4, and a and e tie, so they stay as appended.
  EXPECT_EQ(Column(*DS, "TAG"), "b,d,c,f,a,e");
}

TEST(ClientDataSetIndex, PlacesAnAppendedRowAndKeepsItCurrent) {
  auto DS = Coupons();
  DS->Append();
  DS->FieldByName("WHO")->SetAsInteger(1);
  DS->FieldByName("ID")->SetAsInteger(15);
  DS->FieldByName("TAG")->SetAsString("new");
  DS->Post();
  EXPECT_EQ(DS->FieldByName("TAG")->AsString(), "new");
  // ID 15 falls between d with 10 and c with 20, so the new row becomes the third; RecNo counts
  // from 1 in index order.
  EXPECT_EQ(DS->RecNo(), 3);
  EXPECT_EQ(Column(*DS, "TAG"), "b,d,new,c,f,a,e");
}

TEST(ClientDataSetIndex, RowsPostedOutOfOrderAreCurrentAndReadInOrder) {
  auto DS = MakeTable("DS", {{"ID", ftInteger}, {"TAG", ftString, 10}}, {});
  DS->SetIndexFieldNames("ID");
  // Each Post but the first has to place its row among those already there. Only the first pair
  // names its type; the braces after it take the same one.
  for (auto [Id, Tag] : {std::pair{5, "e"}, {3, "c"}, {4, "d"}, {1, "a"}, {2, "b"}}) {
    DS->Append();
    DS->FieldByName("ID")->SetAsInteger(Id);
    DS->FieldByName("TAG")->SetAsString(Tag);
    DS->Post();
    EXPECT_EQ(DS->FieldByName("TAG")->AsString(), Tag);
  }
  // The row posted last has ID 2 and stands second among 1 to 5.
  EXPECT_EQ(DS->RecNo(), 2);
  DS->Append();
  DS->FieldByName("ID")->SetAsInteger(0);
  DS->FieldByName("TAG")->SetAsString("z");
  DS->Post();
  DS->Delete();  // the row just posted, out of order
  // Row z had ID 0 and stood first, so after its deletion the row that followed it is current.
  EXPECT_EQ(DS->FieldByName("TAG")->AsString(), "a");
  ASSERT_TRUE(DS->Locate("TAG", "e", 0));
  DS->Edit();
  // Changing the key of an existing row must move it too: e goes from the last place to the first
  // and stays current.
  DS->FieldByName("ID")->SetAsInteger(0);
  DS->Post();
  EXPECT_EQ(DS->RecNo(), 1);
  EXPECT_EQ(Column(*DS, "TAG"), "e,a,b,c,d");
}

// Texts by their bytes whatever their length, Booleans False first,
// floats by value, Null first.
TEST(ClientDataSetIndex, OrdersEachKindOfValueByValue) {
  auto DS = MakeTable("DS", {{"NAME", ftString, 20}, {"FLAG", ftBoolean}, {"AMOUNT", ftFloat}, {"TAG", ftString, 2}},
                      {{"123456789", true, 2.25, "a"},
                       {"12345678", false, -1.5, "b"},
                       {"", true, Null(), "c"},
                       {"12345678a", false, 0.0, "d"},
                       {Null(), true, -1.5, "e"},
                       {"1234567", false, 2.25, "f"}});
  DS->SetIndexFieldNames("NAME");
  // Null comes before the empty text, and a shorter text before a longer one that starts with it:
  // f, b, a. Row d follows a because the byte of '9' is lower than that of 'a'.
  EXPECT_EQ(Column(*DS, "TAG"), "e,c,f,b,a,d");
  DS->SetIndexFieldNames("FLAG;AMOUNT");
  // The False rows come first with -1.5, 0 and 2.25, then the True rows with Null, -1.5 and 2.25.
  EXPECT_EQ(Column(*DS, "TAG"), "b,d,f,c,e,a");
}

TEST(ClientDataSetIndex, AChangedIndexResortsAndKeepsTheCurrentRow) {
  auto DS = Coupons();
  ASSERT_TRUE(DS->Locate("TAG", "e", 0));
  DS->SetIndexFieldNames("CLIENT_GROUP_ID;" + DS->IndexFieldNames());
  EXPECT_EQ(DS->IndexFieldNames(), "CLIENT_GROUP_ID;WHO;ID;DATE_CREATE;ID_SERVICE");
  EXPECT_EQ(DS->FieldByName("TAG")->AsString(), "e");
  // Group 1 now comes first with b, c and e, then group 2 with d, f and a; inside a group the
  // former order holds.
  EXPECT_EQ(Column(*DS, "TAG"), "b,c,e,d,f,a");
  DS->SetIndexFieldNames("");
  // Without an index the rows return to the order in which they were appended, so sorting does not
  // lose that order.
  EXPECT_EQ(Column(*DS, "TAG"), "a,b,c,d,e,f");
}

TEST(ClientDataSetIndex, SurvivesClosingAndCreatingAnew) {
  auto DS = Coupons();
  DS->Close();
  // The definitions outlive Close, so the table can be made again without giving its columns anew;
  // the index is kept as well and sorts the new rows.
  DS->CreateDataSet();
  EXPECT_TRUE(DS->IsEmpty());
  EXPECT_EQ(DS->IndexFieldNames(), "WHO;ID;DATE_CREATE;ID_SERVICE");
  for (auto [Who, Tag] : {std::pair{1, "x"}, {0, "y"}}) {
    DS->Append();
    DS->FieldByName("WHO")->SetAsInteger(Who);
    DS->FieldByName("TAG")->SetAsString(Tag);
    DS->Post();
  }
  EXPECT_EQ(Column(*DS, "TAG"), "y,x");
}

TEST(ClientDataSetIndex, AnUnknownIndexFieldIsRefused) {
  auto DS = Coupons();
  // On an open data set the names are checked at once, and a refusal leaves the former index in
  // force.
  EXPECT_THROW(DS->SetIndexFieldNames("WHO;NOSUCH"), EDatabaseError);
  EXPECT_EQ(DS->IndexFieldNames(), "WHO;ID;DATE_CREATE;ID_SERVICE");
  DS->Close();
  // On a closed one an unknown name is accepted here and reported only when the data set is
  // created.
  DS->SetIndexFieldNames("NOSUCH");
  try {
    DS->CreateDataSet();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "DS: Field 'NOSUCH' not found");
  }
  // The failed creation must not leave the data set half open.
  EXPECT_FALSE(DS->Active());
}

TEST(ClientDataSet, CreatesOnlyWhenClosedAndEmptiesOnRequest) {
  auto DS = Coupons();
  try {
    DS->CreateDataSet();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "DS: Cannot perform this operation on an open dataset");
  }
  // Drops the rows but keeps the data set open, unlike Close.
  DS->EmptyDataSet();
  EXPECT_TRUE(DS->IsEmpty());
  EXPECT_TRUE(DS->Active());
  DS->Close();
  EXPECT_EQ(DS->Fields().Count(), 0);  // the fields made from the definitions go with the rows
  EXPECT_EQ(DS->ComponentCount(), 0);
  EXPECT_EQ(DS->FieldDefs().Count(), 6);
}

// Long texts that repeat are kept once for the rows that hold them: each row
// still reads its own, after edits, past many other texts and after the rows
// were dropped and the same texts came again.
TEST(ClientDataSet, RepeatedLongTextsStayEachRowsOwn) {
  auto DS = MakeTable("DS", {{"NAME", ftString, 40}}, {});
  // Thirty rows share eleven texts: K = 1, 12 and 23 hold the same one.
  auto Text = [](int K) { return "long client name number " + IntToStr(K % 11); };
  String Expected;
  for (int Round = 0; Round < 2; ++Round) {
    for (int K = 0; K < 30; ++K) {
      DS->Append();
      DS->FieldByName("NAME")->SetAsString(Text(K));
      DS->Post();
    }
    // Record 2 is the row with K = 1. Editing it must not change rows 13 and 24, which hold the
    // same text.
    DS->SetRecNo(2);
    DS->Edit();
    DS->FieldByName("NAME")->SetAsString("an edited name, longer than inline");
    DS->Post();
    Expected.clear();
    for (int K = 0; K < 30; ++K) Expected += (K ? "," : "") + (K == 1 ? "an edited name, longer than inline" : Text(K));
    EXPECT_EQ(Column(*DS, "NAME"), Expected) << "round " << Round;
    // The second round stores the same texts after the rows that held them are gone.
    DS->Close();
    DS->CreateDataSet();
  }
}

// The report data set of the coupon form: persistent fields of the form,
// one of them calculated and without a handler.
TEST(ClientDataSet, PersistentFieldsGiveTheDefinitionsAndCutLongTexts) {
  // Declared before DS and so destroyed after it, as the owner of DS and the fields.
  TComponent Form(nullptr);
  TClientDataSet DS(&Form);
  // Gives the field its name and kind before it joins the data set, and returns it so that the
  // size can be set in the same statement.
  auto Add = [&](TField* F, const char* Name, TFieldKind Kind = fkData) {
    F->SetFieldName(Name);
    F->SetFieldKind(Kind);
    F->SetDataSet(&DS);
    return F;
  };
  Add(new TStringField(&Form, ftFixedChar), "RCHECK")->SetSize(1);
  Add(new TStringField(&Form), "NAME")->SetSize(40);
  Add(new TStringField(&Form), "Client_Full_Name", fkCalculated)->SetSize(256);
  Add(new TFloatField(&Form), "ID");
  Add(new TStringField(&Form), "name_group")->SetSize(40);
  DS.CreateDataSet();
  // Five fields give four definitions: the calculated one has no stored column, so name_group has
  // index 3.
  ASSERT_EQ(DS.FieldDefs().Count(), 4);
  EXPECT_EQ(DS.FieldDefs()[3].Name(), "name_group");
  DS.Append();
  DS.FieldByName("RCHECK")->SetAsString("+");
  DS.FieldByName("ID")->SetAsFloat(7);
  // 5 characters and 50 more make 55, which the field of size 40 cuts on assignment without an
  // error.
  DS.FieldByName("name_group")->SetAsString("[12] " + String(50, 'G'));
  DS.Post();
  EXPECT_EQ(Length(DS.FieldByName("name_group")->AsString()), 40);
  EXPECT_TRUE(DS.FieldByName("Client_Full_Name")->IsNull());
  EXPECT_EQ(DS.FieldByName("ID")->AsString(), "7");
  DS.Close();
  // Persistent fields, the calculated one included, stay after Close, whereas fields made from
  // definitions go.
  EXPECT_EQ(DS.Fields().Count(), 5);
}

}  // namespace
