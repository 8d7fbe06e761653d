#pragma once
// The check box of the third-party editors: its caption lives in its
// Properties object rather than on the control.
#include "vcl/Controls.h"

class TcxCheckBoxProperties : public TPersistent {
  RTL_PUBLISHED_CLASS(
      TcxCheckBoxProperties, TPersistent,
      StrProperty<&TcxCheckBoxProperties::Caption, &TcxCheckBoxProperties::SetCaption>("Caption"))
public:
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }

private:
  String FCaption;
};

class TcxCheckBox : public TWinControl {
  RTL_PUBLISHED_CLASS(TcxCheckBox, TWinControl,
                      ObjectProperty<&TcxCheckBox::Properties>("Properties"))
public:
  using TWinControl::TWinControl;
  TcxCheckBoxProperties* Properties() const {
    return const_cast<TcxCheckBoxProperties*>(&FProperties);
  }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }

private:
  TcxCheckBoxProperties FProperties;
  bool FChecked = false;
};
