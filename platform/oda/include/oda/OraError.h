#pragma once
// The error the Oracle access layer raises for anything the server side
// refuses: a statement that does not translate or prepare, an unknown
// routine, a failing routine body.
#include "rtl/Exceptions.h"

class EOraError : public Exception {
public:
  using Exception::Exception;
  String ClassName() const override { return "EOraError"; }
};
