/*
 * Tests GUID parsing, IPtr reference counting, QueryInterface and Supports. TGreeter offers two
 * interfaces and can set a flag when destroyed, so a test can tell at which release the object
 * goes. It starts with a count of 0 and is deleted when the last reference is released;
 * TOwnCounted replaces that counting and must be deleted by hand.
 */
#include "rtl/Interfaces.h"

#include <gtest/gtest.h>

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

namespace {

// Virtual inheritance gives TGreeter one IInterface part shared by this interface and ICounter.
class IGreeter : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{45E61263-A5C6-461C-B10A-6C1CF8961E1E}");
  virtual String Greet() = 0;
};

class ICounter : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{15853ce5-eb9d-4b40-b83d-fbda50f31795}");
  virtual int Next() = 0;
};

class IUnused : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{E025F012-3FB5-11D6-B378-008048B74763}");
};

// Implements two interfaces and reports its destruction.
class TGreeter : public TInterfacedObject, public IGreeter, public ICounter {
public:
  explicit TGreeter(bool* Destroyed = nullptr) : FDestroyed(Destroyed) {}
  ~TGreeter() override {
    if (FDestroyed) *FDestroyed = true;
  }
  String Greet() override { return "hello"; }
  int Next() override { return ++FNext; }

protected:
  // The two listed interfaces are tried first and other ids go on to the base class; IUnused is
  // found in neither, so a query for it fails.
  bool GetInterface(const TGUID& IntfID, void** Obj) override {
    return GetInterfaceOf<IGreeter, ICounter>(this, IntfID, Obj) ||
           TInterfacedObject::GetInterface(IntfID, Obj);
  }

private:
  bool* FDestroyed;
  int FNext = 0;
};

// Counts its own way: starts at 1 and is never freed by a release; its owner
// frees it.
class TOwnCounted : public TGreeter {
public:
  Integer _AddRef() override { return ++FCount; }
  Integer _Release() override { return --FCount; }
  Integer FCount = 1;
};

// Compiles only if Parse works as a constant expression; D1 is the first eight digits, D4[7] the
// last two.
static_assert(IGreeter::IID.D1 == 0x45E61263 && IGreeter::IID.D4[7] == 0x1E);

TEST(Interfaces, GuidTextRoundTripsInUpperCase) {
  EXPECT_EQ(ICounter::IID.ToString(), "{15853CE5-EB9D-4B40-B83D-FBDA50F31795}");
  EXPECT_EQ(TGUID::Parse(IGreeter::IID.ToString()), IGreeter::IID);
  EXPECT_EQ(IInterface::IID.ToString(), "{00000000-0000-0000-C000-000000000046}");
  EXPECT_NE(IGreeter::IID, ICounter::IID);
  EXPECT_LT(ICounter::IID, IGreeter::IID);
}

TEST(Interfaces, MalformedGuidTextIsRefused) {
  const char* const Cases[] = {
      "",
      "45E61263-A5C6-461C-B10A-6C1CF8961E1E",
      "{45E61263-A5C6-461C-B10A-6C1CF8961E1}",
      "{45E61263-A5C6-461C-B10A-6C1CF8961E1E1}",
      "{45E61263-A5C6-461C-B10A_6C1CF8961E1E}",
      "{45E6126G-A5C6-461C-B10A-6C1CF8961E1E}",
      "{45E61263-A5C6-461C-B10A-6C1CF8961E1 }",
      "(45E61263-A5C6-461C-B10A-6C1CF8961E1E)",
  };
  for (const char* Text : Cases) {
    TGUID Guid;
    EXPECT_FALSE(TGUID::TryParse(Text, Guid)) << Text;
    try {
      TGUID::Parse(Text);
      ADD_FAILURE() << "no exception for " << Text;
    } catch (const EConvertError& Error) {
      EXPECT_EQ(Error.Message(), "'" + String(Text) + "' is not a valid GUID value");
    }
  }
}

TEST(Interfaces, ReferencesKeepTheObjectAliveUntilTheLastRelease) {
  bool Destroyed = false;
  auto* Object = new TGreeter(&Destroyed);
  EXPECT_EQ(Object->RefCount(), 0);
  {
    IPtr<IGreeter> Greeter = Object;
    EXPECT_EQ(Object->RefCount(), 1);
    IPtr<IGreeter> Copy = Greeter;
    IPtr<IInterface> Base = Greeter;
    // Greeter, Copy and Base hold one reference each; the move that follows hands Copy's over
    // without a change.
    EXPECT_EQ(Object->RefCount(), 3);
    IPtr<IGreeter> Moved = std::move(Copy);
    EXPECT_EQ(Object->RefCount(), 3);
    EXPECT_FALSE(Copy);

    // Moved gives up one reference and takes another to the same object, so the total stays 3.
    Moved = Greeter;
    EXPECT_EQ(Object->RefCount(), 3);
    Base = nullptr;
    Moved.reset();
    EXPECT_EQ(Object->RefCount(), 1);
    // The sole reference assigned its own object adds before it releases.
    Greeter = Greeter.get();
    EXPECT_FALSE(Destroyed);
    EXPECT_EQ(Object->RefCount(), 1);
    EXPECT_EQ(Greeter->Greet(), "hello");
  }
  EXPECT_TRUE(Destroyed);
}

TEST(Interfaces, QueryInterfaceAnswersDeclaredInterfacesOnly) {
  bool Destroyed = false;
  IPtr<IGreeter> Greeter = new TGreeter(&Destroyed);
  void* Obj = &Destroyed;
  ASSERT_EQ(Greeter->QueryInterface(ICounter::IID, &Obj), S_OK);
  // QueryInterface has already counted this reference, so Adopt takes it over without adding. A
  // second count would keep the object alive after Counter is cleared. The cast has to name the
  // interface asked for, because a void pointer carries no adjustment between base classes.
  IPtr<ICounter> Counter = IPtr<ICounter>::Adopt(static_cast<ICounter*>(Obj));
  EXPECT_EQ(Counter->Next(), 1);
  EXPECT_EQ(Counter->Next(), 2);

  // Set to a non-null value again, so that the null after the failed query must come from
  // QueryInterface.
  Obj = &Destroyed;
  EXPECT_EQ(Greeter->QueryInterface(IUnused::IID, &Obj), E_NOINTERFACE);
  EXPECT_EQ(Obj, nullptr);
  ASSERT_EQ(Greeter->QueryInterface(IInterface::IID, &Obj), S_OK);
  // Gives back the reference counted by the successful query, which no IPtr owns.
  static_cast<IInterface*>(Obj)->_Release();

  Greeter = nullptr;
  EXPECT_FALSE(Destroyed);
  Counter = nullptr;
  EXPECT_TRUE(Destroyed);
}

TEST(Interfaces, SupportsAnswersWithoutRaising) {
  IPtr<IGreeter> Greeter = new TGreeter;
  TStringList NotAnInterface;
  TInterfacedObject* Plain = new TInterfacedObject;
  // Keeps Plain alive while it is passed as a raw pointer, and accounts for the count of 1 checked
  // below.
  IPtr<IInterface> PlainRef = Plain;

  IPtr<ICounter> Counter;
  EXPECT_TRUE(Supports(Greeter, Counter));
  ASSERT_TRUE(Counter);
  EXPECT_EQ(Counter->Next(), 1);

  // Found starts assigned, so the failing call has to clear it.
  IPtr<IGreeter> Found = Greeter;
  EXPECT_FALSE(Supports(Plain, Found));
  EXPECT_FALSE(Found);
  EXPECT_FALSE(Supports(&NotAnInterface, Found));
  EXPECT_FALSE(Supports(static_cast<TObject*>(nullptr), Found));
  EXPECT_FALSE(Supports(IPtr<IInterface>(), Found));
  EXPECT_EQ(Plain->RefCount(), 1);

  auto* Object = new TGreeter;
  EXPECT_TRUE(Supports(static_cast<TObject*>(Object), Found));
  EXPECT_EQ(Found->Greet(), "hello");
  EXPECT_EQ(Object->RefCount(), 1);
}

TEST(Interfaces, ObjectsCountingTheirOwnWayAreNotFreedByReleases) {
  auto* Object = new TOwnCounted;
  {
    IPtr<IGreeter> Greeter = Object;
    IPtr<ICounter> Counter;
    EXPECT_TRUE(Supports(Greeter, Counter));
    // The starting 1 plus Greeter and Counter.
    EXPECT_EQ(Object->FCount, 3);
  }
  EXPECT_EQ(Object->FCount, 1);
  // Even at 0 this release does not free the object, so the delete below is needed and is not a
  // second one.
  EXPECT_EQ(Object->_Release(), 0);
  delete Object;
}

}  // namespace
