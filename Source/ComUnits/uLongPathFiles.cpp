#include "uLongPathFiles.h"

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/ReplacingFile.h"
#include "rtl/Strings.h"

namespace {

TNetworkNameResolver NetworkNameResolver = nullptr;

template <class F>
bool Succeeds(F Operation) {
  try {
    Operation();
    return true;
  } catch (const EOSError&) {
    return false;
  }
}

}  // namespace

bool LongMoveFile(const String& OldName, const String& NewName) {
  return Succeeds([&] { MoveFileReplacing(OldName, NewName); });
}

bool LongCreateDir(const String& Dir) { return CreateDir(Dir); }

bool LongForceDirectories(const String& Dir) {
  if (Dir.empty()) throw EInOutError(SCannotCreateDir);
  const String Folder = ExcludeTrailingPathDelimiter(Dir);
  // Nothing is left when Dir was just a delimiter, which names the root.
  if (Folder.empty()) return LongDirectoryExists(String(1, PathDelim));
  if (LongDirectoryExists(Folder)) return true;
  // A folder with nothing above it to make first is there or not.
  const String Parent = ExtractFilePath(Folder);
  if (Parent.empty() || Parent == Folder) return false;
  // The recursion makes parents first: for /a/b/c with only /a present it creates /a/b, then
  // /a/b/c.
  return LongForceDirectories(Parent) && LongCreateDir(Folder);
}

bool LongDirectoryExists(const String& Name) { return DirectoryExists(Name); }

bool LongFileExists(const String& Name) { return FileExists(Name); }

bool LongDeleteFile(const String& Name) {
  const String File = Trim(Name);
  return !FileIsReadOnly(File) && DeleteFile(File);
}

bool LongCopyFile(const String& Source, const String& Target, bool FailIfExists) {
  if (FailIfExists && LongFileExists(Target)) return false;
  return Succeeds([&] { CopyFileReplacing(Source, Target); });
}

std::vector<bool> LongCopyFiles(const String& Sources, const String& Targets) {
  TStringList SourceList;
  SourceList.SetCommaText(Sources);
  TStringList TargetList;
  TargetList.SetCommaText(Targets);
  std::vector<bool> Copied;
  for (Integer i = 0; i < SourceList.Count(); ++i) {
    // A missing entry raises here, and the pairs before it stay copied.
    const String Target = TargetList.Strings(i);
    // A failed pair is recorded as False and the loop goes on. Each target needs a folder part,
    // because LongForceDirectories raises on an empty name.
    Copied.push_back(LongForceDirectories(ExtractFilePath(Target)) &&
                     LongCopyFile(SourceList.Strings(i), Target, false));
  }
  return Copied;
}

String FirstFreeFileName(const String& FileName, const std::function<bool(const String&)>& Taken) {
  const String Ext = ExtractFileExt(FileName);
  const String Base = FileName.substr(0, FileName.size() - Ext.size());
  String Candidate = FileName;
  for (Integer i = 0; Taken(Candidate); ++i) Candidate = Base + IntToStr(i) + Ext;
  return Candidate;
}

String GetUniqueFileName(const String& FileName) { return FirstFreeFileName(FileName, LongFileExists); }

String LongExpandFileName(const String& Name) { return ExpandFileName(Name); }

String LongExpandUNCFileName(const String& Name) {
  const String Full = LongExpandFileName(Name);
  return Full.empty() ? Full : DriveToUNCName(Full);
}

String DriveToUNCName(const String& Path) {
  return NetworkNameResolver ? NetworkNameResolver(Path) : Path;
}

void SetNetworkNameResolver(TNetworkNameResolver Resolver) { NetworkNameResolver = Resolver; }
