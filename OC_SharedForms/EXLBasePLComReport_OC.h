#pragma once
// The report base of the processing-centre services, on the caption
// dictionary: the templates folder from the service parameter
// "COM_SETTINGS&RepTmpltFldr", a legend of up to twelve lines in the
// dictionary fields "SummaryDataInfo1" to "SummaryDataInfo12", the work
// query as a stored procedure with per-item hooks, and an optional auto-fit
// of one column of the built sheet.
//
// The legend is chosen by SummarySymbols, which a descendant sets before
// this level's LoadData runs: note lines first (a non-empty set brings the
// "Note" line), then, when any symbol element is set, the symbols header,
// which takes the note line's place when that is the only line before it.
// Lines past the twelfth have no field and are dropped.
#include <memory>

#include "EXLBasePetrolReport.h"
#include "Quenda/Quenda.h"
#include "rtl/Classes.h"
#include "uParams.h"

// Legend elements 0 to 19.
using TSummarySymbols = TSet<int>;

class TEXLBasePLComReport_OCDM : public TEXLBasePetrolReport {
  RTL_CLASS(TEXLBasePLComReport_OCDM, TEXLBasePetrolReport)
public:
  TEXLBasePLComReport_OCDM(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet);

  // --- introduced here, in this order ----------------------------------
  virtual void Reserved4() {}
  // Prepare runs it first.
  virtual void BeforePrepare() {}
  // The work query as a stored procedure; asserts that the query class is one.
  virtual TOraStoredProc* GetspProc();
  // Sets the work query's parameters for Item before it is opened.
  virtual void SetItemParams(TDBItem* Item, TCustomOraQuery* Query) {}
  // Takes over the opened work query's result for Item.
  virtual void ProcessItemResult(TDBItem* Item, TCustomOraQuery* Query) {}
  // Legend lines of element 16; none here.
  virtual std::unique_ptr<TStringList> GetExtraSummaryLines();

  // --- overrides -----------------------------------------------------------
  // Adds the twelve legend fields and binds the item hooks.
  void InitReport() override;
  // Writes the legend.
  void LoadData() override;
  // The parameter's folder when it holds one, else the default folder.
  String GetTemplatesDir() override;
  void AfterBuild(TObject* Sender, ExcelWorksheet Sheet, Integer Rows, Integer Records) override;
  void Prepare() override;
  const TClassInfo* DefaultQueryClass() override;

  // OnCreate: the parameter module and the templates-folder parameter,
  // then the inherited handler.
  void DataModuleCreate(TObject* Sender);
  // Value must be assigned.
  void SetCountData(TCountDataProc Value);
  void DoSetItemParams(TDBItem* Item, TCustomOraQuery* Query);
  void DoProcessItemResult(TDBItem* Item, TCustomOraQuery* Query);

  // --- state -----------------------------------------------------------------
  TCountDataProc CountData;
  // The letters of the column AfterBuild fits, when AutoFitEnabled.
  String AutoFitColumn;
  bool AutoFitEnabled = false;
  // Nil without the selection library.
  IPtr<IParamDM> FParamDM;
  // Owned by FParamDM; nil when it has no such parameter.
  TMyParam* RepTmpltFldr = nullptr;
  TSummarySymbols SummarySymbols;

private:
  // Sets legend line Line to Text and moves on to the next line.
  void SetSummaryLine(Integer& Line, const String& Text);
};
