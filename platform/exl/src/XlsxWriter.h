#pragma once
// Writes an Office Open XML workbook (.xlsx, or .xlsm with the
// macro-enabled content type and no macros) into a zip archive on Sink.
#include <gsf/gsf.h>

#include "exl/Workbook.h"

void WriteXlsx(const TWorkbook& Workbook, GsfOutput* Sink, bool MacroEnabled);
