#pragma once
// Reads the workbook stream of a .xls file (BIFF8, as Excel 97 and later
// and LibreOffice write it): sheets, cells, styles, merged areas, widths
// and heights. Raises EWorkbookError saying what is wrong.
#include <memory>
#include <span>

#include "exl/Workbook.h"

std::unique_ptr<TWorkbook> ReadXlsStream(std::span<const Byte> Stream);
