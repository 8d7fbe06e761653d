#include "exl/WorkbookFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "CompoundFile.h"
#include "Gsf.h"
#include "XlsReader.h"
#include "XlsWriter.h"
#include "XlsxWriter.h"
#include "exl/WorkbookError.h"
#include "rtl/Files.h"
#include "rtl/ReplacingFile.h"
#include "rtl/Strings.h"

namespace {

enum class TFileFormat { Xls, Xlsx, Xlsm };

TFileFormat FormatOf(const String& FileName) {
  String Extension = LowerCase(ExtractFileExt(FileName));
  if (Extension == ".xls") return TFileFormat::Xls;
  if (Extension == ".xlsx") return TFileFormat::Xlsx;
  if (Extension == ".xlsm") return TFileFormat::Xlsm;
  throw EWorkbookError("the extension \"" + ExtractFileExt(FileName) +
                       "\" names no workbook format (.xls, .xlsx, .xlsm)");
}

std::vector<Byte> ReadFile(const String& FileName) {
  if (DirectoryExists(FileName)) throw EWorkbookError("it is a folder");
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw EWorkbookError(FileExists(FileName) ? std::strerror(errno) : "the file does not exist");
  std::vector<Byte> Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (In.bad()) throw EWorkbookError(std::strerror(errno));
  return Data;
}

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
  try {
    TFileFormat Format = FormatOf(FileName);
    // The records first: what the format cannot hold fails before any file.
    std::vector<Byte> Stream;
    if (Format == TFileFormat::Xls) Stream = WriteXlsStream(Workbook);
    InitGsf();
    TReplacingFile File(FileName);
    {
      TGsfRef<GsfOutput> Sink(gsf_output_stdio_new_FILE(File.TemporaryName().c_str(), File.Stream(), TRUE));
      if (Format == TFileFormat::Xls) WriteWorkbookStream(Sink.get(), Stream);
      else WriteXlsx(Workbook, Sink.get(), Format == TFileFormat::Xlsm);
      CloseOutput(Sink.get());
    }
    File.Commit();
  } catch (const EWorkbookError& E) {
    throw EWorkbookError("Cannot write workbook \"" + FileName + "\": " + E.Message());
  } catch (const EOSError& E) {
    throw EWorkbookError("Cannot write workbook " + E.Message());
  }
}
