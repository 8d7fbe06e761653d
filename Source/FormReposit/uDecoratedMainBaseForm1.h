#pragma once
// The report-running form: a service form with a data page and a report
// page. The report page lists the service's reports the server grants the
// user, with the period, one parameter page per report and the
// report-settings panel; the run button starts RunReports, and a small panel
// offers the e-mail queue while it holds jobs. The record
// choice filters the current data set to its ticked rows, its other rows or
// all of them; the period and the panel's choices are kept per workstation.
//
// A descendant fills the report list from its OnCreate handler, after the
// inherited one:
//
//   void TMyForm::FormCreate(TObject* Sender) {
//     TDecoratedMainBaseForm_1::FormCreate(Sender);
//     FillReportList(MyReports, true);
//   }
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>

#include "Lumbrick/ReportSettings.h"
#include "Lumbrick/ScrollDateTime.h"
#include "ServiceExports.h"
#include "uBaseFormSettings.h"
#include "uComFormKTW.h"
#include "uMainBaseForm.h"
#include "uRCheckingObject.h"
#include "uServiceReportInt.h"
#include "uVortelineInt.h"
#include "vcl/CheckLst.h"

// Gives a caption and a hint for a report descriptor; AKind 1 asks for
// application texts, 2 for report texts.
using TRepTranslateEvent = TEvent<void(const TReportInfo& ADescr, Integer AIndex, String& ACaption,
                                       String& AHint, Byte AKind)>;

// The object of one report-list entry.
class TReportObject : public TObject {
  RTL_CLASS(TReportObject, TObject)
public:
  // Without AOnTranslate the descriptor's texts stay as they are.
  TReportObject(const TReportInfo& ADescr, Integer AIndex, TRepTranslateEvent AOnTranslate);

  String ID;
  String SourceCaption;   // the descriptor's, unchanged
  String Caption;         // of the report's parameter group box
  String DisplayCaption;  // of the list entry
  String Hint;
  // Position in the service's report table: the report's number and the
  // index of its parameter page.
  Integer Index;
};

// One ticked report of a run.
class TRepCaptionItem : public TObject {
  RTL_CLASS(TRepCaptionItem, TObject)
public:
  TRepCaptionItem(const String& AReportID, const String& ATitle, Integer AItemIndex,
                  Integer AReportNo)
      : ItemIndex(AItemIndex), ReportNo(AReportNo), ReportID(AReportID), Title(ATitle) {}

  // "[ItemIndex] Title", for messages.
  void GetNumberedTitle(String& AText) const;

  String RecCaption;  // the record a report is made for; set by the run
  Integer ItemIndex;
  Integer ReportNo;
  String ReportID;
  String Title;
};

// The ticked reports of one run; owns them.
class TRepCaptionItemList : public TObject {
  RTL_CLASS(TRepCaptionItemList, TObject)
public:
  Integer Add(Integer AItemIndex, Integer AReportNo, const String& AReportID, const String& ATitle);
  Integer Count() const { return FItems.Count(); }
  TRepCaptionItem* Items(Integer Index) const {
    return static_cast<TRepCaptionItem*>(FItems.Items(Index));
  }

private:
  TObjectList FItems{true};
};

class TDecoratedMainBaseForm_1 : public TMainBaseForm {
  RTL_CLASS(TDecoratedMainBaseForm_1, TMainBaseForm)
public:
  TDecoratedMainBaseForm_1(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                           const char* AIconName);
  ~TDecoratedMainBaseForm_1() override;

  // Stored components.
  TBitBtn* RepBtn;
  TPanel* pnlEmailOperation;
  TBitBtn* btnByEmail;
  TSpeedButton* btnByEmailOperation;
  TPopupMenu* pmenuByEmailOperation;
  TMenuItem* pmenuEMailItemViewList;
  TMenuItem* N2;
  TMenuItem* pmenuEMailItemDelReports;
  TMenuItem* pmenuEMailItemCancelSend;
  TPanel* TopPanel;
  TBevel* Bevel1;
  TBevel* Bevel2;
  TStaticText* sttxtTopPanelL;
  TPageControl* MainPageControl;
  TTabSheet* TabSheet1;
  TPanel* pnlFilter;
  TRadioGroup* SelectionBox;
  TLabel* labRecCount;
  TTabSheet* TabSheet2;
  TPanel* pnlLeft;
  TPanel* Panel3;
  TStaticText* ST_RepHeader;
  TCheckListBox* RepItemBox;
  TToolBar* ToolBar1;
  TToolButton* SelBtn;
  TToolButton* DisSelBtn;
  TToolButton* InvertBtn;
  TPanel* Panel6;
  TStaticText* stSelectedRep;
  TReportSettings* ReportSettings1;
  TPanel* Panel4;
  TPanel* Panel5;
  TGroupBox* GroupBox1;
  TScrollDateTime* ScrollDateTime;
  TPanel* pnlRepParams;
  TPageControl* ParamPageControl;
  TTabSheet* TabSheet3;
  TGroupBox* ReportItemBox;
  TAction* actRunReports;
  TAction* actSendReports;
  TOraPackage* opMENUPACK;
  TOraPackage* OraPackage1;

  // The report list. FillReportList runs once, from the descendant's
  // OnCreate; with ACheckRights only the reports the server grants are
  // listed, each keeping its table index.
  void FillReportList(std::span<const TReportInfo> AReports, bool ACheckRights);
  void SetReportKinds(const String& AKind);
  // The ticked entries in list order; the caller owns the list.
  std::unique_ptr<TRepCaptionItemList> CheckedReports();
  // The selected entry's index, -1 when none; ACaption its caption framed
  // by blanks.
  Integer GetSelectedReportCaption(String& ACaption);
  void GetReportHint(Integer AIndex, String& AHint);
  // The entry's parameter page; -1 for an index outside the list.
  Integer GetReportPageIndex(Integer AIndex);

  // Parameter pages and the top panel.
  void ShowParamPage(Integer AIndex);
  void UpdateItemBoxCaption();
  TGroupBox* GetItemBox(TTabSheet* APage);
  void SetTopPanelCaption(const String& AText) { TopPanel->SetCaption(AText); }
  void SetTopPanelPrefix(const String& AText) { sttxtTopPanelL->SetCaption(AText); }
  void RefreshFilterGroups();
  void InitReportSettings();

  bool Busy() const { return FBusy; }

protected:
  // The form's slots, in order.
  virtual void GetEmailAddress(String& AAddress);
  virtual void ShowDataPage() {}  // this form has no detail pages
  // The run and its steps. A report is made for AIndex-th of ACount ticked
  // reports; the answers say whether the last report was put out.
  virtual void RunReports();
  virtual TDataSet* GetReportDataSet(TDataSet* ASource, bool AAllRows) { return nullptr; }
  virtual bool ProcessReport(TRepCaptionItem* AItem, Integer AIndex, Integer ACount);
  virtual bool MakeReport(TRepCaptionItem* AItem, Integer AIndex, Integer ACount);
  virtual bool ProcessReportByGroups(TRepCaptionItem* AItem, Integer AIndex, Integer ACount,
                                     bool AWithRows);
  virtual bool CheckDataSetForReport(TDataSet* ADataSet, String& AReason) { return true; }
  virtual bool CheckRecordForReport(TFields& AFields, String& AReason) { return true; }
  // The base form builds no report and says so.
  virtual void FormReport(TRepCaptionItem* AItem, IPtr<IServiceReport>& AReport);
  // Puts the report out in the panel's mode; False when the operator
  // stopped a sequence of shown reports.
  virtual bool ProceedReport(TRepCaptionItem* AItem, IServiceReport* AReport, Integer AIndex,
                             Integer ACount);
  virtual void ShowEXLReport() {}
  virtual void BeforeRunReports() {}
  virtual bool CheckReportParams(TRepCaptionItemList* AReports, String& AMessage) { return true; }
  virtual bool AnyRecordChecked();
  // The file of report-list entry AIndex in the report folder.
  virtual void GetReportFileName(Integer AIndex, String& AFileName);
  virtual TDateTime GetBeginDate() { return ScrollDateTime->BeginDate(); }
  virtual void SetBeginDate(TDateTime ADate) { ScrollDateTime->SetBeginDate(ADate); }
  virtual TDateTime GetEndDate() { return ScrollDateTime->EndDate(); }
  virtual void SetEndDate(TDateTime ADate) { ScrollDateTime->SetEndDate(ADate); }
  virtual void LoadPeriod();
  virtual void GetRecordNameLabel(String& ALabel);
  virtual void SelectParamPage(Integer AIndex);
  virtual void SetupParamPages();
  virtual void GetSelectionFilter(String& AFilter);
  virtual void GetExtraFilterB(String& AFilter) { AFilter.clear(); }
  virtual void GetExtraFilterA(String& AFilter) { AFilter.clear(); }
  virtual void ApplyFilter();
  virtual String GetEmailFieldName() { return "E_MAIL"; }
  virtual void GetEmailFromFields(TFields& AFields, String& AAddress);
  // Makes the e-mail records of one send, every field empty; descendants
  // call it first and then fill them. A second call before
  // UnPrepareByEmail fails an assertion.
  virtual void PrepareByEmail();
  virtual String GetDetailPageCaption() { return String(); }  // no detail pages

  // Overrides.
  void LoadGlyphs() override;
  void AfterTranslate() override;
  void LoadTexts() override;
  void BeforeSetCurrentDataSet(TOraQuery* ADataSet) override;
  bool UseCustomRCheck(TDataSet* ADataSet, TRCheckType AOperation) override;
  void GetBeforeRCheckEvent(TDataSet* ADataSet, TRCheckType AOperation,
                            TRCheckEvent& AEvent) override;
  void GetRCheckEvent(TDataSet* ADataSet, TRCheckType AOperation, TRCheckEvent& AEvent) override;
  void InitComponents() override;
  void PrepareQueryMacros(TOraQuery* Query, TMacro* Macro) override;
  void SettLabel(TComponent* ALabel) override;
  void SaveSettings() override;
  void WndProc(TMessage& Message) override;

  // Handlers.
  void FormCreate(TObject* Sender) override;
  void FormShow(TObject* Sender) override;
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender) override;
  void ActionList1Update(TCustomAction* Action, bool& Handled);
  void ReportSettings1ChangeMode(TObject* Sender);
  void ReportSettings1CurrentRecChange(TObject* Sender);
  void RepItemBoxClick(TObject* Sender);
  void RepItemBoxDblClick(TObject* Sender);
  void RepItemBoxMouseWheel(TObject* Sender, TShiftState Shift, Integer WheelDelta, TPoint MousePos,
                            bool& Handled);
  void SelBtnClick(TObject* Sender);
  void DisSelBtnClick(TObject* Sender);
  void InvertBtnClick(TObject* Sender);
  void SelectionBoxClick(TObject* Sender);
  void actRunReportsExecute(TObject* Sender) { RunReports(); }
  // The e-mail commands: send the queue, show it, forget its jobs, delete
  // its files; each asks first but the view.
  void actSendReportsExecute(TObject* Sender);
  void btnByEmailOperationClick(TObject* Sender);
  void pmenuEMailItemViewListClick(TObject* Sender);
  void pmenuEMailItemCancelSendClick(TObject* Sender);
  void pmenuEMailItemDelReportsClick(TObject* Sender);
  // Sends the send folder's files through the library's folder dialog.
  void pmenuEMailItemSendClick(TObject* Sender);
  // The library's dialog sends AFolder's files; AMode 1 when AFolder is the
  // panel's e-mail address folder, 0 when it is its send folder.
  void SendFolderByEmail(const String& AFolder, Byte AMode);

  // Releases the records PrepareByEmail made; a call without them fails an
  // assertion.
  void UnPrepareByEmail();
  // Sends every queued address's files that still exist, one message each.
  // Delivered addresses and those with nothing left to send leave the
  // queue; the others stay and are reported with the reason.
  void SendQueue();
  // For each job (address -> TStringObject with the comma list of its
  // files), copies its files into the address's mail copy folder; answers
  // address -> the copies made. A failure ends the copying, keeping what
  // was made.
  std::unique_ptr<TStringList> CopyFilesForMail(TStrings* AJobs);
  // The comma list of AFolder + the file-name part of each of ANames, each
  // in double quotes; a name met a second time is numbered so that no copy
  // overwrites another.
  String MakeQuotedTargetList(TStrings* ANames, const String& AFolder);
  // The report temporary folder's dated folder of AAddress.
  String GetMailCopyFolder(const String& AAddress);

  // Run steps.
  void SetBusy(bool AValue);
  bool CheckBeforeRun();
  bool CheckRunParams(TRepCaptionItemList* AReports);
  // Whether the report may be made in e-mail mode; a refusal is listed.
  bool CheckEmailReportTarget(TRepCaptionItem* AItem);
  bool CheckReportTarget(TDataSet* ADataSet, TRepCaptionItem* AItem);
  void ShowReportSettingsPanel();
  // Creates AFolder when missing; False when it is not there afterwards.
  bool ForceFolder(const String& AFolder);
  bool IsPerRecordMode() const { return FEmailPerRecord; }
  void GetReportFolder(String& AFolder) const;
  void AddResult(TStringList* AList, TRepCaptionItem* AItem, const String& ANote);
  // Shows the non-empty result lists as one summary and empties them.
  void ShowResults(const String& ATitle);

  void TranslateReportInfo(const TReportInfo& ADescr, Integer AIndex, String& ACaption,
                           String& AHint, Byte AKind);
  // Deletes every queued file, then empties the queue.
  void DeletePreparedReports();
  void FreeReportObjects();

  // Run state. The repeat-run window is timed on a monotonic clock, so
  // that setting the wall clock back does not hold runs off.
  using TRunClock = std::chrono::steady_clock;
  bool FBusy = false;
  // The current data set holds the rows of the master data set's ticked rows.
  bool FGroupMode = false;
  bool FEmailPerRecord = false;
  std::optional<TRunClock::time_point> FRunStarted;
  std::optional<TRunClock::time_point> FRunFinished;
  std::optional<TRunClock::time_point> FLastRunRequest;
  String FKeyField;
  String FRecordNameField;
  String FSendFolder;
  String FReportFolder;
  // Record choice and server marking.
  Integer FPredCheckNo = 0;
  bool FServerMarking = false;
  Integer FMarkThreshold = 50;
  std::unique_ptr<TRCheckingObject> FCheckingObject;
  // One line per list entry.
  std::unique_ptr<TStringList> FReportHints;
  std::unique_ptr<TStringList> FReportKinds;
  // The run's result lists.
  std::unique_ptr<TStringList> FEmptyReports;
  std::unique_ptr<TStringList> FSavedReports;
  std::unique_ptr<TStringList> FNotSavedReports;
  std::unique_ptr<TStringList> FNotCreatedReports;
  std::unique_ptr<TStringList> FRefusedReports;

  // The records of one send; nil outside it.
  std::unique_ptr<TSMTPConnectInfo> FSMTPInfo;
  std::unique_ptr<TEMailMessageComInfo> FMessageComInfo;
  std::unique_ptr<TEMailMessageToInfo> FMessageToInfo;
  bool FEmailPrepared = false;

private:
  // The records for as long as it lives; released also when preparing them
  // failed half-way.
  class TEmailRecords;
  // Where the library writes the archive of a send.
  String GetArchiveName() const;
  // The answer of the library per job, summed up in one box.
  void ShowSendResults(TStrings* AJobs);
  // What a ticked report keeps while reports are made for its records.
  struct TKeptItem {
    Integer ItemIndex;
    String Title;
    String Prefix;  // its record caption and a blank, or empty
  };
  static TKeptItem KeepItem(const TRepCaptionItem* AItem);
  // A report for the current row of ARows, named after that row.
  bool MakeRowReport(TDataSet* ARows, TRepCaptionItem* AItem, const TKeptItem& AKept,
                     Integer AIndex, Integer ACount);
  // A report for each row of ARows from its first (or current) row on; only
  // for the ticked ones with ATickedOnly. The answer of the last one.
  bool MakeRowReports(TDataSet* ARows, bool AFromFirst, bool ATickedOnly,
                      const std::function<bool()>& AMake);
  void RunCheckedReports(TRepCaptionItemList* AReports);
  // The checks that need the data, then the reports over the ticked rows.
  void MakeCheckedReports(TRepCaptionItemList* AReports);
  void OutputToFile(TRepCaptionItem* AItem, IServiceReport* AReport);
  // Saves into a dated folder per address and queues the file for sending.
  void OutputForEmail(TRepCaptionItem* AItem, IServiceReport* AReport);
  // The entry's file in the report folder: numbered when the panel asks for
  // new names, or when this run has already written a file of that name.
  String TargetFileName(TRepCaptionItem* AItem);
  // Saves and lists the outcome; True when the file was written.
  bool SaveReport(TRepCaptionItem* AItem, IServiceReport* AReport, const String& AFileName);
  void ShowNotPrepared(IServiceReport* AReport);
  void ShowSelectedReport();
  void RunServerMarking(TDataSet* ADataSet, Byte AOperation);
  void IgnoreMarking(TDataSet* ADataSet, Byte AOperation) {}
  void RefreshAfterServerMarking(TOraQuery* AQuery);
  // The panel's e-mail choices as the settings file keeps them.
  TReportSettingsState PanelState();
  // The send items of the panel's folder menus, owned by the panel.
  TMenuItem* AddFolderMenuItem(TPopupMenu* AMenu, TNotifyEvent AOnClick, TNotifyEvent AOnPopup,
                               TNotifyEvent& AOldPopup);
  void EmailFolderItemClick(TObject* Sender);
  void EmailFolderMenuPopup(TObject* Sender);
  void SendFolderMenuPopup(TObject* Sender);

  // The files this run has written, so that none overwrites another.
  std::set<String> FRunFiles;
  TMenuItem* FEmailFolderItem = nullptr;
  TMenuItem* FSendFolderItem = nullptr;
  TNotifyEvent FOldEmailFolderPopup;
  TNotifyEvent FOldSendFolderPopup;
  TNotifyEvent FOldRepItemBoxClick;
  TNotifyEvent FOldRepItemBoxClickCheck;
  TActionEvent FInheritedActionUpdate;
};
