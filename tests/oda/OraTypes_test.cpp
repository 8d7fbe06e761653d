/*
 * Pins down how Oracle declarations, date texts and variants turn into the types used on this
 * side. One test maps declaration texts to a data type and size, one writes and reads ISO
 * date-time text, and one converts single values to a declared type. The tests share no state.
 */
#include "oda/OraTypes.h"

#include <gtest/gtest.h>

#include "oda/OraError.h"

namespace {

TEST(OraTypes, DeclarationsMapToTheTypesTheComponentsUse) {
  // A size is expected only where a character type declares one, so bare VARCHAR2 gives 0.
  // NUMBER(9) is expected as Integer and NUMBER(10) as Float: 999999999 fits in 32 bits,
  // 9999999999 does not.
  struct TCase {
    const char* Declared;
    TOraDataType Type;
    Integer Size;
  } Cases[] = {
      {"VARCHAR2(40)", TOraDataType::String, 40},
      {"varchar2 (18)", TOraDataType::String, 18},
      {"NVARCHAR2(100)", TOraDataType::String, 100},
      {"VARCHAR2", TOraDataType::String, 0},
      {"CHAR(1)", TOraDataType::FixedChar, 1},
      {"NUMBER", TOraDataType::Float, 0},
      {"NUMBER(10)", TOraDataType::Float, 0},
      {"NUMBER(10, 2)", TOraDataType::Float, 0},
      {"NUMBER(9)", TOraDataType::Integer, 0},
      {"NUMBER(1,0)", TOraDataType::Integer, 0},
      {"INTEGER", TOraDataType::Integer, 0},
      {"FLOAT", TOraDataType::Float, 0},
      {"DATE", TOraDataType::DateTime, 0},
      {"TIMESTAMP", TOraDataType::DateTime, 0},
      {"CLOB", TOraDataType::Memo, 0},
      {"SYS_REFCURSOR", TOraDataType::Cursor, 0},
      {"REF CURSOR", TOraDataType::Cursor, 0},
      {"BLOB", TOraDataType::Unknown, 0},
      {"", TOraDataType::Unknown, 0},
  };
  for (const TCase& Case : Cases) {
    TOraTypeInfo Info = OraTypeFromDeclaration(Case.Declared);
    EXPECT_EQ(Info.DataType, Case.Type) << Case.Declared;
    EXPECT_EQ(Info.Size, Case.Size) << Case.Declared;
  }
}

TEST(OraTypes, DateTimesAreStoredAsIsoTextsToTheSecond) {
  // Rounding up the last millisecond carries through second, minute, hour and day; 2024 is a leap
  // year, so 29 February is followed by 1 March.
  TDateTime Value = EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999);
  EXPECT_EQ(OraDateTimeText(Value), "2024-03-01 00:00:00");  // rounded, not printed as :60
  EXPECT_EQ(OraDateTimeText(EncodeDate(2024, 1, 31) + EncodeTime(8, 5, 3, 0)), "2024-01-31 08:05:03");

  TDateTime Read;
  ASSERT_TRUE(TryOraTextToDateTime("2024-01-31 08:05:03", Read));
  EXPECT_EQ(OraDateTimeText(Read), "2024-01-31 08:05:03");
  ASSERT_TRUE(TryOraTextToDateTime("2024-01-31", Read));
  EXPECT_DOUBLE_EQ(Read, EncodeDate(2024, 1, 31));
  // An impossible day or hour is refused just like a wrong layout.
  for (const char* Bad : {"2024-02-30", "31.01.2024", "2024-01-31T08:05:03", "2024-01-31 25:00:00", ""})
    EXPECT_FALSE(TryOraTextToDateTime(Bad, Read)) << Bad;
}

TEST(OraTypes, ValuesConvertToTheDeclaredType) {
  EXPECT_EQ(OraConvertValue(Variant("2024-01-31 10:00:00"), {TOraDataType::DateTime}).Type(), varDate);
  EXPECT_EQ(OraConvertValue(Variant(1234), {TOraDataType::Float}), Variant(1234.0));
  EXPECT_EQ(OraConvertValue(Variant("12"), {TOraDataType::Integer}), Variant(12));
  EXPECT_EQ(OraConvertValue(VarFromDateTime(EncodeDate(2024, 1, 31)), {TOraDataType::String}),
            Variant("2024-01-31 00:00:00"));
  // Null stays Null instead of becoming 0.
  EXPECT_TRUE(VarIsNull(OraConvertValue(Null(), {TOraDataType::Integer})));
  EXPECT_THROW(OraConvertValue(Variant("abc"), {TOraDataType::Float}), EOraError);
}

}  // namespace
