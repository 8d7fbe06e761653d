#pragma once
// Replacing files as on a target folder that lies on another, nearly full
// file system: a rename between two folders fails as across file systems,
// and writes into files of the full folder stop with "No space left on
// device" once Room bytes are written. In force while the object lives.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "rtl/Files.h"
#include "rtl/ReplacingFile.h"

class TFileFaults {
public:
  explicit TFileFaults(std::string FullFolder, size_t Room = std::numeric_limits<size_t>::max()) {
    Folder() = IncludeTrailingPathDelimiter(FullFolder);
    Left() = Room;
    SetFileReplaceCalls(&Calls);
  }
  ~TFileFaults() { SetFileReplaceCalls(nullptr); }
  TFileFaults(const TFileFaults&) = delete;
  TFileFaults& operator=(const TFileFaults&) = delete;

private:
  static std::string& Folder() {
    static std::string Name;
    return Name;
  }
  static size_t& Left() {
    static size_t Bytes;
    return Bytes;
  }
  static bool InFullFolder(int Handle) {
    char Name[4096];
    const ssize_t Length = ::readlink(("/proc/self/fd/" + std::to_string(Handle)).c_str(), Name, sizeof Name);
    return Length > 0 && ExtractFilePath(std::string(Name, Length)) == Folder();
  }
  static ssize_t Write(int Handle, const void* Data, size_t Size) {
    if (!InFullFolder(Handle)) return ::write(Handle, Data, Size);
    if (Left() == 0) {
      errno = ENOSPC;
      return -1;
    }
    const ssize_t Written = ::write(Handle, Data, std::min(Size, Left()));
    if (Written > 0) Left() -= static_cast<size_t>(Written);
    return Written;
  }
  static int Rename(const char* OldName, const char* NewName) {
    if (ExtractFilePath(OldName) != ExtractFilePath(NewName)) {
      errno = EXDEV;
      return -1;
    }
    return std::rename(OldName, NewName);
  }

  static constexpr TFileReplaceCalls Calls{&Write, &Rename};
};
