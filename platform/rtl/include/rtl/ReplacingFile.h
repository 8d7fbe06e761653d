#pragma once
// Replacing a file without ever leaving it half written. The new content
// goes into a temporary file in the target's own folder, is synced to disk
// and then renamed over the target in one step: until that rename the old
// file stays as it was. A read-only target is never replaced. Failures
// raise EOSError "<file name>: <the system's reason>".
#include <sys/types.h>

#include <cstdio>

#include "rtl/Types.h"

class TReplacingFile {
public:
  // Raises when Target is read-only or its folder takes no new file. A
  // symbolic link is followed: the file it names is the one replaced.
  explicit TReplacingFile(const String& Target);
  // Removes the temporary file unless it was committed.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  const String& TemporaryName() const { return FTemporary; }
  // A stdio stream on the temporary file for writers that need one; its
  // writes reach the file as those of Write do, and a failed one fails
  // Commit.
  FILE* Stream();
  void Write(const void* Data, size_t Size);
  // Appends the whole content of the file Source.
  void CopyFrom(const String& Source);
  // Syncs the file, gives it the target's permissions (or the usual ones
  // of a new file) and renames it over the target.
  void Commit();

private:
  friend struct TReplacingFileStream;

  String FTarget;
  String FTemporary;
  int FHandle = -1;
  FILE* FStream = nullptr;
  // The error of the stream's first failed write, 0 while none failed.
  int FStreamError = 0;
  bool FCommitted = false;
};

// Moves Source to Target, replacing Target: a rename where both lie on one
// file system, else a copy through a TReplacingFile and the removal of
// Source.
void MoveFileReplacing(const String& Source, const String& Target);
// Copies Source over Target through a TReplacingFile.
void CopyFileReplacing(const String& Source, const String& Target);

// Test seam: the system calls through which replacing files write and
// rename, so that a test can fill the disk or put folders on different
// file systems. nullptr puts back the system's own.
struct TFileReplaceCalls {
  ssize_t (*Write)(int Handle, const void* Data, size_t Size);
  int (*Rename)(const char* OldName, const char* NewName);
};
void SetFileReplaceCalls(const TFileReplaceCalls* Calls);
