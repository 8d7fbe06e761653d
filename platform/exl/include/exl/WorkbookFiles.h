#pragma once
// Workbook files. .xls files (Excel 97-2003) are read; .xls, .xlsx and
// .xlsm files are written, the format chosen by the file's extension in
// any case. Errors raise EWorkbookError naming the file and what is wrong.
#include <memory>
#include <span>

#include "exl/Workbook.h"

std::unique_ptr<TWorkbook> LoadWorkbook(const String& FileName);
// The bytes of a .xls file; Name stands for the file in messages.
std::unique_ptr<TWorkbook> LoadWorkbookFromMemory(std::span<const Byte> Data, const String& Name);

// Writes through a temporary file in the target's folder, renamed over the
// target only when complete: a failure never leaves a partial file, and an
// existing target stays as it was.
void SaveWorkbook(const TWorkbook& Workbook, const String& FileName);

class TFormatWriter;

// Saves a workbook whose rows are handed over as they are finished, so
// that a large sheet need not be held whole: the rows go to a temporary
// file and leave the sheet (TWorksheet::WrittenRows). Shared texts and
// styles are numbered in the order rows reach the writer: with the sheets
// handed over in their order, the file is what SaveWorkbook would write.
// It appears only at Commit.
class TWorkbookWriter {
public:
  // Raises EWorkbookError for an extension that names no format.
  TWorkbookWriter(TWorkbook& Workbook, const String& FileName);
  ~TWorkbookWriter();
  TWorkbookWriter(const TWorkbookWriter&) = delete;
  TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;

  // Rows of Sheet up to Through are final; rows written already are skipped.
  void WriteRows(TWorksheet& Sheet, Integer Through);
  void Commit();

private:
  TWorkbook& FWorkbook;
  String FFileName;
  std::unique_ptr<TFormatWriter> FFormat;
};
