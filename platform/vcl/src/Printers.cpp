/*
 * Checks the selected printer index, allowing -1 as well, and creates one shared printer on first
 * use.
 */
#include "vcl/Printers.h"

#include "rtl/Strings.h"

void TPrinter::SetPrinterIndex(Integer Value) {
  if (Value < -1 || Value >= FPrinters.Count())
    throw EListError("Printer index out of range (" + IntToStr(Value) + ")");
  FPrinterIndex = Value;
}

TPrinter& Printer() {
  static TPrinter ThePrinter;
  return ThePrinter;
}
