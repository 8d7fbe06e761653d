#pragma once
// A workbook with something of everything the file formats keep: values of
// each kind, a date, a formula, fonts, wrapping, merged areas, widths,
// heights, two sheets with the second one active.
#include <memory>

#include "exl/Workbook.h"

inline std::unique_ptr<TWorkbook> SampleWorkbook() {
  auto Book = std::make_unique<TWorkbook>();
  TWorksheet& Clients = Book->AddSheet("Клиенты");
  Clients.SetText(1, 1, "Талоны клиентов");
  TCellStyle Title;
  Title.Font.Bold = true;
  Title.Font.Size = 14;
  Title.Font.Name = "Times New Roman";
  Clients.SetStyle(1, 1, Title);
  Clients.Merge({1, 1, 1, 4});
  Clients.SetRowHeight(1, 30);

  TCellStyle Wrapped;
  Wrapped.WrapText = true;
  Wrapped.Font.Italic = true;
  Wrapped.Fill = 0xFFCC00;
  Wrapped.Borders.Bottom.Line = TBorderLine::Thin;
  Clients.SetText(2, 2, "[42] ООО «Ромашка»");
  Clients.SetStyle(2, 2, Wrapped);
  Clients.Merge({2, 2, 3, 3});

  TCellStyle Dated;
  Dated.NumberFormat = "dd.mm.yyyy";
  Clients.SetNumber(4, 1, 45366);
  Clients.SetStyle(4, 1, Dated);
  Clients.SetNumber(4, 2, 1.5);
  Clients.SetNumber(4, 3, -123456789.25);
  Clients.SetBoolean(4, 4, true);
  Clients.SetValue(4, 5, TCellValue::OfError(TCellError::Div0));
  Clients.SetFormula(5, 2, "SUM(B4:C4)*2", TCellValue::OfNumber(-246913575.5));
  Clients.SetFormula(5, 3, "\"x\"&A1", TCellValue::OfText("xТалоны клиентов"));
  Clients.SetColumnWidth(1, 12.7109375);
  Clients.SetColumnWidth(2, 30.7109375);

  TWorksheet& Second = Book->AddSheet("Second");
  Second.SetText(1, 1, "  spaced  ");
  Second.SetRowHeight(3, 6.75);
  Book->SetActiveSheet(1);
  return Book;
}
