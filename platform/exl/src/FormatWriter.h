#pragma once
// What writes one file format: rows handed over as a report finishes them,
// then the whole file. A format that keeps no rows aside leaves them in
// the sheet until Finish.
#include <gsf/gsf.h>

#include <memory>

#include "exl/Workbook.h"

class TFormatWriter {
public:
  virtual ~TFormatWriter() = default;
  // Whether WriteRows takes rows out of the model.
  virtual bool WritesRowsAhead() const = 0;
  // Rows From..To of Sheet, all of them still held, go to the sheet's part.
  virtual void WriteRows(const TWorksheet& Sheet, Integer From, Integer To) = 0;
  // Writes the file: the rows written ahead, the rows still held, the rest.
  virtual void Finish(GsfOutput* Sink) = 0;
};

std::unique_ptr<TFormatWriter> NewXlsWriter(const TWorkbook& Workbook);
std::unique_ptr<TFormatWriter> NewXlsxWriter(const TWorkbook& Workbook, bool MacroEnabled);
