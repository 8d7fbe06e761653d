/*
 * Exercises TEvent, a pairing of method and object that MakeEvent builds, for identity, the nil
 * state, calls and chaining. THandlers and TDerivedHandlers serve as targets that record most of
 * their calls in Log, while THook replaces a handler and passes calls on to the one it saved.
 * Events compare by method and object, so the value left after a hook is released can be checked
 * against the earlier one. Hooks on one event have to be released in reverse order of creation.
 */
#include "rtl/Events.h"

#include <gtest/gtest.h>

#include "rtl/Object.h"

namespace {

using TNotifyEvent = TEvent<void(TObject* Sender)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

class THandlers : public TObject {
public:
  void First(TObject* Sender) { Log += "first;"; }
  // Same body as First: must still be a different method.
  void Second(TObject* Sender) { Log += "first;"; }
  void CloseQuery(TObject* Sender, bool& CanClose) { CanClose = false; }
  int Twice(int Value) const { return 2 * Value; }
  virtual void Virtual(TObject* Sender) { Log += "base;"; }

  String Log;
};

class TDerivedHandlers : public THandlers {
public:
  void Virtual(TObject* Sender) override { Log += "derived;"; }
};

// Hooks an event the way a component helper does: keeps the old handler,
// calls it before its own work, puts it back when released.
class THook : public TObject {
public:
  // FSaved is copied in the initialiser list, before the body overwrites Event. Saving later would
  // store this hook's own handler, and Handle would then call itself without end.
  explicit THook(TNotifyEvent& Event) : FEvent(Event), FSaved(Event) {
    Event = MakeEvent<&THook::Handle>(this);
  }
  // Writes back through the reference, so the hooked event must outlive the hook.
  ~THook() override { FEvent = FSaved; }
  void Handle(TObject* Sender) {
    if (FSaved) FSaved(Sender);
    ++Calls;
  }
  int Calls = 0;

private:
  TNotifyEvent& FEvent;
  TNotifyEvent FSaved;
};

TEST(Events, IdentityIsTheMethodAndTheObject) {
  THandlers A, B;
  const TNotifyEvent AFirst = MakeEvent<&THandlers::First>(&A);
  EXPECT_EQ(AFirst, MakeEvent<&THandlers::First>(&A));

  const TNotifyEvent BFirst = MakeEvent<&THandlers::First>(&B);
  EXPECT_NE(AFirst, BFirst);
  // The code key leaves the object out, so A and B share it.
  EXPECT_EQ(AFirst.CodeKey(), BFirst.CodeKey());

  const TNotifyEvent ASecond = MakeEvent<&THandlers::Second>(&A);
  EXPECT_NE(AFirst, ASecond);
  EXPECT_NE(AFirst.CodeKey(), ASecond.CodeKey());

  // A method bound through a derived object is the same binding.
  TDerivedHandlers D;
  EXPECT_EQ(MakeEvent<&THandlers::First>(&D),
            MakeEvent<&THandlers::First>(static_cast<THandlers*>(&D)));
  // Its two words rebuild it.
  EXPECT_EQ(TNotifyEvent(AFirst.Code(), AFirst.Data()), AFirst);
}

TEST(Events, UnassignedEventIsNilAndRefusesACall) {
  TNotifyEvent Event;
  EXPECT_FALSE(Event.Assigned());
  EXPECT_FALSE(Event);
  EXPECT_EQ(Event, nullptr);
  EXPECT_EQ(Event.CodeKey(), nullptr);
  EXPECT_THROW(Event(nullptr), EAssertionFailed);

  THandlers A;
  Event = MakeEvent<&THandlers::First>(&A);
  EXPECT_TRUE(Event);
  EXPECT_NE(Event, nullptr);
  Event = nullptr;
  EXPECT_FALSE(Event.Assigned());
}

TEST(Events, CallsReachTheBoundObjectWithArgumentsAndResults) {
  TDerivedHandlers D;
  // Naming the base method still dispatches virtually: D's override runs.
  MakeEvent<&THandlers::Virtual> (&D)(nullptr);
  EXPECT_EQ(D.Log, "derived;");

  bool CanClose = true;
  MakeEvent<&THandlers::CloseQuery> (&D)(&D, CanClose);
  EXPECT_FALSE(CanClose);

  const TEvent<int(int)> Twice = MakeEvent<&THandlers::Twice>(&D);
  EXPECT_EQ(Twice(21), 42);
}

TEST(Events, ChainedHandlersRestoreExactlyThePreviousValue) {
  THandlers A;
  const TNotifyEvent Original = MakeEvent<&THandlers::First>(&A);
  // Starts once from an unassigned event and once from Original; the nil pass covers the FSaved
  // test in Handle.
  for (const TNotifyEvent Before : {TNotifyEvent(), Original}) {
    TNotifyEvent OnClick = Before;
    {
      THook Outer(OnClick);
      {
        THook Inner(OnClick);
        OnClick(nullptr);
        EXPECT_EQ(Inner.Calls, 1);
        EXPECT_EQ(Outer.Calls, 1);
      }
      EXPECT_EQ(OnClick, MakeEvent<&THook::Handle>(&Outer));
    }
    EXPECT_EQ(OnClick, Before);
  }
  // Two passes give one entry, because the nil pass has nothing at the end of its chain.
  EXPECT_EQ(A.Log, "first;");
}

}  // namespace
