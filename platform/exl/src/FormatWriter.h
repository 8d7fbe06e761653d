#pragma once
// What writes one file format: rows handed over as a report finishes them,
// kept aside in the format's records, then the whole file.
#include <gsf/gsf.h>

#include <memory>

#include "exl/Workbook.h"

class TFormatWriter {
public:
  virtual ~TFormatWriter() = default;
  // Rows From..To of Sheet, all of them still held, go to the sheet's part.
  virtual void WriteRows(const TWorksheet& Sheet, Integer From, Integer To) = 0;
  // Writes the file: the rows written ahead, the rows still held, the rest.
  virtual void Finish(GsfOutput* Sink) = 0;
};

// .xls (BIFF8). Raises EWorkbookError for what the format cannot hold: a
// sheet of more than 65,536 rows or 256 columns, more than 4,000 cell
// styles, a text of more than 32,767 characters. A formula outside the
// language of Formula.h is written as its cached result.
std::unique_ptr<TFormatWriter> NewXlsWriter(const TWorkbook& Workbook);
// An Office Open XML workbook: .xlsx, or .xlsm with the macro-enabled
// content type and no macros.
std::unique_ptr<TFormatWriter> NewXlsxWriter(const TWorkbook& Workbook, bool MacroEnabled);
