/*
 * Exercises a registry that files the components of one or more owners by class and runs handlers
 * over them. An entry made for a class joins the registry, takes the matching components from the
 * registry's class map and places a watcher inside each, so that freeing a component removes it
 * from the entry. The map is filled when the registry is made, when a new owner is added and at
 * Rescan, so components created in between stay unseen. Destroying the registry takes its entries
 * and their watchers along.
 */
#include "uScrollComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "rtl/Exceptions.h"

namespace {

// A small hierarchy standing for data sets of two kinds and a control.
class TTestDataSet : public TComponent {
  RTL_CLASS(TTestDataSet, TComponent)
public:
  TTestDataSet(TComponent* AOwner, const String& AName) : TComponent(AOwner) { SetName(AName); }
};
// Being a data set as well, a query is taken by entries for either class, while Table1 does not
// fit an entry for queries.
class TTestQuery : public TTestDataSet {
  RTL_CLASS(TTestQuery, TTestDataSet)
public:
  using TTestDataSet::TTestDataSet;
};
class TTestControl : public TComponent {
  RTL_CLASS(TTestControl, TComponent)
public:
  TTestControl(TComponent* AOwner, const String& AName) : TComponent(AOwner) { SetName(AName); }
};

// Records "<handler>:<component>" for each call.
class THandlers {
public:
  explicit THandlers(std::vector<String>& Log) : FLog(Log) {}
  void First(TComponent* C) { FLog.push_back("First:" + C->Name()); }
  void Second(TComponent* C) { FLog.push_back("Second:" + C->Name()); }

private:
  std::vector<String>& FLog;
};

std::vector<String> Names(const TScrollComponent* Entry) {
  std::vector<String> Result;
  for (Integer I = 0; I < Entry->Count(); ++I) Result.push_back(Entry->Components(I)->Name());
  return Result;
}

// Each component Entry tracks owns a watcher for each of the Entries that
// track it, and nothing else.
void ExpectWatchers(const TScrollComponent* Entry, Integer Entries = 1) {
  // A failed ASSERT_EQ returns from this helper and not from the test, which goes on; it also
  // keeps the loop below from indexing watchers that are not there.
  for (Integer I = 0; I < Entry->Count(); ++I) {
    TComponent* C = Entry->Components(I);
    ASSERT_EQ(C->ComponentCount(), Entries) << C->Name();
    for (Integer W = 0; W < Entries; ++W)
      EXPECT_TRUE(C->Components(W)->IsClass(_TChildComponent::StaticClass())) << C->Name();
  }
}

String AssertionText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EAssertionFailed& E) {
    return E.Text();
  }
  return "(no assertion)";
}

class ScrollComponents : public ::testing::Test {
protected:
  // Form is the owner and frees them, which is why the results of new are dropped. Their order
  // here, Table1, Query1, Query2, is the order the tests expect back.
  ScrollComponents() {
    new TTestDataSet(Form.get(), "Table1");
    new TTestQuery(Form.get(), "Query1");
    new TTestControl(Form.get(), "Grid1");
    new TTestQuery(Form.get(), "Query2");
  }
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  std::vector<String> Log;
  THandlers Handlers{Log};
};

TEST_F(ScrollComponents, AnEntryTracksItsClassAndDescendantsOfEveryOwnerGroupedByClass) {
  // Declared before the registry, so it is destroyed after it; the registry still watches it at
  // the end of the test.
  TComponent Module(nullptr);
  new TTestQuery(&Module, "ModuleQuery");
  new TTestControl(&Module, "ModuleGrid");
  TScrollComponentList Registry(Form.get());
  Registry.AddOwner(&Module);

  // Construction adds the entry to the registry, which also frees it, so there is no delete here.
  auto* DataSets = new TScrollComponent(&Registry, TTestDataSet::StaticClass());
  EXPECT_EQ(Names(DataSets), (std::vector<String>{"Table1", "Query1", "Query2", "ModuleQuery"}));
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query1", "Query2", "ModuleQuery"}));
  ExpectWatchers(Queries, 2);

  // A rebuild groups by exact class in class-map order: by class name here.
  Registry.Rescan();
  EXPECT_EQ(Names(DataSets), (std::vector<String>{"Table1", "Query1", "Query2", "ModuleQuery"}));
  // Indexes follow the order the entries were made: data sets 0, queries 1. No entry was made for
  // controls, so the answer is -1 although two controls exist.
  EXPECT_EQ(Registry.IndexOfClass(TTestQuery::StaticClass()), 1);
  EXPECT_EQ(Registry.IndexOfClass(TTestControl::StaticClass()), -1);
}

TEST_F(ScrollComponents, HandlersAreKeptUniqueByMethodAndRunComponentsOutsideHandlersInside) {
  TScrollComponentList Registry(Form.get());
  THandlers OtherObject(Log);
  Registry.AddHandler(TTestQuery::StaticClass(), MakeEvent<&THandlers::First>(&Handlers));
  Registry.AddHandler(TTestQuery::StaticClass(), MakeEvent<&THandlers::Second>(&Handlers));
  // The same method on another object counts as the one already there.
  Registry.AddHandler(TTestQuery::StaticClass(), MakeEvent<&THandlers::First>(&OtherObject));
  ASSERT_EQ(Registry.Count(), 1);

  Registry.RunHandlers();
  EXPECT_EQ(Log, (std::vector<String>{"First:Query1", "Second:Query1", "First:Query2",
                                      "Second:Query2"}));

  Log.clear();
  // The handler kept is the one bound to Handlers, yet naming OtherObject removes it, because the
  // method alone decides the match.
  Registry.RemoveHandler(TTestQuery::StaticClass(), MakeEvent<&THandlers::First>(&OtherObject));
  Registry.RunHandlers();
  EXPECT_EQ(Log, (std::vector<String>{"Second:Query1", "Second:Query2"}));

  Log.clear();
  Registry.RemoveHandler(TTestQuery::StaticClass(), MakeEvent<&THandlers::Second>(&Handlers));
  Registry.RunHandlers();
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Registry.IndexOfClass(TTestQuery::StaticClass()), 0) << "the entry stays";

  // The entry has no handlers left, so this one is run from the argument without being added
  // first.
  Registry.Items(0)->RunHandler(MakeEvent<&THandlers::First>(&Handlers));
  EXPECT_EQ(Log, (std::vector<String>{"First:Query1", "First:Query2"}));
}

TEST_F(ScrollComponents, EntriesRunInTheOrderTheyWereMadeAndAComponentInEveryEntryOfItsClasses) {
  TScrollComponentList Registry(Form.get());
  Registry.AddHandler(TTestQuery::StaticClass(), MakeEvent<&THandlers::First>(&Handlers));
  Registry.AddHandler(TTestDataSet::StaticClass(), MakeEvent<&THandlers::Second>(&Handlers));
  Registry.RunHandlers();
  EXPECT_EQ(Log, (std::vector<String>{"First:Query1", "First:Query2", "Second:Table1",
                                      "Second:Query1", "Second:Query2"}));
}

TEST_F(ScrollComponents, AHandlerWithALowCodeAddressIsNeverCalled) {
  TScrollComponentList Registry(Form.get());
  auto* Entry = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  TOnComponentsScrollEvent Damaged(reinterpret_cast<TOnComponentsScrollEvent::TCode>(0xFFFF),
                                   &Handlers);
  // Adding the handler and passing it straight to RunHandler are two ways to the same call, and
  // both have to check the address. The test passes by reaching its end.
  Entry->AddHandler(Damaged);
  Entry->RunHandlers();  // calling it would crash
  Entry->RunHandler(Damaged);
}

TEST_F(ScrollComponents, ComponentsAddedToAnOwnerAreTrackedOnlyAfterTheNextRescan) {
  TScrollComponentList Registry(Form.get());
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  new TTestQuery(Form.get(), "Query3");
  EXPECT_EQ(Queries->Count(), 2);
  // Entries made before the rescan still take only what the class map knows.
  auto* DataSets = new TScrollComponent(&Registry, TTestDataSet::StaticClass());
  // Table1, Query1 and Query2 make 3; Query3 joins at the rescan and makes 4.
  EXPECT_EQ(DataSets->Count(), 3);

  Registry.Rescan();
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query1", "Query2", "Query3"}));
  EXPECT_EQ(DataSets->Count(), 4);
  ExpectWatchers(Queries, 2);  // the rebuild replaced the watchers, not doubled them

  // One freed and one added leave the owner's count as it was.
  Free(Form->FindComponent("Query1"));
  new TTestQuery(Form.get(), "Query4");
  Registry.Rescan();
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query2", "Query3", "Query4"}));
}

TEST_F(ScrollComponents, AFreedComponentLeavesItsEntriesAndTheClassMap) {
  TScrollComponentList Registry(Form.get());
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  new TTestQuery(Form.get(), "Query3");
  Registry.Rescan();

  // Query2 is the middle one of three. The component and its watcher must leave from the same
  // position, or freeing Query3 below would take out the wrong one.
  Free(Form->FindComponent("Query2"));
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query1", "Query3"}));
  ExpectWatchers(Queries);
  // The watchers still match their components: freeing the last one works.
  Free(Form->FindComponent("Query3"));
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query1"}));

  // Untracked mapped components go from the class map too: no later entry
  // or rebuild sees them.
  Free(Form->FindComponent("Table1"));
  // No entry existed for its class, so Table1 had no entry's watcher in it; the class map has to
  // learn of the freeing in another way, or this entry would take a dead pointer.
  auto* DataSets = new TScrollComponent(&Registry, TTestDataSet::StaticClass());
  EXPECT_EQ(Names(DataSets), (std::vector<String>{"Query1"}));
  Registry.Rescan();
  EXPECT_EQ(Names(DataSets), (std::vector<String>{"Query1"}));
}

TEST_F(ScrollComponents, AFreedOwnerIsNoLongerWatched) {
  TScrollComponentList Registry(Form.get());
  // On the heap so that it can be freed while the registry still watches it; that also frees
  // ModuleQuery, and the rescan must not touch either again.
  auto* Module = new TComponent(nullptr);
  new TTestQuery(Module, "ModuleQuery");
  Registry.AddOwner(Module);
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  ASSERT_EQ(Queries->Count(), 3);

  Free(Module);
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query1", "Query2"}));
  Registry.Rescan();
  EXPECT_EQ(Queries->Count(), 2);
}

TEST_F(ScrollComponents, AddingAWatchedOwnerAgainChangesNothing) {
  TScrollComponentList Registry(Form.get());
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  new TTestQuery(Form.get(), "Query3");
  // Adding Form again does not rescan it, or Query3 would bring the count to 3 here. A null owner
  // is ignored.
  Registry.AddOwner(Form.get());
  Registry.AddOwner(nullptr);
  EXPECT_EQ(Queries->Count(), 2);
  Registry.Rescan();
  EXPECT_EQ(Queries->Count(), 3) << "the rescan still files what the owner gained";
}

TEST_F(ScrollComponents, DestroyingAnEntryOrTheRegistryTakesEveryWatcherAway) {
  auto Registry = std::make_unique<TScrollComponentList>(Form.get());
  auto* Queries = new TScrollComponent(Registry.get(), TTestQuery::StaticClass());
  new TScrollComponent(Registry.get(), TTestDataSet::StaticClass());
  TComponent* Query1 = Form->FindComponent("Query1");
  ASSERT_EQ(Query1->ComponentCount(), 2);

  // The entry takes itself out of the registry, which would otherwise free it a second time. One
  // of the two watchers in Query1 goes with it and the data set entry's stays.
  delete Queries;
  EXPECT_EQ(Registry->Count(), 1);
  EXPECT_EQ(Registry->IndexOfClass(TTestQuery::StaticClass()), -1);
  EXPECT_EQ(Query1->ComponentCount(), 1);

  Registry.reset();
  EXPECT_EQ(Query1->ComponentCount(), 0);
  Free(Query1);  // no registry left to tell
}

TEST_F(ScrollComponents, DelComponentStopsTrackingAndAddComponentTracksOnce) {
  TScrollComponentList Registry(Form.get());
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  TComponent* Query1 = Form->FindComponent("Query1");
  Queries->DelComponent(Query1);
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query2"}));
  EXPECT_EQ(Query1->ComponentCount(), 0);
  Queries->DelComponent(Query1);  // not tracked: nothing

  Queries->AddComponent(Query1);
  Queries->AddComponent(Query1);
  // Taken out and added again, Query1 comes last, and the second call neither lists it twice nor
  // gives it another watcher.
  EXPECT_EQ(Names(Queries), (std::vector<String>{"Query2", "Query1"}));
  ExpectWatchers(Queries);
}

TEST_F(ScrollComponents, ProgrammingErrorsStopWithTheirAssertions) {
  TScrollComponentList Registry(Form.get());
  auto* Queries = new TScrollComponent(&Registry, TTestQuery::StaticClass());
  TComponent* Table = Form->FindComponent("Table1");
  // Table1 is of the base class of TTestQuery, which is not enough to fit. A null component is
  // stopped by the watcher's constructor, so that class's name is in the message.
  const struct {
    const char* Expected;
    std::function<void()> Action;
  } Cases[] = {
      {"TScrollComponent.Create: components of Class \"TTestQuery\" Is already added",
       [&] { new TScrollComponent(&Registry, TTestQuery::StaticClass()); }},
      {"TScrollComponent.Create: AScrollList = nil",
       [&] { new TScrollComponent(nullptr, TTestControl::StaticClass()); }},
      {"TScrollComponent.AddComponent: \"TTestDataSet\" class is not inherited \"TTestQuery\" "
       "class",
       [&] { Queries->AddComponent(Table); }},
      {"TScrollComponent.DelComponent: \"TTestDataSet\" class is not inherited \"TTestQuery\" "
       "class",
       [&] { Queries->DelComponent(Table); }},
      {"_TChildComponent.Create: AOwner = nil", [&] { Queries->AddComponent(nullptr); }},
  };
  for (const auto& Case : Cases) EXPECT_EQ(AssertionText(Case.Action), Case.Expected);
  // The refused entries and components left nothing behind: still one entry, with Query1 and
  // Query2.
  EXPECT_EQ(Registry.Count(), 1);
  EXPECT_EQ(Queries->Count(), 2);
}

}  // namespace
