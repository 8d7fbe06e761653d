/*
 * Gathers the cursor rows of the chosen clients in DS, from which the Excel template is filled.
 * The constructor builds DS, the bands and the work query from the layout, and Prepare recreates
 * DS empty before the inherited data pass. For a client, CreateItem packs the keys, SetItemParams
 * binds them with the period and settings, and ProcessItemResult copies the rows. FClientGroupMode
 * decides the title word, the bands and the sort order, so it must be set before SetTitle and stay
 * unchanged until LoadData has run.
 */
#include "uEXLBaseTesmoraReport.h"

#include <utility>
#include <vector>

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Strings.h"
#include "vcl/Forms.h"

namespace {

// Creates a field owned by DataSet and attaches it last, when its name, size and kind are already
// set. Size 0 leaves the size the field class starts with.
template <class TKind>
void AddField(TClientDataSet* DataSet, const char* Name, Integer Size = 0, TFieldKind Kind = fkData) {
  auto* Field = new TKind(DataSet);
  Field->SetFieldName(Name);
  if (Size) Field->SetSize(Size);
  Field->SetFieldKind(Kind);
  Field->SetDataSet(DataSet);
}

// Band names; only the client-group header's is looked up by name.
const char* const BandNames[5] = {"Header", "GroupHeader1", "GroupHeader2", "Detail", "Summary"};

// One DS field bound to where its value comes from for one client.
struct TFieldBinding {
  const TCouponField* Def;
  TField* Target;
  TField* Source;  // the cursor column, nil for item values
};

}  // namespace

void DefineTempReportFields(TClientDataSet* DataSet) {
  // Made by hand because AddField cannot pass the fixed-character type to the constructor.
  auto* Check = new TStringField(DataSet, ftFixedChar);
  Check->SetFieldName("RCHECK");
  Check->SetSize(1);
  Check->SetDataSet(DataSet);
  AddField<TStringField>(DataSet, "NAME", 40);
  AddField<TStringField>(DataSet, "Client_Full_Name", 256, fkCalculated);
  AddField<TFloatField>(DataSet, "ID");
  AddField<TFloatField>(DataSet, "WHO");
  AddField<TStringField>(DataSet, "NAME_FOR_REPORT", 500);
  AddField<TFloatField>(DataSet, "id_group");
  AddField<TStringField>(DataSet, "name_group", 120);
}

// FLayout is kept as a reference, so the layout must outlive the report.
TEXLBaseTesmoraReport::TEXLBaseTesmoraReport(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                             TDataSet* ADataSet, const TCouponReportLayout& Layout)
    : TEXLBasePLComReport_OCDM(AOwner, ASession, AShema, ADataSet), FLayout(Layout) {
  SetName(Layout.ModuleName);
  DS = new TClientDataSet(this);
  DS->SetName("DS");
  for (const TCouponField& Field : Layout.Fields) DS->FieldDefs().Add(Field.Name, Field.DataType, Field.Size);
  DS->SetIndexFieldNames(Layout.IndexFieldNames);

  ExlRep = new TEXLReport(this);
  ExlRep->SetName("ExlRep");
  ExlRep->SetTemplate("./Bin/ReportTemplates/Kelvarin.xls");
  ExlRep->OnFormatCell = MakeEvent<&TEXLBaseTesmoraReport::ExlRepFormatCell>(this);
  TEXLBands& Bands = ExlRep->Bands();
  Bands.Add(btHeader, BandNames[0], Layout.Bands[0]);
  // Level 1 breaks on the client group and level 2 on the client within it, which needs DS sorted
  // in that order; LoadData sees to the group part.
  Bands.AddGroupHeader(BandNames[1], Layout.Bands[1], "CLIENT_GROUP_ID", 1);
  Bands.AddGroupHeader(BandNames[2], Layout.Bands[2], "ID", 2);
  Bands.Add(btDetail, BandNames[3], Layout.Bands[3]);
  Bands.Add(btSummary, BandNames[4], Layout.Bands[4]);

  String Function = String("xxxx.TES_MORAS.") + Layout.FunctionName;
  FWorkQuery = new TOraStoredProc(this);
  FWorkQuery->SetName(Layout.QueryName);
  FWorkQuery->SetSession(MainSession);
  FWorkQuery->SetStoredProcName(Function);
  // An anonymous block hands the function's cursor back through the output parameter RESULT, so
  // the rows of the work query are the rows of that cursor.
  FWorkQuery->SQL().Add("begin");
  FWorkQuery->SQL().Add(":RESULT := " + Function + "(:PID_CLIENT, :P_WHO, :P_DATE_START, :P_DATE_END, :P_NEED_SRV_LIST);");
  FWorkQuery->SQL().Add("end;");
  TOraParams& Params = FWorkQuery->Params();
  Params.ParamByName("RESULT")->SetDataType(ftCursor);
  Params.ParamByName("RESULT")->SetParamType(TOraParamDirection::Output);
  Params.ParamByName("P_DATE_START")->SetDataType(ftDateTime);
  Params.ParamByName("P_DATE_END")->SetDataType(ftDateTime);
  // The float type set here is what makes SetParamValue convert integers and flags to doubles.
  for (const char* Name : {"PID_CLIENT", "P_WHO", "P_NEED_SRV_LIST"}) Params.ParamByName(Name)->SetDataType(ftFloat);
}

void TEXLBaseTesmoraReport::InitReport() {
  // Every inherited step works on this report's component.
  EXLReport = ExlRep;
  TEXLBasePLComReport_OCDM::InitReport();
  SetTemplateName("Kelvarin.xls");
  EXLReport->SetDataSet(DS);
  // Replaces whatever FNameForReport held before; CreateItem uses it to choose the name shown.
  FNameForReport = PARAM_PACK->GetVariable("USE_NAME_FOR_REPORT").AsInteger() == 1;
  ExlRep->SetSheetName(FLayout.SheetName);
}

void TEXLBaseTesmoraReport::FillCaptions() {
  TEXLBasePLComReport_OCDM::FillCaptions();
  SetCaptionGroups(CaptionGroups | CaptionGroupSet({3}));
}

void TEXLBaseTesmoraReport::SetTitle(const String& ATitle) {
  String Mode = TranslateAplText(FClientGroupMode ? rstrClientGroups : rstrClients);
  TEXLBasePLComReport_OCDM::SetTitle(ATitle + " (" + Mode + ")");
}

void TEXLBaseTesmoraReport::LoadData() {
  if (!FClientGroupMode) {
    // An empty name, which an override may return, means there is no band to delete.
    String Band = GetClientGroupBandName();
    if (!Band.empty()) {
      try {
        DeleteGroup(Band);
      } catch (const std::exception&) {
        // A report without that band simply has none to drop.
      }
    }
  }
  SummarySymbols = FClientGroupMode ? TSummarySymbols{8, 19} : TSummarySymbols{8};
  TEXLBasePLComReport_OCDM::LoadData();
  // Built from the layout's index, not the current one, so a repeated call does not add the prefix
  // twice. An index of "ID" becomes "CLIENT_GROUP_ID;ID", which keeps the rows of a group together
  // under one group header.
  if (FClientGroupMode) DS->SetIndexFieldNames(String("CLIENT_GROUP_ID;") + FLayout.IndexFieldNames);
}

void TEXLBaseTesmoraReport::Prepare() {
  TEXLBasePLComReport_OCDM::Prepare();
  DS->Close();
  DS->CreateDataSet();
  RunCountData();
  Screen->SetCursor(crDefault);
}

// The key positions are a contract with the layouts: an ItemKey field picks its value by index
// from this array, whose bounds 0 to 5 give six elements. Client 17 shown as "Smith" gets the
// caption "[17] Smith".
TDBItem* TEXLBaseTesmoraReport::CreateItem(TDataSet* AMaster, TDataSet* ADataSet) {
  TField* ID = ADataSet->FieldByName("ID");
  String ShownName = ADataSet->FieldByName(FNameForReport ? "NAME_FOR_REPORT" : "NAME")->AsString();
  String Caption = "[" + ID->AsString() + "] " + ShownName;
  // Filled in place: each value is made once, straight into its element.
  Variant Keys = VarArrayCreate(0, 5);
  Keys[0] = ID->AsInteger();
  Keys[1] = ADataSet->FieldByName("NAME")->AsString();
  Keys[2] = ADataSet->FieldByName("WHO")->AsInteger();
  Keys[3] = ShownName;
  Keys[4] = ADataSet->FieldByName("ID_GROUP")->AsInteger();
  Keys[5] = ADataSet->FieldByName("NAME_GROUP")->AsString();
  return new TDBItem(std::move(Keys), Caption);
}

void TEXLBaseTesmoraReport::SetItemParams(TDBItem* AItem, TCustomOraQuery* Query) {
  TEXLBasePLComReport_OCDM::SetItemParams(AItem, Query);
  SetParamValue("P_DATE_START", VarFromDateTime(DateFrom()));
  SetParamValue("P_DATE_END", VarFromDateTime(DateTo()));
  SetParamValue("P_WHO", Integer(FWho));
  SetParamValue("PID_CLIENT", AItem->GetID());
  SetParamValue("P_NEED_SRV_LIST", FNeedSrvList ? 1 : 0);
}

// With FNeedSrvList set, P_NEED_SRV_LIST arrives as 1 and is stored as 1.0, while the two date
// parameters keep their variant value.
void TEXLBaseTesmoraReport::SetParamValue(const String& Name, const Variant& Value) {
  TOraParam* Param = GetWorkQuery()->FindParam(Trim(UpperCase(Name)));
  if (!Param) return;
  if (Param->DataType() == ftFloat) Param->SetAsFloat(Value.AsDouble());
  else Param->SetValue(Value);
}

TCustomOraQuery* TEXLBaseTesmoraReport::GetWorkQuery() { return FWorkQuery; }

String TEXLBaseTesmoraReport::GetClientGroupBandName() { return BandNames[1]; }

// Fields and columns are looked up once before the loop, not again for every row. A client whose
// cursor is empty adds nothing to DS.
void TEXLBaseTesmoraReport::ProcessItemResult(TDBItem* AItem, TCustomOraQuery* Query) {
  TEXLBasePLComReport_OCDM::ProcessItemResult(AItem, Query);
  std::vector<TFieldBinding> Bindings;
  TField* State = nullptr;
  for (const TCouponField& Def : FLayout.Fields) {
    Bindings.push_back({&Def, DS->FieldByName(Def.Name), Def.Column ? Query->FieldByName(Def.Column) : nullptr});
    // Looked up only for a layout with an expiration date, so State is set whenever that case
    // below reads it, and other cursors need no such column.
    if (Def.Source == TCouponSource::ExpirationDate) State = Query->FieldByName("KW_STATE_ID");
  }
  while (!Query->Eof()) {
    DS->Append();
    for (const TFieldBinding& B : Bindings) {
      switch (B.Def->Source) {
        case TCouponSource::ItemId: B.Target->SetAsInteger(static_cast<Integer>(AItem->GetID())); break;
        case TCouponSource::ItemName: B.Target->SetAsString(AItem->Name); break;
        case TCouponSource::ItemKey: B.Target->SetValue(AItem->Keys[B.Def->Key]); break;
        case TCouponSource::CursorText: B.Target->SetAsStringOf(*B.Source); break;
        case TCouponSource::CursorInteger: B.Target->SetAsInteger(B.Source->AsInteger()); break;
        case TCouponSource::CursorValue: B.Target->SetValue(B.Source->Value()); break;
        case TCouponSource::ExpirationDate:
          // In state 6 the date is cleared even if the cursor has one. In state 2, 31 May 14:30 is
          // stored as 31 May, and a null date stays null.
          if (State->AsInteger() == 6 || B.Source->IsNull()) B.Target->Clear();
          else B.Target->SetAsDateTime(DateOf(B.Source->AsDateTime()));
          break;
      }
    }
    DS->Post();
    Query->Next();
  }
}

// TemplateRow decides whether a cell is fitted, and Row says where it landed on the sheet. With
// FittedRowsB {5, 9}, column 2 of template row 9 written to sheet row 40 fits cell B40; other
// cells return untouched.
void TEXLBaseTesmoraReport::ExlRepFormatCell(ExcelWorksheet Sheet, Integer Col, Integer Row, Integer TemplateRow) {
  String Column;
  if (Col == 2 && (TemplateRow == FLayout.FittedRowsB[0] || TemplateRow == FLayout.FittedRowsB[1])) Column = "B";
  else if (Col == 3 && TemplateRow == FLayout.FittedRowC) Column = "C";
  else return;
  // Names can wrap over several lines of the merged header cell.
  FitMergedRowHeight(Sheet, Column, IntToStr(Row));
  ExcelRange Whole = Sheet.Range(Column + IntToStr(Row)).EntireRow();
  // Reads the height after the fit, so the 8 points are added to the fitted height: 30 becomes 38.
  Whole.SetRowHeight(Whole.RowHeight() + 8);
}
