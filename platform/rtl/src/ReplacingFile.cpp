#include "rtl/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace {

const TFileReplaceCalls SystemCalls{&::write, &::rename};
const TFileReplaceCalls* Calls = &SystemCalls;

// Writes all of Data; false with errno set when the system refuses.
bool WriteAll(int Handle, const char* Data, size_t Size) {
  while (Size > 0) {
    const ssize_t Written = Calls->Write(Handle, Data, Size);
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) {
      if (Written == 0) errno = EIO;
      return false;
    }
    Data += Written;
    Size -= static_cast<size_t>(Written);
  }
  return true;
}

// The same rule whether the replacement is a rename or a copy.
void CheckReplaceable(const String& Target) {
  if (FileIsReadOnly(Target)) throw EOSError(Target + ": the file is read-only", EACCES);
}

String FollowLink(const String& Name) {
  struct stat Info;
  if (::lstat(Name.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Name;
  char Resolved[PATH_MAX];
  return ::realpath(Name.c_str(), Resolved) ? String(Resolved) : Name;
}

mode_t NewFileMode() {
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
}

// So that the rename itself survives a crash. Not every file system syncs
// folders; that is no error.
void SyncFolder(const String& FileName) {
  const String Folder = ExtractFileDir(FileName);
  const int Handle = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (Handle < 0) return;
  ::fsync(Handle);
  ::close(Handle);
}

}  // namespace

// The functions of Stream: the cookie is the replacing file. stdio takes a
// failure as -1 with errno set.
struct TReplacingFileStream {
  static ssize_t Write(void* Cookie, const char* Data, size_t Size) {
    auto* File = static_cast<TReplacingFile*>(Cookie);
    if (WriteAll(File->FHandle, Data, Size)) return static_cast<ssize_t>(Size);
    if (!File->FStreamError) File->FStreamError = errno;
    return -1;
  }
  static int Seek(void* Cookie, off64_t* Offset, int Whence) {
    const off64_t At = ::lseek64(static_cast<TReplacingFile*>(Cookie)->FHandle, *Offset, Whence);
    if (At < 0) return -1;
    *Offset = At;
    return 0;
  }
  static int Close(void*) { return 0; }  // the handle stays the file's
};

TReplacingFile::TReplacingFile(const String& Target) : FTarget(FollowLink(Target)) {
  CheckReplaceable(FTarget);
  // Hidden, and short enough for a target whose own name is as long as a name may be.
  String Pattern = ExtractFilePath(FTarget) + "." + ExtractFileName(FTarget).substr(0, 200) + ".XXXXXX";
  FHandle = ::mkstemp(Pattern.data());
  if (FHandle < 0) RaiseLastOSError(FTarget);
  FTemporary = Pattern;
}

TReplacingFile::~TReplacingFile() {
  if (FStream) std::fclose(FStream);
  if (FHandle >= 0) ::close(FHandle);
  if (!FCommitted) ::unlink(FTemporary.c_str());
}

FILE* TReplacingFile::Stream() {
  if (!FStream) {
    const cookie_io_functions_t Functions{nullptr, &TReplacingFileStream::Write, &TReplacingFileStream::Seek,
                                          &TReplacingFileStream::Close};
    FStream = ::fopencookie(this, "wb", Functions);
    if (!FStream) RaiseLastOSError(FTarget);
  }
  return FStream;
}

void TReplacingFile::Write(const void* Data, size_t Size) {
  if (!WriteAll(FHandle, static_cast<const char*>(Data), Size)) RaiseLastOSError(FTarget);
}

void TReplacingFile::CopyFrom(const String& Source) {
  const int From = ::open(Source.c_str(), O_RDONLY);
  if (From < 0) RaiseLastOSError(Source);
  char Buffer[65536];
  for (;;) {
    const ssize_t Count = ::read(From, Buffer, sizeof Buffer);
    if (Count < 0 && errno == EINTR) continue;
    if (Count < 0 || (Count > 0 && !WriteAll(FHandle, Buffer, static_cast<size_t>(Count)))) {
      const int Code = errno;
      ::close(From);
      errno = Code;
      RaiseLastOSError(Count < 0 ? Source : FTarget);
    }
    if (Count == 0) break;
  }
  ::close(From);
}

void TReplacingFile::Commit() {
  if (FStream) {
    // A writer may not have looked at what its writes answered.
    const bool Flushed = std::fflush(FStream) == 0 && !FStreamError;
    std::fclose(FStream);
    FStream = nullptr;
    if (!Flushed) {
      if (FStreamError) errno = FStreamError;
      RaiseLastOSError(FTarget);
    }
  }
  struct stat Existing;
  const mode_t Mode = ::stat(FTarget.c_str(), &Existing) == 0 ? (Existing.st_mode & 07777) : NewFileMode();
  if (::fsync(FHandle) != 0 || ::fchmod(FHandle, Mode) != 0) RaiseLastOSError(FTarget);
  const int Handle = FHandle;
  FHandle = -1;
  if (::close(Handle) != 0) RaiseLastOSError(FTarget);
  CheckReplaceable(FTarget);
  if (Calls->Rename(FTemporary.c_str(), FTarget.c_str()) != 0) RaiseLastOSError(FTarget);
  FCommitted = true;
  SyncFolder(FTarget);
}

void CopyFileReplacing(const String& Source, const String& Target) {
  TReplacingFile File(Target);
  File.CopyFrom(Source);
  File.Commit();
}

void MoveFileReplacing(const String& Source, const String& Target) {
  const String Into = FollowLink(Target);
  CheckReplaceable(Into);
  // The file moved in must be on disk before it takes the old one's place.
  const int Handle = ::open(Source.c_str(), O_RDONLY);
  if (Handle < 0) RaiseLastOSError(Source);
  const bool Synced = ::fsync(Handle) == 0;
  const int Code = errno;
  ::close(Handle);
  if (!Synced) {
    errno = Code;
    RaiseLastOSError(Source);
  }
  if (Calls->Rename(Source.c_str(), Into.c_str()) == 0) {
    SyncFolder(Into);
    return;
  }
  if (errno != EXDEV) RaiseLastOSError(Into);
  CopyFileReplacing(Source, Into);
  if (::unlink(Source.c_str()) != 0) RaiseLastOSError(Source);
}

void SetFileReplaceCalls(const TFileReplaceCalls* Replacement) {
  Calls = Replacement ? Replacement : &SystemCalls;
}
