#pragma once
// A service form over the clients view, opened in-process through the real
// handshake with the console's own main form and host object, on a copy of
// the demo database in a console folder of the test's own.
#include <algorithm>
#include <vector>

#include "ServiceFormFixture.h"
#include "rtl/Strings.h"
#include "uMainBaseForm.h"

inline constexpr const char* ClientsServiceGuid = "{6A0D1C55-2B7E-4E0F-9C31-5A8E4B7D2F10}";
// The clients with their ticks from the marks table.
inline constexpr const char* ClientsSql =
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,\r\nv.*\r\n"
    "FROM   &shema.v_kmrclient v,\r\n&shema.x$order_lines_report x\r\n"
    "WHERE  &guid_service = x.guid_service(+)\r\nAND    &name_query = x.name_query(+)\r\n"
    "AND    v.rowid_query = x.rowid_query(+)\r\n&ORDER &FIELD";

// The steps of construction in the order they ran, with what the form knew then.
inline std::vector<String> ConstructionSteps;
// How often a form saved its settings.
inline Integer SettingsSaves = 0;

class TClientsForm : public TMainBaseForm {
  RTL_CLASS(TClientsForm, TMainBaseForm)
public:
  TClientsForm(const String& AMode, TServiceHost* AHost)
      : TMainBaseForm(AMode, AHost, ClientsServiceGuid, "MAINICON") {
    SetName("ClientsForm");
    SetCaption("Клиенты");
    OraQuery1->SQL().SetText(ClientsSql);
    OraQuery1->MacroByName("ORDER")->SetValue("ORDER BY");
    OraQuery1->MacroByName("FIELD")->SetValue("ID");
    OraQuery1->MacroByName("GUID_SERVICE")->SetAsString(ClientsServiceGuid);
    OraQuery1->MacroByName("NAME_QUERY")->SetAsString("OraQuery1");
    OraQuery1->SetFetchAll(true);
    DataSource1 = new TDataSource(this);
    DataSource1->SetName("DataSource1");
    DataSource1->SetDataSet(OraQuery1);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->SetName("DBGrid1");
    DBGrid1->SetParent(this);
    DBGrid1->SetHint("Клиенты сети");
    DBGrid1->SetDataSource(DataSource1);
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetCaption("Список клиентов");
  }

  TDataSource* DataSource1;
  TDBGrid* DBGrid1;
  TLabel* Label1;
  // The states the access functions were switched to, in order.
  std::vector<bool> Rights;
  Integer Translations = 0;
  std::vector<String> PreparedMacros;
  static constexpr UINT FailingMessage = WM_USER + 1;

protected:
  void FillFuncAccessList() override {
    Step("FillFuncAccessList");
    for (Integer I = 0; I < 3; ++I) FuncAccessList->Add(MakeEvent<&TClientsForm::Allow>(this));
  }
  void FormCreate(TObject* Sender) override {
    Step("OnCreate");
    TMainBaseForm::FormCreate(Sender);
    OraQuery1->Open();
  }
  void LoadTexts() override {
    TMainBaseForm::LoadTexts();
    Step("LoadTexts");
  }
  void InitComponents() override { Step("InitComponents"); }
  void SettDBGrid(TComponent* Grid) override {
    Step("SettDBGrid");
    TMainBaseForm::SettDBGrid(Grid);
  }
  void AfterTranslate() override { ++Translations; }
  void SaveSettings() override { ++SettingsSaves; }
  void PrepareQueryMacros(TOraQuery* Query, TMacro* Macro) override {
    PreparedMacros.push_back(Query->Name() + "." + Macro->Name());
  }
  // A message whose handler fails.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == FailingMessage) throw Exception("busy");
    TMainBaseForm::WndProc(Message);
  }

private:
  void Step(const String& Name) {
    ConstructionSteps.push_back(Name + (Host() ? " host" : "") +
                                (ServiceGUID().empty() ? "" : " guid"));
  }
  void Allow(bool Enabled) { Rights.push_back(Enabled); }
};

class ServiceFormTest : public ServiceFormTestOf<TClientsForm> {
protected:
  void SetUp() override {
    ServiceFormTestOf::SetUp();
    ConstructionSteps.clear();
    SettingsSaves = 0;
  }

  // The row ids the marks table holds for the form's query, sorted.
  String Marks() {
    return Column(*Console->MainForm().Session(),
                  "SELECT rowid_query FROM KMR.x$order_lines_report WHERE guid_service = '" +
                      String(ClientsServiceGuid) + "' AND name_query = 'OraQuery1' ORDER BY rowid_query");
  }

  // The sort-order key of the form's query.
  static String ClientsOrderKey() {
    TOraQuery Query(nullptr);
    Query.SQL().SetText(ClientsSql);
    return GetOrderByKey("ClientsForm", "OraQuery1", Query.SQL());
  }

  static Integer Count(const String& Joined) {
    return Joined.empty() ? 0 : Integer(std::count(Joined.begin(), Joined.end(), ',')) + 1;
  }

  // The row ids of the ticked rows of the grid, sorted and joined.
  String TickedRows() {
    TDataSet* Clients = Form->OraQuery1;
    std::vector<String> Ids;
    TBookmark Here = Clients->GetBookmark();
    for (Clients->First(); !Clients->Eof(); Clients->Next())
      if (Clients->FieldByName("RCHECK")->AsString() == "+")
        Ids.push_back(Clients->FieldByName("ROWID_QUERY")->AsString());
    Clients->GotoBookmark(Here);
    std::sort(Ids.begin(), Ids.end());
    String Joined;
    for (const String& Id : Ids) Joined += (Joined.empty() ? "" : ",") + Id;
    return Joined;
  }
};
