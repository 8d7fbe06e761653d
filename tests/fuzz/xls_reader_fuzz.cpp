// Arbitrary bytes for the .xls reader: it must give a workbook or its own
// error, nothing else. Input that begins like a compound file is read as a
// whole file; anything else goes straight to the record reader, so that
// mutations reach the records without first breaking the container.
#include <cstdint>
#include <cstring>

#include "XlsReader.h"
#include "exl/WorkbookError.h"
#include "exl/WorkbookFiles.h"

// The container library leaks a directory entry of some malformed compound
// files inside gsf_infile_msole_new, out of the reader's reach; its frames
// show in a leak's stack only with the slow unwinder.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  static const Byte CompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  try {
    if (Size >= sizeof CompoundFile && std::memcmp(Data, CompoundFile, sizeof CompoundFile) == 0)
      LoadWorkbookFromMemory({Data, Size}, "fuzz.xls");
    else
      ReadXlsStream({Data, Size});
  } catch (const EWorkbookError&) {
  }
  return 0;
}
