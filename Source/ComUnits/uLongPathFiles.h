#pragma once
// The file operations on report folders: moving, copying, deleting, folder
// creation and tests, unique names and full and network names. Names are
// absolute; a name has no other long form than itself. Operations that
// answer a Boolean report failure that way and raise nothing.
#include <functional>
#include <vector>

#include "rtl/Types.h"

// Moves or renames, replacing an existing NewName; a file on another
// volume is copied and then removed. A replaced file is only ever swapped
// whole for a complete one, and a read-only one is not replaced.
bool LongMoveFile(const String& OldName, const String& NewName);
// One folder level; its parent must exist.
bool LongCreateDir(const String& Dir);
// Dir with every missing parent; answers whether Dir exists afterwards.
// An empty name raises EInOutError.
bool LongForceDirectories(const String& Dir);
bool LongDirectoryExists(const String& Name);
// Any entry that is not a folder, whatever its time stamps.
bool LongFileExists(const String& Name);
// Deletes the file named by Name with surrounding blanks trimmed; a
// read-only file is kept.
bool LongDeleteFile(const String& Name);
// With FailIfExists an existing Target makes the copy fail; otherwise it is
// replaced as LongMoveFile replaces it.
bool LongCopyFile(const String& Source, const String& Target, bool FailIfExists);
// Copies the files of the comma text Sources to those of Targets, pair by
// pair, creating each target's folder and overwriting existing targets.
// Answers for every source, in order, whether it was copied. Targets needs
// an entry for every source (EListError otherwise).
std::vector<bool> LongCopyFiles(const String& Sources, const String& Targets);
// FileName when Taken says it is free, else the first free one of
// <base>0<ext>, <base>1<ext>, ...
String FirstFreeFileName(const String& FileName, const std::function<bool(const String&)>& Taken);
// FileName when no such file exists, else the first free one of
// <base>0<ext>, <base>1<ext>, ...
String GetUniqueFileName(const String& FileName);
// The full path name of Name; empty when it cannot be made.
String LongExpandFileName(const String& Name);
// LongExpandFileName, then its network form.
String LongExpandUNCFileName(const String& Name);
// The network form of Path when it lies on a network share, else Path.
String DriveToUNCName(const String& Path);

// Answers the network form of Path, or Path itself when it has none.
using TNetworkNameResolver = String (*)(const String& Path);
// Test seam; nullptr puts back the default, which answers every path itself.
void SetNetworkNameResolver(TNetworkNameResolver Resolver);
