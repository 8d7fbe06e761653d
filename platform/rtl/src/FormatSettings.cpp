/*
 * Holds the shared format settings and a guard that swaps the decimal separator until destroyed.
 */
#include "rtl/FormatSettings.h"

TFormatSettings FormatSettings;

TDecimalSeparatorGuard::TDecimalSeparatorGuard(char Separator)
    : FSaved(FormatSettings.DecimalSeparator) {
  FormatSettings.DecimalSeparator = Separator;
}

TDecimalSeparatorGuard::~TDecimalSeparatorGuard() { FormatSettings.DecimalSeparator = FSaved; }
