// The dialog library's grid dialogs, shown through the UI host: sorting,
// finding, filtering and reporting the rows of a grid's data set, and
// marking all of them.
#include <vector>

#include "DBGridInterface.h"
#include "LibraryText.h"
#include "Vorteline/Vorteline.h"
#include "db/DataSet.h"
#include "oda/OraDataSet.h"
#include "oda/OraSqlText.h"
#include "oda/OraTokenizer.h"
#include "rtl/Strings.h"
#include "vcl/UIHost.h"

namespace {

bool IsTextField(const TField* Field) {
  switch (Field->DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftFmtMemo: case ftOraClob:
      return true;
    default:
      return false;
  }
}

// What the module lets the dialogs do with a field, by the code in its
// Tag: sort (1), find and filter (2), show in a report (3). A field whose
// Tag holds no such code is open to every dialog.
enum TFieldRight { frSort = 1, frFind = 2, frReport = 3 };

bool Allows(const TField* Field, TFieldRight Right) {
  const unsigned Code = unsigned(Field->Tag()) & 0xFFFF;
  return (Code & 0xF8) != 0xF8 || (Code & (1u << (Right - 1))) != 0;
}

// Keeps the data set's controls still while the dialog walks its rows and,
// when asked, brings the row that was current back.
class TRowWalk {
public:
  TRowWalk(TDataSet* DataSet, bool KeepRow) : FDataSet(DataSet) {
    if (KeepRow) FCurrent = DataSet->GetBookmark();
    DataSet->DisableControls();
  }
  ~TRowWalk() {
    if (!FCurrent.empty() && FDataSet->BookmarkValid(FCurrent)) FDataSet->GotoBookmark(FCurrent);
    FDataSet->EnableControls();
  }
  TRowWalk(const TRowWalk&) = delete;
  TRowWalk& operator=(const TRowWalk&) = delete;

  // Every visible row, taken before any is changed: a change may hide a row
  // or move it.
  std::vector<TBookmark> Rows() const {
    std::vector<TBookmark> Rows;
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
      Rows.push_back(FDataSet->GetBookmark());
    return Rows;
  }

private:
  TDataSet* FDataSet;
  TBookmark FCurrent;
};

// The fields a dialog offers: the visible data fields it may use, by their labels.
struct TFieldChoice {
  std::vector<TField*> Fields;
  std::vector<String> Labels;

  TFieldChoice(const TDataSet* DataSet, TFieldRight Right) {
    for (Integer I = 0; I < DataSet->Fields().Count(); ++I) {
      TField* Field = DataSet->Fields()[I];
      if (!Field->Visible() || Field->FieldKind() != fkData || !Allows(Field, Right)) continue;
      Fields.push_back(Field);
      Labels.push_back(Field->DisplayLabel());
    }
  }
  // The position of Field among the offered ones, 0 when it is not offered.
  Integer IndexOf(const TField* Field) const {
    for (size_t I = 0; I < Fields.size(); ++I)
      if (Fields[I] == Field) return Integer(I);
    return 0;
  }
  TField* Choose(const String& Caption, const String& Prompt, const TField* Proposed) const {
    Integer Chosen = GetUIHost().Choose(Caption, Prompt, Labels, IndexOf(Proposed));
    return Chosen >= 0 && size_t(Chosen) < Fields.size() ? Fields[size_t(Chosen)] : nullptr;
  }
};

// The query ordered by Order: through its ORDER and FIELD macros when it has
// them (the forms keep their sort order there), else in its SQL text.
void SetQueryOrder(TOraDataSet* Query, const String& Order) {
  const bool WasActive = Query->Active();
  TMacro* OrderMacro = Query->FindMacro("ORDER");
  TMacro* FieldMacro = Query->FindMacro("FIELD");
  if (OrderMacro && FieldMacro) {
    OrderMacro->SetValue("ORDER BY");
    OrderMacro->SetActive(true);
    FieldMacro->SetValue(Order);
    FieldMacro->SetActive(true);
  } else {
    Query->SQL().SetText(SetOrderBy(Query->SQL().Text(), Order));
  }
  if (WasActive && !Query->Active()) Query->Open();
}

// The filter condition that keeps the rows whose Field holds Value: a text
// field holding it anywhere, any other field equal to it.
String FilterCondition(const TField* Field, const String& Value) {
  return Field->FieldName() + (IsTextField(Field) ? " LIKE " + SqlStringLiteral("%" + Value + "%")
                                                  : " = " + SqlStringLiteral(Value));
}

void ShowInformation(const String& Text, const String& Caption) {
  GetUIHost().MessageBox(0, Text, Caption, MB_OK | MB_ICONINFORMATION);
}

// One line of a report: the labels (Header) or the current row's texts of
// the visible fields that may be shown.
String ReportLine(const TDataSet* DataSet, bool Header) {
  String Line;
  for (Integer I = 0; I < DataSet->Fields().Count(); ++I) {
    const TField* Field = DataSet->Fields()[I];
    if (!Field->Visible() || !Allows(Field, frReport)) continue;
    Line += (Line.empty() ? "" : " | ") + (Header ? Field->DisplayLabel() : Field->DisplayText());
  }
  return Line;
}

const char* const DetailIndent = "    ";

}  // namespace

extern "C" {

void _SortDBGridB(TDataSet* DataSet, const char* Caption) {
  auto* Query = dynamic_cast<TOraDataSet*>(DataSet);
  if (!Query) return;
  TFieldChoice Choice(Query, frSort);
  TField* Field = Choice.Choose(TextOf(Caption), "Сортировать по полю", nullptr);
  if (!Field) return;
  Integer Direction = GetUIHost().Choose(TextOf(Caption), "Порядок сортировки",
                                         {"По возрастанию", "По убыванию"}, 0);
  if (Direction < 0) return;
  SetQueryOrder(Query, Field->FieldName() + (Direction == 1 ? " DESC" : ""));
}

void _FindByDBGridExB(TDataSet* DataSet, const char* Caption, Integer* FieldIndex) {
  TFieldChoice Choice(DataSet, frFind);
  const bool Proposed = *FieldIndex >= 0 && *FieldIndex < DataSet->Fields().Count();
  TField* Field = Choice.Choose(TextOf(Caption), "Искать в поле",
                                Proposed ? DataSet->Fields()[*FieldIndex] : nullptr);
  if (!Field) return;
  *FieldIndex = Field->Index();
  String Value;
  if (!GetUIHost().InputText(TextOf(Caption), "Искать в поле \"" + Field->DisplayLabel() + "\"",
                             Value) ||
      Value.empty())
    return;
  bool Found = false;
  try {
    Found = IsTextField(Field) ? DataSet->Locate(Field->FieldName(), Variant(Value),
                                                 loCaseInsensitive | loPartialKey)
                               : DataSet->Locate(Field->FieldName(), Variant(Value), 0);
  } catch (const Exception&) {
    // A text that is no value of the field's kind is found nowhere.
  }
  if (!Found) ShowInformation("Значение \"" + Value + "\" не найдено", TextOf(Caption));
}

void _FilterByDBGridD(Integer* State, IDBGrid* Grid, const char* Caption) {
  TDataSet* DataSet = Grid ? Grid->GetDataSet() : nullptr;
  if (!DataSet) return;
  std::vector<TField*> Fields;
  std::vector<String> Items;
  for (Integer I = 0; I < Grid->GetColumnCount(); ++I) {
    TField* Field = Grid->GetColumnField(I);
    if (!Field || !Grid->GetColumnVisible(I) || !Allows(Field, frFind)) continue;
    Fields.push_back(Field);
    const String Title = Grid->GetColumnTitle(I);
    Items.push_back(Title.empty() ? Field->DisplayLabel() : Title);
  }
  const bool CanRemove = *State == 1 || (*State == 2 && DataSet->Filtered());
  if (CanRemove) Items.push_back("Снять фильтр");
  Integer Chosen = GetUIHost().Choose(TextOf(Caption), "Отобрать записи по полю", Items, 0);
  if (Chosen < 0 || size_t(Chosen) >= Items.size()) return;
  if (size_t(Chosen) == Fields.size()) {
    DataSet->SetFiltered(false);
    DataSet->SetFilter(String());
    *State = 0;
    return;
  }
  TField* Field = Fields[size_t(Chosen)];
  String Value;
  if (!GetUIHost().InputText(TextOf(Caption), "Значение поля \"" + Items[size_t(Chosen)] + "\"",
                             Value))
    return;
  const String OldFilter = DataSet->Filter();
  const bool OldFiltered = DataSet->Filtered();
  const TFilterOptions OldOptions = DataSet->FilterOptions();
  try {
    DataSet->SetFilterOptions(foCaseInsensitive);
    DataSet->SetFilter(FilterCondition(Field, Value));
    DataSet->SetFiltered(true);
    *State = 1;
  } catch (const Exception& E) {
    DataSet->SetFilter(OldFilter);
    DataSet->SetFilterOptions(OldOptions);
    DataSet->SetFiltered(OldFiltered);
    GetUIHost().MessageBox(0, E.Message(), TextOf(Caption), MB_OK | MB_ICONERROR);
  }
}

void GridReport(TDataSet* DataSet, TDataSet* DetailDataSet, const char* MasterCaption,
                const char* DetailCaption, const char* Title) {
  if (!DataSet) return;
  String Report = TextOf(Title).empty() ? TextOf(MasterCaption) : TextOf(Title);
  Report += "\n" + ReportLine(DataSet, true);
  {
    TRowWalk Walk(DataSet, true);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      Report += "\n" + ReportLine(DataSet, false);
      if (!DetailDataSet || DetailDataSet->IsEmpty()) continue;
      Report +=
          "\n" + String(DetailIndent) + TextOf(DetailCaption) + ": " + ReportLine(DetailDataSet, true);
      // The detail follows the master, so its rows need no walk of their own.
      for (DetailDataSet->First(); !DetailDataSet->Eof(); DetailDataSet->Next())
        Report += "\n" + String(DetailIndent) + ReportLine(DetailDataSet, false);
    }
  }
  ShowInformation(Report, TextOf(Title).empty() ? TextOf(MasterCaption) : TextOf(Title));
}

void RunSelectGrid(IDBGrid* Grid, Byte Mode, const char* CheckField, bool Flag) {
  TDataSet* DataSet = Grid ? Grid->GetDataSet() : nullptr;
  if (!DataSet || !DataSet->Active() || (Mode != 0 && Mode != 1 && Mode != 3)) return;
  // The grid marks the field it is told of, and is given back its own.
  struct TCheckFieldName {
    IDBGrid* Grid;
    String Saved;
    ~TCheckFieldName() { Grid->SetCheckFldName(Saved); }
  } Name{Grid, Grid->GetCheckFldName()};
  Grid->SetCheckFldName(TextOf(CheckField));
  TRowWalk Walk(DataSet, Flag);
  for (const TBookmark& Row : Walk.Rows()) {
    if (!DataSet->BookmarkValid(Row)) continue;
    DataSet->GotoBookmark(Row);
    Grid->SetCheckFldValue(Mode == 0 ? true : Mode == 1 ? false : !Grid->GetCheckFldValue());
  }
}

void RunMySelect(TDataSet* DataSet, Byte Mode, TRCheckEvent OnRun, TRCheckEvent OnBefore,
                 const char* CheckField, bool Flag) {
  // The handlers may read the rows again, which loses the row; it comes
  // back when it still exists.
  const TBookmark Current = DataSet && Flag ? DataSet->GetBookmark() : TBookmark();
  if (OnBefore) OnBefore(DataSet, Mode);
  if (OnRun) OnRun(DataSet, Mode);
  if (!Current.empty() && DataSet->BookmarkValid(Current)) DataSet->GotoBookmark(Current);
}

}  // extern "C"

// The exports have exactly the types the module calls them by (the module's
// own wrappers of the same names are visible here too, hence no decltype).
[[maybe_unused]] constexpr Vorteline::T_SortDBGridB SortType = &_SortDBGridB;
[[maybe_unused]] constexpr Vorteline::T_FindByDBGridExB FindType = &_FindByDBGridExB;
[[maybe_unused]] constexpr Vorteline::T_FilterByDBGridD FilterType = &_FilterByDBGridD;
[[maybe_unused]] constexpr Vorteline::TGridReport ReportType = &GridReport;
[[maybe_unused]] constexpr Vorteline::TRunSelectGrid SelectType = &RunSelectGrid;
[[maybe_unused]] constexpr Vorteline::TRunMySelect MySelectType = &RunMySelect;
