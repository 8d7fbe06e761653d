// The selection dialogs: the services a report is restricted to, and the
// clients of a client group ticked in a data set. Both show through the UI
// host and read the schema through the session they are given.
#include <algorithm>
#include <memory>
#include <set>
#include <type_traits>

#include "Quenda/Quenda.h"
#include "Statements.h"
#include "db/DataSet.h"
#include "oda/OraSession.h"
#include "rtl/Exceptions.h"
#include "uCheckField.h"
#include "uINIConfig.h"
#include "uItemID.h"
#include "vcl/UIHost.h"

namespace {

TOraSession& SessionOf(TOraSession* Session) {
  if (!Session) Session = DefSession();
  Assert(Session != nullptr, "Quenda: no session");
  return *Session;
}

String TextOf(const char* S) { return S ? String(S) : String(); }

// "[<id>] <name>" for each row of ids and names.
std::vector<String> IdNameTexts(const std::vector<std::vector<Variant>>& Rows) {
  std::vector<String> Texts;
  for (const auto& Row : Rows) Texts.push_back("[" + VarToStr(Row[0]) + "] " + VarToStr(Row[1]));
  return Texts;
}

// The rows of Services that List holds, or all of them when it means all.
std::vector<Integer> ChosenServices(const std::vector<std::vector<Variant>>& Services,
                                    const TDBItemList& List) {
  std::set<double> Held;
  for (Integer I = 0; I < List.Count(); ++I) Held.insert(List.Item(I)->GetID());
  std::vector<Integer> Chosen;
  for (size_t I = 0; I < Services.size(); ++I)
    if (List.IsAll || Held.count(Services[I][0].AsDouble())) Chosen.push_back(Integer(I));
  return Chosen;
}

// Comes back to the row that was current and lets the controls show the
// data set again, however the ticking ends.
class TDataSetPlace {
public:
  explicit TDataSetPlace(TDataSet& DataSet) : FDataSet(DataSet), FPlace(DataSet.GetBookmark()) {
    FDataSet.DisableControls();
  }
  ~TDataSetPlace() {
    if (!FPlace.empty() && FDataSet.BookmarkValid(FPlace)) FDataSet.GotoBookmark(FPlace);
    FDataSet.EnableControls();
  }
  TDataSetPlace(const TDataSetPlace&) = delete;
  TDataSetPlace& operator=(const TDataSetPlace&) = delete;

private:
  TDataSet& FDataSet;
  TBookmark FPlace;
};

// Ticks (Check) the rows of ID's data set whose ID is one of Clients. The
// rows are found first: a tick may take a row out of a filter on the check
// field.
void TickClients(TField* ID, TField* Check, const std::set<double>& Clients) {
  TDataSet& DataSet = *ID->DataSet();
  // This library has its own copy of the module's settings, never started:
  // the workstation's StoreSelect is read from the file itself.
  const std::unique_ptr<TIniFile> Settings(OpenConsoleIni("Settings.ini"));
  const bool StoreSelect = ReadStoreSelect(Settings.get());
  TDataSetPlace Place(DataSet);
  std::vector<TBookmark> Rows;
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
    if (!ID->IsNull() && Clients.count(ID->AsFloat())) Rows.push_back(DataSet.GetBookmark());
  for (const TBookmark& Row : Rows) {
    if (!DataSet.BookmarkValid(Row)) continue;
    DataSet.GotoBookmark(Row);
    SetCheckFldValue(Check, true, StoreSelect);
  }
}

}  // namespace

extern "C" {

bool GetServiceList1(TOraSession* Session, const char* Schema, TDBItemList* List) {
  Assert(List != nullptr, "Quenda.GetServiceList1: List = nil");
  TOraSession& Server = SessionOf(Session);
  const auto Services =
      SelectRows(Server, "SELECT ID, NAME FROM " + SchemaObject(TextOf(Schema), "SERVICES") +
                             " WHERE IN_USE = 1 ORDER BY ID");
  std::vector<Integer> Chosen = ChosenServices(Services, *List);
  if (!GetUIHost().ChooseMany("Услуги", "Услуги для отчета:", IdNameTexts(Services), Chosen))
    return false;
  List->Clear();
  for (Integer I : Chosen) {
    const auto& Row = Services[size_t(I)];
    auto Item = std::make_unique<TDBItem>(VarArrayOf({Variant(Row[0].AsDouble())}),
                                          VarToStr(Row[1]));
    if (List->Add(Item.get())) Item.release();
  }
  // Nothing chosen restricts nothing, as everything chosen does.
  List->IsAll = Chosen.empty() || Chosen.size() == Services.size();
  return true;
}

void GetSelClientByGroup(TOraSession* Session, const char* Schema, TDataSet* DataSet, bool Firms) {
  Assert(DataSet != nullptr, "Quenda.GetSelClientByGroup: DataSet = nil");
  TField* ID = DataSet->FieldByName("ID");
  TField* Check = DataSet->FieldByName("RCHECK");
  TOraSession& Server = SessionOf(Session);
  const String Owner = TextOf(Schema);
  const auto Groups = SelectRows(Server,
                                 "SELECT ID, NAME FROM " + SchemaObject(Owner, "V_GROUP") +
                                     " WHERE WHO = :WHO ORDER BY NAME",
                                 {{"WHO", Variant(Firms ? 1 : 0)}});
  const Integer Index =
      GetUIHost().Choose("Группы клиентов", Firms ? "Выделить клиентов группы фирм:"
                                                  : "Выделить клиентов группы частных лиц:",
                         IdNameTexts(Groups), -1);
  if (Index < 0 || size_t(Index) >= Groups.size()) return;
  std::set<double> Clients;
  for (const auto& Row : SelectRows(Server,
                                    "SELECT ID FROM " + SchemaObject(Owner, "V_GRPCLIENT") +
                                        " WHERE ID_GROUP = :ID_GROUP",
                                    {{"ID_GROUP", Groups[size_t(Index)][0]}}))
    Clients.insert(Row[0].AsDouble());
  TickClients(ID, Check, Clients);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&GetServiceList1), Quenda::TGetServiceList1>);
static_assert(std::is_same_v<decltype(&GetSelClientByGroup), Quenda::TGetSelClientByGroup>);
