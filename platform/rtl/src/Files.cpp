#include "rtl/Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "rtl/Exceptions.h"

namespace {

// Position of the last delimiter (or of a "." of the name part when
// WithDot), npos when none.
std::size_t LastDelimiterPos(const String& FileName, bool WithDot) {
  // Looking for both characters at once keeps dots in directory names out: in a.b/c the last hit
  // is the slash, so there is no extension.
  return FileName.find_last_of(WithDot ? "./" : "/");
}

bool Stat(const String& Name, struct stat& Info) {
  return !Name.empty() && ::stat(Name.c_str(), &Info) == 0;
}

String& HostExecutableOverride() {
  // Created on first use, so other static initialisers can already call this.
  static String Name;
  return Name;
}

}  // namespace

String ExtractFilePath(const String& FileName) {
  const auto P = LastDelimiterPos(FileName, false);
  return P == String::npos ? String() : FileName.substr(0, P + 1);
}

String ExtractFileDir(const String& FileName) {
  auto P = LastDelimiterPos(FileName, false);
  if (P == String::npos) return String();
  // Drops the delimiter but keeps the root: /a/b gives /a, while /a gives /.
  if (P > 0 && FileName[P - 1] != PathDelim) --P;
  return FileName.substr(0, P + 1);
}

String ExtractFileName(const String& FileName) {
  const auto P = LastDelimiterPos(FileName, false);
  return P == String::npos ? FileName : FileName.substr(P + 1);
}

// The dot belongs to the extension: x.tar.gz gives .gz, and .profile is all extension.
String ExtractFileExt(const String& FileName) {
  const auto P = LastDelimiterPos(FileName, true);
  return P != String::npos && FileName[P] == '.' ? FileName.substr(P) : String();
}

// Extension is appended as given, so it must bring its own dot.
String ChangeFileExt(const String& FileName, const String& Extension) {
  const auto P = LastDelimiterPos(FileName, true);
  const bool HasExt = P != String::npos && FileName[P] == '.';
  return (HasExt ? FileName.substr(0, P) : FileName) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) {
  return !S.empty() && S.back() == PathDelim ? S : S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
  return !S.empty() && S.back() == PathDelim ? S.substr(0, S.size() - 1) : S;
}

// Works on the text alone, so symbolic links are not resolved and the file need not exist.
// /a/./b/../c/ becomes /a/c/.
String ExpandFileName(const String& FileName) {
  if (FileName.empty()) return String();
  const String Full = FileName.front() == PathDelim
                          ? FileName
                          : IncludeTrailingPathDelimiter(GetCurrentDir()) + FileName;
  std::vector<String> Steps;
  std::size_t Pos = 0;
  while (Pos <= Full.size()) {
    std::size_t End = Full.find(PathDelim, Pos);
    if (End == String::npos) End = Full.size();
    const String Step = Full.substr(Pos, End - Pos);
    if (Step == "..") {
      // A ".." at the root has nothing to take back and is dropped.
      if (!Steps.empty()) Steps.pop_back();
    } else if (!Step.empty() && Step != ".") {
      Steps.push_back(Step);
    }
    Pos = End + 1;
  }
  String Result;
  for (const String& Step : Steps) Result += PathDelim + Step;
  if (Result.empty() || Full.back() == PathDelim) Result += PathDelim;
  return Result;
}

bool FileExists(const String& FileName) {
  struct stat Info;
  return Stat(FileName, Info) && !S_ISDIR(Info.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat Info;
  return Stat(Directory, Info) && S_ISDIR(Info.st_mode);
}

bool FileIsReadOnly(const String& FileName) {
  struct stat Info;
  if (!Stat(FileName, Info) || S_ISDIR(Info.st_mode)) return false;
  return (Info.st_mode & 0222) == 0 || ::access(FileName.c_str(), W_OK) != 0;
}

bool CreateDir(const String& Directory) {
  return !Directory.empty() && ::mkdir(Directory.c_str(), 0777) == 0;
}

// Makes the parents first: /a/b leads to /a/ and then to /, which is empty without its delimiter
// and ends the recursion.
bool ForceDirectories(const String& Directory) {
  if (Directory.empty()) throw EInOutError(SCannotCreateDir);
  const String Dir = ExcludeTrailingPathDelimiter(Directory);
  if (Dir.empty() || DirectoryExists(Dir)) return true;
  const String Parent = ExtractFilePath(Dir);
  if (!Parent.empty() && !ForceDirectories(Parent)) return false;
  // Another process may have made it meanwhile.
  return CreateDir(Dir) || DirectoryExists(Dir);
}

bool DeleteFile(const String& FileName) {
  return !FileName.empty() && ::unlink(FileName.c_str()) == 0;
}

bool RenameFile(const String& OldName, const String& NewName) {
  struct stat Info;
  // rename would silently replace an existing file, so a taken NewName is refused. lstat also sees
  // a link whose target is gone.
  if (OldName.empty() || NewName.empty() || ::lstat(NewName.c_str(), &Info) == 0) return false;
  return std::rename(OldName.c_str(), NewName.c_str()) == 0;
}

String GetCurrentDir() {
  std::vector<char> Buffer(4096);
  while (::getcwd(Buffer.data(), Buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles and tries again; other errors give an
    // empty string.
    if (errno != ERANGE) return String();
    Buffer.resize(Buffer.size() * 2);
  }
  return Buffer.data();
}

bool SetCurrentDir(const String& Directory) {
  return !Directory.empty() && ::chdir(Directory.c_str()) == 0;
}

String HostExecutableName() {
  // A name set through SetHostExecutableName wins; setting an empty one brings back the lookup.
  if (!HostExecutableOverride().empty()) return HostExecutableOverride();
  std::vector<char> Buffer(4096);
  for (;;) {
    const ssize_t Length = ::readlink("/proc/self/exe", Buffer.data(), Buffer.size());
    if (Length < 0) return String();
    // readlink adds no NUL and cuts without an error, so a completely filled buffer may hold only
    // part of the path and is enlarged.
    if (static_cast<std::size_t>(Length) < Buffer.size()) return String(Buffer.data(), Length);
    Buffer.resize(Buffer.size() * 2);
  }
}

void SetHostExecutableName(const String& FileName) { HostExecutableOverride() = FileName; }
