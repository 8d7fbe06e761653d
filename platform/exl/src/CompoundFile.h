#pragma once
// .xls files are compound files whose "Workbook" stream holds the records.
#include <span>
#include <vector>

#include <gsf/gsf.h>

#include "rtl/Types.h"

// The workbook stream of a compound file. Raises EWorkbookError when the
// data is no compound file or holds no workbook of Excel 97 or later.
std::vector<Byte> ReadWorkbookStream(std::span<const Byte> File);
// A compound file holding Stream as its workbook stream.
void WriteWorkbookStream(GsfOutput* Sink, std::span<const Byte> Stream);
