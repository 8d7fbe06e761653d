#pragma once
// The record layer of .xls workbook streams: records of a 16-bit id and
// length, longer data continued in CONTINUE records, and the string forms
// that may break across them.
#include <span>
#include <utility>
#include <vector>

#include "rtl/Types.h"

namespace Biff {

enum : Word {
  Formula = 0x0006, Eof = 0x000A, Selection = 0x001D, DateMode = 0x0022, FilePass = 0x002F,
  Font = 0x0031, Continue = 0x003C, Window1 = 0x003D, CodePage = 0x0042, DefColWidth = 0x0055,
  ColInfo = 0x007D, BoundSheet = 0x0085, Palette = 0x0092, StandardWidth = 0x0099,
  MulRk = 0x00BD, MulBlank = 0x00BE, RString = 0x00D6, Xf = 0x00E0, MergedCells = 0x00E5,
  Sst = 0x00FC, LabelSst = 0x00FD, ExtSst = 0x00FF, Dimensions = 0x0200, Blank = 0x0201,
  Number = 0x0203, Label = 0x0204, BoolErr = 0x0205, FormulaString = 0x0207, Row = 0x0208,
  Array = 0x0221, DefaultRowHeight = 0x0225, Window2 = 0x023E, Rk = 0x027E, Style = 0x0293,
  Format = 0x041E, ShrFmla = 0x04BC, Bof = 0x0809,
};

// The most data one record holds.
inline constexpr size_t MaxData = 8224;

// A record with the data of the CONTINUE records after it, part by part.
struct TRecord {
  Word Id = 0;
  size_t Offset = 0;  // of the record's header in the stream
  std::vector<std::span<const Byte>> Parts;
};

class TStreamReader {
public:
  explicit TStreamReader(std::span<const Byte> Stream) : FStream(Stream) {}
  // False at the end of the stream; a record cut short raises EWorkbookError.
  bool Next(TRecord& Record);
  void Seek(size_t Offset) { FPos = Offset; }
  size_t Size() const { return FStream.size(); }

private:
  std::span<const Byte> FStream;
  size_t FPos = 0;
};

// Reads a record's data in order. Reading past its end raises EWorkbookError.
class TRecordReader {
public:
  explicit TRecordReader(const TRecord& Record);
  Byte U8();
  Word U16();
  std::uint32_t U32();
  double F64();
  void Skip(size_t Count);
  size_t Remaining() const;
  // The next Count bytes of the current part, which must hold them.
  std::span<const Byte> Bytes(size_t Count);
  // Count characters, 2 bytes each when HighByte; a part that ends within
  // them is followed by a new option byte in the next one.
  String Chars(size_t Count, bool HighByte);
  // A string with a 16-bit (or 8-bit) length and an option byte; rich-text
  // runs and phonetic data, when flagged, are skipped.
  String UnicodeString(bool ShortLength = false);

private:
  [[noreturn]] void Truncated() const;
  void NextPartIfDone();

  const TRecord& FRecord;
  size_t FPart = 0;
  size_t FPos = 0;
};

class TRecordData {
public:
  void U8(Byte V) { FData.push_back(V); }
  void U16(Word V);
  void U32(std::uint32_t V);
  void F64(double V);
  void Bytes(std::span<const Byte> V) { FData.insert(FData.end(), V.begin(), V.end()); }
  // A string with its length (16-bit, or 8-bit when ShortLength) and option
  // byte; Latin-1 texts are stored one byte per character.
  void UnicodeString(const String& Text, bool ShortLength = false);
  const std::vector<Byte>& Data() const { return FData; }

private:
  std::vector<Byte> FData;
};

class TStreamWriter {
public:
  // Data longer than MaxData goes on in CONTINUE records.
  void Record(Word Id, const TRecordData& Data);
  void Record(Word Id, std::span<const Byte> Data);
  size_t Position() const { return FStream.size(); }
  void PatchU32(size_t At, std::uint32_t V);
  const std::vector<Byte>& Stream() const { return FStream; }
  void Clear() { FStream.clear(); }

private:
  friend class TContinuedWriter;
  std::vector<Byte> FStream;
};

// Writes one record whose strings break across CONTINUE records as the
// shared string table needs it: a string's header stays whole, and its
// characters go on after a new option byte.
class TContinuedWriter {
public:
  TContinuedWriter(TStreamWriter& Out, Word Id);
  ~TContinuedWriter();
  void U32(std::uint32_t V);
  // Starts a CONTINUE record unless Count bytes fit in the current one.
  void Reserve(size_t Count);
  // A string with its 16-bit length and option byte; answers where its
  // header went: the stream position and the offset in its record.
  std::pair<size_t, Word> UnicodeString(const String& Text);
  // The stream position of the next byte, and its offset from the header
  // of the record that holds it.
  size_t Position() const { return FOut.FStream.size(); }
  size_t OffsetInRecord() const { return FOut.FStream.size() - FHeader; }
  void Finish();

private:
  void StartPart(Word Id);
  void EndPart();
  size_t Room() const { return MaxData - (FOut.FStream.size() - FHeader - 4); }

  TStreamWriter& FOut;
  size_t FHeader = 0;
  bool FOpen = false;
};

}  // namespace Biff
