/*
 * Pins down how items are told apart by their key arrays, from the hash over the keys up to the
 * two lists that refuse duplicates, and tests the sorted list of cardinals on its own. An item
 * wraps either an id or a variant array of keys, and a list owns it only once Add has returned
 * true. The plain list compares key values; the Ex list also needs equal hashes, and then still
 * compares the keys, because different keys can share a hash. The remaining tests cover the texts
 * shown for items and the joined parameter list.
 */
#include "uItemID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Tarnwell/Ucomresources.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "vcl/UIHost.h"

namespace {

// ---- key hash ----

struct THashCase {
  const char* What;
  Variant Keys;
  Cardinal Hash;
};

TEST(KeyHash, IsTheCrc32RegisterWithoutFinalXorOverTheKeyBytes) {
  // The register starts at $FFFFFFFF and is not inverted at the end, so keys without bytes hash to
  // $FFFFFFFF. The usual CRC-32 of 123456789 is $CBF43926, and its complement is the $340BC6D9
  // expected here. True adds two $FF bytes; each cancels the low byte of the register and shifts
  // the rest down, so $FFFFFFFF becomes $00FFFFFF and then $0000FFFF.
  const THashCase Cases[] = {
      {"single-byte text", VarArrayOf({"abc"}), 0xCADBBE3D},
      {"check text", VarArrayOf({"123456789"}), 0x340BC6D9},
      {"double", VarArrayOf({1.0}), 0x3807EC16},
      {"OLE text, two bytes a character", VarArrayOf({VarAsType("abc", varOleStr)}), 0x526A854F},
      {"Cyrillic OLE text", VarArrayOf({VarAsType("Ж", varOleStr)}), 0xA5D39CCE},
      {"Integer", VarArrayOf({1}), 0x66074786},
      {"Boolean True is $FFFF", VarArrayOf({true}), 0x0000FFFF},
      {"Word", VarArrayOf({Word(7)}), 0xF1677BC7},
      {"Byte", VarArrayOf({Byte(7)}), 0xB39985D1},
      {"Int64", VarArrayOf({Int64(7)}), 0x9018298F},
      {"Currency, scaled by 10000", VarArrayOf({VarAsType(1.5, varCurrency)}), 0x6AAB75CE},
      {"Single", VarArrayOf({1.5f}), 0xA327DA90},
      {"elements in order", VarArrayOf({1, "a"}), 0x3E08709C},
      {"Empty and Null add nothing", VarArrayOf({Variant(), Null(), "abc"}), 0xCADBBE3D},
      {"no bytes at all", VarArrayOf({Variant(), Null()}), 0xFFFFFFFF},
      {"no elements", VarArrayCreate(0, -1), 0xFFFFFFFF},
  };
  for (const THashCase& Case : Cases) EXPECT_EQ(KeyHash(Case.Keys), Case.Hash) << Case.What;
}

TEST(KeyHash, KeysThatAreNoArrayRaiseTheVariantError) {
  EXPECT_THROW(KeyHash(Variant(5)), EVariantError);
}

// ---- items ----

class RecordingHost : public ::testing::Test {
protected:
  // With the recording host in place a message from an item lands in Calls(), where a test can
  // read it. TearDown detaches the host before the fixture that contains it is destroyed.
  void SetUp() override { SetUIHost(&Host); }
  void TearDown() override { SetUIHost(nullptr); }
  TRecordingUIHost Host;
};

using DBItem = RecordingHost;
using DBItemLists = RecordingHost;

TEST_F(DBItem, AnIdItemHoldsTheIdAsADoubleAndShowsIt) {
  // A plain id becomes a one-element array with bounds 0..0, so id items and key items share the
  // Keys field. The full text writes a space after each key, which gives [7 ] where the display
  // text has [7].
  TDBItem Item(7, "A");
  ASSERT_TRUE(VarIsArray(Item.Keys));
  EXPECT_EQ(VarArrayLowBound(Item.Keys, 1), 0);
  EXPECT_EQ(VarArrayHighBound(Item.Keys, 1), 0);
  EXPECT_EQ(VarType(Item.Keys[0]), varDouble);
  EXPECT_TRUE(Item.IsIDName);
  EXPECT_EQ(Item.Owner, nullptr);
  EXPECT_EQ(Item.GetID(), 7.0);
  EXPECT_EQ(Item.GetDisplayText(), "[7] A");
  EXPECT_EQ(Item.GetFullText(), "[7 ] A");
}

TEST_F(DBItem, AKeyArrayItemShowsItsNameAndEveryKeyInTheFullText) {
  TDBItem Named(VarArrayOf({5, "A"}), "X");
  EXPECT_FALSE(Named.IsIDName);
  EXPECT_EQ(Named.GetDisplayText(), "X");
  EXPECT_EQ(Named.GetFullText(), "[5 A ] X");
  EXPECT_EQ(Named.GetID(), 5.0);

  // The display text of a key array item does not fall back to its keys, so without a name it is
  // empty. An array raises no message either.
  TDBItem Unnamed(VarArrayOf({5}));
  EXPECT_EQ(Unnamed.GetDisplayText(), "");
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(DBItem, AnExplicitDisplayTextWinsOverIdAndName) {
  TDBItem Id(7, "A");
  Id.DisplayText = "Shown";
  TDBItem Keys(VarArrayOf({1}), "B");
  Keys.DisplayText = "Shown";
  EXPECT_EQ(Id.GetDisplayText(), "Shown");
  EXPECT_EQ(Keys.GetDisplayText(), "Shown");
}

TEST_F(DBItem, KeysThatAreNoArrayAreKeptAfterAMessage) {
  TDBItem Item(Variant(5), "N");
  // The constructor reports the bad keys but does not raise, so the item exists and keeps the
  // scalar. Its full text has no space after the 5, unlike that of an array element.
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckShowMessage);
  EXPECT_EQ(Host.Calls()[0].Text, "TDBItem.Create(const mas: Variant): \r mas is not an array");
  EXPECT_EQ(Item.Keys, Variant(5));
  EXPECT_EQ(Item.GetFullText(), "[5] N");
}

TEST_F(DBItem, GetIDRaisesForKeysWithoutAFirstElement) {
  // The constructor accepts all three kinds of keys, so the error comes only when the id is asked
  // for. Bounds 0..-1 make an array without elements.
  const struct {
    Variant Keys;
    const char* Message;
  } Cases[] = {
      {Variant(), "TDBItem.GetID: \rVarIsEmpty"},
      {Variant(5), "TDBItem.GetID: Param is not array"},
      {VarArrayCreate(0, -1), "TDBItem.GetID: no elements in array"},
  };
  for (const auto& Case : Cases) {
    TDBItem Item(Case.Keys);
    try {
      Item.GetID();
      // This is reached only when GetID returned normally. It records the failure without leaving
      // the loop, so the later cases still run.
      ADD_FAILURE() << Case.Message;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Case.Message);
    }
  }
}

// ---- duplicate rules of both lists ----

struct TDuplicateCase {
  const char* What;
  Variant Stored;
  Variant Added;
  bool SameInList;
  bool SameInListEx;
};

TEST_F(DBItemLists, DuplicateRules) {
  // The two answers differ only for 1 and 1.0: the values compare equal, but their Integer and
  // Double bytes hash differently. Integer 1 and LongWord 1 have the same four bytes and match in
  // both lists. The pairs ab, c and a, bc both feed abc to the hash, so only the comparison
  // element by element separates them.
  const TDuplicateCase Cases[] = {
      {"same id", VarArrayOf({1}), VarArrayOf({1}), true, true},
      {"Integer and Double of equal value", VarArrayOf({1}), VarArrayOf({1.0}), true, false},
      {"Integer and LongWord, same bytes", VarArrayOf({1}), VarArrayOf({Cardinal(1)}), true, true},
      {"same texts", VarArrayOf({"a", 2}), VarArrayOf({"a", 2}), true, true},
      {"elements swapped", VarArrayOf({1, 2}), VarArrayOf({2, 1}), false, false},
      {"all Empty", VarArrayOf({Variant()}), VarArrayOf({Variant()}), true, true},
      // Equal hashes alone do not make equal keys.
      {"Empty and Null, both hash to $FFFFFFFF", VarArrayOf({Variant()}), VarArrayOf({Null()}),
       false, false},
      {"same bytes split differently", VarArrayOf({"ab", "c"}), VarArrayOf({"a", "bc"}), false,
       false},
      {"texts with equal CRC", VarArrayOf({"plumless"}), VarArrayOf({"buckeroo"}), false, false},
      // Bounds count as well as elements.
      {"stored key array empty", VarArrayCreate(0, -1), VarArrayOf({5}), false, false},
      {"new key longer", VarArrayOf({1}), VarArrayOf({1, 2}), false, false},
      {"new key shorter", VarArrayOf({1, 2}), VarArrayOf({1}), false, false},
  };
  for (const TDuplicateCase& Case : Cases) {
    TDBItemList List;
    TDBItemListEx ListEx;
    // Both lists are driven through the base pointer, so the stricter rule of the Ex list has to
    // be reached by virtual dispatch.
    for (TDBItemList* Target : {&List, static_cast<TDBItemList*>(&ListEx)}) {
      const bool Same = Target == &List ? Case.SameInList : Case.SameInListEx;
      ASSERT_TRUE(Target->Add(new TDBItem(Case.Stored, "stored"))) << Case.What;
      auto Added = std::make_unique<TDBItem>(Case.Added, "added");
      const bool Taken = Target->Add(Added.get());
      // The list owns an item it has taken, and without the release it would be freed twice. A
      // refused item stays in the pointer and is freed at the end of the round.
      if (Taken) Added.release();
      EXPECT_EQ(Taken, !Same) << Case.What << " in " << Target->ClassName();
      EXPECT_EQ(Target->Count(), Same ? 1 : 2) << Case.What << " in " << Target->ClassName();
    }
  }
}

TEST_F(DBItemLists, EveryKeyUnderASharedHashIsFoundAgain) {
  TDBItemListEx List;
  ASSERT_TRUE(List.Add(new TDBItem(VarArrayOf({"plumless"}), "first")));
  ASSERT_TRUE(List.Add(new TDBItem(VarArrayOf({"buckeroo"}), "second")));
  // The two texts have equal CRCs, so two items share one entry in Hashes.
  EXPECT_EQ(List.Hashes.Count(), 1);
  // Refusing both texts shows that the lookup goes through all keys kept under the hash, not just
  // the first or the latest.
  for (const char* Key : {"plumless", "buckeroo"}) {
    TDBItem Again(VarArrayOf({Key}), "again");
    EXPECT_FALSE(List.Add(&Again)) << Key;
  }
  EXPECT_EQ(List.Count(), 2);
}

// A check alone records a key of an item the list never holds: the record
// outlives the item.
TEST_F(DBItemLists, AKeyCheckedAloneIsFoundAfterItsItemIsGone) {
  TDBItemListEx List;
  ASSERT_TRUE(List.Add(new TDBItem(VarArrayOf({4, "held"}), "held")));
  {
    auto Checked = std::make_unique<TDBItem>(VarArrayOf({5, "checked"}), "checked");
    EXPECT_FALSE(List.IsExists(Checked.get()));
  }
  // The checked item was destroyed at the closing brace above, so this match cannot rest on a
  // pointer to it. Add refuses the key as well, although no item in the list has it.
  TDBItem Again(VarArrayOf({5, "checked"}), "again");
  EXPECT_TRUE(List.IsExists(&Again));
  EXPECT_FALSE(List.Add(&Again));
  TDBItem Held(VarArrayOf({4, "held"}), "held again");
  EXPECT_FALSE(List.Add(&Held));
  EXPECT_EQ(List.Count(), 1);
}

TEST_F(DBItemLists, ARefusedItemStaysWithTheCallerWithoutOwner) {
  TDBItemList List;
  TDBItemListEx ListEx;
  for (TDBItemList* Target : {&List, static_cast<TDBItemList*>(&ListEx)}) {
    auto* First = new TDBItem(12, "first");
    ASSERT_TRUE(Target->Add(First));
    EXPECT_EQ(First->Owner, Target);
    // This item can live on the stack only because Add refuses it; an accepted one would later be
    // freed by the list.
    TDBItem Second(12, "second");
    EXPECT_FALSE(Target->Add(&Second)) << Target->ClassName();
    EXPECT_EQ(Second.Owner, nullptr);
    EXPECT_EQ(Target->Count(), 1);
    EXPECT_EQ(Target->Item(0), First);
    EXPECT_THROW(Target->Item(1), EListError);
  }
}

TEST_F(DBItemLists, ClearEmptiesItemsAndHashesAndEndsTheAllSelection) {
  TDBItemListEx List;
  List.IsAll = true;
  ASSERT_TRUE(List.Add(new TDBItem(3, "a")));
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.Hashes.Count(), 0);
  EXPECT_FALSE(List.IsAll);
  // The same id is accepted again, which would fail if its hash had survived Clear.
  EXPECT_TRUE(List.Add(new TDBItem(3, "a")));
  EXPECT_EQ(List.Count(), 1);
}

TEST_F(DBItemLists, KeysThatAreNoArrayFailTheHashCheckOnly) {
  TDBItemList List;
  ASSERT_TRUE(List.Add(new TDBItem(Variant(5))));
  // 5 and 5.0 are equal as variants, so the plain list refuses the second even without arrays. The
  // Ex list must hash the keys first; that raises before the item is taken, and the count stays 0.
  TDBItem Same(Variant(5.0));
  EXPECT_FALSE(List.Add(&Same));
  TDBItemListEx ListEx;
  TDBItem Item(Variant(5));
  EXPECT_THROW(ListEx.Add(&Item), EVariantError);
  EXPECT_EQ(ListEx.Count(), 0);
}

// ---- parameter list ----

TEST_F(DBItemLists, ParamListJoinsOneKeyOfEveryItemWithAFullStop) {
  // With this separator 1.5 would be written as 1,5 and read as two entries of a comma-separated
  // list. GetsParamList therefore writes numbers with a full stop, and the comma must be back in
  // force afterwards.
  TDecimalSeparatorGuard Comma(',');
  TDBItemList List;
  EXPECT_EQ(List.GetsParamList(0), "");
  List.Add(new TDBItem(12, "a"));
  List.Add(new TDBItem(1.5, "b"));
  List.Add(new TDBItem(VarArrayOf({7, "x,y"}), "c"));
  EXPECT_EQ(List.GetsParamList(0), "12,1.5,7");
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');

  TDBItemList Texts;
  Texts.Add(new TDBItem(VarArrayOf({1, "x,y"}), "a"));
  Texts.Add(new TDBItem(VarArrayOf({2, VarAsType("z", varOleStr)}), "b"));
  // Texts are joined as they stand, without quotes, and OLE text is treated like plain text.
  EXPECT_EQ(Texts.GetsParamList(1), "x,y,z");
}

TEST_F(DBItemLists, ParamListAssertsOnABadIndexAndRestoresTheSeparator) {
  TDecimalSeparatorGuard Comma(',');
  TDBItemList List;
  List.Add(new TDBItem(12, "a"));
  // The item has one key, so 0 is the only valid index and these two lie just outside it on either
  // side.
  for (Integer Index : {-1, 1}) {
    try {
      List.GetsParamList(Index);
      ADD_FAILURE() << Index;
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Text(), "TDBItemList.GetsParamList: Incorrect index ind = " +
                              std::to_string(Index) + "\r\n");
    }
    // The separator has to be restored on the way out through the exception too, or later number
    // formatting in the process would change.
    EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
  }
}

TEST_F(DBItemLists, ParamListAssertsOnKeysThatAreNoArray) {
  TDBItemList List;
  List.Add(new TDBItem(Variant(5)));
  try {
    List.GetsParamList(0);
    ADD_FAILURE();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "TDBItemList.GetsParamList: Param is not VarArray");
  }
}

TEST_F(DBItemLists, AllTextIsTheResourceText) {
  TDBItemList List;
  EXPECT_EQ(List.GetAllText(), rstrAll);
  // The literal pins the text itself; comparing with rstrAll alone would pass whatever it held.
  EXPECT_EQ(List.GetAllText(), "Все");
}

// ---- sorted cardinal list ----

TEST(CardinalList, AddKeepsOneOfEachValueInUnsignedOrder) {
  TCardinalList List;
  // Index is the position after the call: 3 goes between 1 and 5 at index 1, and the repeated 5 is
  // then found at 2. 0x80000000 lands behind 5, where a signed comparison would have put it first.
  const struct {
    Cardinal Value;
    bool Found;
    Integer Index;
  } Steps[] = {{5, false, 0},           {1, false, 0},           {3, false, 1}, {5, true, 2},
               {0x80000000u, false, 3}, {0xFFFFFFFFu, false, 4}, {0, false, 0}};
  for (const auto& Step : Steps) {
    bool Found;
    EXPECT_EQ(List.Add(Step.Value, Found), Step.Index) << Step.Value;
    EXPECT_EQ(Found, Step.Found) << Step.Value;
  }
  const Cardinal Expected[] = {0, 1, 3, 5, 0x80000000u, 0xFFFFFFFFu};
  ASSERT_EQ(List.Count(), 6);
  for (Integer i = 0; i < List.Count(); ++i) EXPECT_EQ(List.Items(i), Expected[i]);
  EXPECT_THROW(List.Items(6), EListError);
}

TEST(CardinalList, FindAnswersThePositionOrWhereTheValueBelongs) {
  TCardinalList List;
  bool Found;
  for (Cardinal Value : {10u, 20u, 30u}) List.Add(Value, Found);
  // A missing value is answered with the index at which it would be inserted: 15 belongs between
  // 10 and 20, at 1, and 31 at 3, which equals Count.
  const struct {
    Cardinal Value;
    bool Found;
    Integer Index;
  } Cases[] = {{5, false, 0}, {10, true, 0}, {15, false, 1},
               {20, true, 1}, {30, true, 2}, {31, false, 3}};
  for (const auto& Case : Cases) {
    // Starting from -1, which is no valid position, shows whether Find writes the index even when
    // it answers false.
    Integer Index = -1;
    EXPECT_EQ(List.Find(Case.Value, Index), Case.Found) << Case.Value;
    EXPECT_EQ(Index, Case.Index) << Case.Value;
  }
  Integer Index = -1;
  EXPECT_FALSE(TCardinalList().Find(7, Index));
  EXPECT_EQ(Index, 0);
}

TEST(CardinalList, ManyValuesInAnyOrderStaySortedAndEachIsFoundWhereItStands) {
  // Enough values, in scattered order and with repeats, for the list to
  // take in batches of them many times.
  TCardinalList List;
  std::vector<Cardinal> Added;
  for (Cardinal I = 0; I < 5000; ++I) {
    // Multiplying by an odd number modulo 2^32 maps distinct values to distinct values, so the
    // factors 1 to 2000 give 2000 different values in scattered order. From I = 2000 on each value
    // is a repeat, which is what Found is checked against.
    const Cardinal Value = (I % 2000 + 1) * 2654435761u;
    bool Found;
    const Integer Index = List.Add(Value, Found);
    EXPECT_EQ(Found, I >= 2000) << I;
    // Added is the reference, a sorted vector that receives just the new values; its lower_bound
    // gives the index expected from Add.
    if (!Found) Added.insert(std::lower_bound(Added.begin(), Added.end(), Value), Value);
    ASSERT_EQ(Index, std::lower_bound(Added.begin(), Added.end(), Value) - Added.begin()) << I;
    // Reading by index now and then mixes such reads with the additions, so they also meet a list
    // that is still growing.
    if (I % 397 == 0) {
      EXPECT_EQ(List.Items(Index), Value) << I;
    }
  }
  ASSERT_EQ(List.Count(), 2000);
  for (Integer I = 0; I < List.Count(); ++I) {
    ASSERT_EQ(List.Items(I), Added[I]) << I;
    Integer Index = -1;
    EXPECT_TRUE(List.Find(Added[I], Index));
    EXPECT_EQ(Index, I);
  }
  Integer Index = -1;
  EXPECT_FALSE(List.Find(Added.back() + 1, Index));
  EXPECT_EQ(Index, List.Count());
}

TEST(CardinalList, StorageGrowsByFourThenSixteenThenAQuarter) {
  // Count reached -> capacity afterwards.
  const struct {
    Integer Count;
    Integer Capacity;
  } Steps[] = {{1, 4},   {4, 4},   {5, 8},   {9, 12},  {13, 28},
               {29, 44}, {45, 60}, {61, 76}, {77, 95}, {96, 118}};
  // A full list of 8 grows by 4 to 12, and a full list of 12 by 16 to 28. From 76 on a quarter is
  // added, rounded down: 76 + 19 = 95 and 95 + 23 = 118.
  TCardinalList List;
  EXPECT_EQ(List.Capacity(), 0);
  Cardinal Next = 0;
  for (const auto& Step : Steps) {
    // The multiples of 7919 are distinct, so each Add raises the count by one and the loop stops
    // exactly at Step.Count.
    bool Found;
    while (List.Count() < Step.Count) List.Add(Next++ * 7919u, Found);
    EXPECT_EQ(List.Capacity(), Step.Capacity) << Step.Count;
  }
  // Clear gives the storage back as well, so growth starts again from capacity 0.
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.Capacity(), 0);
}

}  // namespace
