/*
 * Reads and writes a workbook stream as records, hiding the splitting of long data into CONTINUE
 * records. TStreamReader collects a record and its continuations as views into the stream, and
 * TRecordReader then reads values across those parts. For writing, TRecordData gathers the data of
 * a record and TStreamWriter splits it at the size limit. TContinuedWriter instead appends
 * straight to the writer's stream and fills in each record's length on closing it, so nothing else
 * may write to that stream while it is open.
 */
#include "BiffRecords.h"

#include <algorithm>
#include <cstring>

#include "Unicode.h"
#include "exl/WorkbookError.h"
#include "rtl/Strings.h"

namespace Biff {

namespace {

Word ReadU16(const Byte* P) { return static_cast<Word>(P[0] | (P[1] << 8)); }

String RecordName(Word Id, size_t Offset) {
  return "record 0x" + IntToHex(Id, 4) + " at offset " + std::to_string(Offset);
}

// UTF-16 code units of a text, and whether all of them fit in one byte.
std::u16string Units(const String& Text, bool& HighByte) {
  std::u16string U = Utf8ToUtf16(Text);
  // One character above 0xFF makes the whole text two bytes wide: "é" (0xE9) fits in one byte, "€"
  // (0x20AC) does not.
  HighByte = false;
  for (char16_t C : U)
    if (C > 0xFF) HighByte = true;
  return U;
}

// Without HighByte the upper half of each unit is dropped, so the flag has to come from Units for
// the same text.
void AppendUnits(std::vector<Byte>& Out, std::u16string_view U, bool HighByte) {
  for (char16_t C : U) {
    Out.push_back(static_cast<Byte>(C & 0xFF));
    if (HighByte) Out.push_back(static_cast<Byte>(C >> 8));
  }
}

void PutU16(std::vector<Byte>& Out, Word V) {
  Out.push_back(static_cast<Byte>(V & 0xFF));
  Out.push_back(static_cast<Byte>(V >> 8));
}

void PatchU16(std::vector<Byte>& Out, size_t At, Word V) {
  Out[At] = static_cast<Byte>(V & 0xFF);
  Out[At + 1] = static_cast<Byte>(V >> 8);
}

}  // namespace

// ------------------------------------------------------------------ reading

bool TStreamReader::Next(TRecord& Record) {
  // Fewer than 4 bytes left cannot hold a header and count as the end of the stream.
  if (FPos + 4 > FStream.size()) return false;
  Record.Parts.clear();
  Record.Offset = FPos;
  Record.Id = ReadU16(&FStream[FPos]);
  do {
    Word Size = ReadU16(&FStream[FPos + 2]);
    if (FPos + 4 + Size > FStream.size())
      throw EWorkbookError(RecordName(Record.Id, Record.Offset) + " is cut short");
    // A view, not a copy: the stream's bytes must outlive the record.
    Record.Parts.push_back(FStream.subspan(FPos + 4, Size));
    FPos += 4 + Size;
  } while (FPos + 4 <= FStream.size() && ReadU16(&FStream[FPos]) == Continue);
  return true;
}

// Keeps a reference, so the record must outlive the reader. It needs at least one part, which Next
// provides even for an empty record.
TRecordReader::TRecordReader(const TRecord& Record) : FRecord(Record) {}

void TRecordReader::Truncated() const {
  throw EWorkbookError(RecordName(FRecord.Id, FRecord.Offset) + " is shorter than its contents");
}

void TRecordReader::NextPartIfDone() {
  // Steps over empty parts as well, but stays on the last one, so that FPart remains a valid index
  // once the data is used up.
  while (FPart < FRecord.Parts.size() && FPos == FRecord.Parts[FPart].size()) {
    if (FPart + 1 == FRecord.Parts.size()) return;
    ++FPart;
    FPos = 0;
  }
}

size_t TRecordReader::Remaining() const {
  size_t Left = FRecord.Parts[FPart].size() - FPos;
  for (size_t P = FPart + 1; P < FRecord.Parts.size(); ++P) Left += FRecord.Parts[P].size();
  return Left;
}

// The result is one contiguous view, so a range that crosses into the next part raises the error
// even if enough data follows. Multi-byte numbers may cross, because they are put together from U8
// calls.
std::span<const Byte> TRecordReader::Bytes(size_t Count) {
  NextPartIfDone();
  const std::span<const Byte>& Part = FRecord.Parts[FPart];
  if (Part.size() - FPos < Count) Truncated();
  std::span<const Byte> Result = Part.subspan(FPos, Count);
  FPos += Count;
  return Result;
}

Byte TRecordReader::U8() { return Bytes(1)[0]; }

Word TRecordReader::U16() {
  Byte Low = U8();
  return static_cast<Word>(Low | (U8() << 8));
}

std::uint32_t TRecordReader::U32() {
  std::uint32_t Low = U16();
  return Low | (static_cast<std::uint32_t>(U16()) << 16);
}

double TRecordReader::F64() {
  std::uint64_t Bits = U32();
  Bits |= static_cast<std::uint64_t>(U32()) << 32;
  double V;
  std::memcpy(&V, &Bits, sizeof V);
  return V;
}

// Unlike Bytes, this may run over several parts.
void TRecordReader::Skip(size_t Count) {
  while (Count > 0) {
    NextPartIfDone();
    size_t Left = FRecord.Parts[FPart].size() - FPos;
    if (Left == 0) Truncated();
    size_t Step = std::min(Left, Count);
    FPos += Step;
    Count -= Step;
  }
}

String TRecordReader::Chars(size_t Count, bool HighByte) {
  // Units are gathered first and converted at the end, so a surrogate pair split between parts
  // still comes out as one character.
  std::u16string Units;
  Units.reserve(Count);
  while (Units.size() < Count) {
    if (FPos == FRecord.Parts[FPart].size()) {
      if (FPart + 1 == FRecord.Parts.size()) Truncated();
      ++FPart;
      FPos = 0;
      // The new option byte may change the width in mid-text. It is read only while characters are
      // missing; a string ending exactly with its part leaves the next part's first byte alone.
      HighByte = U8() & 0x01;
      continue;
    }
    const std::span<const Byte>& Part = FRecord.Parts[FPart];
    size_t Size = HighByte ? 2 : 1;
    if (Part.size() - FPos < Size) Truncated();
    Units += HighByte ? static_cast<char16_t>(ReadU16(&Part[FPos])) : static_cast<char16_t>(Part[FPos]);
    FPos += Size;
  }
  return Utf16ToUtf8(Units);
}

String TRecordReader::UnicodeString(bool ShortLength) {
  size_t Count = ShortLength ? U8() : U16();
  Byte Options = U8();
  // The two optional sizes stand before the characters, in this order, while the data they measure
  // follows the text. A run takes 4 bytes.
  size_t Runs = (Options & 0x08) ? U16() : 0;
  size_t Phonetic = (Options & 0x04) ? U32() : 0;
  String Text = Chars(Count, Options & 0x01);
  Skip(Runs * 4);
  Skip(Phonetic);
  return Text;
}

// ------------------------------------------------------------------ writing

void TRecordData::U16(Word V) { PutU16(FData, V); }

void TRecordData::U32(std::uint32_t V) {
  U16(static_cast<Word>(V & 0xFFFF));
  U16(static_cast<Word>(V >> 16));
}

void TRecordData::F64(double V) {
  std::uint64_t Bits;
  std::memcpy(&Bits, &V, sizeof V);
  U32(static_cast<std::uint32_t>(Bits));
  U32(static_cast<std::uint32_t>(Bits >> 32));
}

void TRecordData::UnicodeString(const String& Text, bool ShortLength) {
  bool HighByte;
  std::u16string U = Units(Text, HighByte);
  // The length is narrowed to its field without a check, so callers must keep texts within 255 or
  // 65,535 UTF-16 units.
  if (ShortLength) U8(static_cast<Byte>(U.size()));
  else U16(static_cast<Word>(U.size()));
  U8(HighByte ? 0x01 : 0x00);
  AppendUnits(FData, U, HighByte);
}

void TStreamWriter::Record(Word Id, const TRecordData& Data) { Record(Id, Data.Data()); }

void TStreamWriter::Record(Word Id, std::span<const Byte> Data) {
  size_t Done = 0;
  // Runs at least once, so empty data still gives a header. 10,000 bytes become a record of 8,224
  // and a CONTINUE of 1,776. The cut ignores contents and adds no option byte, which strings
  // crossing it would need.
  do {
    size_t Size = std::min(MaxData, Data.size() - Done);
    PutU16(FStream, Done == 0 ? Id : Word(Continue));
    PutU16(FStream, static_cast<Word>(Size));
    FStream.insert(FStream.end(), Data.begin() + Done, Data.begin() + Done + Size);
    Done += Size;
  } while (Done < Data.size());
}

// Overwrites four bytes that must already be in the stream, low byte first.
void TStreamWriter::PatchU32(size_t At, std::uint32_t V) {
  for (size_t K = 0; K < 4; ++K) FStream[At + K] = static_cast<Byte>(V >> (8 * K));
}

TContinuedWriter::TContinuedWriter(TStreamWriter& Out, Word Id) : FOut(Out) { StartPart(Id); }

TContinuedWriter::~TContinuedWriter() {
  if (FOpen) EndPart();
}

void TContinuedWriter::StartPart(Word Id) {
  FHeader = FOut.FStream.size();
  PutU16(FOut.FStream, Id);
  // A placeholder for the length, which EndPart fills in.
  PutU16(FOut.FStream, 0);
  FOpen = true;
}

void TContinuedWriter::EndPart() {
  PatchU16(FOut.FStream, FHeader + 2, static_cast<Word>(FOut.FStream.size() - FHeader - 4));
  FOpen = false;
}

// Count must not exceed MaxData, as a single new record is started without checking again.
void TContinuedWriter::Reserve(size_t Count) {
  if (Room() >= Count) return;
  EndPart();
  StartPart(Continue);
}

void TContinuedWriter::U32(std::uint32_t V) {
  Reserve(4);
  for (size_t K = 0; K < 4; ++K) FOut.FStream.push_back(static_cast<Byte>(V >> (8 * K)));
}

std::pair<size_t, Word> TContinuedWriter::UnicodeString(const String& Text) {
  bool HighByte;
  std::u16string U = Units(Text, HighByte);
  size_t Size = HighByte ? 2 : 1;
  // The header and the first character together, so that no record ends
  // right after a header.
  Reserve(3 + (U.empty() ? 0 : Size));
  // Taken after Reserve, which may have moved the header into a new record.
  std::pair<size_t, Word> Place(Position(), static_cast<Word>(OffsetInRecord()));
  PutU16(FOut.FStream, static_cast<Word>(U.size()));
  FOut.FStream.push_back(HighByte ? 0x01 : 0x00);
  size_t Done = 0;
  while (Done < U.size()) {
    // Whole characters only: 7 free bytes hold 3 two-byte ones. With 8 bytes already in the
    // record, 9,000 one-byte characters split into 8,213 after the 3-byte header and 787 in the
    // CONTINUE record.
    size_t Step = std::min(Room() / Size, U.size() - Done);
    // A surrogate pair stays in one record.
    if (Step > 0 && Step < U.size() - Done && U[Done + Step - 1] >= 0xD800 && U[Done + Step - 1] <= 0xDBFF)
      --Step;
    if (Step == 0) {
      EndPart();
      StartPart(Continue);
      FOut.FStream.push_back(HighByte ? 0x01 : 0x00);
      continue;
    }
    AppendUnits(FOut.FStream, std::u16string_view(U).substr(Done, Step), HighByte);
    Done += Step;
  }
  return Place;
}

void TContinuedWriter::Finish() {
  // The check lets the destructor run after Finish without closing the record twice.
  if (FOpen) EndPart();
}

}  // namespace Biff
