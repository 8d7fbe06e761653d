#pragma once
// The module's own identity and the report period a run starts with.
#include "rtl/DateTime.h"
#include "rtl/Types.h"

// The full file name of this module (cut to 255 characters); in the host
// program, the program's file name.
String GetOwnModuleName();

// The first entry of the service table of the module file FileName: loads
// it, calls its "GetServiceList" and releases it again (also on error). A
// file without that export fails an assertion.
String LoadServiceGUID(const String& FileName);
// LoadServiceGUID when this code runs inside a library; empty in the host program.
String GetServiceGUID(const String& FileName);
String GetOwnServiceGUID();

// The month DefRepPeriod names (previous or current), from its first day at
// 00:00:00.000 to its last day at 23:59:59.999.
void GetDefaultPeriod(TDateTime& Begin, TDateTime& End);
// The period saved for Schema when the debug settings ask for the last
// period, or when CurrDay is on and the period was saved today; the default
// period otherwise, and whenever a saved bound is missing.
void GetReportPeriod(TDateTime& Begin, TDateTime& End, const String& Schema);
