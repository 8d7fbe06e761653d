#pragma once
// The constant tables that describe the one service of this module.
#include "ServiceExports.h"

extern const char* const ServiceNames[];
extern const char* const ServiceCaptions[];
extern const char* const ServiceHints[];
extern const char* const ServiceIcons[];
extern const TReportInfo ReportList[];
extern const TAccessInfo AccessList[];

// Index of the last service whose name equals Name regardless of case; -1 when none.
int FindService(const char* Name);
// Whether Name is the first service's name, regardless of case.
bool IsFirstService(const char* Name);
// The error box for a service name that is not in the table.
void ShowServiceNotFound(const char* Name);
