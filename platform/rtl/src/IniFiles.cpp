#include "rtl/IniFiles.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/ReplacingFile.h"
#include "rtl/Strings.h"

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// One line of the file as it stands there, with its own line break ("" for
// a last line without one), and what it means.
struct TIniLine {
  // Other covers blank lines, comments and lines that fit no form; they are ignored by lookups but
  // still written back.
  enum TKind { Other, Section, Key };

  explicit TIniLine(String Raw, String LineBreak)
      : Text(std::move(Raw)), Break(std::move(LineBreak)) {
    Parse();
  }

  void Parse() {
    const String Line = Trim(Text);
    if (Line.empty() || Line.front() == ';') return;
    // The last bracket closes the name, so "[a]b]" is the section "a]b" and anything after that
    // bracket is ignored.
    const auto Close = Line.rfind(']');
    if (Line.front() == '[' && Close != String::npos) {
      Kind = Section;
      Name = Trim(Line.substr(1, Close - 1));
      return;
    }
    // The first '=' splits the line, so a value may contain more of them: "a=b=c" is key "a" with
    // value "b=c". A ';' behind the value is part of it too.
    const auto Equal = Line.find('=');
    if (Equal == String::npos) return;
    Name = Trim(Line.substr(0, Equal));
    if (Name.empty()) return;
    Kind = Key;
    Value = Trim(Line.substr(Equal + 1));
  }

  String Text;
  String Break;
  TKind Kind = Other;
  String Name;
  String Value;
};

// The whole file into Content. False when the file exists but cannot be
// read; an absent file reads as empty.
bool ReadContent(const String& FileName, String& Content) {
  std::FILE* File = std::fopen(FileName.c_str(), "rb");
  // ENOTDIR means that part of the path is not a directory, so the file is absent as well. Other
  // errors count as unreadable, which later stops Modify from writing.
  if (!File) return errno == ENOENT || errno == ENOTDIR;
  char Buffer[16384];
  std::size_t Count;
  while ((Count = std::fread(Buffer, 1, sizeof Buffer, File)) > 0) Content.append(Buffer, Count);
  const bool Ok = !std::ferror(File);
  std::fclose(File);
  // A partly read file is dropped, so its beginning is not taken for the whole.
  if (!Ok) Content.clear();
  return Ok;
}

// The lines of one section: [First, Last) after its header.
struct TSectionRange {
  // These are indexes into the line list and go stale once lines before or inside the range are
  // inserted or erased.
  std::size_t Header;
  std::size_t First;
  std::size_t Last;
};

// The file read into lines. Reading never fails: an absent or unreadable
// file has no lines, and Readable tells which.
class TIniText {
public:
  explicit TIniText(const String& FileName) {
    String Content;
    FReadable = ReadContent(FileName, Content);
    if (Content.starts_with(Utf8Bom)) {
      FBom = Utf8Bom;
      Content.erase(0, Utf8Bom.size());
    }
    // New lines take the file's first line break; a new file gets CR LF.
    bool FoundBreak = false;
    std::size_t Pos = 0;
    while (Pos < Content.size()) {
      std::size_t End = Content.find('\n', Pos);
      const std::size_t Next = End == String::npos ? Content.size() : End + 1;
      if (End == String::npos) End = Content.size();
      std::size_t TextEnd = End;
      // A CR is part of a line break only before LF; alone it breaks no line.
      if (End < Content.size() && TextEnd > Pos && Content[TextEnd - 1] == '\r') --TextEnd;
      FLines.emplace_back(Content.substr(Pos, TextEnd - Pos),
                          Content.substr(TextEnd, Next - TextEnd));
      if (!FoundBreak && Next > TextEnd) {
        FLineBreak = FLines.back().Break;
        FoundBreak = true;
      }
      Pos = Next;
    }
  }

  // An existing file that could not be read is not written over.
  bool Readable() const { return FReadable; }
  const std::vector<TIniLine>& Lines() const { return FLines; }

  // The first header with the name wins, and its range ends at the next header of whatever name. A
  // later section of the same name is not looked at.
  std::optional<TSectionRange> FindSection(const String& Section) const {
    for (std::size_t I = 0; I < FLines.size(); ++I) {
      if (FLines[I].Kind != TIniLine::Section || !AnsiSameText(FLines[I].Name, Section)) continue;
      std::size_t Last = I + 1;
      while (Last < FLines.size() && FLines[Last].Kind != TIniLine::Section) ++Last;
      return TSectionRange{I, I + 1, Last};
    }
    return std::nullopt;
  }

  std::optional<std::size_t> FindKey(const TSectionRange& Range, const String& Ident) const {
    for (std::size_t I = Range.First; I < Range.Last; ++I)
      if (FLines[I].Kind == TIniLine::Key && AnsiSameText(FLines[I].Name, Ident)) return I;
    return std::nullopt;
  }

  // The value of the first matching key of the first matching section.
  std::optional<String> Value(const String& Section, const String& Ident) const {
    const auto Range = FindSection(Section);
    if (!Range) return std::nullopt;
    const auto Key = FindKey(*Range, Ident);
    if (!Key) return std::nullopt;
    return FLines[*Key].Value;
  }

  // Names come in file order, and a key that appears twice is listed twice.
  std::vector<String> Keys(const String& Section) const {
    std::vector<String> Result;
    if (const auto Range = FindSection(Section))
      for (std::size_t I = Range->First; I < Range->Last; ++I)
        if (FLines[I].Kind == TIniLine::Key) Result.push_back(FLines[I].Name);
    return Result;
  }

  // Changes the key's line if there is one, adds a line to an existing section, or else appends a
  // new section with the key at the end of the file.
  void SetValue(const String& Section, const String& Ident, const String& Value) {
    const auto Range = FindSection(Section);
    if (!Range) {
      InsertLine(FLines.size(), "[" + Section + "]");
      InsertLine(FLines.size(), Ident + "=" + Value);
      return;
    }
    if (const auto Key = FindKey(*Range, Ident)) {
      TIniLine& Line = FLines[*Key];
      // Line.Name keeps the spelling found in the file, whatever case the caller used. Blanks
      // around '=' and quotes around the old value are not kept.
      Line.Text = Line.Name + "=" + Value;
      // Refreshes the parsed Value, which would otherwise still hold the old one.
      Line.Parse();
      return;
    }
    // After the section's last line that is not blank.
    std::size_t At = Range->Last;
    while (At > Range->First && Trim(FLines[At - 1].Text).empty()) --At;
    // Blank lines that part this section from the next one stay below the new key.
    InsertLine(At, Ident + "=" + Value);
  }

  // Last is exclusive, as in TSectionRange.
  void EraseLines(std::size_t First, std::size_t Last) {
    FLines.erase(FLines.begin() + First, FLines.begin() + Last);
  }

  void Save(const String& FileName) const {
    String Content(FBom);
    for (const TIniLine& Line : FLines) Content += Line.Text + Line.Break;
    // A failed write leaves the old file whole rather than cut short.
    try {
      TReplacingFile File(FileName);
      File.Write(Content.data(), Content.size());
      File.Commit();
    } catch (const EOSError& E) {
      throw EInOutError("Unable to write to " + E.Message());
    }
  }

  [[noreturn]] static void RaiseWriteError(const String& FileName) {
    throw EInOutError("Unable to write to " + FileName);
  }

private:
  void InsertLine(std::size_t At, const String& Text) {
    // A last line without a break needs one first, or "a=1" and a new "b=2" would run together as
    // "a=1b=2".
    if (At > 0 && FLines[At - 1].Break.empty()) FLines[At - 1].Break = FLineBreak;
    FLines.insert(FLines.begin() + At, TIniLine(Text, FLineBreak));
  }

  bool FReadable = true;
  String FBom;
  String FLineBreak = "\r\n";
  std::vector<TIniLine> FLines;
};

// Takes off one pair of equal quotes. The size test keeps a value that is a single quote character
// from counting as both ends.
String Unquoted(const String& Value) {
  if (Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') &&
      Value.back() == Value.front())
    return Value.substr(1, Value.size() - 2);
  return Value;
}

// Reads the file for a change, applies Change and writes the file back when
// Change answers true.
template <class F>
void Modify(const String& FileName, F Change) {
  TIniText Text(FileName);
  // An unreadable file looks empty in Text, so saving would replace its content with the change
  // alone.
  if (!Text.Readable()) TIniText::RaiseWriteError(FileName);
  // When Change answers false nothing is written, so deleting a missing key neither touches the
  // file nor creates one.
  if (Change(Text)) Text.Save(FileName);
}

}  // namespace

// Default is returned untouched, and only when the key is missing; a key with nothing after '='
// gives an empty string.
String TIniFile::ReadString(const String& Section, const String& Ident,
                            const String& Default) const {
  const auto Value = TIniText(FFileName).Value(Section, Ident);
  return Value ? Unquoted(*Value) : Default;
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  Modify(FFileName, [&](TIniText& Text) {
    Text.SetValue(Section, Ident, Value);
    return true;
  });
}

// A missing key arrives as an empty string, which does not parse, so it gives Default just as
// malformed text does. Hexadecimal such as "$10" is accepted and gives 16.
Integer TIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) const {
  return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

void TIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

// Stored values are numbers: nonzero is true, while a word such as "True" does not parse and gives
// Default.
bool TIniFile::ReadBool(const String& Section, const String& Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TIniFile::ReadFloat(const String& Section, const String& Ident, double Default) const {
  const String Text = ReadString(Section, Ident, String());
  // Fixes the separator to '.' until the function returns, so the file reads the same under any
  // format settings.
  TDecimalSeparatorGuard Separator('.');
  double Value = 0;
  return !Text.empty() && TryStrToFloat(Text, Value) ? Value : Default;
}

void TIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
  String Text;
  {
    // The inner block restores the caller's separator before the file is written, also when the
    // conversion throws.
    TDecimalSeparatorGuard Separator('.');
    Text = FloatToStr(Value);
  }
  WriteString(Section, Ident, Text);
}

TDateTime TIniFile::ReadDate(const String& Section, const String& Ident, TDateTime Default) const {
  const String Text = ReadString(Section, Ident, String());
  TDateTime Value = 0;
  return !Text.empty() && TryStrToDate(Text, Value) ? Value : Default;
}

TDateTime TIniFile::ReadDateTime(const String& Section, const String& Ident,
                                 TDateTime Default) const {
  const String Text = ReadString(Section, Ident, String());
  TDateTime Value = 0;
  return !Text.empty() && TryStrToDateTime(Text, Value) ? Value : Default;
}

void TIniFile::WriteDate(const String& Section, const String& Ident, TDateTime Value) {
  WriteString(Section, Ident, DateToStr(Value));
}

void TIniFile::WriteDateTime(const String& Section, const String& Ident, TDateTime Value) {
  WriteString(Section, Ident, DateTimeToStr(Value));
}

void TIniFile::ReadSection(const String& Section, TStrings& Strings) const {
  Strings.Clear();
  // Keys returns its own copies, so the loop does not depend on the temporary TIniText, which is
  // gone once the loop starts.
  for (const String& Key : TIniText(FFileName).Keys(Section)) Strings.Add(Key);
}

// A section whose header is repeated in the file is listed once for each header.
void TIniFile::ReadSections(TStrings& Strings) const {
  const TIniText Text(FFileName);
  Strings.Clear();
  for (const TIniLine& Line : Text.Lines())
    if (Line.Kind == TIniLine::Section) Strings.Add(Line.Name);
}

// Values are looked up by name, so when a key is repeated each of its entries carries the first
// value.
void TIniFile::ReadSectionValues(const String& Section, TStrings& Strings) const {
  const TIniText Text(FFileName);
  Strings.Clear();
  for (const String& Key : Text.Keys(Section))
    Strings.Add(Key + "=" + Unquoted(Text.Value(Section, Key).value_or(String())));
}

// A header without any keys below it counts as a missing section.
bool TIniFile::SectionExists(const String& Section) const {
  return !TIniText(FFileName).Keys(Section).empty();
}

// A key with an empty value does exist.
bool TIniFile::ValueExists(const String& Section, const String& Ident) const {
  return TIniText(FFileName).Value(Section, Ident).has_value();
}

// Removes only the first matching key of the first matching section. The answer of the lambda
// decides whether the file is saved.
void TIniFile::DeleteKey(const String& Section, const String& Ident) {
  Modify(FFileName, [&](TIniText& Text) {
    const auto Range = Text.FindSection(Section);
    const auto Key = Range ? Text.FindKey(*Range, Ident) : std::nullopt;
    if (Key) Text.EraseLines(*Key, *Key + 1);
    return Key.has_value();
  });
}

// Comments and blank lines up to the next header go with the section.
void TIniFile::EraseSection(const String& Section) {
  Modify(FFileName, [&](TIniText& Text) {
    const auto Range = Text.FindSection(Section);
    if (Range) Text.EraseLines(Range->Header, Range->Last);
    return Range.has_value();
  });
}
