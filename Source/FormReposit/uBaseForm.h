#pragma once
// The data form: every service window of the module. It works on the
// console's session and schema, checks the console's access-rights string
// against the access functions a descendant registers, wraps its data grids
// in grid adapters, shows and toggles the check column "RCHECK", offers the
// grid commands (find, sort, report, filter, navigation), sets up its
// components class by class and keeps the operator's sort orders in
// "ComFormKTW.INI".
//
// Construction (Construct<T>(Owner, Mode, Session, Schema) or a
// descendant's own arguments): the stored components of every class; then
// InitBaseForm, OnCreate (with new components rebound), LoadGlyphs and
// LoadTexts, AfterCreateComponents (the per-class set-up), and finally the
// form counts as constructed and may be closed. A step that throws destroys
// the partly built form and the exception passes on.
#include <memory>
#include <utility>
#include <vector>

#include "DBGridInterface.h"
#include "oda/OraMacros.h"
#include "oda/OraQuery.h"
#include "oda/OraSession.h"
#include "uChkCount.h"
#include "uComBaseForm.h"
#include "uComFunctions.h"
#include "uScrollComponents.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TFrmQSearch;

// The mass-marking operations: 0 mark all, 1 unmark all, 3 invert.
using TRCheckType = Byte;

class TBaseForm : public TComBaseForm {
  RTL_CLASS(TBaseForm, TComBaseForm)
public:
  TBaseForm(TComponent* AOwner, const String& AMode, TOraSession* ASession, const String& AShema);
  ~TBaseForm() override;

  void AfterConstruction() override;
  void BeforeDestruction() override;

  // Stored components.
  TOraSession* MainSession;
  TOraQuery* OraQuery1;
  TImageList* ImageList1;
  TFrmQSearch* FrmQSearch1;
  TAction* EmptyAction;
  TAction* EmptyAction1;
  TAction* pFind;
  TAction* pSort;
  TAction* pReport;
  TAction* pFilter;
  TAction* pFirst;
  TAction* pPrev;
  TAction* pNext;
  TAction* pLast;
  TAction* pRefresh;
  TPopupMenu* PopupMenu1;
  TMenuItem* pFind1;
  TMenuItem* pSort1;
  TMenuItem* pReport1;
  TMenuItem* pFilter1;
  TMenuItem* N1;
  TMenuItem* pFirst1;
  TMenuItem* pPrev1;
  TMenuItem* pNext1;
  TMenuItem* pLast1;
  TMenuItem* pRefresh1;

  // Session and schema. A missing one is reported in an error box.
  TOraSession* GetSession();
  String GetShema();
  // While changes are allowed: the new session or schema for every
  // component (an empty schema: the session's user name), trimmed.
  virtual void SetSession(TOraSession* ASession);
  virtual void SetShema(const String& AShema);

  // Applies the access-rights string to the access functions. False with
  // AMessage set when construction must fail.
  bool FillAccess(String& AMessage);

  // Message boxes owned by the form's window (kinds: 0 warning, 1 error,
  // 2 information, 3 information topmost).
  void ShowMessageBox(const String& Text, const String& Caption, Byte Kind);
  void ShowMessageKind(const String& Text, Byte Kind);
  void ShowError(const String& Text);
  void ShowUserBreak();
  bool AskYesNo(const String& Text, const String& Caption);
  bool IsUserBreak(const Exception& E) const;
  void GetUniqueFileName(const String& Name, String& Result) const;

  // Disables the form for a long operation; enabling dispatches the
  // messages that waited for its window first.
  void DisableForm(bool ADisable);

  // Current and master data set.
  TOraQuery* CurrentDataSet() const { return FCurrentDataSet; }
  void SetCurrentDataSet(TOraQuery* DataSet);
  TOraQuery* MasterDataSet() const { return FMasterDataSet; }
  void SetMasterDataSet(TOraQuery* DataSet) { FMasterDataSet = DataSet; }
  TOraQuery* MainQuery() const { return FMainQuery; }

  // Grids and their adapters.
  void CreateGridAdapter(TCustomGrid* Grid, IPtr<IDBGrid>& Adapter);
  TDataSet* GetGridDataSet(TCustomGrid* Grid);
  TCustomGrid* FindGridByDataSet(TDataSet* DataSet);
  TDataSet* FindDetailDataSet(TDataSet* Master);
  TCustomGrid* GetFocusedGrid();
  virtual TCustomGrid* GetActiveGrid();
  bool GetCheckGridAdapter(TCustomGrid* Grid, IPtr<IDBGrid>& Adapter);

  // The check field.
  virtual bool GetCheckFldValue(TField* Field);
  virtual void SetCheckFldValue(TField* Field, bool Value);
  void SetRCheck(TDataSet* DataSet);
  bool DoCheckIfNeed(TField* Field);
  bool DoCheckByKey(Word Key, TDataSet* DataSet);

  // Mass marking of a grid's rows; a beep without a visible check column.
  void MarkAllRows(TDBGrid* Grid);
  void UnmarkAllRows(TDBGrid* Grid);
  void InvertRowMarks(TDBGrid* Grid);

  // Grid commands on the active grid.
  virtual void FilterGrid();
  virtual void FindInGrid();
  virtual void SortGrid();
  virtual void ReportGrid();
  void RunGridReport(IDBGrid* Grid, IDBGrid* Detail, const String& Title);

  bool ShowFiltered() const { return FShowFiltered; }
  void SetShowFiltered(bool Value) { FShowFiltered = Value; }
  bool CanClose() const { return FCanClose; }
  bool Constructed() const { return FConstructed; }
  const String& Mode() const { return FMode; }
  TChkStateList* ChkStateList() const { return FChkStateList.get(); }
  TScrollComponentList* ScrollList() const { return FScrollList.get(); }
  TDBIntList* GridIntList() const { return FGridIntList.get(); }

  // The filter radio groups of descendants: a choice other than "all" is
  // shown in the hot caption colour.
  void FilterRadioButtonClick(TObject* Sender);

protected:
  // The name of the check field of the form's data sets.
  const String& RCheckFld() const { return FRCheckFld; }

  void CreateForm() override;
  void DoCreate() override;
  void WndProc(TMessage& Message) override;
  void LoadGlyphs() override;
  void LoadTexts() override;

  void FormCreate(TObject* Sender) override;
  void FormShow(TObject* Sender) override;
  void FormClose(TObject* Sender, TCloseAction& Action) override;
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormActivate(TObject* Sender) {}
  void AnotherBeforeConnect(TObject* Sender);

  // The virtual contract of data forms.
  virtual void QueryBeforeDelete(TDataSet* DataSet);
  virtual void BeforeSetCurrentDataSet(TOraQuery* NewDataSet) {}
  virtual void FillFuncAccessList() {}
  virtual void GridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void RefreshDataSet(TDataSet* DataSet);
  virtual void RefreshDataSetToLast(TDataSet* DataSet);
  virtual bool UseCustomRCheck(TDataSet* DataSet, TRCheckType Op);
  virtual void GetBeforeRCheckEvent(TDataSet* DataSet, TRCheckType Op, TRCheckEvent& Event);
  virtual void GetRCheckEvent(TDataSet* DataSet, TRCheckType Op, TRCheckEvent& Event);
  virtual void SetNavigatorHints(TDBNavigator* Navigator);
  virtual void DynamicAssignGridIntClass(TCustomGrid* Grid, TGridInterfacedClass& AClass);
  virtual void InitComponents() {}
  virtual void ChkStateChanged(TDataSet* DataSet, Integer State) {}
  virtual void SettOraQuery(TComponent* Query);
  virtual void UpdateGridActions(TDataSet* DataSet);
  virtual void RegisterSetupHandlers();
  virtual void UnregisterSetupHandlers();
  virtual void PrepareQueryMacros(TOraQuery* Query, TMacro* Macro) {}
  virtual void SettLabel(TComponent* ALabel) {}
  virtual void SettCustomEdit(TComponent* Edit);
  virtual void SettToolBar(TComponent* ToolBar);
  virtual void SettDBGrid(TComponent* Grid);
  virtual void SettDBNavigator(TComponent* Navigator);
  virtual void GetAllCaptions(TRadioGroup* Group, TStringList& List);
  virtual void SaveSettings() {}

  // Handlers the grid set-up gives to adapters and grids.
  bool GridDrawCell(TCustomGrid* Grid, TCanvas* Canvas, TField* Field, const TRect& Rect,
                    TGridDrawState State);
  void GridCellClick(TCustomGrid* Grid, TField* Field);
  void GridMouseWheel(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos,
                      bool& Handled);
  void GridPopupMenuPopup(TObject* Sender);
  void ReadOnlyEditKeyPress(TObject* Sender, char& Key);

  void ShowPrepareError(const TOraQuery* Query, const Exception& E);
  String GetQueryDebugText(const TOraQuery* Query) const;
  bool CanShowDebugInfo() const;
  void SetFieldRights(TDataSet* DataSet);
  void CheckGridHints();

  String FBusyText;
  // The access functions a descendant adds in FillFuncAccessList.
  std::unique_ptr<TAccessList> FuncAccessList;

private:
  void InitBaseForm();
  void RebindComponents();
  void RebindNewComponents(Integer FromIndex);
  void AfterCreateComponents();
  void RescanComponents();
  void RunComponentSetup();
  void PrepareMacrosOfQuery(TOraQuery* Query);
  // The per-class set-up handlers, the same for registering and removing.
  using TClassHandler = std::pair<const TClassInfo*, TOnComponentsScrollEvent>;
  std::vector<TClassHandler> ClassSetupHandlers();
  std::vector<TOnComponentsScrollEvent> QuerySetupHandlers();
  void SaveState();

  // SettDBGrid's steps up to the field rights.
  void SetUpGrid(TCustomGrid* Grid, IPtr<IDBGrid>& Adapter);
  void AssignInterfacedClass(TCustomGrid* Grid, TGridInterfacedClass& AClass);
  void DoMarkRows(TRCheckType Op, IDBGrid* Adapter);
  void MarkRows(TDBGrid* Grid, TRCheckType Op);
  TDataSet* NavigationDataSet();
  // The focused grid (a message without one) and its adapter; False without either.
  bool ActiveGridAdapter(TCustomGrid*& Grid, IPtr<IDBGrid>& Adapter);
  void WindowMinMaxInfo(TMinMaxInfo& Info);

  // Saved sort orders.
  void RestoreSortOrder(TComponent* Query);
  void SaveSortOrder(TOraQuery* Query);
  void SaveSortOrders();
  void NotFindFieldForOrder(const String& Key, const String& Name);

  void pFindExecute(TObject* Sender) { FindInGrid(); }
  void pSortExecute(TObject* Sender) { SortGrid(); }
  void pReportExecute(TObject* Sender) { ReportGrid(); }
  void pFilterExecute(TObject* Sender) { FilterGrid(); }
  void pFirstExecute(TObject* Sender);
  void pPrevExecute(TObject* Sender);
  void pNextExecute(TObject* Sender);
  void pLastExecute(TObject* Sender);
  void pRefreshExecute(TObject* Sender);
  void EmptyActionExecute(TObject* Sender) {}
  void ActionList1Update(TCustomAction* Action, bool& Handled);

  bool FSettingsSaved = false;
  std::unique_ptr<TObjectList> FGridWatchers;
  bool FConstructed = false;
  std::unique_ptr<TScrollComponentList> FScrollList;
  TScrollComponent* FQueryScroll = nullptr;  // owned by the registry
  String FMode;
  TOraSession* FSession;
  String FShema;
  std::unique_ptr<TDBIntList> FGridIntList;
  TOraQuery* FCurrentDataSet = nullptr;
  TOraQuery* FMainQuery = nullptr;
  TOraQuery* FMasterDataSet = nullptr;
  TNotifyEvent FOldPopupEvent;
  bool FFormDisabled = false;
  bool FBindComponents;
  bool FWatchQueryGrids = false;
  bool FCanClose = false;
  bool FConnectionChangeable = true;
  bool FShowFiltered = false;
  std::unique_ptr<TChkStateList> FChkStateList;
  String FRCheckFld;
};
