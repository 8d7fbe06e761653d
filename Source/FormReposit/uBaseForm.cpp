/*
 * Builds the parts shared by the program's database forms (actions, popup menu, a placeholder
 * session and query, list objects) and sets up the components placed on the form. InitBaseForm
 * checks access rights, creates the lists and moves components to the caller's session and schema;
 * AfterCreateComponents then runs a one-time pass in which a handler per component class prepares
 * grids, queries, toolbars and edits. That pass gives a data grid an adapter in FGridIntList,
 * through which the find, sort, filter, report and row-marking commands later reach its data set.
 * Sort orders are read during the pass and written back by SaveState when the form closes or is
 * destroyed. The lists must exist before components are set up, and the grid watchers must go
 * before the adapters they point to.
 */
#include "uBaseForm.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Lumbrick/FrmQSearch.h"
#include "Tarnwell/Colors.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "uBaseFormSettings.h"
#include "uComFormKTW.h"
#include "uCheckField.h"
#include "uINIConfig.h"
#include "uLongPathFiles.h"
#include "uOraFunctions.h"
#include "uQRVResLib.h"
#include "uTDBGridInterface_IMPL.h"
#include "uVortelineInt.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

namespace {

// Given below to the actions that have an image; EmptyAction and EmptyAction1 have none and stay
// without a category.
const char* const GridCommandCategory = "popup menu на ведущий набор";

// The query macros that carry a saved sort order.
bool HasOrderMacros(const TOraQuery* Query) {
  // Both macros must exist and ORDER must begin with the word itself, so the value "ORDER BY"
  // qualifies. Both restoring and saving start with this test, so a query that fails it keeps its
  // own text and has nothing stored.
  const TMacro* Order = Query->FindMacro("ORDER");
  return Order && Query->FindMacro("FIELD") &&
         SameText(Copy(Order->Value(), 1, 5), "ORDER");
}

// The field names of an open data set, or those a closed one describes
// without fetching; nullopt when it cannot be described (a query that does
// not prepare, whose error shows where it is used).
std::optional<std::vector<String>> FieldNamesOf(TDataSet* DataSet) {
  std::vector<String> Names;
  // An open data set already has its field objects, so their names are taken without asking the
  // server.
  if (DataSet->Active()) {
    for (Integer I = 0; I < DataSet->Fields().Count(); ++I)
      Names.push_back(DataSet->Fields()[I]->FieldName());
    return Names;
  }
  try {
    // Describing the fields may prepare the statement, which raises for bad SQL. The caller gets
    // nullopt, which is different from an empty list: nullopt means "cannot tell", an empty list
    // would reject each item.
    DataSet->UpdateFieldDefs();
  } catch (const Exception&) {
    return std::nullopt;
  }
  for (Integer I = 0; I < DataSet->FieldDefs().Count(); ++I)
    Names.push_back(DataSet->FieldDefs()[I].Name());
  return Names;
}

// A saved order goes into the SQL text as it stands, so it may hold only
// exact field names of the query, comma-separated, each optionally followed
// by DESC. Answers the first item that breaks the rule, nullopt when none does.
std::optional<String> RejectedOrderItem(const String& Value, const std::vector<String>& Fields) {
  auto IsField = [&Fields](const String& Name) {
    return std::ranges::any_of(Fields, [&Name](const String& F) { return SameText(F, Name); });
  };
  // The bound is inclusive so that an empty last item is seen too. "ID, NAME DESC" gives "ID" and
  // then "NAME DESC"; "ID," gives "ID" and then an empty item, which is no field name and is
  // therefore answered as the rejected one.
  for (size_t Start = 0; Start <= Value.size();) {
    size_t Comma = Value.find(',', Start);
    if (Comma == String::npos) Comma = Value.size();
    const String Item = Trim(Value.substr(Start, Comma - Start));
    Start = Comma + 1;
    // Splits the item at its first blank: "NAME DESC" gives the name "NAME" and the rest "DESC".
    // Without a blank, substr(0, npos) is the whole item and the rest is empty. "ID ASC" is
    // rejected, because DESC is the one suffix allowed.
    const size_t Blank = Item.find_first_of(" \t\r\n");
    const String Rest = Blank == String::npos ? String() : Trim(Item.substr(Blank));
    if (!IsField(Item.substr(0, Blank)) || (!Rest.empty() && !SameText(Rest, "DESC"))) return Item;
  }
  return std::nullopt;
}

}  // namespace

// Creates the visual parts and wires their events, but touches no access rights, grids or saved
// settings; those wait for InitBaseForm and AfterCreateComponents. A form built without a session
// or schema is left unbound.
TBaseForm::TBaseForm(TComponent* AOwner, const String& AMode, TOraSession* ASession,
                     const String& AShema)
    : TComBaseForm(AOwner), FMode(AMode), FSession(ASession) {
  FBusyText = CaseMessageTxt("TBaseForm.Create: Приложение занято",
                             "TBaseForm.Create: The application occupied");
  // An empty schema falls back to the session's user name. A schema of blanks is not empty, so it
  // is trimmed to "" instead, and FBindComponents below then stays false.
  FShema = Trim(AShema.empty() && ASession ? ASession->Username() : AShema);
  if (ASession) SetDefSession(ASession);
  FBindComponents = ASession && !FShema.empty();

  SetCaption("BaseForm");
  SetBounds(Left(), Top(), 425, 274);
  SetPosition(poScreenCenter);
  SetOldCreateOrder(true);
  SetOnActivate(MakeEvent<&TBaseForm::FormActivate>(this));
  SetOnCloseQuery(MakeEvent<&TBaseForm::FormCloseQuery>(this));

  // A placeholder that components can refer to until RebindComponents gives them the real session.
  // It is set never to connect, and AnotherBeforeConnect reports an attempt together with the data
  // sets still attached to it.
  MainSession = new TOraSession(this);
  MainSession->SetName("MainSession");
  MainSession->SetConnectPrompt(false);
  MainSession->SetNeverConnect(true);
  MainSession->BeforeConnect = MakeEvent<&TBaseForm::AnotherBeforeConnect>(this);

  OraQuery1 = new TOraQuery(this);
  OraQuery1->SetName("OraQuery1");
  OraQuery1->SetSession(MainSession);
  // With the defaults below, the two macros expand to "ORDER BY ID". Keeping the clause and the
  // field list apart is what lets RestoreSortOrder replace the order or switch it off without
  // parsing the SQL.
  OraQuery1->SQL().SetText("SELECT * FROM &shema\r\n&ORDER &FIELD");
  OraQuery1->MacroByName("ORDER")->SetValue("ORDER BY");
  OraQuery1->MacroByName("FIELD")->SetValue("ID");
  OraQuery1->SetLocalUpdate(true);

  ImageList1 = new TImageList(this);
  ImageList1->SetName("ImageList1");

  FrmQSearch1 = new TFrmQSearch(this);
  FrmQSearch1->SetName("FrmQSearch1");
  FrmQSearch1->SetParent(this);
  FrmQSearch1->SetSourceReference(QRVSourcesReference);

  ActionList1->SetImages(ImageList1);
  ActionList1->SetOnUpdate(MakeEvent<&TBaseForm::ActionList1Update>(this));
  const TShortCut CtrlAlt = scCtrl | scAlt;
  // Slot is a reference to the form's own member, so the loop below fills pFind, pSort and the
  // others directly. Image is a position in ImageList1, which must agree with the order of the
  // table in LoadGlyphs.
  const struct {
    TAction*& Slot;
    const char* Name;
    const char* Caption;
    Integer Image;  // -1: none, and no grid command
    TShortCut Key;
    TNotifyEvent OnExecute;
  } Actions[] = {
      {EmptyAction, "EmptyAction", "EmptyAction", -1, scCtrl | VK_DELETE,
       MakeEvent<&TBaseForm::EmptyActionExecute>(this)},
      {EmptyAction1, "EmptyAction1", "EmptyAction1", -1, scCtrl | scShift | VK_DELETE,
       MakeEvent<&TBaseForm::EmptyActionExecute>(this)},
      {pFind, "pFind", "Искать", 0, scCtrl | 'F', MakeEvent<&TBaseForm::pFindExecute>(this)},
      {pSort, "pSort", "Сортировать", 1, scCtrl | 'S', MakeEvent<&TBaseForm::pSortExecute>(this)},
      {pReport, "pReport", "Отчет", 2, scCtrl | 'R', MakeEvent<&TBaseForm::pReportExecute>(this)},
      {pFilter, "pFilter", "Фильтровать", 8, scCtrl | 'A',
       MakeEvent<&TBaseForm::pFilterExecute>(this)},
      {pFirst, "pFirst", "На первую запись", 3, CtrlAlt | 'F',
       MakeEvent<&TBaseForm::pFirstExecute>(this)},
      {pPrev, "pPrev", "На предыдущую запись", 4, CtrlAlt | 'P',
       MakeEvent<&TBaseForm::pPrevExecute>(this)},
      {pNext, "pNext", "На следующую запись", 5, CtrlAlt | 'N',
       MakeEvent<&TBaseForm::pNextExecute>(this)},
      {pLast, "pLast", "На последнюю запись", 6, CtrlAlt | 'L',
       MakeEvent<&TBaseForm::pLastExecute>(this)},
      {pRefresh, "pRefresh", "Обновить данные", 7, CtrlAlt | 'R',
       MakeEvent<&TBaseForm::pRefreshExecute>(this)},
  };
  for (const auto& A : Actions) {
    A.Slot = new TAction(this);
    A.Slot->SetName(A.Name);
    A.Slot->SetActionList(ActionList1);
    A.Slot->SetCaption(A.Caption);
    if (A.Image >= 0) {
      A.Slot->SetHint(A.Caption);
      A.Slot->SetCategory(GridCommandCategory);
    }
    A.Slot->SetImageIndex(A.Image);
    A.Slot->SetShortCut(A.Key);
    A.Slot->SetOnExecute(A.OnExecute);
  }

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  PopupMenu1->SetImages(ImageList1);
  // Items are appended in call order, so the calls below fix the order of the menu. A null action
  // makes an item with the caption "-", which the VCL draws as a separator line.
  auto MakeItem = [this](const char* Name, TAction* Action) {
    auto* Item = new TMenuItem(this);
    Item->SetName(Name);
    if (Action)
      Item->SetAction(Action);
    else
      Item->SetCaption("-");
    PopupMenu1->Items().Add(Item);
    return Item;
  };
  pFind1 = MakeItem("pFind1", pFind);
  pSort1 = MakeItem("pSort1", pSort);
  pReport1 = MakeItem("pReport1", pReport);
  pFilter1 = MakeItem("pFilter1", pFilter);
  N1 = MakeItem("N1", nullptr);
  pFirst1 = MakeItem("pFirst1", pFirst);
  pPrev1 = MakeItem("pPrev1", pPrev);
  pNext1 = MakeItem("pNext1", pNext);
  pLast1 = MakeItem("pLast1", pLast);
  pRefresh1 = MakeItem("pRefresh1", pRefresh);
  SetPopupMenu(PopupMenu1);
}

// Each member is nil or whole at any point of a failed construction.
TBaseForm::~TBaseForm() {
  // The watchers were given raw adapter pointers in SetUpGrid, so they go before FGridIntList,
  // which holds the adapters.
  FGridWatchers.reset();
  FGridIntList.reset();
  FuncAccessList.reset();
  FScrollList.reset();
  FChkStateList.reset();
}

// ---- construction ---------------------------------------------------------

void TBaseForm::CreateForm() {
  TComBaseForm::CreateForm();
  AfterCreateComponents();
}

// InitBaseForm comes first so that the rights, lists and bindings are in place for whatever the
// inherited step runs. Components that step adds are then bound and scanned separately, as they
// missed the first binding.
void TBaseForm::DoCreate() {
  InitBaseForm();
  const Integer Count = ComponentCount();
  TComBaseForm::DoCreate();
  if (ComponentCount() != Count) {
    // New components stand at the end of the component list: with 30 before and 33 after, indexes
    // 30 to 32 are bound.
    RebindNewComponents(Count);
    RescanComponents();
  }
}

void TBaseForm::AfterConstruction() {
  TComBaseForm::AfterConstruction();
  // From here on BeforeDestruction may save the form's state and FormCloseQuery lets the window
  // close. A form that fails earlier saves nothing over the user's stored settings.
  FConstructed = true;
  FCanClose = true;
}

void TBaseForm::InitBaseForm() {
  FSettingsSaved = false;
  // FillAccess can fail in two ways. With a message the form must not open and the message is
  // raised; without one the error was already shown and creation goes on, with no access function
  // called.
  if (String Message; !FillAccess(Message) && !Message.empty()) throw Exception(Message);
  FGridWatchers = std::make_unique<TObjectList>(true);
  FGridIntList = std::make_unique<TDBIntList>();
  // Has to exist before SetCurrentDataSet below, which activates the data set in this list.
  // FindGridByDataSet is handed over so that the list can get from a data set to its grid.
  FChkStateList = std::make_unique<TChkStateList>(MakeEvent<&TBaseForm::FindGridByDataSet>(this));
  FChkStateList->SetOnStateChanged(MakeEvent<&TBaseForm::ChkStateChanged>(this));
  FScrollList = std::make_unique<TScrollComponentList>(this);
  // A view of the scanned components limited to TOraQuery. The casts of its items to TOraQuery
  // elsewhere rely on this class filter.
  FQueryScroll = new TScrollComponent(FScrollList.get(), TOraQuery::StaticClass());
  FRCheckFld = "RCHECK";
  SetCurrentDataSet(OraQuery1);
  FMainQuery = OraQuery1;
  // The earlier popup handler is kept and called from GridPopupMenuPopup, so a handler set before
  // this point still runs.
  FOldPopupEvent = PopupMenu1->OnPopup();
  PopupMenu1->SetOnPopup(MakeEvent<&TBaseForm::GridPopupMenuPopup>(this));
  RebindComponents();
}

void TBaseForm::RebindComponents() {
  if (!FBindComponents) return;
  fSetSession(this, FSession);
  fSetShema(this, FShema);
}

// Binds components one by one from FromIndex on, unlike RebindComponents, which passes the whole
// form. Earlier components, perhaps changed since, are not touched again.
void TBaseForm::RebindNewComponents(Integer FromIndex) {
  if (!FBindComponents) return;
  for (Integer I = FromIndex; I < ComponentCount(); ++I) {
    fSetSession(Components(I), FSession);
    fSetComponentShema(Components(I), FShema);
  }
}

void TBaseForm::AfterCreateComponents() {
  // InitComponents may create further components. They have to be scanned before
  // RunComponentSetup, or the set-up handlers would not see them.
  const Integer Count = ComponentCount();
  InitComponents();
  if (ComponentCount() != Count) RescanComponents();
  RunComponentSetup();
  // Comes after the set-up pass because it walks the grid adapters, which that pass creates.
  if (IsDebugMode()) CheckGridHints();
}

void TBaseForm::RescanComponents() {
  // Queries known before the scan have had their macros prepared or will get them in
  // RunComponentSetup, so just those found beyond the old count are handled. This relies on Rescan
  // adding new items at the end.
  const Integer Tracked = FQueryScroll->Count();
  FScrollList->Rescan();
  for (Integer I = Tracked; I < FQueryScroll->Count(); ++I)
    PrepareMacrosOfQuery(static_cast<TOraQuery*>(FQueryScroll->Components(I)));
}

void TBaseForm::RunComponentSetup() {
  // The macros come before the handlers because SetUpGrid prepares queries and RestoreSortOrder
  // compares macro values. A query added in InitComponents passes through here after
  // RescanComponents has done it once, so an override of PrepareQueryMacros must bear a second
  // call.
  for (Integer I = 0; I < FQueryScroll->Count(); ++I)
    PrepareMacrosOfQuery(static_cast<TOraQuery*>(FQueryScroll->Components(I)));
  RegisterSetupHandlers();
  FScrollList->RunHandlers();
  // The handlers are taken off again, so a later RunHandlers does not repeat the set-up and create
  // second adapters.
  UnregisterSetupHandlers();
}

void TBaseForm::PrepareMacrosOfQuery(TOraQuery* Query) {
  for (Integer I = 0; I < Query->Macros().Count(); ++I) PrepareQueryMacros(Query, Query->Macros()[I]);
}

// Built anew for registering and for removing, so an override must return the same entries both
// times; an entry missing from the second list would stay registered.
std::vector<TBaseForm::TClassHandler> TBaseForm::ClassSetupHandlers() {
  return {{TCustomGrid::StaticClass(), MakeEvent<&TBaseForm::SettDBGrid>(this)},
          {TToolBar::StaticClass(), MakeEvent<&TBaseForm::SettToolBar>(this)},
          {TDBNavigator::StaticClass(), MakeEvent<&TBaseForm::SettDBNavigator>(this)},
          {TLabel::StaticClass(), MakeEvent<&TBaseForm::SettLabel>(this)},
          {TCustomEdit::StaticClass(), MakeEvent<&TBaseForm::SettCustomEdit>(this)}};
}

std::vector<TOnComponentsScrollEvent> TBaseForm::QuerySetupHandlers() {
  // The delete guard is registered for queries in each case, the order restorer just when the
  // schema keeps sort orders. Like the class list, this is evaluated twice per set-up pass and
  // must agree with itself.
  std::vector<TOnComponentsScrollEvent> Handlers{MakeEvent<&TBaseForm::SettOraQuery>(this)};
  if (IsSaveOrderBy(FShema)) Handlers.push_back(MakeEvent<&TBaseForm::RestoreSortOrder>(this));
  return Handlers;
}

void TBaseForm::RegisterSetupHandlers() {
  for (const auto& [Class, Handler] : ClassSetupHandlers()) FScrollList->AddHandler(Class, Handler);
  for (const auto& Handler : QuerySetupHandlers()) FQueryScroll->AddHandler(Handler);
}

void TBaseForm::UnregisterSetupHandlers() {
  for (const auto& [Class, Handler] : ClassSetupHandlers()) FScrollList->RemoveHandler(Class, Handler);
  for (const auto& Handler : QuerySetupHandlers()) FQueryScroll->RemoveHandler(Handler);
}

// ---- session, schema, rights ----------------------------------------------

TOraSession* TBaseForm::GetSession() {
  // The error is shown, not raised: a caller still receives nullptr and has to deal with it.
  // GetShema below behaves the same way with an empty string.
  if (!FSession)
    ShowError(CaseMessageTxt("TBaseForm.GetSession: Сессия не определена!",
                             "TBaseForm.GetSession: Session is not defined!"));
  return FSession;
}

String TBaseForm::GetShema() {
  if (FShema.empty())
    ShowError(CaseMessageTxt("TBaseForm.GetShema: Схема не определена!",
                             "TBaseForm.GetShema: Scheme is not defined!"));
  return FShema;
}

// Ignored without notice unless FConnectionChangeable is set. The schema is not derived again from
// the new session; call SetShema afterwards when it should follow.
void TBaseForm::SetSession(TOraSession* ASession) {
  if (!FConnectionChangeable) return;
  FSession = ASession;
  fSetSession(this, FSession);
}

void TBaseForm::SetShema(const String& AShema) {
  if (!FConnectionChangeable) return;
  // The same rule as in the constructor: an empty argument means the user name of the current
  // session, so a new session must be set before the schema.
  FShema = Trim(AShema.empty() && FSession ? FSession->Username() : AShema);
  fSetShema(this, FShema);
}

// FMode is a leading '1' followed by one flag per function in FuncAccessList. With three functions
// "1101" calls them with true, false, true. An empty mode or an empty list succeeds without
// calling a function.
bool TBaseForm::FillAccess(String& AMessage) {
  AMessage.clear();
  if (!FuncAccessList) FuncAccessList = std::make_unique<TAccessList>();
  FillFuncAccessList();
  const Integer Count = FuncAccessList->Count();
  if (FMode.empty() || Count == 0) return true;
  if (FMode[0] != '1') {
    // Shown here with AMessage left empty, which tells InitBaseForm not to raise it a second time.
    ShowError(Format(TranslateAplText(rstr_msg_IncorrectAccessMode) + ": FMode = \"%s\"", {FMode}));
    return false;
  }
  // The mode must match the number of functions exactly: three functions need four characters. A
  // mismatch would give rights to the wrong functions, so it is returned as a message and stops
  // the form.
  if (Length(FMode) != Count + 1) {
    AMessage = TranslateAplText(rstr_msg_IncorrectAccessRights) + CRLF +
               TranslateAplText(rstr_msg_FulfilServiceRewrite);
    return false;
  }
  for (Integer I = 0; I < Count; ++I) {
    TAccessFunc Func = FuncAccessList->GetItems(I);
    Assert(Func.Assigned(),
           "TBaseForm.FillAccess: FuncAccessList.Items[" + IntToStr(I) + "]=nil");
    // The leading character is skipped by I + 1. Any flag other than '1' counts as refused.
    Func(FMode[I + 1] == '1');
  }
  return true;
}

// ---- message boxes ----------------------------------------------------------

void TBaseForm::ShowMessageBox(const String& Text, const String& Caption, Byte Kind) {
  ShowMessageBoxWnd(Handle(), Text, Caption, Kind);
}

void TBaseForm::ShowMessageKind(const String& Text, Byte Kind) {
  ShowMessageKindWnd(Handle(), Text, Kind);
}

void TBaseForm::ShowError(const String& Text) {
  ShowMessageBox(Text, TranslateAplText(rstrReports), 1);
}

void TBaseForm::ShowUserBreak() {
  ShowMessageBox(TranslateAplText(rstr_msg_AbortByUser), TranslateAplText(rstr_act_DataLoading), 0);
}

bool TBaseForm::AskYesNo(const String& Text, const String& Caption) {
  return ::MessageBox(Handle(), Text, Caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The leading :: is needed: without it the name would find this member again and recurse without
// end. The same holds for GetUniqueFileName, GetCheckFldValue and SetCheckFldValue below.
bool TBaseForm::IsUserBreak(const Exception& E) const { return ::IsUserBreak(E); }

void TBaseForm::GetUniqueFileName(const String& Name, String& Result) const {
  Result = ::GetUniqueFileName(Name);
}

void TBaseForm::AnotherBeforeConnect(TObject* Sender) {
  const TOraSession* Session = MainSession;
  String Names;
  // The data sets still attached to MainSession are the ones that were not moved to the real
  // session, so their names show where to look.
  for (Integer I = 0; I < Session->DataSetCount(); ++I) Names += Session->DataSets(I)->Name() + CRLF;
  const String Head = CaseMessageTxt(
      "ВНИМАНИЕ: " + Name() + ". Прошел лишний коннект (TOraSession = " + Session->Name() +
          ", Server = " + Session->Server() + ")," + CRLF + "для наборов данных: ",
      "ATTENTION: " + Name() + ". Superfluous connection (TOraSession = " + Session->Name() +
          ", Server = " + Session->Server() + ")," + CRLF + "for data sets: ");
  ShowMessageKind(Head + CRLF + Names, 0);
}

// ---- window -----------------------------------------------------------------

void TBaseForm::DisableForm(bool ADisable) {
  // Disabling is a state, not a count: after two calls with true, a single call with false enables
  // the form again. Nested users therefore must not each disable and enable it.
  if (ADisable == FFormDisabled) return;
  FFormDisabled = ADisable;
  CancelDrag();
  if (ADisable) {
    SetEnabled(false);
    return;
  }
  SetActiveWindow(Handle());
  TMsg Msg;
  // Messages that queued up for the form during the work are dispatched while it is still
  // disabled, so they are used up before the user can act on it again. An error in one is shown
  // and the loop goes on, which matters because DoMarkRows calls this from a destructor.
  while (PeekMessage(Msg, Handle(), PM_REMOVE)) {
    try {
      TranslateMessage(Msg);
      DispatchMessage(Msg);
    } catch (const std::exception& E) {
      ShowMessageKind("PeekMessage: " + Format("$%.4x", {Msg.Message}) + CRLF + E.what(), 2);
    }
  }
  TWinControl* Active = ActiveControl();
  // Cleared first because assigning the control that is already active changes nothing; going
  // through nullptr makes the focus be set anew once the form is enabled.
  SetActiveControl(nullptr);
  SetEnabled(true);
  SetActiveControl(Active);
}

void TBaseForm::WndProc(TMessage& Message) {
  // Answered completely here; the inherited window procedure does not see this message.
  if (Message.Msg == WM_GETMINMAXINFO) {
    WindowMinMaxInfo(*reinterpret_cast<TMinMaxInfo*>(Message.LParam));
    return;
  }
  TComBaseForm::WndProc(Message);
}

void TBaseForm::WindowMinMaxInfo(TMinMaxInfo& Info) {
  // A maximised form fills the space below the main form. With the main form at top 0 and 120 high
  // and a work area of 1040, it starts at 120 and is 920 high. The initial values serve when there
  // is no main form.
  Integer Top = 500, Height = 600;
  if (TCustomForm* Console = Application->MainForm()) {
    Top = Console->Top() + Console->Height();
    Height = Screen->WorkAreaHeight() - Top;
  }
  Info.ptMaxPosition.Y = Top;
  // Below a console window as tall as the work area the form keeps at
  // least its own height: maximising never shrinks it to nothing.
  Info.ptMaxSize.Y = std::max(Height, this->Height());
}

// ---- show and close ---------------------------------------------------------

void TBaseForm::FormCreate(TObject* Sender) {
  TComBaseForm::FormCreate(Sender);
  // SetUpGrid adds query watchers only while this is set. A descendant that replaces FormCreate
  // without calling this one gets no watchers from that code.
  FWatchQueryGrids = true;
}

void TBaseForm::FormShow(TObject* Sender) {
  TComBaseForm::FormShow(Sender);
  // CanFocus is asked first because the VCL raises when a hidden or disabled control is made
  // active.
  if (auto* Grid = FindGridByDataSet(FCurrentDataSet); Grid && Grid->CanFocus())
    SetActiveControl(Grid);
}

void TBaseForm::FormCloseQuery(TObject* Sender, bool& CanClose) {
  // FCanClose is the busy flag: code that clears it keeps the window open, and the user sees
  // FBusyText instead.
  CanClose = FCanClose;
  if (!CanClose)
    ShowMessageBox(FBusyText, CaseMessageTxt("Закрытие окна", "Closing of the window"), 0);
}

void TBaseForm::FormClose(TObject* Sender, TCloseAction& Action) {
  TComBaseForm::FormClose(Sender, Action);
  SaveState();
}

void TBaseForm::SaveState() {
  // Cleared before the work and set after it. If saving raises, the flag stays false and
  // BeforeDestruction tries again.
  FSettingsSaved = false;
  SaveSortOrders();
  SaveSettings();
  FSettingsSaved = true;
}

void TBaseForm::BeforeDestruction() {
  TComBaseForm::BeforeDestruction();
  // Covers a form destroyed without being closed, while a normal close has already set
  // FSettingsSaved. It has to happen here because the destructor frees the query list that
  // SaveSortOrders walks.
  if (FConstructed && !FSettingsSaved) SaveState();
}

// ---- texts and images -------------------------------------------------------

void TBaseForm::LoadTexts() {
  TComBaseForm::LoadTexts();
  const std::pair<TAction*, String*> Texts[] = {
      {pFind, &rstr_to_Search},       {pSort, &rstr_to_Sort},         {pReport, &rstrReport},
      {pFilter, &rstr_to_Filter},     {pFirst, &rstr_to_FirstRec},    {pPrev, &rstr_to_PriorRec},
      {pNext, &rstr_to_NextRec},      {pLast, &rstr_to_LastRec},      {pRefresh, &rstr_to_RefreshData}};
  for (const auto& [Action, Text] : Texts) {
    Action->SetCaption(TranslateAplText(*Text));
    Action->SetHint(*Text);
  }
  TComponent* const Stored[] = {MainSession, ImageList1, OraQuery1, FrmQSearch1, PopupMenu1,
                                pFind1, pSort1, pReport1, pFilter1, N1, pFirst1, pPrev1, pNext1,
                                pLast1, pRefresh1, ActionList1, EmptyAction, EmptyAction1, pFind,
                                pSort, pReport, pFilter, pFirst, pPrev, pNext, pLast, pRefresh};
  for (TComponent* C : Stored) AddNotTranslated(C);
}

void TBaseForm::LoadGlyphs() {
  // The position in this table is the image index the actions use and the value is the bitmap
  // resource. Index 3 (pFirst) loads resource 5 and index 8 (pFilter) loads resource 4. Add new
  // images at the end, or the indexes of the existing actions shift.
  constexpr Integer Bitmaps[] = {1, 2, 3, 5, 6, 7, 8, 9, 4, 10, 11, 12};
  for (Integer I = 0; I < Integer(std::size(Bitmaps)); ++I) {
    TBitmap Image;
    Image.LoadFromResourceID(ResLibHandle, Bitmaps[I]);
    // A repeated call replaces the images in place; appending them again would leave the old ones
    // at the indexes the actions use.
    if (I < ImageList1->Count())
      ImageList1->ReplaceMasked(I, Image, clFuchsia);
    else
      ImageList1->AddMasked(Image, clFuchsia);
  }
}

// ---- current data set, grids and adapters ----------------------------------

void TBaseForm::SetCurrentDataSet(TOraQuery* DataSet) {
  // Selecting the same data set again does nothing, so BeforeSetCurrentDataSet runs only on a real
  // change. It runs while FCurrentDataSet still holds the old one, which lets an override compare
  // the two.
  if (DataSet == FCurrentDataSet) return;
  BeforeSetCurrentDataSet(DataSet);
  FCurrentDataSet = DataSet;
  FChkStateList->Activate(DataSet);
  FChkStateList->UpdateState();
}

// The place to override for other kinds of grid. GridInterfacedClass<TGridInterfaced> is the
// placeholder that means no adapter is known for the grid.
void TBaseForm::DynamicAssignGridIntClass(TCustomGrid* Grid, TGridInterfacedClass& AClass) {
  AClass = dynamic_cast<TDBGrid*>(Grid) ? &GridInterfacedClass<TDBGridIntObj>
                                        : &GridInterfacedClass<TGridInterfaced>;
}

void TBaseForm::AssignInterfacedClass(TCustomGrid* Grid, TGridInterfacedClass& AClass) {
  DynamicAssignGridIntClass(Grid, AClass);
  // Compares function addresses: anything but the placeholder means a real adapter was chosen and
  // no check is needed.
  if (AClass != &GridInterfacedClass<TGridInterfaced>) return;
  String Class = Grid->ClassName();
  // When the grid itself is not a TwwDBGrid its parent is tried, for a grid that sits inside one.
  // Other classes keep the placeholder without a message.
  if (!SameText(Class, "TwwDBGrid") && Grid->Parent()) Class = Grid->Parent()->ClassName();
  if (!SameText(Class, "TwwDBGrid")) return;
  ShowError(CaseMessageTxt(
      "TBaseForm.AssignInterfacedClass: Класс интерфейса для компонента \"" + Class +
          "\" не определен." + CRLF + "Переопределите процедуру TBaseForm.DynamicAssignGridIntClass",
      "TBaseForm.AssignInterfacedClass: The class of the interface for the component \"" + Class +
          "\" is not defined." + CRLF + "Reassign TBaseForm.DynamicAssignGridIntClass procedure!"));
}

// Adapter comes back null for a grid that is not a TCustomDBGrid and for one that got the
// placeholder, so callers must test it. Each call adds a new entry to FGridIntList; it is meant to
// run once per grid.
void TBaseForm::CreateGridAdapter(TCustomGrid* Grid, IPtr<IDBGrid>& Adapter) {
  Adapter = nullptr;
  if (!dynamic_cast<TCustomDBGrid*>(Grid)) return;
  TGridInterfacedClass Class = nullptr;
  AssignInterfacedClass(Grid, Class);
  if (!Class) return;
  FGridIntList->Add(Class(Grid));
  // A placeholder of a kind of grid without an adapter offers no IDBGrid.
  FGridIntList->FindByGrid(Grid, Adapter);
}

TDataSet* TBaseForm::GetGridDataSet(TCustomGrid* Grid) {
  IPtr<IDBGrid> Adapter;
  FGridIntList->FindByGrid(Grid, Adapter);
  if (!Adapter) return nullptr;
  // An adapter that fails is reported and treated as having no data set, so the searches that call
  // this for one grid after another can go on.
  try {
    return Adapter->GetDataSet();
  } catch (const std::exception& E) {
    ShowMessageKind(E.what(), 1);
    return nullptr;
  }
}

// Finds the first match in component order. Passing nullptr matches the first grid without an
// adapter or data set.
TCustomGrid* TBaseForm::FindGridByDataSet(TDataSet* DataSet) {
  for (Integer I = 0; I < ComponentCount(); ++I)
    if (auto* Grid = dynamic_cast<TCustomGrid*>(Components(I)))
      if (GetGridDataSet(Grid) == DataSet) return Grid;
  return nullptr;
}

// Collects the data sets shown in grids whose master source is Master. Among several, the first
// that is the current data set or FMasterDataSet wins; otherwise the first in component order
// does. With details A and B and B current, the answer is B.
TDataSet* TBaseForm::FindDetailDataSet(TDataSet* Master) {
  std::vector<TDataSet*> Details;
  for (Integer I = 0; I < ComponentCount(); ++I)
    if (auto* Grid = dynamic_cast<TCustomDBGrid*>(Components(I)))
      if (TDataSet* DataSet = GetGridDataSet(Grid))
        if (DataSet->MasterSource() && DataSet->MasterSource()->DataSet() == Master)
          Details.push_back(DataSet);
  for (TDataSet* DataSet : Details)
    if (DataSet == FCurrentDataSet || (FMasterDataSet && DataSet == FMasterDataSet)) return DataSet;
  return Details.empty() ? nullptr : Details.front();
}

// The silent variant, for code that runs without a user command. GetActiveGrid below shows a
// message when no grid has the focus and so belongs to commands.
TCustomGrid* TBaseForm::GetFocusedGrid() { return dynamic_cast<TCustomGrid*>(ActiveControl()); }

TCustomGrid* TBaseForm::GetActiveGrid() {
  TCustomGrid* Grid = GetFocusedGrid();
  if (!Grid) ShowMessageKind(CaseMessageTxt(TranslateAplText(rstr_SelectTable), "Select the table"), 0);
  return Grid;
}

bool TBaseForm::GetCheckGridAdapter(TCustomGrid* Grid, IPtr<IDBGrid>& Adapter) {
  Adapter = nullptr;
  if (Grid) FGridIntList->FindByGrid(Grid, Adapter);
  return Adapter && Adapter->IsCheckFldVisible();
}

// ---- check column -----------------------------------------------------------

bool TBaseForm::GetCheckFldValue(TField* Field) { return ::GetCheckFldValue(Field); }

void TBaseForm::SetCheckFldValue(TField* Field, bool Value) { ::SetCheckFldValue(Field, Value); }

// Answers true when it painted the cell itself and false when the normal drawing should do it. The
// check column is drawn as a box whether or not there are rows; other cells are painted here just
// for an empty data set and when not selected.
bool TBaseForm::GridDrawCell(TCustomGrid* Grid, TCanvas* Canvas, TField* Field, const TRect& Rect,
                             TGridDrawState State) {
  const bool NoRecords = Field && Field->DataSet()->IsEmpty();
  if (NoRecords) Canvas->Brush().SetColor(clNotRecord);
  if (!Field || SameText(Field->FieldName(), FRCheckFld)) {
    // Replaces the colour set above for an empty data set, so the check column keeps the main
    // background.
    Canvas->Brush().SetColor(clMainBackground);
    Canvas->FillRect(Rect);
    Canvas->Font().SetColor(clBlack);
    UINT Look = DFCS_BUTTONCHECK;
    // A box without records looks inactive. A null Field gives a plain unchecked box, since there
    // is no value to read.
    if (NoRecords)
      Look |= DFCS_INACTIVE;
    else if (Field && GetCheckFldValue(Field))
      Look |= DFCS_CHECKED;
    DrawFrameControl(Canvas->Handle(), Rect, DFC_BUTTON, Look);
    return true;
  }
  if (State.Contains(gdSelected) || !NoRecords) return false;
  Canvas->FillRect(Rect);
  Canvas->TextOut(Rect.Left + 1, Rect.Top + 1, Field->DisplayText());
  return true;
}

// Flips the tick of the current row and posts it at once, so each click is its own edit. A null
// data set is an error; an empty or read-only one is passed over.
void TBaseForm::SetRCheck(TDataSet* DataSet) {
  if (!DataSet) throw Exception("TBaseForm.SetRCheck: " + String(CRLF) + "DS = nil");
  if (DataSet->IsEmpty()) return;
  // A read-only query's rows may not be edited, not even for a tick.
  if (dynamic_cast<TOraDataSet*>(DataSet) && DataSet->ReadOnly()) return;
  DataSet->Edit();
  // Edit leaves a data set that is already inserting in the insert state. The new record is then
  // cancelled; it is neither ticked nor posted.
  if (DataSet->State() == dsInsert) {
    DataSet->Cancel();
    return;
  }
  TField* Field = DataSet->FieldByName(FRCheckFld);
  SetCheckFldValue(Field, !GetCheckFldValue(Field));
  DataSet->Post();
}

bool TBaseForm::DoCheckIfNeed(TField* Field) {
  // A click on another column answers false and changes nothing. Only then are a null field and a
  // field without a data set treated as errors; true means the tick was flipped.
  if (Field && !SameText(Field->FieldName(), FRCheckFld)) return false;
  if (!Field) throw Exception("TBaseForm.DoCheckIfNeed: " + String(CRLF) + " fld = nil");
  if (!Field->DataSet())
    throw Exception("TBaseForm.DoCheckIfNeed: " + String(CRLF) + " fld.DataSet = nil");
  SetRCheck(Field->DataSet());
  return true;
}

bool TBaseForm::DoCheckByKey(Word Key, TDataSet* DataSet) {
  // The space bar stands in for a click on the check column, since SetUpGrid turns editing in the
  // grid off.
  if (Key != VK_SPACE) return false;
  SetRCheck(DataSet);
  return true;
}

void TBaseForm::GridKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  IPtr<IDBGrid> Adapter;
  FGridIntList->FindByGrid(static_cast<TWinControl*>(Sender), Adapter);
  DoCheckByKey(Key, Adapter->GetDataSet());
}

void TBaseForm::GridCellClick(TCustomGrid* Grid, TField* Field) {
  IPtr<IDBGrid> Adapter;
  FGridIntList->FindByGrid(Grid, Adapter);
  if (!Adapter) return;
  TDataSet* DataSet = Adapter->GetDataSet();
  // A closed or empty data set ends the click here, before DoCheckIfNeed can raise on a null
  // Field.
  if (DataSet && DataSet->Active() && !DataSet->IsEmpty()) DoCheckIfNeed(Field);
}

// ---- mass marking -----------------------------------------------------------

bool TBaseForm::UseCustomRCheck(TDataSet* DataSet, TRCheckType Op) {
  // Asks GetRCheckEvent and looks whether it filled in an event. The base version answers none, so
  // the adapter's own marking is used until a descendant supplies one for that data set and
  // operation.
  TRCheckEvent Event;
  GetRCheckEvent(DataSet, Op, Event);
  return Event.Assigned();
}

void TBaseForm::GetBeforeRCheckEvent(TDataSet* DataSet, TRCheckType Op, TRCheckEvent& Event) {
  Event = nullptr;
}

void TBaseForm::GetRCheckEvent(TDataSet* DataSet, TRCheckType Op, TRCheckEvent& Event) {
  Event = nullptr;
}

void TBaseForm::MarkRows(TDBGrid* Grid, TRCheckType Op) {
  IPtr<IDBGrid> Adapter;
  if (GetCheckGridAdapter(Grid, Adapter))
    DoMarkRows(Op, Adapter.get());
  else
    MessageBeep(0);
}

// The operation codes are 0 to mark, 1 to unmark and 3 to invert. DoMarkRows treats anything other
// than 0 and 1 as invert.
void TBaseForm::MarkAllRows(TDBGrid* Grid) { MarkRows(Grid, 0); }
void TBaseForm::UnmarkAllRows(TDBGrid* Grid) { MarkRows(Grid, 1); }
void TBaseForm::InvertRowMarks(TDBGrid* Grid) { MarkRows(Grid, 3); }

void TBaseForm::DoMarkRows(TRCheckType Op, IDBGrid* Adapter) {
  DisableForm(true);
  // Enables the form again on each way out, including an exception from the marking. Without it a
  // failed run would leave the form disabled.
  struct TEnable {
    TBaseForm* Form;
    ~TEnable() { Form->DisableForm(false); }
  } Enable{this};
  TDataSet* DataSet = Adapter->GetDataSet();
  if (UseCustomRCheck(DataSet, Op)) {
    TRCheckEvent Run, Before;
    GetRCheckEvent(DataSet, Op, Run);
    // The event to run before the marking is looked up only together with a custom marking event;
    // the adapter's standard methods are called without it.
    GetBeforeRCheckEvent(DataSet, Op, Before);
    if (Op == 0) Adapter->CheckAllEx(Run, Before);
    else if (Op == 1) Adapter->CheckNoneEx(Run, Before);
    else Adapter->CheckInvertEx(Run, Before);
  } else if (Op == 0) {
    Adapter->CheckAll();
  } else if (Op == 1) {
    Adapter->CheckNone();
  } else {
    Adapter->CheckInvert();
  }
}

// ---- grid commands ----------------------------------------------------------

void TBaseForm::GridPopupMenuPopup(TObject* Sender) {
  // Abort raises the silent exception, which stops the menu from opening without an error message.
  // The earlier handler is then not called either.
  if (!GetFocusedGrid()) Abort();
  if (FOldPopupEvent) FOldPopupEvent(Sender);
}

// GetActiveGrid tells the user when no grid has the focus. A grid without a data source, or an
// error on the way, gives nullptr, and the five navigation commands below then do nothing.
TDataSet* TBaseForm::NavigationDataSet() {
  try {
    if (auto* Grid = dynamic_cast<TCustomDBGrid*>(GetActiveGrid()))
      if (TDataSource* Source = Grid->DataSource()) return Source->DataSet();
  } catch (const std::exception&) {
  }
  return nullptr;
}

void TBaseForm::pFirstExecute(TObject* Sender) {
  if (TDataSet* DataSet = NavigationDataSet()) DataSet->First();
}
void TBaseForm::pPrevExecute(TObject* Sender) {
  if (TDataSet* DataSet = NavigationDataSet()) DataSet->Prior();
}
void TBaseForm::pNextExecute(TObject* Sender) {
  if (TDataSet* DataSet = NavigationDataSet()) DataSet->Next();
}
void TBaseForm::pLastExecute(TObject* Sender) {
  if (TDataSet* DataSet = NavigationDataSet()) DataSet->Last();
}
void TBaseForm::pRefreshExecute(TObject* Sender) {
  if (TDataSet* DataSet = NavigationDataSet()) DataSet->Refresh();
}

// False can still come with a Grid set: one that has the focus but no adapter. Test the result,
// not Grid.
bool TBaseForm::ActiveGridAdapter(TCustomGrid*& Grid, IPtr<IDBGrid>& Adapter) {
  Grid = GetActiveGrid();
  Adapter = nullptr;
  if (Grid) FGridIntList->FindByGrid(Grid, Adapter);
  return Adapter != nullptr;
}

void TBaseForm::FindInGrid() {
  TCustomGrid* Grid;
  IPtr<IDBGrid> Adapter;
  if (!ActiveGridAdapter(Grid, Adapter)) return;
  TDataSet* DataSet = Adapter->GetDataSet();
  Integer FieldIndex = 0;
  if (DataSet && !DataSet->IsEmpty()) {
    // The cast holds because CreateGridAdapter makes adapters for TCustomDBGrid only, and without
    // an adapter the method has already returned.
    auto* DBGrid = static_cast<TCustomDBGrid*>(Grid);
    const String Class = Grid->ClassName();
    // The search starts on the selected column just for these two exact classes; a grid of another
    // class name, a descendant included, starts on field 0.
    if ((Class == "TDBGrid" || Class == "TwwDBGrid") && DBGrid->SelectedField())
      FieldIndex = DBGrid->SelectedField()->Index();
  }
  _FindByDBGridExB(DataSet, Grid->Hint(), FieldIndex);
}

void TBaseForm::SortGrid() {
  TCustomGrid* Grid;
  IPtr<IDBGrid> Adapter;
  if (!ActiveGridAdapter(Grid, Adapter)) return;
  if (auto* Query = dynamic_cast<TOraQuery*>(Adapter->GetDataSet()))
    _SortDBGridB(Query, Grid->Hint());
  else
    ShowMessageKind(TranslateAplText(rstr_msg_ImpossibleDatasForSorting), 0);
}

void TBaseForm::FilterGrid() {
  TCustomGrid* Grid;
  IPtr<IDBGrid> Adapter;
  if (!ActiveGridAdapter(Grid, Adapter)) return;
  const bool Main = Adapter->GetDataSet() == FMainQuery;
  // The main query passes 0 or 1 from FShowFiltered, other data sets pass 2. Afterwards the main
  // query's flag is taken from State: if it now holds 1 the grid counts as filtered, if 0 it does
  // not. Other grids leave the flag alone.
  Integer State = Main ? Integer(FShowFiltered) : 2;
  _FilterByDBGridD(State, Adapter.get(), Grid->Hint());
  if (Main) FShowFiltered = State == 1;
}

void TBaseForm::ReportGrid() {
  TCustomGrid* Grid;
  IPtr<IDBGrid> Adapter;
  if (!ActiveGridAdapter(Grid, Adapter)) return;
  TDataSet* DataSet = Adapter->GetDataSet();
  if (!DataSet || DataSet->IsEmpty()) return;
  IPtr<IDBGrid> DetailAdapter;
  // The detail grid is optional. If no data set hangs on this one, or its grid has no adapter,
  // DetailAdapter stays null and a plain report is made.
  if (TDataSet* Detail = FindDetailDataSet(DataSet))
    if (TCustomGrid* DetailGrid = FindGridByDataSet(Detail))
      FGridIntList->FindByGrid(DetailGrid, DetailAdapter);
  RunGridReport(Adapter.get(), DetailAdapter.get(), String());
}

void TBaseForm::RunGridReport(IDBGrid* Grid, IDBGrid* Detail, const String& Title) {
  Assert(Grid != nullptr, "grid1 = nil");
  // An empty Title, as ReportGrid passes it, means the form's caption.
  const String ReportTitle = Title.empty() ? Caption() : Title;
  const String Hint2 = Detail ? Detail->GetGrid()->Hint() : String();
  TDataSet* DataSet = Grid->GetDataSet();
  TDataSet* DetailSet = Detail ? Detail->GetDataSet() : nullptr;
  // Remembered only for a report with a detail set and assigned to the grid again afterwards, so
  // that the grid ends up with the source it had before.
  TDataSource* Source = DetailSet ? Grid->GetDataSource() : nullptr;
  if (DataSet && DataSet->IsEmpty()) return;
  GridReport(DataSet, DetailSet, Grid->GetGrid()->Hint(), Hint2, ReportTitle);
  if (Source) Grid->SetDataSource(Source);
}

void TBaseForm::ActionList1Update(TCustomAction* Action, bool& Handled) {
  IPtr<IDBGrid> Adapter;
  // Uses the silent GetFocusedGrid because action updates run again and again while the program is
  // idle; GetActiveGrid would show its message each time. Without an adapter the actions keep
  // their last visibility.
  if (TCustomGrid* Grid = GetFocusedGrid()) FGridIntList->FindByGrid(Grid, Adapter);
  if (Adapter) UpdateGridActions(Adapter->GetDataSet());
}

void TBaseForm::UpdateGridActions(TDataSet* DataSet) {
  // Standing at the beginning and the end at once means there are no rows. Finding and reporting
  // are hidden then; the other actions stay visible.
  const bool HasRows = DataSet && !(DataSet->Bof() && DataSet->Eof());
  pFind->SetVisible(HasRows);
  pReport->SetVisible(HasRows);
}

void TBaseForm::SetNavigatorHints(TDBNavigator* Navigator) {
  TStrings* Hints = Navigator->Hints();
  Hints->Clear();
  // The VCL matches hints to navigator buttons by position, so this order must follow the buttons:
  // first, prior, next, last, insert, delete, edit, post, cancel, refresh.
  for (String* Text : {&rstr_to_FirstRec, &rstr_to_PriorRec, &rstr_to_NextRec, &rstr_to_LastRec,
                       &rstr_to_Add, &rstr_to_Delete, &rstr_to_Change, &rstr_to_Save,
                       &rstr_to_Cancel, &rstr_to_RefreshData})
    Hints->Add(TranslateAplText(*Text));
  Navigator->SetShowHint(true);
}

void TBaseForm::GridMouseWheel(TObject* Sender, TShiftState Shift, Integer WheelDelta,
                               TPoint MousePos, bool& Handled) {
  try {
    // The property is looked up by name because SetUpGrid gives this handler to grids of other
    // classes too. A grid without a DataSource property ends in the catch with Handled unchanged,
    // so its normal scrolling remains.
    auto* Source = dynamic_cast<TDataSource*>(GetObjectProp(static_cast<TObject*>(Sender), "DataSource"));
    TDataSet* DataSet = Source ? Source->DataSet() : nullptr;
    if (!DataSet || !DataSet->Active()) return;
    // Only the sign counts: a WheelDelta of 120 or 360 moves one record back. Setting Handled
    // below keeps the grid from scrolling in addition.
    if (WheelDelta > 0)
      DataSet->Prior();
    else
      DataSet->Next();
    Handled = true;
  } catch (const std::exception&) {
  }
}

// Stops the deletion silently, before it reaches the database. SettOraQuery sets this on queries
// that have no BeforeDelete of their own, so a form that must delete assigns its own handler.
void TBaseForm::QueryBeforeDelete(TDataSet* DataSet) { Abort(); }

void TBaseForm::RefreshDataSet(TDataSet* DataSet) {
  // The first field serves as the row's key, so it should identify the record. Its value and name
  // are taken before the refresh, which moves the cursor, and used afterwards to return to the
  // row.
  TField* First = DataSet->Fields()[0];
  const Variant Value = First->Value();
  const String Name = First->FieldName();
  // Keeps the bound controls from redrawing until the method ends, so the jump to the first row
  // and back is not seen.
  const TDataSetControlsDisabled Still(DataSet);
  DataSet->Refresh();
  // A null key cannot be searched for, so the cursor then stays where the refresh left it.
  if (!VarIsNull(Value)) DataSet->Locate(Name, Value, loPartialKey);
}

void TBaseForm::RefreshDataSetToLast(TDataSet* DataSet) {
  const TDataSetControlsDisabled Still(DataSet);
  DataSet->Refresh();
  DataSet->Last();
}

// ---- per-class set-up -------------------------------------------------------

void TBaseForm::SettDBGrid(TComponent* Component) {
  // Declared here and passed by reference, so that it is known even when SetUpGrid raises after
  // creating it. The field rights are then still set before the error goes on.
  IPtr<IDBGrid> Adapter;
  try {
    SetUpGrid(static_cast<TCustomGrid*>(Component), Adapter);
  } catch (...) {
    // The dialog library still learns what it may do with the columns.
    if (Adapter) SetFieldRights(Adapter->GetDataSet());
    throw;
  }
  if (Adapter) SetFieldRights(Adapter->GetDataSet());
}

void TBaseForm::SetUpGrid(TCustomGrid* Grid, IPtr<IDBGrid>& Adapter) {
  // Set before the adapter is asked for, so grids without one get the wheel handler as well.
  Grid->SetOnMouseWheel(MakeEvent<&TBaseForm::GridMouseWheel>(this));
  CreateGridAdapter(Grid, Adapter);
  if (!Adapter) return;
  TDBGridOptions Options = Adapter->GetOptions();
  // With editing off, keys and clicks do not open a cell editor, and ticks are changed through
  // GridKeyDown and GridCellClick. Without the tab option the Tab key leaves the grid.
  Options.Exclude(dgEditing);
  Options.Exclude(dgTabs);
  Options.Include(dgAlwaysShowSelection);
  Adapter->SetOptions(Options);
  Adapter->SetCheckFldName(FRCheckFld);
  Adapter->GetFont()->SetStyle({});
  // A handler the form has already set wins; this holds for the key and click handlers below too.
  if (!Adapter->GetOnDrawCell()) Adapter->SetOnDrawCell(MakeEvent<&TBaseForm::GridDrawCell>(this));
  if (Adapter->IsCheckFldVisible()) {
    if (TDataSet* DataSet = Adapter->GetDataSet())
      if (TField* Check = DataSet->FindField(FRCheckFld);
          Check && Check->DisplayName() == TranslateAplText(rstrIntoReport))
        Check->SetDisplayWidth(7);
    if (!Adapter->GetOnKeyDown()) Adapter->SetOnKeyDown(MakeEvent<&TBaseForm::GridKeyDown>(this));
    if (!Adapter->GetOnCellClick())
      Adapter->SetOnCellClick(MakeEvent<&TBaseForm::GridCellClick>(this));
  }
  TDataSource* Source = Adapter->GetDataSource();
  TDataSet* DataSet = Source ? Source->DataSet() : nullptr;
  if (!DataSet) return;
  if (auto* OraSet = dynamic_cast<TOraDataSet*>(DataSet)) FChkStateList->AddDataSet(OraSet);
  auto* Query = dynamic_cast<TOraQuery*>(DataSet);
  if (!Query) return;
  const bool WasPrepared = Query->Prepared();
  // Preparing tells whether the statement is a SELECT without opening it. On failure the error is
  // shown, Prepared stays false, and the grid is simply not watched.
  if (!WasPrepared) {
    try {
      Query->Prepare();
    } catch (const Exception& E) {
      ShowPrepareError(Query, E);
    }
  }
  const bool IsSelect = Query->Prepared() && !Query->IsPLSQL();
  // Puts back the state found above; a query that was prepared beforehand stays so.
  if (!WasPrepared) Query->UnPrepare();
  // The watcher gets a plain pointer to the adapter, which FGridIntList keeps. The adapter must
  // therefore outlive it, as the order in the destructor ensures.
  if (FWatchQueryGrids && IsSelect)
    FGridWatchers->Add(new TDBGridOfQuery(this, Adapter.get()));
}

void TBaseForm::ShowPrepareError(const TOraQuery* Query, const Exception& E) {
  String Text = "\"" + AnsiUpperCase(Query->Name()) + "\"" + CRLF + CRLF +
                CaseMessageTxt("TBaseForm.SettDBGrid: Ошибка исполнения: ",
                               "TBaseForm.SettDBGrid: Error of  executing: ") +
                Name() + "." + Query->Name() + ".Prepare:" + CRLF + CRLF + Trim(E.Message()) + CRLF +
                CRLF + CaseMessageTxt("Возможные причины ошибки:", "Possible reasons of error:") +
                CRLF + "1 - " +
                CaseMessageTxt("Таблица или просмотр не существует;", "Table or view does not exist; ") +
                CaseMessageTxt("Неверно выбрана база данных;", "Data base is not correctly selected; ");
  // The further causes and the SQL text with its macros are added only for users who may see debug
  // information; others get the error and the first cause.
  if (CanShowDebugInfo())
    Text += CRLF +
            CaseMessageTxt(
                "2 - Права пользователя на соответствующие таблицы или просмотры БД не определены;" +
                    String(CRLF) + "3 - Некорректный SQL текст:" + CRLF +
                    "   а) Схема для порсмотра или таблицы не определена;" + CRLF +
                    "   б) Макросы не определены (пререкройте процедуру \"PrepareQueryMacros\" );",
                "2 - The user rights for DB tables or views is not defined;" + String(CRLF) +
                    "3 - The incorrect SQL text:" + CRLF +
                    "   a) The scheme for table or view is not defined;" + CRLF +
                    "   b) The macro is not defined (Reassign \"PrepareQueryMacros\" procedure);") +
            CRLF + CRLF + "---debug" + StringOfChar('-', 100) + CRLF + CRLF + GetQueryDebugText(Query);
  ShowMessageKind(Text, 1);
}

String TBaseForm::GetQueryDebugText(const TOraQuery* Query) const {
  String Text = CaseMessageTxt("компонент: \"", "component: \"") + Query->Name() + "\"" + CRLF +
                CRLF + "SQL:" + CRLF + CRLF + Query->FinalSQL() + CRLF;
  if (Query->Macros().Count() > 0) {
    Text += CaseMessageTxt("макросы:", "macros:") + CRLF + CRLF;
    for (Integer I = 0; I < Query->Macros().Count(); ++I)
      Text += Query->Macros()[I]->Name() + " = " + Query->Macros()[I]->Value() + CRLF;
  }
  return Text;
}

bool TBaseForm::CanShowDebugInfo() const { return GetDbgCAN(); }

void TBaseForm::SetFieldRights(TDataSet* DataSet) {
  if (!DataSet) return;
  static constexpr TFieldType RightTypes[] = {
      ftString, ftSmallint, ftInteger, ftWord,  ftBoolean,    ftFloat,     ftCurrency,
      ftBCD,    ftDate,     ftTime,    ftDateTime, ftBlob,    ftMemo,      ftFmtMemo,
      ftFixedChar, ftWideString, ftLargeint, ftOraBlob, ftVariant, ftTimeStamp, ftFMTBcd};
  for (Integer I = 0; I < DataSet->Fields().Count(); ++I) {
    TField* Field = DataSet->Fields()[I];
    const String Label = Trim(Field->DisplayLabel());
    // A non-zero tag is kept: it holds either rights a form has set or those from an earlier run.
    // Fields without a label are skipped, and hidden ones too unless RusCharExists accepts the
    // label.
    if (Field->Tag() != 0 || Label.empty() || (!Field->Visible() && !RusCharExists(Label))) continue;
    if (std::ranges::find(RightTypes, Field->DataType()) == std::end(RightTypes)) continue;
    // Rights: 1 sort, 2 find and filter, 3 report.
    Byte Rights = 1u << 3;
    // A stored field gets bits 1, 2 and 3, that is 2 + 4 + 8 = 14. A calculated or lookup field
    // and the check column get just bit 3, that is 8, and can be reported but not sorted, searched
    // or filtered.
    if (Field->FieldKind() == fkData && !SameText(Field->FieldName(), "RCHECK"))
      Rights |= (1u << 1) | (1u << 2);
    Field->SetTag(EncodeFieldRights(Rights));
  }
}

void TBaseForm::SettToolBar(TComponent* Component) {
  auto* ToolBar = static_cast<TToolBar*>(Component);
  if (ToolBar->Align() == alBottom) {
    TEdgeBorders Borders = ToolBar->EdgeBorders();
    Borders.Include(ebLeft);
    Borders.Include(ebRight);
    Borders.Include(ebBottom);
    ToolBar->SetEdgeBorders(Borders);
  }
  ToolBar->SetWrapable(false);
}

void TBaseForm::SettDBNavigator(TComponent* Component) {
  auto* Navigator = static_cast<TDBNavigator*>(Component);
  LoadNavigatorGlyphs(Navigator);
  SetNavigatorHints(Navigator);
  AddNotTranslated(Navigator);
}

void TBaseForm::SettCustomEdit(TComponent* Component) {
  auto* Edit = static_cast<TCustomEdit*>(Component);
  // A disabled edit is recoloured. An enabled read-only one beeps on a key press, unless the form
  // has given it a key handler.
  if (!Edit->Enabled())
    Edit->SetColor(clDisabled);
  else if (Edit->ReadOnly() && !Edit->OnKeyPress())
    Edit->SetOnKeyPress(MakeEvent<&TBaseForm::ReadOnlyEditKeyPress>(this));
}

void TBaseForm::ReadOnlyEditKeyPress(TObject* Sender, char& Key) { MessageBeep(0); }

void TBaseForm::SettOraQuery(TComponent* Component) {
  auto* Query = static_cast<TOraQuery*>(Component);
  // Queries with their own BeforeDelete handler keep it and may delete.
  if (!Query->BeforeDelete) Query->BeforeDelete = MakeEvent<&TBaseForm::QueryBeforeDelete>(this);
}

void TBaseForm::CheckGridHints() {
  String Names;
  for (Integer I = 0; I < FGridIntList->Count(); ++I) {
    IPtr<IDBGrid> Adapter;
    try {
      FGridIntList->GetItem(I, Adapter);
    } catch (const Exception&) {
      continue;  // a placeholder of a grid without an adapter
    }
    // The find, sort, filter and report commands pass the grid's Hint on to their dialogs, so a
    // grid without one is reported during development.
    if (Adapter->GetGrid()->Hint().empty()) Names += (Names.empty() ? "" : CRLF) + Adapter->GetGrid()->Name();
  }
  if (Names.empty()) return;
  ShowMessageBox(Names,
                 Name() + ":" +
                     CaseMessageTxt("У компонента TGrid не назначено свойство \"Hint\"",
                                    "For grid is not assigned property \"Hint\""),
                 2);
}

// ---- saved sort orders ------------------------------------------------------

void TBaseForm::RestoreSortOrder(TComponent* Component) {
  auto* Query = static_cast<TOraQuery*>(Component);
  if (!HasOrderMacros(Query)) return;
  // The key is made from the form name, the query name and the SQL. SaveSortOrder must build it in
  // the same way, or the stored order would not be found again.
  const String Key = GetOrderByKey(Name(), Query->Name(), Query->SQL());
  TMacro* Field = Query->MacroByName("FIELD");
  // The designed order is noted before it is replaced, because SaveSortOrder later compares
  // against it to tell whether the user has changed anything.
  WriteDefOrderBy(FShema, Key, Field->Value());
  String Value;
  if (!ReadOrderBy(FShema, Key, Value)) return;
  if (!Trim(Value).empty()) {
    const auto Fields = FieldNamesOf(Query);
    if (!Fields) return;  // an order that cannot be checked is neither used nor deleted
    if (const auto Item = RejectedOrderItem(Value, *Fields)) {
      // Names the query and the bad item, such as "OraQuery1.PRICE" when that column no longer
      // exists, and drops the stored order. The query keeps its designed order.
      NotFindFieldForOrder(Key, Query->Name() + "." + *Item);
      return;
    }
  }
  // An empty order removes the ordering clause.
  const bool WasOpen = Query->Active();
  // The macros change the SQL text, so an open query is closed first and opened again with the new
  // order; a closed one is left closed.
  if (WasOpen) Query->Close();
  Field->SetActive(!Value.empty());
  Query->MacroByName("ORDER")->SetActive(!Value.empty());
  Field->SetValue(Value);
  if (WasOpen) Query->Open();
}

void TBaseForm::NotFindFieldForOrder(const String& Key, const String& Name) {
  ShowMessageBox("TBaseForm.NotFindFieldForOrder: " +
                     Format(TranslateAplText(rstr_fmtmsg_IncorrectSortingField), {Name}),
                 TranslateAplText(rstrError), 1);
  // Deleted so that the same message does not return each time the form opens.
  DeleteOrderBy(FShema, Key);
}

void TBaseForm::SaveSortOrders() {
  if (!IsSaveOrderBy(FShema)) return;
  for (Integer I = 0; I < FQueryScroll->Count(); ++I)
    SaveSortOrder(static_cast<TOraQuery*>(FQueryScroll->Components(I)));
}

void TBaseForm::SaveSortOrder(TOraQuery* Query) {
  if (!HasOrderMacros(Query)) return;
  const String Key = GetOrderByKey(Name(), Query->Name(), Query->SQL());
  String Design;
  // Without a designed order on record, RestoreSortOrder did not handle this query, and there is
  // nothing to compare with. A second save after a completed one also ends here, because the
  // record is removed below.
  if (!ReadDefOrderBy(FShema, Key, Design)) return;
  const String Current = Query->MacroByName("FIELD")->Value();
  // With "ID" designed, a current "NAME DESC" is stored, while "ID" deletes the stored order, so
  // later changes to the design take effect. An emptied order differs from "ID" too and is stored
  // as empty, which restores as no ordering.
  if (Design != Current)
    WriteOrderBy(FShema, Key, Current);
  else
    DeleteOrderBy(FShema, Key);
  DeleteDefOrderBy(FShema, Key);
}

// ---- filter radio groups ----------------------------------------------------

void TBaseForm::GetAllCaptions(TRadioGroup* Group, TStringList& List) {
  // The captions that mean "no filter", in the current language and in Russian, for groups whose
  // texts were not translated. Override it to add others for a group.
  List.Add(TranslateAplText(rstrAll));
  List.Add("Все");
}

void TBaseForm::FilterRadioButtonClick(TObject* Sender) {
  auto* Group = dynamic_cast<TRadioGroup*>(Sender);
  Assert(Group != nullptr, "TBaseForm.FilterRadioButtonClick: Sender <> TRadioGroup!!!");
  TStringList List;
  List.SetDuplicates(dupIgnore);
  GetAllCaptions(Group, List);
  List.SetSorted(true);
  for (Integer I = 0; I < Group->ControlCount(); ++I) {
    auto* Button = dynamic_cast<TRadioButton*>(Group->Controls(I));
    if (!Button) continue;
    // Highlights the chosen button only when it really filters: with "Все" chosen no button is
    // coloured, with another choice that one is. The others return to the normal colour, so an old
    // highlight does not remain.
    const bool Hot = Button->Checked() && List.IndexOf(Button->Caption()) < 0;
    Button->Font().SetColor(Hot ? clHotCaption : clWindowText);
    Button->Repaint();
  }
}
