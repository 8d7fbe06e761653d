/*
 * Checks a single parameter and the collection that holds it: how values are typed, converted,
 * announced and refused, and what is freed with them. A write passes the read-only check, may set
 * a type that is still unknown, and then fires the after-set event; a typed read fires the
 * before-get event and converts the stored value. Pointer and persistent parameters keep their
 * value apart from this path. The fixture ties its parameters to one listener, so tests clear its
 * counts before the calls they measure.
 */
#include "uParams.h"

#include <gtest/gtest.h>

#include "db/DBConsts.h"
#include "rtl/DateTime.h"
#include "rtl/Events.h"
#include "rtl/Exceptions.h"

namespace {

// Counts how often the events fire; can write the value from inside.
struct TListener {
  int AfterCount = 0;
  int BeforeCount = 0;
  bool WriteAgain = false;
  bool Raise = false;

  void AfterSet(TObject* Sender) {
    // Counting comes first, so a call that then throws or writes again is counted too.
    ++AfterCount;
    if (Raise) throw Exception("handler failed");
    // This writes to a parameter whose own SetValue is still running, which is the case the guard
    // against re-entry has to handle.
    if (WriteAgain) static_cast<TMyParam*>(Sender)->SetValue("from handler");
  }
  void BeforeGet(TObject* Sender) { ++BeforeCount; }
};

class TCounted : public TPersistent {
public:
  explicit TCounted(int& Freed) : FFreed(Freed) {}
  // The destructor raises a counter that belongs to the test, so it can be read after the object
  // is gone.
  ~TCounted() override { ++FFreed; }

private:
  int& FFreed;
};

class Param : public ::testing::Test {
protected:
  TMyParam* NewParam(const String& Name = "P") {
    auto* P = static_cast<TMyParam*>(Params.Add());
    P->SetName(Name);
    P->OnAfterSetParam = MakeEvent<&TListener::AfterSet>(&Listener);
    P->OnBeforeGetParam = MakeEvent<&TListener::BeforeGet>(&Listener);
    return P;
  }

  TMyParams Params;
  TListener Listener;
};

TEST_F(Param, TheFirstValueWrittenGivesAnUnknownParameterItsType) {
  // Each case needs a fresh parameter, because the first typed write fixes the type. LongWord
  // counts as ptFloat, since its values above 2147483647 do not fit an Integer. Int64, Currency
  // and arrays leave the type unknown, just as Empty and Null do.
  const struct {
    const char* What;
    Variant Value;
    TMyParamType Type;
  } Cases[] = {
      {"Smallint", Variant(std::int16_t(1)), ptInteger},
      {"Integer", Variant(1), ptInteger},
      {"ShortInt", Variant(std::int8_t(1)), ptInteger},
      {"Byte", Variant(Byte(1)), ptInteger},
      {"Word", Variant(Word(1)), ptInteger},
      {"Single", Variant(1.5f), ptFloat},
      {"Double", Variant(1.5), ptFloat},
      {"LongWord", Variant(Cardinal(1)), ptFloat},
      {"Date", VarFromDateTime(EncodeDate(2024, 3, 1)), ptDateTime},
      {"OLE text", VarAsType("x", varOleStr), ptString},
      {"text", Variant("x"), ptString},
      {"Boolean", Variant(true), ptBoolean},
      {"Empty", Variant(), ptUnknown},
      {"Null", Null(), ptUnknown},
      {"Currency", VarAsType(1.5, varCurrency), ptUnknown},
      {"Int64", Variant(Int64(1)), ptUnknown},
      {"array", VarArrayOf({1}), ptUnknown},
  };
  for (const auto& Case : Cases) {
    TMyParam* P = NewParam(Case.What);
    P->SetValue(Case.Value);
    EXPECT_EQ(P->GetDataType(), Case.Type) << Case.What;
  }
}

TEST_F(Param, ADeclaredTypeIsNeverChangedByAWrite) {
  TMyParam* P = NewParam();
  P->SetValue(7);
  // The text is stored as written and the type stays ptInteger. Conversion happens on reading,
  // where GetAsInteger turns 5 as text into the number.
  P->SetValue("5");
  EXPECT_EQ(P->GetDataType(), ptInteger);
  EXPECT_EQ(VarType(P->GetValue()), varString);
  EXPECT_EQ(P->GetAsInteger(), 5);
}

TEST_F(Param, ANullValueReadsAsFalseZeroAndEmptyAfterTheReadEvent) {
  TMyParam* P = NewParam();
  P->SetValue(7);
  P->SetValue(Null());
  EXPECT_TRUE(P->IsNull());
  // The count restarts here so that it covers just the three typed reads, each of which fires the
  // event although the value is Null.
  Listener.BeforeCount = 0;
  EXPECT_EQ(P->GetAsString(), "");
  EXPECT_EQ(P->GetAsInteger(), 0);
  EXPECT_FALSE(P->GetAsBoolean());
  EXPECT_EQ(Listener.BeforeCount, 3);
  EXPECT_TRUE(NewParam("fresh")->IsNull());
}

TEST_F(Param, BooleanParametersReadAsTheLayersTexts) {
  TMyParam* Flag = NewParam("flag");
  Flag->SetValue(true);
  EXPECT_EQ(Flag->GetAsString(), STextTrue);
  // A text written into a Boolean parameter still reads as a Boolean.
  Flag->SetValue("0");
  EXPECT_EQ(Flag->GetAsString(), STextFalse);
  EXPECT_FALSE(Flag->GetAsBoolean());

  TMyParam* Text = NewParam("text");
  // In a text parameter the same kind of word is returned unchanged, so the declared type decides
  // how GetAsString writes a value.
  Text->SetValue("true");
  EXPECT_EQ(Text->GetAsString(), "true");
  EXPECT_TRUE(Text->GetAsBoolean());
}

TEST_F(Param, ConversionErrorsReachTheCaller) {
  TMyParam* P = NewParam();
  P->SetValue("abc");
  EXPECT_THROW(P->GetAsInteger(), EVariantTypeCastError);
  EXPECT_THROW(P->GetAsBoolean(), EVariantTypeCastError);
}

TEST_F(Param, AReadOnlyParameterRefusesEveryWrite) {
  const char* Head =
      "uParams.TMyParam._ShowError (Error 2000) by operation \"E-MAIL&Srv\" : parameter\r\n";
  // With both flags set the message for the permanent one appears, so that flag takes precedence.
  const struct {
    bool ReadOnly;
    bool Always;
    const char* Detail;
  } Cases[] = {
      {true, false,
       "Parameter is ReadOnly (FReadOnly=True), for writing value execute SetReadOnLy(False)."},
      {false, true, "Parameter always is ReadOnly(FReadOnlyAlways=True)."},
      {true, true, "Parameter always is ReadOnly(FReadOnlyAlways=True)."},
  };
  for (const auto& Case : Cases) {
    TMyParam* P = NewParam("E-MAIL&Srv");
    // The value has to be written before the flags are set, since they would refuse it. That write
    // fires the event, which is why the count is cleared below.
    P->SetValue("smtp.local");
    P->SetReadOnly(Case.ReadOnly);
    P->SetReadOnlyAlways(Case.Always);
    Listener.AfterCount = 0;
    // Null is tried as well, because clearing the value is a write like any other.
    for (const Variant& V : {Variant("other"), Null()}) {
      try {
        P->SetValue(V);
        ADD_FAILURE() << Case.Detail;
      } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Text(), String(Head) + Case.Detail);
      }
    }
    EXPECT_EQ(P->GetAsString(), "smtp.local");
    EXPECT_FALSE(P->IsNull());
    EXPECT_EQ(Listener.AfterCount, 0);
    P->SetReadOnly(false);
    if (!Case.Always) {
      P->SetValue("other");
      EXPECT_EQ(P->GetAsString(), "other");
    }
  }
}

TEST_F(Param, ErrorCodesNameTheirNumberAndDetail) {
  TMyParam* P = NewParam("X");
  const struct {
    Byte Code;
    const char* Text;
  } Cases[] = {
      {0, "uParams.TMyParam._ShowError (Error 2000) by operation \"X\" : parameter\r\n???"},
      {1,
       "uParams.TMyParam._ShowError (Error 2001) by operation \"X\" : parameter\r\n\"X\" "
       "parameter is not exists"},
      {7, "uParams.TMyParam._ShowError (Error 2007) by operation \"X\" : parameter\r\n???"},
  };
  for (const auto& Case : Cases) {
    try {
      P->_ShowError(Case.Code);
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Text(), Case.Text);
      EXPECT_NE(E.File().find("uParams"), String::npos);
    }
  }
}

TEST_F(Param, TheAfterSetHandlerDoesNotRunItselfAgain) {
  TMyParam* P = NewParam();
  Listener.WriteAgain = true;
  // The write from inside the handler takes effect and decides the final value, but does not fire
  // the event a second time.
  P->SetValue("outer");
  EXPECT_EQ(Listener.AfterCount, 1);
  EXPECT_EQ(P->GetAsString(), "from handler");

  Listener.WriteAgain = false;
  // A handler that throws must not leave the event blocked. The next write fires it again, which
  // makes three calls: one for each outer write.
  Listener.Raise = true;
  EXPECT_THROW(P->SetValue("fails"), Exception);
  Listener.Raise = false;
  P->SetValue("again");
  EXPECT_EQ(Listener.AfterCount, 3);
}

TEST_F(Param, ValueAsPointerIsTheValueByASecondName) {
  TMyParam* P = NewParam();
  // The second name follows the same rules for type, events and read-only state as SetValue and
  // GetValue.
  P->SetValueAsPointer(7);
  EXPECT_EQ(P->GetDataType(), ptInteger);
  EXPECT_EQ(Listener.AfterCount, 1);
  EXPECT_EQ(P->ValueAsPointer().AsInteger(), 7);
  EXPECT_EQ(Listener.BeforeCount, 1);
  P->SetReadOnly(true);
  EXPECT_THROW(P->SetValueAsPointer(8), EAssertionFailed);
  EXPECT_EQ(P->GetValue().AsInteger(), 7);
}

TEST_F(Param, PointerAndPersistentParametersKeepTheirValueAside) {
  int Freed = 0;
  int Target = 0;
  for (TMyParamType Type : {ptPointer, ptPersistent}) {
    TMyParam* P = NewParam();
    P->SetDataType(Type);
    EXPECT_TRUE(P->IsNull());
    if (Type == ptPointer)
      P->SetPointer(&Target);
    else
      P->SetPersistent(new TCounted(Freed));
    EXPECT_FALSE(P->IsNull());

    // Assigning a new listener clears the counts but keeps the object's address, so the events
    // tied to it stay valid.
    Listener = TListener();
    // For these two types neither a plain write nor GetValue fires an event, while GetAsString
    // still announces the read.
    P->SetValue(5);
    P->GetValue();
    EXPECT_EQ(Listener.AfterCount, 0);
    EXPECT_EQ(Listener.BeforeCount, 0);
    P->GetAsString();
    EXPECT_EQ(Listener.BeforeCount, 1);

    P->SetValue(Null());
    EXPECT_TRUE(P->IsNull());
  }
  EXPECT_EQ(Freed, 0);
}

TEST_F(Param, ChangingTheTypeDropsAPointerAndFreesAPersistentOnce) {
  int Freed = 0;
  int Target = 0;
  TMyParam* P = NewParam();
  P->SetDataType(ptPersistent);
  P->SetPersistent(new TCounted(Freed));
  // Setting the type the parameter already has is no change, so the object is kept.
  P->SetDataType(ptPersistent);
  EXPECT_EQ(Freed, 0);
  EXPECT_NE(P->Persistent(), nullptr);

  P->SetDataType(ptPointer);
  EXPECT_EQ(Freed, 1);
  EXPECT_EQ(P->Persistent(), nullptr);
  P->SetPointer(&Target);
  // Leaving ptPointer only forgets the address; the target is a local variable and is not freed.
  P->SetDataType(ptPersistent);
  EXPECT_EQ(P->Pointer(), nullptr);
  EXPECT_TRUE(P->IsNull());
  delete P;
  // The change of type already freed the object, so deleting the parameter must not free it again.
  EXPECT_EQ(Freed, 1);
}

TEST_F(Param, FreeingAParameterFreesItsObjectsAndLeavesTheCollection) {
  int Freed = 0;
  TMyParam* P = NewParam();
  P->SetDataType(ptPersistent);
  P->SetPersistent(new TCounted(Freed));
  P->SetObject(new TCounted(Freed));
  ASSERT_EQ(Params.Count(), 1);
  // The persistent value and the attached object both belong to the parameter, which gives two
  // destructions. The parameter also takes itself out of the collection.
  delete P;
  EXPECT_EQ(Freed, 2);
  EXPECT_EQ(Params.Count(), 0);
}

TEST_F(Param, FindParamComparesNamesWithoutRegardToCase) {
  TMyParam* Srv = NewParam("E-MAIL&Srv");
  TMyParam* Port = NewParam("E-MAIL&Port");
  // This name equals the first one except for case, and the search must return the earlier of the
  // two.
  NewParam("e-mail&srv");
  // Ignoring case has to work for Cyrillic letters too, which a comparison limited to ASCII would
  // miss.
  TMyParam* Cyrillic = NewParam("ПАРАМЕТР");
  EXPECT_EQ(Params.FindParam("e-mail&srv"), Srv);
  EXPECT_EQ(Params.FindParam("E-MAIL&PORT"), Port);
  EXPECT_EQ(Params.FindParam("параметр"), Cyrillic);
  EXPECT_EQ(Params.FindParam("E-MAIL&Usr"), nullptr);
  EXPECT_EQ(TMyParams().FindParam("E-MAIL&Srv"), nullptr);
}

}  // namespace
