#include "BiffFormula.h"

#include <gtest/gtest.h>

namespace {

String Decoded(const std::vector<Byte>& Data, Integer Row = 1, Integer Col = 1) {
  std::vector<TFormulaToken> Tokens;
  String Text;
  if (!DecodeBiffFormula(Data, Row, Col, Tokens) || !TryFormulaText(Tokens, Text)) return "<undecoded>";
  return Text;
}

std::vector<Byte> Encoded(const String& Text) {
  std::vector<TFormulaToken> Tokens;
  std::vector<Byte> Data;
  if (!TryParseFormula(Text, Tokens) || !EncodeBiffFormula(Tokens, Data)) return {};
  return Data;
}

}  // namespace

TEST(BiffFormula, DecodesWhatItEncodes) {
  for (const char* Text : {"1+2*3", "-A1^2", "$B$2&\"руб.\"", "SUM(A1:C3,5)/COUNT(A1:A3)",
                           "IF(ISERROR(B2),\"\",ROUND(B2*100%,2))", "TRUE<>FALSE", "NOW()-TODAY()",
                           "1.5E+300", "(A1)", "LEFT(\"abc\",)", "#N/A", "65536", "65537"}) {
    std::vector<Byte> Data = Encoded(Text);
    ASSERT_FALSE(Data.empty()) << Text;
    std::vector<TFormulaToken> Parsed;
    TryParseFormula(Text, Parsed);
    String Expected;
    TryFormulaText(Parsed, Expected);
    EXPECT_EQ(Decoded(Data), Expected) << Text;
  }
}

TEST(BiffFormula, GivesReferenceArgumentsTheirClass) {
  // SUM takes references: its area is of the reference class (0x25); the
  // operand of "+" is a value (0x44); functions return values (0x41, 0x42).
  std::vector<Byte> Data = Encoded("SUM(A1:B2)+C3");
  ASSERT_EQ(Data.size(), 9u + 4 + 5 + 1);
  EXPECT_EQ(Data[0], 0x25);
  EXPECT_EQ(Data[9], 0x42);
  EXPECT_EQ(Data[13], 0x44);
  EXPECT_EQ(Data[18], 0x03);
  EXPECT_EQ(Encoded("ABS(A1)")[5], 0x41);
}

TEST(BiffFormula, RefusesWhatTheFormatCannotHold) {
  for (const String& Text : std::vector<String>{"A65537", "IW1", "SUM(A1:A70000)", "\"" + String(256, 'x') + "\""})
    EXPECT_TRUE(Encoded(Text).empty()) << Text;
  EXPECT_FALSE(Encoded("IV65536").empty());
}

TEST(BiffFormula, ReadsSharedAndAttributeTokens) {
  // A shared formula's references: the row one above the cell and the next
  // column, relative; the second row absolute.
  std::vector<Byte> RelativeRef = {0x4C, 0xFF, 0xFF, 0x01, 0xC0};
  EXPECT_EQ(Decoded(RelativeRef, 5, 3), "D4");
  std::vector<Byte> MixedArea = {0x2D, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC0, 0x00, 0x00};
  EXPECT_EQ(Decoded(MixedArea, 10, 2), "B10:$A$2");
  // SUM as an attribute of one argument, and a blank before it.
  std::vector<Byte> AttrSum = {0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x19, 0x40, 1, 0, 0x19, 0x10, 0, 0};
  EXPECT_EQ(Decoded(AttrSum), "SUM(A1:A3)");

  Integer Row, Col;
  EXPECT_TRUE(IsSharedFormulaMarker(std::vector<Byte>{0x01, 4, 0, 2, 0}, Row, Col));
  EXPECT_EQ(Row, 5);
  EXPECT_EQ(Col, 3);
  for (const std::vector<Byte>& Bad : {std::vector<Byte>{0x01, 4, 0, 2, 0}, {0x23, 1, 0, 0, 0}, {0x1F, 1, 2}, {0x03}})
    EXPECT_EQ(Decoded(Bad), "<undecoded>");
}
