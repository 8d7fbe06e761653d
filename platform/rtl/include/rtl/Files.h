#pragma once
// File names, folders and the host program's own file name. The path
// delimiter is "/"; functions that answer bool report failure that way and
// raise nothing unless they say so.
#include "rtl/Types.h"

inline constexpr char PathDelim = '/';
// The text of the error a folder that cannot be made raises.
inline constexpr char SCannotCreateDir[] = "Unable to create directory";

// Up to and including the last delimiter; empty without one.
String ExtractFilePath(const String& FileName);
// ExtractFilePath without its trailing delimiter, unless that delimiter is
// the root or follows another one ("/a" gives "/").
String ExtractFileDir(const String& FileName);
// After the last delimiter.
String ExtractFileName(const String& FileName);
// From the last "." of the name part, the dot included; empty without one.
String ExtractFileExt(const String& FileName);
// Replaces the extension (Extension carries its dot) or adds it.
String ChangeFileExt(const String& FileName, const String& Extension);
// An empty name gives "/".
String IncludeTrailingPathDelimiter(const String& S);
// Drops one trailing delimiter; "/" gives the empty text.
String ExcludeTrailingPathDelimiter(const String& S);
// The absolute name: a relative name is taken from the current directory;
// "." and ".." steps and repeated delimiters are resolved in the text
// (links are not followed, nothing need exist); a trailing delimiter stays.
// The empty name gives the empty text.
String ExpandFileName(const String& FileName);

// A regular file or any other entry that is not a directory.
bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
// A file (not a folder) that nobody may write, or that this process may
// not write: the user's protection, which replacing files respect.
bool FileIsReadOnly(const String& FileName);
// One folder level.
bool CreateDir(const String& Directory);
// The folder with all missing parents; True when it exists afterwards.
// An empty name raises EInOutError SCannotCreateDir.
bool ForceDirectories(const String& Directory);
bool DeleteFile(const String& FileName);
// Fails when NewName exists already.
bool RenameFile(const String& OldName, const String& NewName);
String GetCurrentDir();
bool SetCurrentDir(const String& Directory);

// The full file name of the running program (its folder is the console's
// folder), from /proc/self/exe unless SetHostExecutableName replaced it.
String HostExecutableName();
// Test seam: makes FileName the host program's file name for this process,
// so that a test can give the console its own folder; the empty text goes
// back to the real one.
void SetHostExecutableName(const String& FileName);
