/*
 * Checks reading and writing of INI files through TIniFile against real files in a temporary
 * folder made for each test. WriteFile and ReadFile go past the class and handle raw bytes, so
 * line breaks, comments and untouched lines can be compared exactly. TIniFile takes just a name,
 * and the tests change or remove the file between calls to show that no content is held in memory.
 * TFileFaults plays the full disk for the failing write.
 */
#include "rtl/IniFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FileFaults.h"
#include "rtl/FormatSettings.h"

namespace {

class IniFiles : public testing::Test {
protected:
  void SetUp() override {
    // An array and not a pointer to the literal, because mkdtemp writes the final name over the X
    // characters.
    char Pattern[] = "/tmp/inifiles_test.XXXXXX";
    ASSERT_NE(::mkdtemp(Pattern), nullptr);
    FDir = Pattern;
    // The name is set but no file is created; some tests rely on starting without one.
    FName = FDir + "/Settings.ini";
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  // The stream is a temporary, closed at the end of the statement, so the content is on file
  // before the next call reads it.
  void WriteFile(const String& Content) const { std::ofstream(FName, std::ios::binary) << Content; }
  String ReadFile() const {
    std::ifstream In(FName, std::ios::binary);
    return String(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

  String FDir;
  String FName;
};

const char* const ReadingFixture =
    "; comment line\n"
    "[Main]\n"
    "  Plain =  value with blanks  \n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "Mixed=\"a'\n"
    "Lone=\"\n"
    "Empty=\n"
    "malformed line\n"
    "[main]\n"
    "Later=second section of the same name\n"
    "[ Почта ]\n"
    "Адрес = \"a@b.ru; c@d.ru\"\n"
    "[Other]\n"
    "Plain=other\n";

// Quotes are taken off when the same one stands at both ends: 'x' gives x, while "a' and a lone
// quote stay as they are. A key with nothing after "=" gives an empty text, not the default. Of
// two sections with the same name the first counts, so Later is not found. Names compare without
// regard to case, Cyrillic included, and blanks inside the section brackets don't count.
TEST_F(IniFiles, ReadStringFollowsTheProfileRules) {
  WriteFile(ReadingFixture);
  const TIniFile Ini(FName);
  struct TCase {
    const char* Section;
    const char* Ident;
    const char* Expected;
  };
  const TCase Cases[] = {
      {"Main", "Plain", "value with blanks"},
      {"MAIN", "plain", "value with blanks"},
      {"Main", "Quoted", "  padded  "},
      {"Main", "Single", "x"},
      {"Main", "Mixed", "\"a'"},
      {"Main", "Lone", "\""},
      {"Main", "Empty", ""},
      {"Main", "malformed line", "default"},
      {"Main", "Later", "default"},
      {"Main", "Missing", "default"},
      {"Missing", "Plain", "default"},
      {"почта", "АДРЕС", "a@b.ru; c@d.ru"},
      {"Other", "Plain", "other"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Ini.ReadString(Case.Section, Case.Ident, "default"), Case.Expected)
        << Case.Section << "/" << Case.Ident;
}

TEST_F(IniFiles, EveryReadSeesTheFileAsItIsNow) {
  // Created before the file exists and used throughout, so a copy of the content made here or at
  // the first read would show up in the checks below.
  const TIniFile Ini(FName);
  EXPECT_EQ(Ini.ReadString("S", "K", "none"), "none");
  WriteFile("[S]\nK=1\n");
  EXPECT_EQ(Ini.ReadInteger("S", "K", 0), 1);
  WriteFile("[S]\r\nK=2\r\n");
  EXPECT_EQ(Ini.ReadInteger("S", "K", 0), 2);
  std::filesystem::remove(FName);
  EXPECT_EQ(Ini.ReadInteger("S", "K", 7), 7);
}

TEST_F(IniFiles, NumbersAndBooleansReadAsIntegersOrTheDefault) {
  const TIniFile Ini(FName);
  struct TCase {
    const char* Value;  // nullptr: no key
    Integer IntValue;   // ReadInteger with the default -1
    int Bool;           // ReadBool: 1 True, 0 False, -1 the default
  };
  // ReadBool goes by the integer value: zero is False and any other number is True, so -5 reads as
  // True. The words True and false are no integers and give the default, as does a missing key.
  const TCase Cases[] = {
      {"0", 0, 0},     {"1", 1, 1},      {"-5", -5, 1},     {" 12 ", 12, 1},
      {"0x10", 16, 1}, {"True", -1, -1}, {"false", -1, -1}, {"1.5", -1, -1},
      {"abc", -1, -1}, {"", -1, -1},     {nullptr, -1, -1},
  };
  for (const TCase& Case : Cases) {
    WriteFile(Case.Value ? "[S]\nK=" + String(Case.Value) + "\n" : "[S]\n");
    const String Label = Case.Value ? Case.Value : "(no key)";
    EXPECT_EQ(Ini.ReadInteger("S", "K", -1), Case.IntValue) << Label;
    // Both defaults are tried, because with a single one a returned default could not be told from
    // a fixed answer.
    for (const bool Default : {false, true})
      EXPECT_EQ(Ini.ReadBool("S", "K", Default), Case.Bool < 0 ? Default : Case.Bool == 1)
          << Label << " default " << Default;
  }
}

TEST_F(IniFiles, KeysAndSections) {
  WriteFile(
      "[A]\n"
      "k1=\n"
      " K2 = \"v\" \n"
      "; note=not a key\n"
      "junk\n"
      "[B]\n"
      "[C]\n"
      "x=1\n");
  const TIniFile Ini(FName);
  EXPECT_TRUE(Ini.ValueExists("a", "K1"));
  EXPECT_EQ(Ini.ReadString("A", "k1", "default"), "");
  EXPECT_FALSE(Ini.ValueExists("A", "; note"));
  EXPECT_FALSE(Ini.ValueExists("A", "x"));
  EXPECT_TRUE(Ini.SectionExists("c"));
  // ReadSections still lists B, as it goes by the headers, while SectionExists asks for at least
  // one key.
  EXPECT_FALSE(Ini.SectionExists("B"));  // no keys
  EXPECT_FALSE(Ini.SectionExists("Z"));

  TStringList List;
  // An entry left from before shows that the Read methods clear the list first, even when the
  // section is missing, as with Z below.
  List.Add("stale");
  Ini.ReadSection("A", List);
  EXPECT_EQ(List.CommaText(), "k1,K2");
  Ini.ReadSectionValues("A", List);
  // Values come without their quotes and outer blanks: the line ' K2 = "v" ' is listed as K2=v.
  // The commented line and the line without "=" are no keys.
  EXPECT_EQ(List.CommaText(), "k1=,K2=v");
  Ini.ReadSections(List);
  EXPECT_EQ(List.CommaText(), "A,B,C");
  Ini.ReadSection("Z", List);
  EXPECT_EQ(List.Count(), 0);
}

TEST_F(IniFiles, WritesChangeOnlyTheirOwnLines) {
  WriteFile(
      "; settings\n"
      "[First]\n"
      "Name = old\n"
      "Other=1\n"
      "\n"
      "[Second]\n"
      "; keep me\n"
      "Key=v\n");
  TIniFile Ini(FName);
  // The key is found whatever its case and keeps the spelling of the file, but the blanks around
  // "=" go: "Name = old" becomes "Name=new".
  Ini.WriteString("first", "NAME", "new");
  // A new key goes after the last line of its section that isn't blank, so the empty line before
  // [Second] still parts the two sections.
  Ini.WriteString("First", "Added", "a");
  Ini.WriteString("Third", "K", "3");
  Ini.DeleteKey("second", "key");
  // Deleting what isn't there changes nothing and raises nothing.
  Ini.DeleteKey("Second", "absent");
  Ini.DeleteKey("Absent", "key");
  EXPECT_EQ(ReadFile(),
            "; settings\n"
            "[First]\n"
            "Name=new\n"
            "Other=1\n"
            "Added=a\n"
            "\n"
            "[Second]\n"
            "; keep me\n"
            "[Third]\n"
            "K=3\n");
  // The comment inside the section goes with it, while the blank line above the header belongs to
  // [First] and stays.
  Ini.EraseSection("SECOND");
  Ini.EraseSection("Absent");
  EXPECT_EQ(ReadFile(),
            "; settings\n"
            "[First]\n"
            "Name=new\n"
            "Other=1\n"
            "Added=a\n"
            "\n"
            "[Third]\n"
            "K=3\n");
}

TEST_F(IniFiles, WritesKeepTheFilesLineBreaksAndByteOrderMark) {
  TIniFile Ini(FName);
  // A deletion must not create the file. The first write does, and with no line breaks to follow
  // it uses CR LF.
  Ini.DeleteKey("S", "K");
  EXPECT_FALSE(std::filesystem::exists(FName));
  Ini.WriteString("S", "K", "Значение");
  EXPECT_EQ(ReadFile(), "[S]\r\nK=Значение\r\n");

  WriteFile("\xEF\xBB\xBF[S]\nK=1");
  // The byte order mark is no part of the first line; otherwise "[S]" would not be taken for a
  // header and the key would not be found.
  EXPECT_EQ(Ini.ReadString("S", "K", ""), "1");
  // The last line has no break, so one is added before the new key, of the LF kind used in the
  // rest of the file.
  Ini.WriteString("S", "L", "2");
  EXPECT_EQ(ReadFile(), "\xEF\xBB\xBF[S]\nK=1\nL=2\n");

  // A CR alone breaks no line: what is written after it starts a line of its own.
  WriteFile("[S]\r\nK=1\r");
  Ini.WriteString("T", "L", "2");
  EXPECT_EQ(Ini.ReadString("S", "K", ""), "1");
  EXPECT_EQ(Ini.ReadString("T", "L", ""), "2");
  EXPECT_EQ(ReadFile(), "[S]\r\nK=1\r\r\n[T]\r\nL=2\r\n");
}

TEST_F(IniFiles, FloatsUseADotAndDatesTheLocaleFormats) {
  TIniFile Ini(FName);
  // With a comma in force the float is still written and read with a dot, so the file doesn't
  // depend on the setting of the program that wrote it.
  TDecimalSeparatorGuard Comma(',');
  Ini.WriteFloat("S", "F", 2.5);
  Ini.WriteBool("S", "B", true);
  Ini.WriteInteger("S", "I", -3);
  Ini.WriteDate("S", "D", EncodeDate(2024, 3, 15));
  Ini.WriteDateTime("S", "DT", EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(ReadFile(),
            "[S]\r\nF=2.5\r\nB=1\r\nI=-3\r\nD=15.03.2024\r\nDT=15.03.2024 10:20:30\r\n");

  EXPECT_EQ(Ini.ReadFloat("S", "F", 0), 2.5);
  EXPECT_EQ(Ini.ReadDate("S", "D", 0), EncodeDate(2024, 3, 15));
  EXPECT_EQ(Ini.ReadDateTime("S", "DT", 0), EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 0));

  // Values that can't be read give the default: a float with a comma, a day that February doesn't
  // have, plain text and an empty value.
  WriteFile("[S]\nF=2,5\nD=31.02.2024\nDT=garbage\nE=\n");
  EXPECT_EQ(Ini.ReadFloat("S", "F", -1), -1);
  EXPECT_EQ(Ini.ReadDate("S", "D", 0), 0);
  EXPECT_EQ(Ini.ReadDateTime("S", "DT", 1), 1);
  EXPECT_EQ(Ini.ReadDateTime("S", "E", 1), 1);
  EXPECT_EQ(Ini.ReadDateTime("S", "Missing", 1), 1);
}

TEST_F(IniFiles, UnreadableFileReadsEmptyAndAFailedWriteNamesTheFile) {
  // A folder under the file's own name can be neither read nor replaced. Reading hides that behind
  // the default, while writing has to raise.
  std::filesystem::create_directory(FName);
  TIniFile Folder(FName);
  EXPECT_EQ(Folder.ReadString("S", "K", "default"), "default");
  try {
    Folder.WriteString("S", "K", "v");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& Error) {
    EXPECT_EQ(Error.Message(), "Unable to write to " + FName);
  }

  const String Nowhere = FDir + "/missing/Settings.ini";
  TIniFile Lost(Nowhere);
  EXPECT_THROW(Lost.WriteInteger("S", "K", 1), EInOutError);
}

TEST_F(IniFiles, AFailedWriteLeavesTheOldFileWhole) {
  const String Old = "[OrderBy]\r\nQ1=NAME DESC\r\n[Period]\r\nSTARTING=01.02.2024 00:00:00\r\n";
  WriteFile(Old);
  TIniFile Ini(FName);
  {
    // The old content alone is longer than the 20 bytes of room, so writing the new one stops
    // partway. The block ends the faults before the read-only check, which needs a different cause
    // of failure.
    const TFileFaults DiskFull(FDir, 20);
    try {
      Ini.WriteString("Period", "ENDING", "29.02.2024 23:59:59");
      ADD_FAILURE() << "no exception";
    } catch (const EInOutError& Error) {
      EXPECT_EQ(Error.Message(), "Unable to write to " + FName + ": No space left on device");
    }
  }
  EXPECT_EQ(ReadFile(), Old);

  ::chmod(FName.c_str(), 0444);
  try {
    Ini.DeleteKey("OrderBy", "Q1");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& Error) {
    EXPECT_EQ(Error.Message(), "Unable to write to " + FName + ": the file is read-only");
  }
  // Replacing a file by a rename takes permission on the folder, not on the file, so the read-only
  // mode has to be honoured explicitly.
  EXPECT_EQ(ReadFile(), Old);
  // Settings.ini is the one entry left, so neither failure leaves a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir), {}), 1) << "no temporary file is left";
}

}  // namespace
