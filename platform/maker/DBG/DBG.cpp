// The debug switches of report runs, kept for the life of the process, and
// the options step asked before a report while stopping before reports.
#include <cstdint>

#include "vcl/UIHost.h"
#include "vcl/Windows.h"

namespace {
bool Enabled = false;
bool BeforeReport = false;

// What the options step writes into Code.
constexpr std::int32_t RunReport = 1;
constexpr std::int32_t SkipReport = 2;
}  // namespace

extern "C" {

// Yes runs the report, No skips it; Cancel answers False and leaves Code alone.
bool _CnfDebugOptionsExt(std::int32_t* Code) {
  Integer Answer = GetUIHost().MessageBox(
      0, "Остановка перед отчётом.\r\nДа - выполнить отчёт, Нет - пропустить отчёт.",
      "Отладка", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (Answer == IDCANCEL) return false;
  *Code = Answer == IDNO ? SkipReport : RunReport;
  return true;
}

bool _DbgIsEnable() { return Enabled; }
bool _DbgIsBeforeReport() { return BeforeReport; }
void _SetDbgIsEnable(bool Value) { Enabled = Value; }
void _SetDbgIsBeforeReport(bool Value) { BeforeReport = Value; }

}  // extern "C"
