#pragma once
// The error every data-access layer raises (fields, data sets, queries).
#include "rtl/Exceptions.h"

class TComponent;

class EDatabaseError : public Exception {
public:
  using Exception::Exception;
  String ClassName() const override { return "EDatabaseError"; }
};

// Raises EDatabaseError with Message, prefixed by "<Name>: " when Component
// is given and has a name.
[[noreturn]] void DatabaseError(const String& Message, const TComponent* Component = nullptr);
