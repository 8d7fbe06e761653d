/*
 * Runs a report over a list of items, or once without an item, as SetCountMode chooses. The list
 * pass fills its item list from data set rows when there is none yet, then sends each item through
 * NextItem and LoadItem, which reopens the default query with the item's parameters and hands it
 * to OnLoadItem. Prepare comes from a separate path and puts the user and the issuer, read by
 * stored procedures, into the report dictionary. A cancel travels as an exception, so the progress
 * window and data set positions are put back by cleanup steps. The module counts its interface
 * references and deletes itself when the last one goes.
 */
#include "EXLBasePLComReport.h"

#include <exception>

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "uOraFunctions.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace {

// Runs Cleanup after Body, also when Body raises.
template <class TBody, class TCleanup>
void RunFinally(TBody Body, TCleanup Cleanup) {
  try {
    Body();
  } catch (...) {
    // If Cleanup raises here, its exception replaces the one from Body.
    Cleanup();
    throw;
  }
  // Placed outside the try, so a Cleanup that raises after a successful Body is not run a second
  // time.
  Cleanup();
}

// A list refuses an item whose keys it holds already; such an item goes.
void AddItem(TDBItemListEx* List, TDBItem* Item) {
  if (!List->Add(Item)) delete Item;
}

// A row counts as ticked when its RCHECK text is exactly "+"; a data set without that field
// raises.
bool IsTicked(const TDataSet* DataSet) { return DataSet->FieldByName("RCHECK")->AsString() == "+"; }

}  // namespace

TEXLBasePLComReportDM::TEXLBasePLComReportDM(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                             TDataSet* ADataSet)
    : TEXLOraBaseReportDM(AOwner, ASession, AShema), FCreateDataSet(ADataSet) {
  SetOnCreate(MakeEvent<&TEXLBasePLComReportDM::DataModuleCreate>(this));
  SetOnDestroy(MakeEvent<&TEXLBasePLComReportDM::DataModuleDestroy>(this));
}

TEXLBasePLComReportDM::~TEXLBasePLComReportDM() = default;

// ------------------------------------------------------------ construction

void TEXLBasePLComReportDM::DataModuleCreate(TObject*) {
  OwnItemList = std::make_unique<TDBItemListEx>();
  OpenMode.Include(omOpen);
  SetCountMode(true);
}

void TEXLBasePLComReportDM::DataModuleDestroy(TObject*) { OwnItemList.reset(); }

void TEXLBasePLComReportDM::InitReport() {
  TEXLOraBaseReportDM::InitReport();
  EXLReport->Dictionary().Add("Emitent")->SetValue("");
  EXLReport->Dictionary().Add("UserName")->SetValue("");
  // The entry joins ScrollList, which owns it from then on, so DoneReport does not free it. A
  // registry accepts one entry per class, so a second one for TCustomOraQuery would fail an
  // assertion.
  QueryComponents = new TScrollComponent(ScrollList(), TCustomOraQuery::StaticClass());
}

void TEXLBasePLComReportDM::CreateModule() {
  TEXLOraBaseReportDM::CreateModule();
  MasterDataSet = nullptr;
  DataSet = FCreateDataSet;
}

void TEXLBasePLComReportDM::AfterConstruction() {
  TEXLOraBaseReportDM::AfterConstruction();
  // Reads QueryComponents, so InitReport must have run by now.
  FindDefaultQuery();
}

void TEXLBasePLComReportDM::DoneReport() {
  TEXLOraBaseReportDM::DoneReport();
  // Set to nil as well as freed, because GetUserProc and GetInfEmitentProc take nil as the sign to
  // create the procedure anew.
  FreeAndNil(UserProc);
  FreeAndNil(InfEmitentProc);
}

const TClassInfo* TEXLBasePLComReportDM::DefaultQueryClass() { return TCustomOraQuery::StaticClass(); }

void TEXLBasePLComReportDM::FindDefaultQuery() {
  FDefaultQuery = nullptr;
  const TClassInfo* Cls = DefaultQueryClass();
  // An override that returns nil switches the default query off, and LoadItem then works without
  // one.
  if (!Cls) return;
  // Searched from the end, so the match tracked last wins: of A, B and C where just A and B fit
  // the class, B is taken.
  for (Integer I = QueryComponents->Count() - 1; I >= 0; --I) {
    TComponent* C = QueryComponents->Components(I);
    if (C->InheritsFrom(Cls)) {
      // The cast holds whatever class DefaultQueryClass names, since the entry tracks
      // TCustomOraQuery descendants alone.
      FDefaultQuery = static_cast<TCustomOraQuery*>(C);
      return;
    }
  }
}

TCustomOraQuery* TEXLBasePLComReportDM::GetWorkQuery() { return FDefaultQuery; }

void TEXLBasePLComReportDM::SetMasterMode(bool Value) { MasterMode = Value; }

void TEXLBasePLComReportDM::SetMasterDataSet(TDataSet* Value) {
  MasterDataSet = Value;
  // The mode follows the data set, nil turning it off. Calling SetMasterMode(true) without a
  // master makes FillList raise unless UseCurrentRecord is set.
  SetMasterMode(Value != nullptr);
}

// ------------------------------------------------------------- preparing

TOraStoredProc* TEXLBasePLComReportDM::CreateStoredProc(const String& Name) {
  auto* Proc = new TOraStoredProc(this);
  try {
    Proc->SetSession(Session());
    // Copied because fSetShemaName changes the name in place.
    String ProcName = Name;
    fSetShemaName(ProcName, Shema());
    Proc->SetStoredProcName(ProcName);
    Proc->Prepare();
  } catch (const Exception&) {
    // A procedure that cannot be prepared ends as nil, not as an error. Callers skip their step,
    // and since the field stays nil the next request tries again.
    Free(Proc);
    return nullptr;
  }
  return Proc;
}

TOraStoredProc* TEXLBasePLComReportDM::GetUserProc() {
  if (!UserProc) UserProc = CreateStoredProc("xxxx.GET_USER");
  return UserProc;
}

TOraStoredProc* TEXLBasePLComReportDM::GetInfEmitentProc() {
  if (!InfEmitentProc) InfEmitentProc = CreateStoredProc("xxxx.PARAM_PACK.INF_EMITENT");
  return InfEmitentProc;
}

void TEXLBasePLComReportDM::ExecGetUser() {
  TOraStoredProc* Proc = GetUserProc();
  if (!Proc) return;
  Proc->ExecProc();
  Screen->SetCursor(crDefault);
  CurrentUser = Proc->ParamByName("RESULT")->AsString();
}

void TEXLBasePLComReportDM::ReadEmitentInfo() {
  TOraStoredProc* Proc = GetInfEmitentProc();
  if (!Proc) return;
  try {
    Proc->Prepare();
    Proc->Open();
    if (!Proc->IsEmpty()) {
      FirmName = Proc->FieldByName("FIRM_NAME")->AsString();
      EmitentNo = Proc->FieldByName("EMITENT")->AsInteger();
      Mark = Proc->FieldByName("MARK")->AsInteger();
    } else {
      // An empty result is reported but does not stop the report; the issuer fields keep their
      // earlier values.
      ShowMessageBox(TranslateAplText(rstrNoRecords), "InfEmitentProc", 0);
    }
  } catch (const Exception& E) {
    ShowMessageBox(CRLF + Trim(E.Message()), Name() + ": " + Proc->StoredProcName() + ".Open", 0);
    // Passing the error on ends Prepare before the dictionary is filled.
    throw;
  }
}

void TEXLBasePLComReportDM::Prepare() {
  ExecGetUser();
  ReadEmitentInfo();
  // The issuer goes where the text has its "%s": the number padded to four
  // digits in brackets, then the firm name.
  String Pattern = StringReplace(rrstr_fmt_Emitent, "%s", "[%.4d]%s", rfReplaceAll | rfIgnoreCase);
  // Number 42 and firm name Abc give [0042]Abc in place of the "%s"; a number longer than four
  // digits is written in full.
  SetDictField("Emitent", Format(Pattern, {EmitentNo, FirmName}));
  SetDictField("UserName", CurrentUser);
  TEXLOraBaseReportDM::Prepare();
}

// ------------------------------------------------------------- the pass

void TEXLBasePLComReportDM::SetCountMode(bool ListMode) {
  CountDataProc = ListMode ? MakeEvent<&TEXLBasePLComReportDM::CountDataList>(this)
                           : MakeEvent<&TEXLBasePLComReportDM::CountDataSingle>(this);
}

void TEXLBasePLComReportDM::RunCountData() {
  if (CountDataProc) CountDataProc();
}

namespace {

// The frame of both passes: the hooks, the timing, the progress window
// closed on every path.
template <class TBody>
void RunPass(TEXLBasePLComReportDM& Module, TBody Body) {
  // Stands outside the guarded part: if it raises, neither the pass nor AfterCountData runs.
  Module.BeforeCountData();
  std::unique_ptr<TTickInfo> Tick;
  if (Module.TimingEnabled()) {
    Tick = std::make_unique<TTickInfo>();
    Tick->Start();
    MessageBeep(MB_OK);
  }
  RunFinally(Body, [&] {
    // The progress window closes before AfterCountData, so it is gone when that hook or the timing
    // message shows something.
    Module.FreeProgress();
    Module.AfterCountData();
    Screen->SetCursor(crDefault);
    if (!Tick) return;
    // Stopped after AfterCountData, so the time shown includes that hook.
    Tick->Stop();
    MessageBeep(MB_OK);
    Module.ShowMessageKind("Class: " + Module.ClassName() + CRLF + "Report: \"" + Module.GetTitle() + "\"" + CRLF +
                               "Time creation: " + CRLF + Tick->ElapsedText(),
                           2);
  });
}

// Errors of loading are shown before they pass on; the user break is not.
template <class TBody>
void WarnOnError(TEXLBasePLComReportDM& Module, TBody Body) {
  try {
    Body();
  } catch (const Exception& E) {
    if (!Module.IsUserBreak(E))
      Module.ShowMessageBox(CRLF + Trim(E.Message()), "TEXLBasePLComReportDM.CountData:", 0);
    throw;
  }
}

// A False step means the operator cancelled.
void StepOrBreak(TEXLBasePLComReportDM& Module, const String& Text) {
  if (Module.ProgressStep(Text)) return;
  // The cleanup of RunPass calls FreeProgress again, so it has to tolerate a second call.
  Module.FreeProgress();
  Module.RaiseUserBreak();
}

}  // namespace

void TEXLBasePLComReportDM::CountDataList() {
  RunPass(*this, [this] {
    if (!ItemList) {
      CreateProgress(TranslateAplText(rstr_act_DataLoading) + "...", 0);
      FillList(OwnItemList.get());
      // Set once the fill is complete, so a cancelled fill leaves ItemList nil and the next pass
      // fills again. After a full one, later passes find the list and go straight to counting.
      ItemList = OwnItemList.get();
      ResetProgress(TranslateAplText(rstr_act_DataCounting), ItemList->Count());
    } else {
      CreateProgress(TranslateAplText(rstr_act_DataCounting), ItemList->Count());
    }
    WarnOnError(*this, [this] {
      for (Integer I = 0; I < ItemList->Count(); ++I) {
        TDBItem* Item = ItemList->Item(I);
        if (!Item) throw Exception("CountData: item = nil");
        SetProgressText(Item->GetDisplayText());
        NextItem(Item);
        // The step follows the work, so a cancel takes effect after the current item is finished.
        StepOrBreak(*this, Item->GetDisplayText());
      }
    });
  });
}

void TEXLBasePLComReportDM::CountDataSingle() {
  RunPass(*this, [this] {
    WarnOnError(*this, [this] {
      CreateProgress(TranslateAplText(rstr_act_DataCounting), 0);
      // There is no item in this mode, so overrides of NextItem and the item events must accept
      // nil.
      NextItem(nullptr);
      StepOrBreak(*this, TranslateAplText(rstr_act_DataCounting));
    });
  });
}

// ------------------------------------------------------------ item list

void TEXLBasePLComReportDM::FillList(TDBItemListEx* List) {
  // Four cases: without master mode, the current row or the rows FillFromDataSet selects; with it,
  // all detail rows of the current master row or of every ticked master row.
  if (!MasterMode) {
    if (UseCurrentRecord)
      AddItem(List, CreateItem(MasterDataSet, DataSet));
    else
      FillFromDataSet(List, false);
    return;
  }
  if (UseCurrentRecord) {
    FillFromDataSet(List, true);
    return;
  }
  if (!MasterDataSet) throw Exception("TEXLPetrolReportDM.FillList:\r\nMasterDataSet = nil");
  // Moving the master moves its details, DataSet among them.
  const std::vector<TDataSet*> Details = MasterDataSet->DetailDataSets();
  // All positions are taken before First moves the master, because that already moves the details.
  const TBookmark MasterMark = MasterDataSet->GetBookmark();
  std::vector<TBookmark> DetailMarks;
  for (TDataSet* Detail : Details) DetailMarks.push_back(Detail->GetBookmark());
  RunFinally(
      [&] {
        MasterDataSet->First();
        const Integer Count = MasterDataSet->RecordCount();
        for (Integer J = 0; J < Count; ++J) {
          if (IsTicked(MasterDataSet)) FillFromDataSet(List, true);
          // Not called after the last row: with 5 rows Next runs four times.
          if (J < Count - 1) MasterDataSet->Next();
          // Checks for a cancel at rows 0, 20, 40 and so on; the cleanup below restores the
          // positions even then.
          if (J % 20 == 0) StepOrBreak(*this, TranslateAplText(rstr_act_DataLoading));
        }
      },
      [&] {
        // The master goes back first, since moving it moves the details and would undo positions
        // restored earlier.
        RestorePosition(MasterDataSet, MasterMark);
        for (size_t I = 0; I < Details.size(); ++I) RestorePosition(Details[I], DetailMarks[I]);
      });
}

void TEXLBasePLComReportDM::FillFromDataSet(TDBItemListEx* List, bool AllRows) {
  // The caller's row is restored on every way out, including a cancel in the middle of the rows.
  const TBookmark Mark = DataSet->GetBookmark();
  RunFinally(
      [&] {
        DataSet->First();
        const Integer Count = DataSet->RecordCount();
        Integer I = 0;
        while (!DataSet->Eof()) {
          // Ticks matter just when AllRows is off and there is no master data set; detail rows are
          // taken whether ticked or not.
          if (AllRows || MasterDataSet || IsTicked(DataSet)) AddItem(List, CreateItem(MasterDataSet, DataSet));
          ++I;
          if (I % 20 == 0) StepOrBreak(*this, TranslateAplText(rstr_act_DataLoading));
          // Outside master mode the row count taken at the start also ends the loop: with 3 rows
          // it stops after the third without another Next. In master mode Eof alone decides.
          if (!MasterMode && I >= Count) break;
          DataSet->Next();
        }
      },
      [&] { RestorePosition(DataSet, Mark); });
}

TDBItem* TEXLBasePLComReportDM::CreateItem(TDataSet*, TDataSet* ADataSet) {
  // The data set must have the fields ID and NAME, or FieldByName raises; the master is not used
  // here.
  return new TDBItem(ADataSet->FieldByName("ID")->AsInteger(), ADataSet->FieldByName("NAME")->AsString());
}

// ------------------------------------------------------------- per item

void TEXLBasePLComReportDM::NextItem(TDBItem* Item) { LoadItem(Item); }

void TEXLBasePLComReportDM::LoadItem(TDBItem* Item) {
  TCustomOraQuery* Query = GetWorkQuery();
  // Without OnSetItemParams the query is left as it stands, and OnLoadItem receives it that way,
  // or nil when there is no default query.
  if (OnSetItemParams && Query) ReopenQuery(Item, Query);
  if (OnLoadItem) OnLoadItem(Item, Query);
}

void TEXLBasePLComReportDM::ReopenQuery(TDBItem* Item, TCustomOraQuery* Query) {
  Query->UnPrepare();
  // The handler runs between UnPrepare and Prepare, so it may change the statement as well as the
  // parameter values.
  OnSetItemParams(Item, Query);
  Query->Prepare();
  OpenQuery(Query);
}

bool TEXLBasePLComReportDM::OpenQuery(TCustomOraQuery* Query) {
  const bool Open = OpenMode.Contains(omOpen);
  const bool Execute = OpenMode.Contains(omExecute);
  // With both modes set, a stored procedure without a cursor parameter is executed, and any other
  // query is opened. With omExecute alone everything is executed; with neither mode nothing runs
  // and the result is True.
  if (Execute && (!Open || (Query->InheritsFrom(TOraStoredProc::StaticClass()) && !HasCursorParam(Query)))) {
    Query->Execute();
    return true;
  }
  if (!Open) return true;
  Query->Open();
  return Query->Active();
}

bool TEXLBasePLComReportDM::HasCursorParam(TCustomOraQuery* Query) {
  for (Integer I = 0; I < Query->Params().Count(); ++I)
    if (Query->Params().Items(I)->DataType() == ftCursor) return true;
  return false;
}

// ------------------------------------------------------ report interface

HRESULT TEXLBasePLComReportDM::QueryInterface(const TGUID& IntfID, void** Obj) {
  if (GetInterfaceOf<IServiceReport, IInterface>(this, IntfID, Obj)) {
    // A reference is counted on success alone; a failed request leaves the count as it was and
    // clears the caller's pointer.
    _AddRef();
    return S_OK;
  }
  *Obj = nullptr;
  return E_NOINTERFACE;
}

Integer TEXLBasePLComReportDM::_AddRef() {
  DebugLog(Name() + CRLF + "$$ before " + ClassName() + "._Addref  RefCount=" + IntToStr(RefCount));
  ++RefCount;
  // The component itself counts nothing: it has no outer object.
  const Integer Result = -1;
  DebugLog(Name() + "$$ after " + ClassName() + "._AddRef  RefCount=" + IntToStr(RefCount));
  return Result;
}

Integer TEXLBasePLComReportDM::_Release() {
  DebugLog(Name() + CRLF + "$$ Before " + ClassName() + "._Release  RefCount=" + IntToStr(RefCount));
  --RefCount;
  // The result is not the count: -1 while references remain, 0 once the object is gone.
  Integer Result = -1;
  DebugLog(Format("_Release: RefCount=%d result=%d", {RefCount, Result}));
  if (RefCount != 0) {
    DebugLog(Name() + "$$ After " + ClassName() + "._Release:  RefCount=" + IntToStr(RefCount));
    return Result;
  }
  DebugLog(Name() + ": RefCount=0, deleting object...");
  // Destroyed exactly once: an error of the destruction steps is reported,
  // and the object still goes.
  const bool WasSilent = Silent();
  String Error;
  try {
    // Called here so that its error can be caught; an exception leaving a destructor would
    // normally end the program.
    BeforeDestruction();
  } catch (const std::exception& E) {
    Error = E.what();
  }
  // Members are gone after this, which is why Silent() was read into a local beforehand and the
  // message below uses the global ShowMessageKind.
  delete this;
  if (!Error.empty()) {
    DebugLog("object: " + Error);
    if (!WasSilent) ::ShowMessageKind(Error, 1);
  }
  DebugLog("object: deleted");
  return 0;
}

void TEXLBasePLComReportDM::SetPeriod(TDateTime ABegin, TDateTime AEnd) {
  TEXLOraBaseReportDM::SetPeriod(ABegin, AEnd);
}

void TEXLBasePLComReportDM::SetTitle(const String& Value) { TEXLOraBaseReportDM::SetTitle(Value); }

void TEXLBasePLComReportDM::Show() { TEXLOraBaseReportDM::Show(); }

bool TEXLBasePLComReportDM::ShowInSequence(Integer AIndex, Integer ACount) {
  return TEXLOraBaseReportDM::ShowInSequence(AIndex, ACount);
}

void TEXLBasePLComReportDM::SetPrint(Integer ACopies, Integer APrinterIndex) {
  TEXLOraBaseReportDM::SetPrint(ACopies, APrinterIndex);
}

bool TEXLBasePLComReportDM::SaveToFile(const String& FileName) {
  try {
    return Save(FileName);
  } catch (const Exception& E) {
    // The handler is told first and the exception still goes on, so a caller has to expect both.
    if (OnError) OnError(E.Message(), this);
    throw;
  }
}

bool TEXLBasePLComReportDM::SaveToFolder(const String& Folder, const String& Ext) {
  // The title is one name: a delimiter in it is no folder.
  const String Title = StringReplace(GetTitle(), String(1, PathDelim), "_", rfReplaceAll);
  // A trailing delimiter on Folder is dropped, so exactly one stands before the name. Ext is
  // appended as given and must bring its own dot: title May with ".xls" becomes May.xls.
  return SaveToFile(ExcludeTrailingPathDelimiter(Folder) + PathDelim + MakeValidFileName(Title) + Ext);
}
