// Formulas of templates: a text the reader takes prints back to a text that
// reads as the same tokens, moves there and back to itself while no
// reference leaves the sheet, and survives the .xls token encoding. The
// same bytes are also decoded as .xls formula tokens.
#include <algorithm>
#include <cstdint>

#include "BiffFormula.h"
#include "FuzzCheck.h"
#include "exl/Formula.h"
#include "exl/Workbook.h"

namespace {

// "#REF!" reads back as an error value, not as the reference it replaced.
size_t BadRefs(const std::vector<TFormulaToken>& Tokens) {
  return std::count_if(Tokens.begin(), Tokens.end(), [](const TFormulaToken& T) {
    return T.Kind == TFormulaTokenKind::BadRef ||
           (T.Kind == TFormulaTokenKind::Error && T.Value == static_cast<double>(TCellError::Ref));
  });
}

void CheckText(const String& Text, Integer RowOffset, Integer ColumnOffset) {
  std::vector<TFormulaToken> Tokens;
  if (!TryParseFormula(Text, Tokens)) return;
  String Printed;
  FuzzCheck(TryFormulaText(Tokens, Printed), "a formula read prints", Text);
  std::vector<TFormulaToken> Again;
  FuzzCheck(TryParseFormula(Printed, Again) && Again == Tokens, "a printed formula reads the same", Printed);

  const String Moved = ShiftFormula(Printed, RowOffset, ColumnOffset);
  std::vector<TFormulaToken> MovedTokens;
  FuzzCheck(TryParseFormula(Moved, MovedTokens), "a moved formula reads", Moved);
  if (BadRefs(MovedTokens) == BadRefs(Tokens))
    FuzzCheck(ShiftFormula(Moved, -RowOffset, -ColumnOffset) == Printed, "a formula moved back is itself", Moved);

  // Files keep texts as UTF-16, which only well-formed UTF-8 maps to.
  std::vector<Byte> Data;
  if (!IsUtf8(Text) || !EncodeBiffFormula(Tokens, Data)) return;
  std::vector<TFormulaToken> Decoded;
  FuzzCheck(DecodeBiffFormula(Data, 1, 1, Decoded) && Decoded == Tokens, "encoded tokens decode the same", Printed);
}

void CheckBytes(std::span<const Byte> Data) {
  std::vector<TFormulaToken> Tokens;
  if (!DecodeBiffFormula(Data, 5, 3, Tokens)) return;
  String Text;
  TryFormulaText(Tokens, Text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  const Integer Offset = static_cast<Integer>(Size % 7) - 3;
  CheckText(String(reinterpret_cast<const char*>(Data), Size), Offset, -Offset / 2);
  CheckBytes({Data, Size});
  return 0;
}
