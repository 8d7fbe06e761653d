/*
 * Builds the main window of a report service: a page of records, a page of reports with their
 * parameters, and a bar for previewing, saving or queuing reports for e-mail. A run goes from
 * RunReports through the checks and MakeCheckedReports to MakeReport, which gets a report from
 * FormReport and hands it to ProceedReport. Outcomes gather in lists that ShowResults prints and
 * empties. Saved e-mail reports enter the shared FilesForEMail queue, which SendQueue later sends
 * and prunes. Busy flags, filters and debug options changed for a run are put back by small guard
 * structs, also when an exception ends it.
 */
#include "uDecoratedMainBaseForm1.h"

#include <vector>

#include "Lumbrick/LocaleFormats.h"
#include "Lumbrick/MenuOpen.h"
#include "Tarnwell/Colors.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "uComFuncOfServices.h"
#include "uComFunctions.h"
#include "uDBGInt.h"
#include "uINIConfig.h"
#include "uLongPathFiles.h"
#include "uQRVResLib.h"
#include "uStoredFormParts.h"
#include "uVortelineInt.h"

namespace {

const TColor TopPanelColor = TColor(0xC0DCC0);
// TColor keeps blue in the high byte, so this value is red A6, green CA, blue F0, a light blue;
// the panel colour above reads the same both ways round.
const TColor CurrentRecordColor = TColor(0xF0CAA6);

// Today's folder of AAddress under ARoot: the path-safe form of the address
// (the address itself may hold anything), then the date; the date alone for
// an empty address.
String AddresseeDayFolder(const String& ARoot, const String& AAddress) {
  // The folder may come out empty, and then the address level is left out: root "D:\Out" gives
  // "D:\Out\" plus the date, with no doubled delimiter.
  const String Folder = MakeValidPath(AAddress, false);
  const String Today = FormatDateTime("YYYY-MM-DD", Now());
  const String Root = IncludeTrailingPathDelimiter(ARoot);
  return Folder.empty() ? Root + Today : Root + Folder + PathDelim + Today;
}

// AName, else the first of <base>0<ext>, <base>1<ext>, ... that ATaken
// does not hold.
String FirstNameNotIn(const String& AName, const std::set<String>& ATaken) {
  // Names are compared with the set alone and the disk is not asked, so the same input gives the
  // same names at each run.
  return FirstFreeFileName(AName, [&](const String& Name) { return ATaken.contains(Name); });
}

}  // namespace

// ---- report descriptors -----------------------------------------------------

TReportObject::TReportObject(const TReportInfo& ADescr, Integer AIndex,
                             TRepTranslateEvent AOnTranslate)
    : ID(ADescr.ID ? ADescr.ID : ""),
      SourceCaption(ADescr.Caption ? ADescr.Caption : ""),
      Index(AIndex) {
  // Kind 2 asks for report texts. TranslateReportInfo, the handler FillReportList passes, refills
  // both outputs from the descriptor first, so the hint passed twice is not translated from its
  // own translation.
  if (AOnTranslate) {
    AOnTranslate(ADescr, AIndex, DisplayCaption, Hint, 2);
    AOnTranslate(ADescr, AIndex, Caption, Hint, 2);
  } else {
    // Without a handler all three captions are the descriptor's own text; a null pointer in the
    // descriptor becomes an empty string, here as in the initialisers above.
    DisplayCaption = Caption = SourceCaption;
    Hint = ADescr.Hint ? ADescr.Hint : "";
  }
}

// The number is the zero-based row in the report box: row 2 with the title "Balance" gives "[2]
// Balance".
void TRepCaptionItem::GetNumberedTitle(String& AText) const {
  AText = Format("[%d] %s", {ItemIndex, Title});
}

// AItemIndex is the row in the report box, AReportNo the report's place in the descriptor array.
// They differ as soon as FillReportList has skipped a report, so callers must not swap them.
Integer TRepCaptionItemList::Add(Integer AItemIndex, Integer AReportNo, const String& AReportID,
                                 const String& ATitle) {
  return FItems.Add(new TRepCaptionItem(AReportID, ATitle, AItemIndex, AReportNo));
}

// ---- stored form ------------------------------------------------------------

TDecoratedMainBaseForm_1::TDecoratedMainBaseForm_1(const String& AMode, TServiceHost* AHost,
                                                   const char* AServiceGUID, const char* AIconName)
    : TMainBaseForm(AMode, AHost, AServiceGUID, AIconName) {
  SetBounds(Left(), Top(), 892, 573);
  SetOnCloseQuery(MakeEvent<&TDecoratedMainBaseForm_1::FormCloseQuery>(this));
  // The handler set by the base class is kept before it is replaced, because ActionList1Update
  // calls it first for each action.
  FInheritedActionUpdate = ActionList1->OnUpdate();
  ActionList1->SetOnUpdate(MakeEvent<&TDecoratedMainBaseForm_1::ActionList1Update>(this));

  actRunReports = new TAction(this);
  actRunReports->SetName("actRunReports");
  actRunReports->SetActionList(ActionList1);
  actRunReports->SetOnExecute(MakeEvent<&TDecoratedMainBaseForm_1::actRunReportsExecute>(this));
  actSendReports = new TAction(this);
  actSendReports->SetName("actSendReports");
  actSendReports->SetActionList(ActionList1);
  actSendReports->SetCaption("Отправить");
  // Disabled and hidden until something is queued; ActionList1Update turns it on and off with the
  // queue.
  actSendReports->SetEnabled(false);
  actSendReports->SetVisible(false);
  actSendReports->SetOnExecute(MakeEvent<&TDecoratedMainBaseForm_1::actSendReportsExecute>(this));

  // The bottom panel: run button and e-mail panel beside the close button.
  RepBtn = Place<TBitBtn>(this, Panel1, "RepBtn");
  // On a panel 800 wide the button spans 584 to 684 and leaves 116 pixels on its right; the right
  // anchor keeps that gap when the form is resized.
  RepBtn->SetBounds(Panel1->Width() - 216, 6, 100, 30);
  RepBtn->SetAnchors({akTop, akRight});
  RepBtn->SetAction(actRunReports);
  RepBtn->SetDefault(true);
  pnlEmailOperation = Place<TPanel>(this, Panel1, "pnlEmailOperation");
  pnlEmailOperation->SetBounds(8, 6, 140, 30);
  btnByEmail = Place<TBitBtn>(this, pnlEmailOperation, "btnByEmail");
  btnByEmail->SetBounds(0, 0, 116, 30);
  btnByEmail->SetAction(actSendReports);
  btnByEmailOperation = Place<TSpeedButton>(this, pnlEmailOperation, "btnByEmailOperation");
  // Starts where the 116 wide send button ends, and the two fill the panel's 140 pixels.
  btnByEmailOperation->SetBounds(116, 0, 24, 30);
  btnByEmailOperation->SetOnClick(
      MakeEvent<&TDecoratedMainBaseForm_1::btnByEmailOperationClick>(this));
  pmenuByEmailOperation = new TPopupMenu(this);
  pmenuByEmailOperation->SetName("pmenuByEmailOperation");
  // Slot is a reference to the form's field, so the loop below both creates the item and stores it
  // in the field. The order of the rows is the order in the menu, and the caption "-" makes a
  // separator.
  const struct {
    TMenuItem*& Slot;
    const char* Name;
    const char* Caption;
    TNotifyEvent OnClick;
  } Items[] = {
      {pmenuEMailItemViewList, "pmenuEMailItemViewList", "Очередь заданий на отправку",
       MakeEvent<&TDecoratedMainBaseForm_1::pmenuEMailItemViewListClick>(this)},
      {N2, "N2", "-", nullptr},
      {pmenuEMailItemDelReports, "pmenuEMailItemDelReports", "Удалить подготовленные отчеты",
       MakeEvent<&TDecoratedMainBaseForm_1::pmenuEMailItemDelReportsClick>(this)},
      {pmenuEMailItemCancelSend, "pmenuEMailItemCancelSend", "Отменить задания",
       MakeEvent<&TDecoratedMainBaseForm_1::pmenuEMailItemCancelSendClick>(this)},
  };
  for (const auto& I : Items) {
    I.Slot = new TMenuItem(this);
    I.Slot->SetName(I.Name);
    I.Slot->SetCaption(I.Caption);
    I.Slot->SetOnClick(I.OnClick);
    pmenuByEmailOperation->Items().Add(I.Slot);
  }

  TopPanel = Place<TPanel>(this, this, "TopPanel", alTop);
  TopPanel->SetHeight(21);
  TopPanel->SetColor(TopPanelColor);
  TopPanel->Font().SetColor(clNavy);
  TopPanel->Font().SetStyle({fsBold});
  Bevel1 = Place<TBevel>(this, TopPanel, "Bevel1", alTop);
  Bevel2 = Place<TBevel>(this, TopPanel, "Bevel2", alBottom);
  sttxtTopPanelL = Place<TStaticText>(this, TopPanel, "sttxtTopPanelL", alLeft);

  MainPageControl = Place<TPageControl>(this, this, "MainPageControl", alClient);
  TabSheet1 = AddPage(this, MainPageControl, "TabSheet1");
  pnlFilter = Place<TPanel>(this, TabSheet1, "pnlFilter", alRight);
  pnlFilter->SetWidth(130);
  SelectionBox = Place<TRadioGroup>(this, pnlFilter, "SelectionBox", alTop);
  SelectionBox->SetCaption(" В отчет ");
  // The order is a contract with GetSelectionFilter and LoadTexts: index 0 is ticked rows, 1
  // unticked, 2 all. Index 3 is kept for a "previously selected" choice, which both of them handle
  // when it has been added.
  for (const char* Item : {"Выделенные", "Невыделенные", "Все"}) SelectionBox->Items()->Add(Item);
  SelectionBox->SetItemIndex(2);
  SelectionBox->SetOnClick(MakeEvent<&TDecoratedMainBaseForm_1::SelectionBoxClick>(this));
  labRecCount = Place<TLabel>(this, pnlFilter, "labRecCount");

  TabSheet2 = AddPage(this, MainPageControl, "TabSheet2");
  TabSheet2->SetCaption("Параметры отчетов");
  pnlLeft = Place<TPanel>(this, TabSheet2, "pnlLeft", alClient);
  Panel3 = Place<TPanel>(this, pnlLeft, "Panel3", alClient);
  ST_RepHeader = Place<TStaticText>(this, Panel3, "ST_RepHeader", alTop);
  RepItemBox = Place<TCheckListBox>(this, Panel3, "RepItemBox", alClient);
  RepItemBox->SetOnDblClick(MakeEvent<&TDecoratedMainBaseForm_1::RepItemBoxDblClick>(this));
  ToolBar1 = Place<TToolBar>(this, Panel3, "ToolBar1", alBottom);
  ToolBar1->SetImages(ImageList1);
  // The same pattern as the menu table: each Slot refers to a form field that the loop fills.
  const struct {
    TToolButton*& Slot;
    const char* Name;
    Integer Image;
    TNotifyEvent OnClick;
  } Tools[] = {
      {SelBtn, "SelBtn", 9, MakeEvent<&TDecoratedMainBaseForm_1::SelBtnClick>(this)},
      {DisSelBtn, "DisSelBtn", 10, MakeEvent<&TDecoratedMainBaseForm_1::DisSelBtnClick>(this)},
      {InvertBtn, "InvertBtn", 11, MakeEvent<&TDecoratedMainBaseForm_1::InvertBtnClick>(this)},
  };
  for (const auto& T : Tools) {
    T.Slot = Place<TToolButton>(this, ToolBar1, T.Name);
    T.Slot->SetImageIndex(T.Image);
    T.Slot->SetShowHint(true);
    T.Slot->SetOnClick(T.OnClick);
  }
  Panel6 = Place<TPanel>(this, Panel3, "Panel6", alBottom);
  stSelectedRep = Place<TStaticText>(this, Panel6, "stSelectedRep", alClient);
  ReportSettings1 = Place<TReportSettings>(this, pnlLeft, "ReportSettings1", alBottom);
  ReportSettings1->SetModeList({rmPreview, rmSave});
  ReportSettings1->SetIsNewFileName(true);
  ReportSettings1->SetShortStyle(true);
  ReportSettings1->SetEmailIndex(-1);
  ReportSettings1->SetOnChangeMode(
      MakeEvent<&TDecoratedMainBaseForm_1::ReportSettings1ChangeMode>(this));
  ReportSettings1->SetOnCurrentRecChange(
      MakeEvent<&TDecoratedMainBaseForm_1::ReportSettings1CurrentRecChange>(this));

  Panel4 = Place<TPanel>(this, TabSheet2, "Panel4", alRight);
  Panel4->SetWidth(450);
  Panel5 = Place<TPanel>(this, Panel4, "Panel5", alTop);
  GroupBox1 = Place<TGroupBox>(this, Panel5, "GroupBox1", alClient);
  GroupBox1->SetCaption(" Период ");
  ScrollDateTime = Place<TScrollDateTime>(this, GroupBox1, "ScrollDateTime");
  // A first value only; LoadTexts replaces it with the format of the locale.
  ScrollDateTime->SetFormat("dd-MM-yyyy HH*mm*ss");
  pnlRepParams = Place<TPanel>(this, Panel4, "pnlRepParams", alClient);
  ParamPageControl = Place<TPageControl>(this, pnlRepParams, "ParamPageControl", alClient);
  TabSheet3 = AddPage(this, ParamPageControl, "TabSheet3");
  ReportItemBox = Place<TGroupBox>(this, TabSheet3, "ReportItemBox", alClient);

  opMENUPACK = new TOraPackage(this);
  opMENUPACK->SetName("opMENUPACK");
  opMENUPACK->SetPackageName("xx.MENUPACK");
  OraPackage1 = new TOraPackage(this);
  OraPackage1->SetName("OraPackage1");
  OraPackage1->SetPackageName("XXX.TEMP_SELECT_PACK");

  // One row that carries the check field until a descendant sets its own
  // query; the marks table is in every schema the form works on.
  OraQuery1->SQL().SetText(
      "SELECT '-' AS RCHECK, COUNT(*) AS MARKS FROM &shema.x$order_lines_report WHERE 1 = 0");
  // The query above returns one row in spite of WHERE 1 = 0, since COUNT without GROUP BY does so:
  // RCHECK is '-' and MARKS is 0. The field is created here so that the check column exists as a
  // data field, which BeforeSetCurrentDataSet insists on.
  auto* Check = new TStringField(this);
  Check->SetFieldName("RCHECK");
  Check->SetSize(1);
  Check->SetDataSet(OraQuery1);
}

// Also when construction failed before the form's OnDestroy could run.
TDecoratedMainBaseForm_1::~TDecoratedMainBaseForm_1() {
  // Needs RepItemBox, so it runs here, before the base destructors delete the form's components.
  // After a normal FormDestroy it finds null pointers and does nothing.
  FreeReportObjects();
  FCheckingObject.reset();
}

// ---- set-up -----------------------------------------------------------------

void TDecoratedMainBaseForm_1::InitComponents() {
  TMainBaseForm::InitComponents();
  FCheckingObject = std::make_unique<TRCheckingObject>(GetSession(), GetShema(), ScrollList());
  FCheckingObject->SetupQueries();
  // The column by which RunCheckedReports finds the old rows again after a run. A query without
  // this field is left where the run ended.
  FKeyField = "ROWID_QUERY";
}

// Macro names are matched without regard to case, after the base class has had its turn. The query
// is known to the marks table by its component name, the same key RefreshAfterServerMarking passes
// to HasRChecks, so renaming a query detaches it from its marks.
void TDecoratedMainBaseForm_1::PrepareQueryMacros(TOraQuery* Query, TMacro* Macro) {
  TMainBaseForm::PrepareQueryMacros(Query, Macro);
  // These two join a query to its rows in the marks table.
  if (SameText(Macro->Name(), "GUID_SERVICE"))
    Macro->SetAsString(GetOwnServiceGUID());
  else if (SameText(Macro->Name(), "NAME_QUERY"))
    Macro->SetAsString(Query->Name());
}

void TDecoratedMainBaseForm_1::FormCreate(TObject* Sender) {
  TMainBaseForm::FormCreate(Sender);
  FPredCheckNo = 0;
  FServerMarking = false;
  // UseCustomRCheck leaves smaller sets to ordinary marking: 49 records are refused, 50 are
  // accepted, provided FServerMarking is on.
  FMarkThreshold = 50;
  // The field whose text names a record in captions and result lists; a query without it just
  // gives empty names.
  FRecordNameField = "NAME";
  ST_RepHeader->SetCaption("");
  FReportHints = std::make_unique<TStringList>();
  FEmptyReports = std::make_unique<TStringList>();
  FSavedReports = std::make_unique<TStringList>();
  // This list and FNotSavedReports are sorted, so AddResult writes them as complete single lines.
  // Heading lines followed by record lines would be torn apart by the sorting.
  FSavedReports->SetSorted(true);
  FNotSavedReports = std::make_unique<TStringList>();
  FNotSavedReports->SetSorted(true);
  FNotCreatedReports = std::make_unique<TStringList>();
  FRefusedReports = std::make_unique<TStringList>();
  FReportKinds = std::make_unique<TStringList>();
  SetShowFiltered(false);
  // Both earlier handlers are kept before the form's own takes their place; RepItemBoxClick passes
  // the event on to them.
  FOldRepItemBoxClick = RepItemBox->OnClick();
  FOldRepItemBoxClickCheck = RepItemBox->OnClickCheck();
  RepItemBox->SetOnClick(MakeEvent<&TDecoratedMainBaseForm_1::RepItemBoxClick>(this));
  // A click on the text and a click on the check box go to one handler, so the hint and the
  // parameter page follow either.
  RepItemBox->SetOnClickCheck(MakeEvent<&TDecoratedMainBaseForm_1::RepItemBoxClick>(this));
  RepItemBox->SetOnMouseWheel(MakeEvent<&TDecoratedMainBaseForm_1::RepItemBoxMouseWheel>(this));
  MainPageControl->SetActivePageIndex(0);
  // The stored choice replaces the false set above; FormDestroy writes it back under the same key.
  SetShowFiltered(
      GetSettingOrDefault(GetShema(), Name(), "ShowFiltered", false, svBoolean).AsBoolean());
}

void TDecoratedMainBaseForm_1::LoadGlyphs() {
  TMainBaseForm::LoadGlyphs();
  // Lets the current output mode choose the run button's picture instead of naming a bitmap here a
  // second time.
  ReportSettings1ChangeMode(ReportSettings1);
  btnByEmail->Glyph()->LoadFromResourceID(ResLibHandle, 64);
}

void TDecoratedMainBaseForm_1::LoadTexts() {
  TMainBaseForm::LoadTexts();
  ST_RepHeader->Font().SetColor(clHotCaption);
  ST_RepHeader->SetColor(clPaleBackground);
  stSelectedRep->SetColor(clPaleBackground);
  btnByEmail->SetCaption(TranslateAplText(rstr_to_Send));
  SelectionBox->SetCaption(" " + TranslateAplText(rstrIntoReport) + " ");
  TStrings* Choices = SelectionBox->Items();
  Choices->SetStrings(0, TranslateAplText(rstrSelected));
  Choices->SetStrings(1, TranslateAplText(rstrUnSelected));
  Choices->SetStrings(2, TranslateAplText(rstrAll));
  // The constructor makes three choices; the fourth text is set only where a fourth item has been
  // added, since index 3 would otherwise be out of range.
  if (Choices->Count() > 3) Choices->SetStrings(3, TranslateAplText(rstrPreviouslySelected));
  TabSheet2->SetCaption(TranslateAplText(rstrReportsParams));
  GroupBox1->SetCaption(" " + TranslateAplText(rstrPeriod) + " ");
  SelBtn->SetHint(TranslateAplText(rstr_to_SelectAll));
  DisSelBtn->SetHint(TranslateAplText(rstr_to_Unselect));
  InvertBtn->SetHint(TranslateAplText(rstr_to_InvertSelect));
  actSendReports->SetCaption(TranslateAplText(rstr_to_Send));
  actSendReports->SetHint("");
  // The run button's words do not come from its action: ReportSettings1ChangeMode sets them by
  // output mode, and InitReportSettings calls it again at show.
  actRunReports->SetCaption("");
  actRunReports->SetHint("");
  pmenuEMailItemViewList->SetCaption(TranslateAplText(rstrJobsStackOfSending));
  pmenuEMailItemDelReports->SetCaption(TranslateAplText(rstr_to_DelPreparedReports));
  pmenuEMailItemCancelSend->SetCaption(TranslateAplText(rstr_to_DelJobs));
  ScrollDateTime->SetFormat(GetLocaleDateTimeFormat());

  // The texts of these components are set by the form's own code, so the translation pass of
  // TComBaseForm has to leave them alone rather than look them up again. A new control whose text
  // is translated in code belongs in this list too.
  TComponent* const Kept[] = {
      RepBtn, pnlEmailOperation, OraQuery1, btnByEmail, btnByEmailOperation, TopPanel, Bevel1,
      Bevel2, sttxtTopPanelL, MainPageControl, pnlFilter, labRecCount, SelectionBox, TabSheet2,
      Panel4, Panel5, GroupBox1, ScrollDateTime, pnlRepParams, ParamPageControl, TabSheet3,
      ReportItemBox, pnlLeft, Panel3, RepItemBox, ToolBar1, SelBtn, DisSelBtn, InvertBtn, Panel6,
      stSelectedRep, ST_RepHeader, ReportSettings1, actSendReports, actRunReports,
      pmenuByEmailOperation, pmenuEMailItemViewList, N2, pmenuEMailItemDelReports,
      pmenuEMailItemCancelSend, OraPackage1, opMENUPACK};
  for (TComponent* C : Kept) AddNotTranslated(C);
  // The parameter pages are captioned from the report list.
  for (Integer I = 1; I < ParamPageControl->PageCount(); ++I) {
    // The loop starts at 1 because page 0 is TabSheet3, listed above with its box. On the other
    // pages just the first control is considered, and only when it is a client-aligned group box,
    // the kind GetItemBox looks for.
    TTabSheet* Page = ParamPageControl->Pages(I);
    AddNotTranslated(Page);
    if (Page->ControlCount() > 0)
      if (auto* Box = dynamic_cast<TGroupBox*>(Page->Controls(0)); Box && Box->Align() == alClient)
        AddNotTranslated(Box);
  }
}

void TDecoratedMainBaseForm_1::AfterTranslate() {
  TMainBaseForm::AfterTranslate();
  // FormShow empties the prefix, and the translation pass follows the show, so the label read from
  // the field here is the one that stays.
  String Label;
  GetRecordNameLabel(Label);
  SetTopPanelPrefix(Label);
}

void TDecoratedMainBaseForm_1::ReportSettings1ChangeMode(TObject* Sender) {
  // Points at the resource string and is translated once at the end. Preview uses bitmap 55, save
  // 65 and e-mail 66; another mode keeps 55 and gets an empty caption.
  String* Caption = nullptr;
  Integer Bitmap = 55;
  switch (ReportSettings1->RepMode()) {
    case rmPreview:
      Caption = &rstr_to_View;
      break;
    case rmSave:
      Caption = &rstr_to_Save;
      Bitmap = 65;
      break;
    case rmEmail:
      Caption = &rstr_to_Prepare;
      Bitmap = 66;
      break;
    default:
      break;
  }
  RepBtn->SetCaption(Caption ? TranslateAplText(*Caption) : String());
  // The base form calls LoadGlyphs only with the bitmap library loaded, but InitReportSettings
  // comes here without that condition, so the handle is tested.
  if (ResLibHandle) RepBtn->Glyph()->LoadFromResourceID(ResLibHandle, Bitmap);
}

void TDecoratedMainBaseForm_1::ReportSettings1CurrentRecChange(TObject* Sender) {
  TopPanel->SetColor(ReportSettings1->UseCurrentRecord() ? CurrentRecordColor : TopPanelColor);
}

// ---- show, close, destroy ---------------------------------------------------

void TDecoratedMainBaseForm_1::FormShow(TObject* Sender) {
  TMainBaseForm::FormShow(Sender);
  // Comes before the first page is chosen, as it hides the tabs and captions the boxes from the
  // report list.
  SetupParamPages();
  if (RepItemBox->Count() > 0) {
    RepItemBox->SetItemIndex(0);
    String Hint;
    GetReportHint(0, Hint);
    stSelectedRep->SetCaption(TranslateAplText(Hint));
    // Row 0 may hold a later descriptor when earlier ones were refused by rights, so the page is
    // chosen by the report's Index. A row without a report object leaves the choice to the next
    // line.
    if (auto* Report = dynamic_cast<TReportObject*>(RepItemBox->Items()->Objects(0)))
      SelectParamPage(Report->Index);
    if (!ParamPageControl->ActivePage()) ParamPageControl->SetActivePageIndex(0);
    // Selects the page already active; the call is made for its second half, which writes the
    // selected report's caption on the page's box.
    ShowParamPage(ParamPageControl->ActivePageIndex());
  }
  LoadPeriod();
  ChkStateList()->SetLabel(labRecCount);
  if (ShowFiltered()) FilterGrid();
  // The query is opened before ApplyFilter and the filter groups work on it.
  if (TOraQuery* Current = CurrentDataSet(); Current && !Current->Active()) Current->Open();
  ApplyFilter();
  RefreshFilterGroups();
  InitReportSettings();
  pnlEmailOperation->SetBevelInner(bvNone);
  pnlEmailOperation->SetBevelOuter(bvNone);
  btnByEmailOperation->SetCaption("");
  SetTopPanelPrefix("");
  TopPanel->SetVisible(ReportSettings1->CurrentRecordVisible());
  // Forgets the times of an earlier showing, so that the pause rules in RunReports do not swallow
  // the first click.
  FRunStarted.reset();
  FRunFinished.reset();
  FLastRunRequest.reset();
}

void TDecoratedMainBaseForm_1::FormCloseQuery(TObject* Sender, bool& CanClose) {
  TMainBaseForm::FormCloseQuery(Sender, CanClose);
  // A refusal by the base class stands, and no question is asked about the queue.
  if (!CanClose) return;
  // Windows messages are handled during a run, so a close request can arrive in the middle of one;
  // the form must outlive the code that is using it.
  if (FBusy) {
    CanClose = false;
    return;
  }
  TFilesForEMail* Queue = FilesForEMail();
  if (!Queue || Queue->GetCount() == 0) return;
  // Yes throws prepared reports away, so it is not the default.
  const Integer Answer = Application->MessageBox(
      Format(TranslateAplText(rstr_fmtmsg_JobsCountOfSending1), {IntToStr(Queue->GetCount())}) +
          CRLF + TranslateAplText(rstr_cnf_DelJobsNotDelReports1),
      TranslateAplText(rstrJobsStackOfSending), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
  // Cancel keeps the form open, Yes deletes the files and empties the queue, and No closes the
  // form and leaves both as they are.
  if (Answer == IDCANCEL)
    CanClose = false;
  else if (Answer == IDYES)
    DeletePreparedReports();
}

void TDecoratedMainBaseForm_1::SaveSettings() {
  TMainBaseForm::SaveSettings();
  const String Shema = GetShema();
  WriteStartingDate(Shema, GetBeginDate());
  WriteEndingDate(Shema, GetEndDate());
  WriteClosingDate(Shema, Date());
  // Stored under the form's name, apart from the panel state saved on the next line;
  // InitReportSettings reads it back last, so it wins over the shared value.
  SetSetting(Shema, Name(), ReportSettings1->Name(), ReportSettings1->ShortStyle());
  SaveReportSettings(Shema, PanelState());
}

void TDecoratedMainBaseForm_1::FormDestroy(TObject* Sender) {
  TMainBaseForm::FormDestroy(Sender);
  // The destructor does this once more, for a form whose construction failed; the second pass
  // meets null pointers.
  FreeReportObjects();
  SetSetting(GetShema(), Name(), "ShowFiltered", ShowFiltered());
  FReportHints.reset();
  FEmptyReports.reset();
  FSavedReports.reset();
  FNotSavedReports.reset();
  FNotCreatedReports.reset();
  FRefusedReports.reset();
  FReportKinds.reset();
}

void TDecoratedMainBaseForm_1::ActionList1Update(TCustomAction* Action, bool& Handled) {
  if (FInheritedActionUpdate) FInheritedActionUpdate(Action, Handled);
  // The send action's state follows the queue, which is pruned once per update.
  if (Action != actSendReports) return;
  TFilesForEMail* Queue = FilesForEMail();
  if (Queue) DropAddressesWithoutFiles(*Queue);
  // One flag drives the action and the panel, so an empty or missing queue hides the send button
  // together with its drop-down.
  const bool Queued = Queue && Queue->GetCount() > 0;
  actSendReports->SetEnabled(Queued);
  actSendReports->SetVisible(Queued);
  pnlEmailOperation->SetVisible(Queued);
}

void TDecoratedMainBaseForm_1::WndProc(TMessage& Message) {
  // Maximising is done here by hand: the state first, then the width of the work area. Returning
  // with Result 0 keeps the inherited handling from maximising once more.
  if (Message.Msg == WM_SYSCOMMAND && Message.WParam == SC_MAXIMIZE) {
    SetWindowState(wsMaximized);
    SetWidth(Screen->WorkAreaWidth());
    Message.Result = 0;
    return;
  }
  TMainBaseForm::WndProc(Message);
}

// ---- report settings panel --------------------------------------------------

void TDecoratedMainBaseForm_1::InitReportSettings() {
  ReportSettings1ChangeMode(ReportSettings1);
  ReportSettings1->SetFldrSavingRep(GetAutoSaveFolder());
  ReportSettings1->SetFldrSendRep(GetSendRepFldr());
  // Starts from what the panel shows now; LoadReportSettings then changes the copy, and the lines
  // below carry its values back to the panel.
  TReportSettingsState State = PanelState();
  LoadReportSettings(GetShema(), State);
  ReportSettings1->SetEmailIndex(State.EMailIndex);
  ReportSettings1->SetShortStyle(State.ShortStyle);
  ReportSettings1->SetUseCurrentAddress(State.AtCurrentAddress);
  // The form can be shown more than once. A second pass would add the item twice and would also
  // save our own popup handler as the old one, which would then call itself without end. The same
  // holds for the send folder item.
  if (!FEmailFolderItem)
    FEmailFolderItem = AddFolderMenuItem(
        ReportSettings1->Mn_EmailFolder(),
        MakeEvent<&TDecoratedMainBaseForm_1::EmailFolderItemClick>(this),
        MakeEvent<&TDecoratedMainBaseForm_1::EmailFolderMenuPopup>(this), FOldEmailFolderPopup);
  if (!FSendFolderItem)
    FSendFolderItem = AddFolderMenuItem(
        ReportSettings1->Mn_SendRepFolder(),
        MakeEvent<&TDecoratedMainBaseForm_1::pmenuEMailItemSendClick>(this),
        MakeEvent<&TDecoratedMainBaseForm_1::SendFolderMenuPopup>(this), FOldSendFolderPopup);
  // Sets the short style a second time, from the setting kept for this form, which replaces the
  // value loaded with the panel state above.
  ReportSettings1->SetShortStyle(
      GetSettingOrDefault(GetShema(), Name(), ReportSettings1->Name(), false, svBoolean)
          .AsBoolean());
}

TReportSettingsState TDecoratedMainBaseForm_1::PanelState() {
  return {*ReportSettings1->EmailList(), ReportSettings1->EmailIndex(),
          ReportSettings1->ShortStyle(), ReportSettings1->UseCurrentAddress()};
}

// Appends one item to a menu of the settings panel and hooks the menu's popup event. The previous
// handler goes out through AOldPopup, and AOnPopup is expected to call it. The item is owned by
// ReportSettings1 and goes away with it.
TMenuItem* TDecoratedMainBaseForm_1::AddFolderMenuItem(TPopupMenu* AMenu, TNotifyEvent AOnClick,
                                                       TNotifyEvent AOnPopup,
                                                       TNotifyEvent& AOldPopup) {
  auto* Item = new TMenuItem(ReportSettings1);
  Item->SetCaption(TranslateAplText(rstrSendingEMail));
  Item->SetImageIndex(-1);
  Item->SetOnClick(AOnClick);
  AMenu->Items().Add(Item);
  // Must be read before the next line replaces it.
  AOldPopup = AMenu->OnPopup();
  AMenu->SetOnPopup(AOnPopup);
  return Item;
}

void TDecoratedMainBaseForm_1::EmailFolderItemClick(TObject* Sender) {
  SendFolderByEmail(LongExpandUNCFileName(ReportSettings1->FldrEmailAddr()), 1);
}

void TDecoratedMainBaseForm_1::EmailFolderMenuPopup(TObject* Sender) {
  if (FOldEmailFolderPopup) FOldEmailFolderPopup(Sender);
  // Checked each time the menu opens, because the folder can appear or vanish while the form is
  // open.
  FEmailFolderItem->SetEnabled(LongDirectoryExists(ReportSettings1->FldrEmailAddr()));
}

void TDecoratedMainBaseForm_1::SendFolderMenuPopup(TObject* Sender) {
  if (FOldSendFolderPopup) FOldSendFolderPopup(Sender);
  FSendFolderItem->SetEnabled(LongDirectoryExists(ReportSettings1->FldrSendRep()));
}

void TDecoratedMainBaseForm_1::btnByEmailOperationClick(TObject* Sender) {
  MenuOpen(btnByEmailOperation, pmenuByEmailOperation);
}

// ---- report list ------------------------------------------------------------

void TDecoratedMainBaseForm_1::FillReportList(std::span<const TReportInfo> AReports,
                                              bool ACheckRights) {
  // The items hold raw pointers to the report objects, so these are freed while the rows can still
  // be walked; clearing the list first would lose them.
  FreeReportObjects();
  RepItemBox->Items()->Clear();
  FReportHints->Clear();
  for (Integer I = 0; I < Integer(AReports.size()); ++I) {
    const TReportInfo& Descr = AReports[I];
    if (ACheckRights) {
      opMENUPACK->ExecProc("GET_ACTIVE_RIGHTS_REP", {String(Descr.ID ? Descr.ID : "")});
      // The first parameter carries the package's answer; anything but 1 leaves the report out of
      // the list altogether.
      if (opMENUPACK->Params()[0]->AsInteger() != 1) continue;
    }
    // The form owns the object through the row's Objects slot and frees it in FreeReportObjects.
    auto* Report = new TReportObject(
        Descr, I, MakeEvent<&TDecoratedMainBaseForm_1::TranslateReportInfo>(this));
    RepItemBox->Items()->AddObject(Report->DisplayCaption, Report);
    // Added in step with the row, so that GetReportHint can use the row number in both lists.
    FReportHints->Add(Report->Hint);
    // A hint belongs to no component, so the phrase collector would not meet it by walking the
    // form.
    PhraseList()->Add(Report->Hint);
  }
}

// Kind 1 is an application text and kind 2 a report text, each with its own bit in TransFlags. The
// outputs start as the descriptor's texts and stay so when the bit is not set. The caption decides
// for both: without a Russian letter in it the hint is left untranslated as well.
void TDecoratedMainBaseForm_1::TranslateReportInfo(const TReportInfo& ADescr, Integer AIndex,
                                                   String& ACaption, String& AHint, Byte AKind) {
  ACaption = ADescr.Caption ? ADescr.Caption : "";
  AHint = ADescr.Hint ? ADescr.Hint : "";
  const bool Wanted =
      (AKind == 1 && (TransFlags() & tfAplTexts)) || (AKind == 2 && (TransFlags() & tfRepTexts));
  if (!Wanted || !RusCharExists(ACaption)) return;
  if (AKind == 1) {
    TranslateApl(ACaption);
    TranslateApl(AHint);
  } else {
    TranslateRep(ACaption);
    TranslateRep(AHint);
  }
}

// Makes one entry per row, so it has to be called after the report list is filled.
void TDecoratedMainBaseForm_1::SetReportKinds(const String& AKind) {
  FReportKinds->Clear();
  for (Integer I = 0; I < RepItemBox->Count(); ++I) FReportKinds->Add(AKind);
}

// Lists the ticked rows in box order. The item keeps the row for the box and the report number for
// its parameters; a row without a report object uses its row number for both and has an empty ID.
std::unique_ptr<TRepCaptionItemList> TDecoratedMainBaseForm_1::CheckedReports() {
  auto List = std::make_unique<TRepCaptionItemList>();
  TStrings* Items = RepItemBox->Items();
  for (Integer I = 0; I < Items->Count(); ++I) {
    if (!RepItemBox->Checked(I)) continue;
    if (auto* Report = dynamic_cast<TReportObject*>(Items->Objects(I)))
      List->Add(I, Report->Index, Report->ID, Report->DisplayCaption);
    else
      List->Add(I, I, String(), Items->Strings(I));
  }
  return List;
}

void TDecoratedMainBaseForm_1::FreeReportObjects() {
  TStrings* Items = RepItemBox->Items();
  for (Integer I = 0; I < Items->Count(); ++I) {
    delete Items->Objects(I);
    // Makes a second call harmless, since deleting a null pointer does nothing.
    Items->SetObjects(I, nullptr);
  }
}

// Returns the row, or -1 with an empty caption when nothing is selected. The blanks on both sides
// are for the frame of a group box, where the text would touch the line.
Integer TDecoratedMainBaseForm_1::GetSelectedReportCaption(String& ACaption) {
  const Integer Index = RepItemBox->ItemIndex();
  ACaption.clear();
  if (Index < 0) return -1;
  auto* Report = dynamic_cast<TReportObject*>(RepItemBox->Items()->Objects(Index));
  ACaption = " " + (Report ? Report->Caption : RepItemBox->Items()->Strings(Index)) + " ";
  return Index;
}

void TDecoratedMainBaseForm_1::GetReportHint(Integer AIndex, String& AHint) {
  AHint = AIndex >= 0 && AIndex < FReportHints->Count() ? FReportHints->Strings(AIndex) : String();
}

// Translates a row into the number of its parameter page; -1 stands for a row that does not exist,
// and SelectParamPage ignores it.
Integer TDecoratedMainBaseForm_1::GetReportPageIndex(Integer AIndex) {
  if (AIndex < 0 || AIndex >= RepItemBox->Count()) return -1;
  auto* Report = dynamic_cast<TReportObject*>(RepItemBox->Items()->Objects(AIndex));
  return Report ? Report->Index : AIndex;
}

void TDecoratedMainBaseForm_1::ShowSelectedReport() {
  String Caption, Hint;
  const Integer Index = GetSelectedReportCaption(Caption);
  GetReportHint(Index, Hint);
  stSelectedRep->SetCaption(TranslateAplText(Hint));
  // With no row selected the hint above has become empty, but the page last shown stays.
  if (Index != -1) ShowParamPage(GetReportPageIndex(Index));
}

void TDecoratedMainBaseForm_1::RepItemBoxClick(TObject* Sender) {
  ShowSelectedReport();
  if (FOldRepItemBoxClick) FOldRepItemBoxClick(Sender);
  // The two old events may have been one and the same method; comparing the code keys keeps it
  // from running twice for one click.
  if (FOldRepItemBoxClickCheck &&
      FOldRepItemBoxClickCheck.CodeKey() != FOldRepItemBoxClick.CodeKey())
    FOldRepItemBoxClickCheck(Sender);
}

void TDecoratedMainBaseForm_1::RepItemBoxDblClick(TObject* Sender) {
  const Integer Index = RepItemBox->ItemIndex();
  if (Index >= 0 && RepItemBox->ItemEnabled(Index))
    RepItemBox->SetChecked(Index, !RepItemBox->Checked(Index));
}

void TDecoratedMainBaseForm_1::RepItemBoxMouseWheel(TObject* Sender, TShiftState Shift,
                                                    Integer WheelDelta, TPoint MousePos,
                                                    bool& Handled) {
  // Turned away from the user, the wheel moves the selection up.
  const Integer New = RepItemBox->ItemIndex() - (WheelDelta > 0 ? 1 : WheelDelta < 0 ? -1 : 0);
  // At either end the event stays unhandled: from row 0 a turn up gives -1. With nothing selected
  // the index is -1, and a turn down gives row 0.
  Handled = New >= 0 && New < RepItemBox->Count();
  if (!Handled) return;
  RepItemBox->SetItemIndex(New);
  // Setting the index from code raises no click event, so the hint and the page are brought up to
  // date by hand.
  RepItemBoxClick(Sender);
}

void TDecoratedMainBaseForm_1::SelBtnClick(TObject* Sender) {
  for (Integer I = 0; I < RepItemBox->Count(); ++I)
    if (RepItemBox->ItemEnabled(I)) RepItemBox->SetChecked(I, true);
}

void TDecoratedMainBaseForm_1::DisSelBtnClick(TObject* Sender) {
  // Disabled rows are cleared too, whereas selecting and inverting pass them over.
  for (Integer I = 0; I < RepItemBox->Count(); ++I) RepItemBox->SetChecked(I, false);
}

void TDecoratedMainBaseForm_1::InvertBtnClick(TObject* Sender) {
  for (Integer I = 0; I < RepItemBox->Count(); ++I)
    if (RepItemBox->ItemEnabled(I)) RepItemBox->SetChecked(I, !RepItemBox->Checked(I));
}

// ---- period, parameter pages, top panel -------------------------------------

void TDecoratedMainBaseForm_1::LoadPeriod() {
  TDateTime Begin, End;
  GetReportPeriod(Begin, End, GetShema());
  SetBeginDate(Begin);
  SetEndDate(End);
}

void TDecoratedMainBaseForm_1::GetRecordNameLabel(String& ALabel) {
  TField* Field = CurrentDataSet() ? CurrentDataSet()->FindField(FRecordNameField) : nullptr;
  ALabel = Field ? Field->DisplayName() : String();
}

void TDecoratedMainBaseForm_1::SetupParamPages() {
  for (Integer I = 0; I < ParamPageControl->PageCount(); ++I)
    ParamPageControl->Pages(I)->SetTabVisible(false);
  if (ParamPageControl->PageCount() != RepItemBox->Count()) return;
  for (Integer I = 0; I < ParamPageControl->PageCount(); ++I) {
    TTabSheet* Page = ParamPageControl->Pages(I);
    for (Integer C = 0; C < Page->ControlCount(); ++C)
      if (auto* Box = dynamic_cast<TGroupBox*>(Page->Controls(C)))
        Box->SetCaption(RepItemBox->Items()->Strings(I));
  }
}

// An index past the end shows the last page: with three pages, index 5 gives page 2. A negative
// index or a control without pages changes nothing.
void TDecoratedMainBaseForm_1::SelectParamPage(Integer AIndex) {
  const Integer Count = ParamPageControl->PageCount();
  if (AIndex < 0 || Count == 0) return;
  ParamPageControl->SetActivePageIndex(AIndex < Count ? AIndex : Count - 1);
}

void TDecoratedMainBaseForm_1::ShowParamPage(Integer AIndex) {
  SelectParamPage(AIndex);
  UpdateItemBoxCaption();
}

void TDecoratedMainBaseForm_1::UpdateItemBoxCaption() {
  TTabSheet* Page = ParamPageControl->ActivePage();
  if (!Page) return;
  if (TGroupBox* Box = GetItemBox(Page)) {
    String Caption;
    GetSelectedReportCaption(Caption);
    Box->SetCaption(Caption);
  }
}

// Finds the first client-aligned group box of the page, the one that carries the report's caption;
// null when the page has none. APage itself must not be null.
TGroupBox* TDecoratedMainBaseForm_1::GetItemBox(TTabSheet* APage) {
  Assert(APage != nullptr, "TDecoratedMainBaseForm_1.GetItemBox: tb_sheet=nil");
  for (Integer I = 0; I < APage->ControlCount(); ++I)
    if (auto* Box = dynamic_cast<TGroupBox*>(APage->Controls(I)); Box && Box->Align() == alClient)
      return Box;
  return nullptr;
}

// A label captioned "%NoRepParams" marks a page without parameters and gets the translated notice;
// other labels go to the base class. The cast is unchecked, so ALabel has to be a TLabel.
void TDecoratedMainBaseForm_1::SettLabel(TComponent* ALabel) {
  auto* Label = static_cast<TLabel*>(ALabel);
  if (!SameText(Label->Caption(), "%NoRepParams")) {
    TMainBaseForm::SettLabel(ALabel);
    return;
  }
  Label->SetCaption(TranslateAplText(rstr_msg_NoReportParams));
  // Done after the caption is set, because the width depends on the text: a label 100 wide in a
  // parent 300 wide starts at 100.
  if (Label->Parent()) Label->SetLeft((Label->Parent()->Width() - Label->Width()) / 2);
  AddNotTranslated(Label);
}

// ---- record choice ----------------------------------------------------------

void TDecoratedMainBaseForm_1::GetSelectionFilter(String& AFilter) {
  // With the field RCHECK and FPredCheckNo 4, choice 3 gives "((RCHECK= '+') OR (PREDCHECK = 4))".
  // Choice 2, or no choice at all, gives an empty text, which ApplyFilter leaves out.
  const String Field = RCheckFld();
  switch (SelectionBox->ItemIndex()) {
    case 0:
      AFilter = "(" + Field + "='+')";
      break;
    case 1:
      AFilter = "(" + Field + "='-')";
      break;
    case 3:
      AFilter = "((" + Field + "= '+') OR (PREDCHECK = " + IntToStr(FPredCheckNo) + "))";
      break;
    default:
      AFilter.clear();
      break;
  }
}

void TDecoratedMainBaseForm_1::ApplyFilter() {
  // Empty parts are skipped: "A=1", "" and "B=2" become "A=1 AND B=2". A part that contains OR
  // must bring its own brackets, as those of GetSelectionFilter do, or AND would bind more
  // tightly.
  String Parts[3];
  GetExtraFilterA(Parts[0]);
  GetSelectionFilter(Parts[1]);
  GetExtraFilterB(Parts[2]);
  String Filter;
  for (const String& Part : Parts)
    if (!Part.empty()) Filter += (Filter.empty() ? "" : " AND ") + Part;
  TOraQuery* DataSet = CurrentDataSet();
  // Keeps the controls bound to the query from redrawing until the method is left, by the early
  // return as well.
  const TDataSetControlsDisabled Still(DataSet);
  // The same text again would filter the rows once more for nothing.
  if (DataSet->Filter() == Filter) return;
  DataSet->SetFilter(Filter);
  DataSet->SetFiltered(true);
}

void TDecoratedMainBaseForm_1::SelectionBoxClick(TObject* Sender) {
  FilterRadioButtonClick(Sender);
  ApplyFilter();
}

void TDecoratedMainBaseForm_1::RefreshFilterGroups() {
  for (Integer I = 0; I < pnlFilter->ControlCount(); ++I)
    if (auto* Group = dynamic_cast<TRadioGroup*>(pnlFilter->Controls(I)))
      FilterRadioButtonClick(Group);
}

void TDecoratedMainBaseForm_1::BeforeSetCurrentDataSet(TOraQuery* ADataSet) {
  // A query may become current only if the check field has a name, exists in it, and is a data
  // field, not a calculated or lookup one. The filter, the look-up of ticked rows and the
  // narrowing before a run all go by that field.
  const String Prefix = "TDecoratedMainBaseForm_1.BeforeSetCurrentDataSet: CurrentDataSet := ";
  Assert(ADataSet != nullptr, Prefix + "nil");
  const String Field = RCheckFld();
  Assert(!Trim(Field).empty(), Prefix + ADataSet->Name() + CRLF + "var FRCheckFld is not define");
  const TField* Check = ADataSet->FindField(Field);
  Assert(Check != nullptr, Prefix + ADataSet->Name() + ", \"" + Field + "\" field not found");
  Assert(Check->FieldKind() == fkData,
         Prefix + ADataSet->Name() + " , " + Field + ".FieldKind <> fkData");
}

// ---- e-mail address of a record ---------------------------------------------

void TDecoratedMainBaseForm_1::GetEmailAddress(String& AAddress) {
  // A fixed address chosen on the panel replaces the one in the record; the record's address is
  // trimmed, so one made of blanks counts as missing.
  if (ReportSettings1->UseCurrentAddress()) {
    AAddress = ReportSettings1->CurrentEmail();
    return;
  }
  GetEmailFromFields(CurrentDataSet()->Fields(), AAddress);
}

void TDecoratedMainBaseForm_1::GetEmailFromFields(TFields& AFields, String& AAddress) {
  AAddress = Trim(AFields.FieldByName(GetEmailFieldName())->AsString());
}

// ---- e-mail records, queue commands and sending -----------------------------

class TDecoratedMainBaseForm_1::TEmailRecords {
public:
  // A destructor does not run for an object whose constructor threw, so whatever a failing
  // PrepareByEmail left behind is released here before the exception goes on.
  explicit TEmailRecords(TDecoratedMainBaseForm_1& AForm) : FForm(AForm) {
    try {
      FForm.PrepareByEmail();
    } catch (...) {
      Release();
      throw;
    }
  }
  ~TEmailRecords() { Release(); }
  TEmailRecords(const TEmailRecords&) = delete;
  TEmailRecords& operator=(const TEmailRecords&) = delete;

private:
  void Release() {
    // UnPrepareByEmail asserts that the records exist, so it is called only when the flag says so.
    if (FForm.FEmailPrepared) FForm.UnPrepareByEmail();
  }

  TDecoratedMainBaseForm_1& FForm;
};

void TDecoratedMainBaseForm_1::PrepareByEmail() {
  Assert(!FEmailPrepared, "TDecoratedMainBaseForm_1.PrepareByEmail: Reexecution PrepareByEmail!");
  FSMTPInfo = std::make_unique<TSMTPConnectInfo>();
  FMessageComInfo = std::make_unique<TEMailMessageComInfo>();
  FMessageToInfo = std::make_unique<TEMailMessageToInfo>();
  // Set last: while it is true, all three records exist.
  FEmailPrepared = true;
}

void TDecoratedMainBaseForm_1::UnPrepareByEmail() {
  Assert(FEmailPrepared,
         "TDecoratedMainBaseForm_1.UnPrepareByEmail: Reexecution UnPrepareByEmail!");
  FSMTPInfo.reset();
  FMessageComInfo.reset();
  FMessageToInfo.reset();
  FEmailPrepared = false;
}

void TDecoratedMainBaseForm_1::SendFolderByEmail(const String& AFolder, Byte AMode) {
  if (!LongDirectoryExists(AFolder)) {
    ShowMessageKind(Format(TranslateAplText(rstr_fmtmsg_FldrNotExstsNotCrtd), {AFolder}), 2);
    return;
  }
  // The dialog below gets plain pointers into these records, so they have to live until it
  // returns.
  const TEmailRecords Records(*this);
  _DlgSendingFilesByEMail_A(AFolder, AMode, FSMTPInfo.get(), FMessageComInfo.get(),
                            FMessageToInfo.get(), GetToPack(), GetRecyClear());
}

void TDecoratedMainBaseForm_1::pmenuEMailItemSendClick(TObject* Sender) {
  SendFolderByEmail(LongExpandUNCFileName(ReportSettings1->FldrSendRep()), 0);
}

void TDecoratedMainBaseForm_1::pmenuEMailItemViewListClick(TObject* Sender) {
  TFilesForEMail* Queue = FilesForEMail();
  TStringList Lines;
  for (Integer I = 0; I < Queue->GetCount(); ++I) {
    // The leading line break puts an empty line between one address and the next; the files follow
    // one to a line.
    Lines.Add(CRLF + Format(TranslateAplText(rstr_fmt_ToAddress), {Queue->GetAddress(I)}));
    TStringList Files;
    Files.SetCommaText(Queue->GetFilesCommaText(I));
    for (Integer F = 0; F < Files.Count(); ++F) Lines.Add(Files.Strings(F));
  }
  ShowFileList1(&Lines, TranslateAplText(rstr_stt_PreparedForSending));
}

void TDecoratedMainBaseForm_1::pmenuEMailItemCancelSendClick(TObject* Sender) {
  // Empties the queue and leaves the report files on disk; the command that deletes the reports
  // removes both.
  if (AskYesNo(TranslateAplText(rstr_cnf_DelJobsNotDelReports), TranslateAplText(rstrConfirmation)))
    FilesForEMail()->Clear();
}

void TDecoratedMainBaseForm_1::pmenuEMailItemDelReportsClick(TObject* Sender) {
  if (AskYesNo(TranslateAplText(rstr_cnf_DelPreparedReports), TranslateAplText(rstrConfirmation)))
    DeletePreparedReports();
}

void TDecoratedMainBaseForm_1::actSendReportsExecute(TObject* Sender) {
  if (AskYesNo(TranslateAplText(rstr_cnf_SentPreparedReports), TranslateAplText(rstrConfirmation)))
    SendQueue();
}

void TDecoratedMainBaseForm_1::DeletePreparedReports() {
  TFilesForEMail* Queue = FilesForEMail();
  // The queue holds the only names of these files used here, so they are deleted before it is
  // cleared.
  for (Integer I = 0; I < Queue->GetCount(); ++I) DeleteFiles(Queue->GetFilesCommaText(I));
  Queue->Clear();
}

void TDecoratedMainBaseForm_1::SendQueue() {
  // Clears the folder of the run on every way out, so that a later send without a run falls back
  // to the other choices in GetArchiveName.
  struct TFolderEnd {
    String& Folder;
    ~TFolderEnd() { Folder.clear(); }
  } FolderEnd{FSendFolder};
  const TEmailRecords Records(*this);
  TFilesForEMail& Queue = *FilesForEMail();
  // The list owns its string objects. An object first holds the comma text of the files and, after
  // sending, the reason for a failure.
  TStringList Jobs(true);
  for (Integer I = 0; I < Queue.GetCount(); ++I) {
    const String Files = Queue.GetFilesCommaText(I);
    if (Trim(Files).empty()) continue;
    TStringList Existing;
    Existing.SetCommaText(Files);
    // Walked backwards, because a deletion shifts the entries behind it.
    for (Integer F = Existing.Count() - 1; F >= 0; --F)
      if (!LongFileExists(Existing.Strings(F))) Existing.Delete(F);
    if (Existing.Count() > 0)
      Jobs.AddObject(Queue.GetAddress(I), new TStringObject(Existing.CommaText()));
  }
  // None of the queued files exists any more, so the queue is emptied rather than offered again.
  if (Jobs.Count() == 0) {
    Application->MessageBox(TranslateAplText(rstrNothingToSend),
                            TranslateAplText(rstrJobsStackOfSending), MB_OK | MB_ICONINFORMATION);
    Queue.Clear();
    return;
  }
  const std::unique_ptr<TStringList> Copies = CopyFilesForMail(&Jobs);
  _RunMailSenderEx(&Jobs, FSMTPInfo.get(), FMessageComInfo.get(), FMessageToInfo.get(),
                   GetArchiveName(), Copies.get());
  // The library leaves each job the reason it was not delivered; only those
  // jobs stay queued.
  for (Integer I = Queue.GetCount() - 1; I >= 0; --I) {
    const Integer Job = Jobs.IndexOf(Queue.GetAddress(I));
    // An address without a job had no files left, and one with an empty reason was delivered; both
    // leave the queue. Say A was sent, B failed and C had no files: only B remains.
    if (Job < 0 || static_cast<TStringObject*>(Jobs.Objects(Job))->Value.empty()) Queue.Delete(I);
  }
  ShowSendResults(&Jobs);
}

String TDecoratedMainBaseForm_1::GetArchiveName() const {
  // Jobs queued by another form, or left by a failed send, come without a
  // folder of this run.
  String Folder = FSendFolder;
  // The first folder that is not empty is used: that of the run, then the one on the panel, then
  // the stored setting.
  if (Folder.empty()) Folder = ReportSettings1->FldrSendRep();
  if (Folder.empty()) Folder = GetSendRepFldr();
  return IncludeTrailingPathDelimiter(Folder) + "Reports.zip";
}

void TDecoratedMainBaseForm_1::ShowSendResults(TStrings* AJobs) {
  Integer Sent = 0;
  String NotSent;
  for (Integer I = 0; I < AJobs->Count(); ++I) {
    const String& Reason = static_cast<TStringObject*>(AJobs->Objects(I))->Value;
    if (Reason.empty()) {
      ++Sent;
      continue;
    }
    NotSent += CRLF + Format(TranslateAplText(rstr_fmt_ToAddress), {AJobs->Strings(I)}) + ", " +
               Format(TranslateAplText(rstr_fmt_Reason), {Reason});
  }
  String Text =
      Format(CaseMessageTxt("Отправлено адресатам: %d", "Sent to addressees: %d"), {Sent});
  if (!NotSent.empty())
    Text += CRLF +
            CaseMessageTxt("Не отправлено, остается в очереди:", "Not sent, kept in the queue:") +
            NotSent;
  Application->MessageBox(Text, TranslateAplText(rstrJobsStackOfSending),
                          MB_OK | (NotSent.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

// Copies the files of each job to the temporary folder of its address. The result is a list that
// owns its objects, keyed by address like the jobs, with the comma text of the copies that
// succeeded; the caller owns it.
std::unique_ptr<TStringList> TDecoratedMainBaseForm_1::CopyFilesForMail(TStrings* AJobs) {
  auto Copies = std::make_unique<TStringList>(true);
  try {
    for (Integer I = 0; I < AJobs->Count(); ++I) {
      const String& Files = static_cast<TStringObject*>(AJobs->Objects(I))->Value;
      TStringList Names;
      Names.SetCommaText(Files);
      const String Targets = MakeQuotedTargetList(&Names, GetMailCopyFolder(AJobs->Strings(I)));
      const std::vector<bool> Copied = LongCopyFiles(Files, Targets);
      TStringList Made;
      Made.SetCommaText(Targets);
      // Targets follow the order of the files, so flag T belongs to name T. Going backwards keeps
      // that true while names are deleted: if the second of three fails, the first and third
      // remain.
      for (Integer T = Made.Count() - 1; T >= 0; --T)
        if (!Copied[T]) Made.Delete(T);
      Copies->AddObject(AJobs->Strings(I), new TStringObject(Made.CommaText()));
    }
  } catch (const Exception&) {
    // The library gets the copies made so far.
  }
  return Copies;
}

String TDecoratedMainBaseForm_1::MakeQuotedTargetList(TStrings* ANames, const String& AFolder) {
  const String Folder = IncludeTrailingPathDelimiter(AFolder);
  std::set<String> Taken;
  String List;
  for (Integer I = 0; I < ANames->Count(); ++I) {
    // Files of one address from other days or forms may share a name.
    const String Target = FirstNameNotIn(ExtractFileName(ANames->Strings(I)), Taken);
    Taken.insert(Target);
    // The quotes keep a path with blanks or commas in one piece when the text is read back as a
    // list. Two files both called "a.xls" become "a.xls" and "a0.xls".
    List += (I ? "," : "") + ("\"" + Folder + Target + "\"");
  }
  return List;
}

String TDecoratedMainBaseForm_1::GetMailCopyFolder(const String& AAddress) {
  return AddresseeDayFolder(GetRepTempFldr(), AAddress);
}

// ---- server-side marking ----------------------------------------------------

bool TDecoratedMainBaseForm_1::UseCustomRCheck(TDataSet* ADataSet, TRCheckType AOperation) {
  // Marking on the server needs an Oracle query, the server mode switched on, a checking object
  // and enough records. The text built from the query may have at most 3993 characters, and the
  // base class has the last word.
  auto* Query = dynamic_cast<TOraQuery*>(ADataSet);
  if (!FServerMarking || !FCheckingObject || !Query || Query->RecordCount() < FMarkThreshold)
    return false;
  String SQL;
  FCheckingObject->GetRCheckSQL(Query, SQL);
  return Length(SQL) <= 3993 && FCheckingObject->CanRChecking(Query) &&
         TMainBaseForm::UseCustomRCheck(ADataSet, AOperation);
}

void TDecoratedMainBaseForm_1::GetBeforeRCheckEvent(TDataSet* ADataSet, TRCheckType AOperation,
                                                    TRCheckEvent& AEvent) {
  // Operations other than 0, 1 and 3 leave with a null event. For these three the step before
  // marking is taken by IgnoreMarking, as RunServerMarking does the work.
  AEvent = nullptr;
  if (AOperation == 0 || AOperation == 1 || AOperation == 3)
    AEvent = MakeEvent<&TDecoratedMainBaseForm_1::IgnoreMarking>(this);
}

void TDecoratedMainBaseForm_1::GetRCheckEvent(TDataSet* ADataSet, TRCheckType AOperation,
                                              TRCheckEvent& AEvent) {
  AEvent = nullptr;
  if (AOperation == 0 || AOperation == 1 || AOperation == 3)
    AEvent = MakeEvent<&TDecoratedMainBaseForm_1::RunServerMarking>(this);
}

void TDecoratedMainBaseForm_1::RunServerMarking(TDataSet* ADataSet, Byte AOperation) {
  // Unchecked, because UseCustomRCheck turns down any dataset that is not a TOraQuery.
  auto* Query = static_cast<TOraQuery*>(ADataSet);
  FCheckingObject->RunRCHECK(Query, AOperation);
  RefreshAfterServerMarking(Query);
}

void TDecoratedMainBaseForm_1::RefreshAfterServerMarking(TOraQuery* AQuery) {
  // Rows marked on the server must all be read to be seen.
  if (FCheckingObject->HasRChecks(AQuery->Name()) && !AQuery->FetchAll()) {
    // Opening the query again both reads all its rows and brings in the new marks, so this way out
    // needs no Refresh.
    AQuery->Close();
    AQuery->SetFetchAll(true);
    AQuery->Open();
    return;
  }
  if (AQuery->FetchAll()) AQuery->SetFetchAll(false);
  AQuery->Refresh();
}

// ---- report run -------------------------------------------------------------

void TDecoratedMainBaseForm_1::SetBusy(bool AValue) {
  // FormCloseQuery and RunReports read the flag; the button is disabled to match.
  FBusy = AValue;
  OkBtn->SetEnabled(!AValue);
}

void TDecoratedMainBaseForm_1::RunReports() {
  // A click that reaches the form while it is making a report (its message
  // loop runs) must not start a second run inside the first.
  if (FBusy) return;
  const auto Now = TRunClock::now();
  using std::chrono::milliseconds;
  // With a run finished at 10.0 s, a click at 10.6 s is dropped and one at 11.0 s is taken. Clicks
  // queued up during a long report would otherwise start the run again.
  const bool Repeated = (FRunFinished && Now < *FRunFinished + milliseconds(1000)) ||
                        (FLastRunRequest && Now < *FLastRunRequest + milliseconds(300));
  // Noted for dropped requests too, but after the comparison, so in a quick burst each click is
  // measured against the one before it. Clicks less than 300 ms apart keep being dropped.
  FLastRunRequest = Now;
  if (Repeated) return;

  SetBusy(true);
  // Ends the busy state on each return below and on an exception.
  struct TBusyEnd {
    TDecoratedMainBaseForm_1* Form;
    ~TBusyEnd() { Form->SetBusy(false); }
  } BusyEnd{this};
  if (!CheckBeforeRun()) return;
  BeforeRunReports();
  // The folder is remembered for the archive name, because the panel may show another one by the
  // time the mail is sent.
  FSendFolder = ReportSettings1->FldrSendRep();
  try {
    // Each record has an address of its own unless one fixed address was chosen; RunCheckedReports
    // resets the flag when the run is over.
    FEmailPerRecord = ReportSettings1->ByEmailMode() && !ReportSettings1->UseCurrentAddress();
    for (TStringList* List : {FEmptyReports.get(), FSavedReports.get(), FNotSavedReports.get(),
                              FNotCreatedReports.get(), FRefusedReports.get()})
      List->Clear();
    // TargetFileName numbers files by the names written in this run, so the names of an earlier
    // run must be forgotten.
    FRunFiles.clear();
    std::unique_ptr<TRepCaptionItemList> Reports = CheckedReports();
    if (!CheckRunParams(Reports.get())) {
      FEmailPerRecord = false;
      return;
    }
    RunCheckedReports(Reports.get());
  } catch (const Exception& E) {
    // A break by the user ends the run with a notice; any other exception goes to the caller.
    if (!IsUserBreak(E)) throw;
    ShowUserBreak();
  }
}

// The rows current before the run are found again, and what was done is
// summed up, on every way out.
void TDecoratedMainBaseForm_1::RunCheckedReports(TRepCaptionItemList* AReports) {
  struct TKeptRow {
    TDataSet* DataSet;
    String Key;
  };
  std::vector<TKeptRow> KeptRows;
  // The master comes first and Finish keeps that order, so if moving the master changes the
  // current query's rows, it does so before the current row is looked for.
  for (TOraQuery* D : {MasterDataSet(), CurrentDataSet()})
    if (D && D->FindField(FKeyField))
      KeptRows.push_back({D, D->FieldByName(FKeyField)->AsString()});
  // Shows a window and may throw, so it is called by hand on both ways out instead of from a
  // destructor, where an exception would end the program.
  auto Finish = [&] {
    // The field is looked up again, because the run may have left the query without it.
    for (const TKeptRow& Row : KeptRows)
      if (Row.DataSet->FindField(FKeyField)) Row.DataSet->Locate(FKeyField, Row.Key, 0);
    ShowResults(TranslateAplText(rstrReportsResult));
    FEmailPerRecord = false;
    BringToFront();
  };
  try {
    MakeCheckedReports(AReports);
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

void TDecoratedMainBaseForm_1::MakeCheckedReports(TRepCaptionItemList* AReports) {
  TOraQuery* Current = CurrentDataSet();
  const bool CurrentOnly = ReportSettings1->UseCurrentRecord();
  // An open query needs at least one ticked record, unless the report is for the current record
  // alone. Without a query, or with a closed one, the run goes on.
  if (Current && Current->Active() && !CurrentOnly && !AnyRecordChecked()) {
    ShowMessageBox(TranslateAplText(rstr_msg_RecForRepsIsNotSel), TranslateAplText(rstrCheckParams),
                   2);
    ShowDataPage();
    return;
  }
  if (CurrentOnly && (!Current || Current->IsEmpty())) {
    ShowError(TranslateAplText(rstr_msg_NoRecForReps));
    return;
  }

  std::unique_ptr<TRcheckFiltrate> Narrowings[2];
  Integer NarrowCount = 0;
  for (TOraQuery* D : {Current, MasterDataSet()})
    if (D)
      Narrowings[NarrowCount++] = std::make_unique<TRcheckFiltrate>(D, D->FieldByName(RCheckFld()));
  // A run for the current record works on the rows as they stand; otherwise both queries are
  // narrowed before the first report.
  if (!CurrentOnly)
    for (Integer I = 0; I < NarrowCount; ++I) Narrowings[I]->Apply();
  // The debug options are read when the object is made, through the initialisers of its last two
  // fields, and written back when it goes. It is declared after Narrowings and so destroyed before
  // them, which keeps its pointer to them valid.
  struct TLoopEnd {
    TDecoratedMainBaseForm_1* Form;
    std::unique_ptr<TRcheckFiltrate>* Narrowings;
    Integer Count;
    bool DbgEnabled = DbgIsEnable();
    bool DbgBeforeReport = DbgIsBeforeReport();
    ~TLoopEnd() {
      // Marks the end of the reports for the one-second pause in RunReports; a run refused by the
      // checks does not set it.
      Form->FRunFinished = TRunClock::now();
      SetDbgIsEnable(DbgEnabled);
      SetDbgIsBeforeReport(DbgBeforeReport);
      for (Integer I = 0; I < Count; ++I) Narrowings[I]->Restore();
    }
  } LoopEnd{this, Narrowings, NarrowCount};
  FRunStarted = TRunClock::now();
  for (Integer I = 0; I < AReports->Count(); ++I) {
    TRepCaptionItem* Item = AReports->Items(I);
    // Selecting the row and calling the click handler shows the parameter page of the report about
    // to be made.
    RepItemBox->SetItemIndex(Item->ItemIndex);
    RepItemBoxClick(RepItemBox);
    if (FGroupMode)
      ProcessReportByGroups(Item, I, AReports->Count(), false);
    else
      ProcessReport(Item, I, AReports->Count());
  }
}

bool TDecoratedMainBaseForm_1::CheckBeforeRun() {
  bool AnyTicked = false;
  for (Integer I = 0; I < RepItemBox->Count() && !AnyTicked; ++I)
    AnyTicked = RepItemBox->Checked(I);
  if (!AnyTicked) {
    ShowMessageBox(TranslateAplText(rstr_msg_RepsIsNotSel), TranslateAplText(rstrCheckParams), 2);
    MainPageControl->SetActivePage(TabSheet2);
    if (RepItemBox->CanFocus()) RepItemBox->SetFocus();
    return false;
  }
  // Returns false so that the checks below can report the folder and leave in one statement.
  auto FolderMissing = [this](const String& AFolder) {
    ShowMessageBox(Format(TranslateAplText(rstr_fmtmsg_FldrNotExstsNotCrtd), {AFolder}) + CRLF +
                       TranslateAplText(rstr_msg_CheckNameIsCorrect),
                   TranslateAplText(rstrCheckParams), 0);
    ShowReportSettingsPanel();
    return false;
  };
  switch (ReportSettings1->RepMode()) {
    case rmEmail:
      if (!ForceFolder(ReportSettings1->FldrSendRep()))
        return FolderMissing(ReportSettings1->FldrSendRep());
      // With a fixed address only the address itself must be there; otherwise the folder of the
      // addresses has to exist or be created as well.
      if (ReportSettings1->UseCurrentAddress()) {
        if (ReportSettings1->CurrentEmail().empty()) {
          ShowMessageBox(TranslateAplText(rstr_msg_ActionOnFixedAddress),
                         TranslateAplText(rstrCheckParams), 2);
          ShowReportSettingsPanel();
          return false;
        }
      } else if (!ForceFolder(ReportSettings1->FldrEmailAddr())) {
        return FolderMissing(ReportSettings1->FldrEmailAddr());
      }
      return true;
    case rmSave:
      if (!ForceFolder(ReportSettings1->FldrSavingRep()))
        return FolderMissing(ReportSettings1->FldrSavingRep());
      return true;
    // Preview writes no files, so there is no folder to check.
    default:
      return true;
  }
}

bool TDecoratedMainBaseForm_1::CheckRunParams(TRepCaptionItemList* AReports) {
  String Message;
  // The period counts only while its panel is visible, and equal dates pass. If it is wrong, the
  // check of the reports' own parameters is not reached.
  if (Panel5->Visible() && GetBeginDate() > GetEndDate())
    Message = Format(TranslateAplText(rstr_fmtmsg_ErrPeriod),
                     {DateTimeToStr(GetBeginDate()), DateTimeToStr(GetEndDate())});
  else
    CheckReportParams(AReports, Message);
  if (Message.empty()) return true;
  ShowError(Message);
  return false;
}

void TDecoratedMainBaseForm_1::ShowReportSettingsPanel() {
  ReportSettings1->SetShortStyle(false);
  ReportSettings1->Show();
  if (ReportSettings1->CanFocus()) ReportSettings1->SetFocus();
}

bool TDecoratedMainBaseForm_1::ForceFolder(const String& AFolder) {
  // An exception, for instance for a drive that is not there, counts as a folder that cannot be
  // made.
  try {
    return LongForceDirectories(AFolder) && LongDirectoryExists(AFolder);
  } catch (const Exception&) {
    return false;
  }
}

bool TDecoratedMainBaseForm_1::AnyRecordChecked() {
  TOraQuery* Current = CurrentDataSet();
  if (!Current || !Current->FindField(RCheckFld())) return false;
  // Lookup searches without moving the current record. It gives null when no row holds "+".
  const Variant Found = Current->Lookup(RCheckFld(), "+", RCheckFld());
  return !VarIsNull(Found) && !VarToStr(Found).empty();
}

TDecoratedMainBaseForm_1::TKeptItem TDecoratedMainBaseForm_1::KeepItem(
    const TRepCaptionItem* AItem) {
  return {AItem->ItemIndex, AItem->Title,
          AItem->RecCaption.empty() ? String() : AItem->RecCaption + " "};
}

// Makes the report for the row the dataset stands on. The item is reused for all rows, so its
// index and title are set back each time, and the record's name is added to the kept prefix:
// "Group" gives "Group X", then "Group Y", not "Group X Y".
bool TDecoratedMainBaseForm_1::MakeRowReport(TDataSet* ARows, TRepCaptionItem* AItem,
                                             const TKeptItem& AKept, Integer AIndex,
                                             Integer ACount) {
  GetReportDataSet(ARows, false);
  AItem->ItemIndex = AKept.ItemIndex;
  AItem->Title = AKept.Title;
  TField* Name = ARows->FindField(FRecordNameField);
  AItem->RecCaption = AKept.Prefix + (Name ? Name->DisplayText() : String());
  return MakeReport(AItem, AIndex, ACount);
}

// Calls AMake for each row, or each ticked row, from the first or from the present one. The result
// is that of the last call, and false when there was none. A dataset without an RCHECK field has
// no ticked rows.
bool TDecoratedMainBaseForm_1::MakeRowReports(TDataSet* ARows, bool AFromFirst, bool ATickedOnly,
                                              const std::function<bool()>& AMake) {
  bool Result = false;
  if (AFromFirst) ARows->First();
  for (; !ARows->Eof(); ARows->Next()) {
    TField* Check = ARows->FindField("RCHECK");
    if (!ATickedOnly || (Check && Check->AsString() == "+")) Result = AMake();
  }
  return Result;
}

// Makes one report for the current row, one for each ticked row, or a single one from all rows as
// a set, in this order of preference.
bool TDecoratedMainBaseForm_1::ProcessReport(TRepCaptionItem* AItem, Integer AIndex,
                                             Integer ACount) {
  const TKeptItem Kept = KeepItem(AItem);
  TOraQuery* Current = CurrentDataSet();
  if (ReportSettings1->UseCurrentRecord())
    return MakeRowReport(Current, AItem, Kept, AIndex, ACount);
  if (IsPerRecordMode())
    return MakeRowReports(Current, true, true,
                          [&] { return MakeRowReport(Current, AItem, Kept, AIndex, ACount); });
  GetReportDataSet(Current, true);
  return MakeReport(AItem, AIndex, ACount);
}

bool TDecoratedMainBaseForm_1::ProcessReportByGroups(TRepCaptionItem* AItem, Integer AIndex,
                                                     Integer ACount, bool AWithRows) {
  const TKeptItem Kept = KeepItem(AItem);
  TOraQuery* Current = CurrentDataSet();
  TOraQuery* Master = MasterDataSet();
  // Runs through the members of the group the master stands on, without asking whether they are
  // ticked.
  auto EachMember = [&](bool AFromFirst) {
    return MakeRowReports(Current, AFromFirst, false,
                          [&] { return MakeRowReport(Current, AItem, Kept, AIndex, ACount); });
  };
  if (ReportSettings1->UseCurrentRecord()) {
    if (!AWithRows) {
      GetReportDataSet(Master, false);
      return MakeReport(AItem, AIndex, ACount);
    }
    if (IsPerRecordMode()) return EachMember(true);
    GetReportDataSet(Current, true);
    // The factory takes the rows as a set only outside current-record mode.
    ReportSettings1->SetUseCurrentRecord(false);
    // Puts current-record mode back after the report, also when making it throws.
    struct TCurrentBack {
      TReportSettings* Settings;
      ~TCurrentBack() { Settings->SetUseCurrentRecord(true); }
    } Back{ReportSettings1};
    return MakeReport(AItem, AIndex, ACount);
  }
  // Each ticked group gets either one report for itself or one for each of its rows, read from
  // where the move of the master left them.
  if (IsPerRecordMode())
    return MakeRowReports(Master, true, true, [&] {
      return AWithRows ? EachMember(false) : MakeRowReport(Master, AItem, Kept, AIndex, ACount);
    });
  GetReportDataSet(AWithRows ? static_cast<TDataSet*>(Current) : Master, true);
  return MakeReport(AItem, AIndex, ACount);
}

bool TDecoratedMainBaseForm_1::MakeReport(TRepCaptionItem* AItem, Integer AIndex, Integer ACount) {
  // A refused report is not listed again as not created; CheckReportTarget has already noted the
  // reason.
  if (ReportSettings1->ByEmailMode() && !CheckEmailReportTarget(AItem)) return false;
  bool Made = false;
  {
    // The inner block releases the report before the outcome is noted. A FormReport that leaves
    // the pointer null counts as not made.
    IPtr<IServiceReport> Report;
    FormReport(AItem, Report);
    if (Report) Made = ProceedReport(AItem, Report.get(), AIndex, ACount);
  }
  if (!Made) AddResult(FNotCreatedReports.get(), AItem, "");
  return Made;
}

bool TDecoratedMainBaseForm_1::CheckEmailReportTarget(TRepCaptionItem* AItem) {
  Integer Code = 0;
  // The debug library can skip a report before it is made.
  if (DbgIsBeforeReport() && CnfDebugOptionsExt(Code) && Code == 2) return false;
  return CheckReportTarget(CurrentDataSet(), AItem);
}

bool TDecoratedMainBaseForm_1::CheckReportTarget(TDataSet* ADataSet, TRepCaptionItem* AItem) {
  String Reason;
  // The dataset as a whole is checked first; its refusal ends the matter before any record is
  // read.
  bool Ok = CheckDataSetForReport(ADataSet, Reason);
  if (!Ok) {
    AddResult(FRefusedReports.get(), AItem, Reason);
    return false;
  }
  // A dataset other than the current one, used as a set, has no single record to answer for it, so
  // the check of record and address is left out.
  if (ADataSet != CurrentDataSet() && !IsPerRecordMode()) return true;
  Reason.clear();
  Ok = CheckRecordForReport(ADataSet->Fields(), Reason);
  if (Ok && ReportSettings1->ByEmailMode()) {
    String Address;
    GetEmailAddress(Address);
    if (Address.empty()) {
      Ok = false;
      Reason = TranslateAplText(rstrNoEMail);
    }
  }
  if (!Ok) AddResult(FRefusedReports.get(), AItem, Reason);
  return Ok;
}

void TDecoratedMainBaseForm_1::FormReport(TRepCaptionItem* AItem, IPtr<IServiceReport>& AReport) {
  // The base version makes nothing: it names the report and leaves the pointer null, so MakeReport
  // lists it as not created. A form with reports overrides it.
  AReport = nullptr;
  String Title;
  AItem->GetNumberedTitle(Title);
  ShowMessageKind(
      "TDecoratedMainBaseForm_1.FormReport: function FormReport not override for \"" + Title + "\"",
      0);
}

// ---- report output ----------------------------------------------------------

bool TDecoratedMainBaseForm_1::ProceedReport(TRepCaptionItem* AItem, IServiceReport* AReport,
                                             Integer AIndex, Integer ACount) {
  Repaint();
  if (!AReport) throw Exception("TDecoratedMainBaseForm_1.ProceedReport: rep=nil");
  IPtr<IServiceReport> Report(AReport);
  // An empty report counts as dealt with. Returning true keeps MakeReport from putting it in the
  // not-created list as well.
  if (Report->IsEmpty()) {
    AddResult(FEmptyReports.get(), AItem, "");
    return true;
  }
  if (ReportSettings1->AutoPrint())
    Report->SetPrint(ReportSettings1->Copies(),
                     ReportSettings1->PrintersExists() ? ReportSettings1->PrinterIndex() : -1);
  bool Result = true;
  switch (ReportSettings1->RepMode()) {
    case rmPreview:
      // A single report is shown by itself; of several, each is told its place counted from 1, so
      // index 0 of three is 1 of 3. ShowInSequence is the one call here that can make the result
      // false.
      if (ACount == 1)
        Report->Show();
      else
        Result = Report->ShowInSequence(AIndex + 1, ACount);
      break;
    case rmSave:
      OutputToFile(AItem, Report.get());
      break;
    case rmEmail:
      OutputForEmail(AItem, Report.get());
      break;
    default:
      break;
  }
  if (!Result) ShowUserBreak();
  return Result;
}

void TDecoratedMainBaseForm_1::ShowNotPrepared(IServiceReport* AReport) {
  ShowMessageKind("TDecoratedMainBaseForm_1.ProceedReport: Title = \"" + AReport->GetTitle() +
                      "\" Name = \"" + AReport->GetName() + "\"" + CRLF +
                      CaseMessageTxt("Не удалось сохранить отчет.", "Report saving was failed.") +
                      CRLF +
                      CaseMessageTxt("Причина: не был вызван метод Prepare",
                                     "Reason: method Prepare is not caused"),
                  0);
}

void TDecoratedMainBaseForm_1::OutputToFile(TRepCaptionItem* AItem, IServiceReport* AReport) {
  if (!AReport->IsPrepared()) {
    ShowNotPrepared(AReport);
    return;
  }
  // Set before TargetFileName is called, which builds the path from this field.
  FReportFolder = ReportSettings1->FldrSavingRep();
  SaveReport(AItem, AReport, TargetFileName(AItem));
}

void TDecoratedMainBaseForm_1::OutputForEmail(TRepCaptionItem* AItem, IServiceReport* AReport) {
  if (!AReport->IsPrepared()) {
    ShowNotPrepared(AReport);
    return;
  }
  String Address;
  GetEmailAddress(Address);
  // The path-safe form names the folder only; the queue gets the address.
  FReportFolder = AddresseeDayFolder(ReportSettings1->FldrSendRep(), Address);
  const String Name = TargetFileName(AItem);
  // Each address has a folder for the day, made when its first report is written. A failure is
  // listed with its reason, and the run goes on with the next report.
  if (!ForceFolder(ExtractFilePath(Name))) {
    AddResult(FNotSavedReports.get(), AItem,
              Name + "<" +
                  Format(TranslateAplText(rstr_fmt_Reason),
                         {TranslateAplText(rstrErrorOfFldrCreation)}) +
                  ">");
    return;
  }
  TFilesForEMail* Queue = FilesForEMail();
  // Queued only once the file has been written, so a failed save leaves no job behind.
  if (SaveReport(AItem, AReport, Name) && Queue) Queue->Add(Address, Name);
}

String TDecoratedMainBaseForm_1::TargetFileName(TRepCaptionItem* AItem) {
  String Name;
  GetReportFileName(AItem->ItemIndex, Name);
  // With new names asked for, files on disk are taken into account too; otherwise only the names
  // of this run are, and a second "Bill.xls" becomes "Bill0.xls".
  if (ReportSettings1->IsNewFileName()) return ::GetUniqueFileName(Name);
  // Reports made per record share their caption: a second record of one
  // address on one day gets a numbered name of its own, the same at every
  // run, instead of writing over the first one's file.
  return FirstNameNotIn(Name, FRunFiles);
}

bool TDecoratedMainBaseForm_1::SaveReport(TRepCaptionItem* AItem, IServiceReport* AReport,
                                          const String& AFileName) {
  // One report that cannot be written does not end the run.
  try {
    if (AReport->SaveToFile(AFileName)) {
      // Only a name that was written is taken; after a failed save the next report may try the
      // same one.
      FRunFiles.insert(AFileName);
      AddResult(FSavedReports.get(), AItem, AReport->GetSavedFileName());
      return true;
    }
    AddResult(FNotSavedReports.get(), AItem, AFileName);
  } catch (const Exception& E) {
    // A break by the user has to reach RunReports; any other error becomes a line in the not-saved
    // list.
    if (IsUserBreak(E)) throw;
    AddResult(FNotSavedReports.get(), AItem, AFileName + ": " + E.Message());
  }
  return false;
}

void TDecoratedMainBaseForm_1::GetReportFolder(String& AFolder) const {
  AFolder = IncludeTrailingPathDelimiter(FReportFolder);
}

void TDecoratedMainBaseForm_1::GetReportFileName(Integer AIndex, String& AFileName) {
  String Folder;
  GetReportFolder(Folder);
  AFileName = ExportFileName(LongExpandUNCFileName(
      MakeValidFileName(Folder + RepItemBox->Items()->Strings(AIndex) + ".xls")));
}

void TDecoratedMainBaseForm_1::AddResult(TStringList* AList, TRepCaptionItem* AItem,
                                         const String& ANote) {
  const String Note = Trim(ANote).empty() ? String() : "<" + ANote + ">";
  // The two sorted lists get one full line per report even in per-record mode, as sorting would
  // part record lines from their heading.
  const bool Grouped = (IsPerRecordMode() || ReportSettings1->UseCurrentRecord()) &&
                       AList != FSavedReports.get() && AList != FNotSavedReports.get();
  if (!Grouped) {
    AList->Add(AItem->Title + "\t" + AItem->RecCaption + " " + Note);
    return;
  }
  // Records with one outcome of one report stand under one heading line;
  // record lines begin with a tab, so a line's heading is the nearest line
  // above it that does not.
  const String Heading = AItem->Title + " " + Note;
  Integer Last = AList->Count() - 1;
  while (Last >= 0 && AList->Strings(Last).starts_with('\t')) --Last;
  // Two records refused for the same reason give "Bill <no address>", then a tab and A, then a tab
  // and B. Another report or reason starts a new heading.
  if (Last < 0 || AList->Strings(Last) != Heading) AList->Add(Heading);
  AList->Add("\t" + AItem->RecCaption);
}

void TDecoratedMainBaseForm_1::ShowResults(const String& ATitle) {
  const String Bar = " " + String(45, '.') + "  ";
  // The order of the rows is the order of the sections in the summary; a list without entries gets
  // no section.
  const struct {
    TStringList* List;
    String& Heading;
  } Lists[] = {
      {FSavedReports.get(), rstrSavedReps},
      {FNotSavedReports.get(), rstrNotSaved},
      {FEmptyReports.get(), rstrNoDataOnReps},
      {FNotCreatedReports.get(), rstrRepsIsNotCreated},
      {FRefusedReports.get(), rstrRefusedRepsCreation},
  };
  TStringList Summary;
  for (const auto& L : Lists) {
    if (L.List->Count() == 0) continue;
    Summary.Add(CRLF + Bar + TranslateAplText(L.Heading) + ":");
    for (Integer I = 0; I < L.List->Count(); ++I) Summary.Add(L.List->Strings(I));
    // Emptied once copied, so that a later call does not show the same outcome again.
    L.List->Clear();
  }
  if (Summary.Count() == 0) return;
  // Lets pending repaints through before the window opens. A click on the run button that comes in
  // here is turned away by the busy flag.
  Application->ProcessMessages();
  ShowFileList1(&Summary, ATitle);
}
