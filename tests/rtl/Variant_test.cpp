#include "rtl/Variant.h"

#include <gtest/gtest.h>

#include <functional>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace {

// A plain double makes a varDouble (code 5), so a Currency value (code 6) is reached here through
// a cast.
Variant Currency(double Value) { return VarAsType(Variant(Value), varCurrency); }
// Text makes a varString (code 0x100) by default; the cast gives the separate wide kind with code
// 8.
Variant OleStr(const String& Text) { return VarAsType(Variant(Text), varOleStr); }

TEST(VariantTest, TypeCodesAreTheClassLibraryNumbers) {
  const std::pair<Variant, int> Cases[] = {
      {Variant(), 0},
      {Null(), 1},
      {Variant(std::int16_t(1)), 2},
      {Variant(1), 3},
      {Variant(1.5f), 4},
      {Variant(1.5), 5},
      {Currency(1.5), 6},
      {VarFromDateTime(45356), 7},
      {OleStr("x"), 8},
      {Variant(true), 11},
      {Variant(std::int8_t(1)), 16},
      {Variant(Byte(1)), 17},
      {Variant(Word(1)), 18},
      {Variant(Cardinal(1)), 19},
      {Variant(Int64(1)), 20},
      {Variant("x"), 0x100},
      {Variant('x'), 0x100},
      {VarArrayCreate(0, 1), 0x200C},
  };
  int Row = 0;
  for (const auto& [Value, Code] : Cases) EXPECT_EQ(VarType(Value), Code) << "row " << Row++;
}

// Zero is not Null, Null is not empty, and text that looks like an array is still text. VarIsStr
// accepts both string kinds, the empty string included.
TEST(VariantTest, Tests) {
  EXPECT_TRUE(VarIsEmpty(Variant()));
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
  EXPECT_FALSE(VarIsEmpty(Null()));
  EXPECT_TRUE(VarIsNull(Null()));
  EXPECT_FALSE(VarIsNull(Variant(0)));
  EXPECT_TRUE(VarIsArray(VarArrayOf({1})));
  EXPECT_FALSE(VarIsArray(Variant("[1]")));
  EXPECT_TRUE(VarIsStr(OleStr("x")));
  EXPECT_TRUE(VarIsStr(Variant("")));
  EXPECT_FALSE(VarIsStr(Variant(1)));
}

TEST(VariantTest, Equality) {
  struct TCase {
    Variant A, B;
    bool Equal;
  };
  // Numbers compare by value across types, and True counts as -1. Text that is no number, such as
  // "x" against 0, is unequal and does not raise. Unassigned differs from 0 and Null from "", even
  // though they can convert to those. Arrays must agree in bounds as well as elements: 1..1 and
  // 0..0 both hold one empty element, yet differ.
  const TCase Cases[] = {
      {1, 1.0, true},
      {std::int16_t(7), Int64(7), true},
      {Byte(255), 255.0f, true},
      {1, 2, false},
      {0.1, 0.1f, false},  // a Single is not the same number as a Double 0.1
      {Currency(1.5), 1.5, true},
      {VarFromDateTime(45356), 45356, true},
      {"abc", "abc", true},
      {"abc", OleStr("abc"), true},
      {"abc", "ABC", false},
      {"Привет", "Привет", true},
      {"12", 12, true},
      {"x", 0, false},
      {true, true, true},
      {true, false, false},
      {true, -1, true},
      {"True", true, true},
      {Variant(), Variant(), true},
      {Null(), Null(), true},
      {Variant(), Null(), false},
      {Variant(), 0, false},
      {Null(), "", false},
      {VarArrayOf({1, "a"}), VarArrayOf({1.0, "a"}), true},
      {VarArrayOf({1, "a"}), VarArrayOf({1, "b"}), false},
      {VarArrayOf({1}), VarArrayOf({1, 2}), false},
      {VarArrayCreate(1, 1), VarArrayCreate(0, 0), false},
      {VarArrayOf({1}), 1, false},
  };
  int Row = 0;
  for (const TCase& C : Cases) {
    EXPECT_EQ(C.A == C.B, C.Equal) << "row " << Row;
    // The swapped comparison keeps equality symmetric, since the two operands of a row often have
    // different types.
    EXPECT_EQ(C.B == C.A, C.Equal) << "row " << Row++;
  }
}

TEST(VariantTest, NumericConversions) {
  struct TCase {
    Variant Value;
    Int64 AsInt64;
    double AsDouble;
    bool AsBoolean;
  };
  // Halves round to the even neighbour, for Currency too: 1.5 and 2.5 both give 2, and -3.5 gives
  // -4. Text is parsed first and then rounded, so "2,5" gives 2. The last two rows exceed the
  // signed 32-bit range and must neither wrap nor turn negative.
  const TCase Cases[] = {
      {Variant(), 0, 0, false},
      {42, 42, 42, true},
      {1.5, 2, 1.5, true},
      {2.5, 2, 2.5, true},  // half to even
      {-1.5, -2, -1.5, true},
      {Currency(2.5), 2, 2.5, true},
      {Currency(-3.5), -4, -3.5, true},
      {true, -1, -1, true},
      {false, 0, 0, false},
      {"12", 12, 12, true},
      {"2,5", 2, 2.5, true},
      {"0", 0, 0, false},
      {Int64(5000000000), 5000000000, 5e9, true},
      {Cardinal(4000000000u), 4000000000, 4e9, true},
  };
  int Row = 0;
  for (const TCase& C : Cases) {
    EXPECT_EQ(C.Value.AsInt64(), C.AsInt64) << "row " << Row;
    EXPECT_EQ(C.Value.AsDouble(), C.AsDouble) << "row " << Row;
    EXPECT_EQ(C.Value.AsBoolean(), C.AsBoolean) << "row " << Row++;
  }
  // Text may also spell a truth value: "True" is accepted here, while "yes" raises in
  // FailedConversionsRaise.
  EXPECT_EQ(Variant("True").AsBoolean(), true);
  EXPECT_EQ(Variant(-7).AsInteger(), -7);
}

TEST(VariantTest, TextConversions) {
  // A whole Double prints without a fraction, and a Single prints at its own precision: 0.1f gives
  // "0,1", not the longer digits that appear when it is widened to Double.
  const std::pair<Variant, String> Cases[] = {
      {Variant(), ""},
      {-12, "-12"},
      {1.5, "1,5"},
      {12.0, "12"},
      {0.1f, "0,1"},
      {Currency(1234.5678), "1234,5678"},
      {true, "True"},
      {false, "False"},
      {VarFromDateTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0)), "05.03.2024 14:07:09"},
      {"Фирмы", "Фирмы"},
      {OleStr("Все"), "Все"},
  };
  int Row = 0;
  for (const auto& [Value, Text] : Cases) {
    EXPECT_EQ(Value.AsString(), Text) << "row " << Row;
    EXPECT_EQ(VarToStr(Value), Text) << "row " << Row++;
  }
  // VarToStr turns Null into empty text, whereas AsString on Null raises.
  EXPECT_EQ(VarToStr(Null()), "");
  // Has to come after the table, whose rows expect the comma; from here the same 1.5 prints with a
  // point.
  TDecimalSeparatorGuard Point('.');
  EXPECT_EQ(Variant(1.5).AsString(), "1.5");
}

TEST(VariantTest, DateConversions) {
  // A date is a count of days with the time as a fraction: 5 March 2024 is day 45356, and 12:00
  // adds 0.5.
  const TDateTime Day = EncodeDate(2024, 3, 5);
  EXPECT_EQ(VarFromDateTime(Day).AsDateTime(), Day);
  EXPECT_EQ(Variant("05.03.2024").AsDateTime(), Day);
  EXPECT_DOUBLE_EQ(VarToDateTime(Variant("05.03.2024 12:00")), Day + 0.5);
  EXPECT_EQ(Variant(45356).AsDateTime(), Day);
  EXPECT_EQ(Variant().AsDateTime(), 0);
  EXPECT_EQ(VarAsType(Variant("05.03.2024"), varDate), VarFromDateTime(Day));
}

TEST(VariantTest, FailedConversionsRaise) {
  // Two of the calls below capture this array by reference, so it must outlive the loop that runs
  // them.
  const Variant Array = VarArrayOf({1});
  // Null raises for each target listed, unlike an unassigned value, which reads as 0. "1.5" fails
  // because the separator is a comma, and 31.02 because February has no such day. The range rows
  // each overshoot their target: 3000000000 is above 2147483647, 300 is above 255, and -1 is below
  // 0.
  const std::pair<const char*, std::function<void()>> Cases[] = {
      {"Null to Integer", [] { Null().AsInteger(); }},
      {"Null to String", [] { Null().AsString(); }},
      {"Null to Boolean", [] { Null().AsBoolean(); }},
      {"Null to Double", [] { Null().AsDouble(); }},
      {"Null to Date", [] { VarToDateTime(Null()); }},
      {"text to Integer", [] { Variant("abc").AsInteger(); }},
      {"text to Double", [] { Variant("1.5").AsDouble(); }},
      {"text to Boolean", [] { Variant("yes").AsBoolean(); }},
      {"text to Date", [] { Variant("31.02.2024").AsDateTime(); }},
      {"Int64 to Integer", [] { Variant(Int64(3000000000)).AsInteger(); }},
      {"huge Double to Int64", [] { Variant(1e30).AsInt64(); }},
      {"array to Integer", [&] { Array.AsInteger(); }},
      {"array to String", [&] { VarToStr(Array); }},
      {"300 to Byte", [] { VarAsType(Variant(300), varByte); }},
      {"-1 to Word", [] { VarAsType(Variant(-1), varWord); }},
      {"to an array type", [] { VarAsType(Variant(1), varArray | varVariant); }},
  };
  for (const auto& [Name, Call] : Cases) EXPECT_THROW(Call(), EVariantTypeCastError) << Name;
  // EXPECT_THROW checks just the exception type, so the wording is read in a separate catch; the
  // first row of the table already requires the throw.
  try {
    Null().AsInteger();
  } catch (const EVariantTypeCastError& E) {
    EXPECT_EQ(E.Message(), "Could not convert variant of type (Null) into type (Integer)");
  }
}

TEST(VariantTest, TypeChanges) {
  EXPECT_EQ(VarType(VarAsType(Variant("7"), varSmallint)), varSmallint);
  EXPECT_EQ(VarAsType(Variant("7"), varSmallint).AsInteger(), 7);
  EXPECT_EQ(VarAsType(Variant(2.5), varInteger).AsInteger(), 2);
  EXPECT_EQ(VarAsType(Variant(1), varBoolean), Variant(true));
  EXPECT_EQ(VarType(VarAsType(Variant(1), varString)), varString);
  EXPECT_EQ(VarAsType(Currency(1.5), varDouble).AsDouble(), 1.5);
  EXPECT_EQ(VarAsType(Variant(3), varCurrency).AsDouble(), 3);
  // Null and Empty are valid cast targets that discard the value, so even Null converts to Empty
  // without raising.
  EXPECT_TRUE(VarIsNull(VarAsType(Variant(3), varNull)));
  EXPECT_TRUE(VarIsEmpty(VarAsType(Null(), varEmpty)));
}

TEST(VariantTest, ArraysCheckBoundsAndCopyOnAssignment) {
  // Both bounds are inclusive, so 1..3 holds three elements, each unassigned until written.
  // Indexes 0 and 4 are the nearest ones outside. Dimensions count from 1, and asking for a second
  // one raises the index error.
  Variant Keys = VarArrayCreate(1, 3);
  EXPECT_EQ(VarArrayLowBound(Keys, 1), 1);
  EXPECT_EQ(VarArrayHighBound(Keys, 1), 3);
  EXPECT_TRUE(VarIsEmpty(Keys[2]));
  Keys[2] = "x";
  EXPECT_EQ(Keys[2], Variant("x"));
  EXPECT_THROW((void)Keys[0], EVariantIndexError);
  EXPECT_THROW((void)Keys[4], EVariantIndexError);
  EXPECT_THROW(VarArrayHighBound(Keys, 2), EVariantIndexError);

  // Assignment copies the elements: writing 5 into Copy leaves "x" in Keys until Copy is assigned
  // back.
  Variant Copy = Keys;
  Copy[2] = 5;
  EXPECT_EQ(Keys[2], Variant("x"));
  Keys = Copy;
  EXPECT_EQ(Keys[2], Variant(5));

  // A high bound one below the low bound is the valid empty array; one lower still would mean a
  // length of -1 and is refused.
  Variant Empty = VarArrayCreate(0, -1);
  EXPECT_EQ(VarArrayHighBound(Empty, 1), -1);
  EXPECT_THROW((void)Empty[0], EVariantIndexError);
  EXPECT_THROW(VarArrayCreate(0, -2), EVariantError);
}

// Values own their text and arrays: a value replaced by one of its own
// elements, moved-from values and copies of nested arrays stay valid.
TEST(VariantTest, ValuesOwnTheirTextAndArrays) {
  // Breaks the build if a new member pushes a Variant beyond 16 bytes.
  static_assert(sizeof(Variant) <= 16);
  Variant Outer = VarArrayOf({VarArrayOf({"inner text that is not short", 2}), "b"});
  Variant Copy = Outer;
  // The source lives inside the array being replaced, so assignment must secure the element before
  // it releases the old contents. The move below repeats this with element 1 of the inner array,
  // the number 2.
  Outer = Outer[0];
  EXPECT_EQ(Outer[0], Variant("inner text that is not short"));
  Outer = std::move(Outer[1]);
  EXPECT_EQ(Outer, Variant(2));
  EXPECT_EQ(Copy[0][0], Variant("inner text that is not short"));

  Variant Text = "moved";
  Variant Taken = std::move(Text);
  EXPECT_TRUE(VarIsEmpty(Text));  // NOLINT: the moved-from state is part of the contract
  EXPECT_EQ(Taken.AsString(), "moved");
  // Empty text remains a string of zero bytes and does not become unassigned.
  Taken = "";
  EXPECT_EQ(VarRawBytes(Taken).size(), 0u);
  EXPECT_EQ(Taken, Variant(String()));
}

TEST(VariantTest, AVariantOverTextElsewhereHasCopiesThatOwnTheirBytes) {
  String Store = "a text kept by a store of values";
  Variant Over = Variant::OverText(Store);
  Variant Copy = Over, Assigned;
  Assigned = Over;
  Variant Moved = std::move(Over);
  EXPECT_EQ(Moved.TextView().data(), Store.data());
  Store.assign(Store.size(), '*');
  EXPECT_EQ(Moved.AsString(), Store);
  for (const Variant* V : {&Copy, &Assigned}) EXPECT_EQ(V->AsString(), "a text kept by a store of values");
  Moved = Null();  // frees nothing of the store's: the sanitizers tell
  EXPECT_EQ(Variant::OverText("short").AsString(), "short");
}

// A scalar or Null has no bounds and no elements, so these calls raise instead of treating it as
// an array of one.
TEST(VariantTest, ArrayOperationsNeedAnArray) {
  const Variant Scalar = 1;
  EXPECT_THROW(VarArrayLowBound(Scalar, 1), EVariantError);
  EXPECT_THROW(VarArrayHighBound(Null(), 1), EVariantError);
  EXPECT_THROW((void)Scalar[0], EVariantError);
}

TEST(VariantTest, MixedKeyArray) {
  // VarArrayOf counts from 0, so six values give the bounds 0..5, and each element keeps its own
  // type.
  const Variant Keys = VarArrayOf({10, "A", 20, "Б", 30, "В"});
  EXPECT_EQ(VarArrayLowBound(Keys, 1), 0);
  EXPECT_EQ(VarArrayHighBound(Keys, 1), 5);
  EXPECT_EQ(Keys[4].AsInteger(), 30);
  EXPECT_EQ(VarToStr(Keys[5]), "В");
}

TEST(VariantTest, RawBytesAreTheLittleEndianMemoryImage) {
  using TBytes = std::vector<Byte>;
  const std::pair<Variant, TBytes> Cases[] = {
      {Variant(), {}},
      {Null(), {}},
      {std::int16_t(-2), {0xFE, 0xFF}},
      {true, {0xFF, 0xFF}},
      {false, {0x00, 0x00}},
      {Word(0x1234), {0x34, 0x12}},
      {1, {0x01, 0x00, 0x00, 0x00}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {1.0f, {0x00, 0x00, 0x80, 0x3F}},
      {Cardinal(0xA1B2C3D4), {0xD4, 0xC3, 0xB2, 0xA1}},
      {1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
      {VarFromDateTime(2.0), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}},
      {Currency(1.5), {0x98, 0x3A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {Int64(-2), {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {std::int8_t(-1), {0xFF}},
      {Byte(7), {0x07}},
      {"abc", {'a', 'b', 'c'}},
      {"Я", {0xD0, 0xAF}},
      {OleStr("Ая"), {0x10, 0x04, 0x4F, 0x04}},
      {OleStr("a😀"), {'a', 0x00, 0x3D, 0xD8}},  // two bytes per character
      {VarArrayOf({1}), {}},
  };
  int Row = 0;
  for (const auto& [Value, Bytes] : Cases) {
    std::vector<Byte> Visited;
    VarVisitRawBytes(Value, [&](const Byte* Data, size_t Size) { Visited.insert(Visited.end(), Data, Data + Size); });
    EXPECT_EQ(VarRawBytes(Value), Bytes) << "row " << Row;
    EXPECT_EQ(Visited, Bytes) << "visited, row " << Row++;
  }
}

}  // namespace
