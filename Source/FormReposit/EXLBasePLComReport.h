#pragma once
// The report level that builds a report item by item: the rows of DataSet
// (the clients chosen on the service form) become an item list, and for
// each item the work query is opened again with the item's parameters and
// handed to the report class through OnSetItemParams and OnLoadItem, under
// a progress window the operator can cancel. Preparing reads the current
// user and the issuer into the dictionary fields "UserName" and "Emitent".
//
// The module carries the report interface and counts its references
// itself: once an interface reference was taken, releasing the last one
// frees the module.
//
//   auto* Module = Construct<TMyReport>(Form, Session, "KMR", Clients);
//   Module->SetTitle(...); Module->Prepare();
//   IPtr<IServiceReport> Report(Module);   // frees the module at the last release
//
// Item list rules (MasterMode, UseCurrentRecord):
//   off, on   the current row of DataSet
//   off, off  the ticked rows of DataSet
//   on,  on   every row of DataSet
//   on,  off  for every ticked row of MasterDataSet, the rows of DataSet
//             its master-detail link shows
// The list is filled by the first list pass and reused by later ones.
#include <memory>

#include "oda/OraQuery.h"
#include "oda/OraStoredProc.h"
#include "uEXLOraBaseForm.h"
#include "uItemID.h"
#include "uServiceReportInt.h"

// Item is nil in a pass without items.
using TReportItemEvent = TEvent<void(TDBItem* Item, TCustomOraQuery* Query)>;
using TCountDataProc = TEvent<void()>;

enum TOpenModeItem { omOpen, omExecute };
using TOpenMode = TSet<TOpenModeItem>;

class TEXLBasePLComReportDM : public TEXLOraBaseReportDM, public IServiceReport {
  RTL_CLASS(TEXLBasePLComReportDM, TEXLOraBaseReportDM)
public:
  TEXLBasePLComReportDM(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet);
  ~TEXLBasePLComReportDM() override;

  // --- introduced here, in this order ----------------------------------
  // Opens the work query again for Item and fires OnLoadItem.
  virtual void LoadItem(TDBItem* Item);
  // The query each item runs: the last registered one of DefaultQueryClass.
  virtual TCustomOraQuery* GetWorkQuery();
  virtual const TClassInfo* DefaultQueryClass();
  virtual void BeforeCountData() {}
  // Runs at the end of every pass, also after an error.
  virtual void AfterCountData() {}
  // The item of ADataSet's current row: ID and NAME.
  virtual TDBItem* CreateItem(TDataSet* AMaster, TDataSet* ADataSet);
  // True times the pass and shows the time taken.
  virtual bool TimingEnabled() { return false; }
  virtual void SetMasterMode(bool Value);
  void Reserved3() override {}
  // Made on first use; nil when the schema has no such procedure.
  virtual TOraStoredProc* GetInfEmitentProc();
  bool SaveToFile(const String& FileName) override;

  // --- overrides ---------------------------------------------------------
  void InitReport() override;
  void DoneReport() override;
  // Reads the user and the issuer, fills "Emitent" and "UserName", then
  // the inherited preparation.
  void Prepare() override;
  void AfterConstruction() override;

  // --- the report interface ------------------------------------------------
  HRESULT QueryInterface(const TGUID& IntfID, void** Obj) override;
  Integer _AddRef() override;
  // Frees the module when the count comes back to 0; an error while it is
  // freed is reported, the module is not destroyed a second time.
  Integer _Release() override;
  void SetOnError(TReportErrorEvent Value) override { OnError = Value; }
  void SetPeriod(TDateTime ABegin, TDateTime AEnd) override;
  void Reserved1() override {}
  void Reserved2() override {}
  void SetDataSet(TDataSet* Value) override { DataSet = Value; }
  void SetMasterDataSet(TDataSet* Value) override;
  TDataModule* GetDataModule() override { return this; }
  void SetShowProgress(bool Value) override { TEXLOraBaseReportDM::SetShowProgress(Value); }
  void SetSilent(bool Value) override { TEXLOraBaseReportDM::SetSilent(Value); }
  void SetKeepExistingFile(bool Value) override { TEXLOraBaseReportDM::SetKeepExistingFile(Value); }
  String GetTitle() override { return TEXLOraBaseReportDM::GetTitle(); }
  void SetTitle(const String& Value) override;
  bool IsEmpty() override { return TEXLOraBaseReportDM::IsEmpty(); }
  bool IsPrepared() override { return TEXLOraBaseReportDM::IsPrepared(); }
  String GetName() override { return Name(); }
  TDataSet* GetDataSet() override { return DataSet; }
  void Show() override;
  bool ShowInSequence(Integer AIndex, Integer ACount) override;
  void SetPrint(Integer ACopies, Integer APrinterIndex) override;
  bool SaveToFolder(const String& Folder, const String& Ext) override;
  String GetSavedFileName() override { return TEXLOraBaseReportDM::GetSavedFileName(); }
  TDBItemListEx* GetItemList() override { return ItemList; }

  // --- the data pass -------------------------------------------------------
  // Runs CountDataProc, when set.
  void RunCountData();
  // CountDataList when ListMode, else CountDataSingle.
  void SetCountMode(bool ListMode);
  // The pass over the item list, filled on first use.
  void CountDataList();
  // The pass with one load without an item.
  void CountDataSingle();
  void FillList(TDBItemListEx* List);
  // Items for the rows of DataSet: every row with AllRows or a master,
  // else the ticked ones.
  void FillFromDataSet(TDBItemListEx* List, bool AllRows);
  void NextItem(TDBItem* Item);
  void ReopenQuery(TDBItem* Item, TCustomOraQuery* Query);
  // Opens or executes Query by OpenMode; answers whether it ran.
  bool OpenQuery(TCustomOraQuery* Query);
  bool HasCursorParam(TCustomOraQuery* Query);
  void FindDefaultQuery();

  // A prepared procedure on Session() for Name with the schema placeholder
  // as its owner part; nil when it cannot be made.
  TOraStoredProc* CreateStoredProc(const String& Name);
  TOraStoredProc* GetUserProc();
  void ExecGetUser();
  // Reads FirmName, EmitentNo and Mark; a failure is shown and raises.
  void ReadEmitentInfo();

  // OnCreate and OnDestroy.
  void DataModuleCreate(TObject* Sender);
  void DataModuleDestroy(TObject* Sender);

  // --- state ---------------------------------------------------------------
  Integer RefCount = 0;
  TDataSet* DataSet = nullptr;
  TDataSet* MasterDataSet = nullptr;
  // Nil until the first list pass, then OwnItemList.
  TDBItemListEx* ItemList = nullptr;
  std::unique_ptr<TDBItemListEx> OwnItemList;
  bool MasterMode = false;
  TCountDataProc CountDataProc;
  // Every component of the module of the Oracle query class or below.
  TScrollComponent* QueryComponents = nullptr;
  TReportItemEvent OnSetItemParams;
  TReportItemEvent OnLoadItem;
  TOpenMode OpenMode;
  String FirmName;
  Integer EmitentNo = 0;
  String CurrentUser;
  TReportErrorEvent OnError;
  TOraStoredProc* UserProc = nullptr;
  TOraStoredProc* InfEmitentProc = nullptr;
  Integer Mark = 0;

protected:
  void CreateModule() override;

  TCustomOraQuery* FDefaultQuery = nullptr;

private:
  // The data set handed to the constructor, set once the module is built.
  TDataSet* FCreateDataSet;
};
