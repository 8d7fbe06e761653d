#pragma once
// Routines the layer implements itself, for the schema routines declared
// with LANGUAGE 'NATIVE' (those that must run a SQL text handed to them).
#include "oda/OraRoutines.h"

class TOraConnection;

using TOraNativeRoutine = TOraCallOutcome (*)(TOraConnection& Connection, const TOraRoutine& Routine,
                                             const std::vector<Variant>& Inputs);

// The implementation of "PACKAGE.NAME" (upper case), or nullptr.
TOraNativeRoutine FindOraNativeRoutine(const String& PackageAndName);
