#pragma once
// INI files with the platform's profile-file semantics. The object records
// the file name only: every call reads or writes the file on disk, so an
// edit made while the program runs is seen by the next read, and two
// programs writing the same file each win for the keys they write last.
//
// Reading: a missing file, section or key gives the default; section and
// key names compare case-insensitively (Latin and Cyrillic); blanks around
// lines, keys and values are dropped; a value enclosed in matching double
// or single quotes loses them; a line starting with ";" is a comment; any
// other line that holds no "=" and is no "[section]" is skipped. Where a
// section or key occurs twice, the first one counts. An unreadable file
// reads as empty.
//
// Writing: the file and the section are created when absent; the rest of
// the file stays as it was (order, other sections, comments, line breaks).
// Files are UTF-8. A write replaces the file by a complete new one, so a
// failed write leaves it as it was; a read-only file is not written. A
// failed write raises EInOutError "Unable to write to <file name>", with
// ": <the system's reason>" when there is one.
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/Object.h"
#include "rtl/Types.h"

class TIniFile : public TObject {
  RTL_CLASS(TIniFile, TObject)
public:
  explicit TIniFile(String FileName) : FFileName(std::move(FileName)) {}

  const String& FileName() const { return FFileName; }

  String ReadString(const String& Section, const String& Ident, const String& Default) const;
  void WriteString(const String& Section, const String& Ident, const String& Value);
  // StrToIntDef of the text.
  Integer ReadInteger(const String& Section, const String& Ident, Integer Default) const;
  void WriteInteger(const String& Section, const String& Ident, Integer Value);
  // Read as an integer: 0 is False, any other integer True; a text that is
  // no integer ("True" too) gives the default. Written as "1" or "0".
  bool ReadBool(const String& Section, const String& Ident, bool Default) const;
  void WriteBool(const String& Section, const String& Ident, bool Value);
  // "." is the decimal separator whatever FormatSettings says.
  double ReadFloat(const String& Section, const String& Ident, double Default) const;
  void WriteFloat(const String& Section, const String& Ident, double Value);
  // In the formats of FormatSettings (short date; short date and long
  // time); a missing or unreadable value gives the default.
  TDateTime ReadDate(const String& Section, const String& Ident, TDateTime Default) const;
  TDateTime ReadDateTime(const String& Section, const String& Ident, TDateTime Default) const;
  void WriteDate(const String& Section, const String& Ident, TDateTime Value);
  void WriteDateTime(const String& Section, const String& Ident, TDateTime Value);

  // The keys of the section, in file order, into Strings (cleared first).
  void ReadSection(const String& Section, TStrings& Strings) const;
  // The section names, in file order.
  void ReadSections(TStrings& Strings) const;
  // Lines key=value (values read as ReadString reads them).
  void ReadSectionValues(const String& Section, TStrings& Strings) const;
  // As the class library answers it: the section holds at least one key.
  bool SectionExists(const String& Section) const;
  // True for a present key, also with an empty value.
  bool ValueExists(const String& Section, const String& Ident) const;
  // Nothing happens (and nothing is written) when the key is absent.
  void DeleteKey(const String& Section, const String& Ident);
  // Removes the section with its keys and comments.
  void EraseSection(const String& Section);

private:
  String FFileName;
};
