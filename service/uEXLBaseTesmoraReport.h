#pragma once
// The common base of the coupon reports. For every chosen client of the
// service form's chosen-clients data set the report calls one cursor
// function of the schema's coupon package and appends the client's coupon
// rows to its data set DS; the Excel report component then fills the
// report's sheet of "Kelvarin.xls" from DS.
//
// A report is described by a TCouponReportLayout (its function, work query,
// sheet, DS fields and index, bands and the template rows whose merged
// cells are fitted); the base builds the stored components from it.
//
//   auto* Report = Construct<TEXLTesmoraClient>(Form, Session, Shema, Clients);
//   Report->FWho = 1; Report->FClientGroupMode = false; Report->FNeedSrvList = false;
//   Report->SetTitle(Title); Report->SetPeriod(From, To);
//   Report->UseCurrentRecord = false; Report->Prepare();
//   IPtr<IServiceReport> Interface(Report);
#include <span>

#include "EXLBasePLComReport_OC.h"
#include "db/ClientDataSet.h"

// Defines the fields of the chosen-clients data set the reports read, in
// their order: RCHECK, NAME, Client_Full_Name (calculated, never filled),
// ID, WHO, NAME_FOR_REPORT, id_group, name_group (the client group's full
// name, sized to hold it whole). The data set must be closed.
void DefineTempReportFields(TClientDataSet* DataSet);

// Where a field of DS takes its value from, per cursor row.
enum class TCouponSource : Byte {
  ItemId,          // the client id (the item's first key)
  ItemName,        // the item's name, "[id] name"
  ItemKey,         // the item's key Key
  CursorText,      // cursor column Column as text
  CursorInteger,   // cursor column Column as an integer
  CursorValue,     // cursor column Column as it is (a date keeps its time)
  ExpirationDate,  // Null in state 6, else the date part of Column
};

struct TCouponField {
  const char* Name;
  TFieldType DataType;
  Integer Size;  // characters of a text field
  TCouponSource Source;
  const char* Column = nullptr;
  Integer Key = 0;
};

struct TCouponReportLayout {
  const char* ModuleName;    // the component name its stored form gives the module
  const char* FunctionName;  // of the package TES_MORAS
  const char* QueryName;     // the work query component
  const char* SheetName;
  const char* IndexFieldNames;
  std::span<const TCouponField> Fields;
  // Band ranges: header, client-group header, client header, detail, summary.
  const char* Bands[5];
  // Template rows whose merged cell in column B (two rows) or C (one row)
  // is fitted to its text.
  Integer FittedRowsB[2];
  Integer FittedRowC;
};

class TEXLBaseTesmoraReport : public TEXLBasePLComReport_OCDM {
  RTL_CLASS(TEXLBaseTesmoraReport, TEXLBasePLComReport_OCDM)
public:
  TEXLBaseTesmoraReport(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet,
                        const TCouponReportLayout& Layout);

  void InitReport() override;
  void FillCaptions() override;
  // ATitle with the clients or client-groups word in brackets.
  void SetTitle(const String& ATitle) override;
  // Client mode drops the client-group band; the legend; rows ordered by
  // client group first in group mode.
  void LoadData() override;
  // The dictionary, then DS emptied and filled by the data pass.
  void Prepare() override;
  TDBItem* CreateItem(TDataSet* AMaster, TDataSet* ADataSet) override;
  void SetItemParams(TDBItem* AItem, TCustomOraQuery* Query) override;
  TCustomOraQuery* GetWorkQuery() override;
  // Appends the client's cursor rows to DS.
  void ProcessItemResult(TDBItem* AItem, TCustomOraQuery* Query) override;
  virtual String GetClientGroupBandName();

  // Sets the work query's parameter Trim(UpperCase(Name)); a parameter the
  // query lacks is skipped, a float parameter gets Value as a double.
  void SetParamValue(const String& Name, const Variant& Value);
  // The cell-format handler of ExlRep: fits the merged header cells.
  void ExlRepFormatCell(ExcelWorksheet Sheet, Integer Col, Integer Row, Integer TemplateRow);

  // Set by the report factory before Prepare.
  Byte FWho = 0;
  bool FNameForReport = false;
  bool FClientGroupMode = false;
  bool FNeedSrvList = false;

  // The stored components.
  TClientDataSet* DS;
  TEXLReport* ExlRep;

protected:
  TOraStoredProc* FWorkQuery;

private:
  const TCouponReportLayout& FLayout;
};
