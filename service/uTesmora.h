#pragma once
// The coupon service's main form. The clients page has two sub-pages: every
// client, or the client groups with the members of the current group. The
// operator filters by client kind and state on top of the record choice,
// ticks clients (or, on the groups sub-page, groups), ticks the clients of a
// group through the selection library, and chooses the services of each
// report. Group mode follows the groups sub-page.
#include <memory>

#include "Lumbrick/EditPanel.h"
#include "db/ClientDataSet.h"
#include "oda/OraStoredProc.h"
#include "uItemID.h"
#include "uOC_DecorBaseForm.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

class TTesmoraFrm : public TOC_DecorBaseForm {
  RTL_CLASS(TTesmoraFrm, TOC_DecorBaseForm)
public:
  TTesmoraFrm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
              const char* AIconName);

  // Stored components.
  TPageControl* pgcClients;
  TTabSheet* tsClients;
  TTabSheet* tsGroups;
  TDBGrid* dbgClients;
  TPanel* Panel2;
  TDBGrid* dbgGroup;
  TSplitter* Splitter1;
  TPanel* Panel7;
  TDBGrid* dbgGroupItem;
  TToolBar* ToolBar3;
  TDBNavigator* DBNavigator1;
  TRadioGroup* WHOBox;
  TRadioGroup* InWorkBox;
  TToolBar* ToolBar2;
  TDBNavigator* nvgClients;
  TToolButton* ToolButton1;
  TToolButton* ToolButton2;
  TToolButton* ToolButton3;
  TToolButton* ToolButton4;
  TToolButton* ToolButton5;
  TToolButton* ToolButton6;
  TTabSheet* TabSheet4;
  TTabSheet* TabSheet5;
  TGroupBox* GroupBox2;
  TGroupBox* GroupBox3;
  TEditPanel* edpSrvList1;
  TEditPanel* edpSrvList2;
  TEditPanel* edpSrvList3;
  TAction* SelectClientFromGroup;
  TDataSource* dsClient;
  TDataSource* dsGroup;
  TDataSource* dsGroupItem;
  TOraQuery* oqGroup;
  TOraQuery* oqGroupItem;
  TClientDataSet* DS_TempReport;
  TOraStoredProc* ospClearTempId;
  TOraStoredProc* ospInsertTempId;

  // The services chosen for report number AReportNo (0 to 2); IsAll means all.
  TDBItemList* ServiceList(Integer AReportNo) const { return FServiceLists[AReportNo].get(); }
  // 1 for firms, 0 for private persons.
  Byte GetReportWho();
  // Writes the services of AList to the temporary id table under the type
  // key AType; a list of all services leaves that type empty.
  void FillTempIds(const String& AType, TDBItemList* AList);

protected:
  void GetExtraFilterB(String& AFilter) override;
  void GetExtraFilterA(String& AFilter) override;
  void ApplyFilter() override;

  // The report run: the chosen clients (or the members of the ticked
  // groups) go to DS_TempReport, which the report modules read.
  TDataSet* GetReportDataSet(TDataSet* ASource, bool AAllRows) override;
  // Group runs always go over the members, never over the group rows.
  bool ProcessReportByGroups(TRepCaptionItem* AItem, Integer AIndex, Integer ACount,
                             bool AWithRows) override;
  void FormReport(TRepCaptionItem* AItem, IPtr<IServiceReport>& AReport) override;
  // In group mode: whether a group is ticked.
  bool AnyRecordChecked() override;

  void FormCreate(TObject* Sender) override;
  void FormShow(TObject* Sender) override;
  void pgcClientsChange(TObject* Sender);
  void ToolButton2Click(TObject* Sender);
  void ToolButton3Click(TObject* Sender);
  void ToolButton4Click(TObject* Sender);
  void ToolButton6Click(TObject* Sender);
  void SelectClientFromGroupExecute(TObject* Sender) { ToolButton6Click(Sender); }
  void ActionList1Update(TCustomAction* Action, bool& Handled);
  void OraQuery1AfterScroll(TDataSet* DataSet) { ShowRecordHeader(); }
  void QueryCalcFields(TDataSet* DataSet);
  void oqGroupAfterExecute(TObject* Sender, bool Result);
  void oqGroupAfterScroll(TDataSet* DataSet);
  void oqGroupItemAfterScroll(TDataSet* DataSet);
  void edpSrvList1Click(TObject* Sender) { ChooseServices(0); }
  void edpSrvList2Click(TObject* Sender) { ChooseServices(1); }
  void edpSrvList3Click(TObject* Sender) { ChooseServices(2); }
  void edpSrvList1DeleteClick(TObject* Sender, bool& Flag) { ClearServices(0, Flag); }
  void edpSrvList2DeleteClick(TObject* Sender, bool& Flag) { ClearServices(1, Flag); }
  void edpSrvList3DeleteClick(TObject* Sender, bool& Flag) { ClearServices(2, Flag); }

  // Filters the members to DataSet's current group when DataSet is the group list.
  void FilterGroupItems(TDataSet* DataSet);
  // The top panel names the current client, or the current group in group mode.
  void ShowRecordHeader();

private:
  static constexpr Integer ReportCount = 3;

  // The grid whose rows the marking tools tick: clients, or groups.
  TDBGrid* MarkedGrid() const;
  void ChooseServices(Integer AReportNo);
  void ClearServices(Integer AReportNo, bool& Flag);
  void AppendTempReportRow(TDataSet* ASource, double AGroupId, const String& AGroupName);

  TEditPanel* FServicePanels[ReportCount];
  std::unique_ptr<TDBItemList> FServiceLists[ReportCount];
  TActionEvent FInheritedActionUpdate;
};
