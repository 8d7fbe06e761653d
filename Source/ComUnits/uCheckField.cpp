#include "uCheckField.h"

#include <cctype>
#include <memory>
#include <vector>

#include "oda/OraPackage.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "vcl/Forms.h"

namespace {

enum class TCheckKind { String, Integer, Float, Boolean, Other };

// A data type not listed, such as a date, becomes Other, which reads as unticked, is not written
// by SetCheckFldValue and gives an empty condition.
TCheckKind CheckKindOf(const TField* Field) {
  switch (Field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
      return TCheckKind::String;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
      return TCheckKind::Integer;
    case ftFloat:
    case ftCurrency:
      return TCheckKind::Float;
    case ftBoolean:
      return TCheckKind::Boolean;
    default:
      return TCheckKind::Other;
  }
}

// The tick as setting reads it: a float counts by its integer value.
bool IsTickedForSetting(const TField* Field, TCheckKind Kind) {
  switch (Kind) {
    case TCheckKind::String:
      return Field->AsString() == "+";
    case TCheckKind::Integer:
    case TCheckKind::Float:
      return Field->AsInteger() == 1;
    case TCheckKind::Boolean:
      return Field->AsBoolean();
    case TCheckKind::Other:
      break;
  }
  return false;
}

Variant CheckValue(TCheckKind Kind, bool Ticked) {
  switch (Kind) {
    case TCheckKind::String:
      return Variant(Ticked ? "+" : "-");
    case TCheckKind::Boolean:
      return Variant(Ticked);
    default:
      return Variant(Ticked ? 1 : 0);
  }
}

void FreeComponent(TComponent* Component) { Free(Component); }

// --- whether a filter already keeps the ticked rows -------------------------

bool IsWordChar(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_' ||
         static_cast<unsigned char>(C) >= 0x80;
}

// Word (AND, OR) stands at I as a word of its own.
bool IsWordAt(const String& S, size_t I, const String& Word) {
  // The OR in ORDER_ID does not count, as a word character follows it.
  size_t End = I + Word.size();
  return End <= S.size() && SameText(S.substr(I, Word.size()), Word) &&
         (I == 0 || !IsWordChar(S[I - 1])) && (End == S.size() || !IsWordChar(S[End]));
}

// The parts of Filter joined by Word outside brackets and text literals.
std::vector<String> TopLevelParts(const String& Filter, const String& Word) {
  // The blanks around Word stay in the parts, and there is at least one part: "A=1 OR (B=2 OR
  // C=3)" splits by OR into "A=1 " and " (B=2 OR C=3)", the second OR being at depth 1. A doubled
  // quote inside a literal flips InText twice and so leaves it as it was.
  std::vector<String> Parts;
  bool InText = false;
  Integer Depth = 0;
  size_t Start = 0;
  for (size_t I = 0; I < Filter.size(); ++I) {
    char C = Filter[I];
    if (C == '\'')
      InText = !InText;
    else if (InText)
      continue;
    else if (C == '(')
      ++Depth;
    else if (C == ')')
      --Depth;
    else if (Depth == 0 && IsWordAt(Filter, I, Word)) {
      Parts.push_back(Filter.substr(Start, I - Start));
      I += Word.size() - 1;
      Start = I + 1;
    }
  }
  Parts.push_back(Filter.substr(Start));
  return Parts;
}

// S is one bracketed expression, "(...)" with nothing after the closing bracket.
bool IsEnclosed(const String& S) {
  if (S.size() < 2 || S.front() != '(' || S.back() != ')') return false;
  bool InText = false;
  Integer Depth = 0;
  // The last character is left out, so depth reaching zero in the loop means the first bracket
  // closes early: "(A=1) AND (B=2)" is not enclosed.
  for (size_t I = 0; I + 1 < S.size(); ++I) {
    if (S[I] == '\'') InText = !InText;
    if (InText) continue;
    if (S[I] == '(') ++Depth;
    if (S[I] == ')' && --Depth == 0) return false;
  }
  return true;
}

// Term without blanks outside text literals and without brackets around
// the whole of it, so that equal conditions compare equal.
String Compact(const String& Term) {
  // "( RCHECK = '+' )" becomes "RCHECK='+'", while a blank inside quotes is kept because it is
  // part of the value.
  String Result;
  bool InText = false;
  for (char C : Term) {
    if (C == '\'') InText = !InText;
    if (InText || !std::isspace(static_cast<unsigned char>(C))) Result += C;
  }
  while (IsEnclosed(Result)) Result = Result.substr(1, Result.size() - 2);
  return Result;
}

// Filter keeps only rows that meet Condition: one of its AND terms is it.
bool HoldsCondition(const String& Filter, const String& Condition) {
  String Wanted = Compact(Condition);
  for (const String& Term : TopLevelParts(Filter, "AND"))
    if (AnsiSameText(Compact(Term), Wanted)) return true;
  return false;
}

}  // namespace

bool GetCheckFldValue(const TField* Field) {
  Assert(Field != nullptr, "TBaseForm.GetCheckFldValue: pFld=nil");
  switch (CheckKindOf(Field)) {
    case TCheckKind::String:
      return Field->AsString() == "+";
    case TCheckKind::Integer:
      return Field->AsInteger() == 1;
    case TCheckKind::Float:
      return Field->AsFloat() == 1.0;
    case TCheckKind::Boolean:
      return Field->AsBoolean();
    case TCheckKind::Other:
      break;
  }
  return false;
}

void SetCheckFldValue(TField* Field, bool Value) {
  SetCheckFldValue(Field, Value, GetStoreSelect());
}

void SetCheckFldValue(TField* Field, bool Value, bool StoreSelect) {
  Assert(Field != nullptr, "TBaseForm.SetCheckFldValue: pFld=nil");
  TCheckKind Kind = CheckKindOf(Field);
  if (Kind == TCheckKind::Other || IsTickedForSetting(Field, Kind) == Value) return;
  TDataSet* DataSet = Field->DataSet();
  const bool Editing = DataSet->State() == dsEdit || DataSet->State() == dsInsert;
  if (!Editing) DataSet->Edit();
  const Variant Previous = Field->Value();
  Field->SetValue(CheckValue(Kind, Value));
  // The server marks the row while it is current: posting may move off it
  // when a filter on the check field no longer keeps it. A row the server
  // did not mark must not look marked.
  if (!StoreSelect || Set_ORDER_LINES_REPORT(DataSet, Value)) {
    if (!Editing) DataSet->Post();
  } else if (Editing) {
    Field->SetValue(Previous);
  } else {
    DataSet->Cancel();
  }
}

String CheckCondition(const TField* Field) {
  Assert(Field != nullptr, "uComFunctions.CheckCondition: Field = nil");
  String Name = AnsiUpperCase(Field->FieldName());
  switch (CheckKindOf(Field)) {
    case TCheckKind::String:
      return Name + "='+'";
    case TCheckKind::Integer:
    case TCheckKind::Float:
    case TCheckKind::Boolean:
      return Name + "=1";
    case TCheckKind::Other:
      break;
  }
  return String();
}

// "A=1 OR B=2" with "RCHECK=1" gives "(A=1 OR B=2) AND RCHECK=1"; a filter whose OR already stands
// in brackets is joined as it is.
String AddFilter(const String& Filter, const String& Condition) {
  if (Trim(Filter).empty()) return Condition;
  // AND binds closer than OR: without brackets the condition would narrow
  // the last alternative only.
  if (TopLevelParts(Filter, "OR").size() > 1) return "(" + Filter + ") AND " + Condition;
  return Filter + " AND " + Condition;
}

bool GetStoreSelect() { return ReadStoreSelect(GetComSettingsIni()); }

bool ReadStoreSelect(const TIniFile* Ini) {
  return !Ini || Ini->ReadBool("COM_SETTINGS", "StoreSelect", true);
}

bool CanStoreSelect(const TDataSet* DataSet) {
  auto* Query = dynamic_cast<const TOraQuery*>(DataSet);
  return Query && Query->FindField("ROWID_QUERY") && Query->FindMacro("GUID_SERVICE");
}

bool Set_ORDER_LINES_REPORT(TDataSet* DataSet, bool Mark) {
  // True here lets SetCheckFldValue keep the tick in the field alone when the query has no place
  // for server marks.
  if (!CanStoreSelect(DataSet)) return true;
  std::unique_ptr<TOraPackage, decltype(&FreeComponent)> Package(new TOraPackage(Application),
                                                                  &FreeComponent);
  // CanStoreSelect has proved the type by dynamic_cast.
  auto* Query = static_cast<TOraQuery*>(DataSet);
  String ProcName = Mark ? "INS_ORDER_LINES_REPORT" : "DEL_ORDER_LINES_REPORT";
  try {
    Package->SetPackageName(Query->MacroByName("Shema")->Value() + ".TEMP_SELECT_PACK");
    Package->SetSession(Query->Session());
    // The query's component name is sent along with the GUID and the row, so renaming the
    // component changes what the server gets.
    Package->ExecProc(ProcName, {Variant(Query->MacroByName("GUID_SERVICE")->AsString()),
                                 Variant(Query->Name()),
                                 Variant(Query->FieldByName("ROWID_QUERY")->AsString())});
  } catch (const std::exception& E) {
    ShowMessageBox("uComFunctions.Set_ORDER_LINES_REPORT: Error execution TEMP_SELECT_PACK." +
                       ProcName + ":" + CRLF + Trim(E.what()) + CRLF +
                       "\"Settings.ini\": [COM_SETTINGS] StoreSelect=1",
                   "Error", 2);
    return false;
  }
  return true;
}

// --- TDSFiltrate ------------------------------------------------------------

TDSFiltrate::TDSFiltrate(TOraQuery* ADataset) : FDataset(ADataset) {
  Assert(ADataset != nullptr, "uComFunctions.TDSFiltrate.Create: ADataset = nil");
  StoreOriginal();
}

TDSFiltrate::~TDSFiltrate() {
  if (!FRestored && IsChanged() && !IsChangedOutside()) Restore();
}

// The original text is kept as it was: restoring it must not change it.
void TDSFiltrate::StoreOriginal() {
  FOrigFilter = FDataset->Filter();
  FOrigFiltered = FDataset->Filtered();
  FLastFilter = FOrigFilter;
  FLastFiltered = FOrigFiltered;
}

// Compares two remembered states without asking the query. Until Apply runs they are equal, so
// freeing an unused guard restores nothing.
bool TDSFiltrate::IsChanged() const {
  return !AnsiSameText(Trim(FLastFilter), Trim(FOrigFilter)) || FLastFiltered != FOrigFiltered;
}

bool TDSFiltrate::IsChangedOutside() const {
  return FDataset->Filter() != FLastFilter || FDataset->Filtered() != FLastFiltered;
}

void TDSFiltrate::DoApply() {
  // A filter text that is switched off does not narrow the rows, so the condition replaces it
  // instead of joining it; the new text is set before filtering goes on, so the old one does not
  // take effect.
  if (FDataset->Filtered()) {
    FDataset->SetFilter(AddFilter(FDataset->Filter(), FCondition));
  } else {
    FDataset->SetFilter(FCondition);
    FDataset->SetFiltered(true);
  }
}

void TDSFiltrate::Apply() {
  DoApply();
  // Read back from the query and not composed here, so the exact comparison in IsChangedOutside
  // matches whatever form the query keeps.
  FLastFilter = FDataset->Filter();
  FLastFiltered = FDataset->Filtered();
}

void TDSFiltrate::Restore() {
  if (FOrigFiltered) {
    FDataset->SetFilter(FOrigFilter);
    if (!FDataset->Filtered()) FDataset->SetFiltered(true);
  } else {
    // Filtering goes off before the text returns, so the original text is not applied on the way.
    FDataset->SetFiltered(false);
    FDataset->SetFilter(FOrigFilter);
  }
  FRestored = true;
}

// --- TRcheckFiltrate --------------------------------------------------------

namespace {

// Runs while the argument for the base constructor is evaluated, so a missing field or one of
// another data set is caught before the base reads the query.
TOraQuery* CheckedRcheckArguments(TOraQuery* ADataset, const TField* ARcheckField) {
  Assert(ARcheckField != nullptr, "uComFunctions.TRcheckFilter.Create: ARcheckField = nil");
  Assert(ARcheckField->DataSet() == ADataset,
         "uComFunctions.TRcheckFilter.Create: ARcheckField.DataSet <> ADataset");
  return ADataset;
}

}  // namespace

TRcheckFiltrate::TRcheckFiltrate(TOraQuery* ADataset, TField* ARcheckField)
    : TDSFiltrate(CheckedRcheckArguments(ADataset, ARcheckField)), FCheckField(ARcheckField) {
  FCondition = CheckCondition(ARcheckField);
}

void TRcheckFiltrate::DoApply() {
  // Text in a filter that is switched off keeps no rows out, so it counts only while Filtered is
  // on; otherwise the base applies the condition.
  if (FDataset->Filtered() && HoldsCondition(FOrigFilter, FCondition)) return;
  TDSFiltrate::DoApply();
}
