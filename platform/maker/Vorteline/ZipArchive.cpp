/*
 * Packs disk files into one zip through libzip: the sources are probed first, then queued under
 * unique names, and written out on close, with any failure raised as EMailError.
 */
#include "ZipArchive.h"

#include <zip.h>

#include <fstream>
#include <set>

#include "MailChecks.h"
#include "rtl/Files.h"
#include "rtl/Format.h"

namespace {

// Name, or Name numbered before its extension when Used already holds it.
String UnusedName(const String& Name, std::set<String>& Used) {
  String Result = Name;
  const size_t Dot = Name.rfind('.');
  const size_t Slash = Name.rfind('/');
  // A dot that starts the name or a path part is no extension: "a/.cfg" repeats as "a/.cfg (2)",
  // and "v1.2/log" as "v1.2/log (2)".
  const bool HasExtension = Dot != String::npos && Dot > 0 && (Slash == String::npos || Dot > Slash + 1);
  const String Stem = HasExtension ? Name.substr(0, Dot) : Name;
  const String Extension = HasExtension ? Name.substr(Dot) : String();
  // A numbered name may be taken too, so each candidate is tried: with "a.txt" and "a (2).txt"
  // used, "a.txt" becomes "a (3).txt".
  for (Integer N = 2; !Used.insert(Result).second; ++N)
    Result = Format("%s (%d)%s", {Stem, N, Extension});
  return Result;
}

String ArchiveError(const String& ArchiveName, zip_error_t* Error) {
  return "архив «" + ArchiveName + "» не записан: " + zip_error_strerror(Error);
}

}  // namespace

void WriteZip(const String& ArchiveName, const std::vector<TZipEntry>& Entries) {
  for (const TZipEntry& Entry : Entries)
    if (!std::ifstream(Entry.FileName, std::ios::binary))
      throw EMailError("файл «" + Entry.FileName + "» не читается");
  int Code = 0;
  zip_t* Archive = zip_open(ArchiveName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Code);
  if (!Archive) {
    zip_error_t Error;
    zip_error_init_with_code(&Error, Code);
    // The text is copied out before zip_error_fini releases it.
    const String Reason = ArchiveError(ArchiveName, &Error);
    zip_error_fini(&Error);
    throw EMailError(Reason);
  }
  std::set<String> Used;
  for (const TZipEntry& Entry : Entries) {
    zip_source_t* Source = zip_source_file(Archive, Entry.FileName.c_str(), 0, -1);
    if (!Source || zip_file_add(Archive, UnusedName(Entry.Name, Used).c_str(), Source,
                                ZIP_FL_ENC_UTF_8) < 0) {
      // The archive owns a source only once zip_file_add succeeds; until then it must be freed
      // here.
      if (Source) zip_source_free(Source);
      const String Reason = ArchiveError(ArchiveName, zip_get_error(Archive));
      zip_discard(Archive);
      throw EMailError(Reason);
    }
  }
  // The files are read here; until then nothing replaces the old archive.
  if (zip_close(Archive) < 0) {
    const String Reason = ArchiveError(ArchiveName, zip_get_error(Archive));
    // A failed zip_close leaves the handle open, so it is discarded, after its error was read.
    zip_discard(Archive);
    throw EMailError(Reason);
  }
}
