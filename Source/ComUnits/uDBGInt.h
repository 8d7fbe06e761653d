#pragma once
// The optional debug library "DBG.dll" beside the console. It is loaded on
// first use, by its full path in the console's folder only, and stays loaded;
// each export is looked up at every call. Without the library every switch
// is off and nothing is shown.
#include "rtl/Types.h"

// Whether the library is loaded; a failed load is tried again next time.
bool LoadDBGLib();

// The library's debug-options step: its answer, and Code (2 means skip the
// current report).
bool CnfDebugOptionsExt(Integer& Code);
bool DbgIsEnable();
bool DbgIsBeforeReport();
void SetDbgIsEnable(bool Value);
void SetDbgIsBeforeReport(bool Value);

// Test seam: frees the library so the next call loads it again.
void UnloadDBGLib();
