#pragma once
// Writes the workbook stream of a .xls file (BIFF8). Raises EWorkbookError
// for what the format cannot hold: a sheet of more than 65,536 rows or 256
// columns, more than 4,000 cell styles, a text of more than 32,767
// characters. A formula outside the language of Formula.h is written as its
// cached result.
#include <vector>

#include "exl/Workbook.h"

std::vector<Byte> WriteXlsStream(const TWorkbook& Workbook);
