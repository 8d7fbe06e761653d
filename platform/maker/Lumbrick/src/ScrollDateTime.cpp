/*
 * Holds the two ends of the period and formats the start on request; both setters share SetDate.
 */
#include "Lumbrick/ScrollDateTime.h"

#include "Lumbrick/LocaleFormats.h"

TScrollDateTime::TScrollDateTime(TComponent* AOwner)
    : TWinControl(AOwner), FFormat(GetLocaleDateFormat()) {}

void TScrollDateTime::SetBeginDate(TDateTime Value) { SetDate(FBeginDate, Value); }

void TScrollDateTime::SetEndDate(TDateTime Value) { SetDate(FEndDate, Value); }

void TScrollDateTime::SetDate(TDateTime& Field, TDateTime Value) {
  if (Field == Value) return;
  // Stored before the event, so the handler reads the new period.
  Field = Value;
  if (FOnChange) FOnChange(this);
}

String TScrollDateTime::Date() const { return FormatDateTime(FFormat, FBeginDate); }
