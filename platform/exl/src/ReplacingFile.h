#pragma once
// A file written under a temporary name in its target's folder. Commit
// puts it in the target's place in one step; without a commit it is
// removed, and an existing target stays as it was.
#include <cstdio>

#include "rtl/Types.h"

class TReplacingFile {
public:
  // Raises EWorkbookError when the folder takes no new file.
  explicit TReplacingFile(const String& Target);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  FILE* Stream() const { return FStream; }
  const String& TemporaryName() const { return FTemporary; }
  // Flushes the data to disk, gives the file the target's permissions (or
  // the usual ones for a new file) and renames it over the target.
  void Commit();

private:
  String FTarget;
  String FTemporary;
  FILE* FStream = nullptr;
  bool FCommitted = false;
};
