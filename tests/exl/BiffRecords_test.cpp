/*
 * Checks the record layer of the xls format in both directions. Streams built by hand or by the
 * writers go through TStreamReader, which joins a record with its continuations as parts, and
 * TRecordReader then reads numbers and strings across the borders of those parts. Damaged or
 * exhausted data must end in EWorkbookError.
 */
#include "BiffRecords.h"

#include <gtest/gtest.h>

#include "exl/WorkbookError.h"
#include "rtl/Strings.h"

using namespace Biff;

namespace {

// The low byte goes first, the order in which the stream keeps its numbers.
void Put16(std::vector<Byte>& Out, Word V) {
  Out.push_back(static_cast<Byte>(V));
  Out.push_back(static_cast<Byte>(V >> 8));
}

void PutRecord(std::vector<Byte>& Out, Word Id, const std::vector<Byte>& Data) {
  Put16(Out, Id);
  Put16(Out, static_cast<Word>(Data.size()));
  Out.insert(Out.end(), Data.begin(), Data.end());
}

}  // namespace

// A rich-text string with phonetic data whose characters go on, two bytes
// each from then on, in a continuation record; then a plain string.
TEST(BiffRecords, ReadsStringsAcrossContinuations) {
  // The header announces 4 characters, rich text and phonetic data (flags 0x0C), one run and 3
  // phonetic bytes. Two characters follow here at one byte each, and the other two come with the
  // next record.
  std::vector<Byte> First = {4, 0, 0x0C, 1, 0, 3, 0, 0, 0, 'a', 'b'};
  std::vector<Byte> Second = {0x01, 0x32, 0x04, 0x33, 0x04,  // option byte, then "вг"
                              1, 0, 0, 0,                    // the rich-text run
                              9, 9, 9,                       // the phonetic data
                              2, 0, 0x00, 'x', 'y'};
  std::vector<Byte> Stream;
  PutRecord(Stream, Sst, First);
  PutRecord(Stream, Continue, Second);
  PutRecord(Stream, Eof, {});

  TStreamReader Records(Stream);
  TRecord Record;
  ASSERT_TRUE(Records.Next(Record));
  EXPECT_EQ(Record.Id, Sst);
  ASSERT_EQ(Record.Parts.size(), 2u);
  TRecordReader In(Record);
  EXPECT_EQ(In.UnicodeString(), "abвг");
  EXPECT_EQ(In.UnicodeString(), "xy");
  EXPECT_EQ(In.Remaining(), 0u);
  // Reading past the last part throws instead of returning a made-up zero.
  EXPECT_THROW(In.U8(), EWorkbookError);
  ASSERT_TRUE(Records.Next(Record));
  EXPECT_EQ(Record.Id, Eof);
  EXPECT_FALSE(Records.Next(Record));
}

TEST(BiffRecords, ContinuedStringsReadBackWithTheirPlaces) {
  std::vector<String> Texts;
  for (Integer I = 0; I < 3000; ++I)
    Texts.push_back(I % 3 ? "text " + std::to_string(I) : "текст " + std::to_string(I * 7919));
  Texts.push_back(String(10000, 'z'));
  Texts.push_back("");
  // The Cyrillic letter near the end does not fit in one byte, so one-byte characters cannot hold
  // the whole text.
  for (Integer I = 0; I < 20; ++I) Texts.push_back(String(800, 'a') + "ё" + std::to_string(I));

  TStreamWriter Out;
  std::vector<std::pair<size_t, Word>> Places;
  {
    TContinuedWriter Writer(Out, Sst);
    Writer.U32(static_cast<std::uint32_t>(Texts.size()));
    for (const String& Text : Texts) Places.push_back(Writer.UnicodeString(Text));
    Writer.Finish();
  }
  const std::vector<Byte>& Stream = Out.Stream();
  for (size_t I = 0; I < Texts.size(); ++I) {
    ASSERT_LT(Places[I].first + 1, Stream.size());
    // A string starts with its character count, low byte first, so a wrong place shows up as a
    // wrong count.
    Word Count = static_cast<Word>(Stream[Places[I].first] | (Stream[Places[I].first + 1] << 8));
    EXPECT_EQ(Count, Length(Texts[I])) << "the place of text " << I << " is its header";
    EXPECT_GE(Places[I].second, 4) << "offsets count from the record's header";
  }

  TStreamReader Records(Stream);
  TRecord Record;
  ASSERT_TRUE(Records.Next(Record));
  EXPECT_GT(Record.Parts.size(), 10u);
  for (const auto& Part : Record.Parts) EXPECT_LE(Part.size(), MaxData);
  TRecordReader In(Record);
  EXPECT_EQ(In.U32(), Texts.size());
  // The strings lie back to back, so one misread string would shift those after it; the loop stops
  // at the first.
  for (const String& Text : Texts) ASSERT_EQ(In.UnicodeString(), Text);
  EXPECT_EQ(In.Remaining(), 0u);
}

TEST(BiffRecords, SplitsLongRecordsAndRefusesCutOnes) {
  TStreamWriter Out;
  // Two full parts and a rest of 10 bytes give the three parts expected below.
  std::vector<Byte> Long(MaxData * 2 + 10, 0x5A);
  Out.Record(MergedCells, Long);
  TStreamReader Records(Out.Stream());
  TRecord Record;
  ASSERT_TRUE(Records.Next(Record));
  EXPECT_EQ(Record.Parts.size(), 3u);
  TRecordReader In(Record);
  In.Skip(Long.size());
  EXPECT_EQ(In.Remaining(), 0u);

  // The last continuation still announces 10 bytes, but only 9 are left.
  std::vector<Byte> Cut(Out.Stream().begin(), Out.Stream().end() - 1);
  TStreamReader Short(Cut);
  EXPECT_THROW(Short.Next(Record), EWorkbookError);
}
