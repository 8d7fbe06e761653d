/*
 * Moves the records of an .xls workbook into and out of the compound file around them, by way of
 * libgsf. Reading takes a file already in memory and returns the whole stream; writing lends the
 * open stream to a callback.
 */
#include "CompoundFile.h"

#include "Gsf.h"
#include "exl/WorkbookError.h"

std::vector<Byte> ReadWorkbookStream(std::span<const Byte> File) {
  InitGsf();
  TGsfRef<GsfInput> Source(gsf_input_memory_new(File.data(), static_cast<gsf_off_t>(File.size()), FALSE));
  GError* Error = nullptr;
  TGsfRef<GsfInfile> Root(gsf_infile_msole_new(Source.get(), &Error));
  if (!Root) throw EWorkbookError("it is not an Excel workbook (" + GsfErrorText(Error) + ")");
  TGsfRef<GsfInput> Stream(gsf_infile_child_by_name(Root.get(), "Workbook"));
  if (!Stream) {
    TGsfRef<GsfInput> Old(gsf_infile_child_by_name(Root.get(), "Book"));
    throw EWorkbookError(Old ? "the workbook is in the Excel 5/95 format, which is not read"
                             : "the file holds no workbook stream");
  }
  gsf_off_t Size = gsf_input_size(Stream.get());
  // The size is a claim of the file itself, so it is held against the file's length before a
  // buffer that large is allocated.
  if (Size < 0 || static_cast<std::uint64_t>(Size) > File.size())
    throw EWorkbookError("the workbook stream has an impossible size");
  std::vector<Byte> Data(static_cast<size_t>(Size));
  if (Size > 0 && !gsf_input_read(Stream.get(), Data.size(), Data.data()))
    throw EWorkbookError("the workbook stream cannot be read");
  return Data;
}

void WriteWorkbookStream(GsfOutput* Sink, const std::function<void(GsfOutput* Stream)>& Write) {
  InitGsf();
  TGsfRef<GsfOutfile> Root(gsf_outfile_msole_new(Sink));
  TGsfRef<GsfOutput> Child(gsf_outfile_new_child(Root.get(), "Workbook", FALSE));
  Write(Child.get());
  // The child closes before its container, whose directory records the stream.
  CloseOutput(Child.get());
  CloseOutput(GSF_OUTPUT(Root.get()));
}
