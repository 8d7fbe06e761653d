#pragma once
// The error the Oracle access layer raises for anything the server side
// refuses: a statement that does not translate or prepare, an unknown
// routine, a failing routine body.
#include "db/DatabaseError.h"

class EOraError : public EDatabaseError {
public:
  using EDatabaseError::EDatabaseError;
  String ClassName() const override { return "EOraError"; }
};
