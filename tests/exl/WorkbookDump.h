#pragma once
// Test helpers: a scratch folder, what independent readers from the
// system's Python (xlrd, openpyxl) find in a written workbook, and another
// spreadsheet program's reading of it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

class TScratchFolder {
public:
  TScratchFolder() {
    std::random_device Random;
    FPath = std::filesystem::temp_directory_path() / ("exl-test-" + std::to_string(Random()));
    std::filesystem::create_directories(FPath);
  }
  ~TScratchFolder() { std::filesystem::remove_all(FPath); }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  const std::filesystem::path& Path() const { return FPath; }

private:
  std::filesystem::path FPath;
};

// Output lines of a command; the exit status is checked.
inline std::vector<std::string> CommandLines(const std::string& Command) {
  std::vector<std::string> Lines;
  FILE* Pipe = popen((Command + " 2>&1").c_str(), "r");
  if (!Pipe) {
    ADD_FAILURE() << "cannot run " << Command;
    return Lines;
  }
  std::string Line;
  std::array<char, 4096> Buffer;
  while (fgets(Buffer.data(), Buffer.size(), Pipe)) {
    Line += Buffer.data();
    if (!Line.empty() && Line.back() == '\n') {
      Line.pop_back();
      Lines.push_back(Line);
      Line.clear();
    }
  }
  if (!Line.empty()) Lines.push_back(Line);
  int Status = pclose(Pipe);
  EXPECT_EQ(Status, 0) << Command << " failed:\n" << testing::PrintToString(Lines);
  return Lines;
}

// What xlrd (.xls) or openpyxl (.xlsx, .xlsm) reads: lines "sheet <name>",
// "cell <A1> <kind> <value>", "style <A1> font=.. size=.. bold=.. italic=..
// wrap=.. format=..", "merge <A1:B2>", "width <column> <width>",
// "height <row> <height>", and for Open XML "content ..." and "active <n>".
inline std::vector<std::string> DumpWorkbook(const std::string& FileName) {
  std::filesystem::path Here = std::filesystem::path(__FILE__).parent_path();
  bool Xls = FileName.size() >= 4 && FileName.compare(FileName.size() - 4, 4, ".xls") == 0;
  std::string Script = (Here / (Xls ? "xls_dump.py" : "xlsx_dump.py")).string();
  return CommandLines("/usr/bin/python3 '" + Script + "' '" + FileName + "'");
}

// Has gnumeric's ssconvert read FileName (any kind of workbook) and write
// what it read to Target as .xls; it must do so without a word of warning.
inline void ConvertWithSsconvert(const std::string& FileName, const std::string& Target) {
  std::vector<std::string> Lines = CommandLines("/usr/bin/ssconvert --export-type=Gnumeric_Excel:excel_biff8 '" +
                                                FileName + "' '" + Target + "'");
  EXPECT_TRUE(Lines.empty()) << "ssconvert on " << FileName << ":\n" << testing::PrintToString(Lines);
}
