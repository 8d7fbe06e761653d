#pragma once
// The floor the client-coupons report is measured against: one SQL query
// through the bare SQLite C API fetching the rows the report shows for the
// chosen clients (ordered as the report orders them), each row written
// straight into a sheet with the workbook writer alone, a client header row
// per client and eight cells per coupon in the template's styles, then the
// workbook saved.
#include <string>
#include <vector>

#include "CouponReportRun.h"

struct TBaselineRequest {
  std::string Database;
  std::string Template;         // the report workbook, for the cell styles
  std::vector<long long> Ids;   // chosen clients; empty for all of the kind
  int Who = 1;
  std::string From, To;         // "YYYY-MM-DD", both days included
  std::string FileName;         // .xls or .xlsm
};

void RunBaseline(const TBaselineRequest& Request, TRunFigures& Figures);
