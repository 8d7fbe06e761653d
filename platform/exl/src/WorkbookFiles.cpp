/*
 * Loads .xls workbooks from disk or memory and saves .xls, .xlsx and .xlsm ones, the extension
 * choosing the writer. SaveWorkbook writes a workbook in one go; TWorkbookWriter takes rows in
 * portions through WriteRows, dropping them from memory, until Commit completes the file. Both end
 * in WriteFile. ReadFile throws the bare reason of a failure, and its caller puts the file name
 * before it.
 */
#include "exl/WorkbookFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "CompoundFile.h"
#include "Gsf.h"
#include "FormatWriter.h"
#include "XlsReader.h"
#include "exl/WorkbookError.h"
#include "rtl/Files.h"
#include "rtl/ReplacingFile.h"
#include "rtl/Strings.h"

namespace {

String CannotWrite(const String& FileName) { return "Cannot write workbook \"" + FileName + "\": "; }

std::unique_ptr<TFormatWriter> FormatWriterFor(const TWorkbook& Workbook, const String& FileName) {
  String Extension = LowerCase(ExtractFileExt(FileName));
  if (Extension == ".xls") return NewXlsWriter(Workbook);
  if (Extension == ".xlsx" || Extension == ".xlsm") return NewXlsxWriter(Workbook, Extension == ".xlsm");
  throw EWorkbookError(CannotWrite(FileName) + "the extension \"" + ExtractFileExt(FileName) +
                       "\" names no workbook format (.xls, .xlsx, .xlsm)");
}

void WriteFile(TFormatWriter& Format, const String& FileName) {
  try {
    InitGsf();
    TReplacingFile File(FileName);
    {
      // TRUE keeps the FILE open when the sink closes, since it belongs to File, which still has
      // to commit it.
      TGsfRef<GsfOutput> Sink(gsf_output_stdio_new_FILE(File.TemporaryName().c_str(), File.Stream(), TRUE));
      Format.Finish(Sink.get());
      CloseOutput(Sink.get());
    }
    // The sink is closed and released by now; an exception while writing skips this step.
    File.Commit();
  } catch (const EWorkbookError& E) {
    throw EWorkbookError(CannotWrite(FileName) + E.Message());
  } catch (const EOSError& E) {
    throw EWorkbookError("Cannot write workbook " + E.Message());
  }
}

std::vector<Byte> ReadFile(const String& FileName) {
  // On Linux a folder can be opened as a file and fails only when read, so it is told apart first.
  if (DirectoryExists(FileName)) throw EWorkbookError("it is a folder");
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw EWorkbookError(FileExists(FileName) ? std::strerror(errno) : "the file does not exist");
  std::vector<Byte> Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (In.bad()) throw EWorkbookError(std::strerror(errno));
  return Data;
}

// The size test comes first, so data shorter than four bytes is never indexed.
bool IsZip(std::span<const Byte> Data) {
  return Data.size() >= 4 && Data[0] == 'P' && Data[1] == 'K' && Data[2] == 3 && Data[3] == 4;
}

}  // namespace

std::unique_ptr<TWorkbook> LoadWorkbook(const String& FileName) {
  std::vector<Byte> Data;
  try {
    Data = ReadFile(FileName);
  } catch (const EWorkbookError& E) {
    throw EWorkbookError("Cannot read workbook \"" + FileName + "\": " + E.Message());
  }
  // Stands outside the try block, as it puts the name before its own errors; inside, they would
  // carry it twice.
  return LoadWorkbookFromMemory(Data, FileName);
}

std::unique_ptr<TWorkbook> LoadWorkbookFromMemory(std::span<const Byte> Data, const String& Name) {
  try {
    if (IsZip(Data)) throw EWorkbookError("only Excel 97-2003 workbooks (.xls) are read");
    return ReadXlsStream(ReadWorkbookStream(Data));
  } catch (const EWorkbookError& E) {
    throw EWorkbookError("Cannot read workbook \"" + Name + "\": " + E.Message());
  }
}

void SaveWorkbook(const TWorkbook& Workbook, const String& FileName) {
  WriteFile(*FormatWriterFor(Workbook, FileName), FileName);
}

TWorkbookWriter::TWorkbookWriter(TWorkbook& Workbook, const String& FileName)
    : FWorkbook(Workbook), FFileName(FileName), FFormat(FormatWriterFor(Workbook, FileName)) {}

TWorkbookWriter::~TWorkbookWriter() = default;

void TWorkbookWriter::WriteRows(TWorksheet& Sheet, Integer Through) {
  if (Through <= Sheet.WrittenRows()) return;
  try {
    FFormat->WriteRows(Sheet, Sheet.WrittenRows() + 1, Through);
  } catch (const EWorkbookError& E) {
    throw EWorkbookError(CannotWrite(FFileName) + E.Message());
  }
  // Reached only once the rows are written; after an error they stay in memory.
  Sheet.ForgetRows(Through);
}

void TWorkbookWriter::Commit() {
  // The rows are all in: what is left reads the texts in order, and the
  // lookup of texts would only add to the peak of the writing.
  FWorkbook.DropTextIndex();
  WriteFile(*FFormat, FFileName);
}
