#pragma once
// .xls files are compound files whose "Workbook" stream holds the records.
#include <functional>
#include <span>
#include <vector>

#include <gsf/gsf.h>

#include "rtl/Types.h"

// The workbook stream of a compound file. Raises EWorkbookError when the
// data is no compound file or holds no workbook of Excel 97 or later.
std::vector<Byte> ReadWorkbookStream(std::span<const Byte> File);
// A compound file whose workbook stream is what Write puts out on the
// stream it is given.
void WriteWorkbookStream(GsfOutput* Sink, const std::function<void(GsfOutput* Stream)>& Write);
