// Number format codes of templates: any code formats numbers, dates, texts,
// Booleans and errors without failing, and a code that is UTF-8 gives UTF-8
// texts, as the workbook files must hold.
#include <cmath>
#include <cstdint>
#include <limits>

#include "FuzzCheck.h"
#include "exl/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  static const TCellValue Values[] = {
      TCellValue::OfNumber(0),
      TCellValue::OfNumber(-0.0),
      TCellValue::OfNumber(1234567.891),
      TCellValue::OfNumber(-0.000123),
      TCellValue::OfNumber(45322.75),  // 2024-01-31 18:00
      TCellValue::OfNumber(60),        // the 1900 system's 29 February
      TCellValue::OfNumber(1e300),
      TCellValue::OfNumber(-1e-300),
      TCellValue::OfNumber(std::numeric_limits<double>::infinity()),
      TCellValue::OfNumber(std::numeric_limits<double>::quiet_NaN()),
      TCellValue::OfNumber(2958465.99999),  // 9999-12-31, the last day
      TCellValue::OfText("Текст"),
      TCellValue::OfBoolean(true),
      TCellValue::OfError(TCellError::Div0),
      TCellValue(),
  };
  const String Code(reinterpret_cast<const char*>(Data), Size);
  const bool Utf8 = IsUtf8(Code);
  IsDateFormat(Code);
  for (const TCellValue& Value : Values)
    for (bool Date1904 : {false, true}) {
      const String Text = FormatCellValue(Value, Code, Date1904);
      FuzzCheck(!Utf8 || IsUtf8(Text), "a UTF-8 code formats UTF-8", Code + "\n" + Text);
    }
  return 0;
}
