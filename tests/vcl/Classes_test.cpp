/*
 * Checks component ownership, notifications, naming and state, and the steps Construct runs around
 * an object's life. Most tests use components that write their events to a log, so the expected
 * lists fix the order of calls as well as their number. Changing the order in which owners notify
 * or free will show up here first.
 */
#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TLog = std::vector<String>;

// A component that writes its destruction and the notifications it gets.
class TWatched : public TComponent {
public:
  TWatched(TComponent* AOwner, const String& AName, TLog& Log) : TComponent(AOwner), FLog(Log) {
    SetName(AName);
  }
  // Once this body has run, virtual calls no longer reach the override of Notification, so a
  // component being deleted does not log its own removal.
  ~TWatched() override { FLog.push_back("~" + Name()); }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    FLog.push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name());
  }

private:
  // Destructors still write here, so the log must be declared before any component on the stack.
  TLog& FLog;
};

TEST(TComponent, OwnerKeepsCreationOrderAndFreesLastFirst) {
  TLog Log;
  auto* Owner = new TWatched(nullptr, "Owner", Log);
  auto* A = new TWatched(Owner, "A", Log);
  new TWatched(Owner, "B", Log);
  new TWatched(A, "A1", Log);
  ASSERT_EQ(Owner->ComponentCount(), 2);
  EXPECT_EQ(Owner->Components(0), A);
  EXPECT_EQ(Owner->Components(1)->ComponentIndex(), 1);
  EXPECT_THROW(Owner->Components(2), EListError);
  Log.clear();
  Free(Owner);
  // The owner's destructor body runs first, then its components go in reverse order of creation.
  // A1 belongs to A and so follows ~A.
  EXPECT_EQ(Log, (TLog{"~Owner", "~B", "~A", "~A1"}));
}

TEST(TComponent, DestroyedComponentLeavesItsOwnerWhoTellsTheOthers) {
  TLog Log;
  TWatched Owner(nullptr, "Owner", Log);
  auto* A = new TWatched(&Owner, "A", Log);
  auto* B = new TWatched(&Owner, "B", Log);
  auto* C = new TWatched(nullptr, "C", Log);
  Log.clear();
  Owner.InsertComponent(C);
  // The last component is told first and the owner last. The newcomer is already in the list by
  // then and hears of itself.
  EXPECT_EQ(Log, (TLog{"C +C", "B +C", "A +C", "Owner +C"}));
  Log.clear();
  Owner.RemoveComponent(B);
  delete B;
  // B is removed while still whole, so it logs its own removal. Its later deletion has no owner to
  // tell.
  EXPECT_EQ(Log, (TLog{"C -B", "B -B", "A -B", "Owner -B", "~B"}));
  Log.clear();
  delete A;
  EXPECT_EQ(Log, (TLog{"~A", "C -A", "Owner -A"}));
  ASSERT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Owner.Components(0), C);
}

TEST(TComponent, FreeNotificationTellsBothSidesOnce) {
  TLog Log;
  auto* Tracked = new TWatched(nullptr, "Tracked", Log);
  auto* Watcher = new TWatched(nullptr, "Watcher", Log);
  Watcher->FreeNotification(Tracked);
  // Asking twice must not bring two notifications.
  Watcher->FreeNotification(Tracked);
  delete Tracked;
  EXPECT_EQ(Log, (TLog{"~Tracked", "Watcher -Tracked"}));

  Log.clear();
  auto* Other = new TWatched(nullptr, "Other", Log);
  Other->FreeNotification(Watcher);
  // Withdrawing the request clears the link, so neither deletion notifies the other side.
  Other->RemoveFreeNotification(Watcher);
  delete Watcher;
  delete Other;
  EXPECT_EQ(Log, (TLog{"~Watcher", "~Other"}));
}

TEST(TComponent, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
  TComponent Owner(nullptr);
  auto* A = new TComponent(&Owner);
  auto* B = new TComponent(&Owner);
  A->SetName("OraQuery1");
  B->SetName("");
  EXPECT_NO_THROW(A->SetName("oraquery1")) << "renaming to itself in another case";
  struct Case {
    const char* Name;
    bool Valid;
  } Cases[] = {{"_x9", true},  {"Edit_2", true}, {"", true},     {"9x", false},
               {"a b", false}, {"a-b", false},   {"Имя", false}, {"ORAQUERY1", false}};
  // All names are tried on B while A holds "oraquery1". The last case is a valid identifier
  // refused because names are compared without regard to case.
  for (const Case& C : Cases) {
    if (C.Valid) {
      EXPECT_NO_THROW(B->SetName(C.Name)) << C.Name;
      EXPECT_EQ(B->Name(), C.Name);
    } else {
      EXPECT_THROW(B->SetName(C.Name), EComponentError) << C.Name;
    }
  }
  EXPECT_EQ(Owner.FindComponent("ORAQUERY1"), A);
  EXPECT_EQ(Owner.FindComponent(""), nullptr);
  EXPECT_EQ(GetPropInfo(A, "name")->Kind, pkString);

  // Moving to another owner needs the name to be free there.
  TComponent Other(nullptr);
  (new TComponent(&Other))->SetName("OraQuery1");
  EXPECT_THROW(Other.InsertComponent(A), EComponentError);
  // A refused insertion must leave the component with its old owner.
  EXPECT_EQ(A->Owner(), &Owner);
  B->SetName("Moved");
  Other.InsertComponent(B);
  EXPECT_EQ(B->Owner(), &Other);
  EXPECT_EQ(Owner.ComponentCount(), 1);
  Other.RemoveComponent(B);
  EXPECT_EQ(B->Owner(), nullptr);
  // Without an owner, B is the test's to delete.
  delete B;
}

// Makes SetDesigning callable from a test and inherits the constructors.
class TDesigner : public TComponent {
public:
  using TComponent::SetDesigning;
  using TComponent::TComponent;
};

TEST(TComponent, StateReachesOwnedComponents) {
  TDesigner Owner(nullptr);
  auto* Child = new TComponent(&Owner);
  Owner.SetDesigning(true);
  EXPECT_TRUE(Child->ComponentState().Contains(csDesigning));
  // A component created after the switch takes the state from its owner too.
  EXPECT_TRUE((new TComponent(&Owner))->ComponentState().Contains(csDesigning));
  // This marks the owner and its components but frees nothing, so Child can still be read.
  Owner.Destroying();
  EXPECT_TRUE(Child->ComponentState().Contains(csDestroying));
}

// Steps run after construction; StepToFail throws.
class TPhased : public TComponent {
public:
  TPhased(TComponent* AOwner, TLog& Log, const String& StepToFail)
      : TComponent(AOwner), FLog(Log), FStepToFail(StepToFail) {}
  ~TPhased() override { FLog.push_back("destroyed"); }

  // The steps are virtual and so wait until construction is over: called from the constructor,
  // they would not reach an override in a derived class.
  void AfterConstruction() override {
    Step("InitComponents");
    Step("OnCreate");
  }
  void BeforeDestruction() override {
    FLog.push_back("before destruction");
    TComponent::BeforeDestruction();
  }

protected:
  virtual void Step(const String& Name) {
    FLog.push_back(Name);
    // The name is logged before the throw, so a failing step appears in the log.
    if (Name == FStepToFail) throw Exception(Name + " failed");
  }

  TLog& FLog;
  String FStepToFail;
};

class TMorePhased : public TPhased {
public:
  using TPhased::TPhased;

protected:
  // The prefix is added before the base class compares names, so StepToFail must be given with
  // "derived " in front.
  void Step(const String& Name) override { TPhased::Step("derived " + Name); }
};

TEST(Construct, RunsTheMostDerivedStepsAfterTheConstructor) {
  TLog Log;
  TComponent Owner(nullptr);
  TPhased* Object = Construct<TMorePhased>(&Owner, Log, "");
  EXPECT_EQ(Log, (TLog{"derived InitComponents", "derived OnCreate"}));
  EXPECT_EQ(Owner.ComponentCount(), 1);
  Log.clear();
  Free(Object);
  EXPECT_EQ(Log, (TLog{"before destruction", "destroyed"}));
  EXPECT_EQ(Owner.ComponentCount(), 0);
}

TEST(Construct, FailingStepDestroysThePartlyBuiltObjectAndPassesTheException) {
  TLog Log;
  TComponent Owner(nullptr);
  try {
    Construct<TMorePhased>(&Owner, Log, "derived InitComponents");
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "derived InitComponents failed");
  }
  // OnCreate is not reached, and the partly built object goes without BeforeDestruction.
  EXPECT_EQ(Log, (TLog{"derived InitComponents", "destroyed"}));
  EXPECT_EQ(Owner.ComponentCount(), 0);
}

}  // namespace
