/*
 * Creates a uniquely named file beside the target with mkstemp, lends its stream to the caller and
 * renames it on commit. The constructor either ends with an open stream and a name to clean up, or
 * throws with nothing left on disk. Commit closes the stream, so all writing must be finished
 * before it.
 */
#include "ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exl/WorkbookError.h"
#include "rtl/Files.h"

namespace {

String SystemError() { return std::strerror(errno); }

// umask can only be read by setting it, so it is set and put back. A mask of 022 gives 0644.
mode_t NewFileMode() {
  mode_t Mask = umask(0);
  umask(Mask);
  return 0666 & ~Mask;
}

}  // namespace

TReplacingFile::TReplacingFile(const String& Target) : FTarget(Target) {
  String Folder = ExtractFilePath(Target);
  String Pattern = Folder + "." + ExtractFileName(Target) + ".XXXXXX";
  int Handle = mkstemp(Pattern.data());
  if (Handle < 0) throw EWorkbookError("cannot create a file in the folder \"" + Folder + "\": " + SystemError());
  FTemporary = Pattern;
  FStream = fdopen(Handle, "wb");
  if (!FStream) {
    // Taken before close and unlink, which may overwrite errno.
    String Why = SystemError();
    close(Handle);
    unlink(FTemporary.c_str());
    throw EWorkbookError("cannot write \"" + FTemporary + "\": " + Why);
  }
}

TReplacingFile::~TReplacingFile() {
  if (FStream) fclose(FStream);
  if (!FCommitted) unlink(FTemporary.c_str());
}

void TReplacingFile::Commit() {
  struct stat Existing;
  mode_t Mode = stat(FTarget.c_str(), &Existing) == 0 ? (Existing.st_mode & 07777) : NewFileMode();
  // The sync precedes the rename, so the target's name does not come to stand for data still in
  // memory. mkstemp made the file 0600, hence fchmod.
  bool Written = fflush(FStream) == 0 && fsync(fileno(FStream)) == 0 && fchmod(fileno(FStream), Mode) == 0;
  String Why = Written ? String() : SystemError();
  // Closes even after a failed write, but then the first reason is the one reported.
  if (fclose(FStream) != 0 && Written) {
    Written = false;
    Why = SystemError();
  }
  // Keeps the destructor from closing the stream again when a throw follows.
  FStream = nullptr;
  if (!Written) throw EWorkbookError("cannot write \"" + FTemporary + "\": " + Why);
  if (rename(FTemporary.c_str(), FTarget.c_str()) != 0)
    throw EWorkbookError("cannot replace the file: " + SystemError());
  FCommitted = true;
}
