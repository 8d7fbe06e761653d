#pragma once
// A coupon report workbook's first sheet read back by an independent reader
// (report_rows.py: xlrd for .xls, openpyxl for .xlsx/.xlsm) and split by the
// clients it shows.
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A workbook's rows as report_rows.py prints them: the row number first,
// then the cells, trailing empty ones left out.
using TSheetRows = std::vector<std::vector<std::string>>;

// Also fills Heights with the rows' own heights, in points.
inline TSheetRows ReadSheetRows(const std::string& File, std::map<int, double>& Heights) {
  std::filesystem::path Script = std::filesystem::path(__FILE__).parent_path() / "report_rows.py";
  std::string Command = "/usr/bin/python3 '" + Script.string() + "' '" + File + "' 2>&1";
  std::string Output;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return {};
  std::array<char, 4096> Buffer;
  for (size_t N; (N = fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0;) Output.append(Buffer.data(), N);
  EXPECT_EQ(pclose(Pipe), 0) << Command << "\n" << Output;
  TSheetRows Rows;
  std::istringstream Lines(Output);
  for (std::string Line; std::getline(Lines, Line);) {
    if (Line.rfind("heights", 0) == 0) {
      std::istringstream In(Line.substr(7));
      Heights.clear();
      for (std::string Item; In >> Item;) Heights[std::stoi(Item)] = std::stod(Item.substr(Item.find('=') + 1));
      continue;
    }
    std::vector<std::string> Cells;
    std::istringstream In(Line);
    for (std::string Cell; std::getline(In, Cell, '\t');) Cells.push_back(Cell);
    Rows.push_back(Cells);
  }
  return Rows;
}

inline TSheetRows ReadSheetRows(const std::string& File) {
  std::map<int, double> Heights;
  return ReadSheetRows(File, Heights);
}

// A client header row: a label, the client id and "[id] name".
inline bool IsClientHeader(const std::vector<std::string>& Row) {
  return Row.size() == 4 && Row[3].rfind("[" + Row[2] + "] ", 0) == 0;
}
// A client-group header row: a label and the group's "[id] name".
inline bool IsGroupHeader(const std::vector<std::string>& Row) {
  return Row.size() == 3 && Row[2].rfind("[", 0) == 0;
}

// The rows under each client's header row, by client id, without their
// row numbers; the legend ends them.
inline std::map<std::string, TSheetRows> RowsByClient(const TSheetRows& Sheet) {
  std::map<std::string, TSheetRows> Result;
  TSheetRows* Current = nullptr;
  for (const auto& Row : Sheet) {
    if (IsClientHeader(Row)) Current = &Result[Row[2]];
    else if (IsGroupHeader(Row)) Current = nullptr;
    else if (Current && Row.size() >= 7) Current->push_back(std::vector<std::string>(Row.begin() + 1, Row.end()));
  }
  return Result;
}
