#pragma once
// Small tables for the data-set tests: a client data set filled from rows
// written in the test, and a log of the events a data set fires.
#include <initializer_list>
#include <memory>
#include <vector>

#include "db/ClientDataSet.h"
#include "rtl/Strings.h"

struct TColumn {
  const char* Name;
  TFieldType Type;
  Integer Size = 0;
};

// A named client data set with default fields from Columns, open, holding Rows.
inline std::unique_ptr<TClientDataSet> MakeTable(const String& Name, std::initializer_list<TColumn> Columns,
                                                 const std::vector<std::vector<Variant>>& Rows) {
  auto DS = std::make_unique<TClientDataSet>(nullptr);
  DS->SetName(Name);
  for (const TColumn& C : Columns) DS->FieldDefs().Add(C.Name, C.Type, C.Size);
  DS->CreateDataSet();
  for (const auto& Row : Rows) {
    DS->Append();
    for (size_t I = 0; I < Row.size(); ++I) DS->Fields()[static_cast<Integer>(I)]->SetValue(Row[I]);
    DS->Post();
  }
  DS->First();
  return DS;
}

// The values of one field over the visible rows, joined by ","; the current
// row stays where it was.
inline String Column(TDataSet& DS, const String& FieldName) {
  TBookmark Mark = DS.GetBookmark();
  String Result;
  for (DS.First(); !DS.Eof(); DS.Next()) Result += (Result.empty() ? "" : ",") + DS.FieldByName(FieldName)->AsString();
  if (DS.BookmarkValid(Mark)) DS.GotoBookmark(Mark);
  return Result;
}

// Records the data-set events by name, in firing order.
class TEventLog {
public:
  void Attach(TDataSet& DS) {
    DS.BeforeOpen = MakeEvent<&TEventLog::Record<0>>(this);
    DS.AfterOpen = MakeEvent<&TEventLog::Record<1>>(this);
    DS.BeforeClose = MakeEvent<&TEventLog::Record<2>>(this);
    DS.AfterClose = MakeEvent<&TEventLog::Record<3>>(this);
    DS.BeforeScroll = MakeEvent<&TEventLog::Record<4>>(this);
    DS.AfterScroll = MakeEvent<&TEventLog::Record<5>>(this);
    DS.BeforePost = MakeEvent<&TEventLog::Record<6>>(this);
    DS.AfterPost = MakeEvent<&TEventLog::Record<7>>(this);
    DS.BeforeDelete = MakeEvent<&TEventLog::Record<8>>(this);
  }
  // The events since the last call, separated by blanks.
  String Take() {
    String Result = FText;
    FText.clear();
    return Result;
  }

private:
  template <int N>
  void Record(TDataSet*) {
    static const char* const Names[] = {"BeforeOpen", "AfterOpen",  "BeforeClose", "AfterClose",  "BeforeScroll",
                                        "AfterScroll", "BeforePost", "AfterPost",   "BeforeDelete"};
    FText += (FText.empty() ? "" : " ") + String(Names[N]);
  }
  String FText;
};
