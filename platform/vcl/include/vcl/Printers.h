#pragma once
// The printers of this machine as the platform knows them: a list of names
// and the chosen one, -1 for the default printer. Headless, the list starts
// empty; the console or a test fills it.
#include "rtl/Classes.h"

class TPrinter {
public:
  TPrinter() = default;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Printers()[i] out of range raises EListError.
  TStringList& Printers() { return FPrinters; }
  Integer PrinterIndex() const { return FPrinterIndex; }
  // -1 or an index of the list; anything else raises EListError.
  void SetPrinterIndex(Integer Value);

private:
  TStringList FPrinters;
  Integer FPrinterIndex = -1;
};

TPrinter& Printer();
