#pragma once
// The period selector: a start and an end date with time, shown in a
// pattern of the runtime's date formatting. OnChange fires when either end
// of the period really changes.
#include "Lumbrick/QRVSources.h"
#include "rtl/DateTime.h"
#include "vcl/Controls.h"

class TScrollDateTime : public TWinControl {
  RTL_PUBLISHED_CLASS(TScrollDateTime, TWinControl,
                      StrProperty<&TScrollDateTime::Format, &TScrollDateTime::SetFormat>("Format"),
                      StrProperty<&TScrollDateTime::Date>("Date"),
                      ObjectProperty<&TScrollDateTime::SourceReference,
                                     &TScrollDateTime::SetSourceReference>("SourceReference"))
public:
  // Shows the locale's date format at first.
  explicit TScrollDateTime(TComponent* AOwner);

  TDateTime BeginDate() const { return FBeginDate; }
  void SetBeginDate(TDateTime Value);
  TDateTime EndDate() const { return FEndDate; }
  void SetEndDate(TDateTime Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

  const String& Format() const { return FFormat; }
  void SetFormat(const String& Value) { FFormat = Value; }
  // The start of the period as shown, in Format.
  String Date() const;

  // Where the selector's texts come from; the forms set it with the others.
  TQRVSourcesReference* SourceReference() const { return FSources.Reference(); }
  void SetSourceReference(TQRVSourcesReference* Value) { FSources.SetReference(Value); }

private:
  void SetDate(TDateTime& Field, TDateTime Value);

  TDateTime FBeginDate = 0;
  TDateTime FEndDate = 0;
  String FFormat;
  TNotifyEvent FOnChange;
  TQRVSourceLink FSources;
};
