#pragma once
// A zip archive of files, written with names that any unpacker shows as
// written: names beyond ASCII are marked as UTF-8.
#include <vector>

#include "rtl/Types.h"

struct TZipEntry {
  String FileName;  // the file on disk
  String Name;      // its name in the archive; "/" separates folders
};

// Writes a new archive at ArchiveName holding the entries in order; a name
// met a second time gets " (2)", " (3)", ... before its extension. An archive
// already there is replaced only by a complete one. Raises EMailError naming
// a file that cannot be read or the archive that cannot be written.
void WriteZip(const String& ArchiveName, const std::vector<TZipEntry>& Entries);
