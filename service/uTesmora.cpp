/*
 * Builds the form's queries, grids and choosers in the constructor, then lets the operator narrow
 * and tick clients or client groups and run one of three coupon reports. Switching the sub-page
 * sets the group mode and the current data set, on which the filters, the record header and the
 * report rows depend. Scrolling the group list refilters the members, and the report run relies on
 * that to walk group by group. A run writes the chosen services to a temporary id table and the
 * chosen clients to DS_TempReport before the report module works on them. The report number
 * indexes the service lists, the chooser panels and the type keys alike.
 */
#include "uTesmora.h"

#include <initializer_list>

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "uCouponReportFactory.h"
#include "uQuendaInt.h"
#include "uServiceTables.h"
#include "uStoredFormParts.h"

namespace {

// The owner frees the components created by these helpers, so callers keep plain pointers and
// never delete them.
TDataSource* AddDataSource(TComponent* Owner, const char* Name, TDataSet* DataSet) {
  auto* Source = new TDataSource(Owner);
  Source->SetName(Name);
  Source->SetDataSet(DataSet);
  return Source;
}

TOraQuery* AddQuery(TComponent* Owner, const char* Name) {
  auto* Query = new TOraQuery(Owner);
  Query->SetName(Name);
  return Query;
}

// Joins the lines with line breaks and fills the two sorting macros. The text must be set first,
// because the macros exist only once the SQL that names them is in place. With OrderField "ID" the
// closing "&ORDER &FIELD" becomes "ORDER BY ID", and the sort can later change without rewriting
// the query.
void SetSQL(TOraQuery* Query, std::initializer_list<const char*> Lines, const char* OrderField) {
  String Text;
  for (const char* Line : Lines) Text += (Text.empty() ? "" : "\r\n") + String(Line);
  Query->SQL().SetText(Text);
  Query->MacroByName("ORDER")->SetValue("ORDER BY");
  Query->MacroByName("FIELD")->SetValue(OrderField);
}

// A persistent field: text of Size characters, a number, or a calculated text.
enum TFieldSort { fsText, fsNumber, fsCalculated };
// Size matters only for the two text sorts; numbers ignore it and pass 0. An empty Label leaves
// the field's display label as it was, so Label must be an empty string and not null.
struct TFieldSpec {
  const char* Name;
  TFieldSort Sort;
  Integer Size;
  const char* Label;
  bool Visible;
};

// Gives the query fields that exist before it is opened, so that code can look them up by name on
// a closed query. A field that is already there keeps its type and size, and only its label and
// visibility are taken from the specification.
void AddFields(TComponent* Owner, TOraQuery* Query, std::initializer_list<TFieldSpec> Specs) {
  for (const TFieldSpec& Spec : Specs) {
    // The report-running form gives the main query its check field already.
    TField* Field = Query->FindField(Spec.Name);
    if (!Field) {
      if (Spec.Sort == fsNumber) {
        Field = new TFloatField(Owner);
      } else {
        auto* Text = new TStringField(Owner);
        Text->SetSize(Spec.Size);
        Field = Text;
      }
      Field->SetFieldName(Spec.Name);
      // The kind is set before the field joins the data set. A calculated field has no column in
      // the SELECT; QueryCalcFields supplies its value.
      if (Spec.Sort == fsCalculated) Field->SetFieldKind(fkCalculated);
    }
    Field->SetDataSet(Query);
    if (*Spec.Label) Field->SetDisplayLabel(Spec.Label);
    Field->SetVisible(Spec.Visible);
  }
}

// Used for the full-name field of both client queries. ShowRecordHeader also shows a field's label
// as the prefix of the top panel, so a change here is visible in both places.
const char ClientLabel[] = "[№ Клиента] Название";

// A procedure of the temporary id table; the form puts its schema in place
// of the owner.
TOraStoredProc* AddTempIdProc(TComponent* Owner, const char* Name, const char* Procedure,
                              std::initializer_list<std::pair<const char*, TFieldType>> Params) {
  // The call is used both as the procedure name and inside an anonymous block with named
  // parameters. For INS_X$TEMP_ID with P_TYPE and P_ID the middle line becomes
  // "xxxx.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID(:P_TYPE, :P_ID);". The parameter types are set last,
  // once the block that names the parameters is complete.
  const String Call = String("xxxx.TEMPORARY_TABLES_PACK.") + Procedure;
  String Arguments;
  for (const auto& Param : Params) Arguments += (Arguments.empty() ? ":" : ", :") + String(Param.first);
  auto* Proc = new TOraStoredProc(Owner);
  Proc->SetName(Name);
  Proc->SetStoredProcName(Call);
  Proc->SQL().Add("begin");
  Proc->SQL().Add(Call + "(" + Arguments + ");");
  Proc->SQL().Add("end;");
  for (const auto& Param : Params) Proc->ParamByName(Param.first)->SetDataType(Param.second);
  return Proc;
}

// The temporary id table's type key of each report's services.
const char* const TempIdTypes[] = {"REP_KESTRAM_CLIENT", "REP_KESTRAM_REALIZ", "REP_KESTRAM_UNREALIZ"};

}  // namespace

TTesmoraFrm::TTesmoraFrm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                         const char* AIconName)
    : TOC_DecorBaseForm(AMode, AHost, AServiceGUID, AIconName) {
  SetName("TesmoraFrm");
  // The base's update handler is saved before it is replaced, so that ActionList1Update can still
  // call it. With the two lines swapped, the saved handler would be the form's own and would call
  // itself without end.
  FInheritedActionUpdate = ActionList1->OnUpdate();
  ActionList1->SetOnUpdate(MakeEvent<&TTesmoraFrm::ActionList1Update>(this));

  // Queries and their sources.
  SetSQL(OraQuery1,
         {"SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,", "v.*",
          "FROM   &shema.v_kmrclient v,", "&shema.x$order_lines_report x",
          "WHERE  &guid_service = x.guid_service(+)", "AND    &name_query = x.name_query(+)",
          "AND    v.rowid_query = x.rowid_query(+)", "&ORDER &field"},
         "ID");
  // The client and group queries join the same order_lines_report table, and this name separates
  // their ticks. The join is an outer one, so a row without a match stays in the list and gets '-'
  // in RCHECK instead of '+'.
  OraQuery1->MacroByName("NAME_QUERY")->SetAsString("OraQuery1");
  OraQuery1->AfterScroll = MakeEvent<&TTesmoraFrm::OraQuery1AfterScroll>(this);
  OraQuery1->OnCalcFields = MakeEvent<&TTesmoraFrm::QueryCalcFields>(this);
  AddFields(this, OraQuery1,
            {{"NAME", fsText, 40, "Название", false},
             {"RCHECK", fsText, 1, "Выбор", true},
             {"CLIENTTYPE", fsText, 40, "", false},
             {"Client_Full_Name", fsCalculated, 256, ClientLabel, true},
             {"INN", fsText, 30, "ИНН", true},
             {"KPP", fsText, 20, "КПП", true},
             {"PASPORT", fsText, 100, "Информация", true},
             {"ADRESS", fsText, 255, "Адрес", true},
             {"DOGOVOR", fsText, 4000, "Договор", true},
             {"ID", fsNumber, 0, "№ Клиента", false},
             {"WHO", fsNumber, 0, "", false},
             {"IN_WORK", fsNumber, 0, "", false},
             {"OKPO", fsText, 10, "", false},
             {"ROWID_QUERY", fsText, 18, "", false},
             {"NAME_FOR_REPORT", fsText, 255, "", false},
             {"E_MAIL", fsText, 100, "Эл. адрес", true},
             {"CONTACT_FACE", fsText, 40, "", false},
             {"REAL_ADDRESS", fsText, 255, "Фактический адрес клиента", true},
             {"BLOCK_DAY", fsText, 4000, "Автоблокировка по СЛ", true},
             {"BLOCK_MONTH", fsText, 4000, "Автоблокировка по МЛ", true},
             {"BLOCK_WEEK", fsText, 4000, "Автоблокировка по НЛ", true},
             {"WARRANT_USE_VIEW", fsText, 4000, "Использовать доверенность", true}});

  oqGroup = AddQuery(this, "oqGroup");
  SetSQL(oqGroup,
         {"SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,", "v.*",
          "FROM   &shema.v_group              v,", "&shema.x$order_lines_report x",
          "WHERE  &guid_service = x.guid_service(+)", "AND    &name_query = x.name_query(+)",
          "AND    v.rowid_query = x.rowid_query(+)", "&ORDER &FIELD"},
         "NAME");
  oqGroup->MacroByName("NAME_QUERY")->SetAsString("oqGroup");
  oqGroup->SetLocalUpdate(true);
  oqGroup->SetFiltered(true);
  oqGroup->AfterExecute = MakeEvent<&TTesmoraFrm::oqGroupAfterExecute>(this);
  oqGroup->AfterScroll = MakeEvent<&TTesmoraFrm::oqGroupAfterScroll>(this);
  oqGroup->OnCalcFields = MakeEvent<&TTesmoraFrm::QueryCalcFields>(this);
  AddFields(this, oqGroup,
            {{"RCHECK", fsText, 1, "В отчет", true},
             {"ID", fsNumber, 0, "", false},
             {"WHO", fsNumber, 0, "", false},
             {"NAME", fsText, 40, "", false},
             {"ROWID_QUERY", fsText, 18, "", false},
             {"Group_Full_Name", fsCalculated, 120, "[№ группы] Название", true}});
  for (const char* Required : {"ID", "NAME", "ROWID_QUERY"})
    oqGroup->FieldByName(Required)->SetRequired(true);

  oqGroupItem = AddQuery(this, "oqGroupItem");
  // There is no join to the tick table here: RCHECK is a constant '+', so members always count as
  // chosen and the choice is made on their group. There is no WHERE clause either. The members of
  // all groups are loaded together, and FilterGroupItems then shows those of the current group
  // through the data set's filter, without running the query again.
  SetSQL(oqGroupItem,
         {"SELECT id,", "who,", "id_group,", "in_work,", "NAME,", "pasport,", "adress,", "dogovor,",
          "inn,", "kpp,", "okpo,", "name_for_report,", "e_mail,", "'+' AS rcheck,",
          "0 AS predcheck,", "clienttype,", "rowid_query,", "'' AS contact_face,",
          "cl.real_address,", "cl.block_day,", "cl.block_month,", "cl.sign_person",
          "FROM   &shema.v_grpclient cl", "&ORDER &FIELD"},
         "ID");
  oqGroupItem->SetFetchAll(true);
  oqGroupItem->SetLocalUpdate(true);
  oqGroupItem->SetFiltered(true);
  oqGroupItem->AfterExecute = MakeEvent<&TTesmoraFrm::oqGroupAfterExecute>(this);
  oqGroupItem->AfterScroll = MakeEvent<&TTesmoraFrm::oqGroupItemAfterScroll>(this);
  oqGroupItem->OnCalcFields = MakeEvent<&TTesmoraFrm::QueryCalcFields>(this);
  AddFields(this, oqGroupItem,
            {{"Client_Full_Name", fsCalculated, 120, ClientLabel, true},
             {"INN", fsText, 30, "ИНН", true},
             {"KPP", fsText, 20, "КПП", true},
             {"PASPORT", fsText, 100, "Информация", true},
             {"ADRESS", fsText, 255, "Адрес", true},
             {"DOGOVOR", fsText, 4000, "Договор", true},
             {"ID", fsNumber, 0, "", false},
             {"WHO", fsNumber, 0, "", false},
             {"ID_GROUP", fsNumber, 0, "", false},
             {"IN_WORK", fsNumber, 0, "", false},
             {"NAME", fsText, 40, "", false},
             {"RCHECK", fsText, 1, "", false},
             {"OKPO", fsText, 10, "", false},
             {"NAME_FOR_REPORT", fsText, 255, "", false},
             {"E_MAIL", fsText, 100, "Эл. адрес", true},
             {"CLIENTTYPE", fsText, 40, "", false},
             {"ROWID_QUERY", fsText, 18, "", false},
             {"CONTACT_FACE", fsText, 1, "", false},
             {"REAL_ADDRESS", fsText, 255, "", false},
             {"BLOCK_DAY", fsText, 4000, "", false},
             {"BLOCK_MONTH", fsText, 4000, "", false}});

  // Holds the client rows of one report run. The fields are only defined here; GetReportDataSet
  // creates the data set anew for each run.
  DS_TempReport = new TClientDataSet(this);
  DS_TempReport->SetName("DS_TempReport");
  DefineTempReportFields(DS_TempReport);
  ospClearTempId = AddTempIdProc(this, "ospClearTempId", "CLEAR_X$TEMP_ID", {{"P_TYPE", ftString}});
  ospInsertTempId = AddTempIdProc(this, "ospInsertTempId", "INS_X$TEMP_ID",
                                  {{"P_TYPE", ftString}, {"P_ID", ftFloat}});

  dsClient = AddDataSource(this, "dsClient", OraQuery1);
  dsGroup = AddDataSource(this, "dsGroup", oqGroup);
  dsGroupItem = AddDataSource(this, "dsGroupItem", oqGroupItem);

  // The clients page: sub-pages of every client and of the client groups.
  TabSheet1->SetCaption("Клиенты");
  pgcClients = Place<TPageControl>(this, TabSheet1, "pgcClients", alClient);
  pgcClients->SetStyle(tsFlatButtons);
  pgcClients->SetOnChange(MakeEvent<&TTesmoraFrm::pgcClientsChange>(this));
  tsClients = AddPage(this, pgcClients, "tsClients", "Клиенты");
  tsGroups = AddPage(this, pgcClients, "tsGroups", "Группы клиентов");

  dbgClients = Place<TDBGrid>(this, tsClients, "dbgClients", alClient);
  dbgClients->SetDataSource(dsClient);
  dbgClients->SetReadOnly(true);
  dbgClients->SetHint("Клиенты");
  dbgClients->Font().SetName("Tahoma");
  dbgClients->Font().SetHeight(-11);

  Panel2 = Place<TPanel>(this, tsGroups, "Panel2", alLeft);
  Panel2->SetWidth(329);
  dbgGroup = Place<TDBGrid>(this, Panel2, "dbgGroup", alClient);
  dbgGroup->SetDataSource(dsGroup);
  dbgGroup->SetHint("Группы клиентов");
  Splitter1 = Place<TSplitter>(this, tsGroups, "Splitter1", alLeft);
  Panel7 = Place<TPanel>(this, tsGroups, "Panel7", alClient);
  dbgGroupItem = Place<TDBGrid>(this, Panel7, "dbgGroupItem", alClient);
  dbgGroupItem->SetDataSource(dsGroupItem);
  dbgGroupItem->SetReadOnly(true);
  dbgGroupItem->SetHint("Клиенты");
  // The options are edited in a copy, so they take effect only when the copy is written back.
  TDBGridOptions Options = dbgGroupItem->Options();
  Options.Exclude(dgRowSelect);
  Options.Exclude(dgEditing);
  dbgGroupItem->SetOptions(Options);
  ToolBar3 = Place<TToolBar>(this, Panel7, "ToolBar3", alBottom);
  DBNavigator1 = Place<TDBNavigator>(this, ToolBar3, "DBNavigator1");
  DBNavigator1->SetDataSource(dsGroupItem);
  const TButtonSet Moves{nbFirst, nbPrior, nbNext, nbLast, nbRefresh};
  DBNavigator1->SetVisibleButtons(Moves);

  // The filters beside the record choice.
  WHOBox = Place<TRadioGroup>(this, pnlFilter, "WHOBox", alTop);
  WHOBox->SetCaption("Клиенты");
  // The order of the items carries meaning: GetExtraFilterA, GetReportWho and ToolButton6Click all
  // test the index, with 0 for firms. Reordering the captions alone would swap the two kinds.
  for (const char* Item : {"Фирмы", "Частные лица"}) WHOBox->Items()->Add(Item);
  // The first choice is made before the click handler is attached, so it cannot start filtering
  // while the form is still being built. InWorkBox below follows the same order.
  WHOBox->SetItemIndex(0);
  WHOBox->SetOnClick(MakeEvent<&TTesmoraFrm::SelectionBoxClick>(this));
  InWorkBox = Place<TRadioGroup>(this, pnlFilter, "InWorkBox", alTop);
  InWorkBox->SetCaption("Состояние клиентов");
  for (const char* Item : {"В работе", "Не в работе", "Все"}) InWorkBox->Items()->Add(Item);
  InWorkBox->SetItemIndex(0);
  InWorkBox->SetOnClick(MakeEvent<&TTesmoraFrm::SelectionBoxClick>(this));

  // Navigation and the marking tools under the sub-pages.
  ToolBar2 = Place<TToolBar>(this, TabSheet1, "ToolBar2", alBottom);
  ToolBar2->SetImages(ImageList1);
  nvgClients = Place<TDBNavigator>(this, ToolBar2, "nvgClients");
  nvgClients->SetDataSource(dsClient);
  nvgClients->SetVisibleButtons(Moves);
  // Slot is a reference to the form's own pointer, so the loop below fills ToolButton1 to
  // ToolButton6 directly. An entry without a click handler becomes a separator, and its hint and
  // image index are not used.
  const struct {
    TToolButton*& Slot;
    const char* Name;
    const char* Hint;
    Integer Image;
    TNotifyEvent OnClick;
  } Tools[] = {
      {ToolButton1, "ToolButton1", "", -1, nullptr},
      {ToolButton2, "ToolButton2", "Выделить все", 9, MakeEvent<&TTesmoraFrm::ToolButton2Click>(this)},
      {ToolButton3, "ToolButton3", "Снять выделение", 10,
       MakeEvent<&TTesmoraFrm::ToolButton3Click>(this)},
      {ToolButton4, "ToolButton4", "Обратить выделение", 11,
       MakeEvent<&TTesmoraFrm::ToolButton4Click>(this)},
      {ToolButton5, "ToolButton5", "", -1, nullptr},
      {ToolButton6, "ToolButton6", "Выделить по группе клиентов", 12,
       MakeEvent<&TTesmoraFrm::ToolButton6Click>(this)},
  };
  for (const auto& T : Tools) {
    T.Slot = Place<TToolButton>(this, ToolBar2, T.Name);
    if (!T.OnClick) {
      T.Slot->SetStyle(tbsSeparator);
      continue;
    }
    T.Slot->SetHint(T.Hint);
    T.Slot->SetImageIndex(T.Image);
    T.Slot->SetOnClick(T.OnClick);
  }
  SelectClientFromGroup = new TAction(this);
  SelectClientFromGroup->SetName("SelectClientFromGroup");
  SelectClientFromGroup->SetActionList(ActionList1);
  SelectClientFromGroup->SetHint("Выделить по группе клиентов");
  SelectClientFromGroup->SetImageIndex(12);
  SelectClientFromGroup->SetOnExecute(MakeEvent<&TTesmoraFrm::SelectClientFromGroupExecute>(this));

  // One parameter page per report, each with its service chooser.
  TabSheet3->SetCaption("0");
  ReportItemBox->SetCaption("Талоны клиентов");
  TabSheet4 = AddPage(this, ParamPageControl, "TabSheet4", "1");
  GroupBox2 = Place<TGroupBox>(this, TabSheet4, "GroupBox2", alClient);
  GroupBox2->SetCaption("Реализация талонов по дате погашения");
  TabSheet5 = AddPage(this, ParamPageControl, "TabSheet5", "2");
  GroupBox3 = Place<TGroupBox>(this, TabSheet5, "GroupBox3", alClient);
  GroupBox3->SetCaption("Неотоваренные талоны");
  // The position in this table is the report number. The same number indexes FServicePanels,
  // FServiceLists and TempIdTypes, so the rows must stay in the order of the report captions added
  // below.
  const struct {
    TEditPanel*& Slot;
    const char* Name;
    TGroupBox* Box;
    TNotifyEvent OnClick;
    TDeleteClickEvent OnDeleteClick;
  } Choosers[ReportCount] = {
      {edpSrvList1, "edpSrvList1", ReportItemBox, MakeEvent<&TTesmoraFrm::edpSrvList1Click>(this),
       MakeEvent<&TTesmoraFrm::edpSrvList1DeleteClick>(this)},
      {edpSrvList2, "edpSrvList2", GroupBox2, MakeEvent<&TTesmoraFrm::edpSrvList2Click>(this),
       MakeEvent<&TTesmoraFrm::edpSrvList2DeleteClick>(this)},
      {edpSrvList3, "edpSrvList3", GroupBox3, MakeEvent<&TTesmoraFrm::edpSrvList3Click>(this),
       MakeEvent<&TTesmoraFrm::edpSrvList3DeleteClick>(this)},
  };
  for (Integer I = 0; I < ReportCount; ++I) {
    const auto& C = Choosers[I];
    C.Slot = Place<TEditPanel>(this, C.Box, C.Name, alTop);
    C.Slot->EditLabel()->SetCaption("Услуги:");
    C.Slot->EditBox()->SetText("Все");
    C.Slot->EditBox()->SetTextEmpty("Все");
    C.Slot->SetCanDelete(true);
    C.Slot->SetOnClick(C.OnClick);
    C.Slot->SetOnDeleteClick(C.OnDeleteClick);
    FServicePanels[I] = C.Slot;
  }
  RepItemBox->Items()->Clear();
  for (const char* Caption :
       {"Талоны клиентов", "Реализация талонов по дате погашения", "Неотоваренные талоны"})
    RepItemBox->Items()->Add(Caption);
  // The coupon reports can also be prepared for e-mail.
  ReportSettings1->SetModeList({rmPreview, rmSave, rmEmail});
}

// ---- life cycle -------------------------------------------------------------

void TTesmoraFrm::FormCreate(TObject* Sender) {
  TOC_DecorBaseForm::FormCreate(Sender);
  // ReportList is declared without a size, so the count has to be given here. The table must hold
  // at least ReportCount entries.
  FillReportList(std::span(ReportList, ReportCount), true);
  SetReportKinds("Excel");
}

void TTesmoraFrm::FormShow(TObject* Sender) {
  TOC_DecorBaseForm::FormShow(Sender);
  // A show that follows one left on the groups page starts in client mode
  // all the same, with every step of the clients page.
  pgcClients->SetActivePage(tsClients);
  // Setting the active page from code does not fire the page control's change event, so the
  // handler is called by hand. Without it FGroupMode and the current data set could still be those
  // of the groups page.
  pgcClientsChange(pgcClients);
  // Each show starts with fresh lists set to all services, and any earlier choice is freed with
  // its old list. The lists are null until the first show. The edit text is left empty so that the
  // panel displays the all-services text instead.
  for (Integer I = 0; I < ReportCount; ++I) {
    FServiceLists[I] = std::make_unique<TDBItemList>();
    FServiceLists[I]->IsAll = true;
    FServicePanels[I]->EditBox()->SetTextEmpty(FServiceLists[I]->GetAllText());
    FServicePanels[I]->EditBox()->SetText(String());
  }
  ShowRecordHeader();
}

// ---- sub-pages --------------------------------------------------------------

void TTesmoraFrm::pgcClientsChange(TObject* Sender) {
  // The mode is set before anything else, because ShowRecordHeader reads it and can run from the
  // scroll events that opening a query fires. Each query is opened only if it is closed, so going
  // back to a page does not execute its SQL again.
  FGroupMode = pgcClients->ActivePageIndex() == 1;
  if (FGroupMode) {
    if (!oqGroup->Active()) oqGroup->Open();
    nvgClients->SetDataSource(dsGroup);
    SetMasterDataSet(oqGroup);
    SetCurrentDataSet(oqGroupItem);
  } else {
    nvgClients->SetDataSource(dsClient);
    SetMasterDataSet(nullptr);
    SetCurrentDataSet(OraQuery1);
  }
  if (!CurrentDataSet()->Active()) CurrentDataSet()->Open();
  SelectionBoxClick(SelectionBox);
}

// ---- filters ----------------------------------------------------------------

void TTesmoraFrm::GetExtraFilterA(String& AFilter) {
  // The values run opposite to the item positions: firms are item 0 but WHO=1, private persons are
  // item 1 but WHO=0. With nothing selected the index is -1 and the filter comes back empty, which
  // means no condition.
  switch (WHOBox->ItemIndex()) {
    case 0:
      AFilter = "WHO=1";
      break;
    case 1:
      AFilter = "WHO=0";
      break;
    default:
      AFilter.clear();
  }
}

// The third item, index 2, falls to the default branch and gives an empty filter, so clients in
// both states remain.
void TTesmoraFrm::GetExtraFilterB(String& AFilter) {
  switch (InWorkBox->ItemIndex()) {
    case 0:
      AFilter = "IN_WORK=1";
      break;
    case 1:
      AFilter = "IN_WORK=0";
      break;
    default:
      AFilter.clear();
  }
}

void TTesmoraFrm::ApplyFilter() {
  if (CurrentDataSet() != oqGroupItem) {
    TOC_DecorBaseForm::ApplyFilter();
  } else {
    // Groups are chosen by kind and tick; their members by state.
    String Selection, Kind, State;
    // WHO limits the group list and IN_WORK limits the members, so the two extra filters are kept
    // apart instead of being joined into one. " AND " is added only between two non-empty parts:
    // an empty selection with the kind "WHO=1" gives just "WHO=1", which is still a valid filter.
    GetSelectionFilter(Selection);
    GetExtraFilterA(Kind);
    GetExtraFilterB(State);
    const String Groups = Selection + (!Selection.empty() && !Kind.empty() ? " AND " : "") + Kind;
    oqGroup->SetFilter(Groups);
    oqGroup->SetFiltered(!Groups.empty());
    {
      // Keeps the grid from redrawing while the filter text and the filter switch change one after
      // the other. The block ends before FilterGroupItems narrows the members further to the
      // current group.
      const TDataSetControlsDisabled Still(oqGroupItem);
      oqGroupItem->SetFilter(State);
      oqGroupItem->SetFiltered(!State.empty());
    }
    FilterGroupItems(oqGroup);
  }
  ShowRecordHeader();
}

// A group is matched by ID and WHO together. For group 12 with WHO 1 and clients in work, the
// filter is "ID_GROUP = 12 AND WHO=1 AND IN_WORK=1". The name test lets handlers shared with the
// member query call this freely, since any other data set returns at once. An empty ID also
// returns, because the condition would lack its value, and the members then keep the filter they
// had.
void TTesmoraFrm::FilterGroupItems(TDataSet* DataSet) {
  if (!SameText(DataSet->Name(), "oqGroup") || !DataSet->Active()) return;
  const String Id = DataSet->FieldByName("ID")->AsString();
  if (Id.empty()) return;
  // The client state narrows the members of the group too.
  String State;
  GetExtraFilterB(State);
  oqGroupItem->SetFilter("ID_GROUP = " + Id + " AND WHO=" + DataSet->FieldByName("WHO")->AsString() +
                         (State.empty() ? "" : " AND " + State));
  oqGroupItem->SetFiltered(true);
}

// ---- data-set events --------------------------------------------------------

void TTesmoraFrm::QueryCalcFields(TDataSet* DataSet) {
  // One handler serves all three queries, so it looks for whichever full-name field the data set
  // has. ID 15 with the name "Alfa" gives "[15] Alfa"; a null ID gives an empty text and not a
  // bare "[] ".
  TField* FullName = DataSet->FindField("Client_Full_Name");
  if (!FullName) FullName = DataSet->FindField("Group_Full_Name");
  if (!FullName) return;
  TField* Id = DataSet->FieldByName("ID");
  FullName->SetAsString(Id->IsNull() ? String()
                                     : "[" + Id->AsString() + "] " +
                                           DataSet->FieldByName("NAME")->AsString());
}

void TTesmoraFrm::oqGroupAfterExecute(TObject* Sender, bool Result) {
  // The cast holds because the constructor attaches this handler only to oqGroup and oqGroupItem.
  FilterGroupItems(static_cast<TDataSet*>(Sender));
}

void TTesmoraFrm::oqGroupAfterScroll(TDataSet* DataSet) {
  // Moving to another group changes which members are visible. GetReportDataSet depends on this as
  // well when it steps through the groups.
  FilterGroupItems(oqGroup);
  ShowRecordHeader();
}

void TTesmoraFrm::oqGroupItemAfterScroll(TDataSet* DataSet) {
  FilterGroupItems(oqGroupItem);
  ShowRecordHeader();
}

// The fields were created with the form, so they can be found even while the query is closed. The
// caption is then empty, but the prefix still shows the field's label.
void TTesmoraFrm::ShowRecordHeader() {
  TField* Field = FGroupMode ? oqGroup->FieldByName("Group_Full_Name")
                             : OraQuery1->FieldByName("Client_Full_Name");
  SetTopPanelCaption(Field->DataSet()->Active() ? Field->AsString() : String());
  SetTopPanelPrefix(Field->DisplayLabel());
}

// ---- marking tools ----------------------------------------------------------

TDBGrid* TTesmoraFrm::MarkedGrid() const {
  // Members are never ticked: on the groups page the groups are.
  return pgcClients->ActivePageIndex() == 0 ? dbgClients : dbgGroup;
}

void TTesmoraFrm::ToolButton2Click(TObject* Sender) { MarkAllRows(MarkedGrid()); }
void TTesmoraFrm::ToolButton3Click(TObject* Sender) { UnmarkAllRows(MarkedGrid()); }
void TTesmoraFrm::ToolButton4Click(TObject* Sender) { InvertRowMarks(MarkedGrid()); }

void TTesmoraFrm::ToolButton6Click(TObject* Sender) {
  // The last argument is true when firms are selected, so the group choice is made for the same
  // client kind as the list on screen.
  GetSelClientByGroup(GetSession(), GetShema(), CurrentDataSet(), WHOBox->ItemIndex() == 0);
}

void TTesmoraFrm::ActionList1Update(TCustomAction* Action, bool& Handled) {
  // The base's handler runs first, so the state set here for SelectClientFromGroup is the one that
  // stays. That action is enabled only outside group mode, where the rows to tick are single
  // clients.
  if (FInheritedActionUpdate) FInheritedActionUpdate(Action, Handled);
  if (Action == SelectClientFromGroup) SelectClientFromGroup->SetEnabled(!FGroupMode);
}

Byte TTesmoraFrm::GetReportWho() { return WHOBox->ItemIndex() == 0 ? 1 : 0; }

// ---- report run -------------------------------------------------------------

void TTesmoraFrm::FormReport(TRepCaptionItem* AItem, IPtr<IServiceReport>& AReport) {
  // Cleared first, so the early return below leaves the caller with a null report and not a stale
  // one.
  AReport = nullptr;
  const Integer No = AItem->ReportNo;
  TEXLBaseTesmoraReport* Module = nullptr;
  // The range test protects the arrays indexed by the report number. A number outside 0 to 2
  // leaves Module null and ends in the message below, as does a factory that returns null.
  if (No >= 0 && No < ReportCount) {
    TDBItemList* Services = FServiceLists[No].get();
    // The id table is filled before the module is created. The first flag passed to the module is
    // true only for a limited choice of services; for all services the table holds no ids of this
    // type, and the flag is false.
    FillTempIds(TempIdTypes[No], Services);
    Module = CreateCouponModule(No, this, GetSession(), GetShema(), DS_TempReport,
                                {Services && !Services->IsAll, FGroupMode, GetReportWho()});
  }
  if (!Module) {
    String Title;
    AItem->GetNumberedTitle(Title);
    ShowMessageKind(Format(TranslateAplText(rstr_rep_not_reliaz), {Title}), 0);
    return;
  }
  AReport = PrepareCouponModule(Module, AItem->Title, GetBeginDate(), GetEndDate(),
                                ReportSettings1->UseCurrentRecord());
}

void TTesmoraFrm::FillTempIds(const String& AType, TDBItemList* AList) {
  const String Type = Trim(AType);
  ospClearTempId->ParamByName("P_TYPE")->SetAsString(Type);
  // Clearing comes before the test for all services, so the ids of an earlier run under this type
  // never remain. Other types are not touched by the parameter given here. A list that is not
  // marked as all but has no items also ends with no ids inserted.
  ospClearTempId->ExecProc();
  if (!AList || AList->IsAll) return;
  for (Integer I = 0; I < AList->Count(); ++I) {
    ospInsertTempId->ParamByName("P_TYPE")->SetAsString(Type);
    ospInsertTempId->ParamByName("P_ID")->SetAsFloat(AList->Item(I)->GetID());
    ospInsertTempId->ExecProc();
  }
}

TDataSet* TTesmoraFrm::GetReportDataSet(TDataSet* ASource, bool AAllRows) {
  // Closing and creating the data set again empties it, so rows from an earlier run cannot mix
  // with this one.
  DS_TempReport->Close();
  DS_TempReport->CreateDataSet();
  TDataSet* Groups = oqGroup;  // the master data set in group mode
  // These read the current group at the moment of the call, not once in advance, because the loop
  // below moves through the groups.
  const auto GroupId = [Groups] { return double(Groups->FieldByName("ID")->AsInteger()); };
  const auto GroupName = [Groups] { return Groups->FieldByName("Group_Full_Name")->AsString(); };
  // Each step in oqGroup fires oqGroupAfterScroll, which refilters the members, so the inner loop
  // sees only the current group's clients. If those scroll events were switched off, the inner
  // loop would repeat the same members for each group. Two groups with 3 and 2 members lead to
  // five appended rows, and a group without members adds none.
  if (FGroupMode && AAllRows && !ReportSettings1->UseCurrentRecord()) {
    // A whole run: every member of every ticked group, group by group. A
    // per-record run gets only its current member, below.
    for (Groups->First(); !Groups->Eof(); Groups->Next())
      for (ASource->First(); !ASource->Eof(); ASource->Next())
        AppendTempReportRow(ASource, GroupId(), GroupName());
  } else {
    // The group stays the same for this whole branch, so its id and name are read once. Outside
    // group mode the rows carry group id 0 and an empty group name.
    const double Id = FGroupMode ? GroupId() : 0;
    const String Name = FGroupMode ? GroupName() : String();
    if (!AAllRows) {
      AppendTempReportRow(ASource, Id, Name);
    } else {
      for (ASource->First(); !ASource->Eof(); ASource->Next()) AppendTempReportRow(ASource, Id, Name);
    }
  }
  return DS_TempReport;
}

void TTesmoraFrm::AppendTempReportRow(TDataSet* ASource, double AGroupId, const String& AGroupName) {
  AppendChosenClient(DS_TempReport, ASource, AGroupId, AGroupName);
}

bool TTesmoraFrm::ProcessReportByGroups(TRepCaptionItem* AItem, Integer AIndex, Integer ACount,
                                        bool AWithRows) {
  // The caller's AWithRows is ignored, and true goes to the base in its place.
  return TOC_DecorBaseForm::ProcessReportByGroups(AItem, AIndex, ACount, true);
}

bool TTesmoraFrm::AnyRecordChecked() {
  if (!FGroupMode) return TOC_DecorBaseForm::AnyRecordChecked();
  // A lookup, so the group list and with it the members stay where they are.
  return !VarIsNull(oqGroup->Lookup("RCHECK", Variant("+"), "RCHECK"));
}

// ---- service choosers -------------------------------------------------------

void TTesmoraFrm::ChooseServices(Integer AReportNo) {
  TDBItemList* List = FServiceLists[AReportNo].get();
  // The chooser works directly on the form's list. When it returns false, the panel text is left
  // as it was.
  if (!GetServiceList1(GetSession(), GetShema(), List)) return;
  // An empty text shows the panel's all-services text.
  FServicePanels[AReportNo]->EditBox()->SetText(List->IsAll ? String() : List->GetsParamList(0));
}

void TTesmoraFrm::ClearServices(Integer AReportNo, bool& Flag) {
  TDBItemList* List = FServiceLists[AReportNo].get();
  List->Clear();
  // Clearing the items is not enough: FormReport treats a list without IsAll as a limited choice,
  // so an empty one would pass for a choice of no services.
  List->IsAll = true;
  Flag = true;
}
