/*
 * Checks reading and writing of published properties by name. Sample classes declare tables that
 * tie a name and a kind to accessor methods; a lookup starts at the object's own class, ignores
 * case and climbs to the base classes. The accessor functions for strings, ordinals and objects
 * then go through the table entry they find, and raise an error if the name, the kind or the
 * direction doesn't fit.
 */
#include "vcl/TypInfo.h"

#include <gtest/gtest.h>

#include "rtl/Strings.h"
#include "vcl/Classes.h"

namespace {

// Hint is given no setter and is therefore read-only, and Source is published under another name
// than its method. The tests depend on both.
class TSample : public TComponent {
  RTL_PUBLISHED_CLASS(TSample, TComponent,
                      StrProperty<&TSample::Caption, &TSample::SetCaption>("Caption"),
                      StrProperty<&TSample::Hint>("Hint"),
                      BoolProperty<&TSample::Checked, &TSample::SetChecked>("Checked"),
                      ObjectProperty<&TSample::Source, &TSample::SetSource>("SourceReference"),
                      StringsProperty<&TSample::Lines, &TSample::SetLines>("Lines"))
public:
  using TComponent::TComponent;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  // Built anew on each call, so it shows that a published getter may return a value as well as a
  // reference.
  String Hint() const { return "hint of " + FCaption; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  TSample* Source() const { return FSource; }
  void SetSource(TSample* Value) { FSource = Value; }
  TStringList* Lines() const { return &FLines; }
  // Copies the lines into the list the object already has, so the caller keeps its own list and
  // the pointer from Lines stays the same.
  void SetLines(TStrings* Value) { FLines.Assign(Value); }

private:
  String FCaption;
  bool FChecked = false;
  TSample* FSource = nullptr;
  // Mutable because the const getter hands out a pointer through which the list can be changed.
  mutable TStringList FLines;
};

// Publishes nothing of its own.
class TPlainSample : public TSample {
  RTL_CLASS(TPlainSample, TSample)
public:
  using TSample::TSample;
};

// Publishes Caption again, read as upper case.
class TLoudSample : public TPlainSample {
  RTL_PUBLISHED_CLASS(TLoudSample, TPlainSample,
                      StrProperty<&TLoudSample::LoudCaption, &TSample::SetCaption>("CAPTION"))
public:
  using TPlainSample::TPlainSample;
  String LoudCaption() const { return AnsiUpperCase(Caption()); }
};

TEST(PublishedProperties, AreFoundByNameInAnyCaseAlongTheClassChain) {
  TPlainSample Sample(nullptr);
  // The object's own class has no table entries, so each of these is found further up: the first
  // four in TSample, Name and Tag beyond it.
  for (const char* Name : {"caption", "HINT", "Lines", "sourcereference", "Name", "tag"})
    EXPECT_TRUE(IsPublishedProp(&Sample, Name)) << Name;
  // Names are compared whole: a trailing space or an empty name finds nothing.
  for (const char* Name : {"Text", "Caption ", ""})
    EXPECT_FALSE(IsPublishedProp(&Sample, Name)) << Name;
  EXPECT_EQ(GetPropInfo(TSample::StaticClass(), "lines")->Kind, pkStrings);
  EXPECT_EQ(GetPropInfo(TObject::StaticClass(), "Name"), nullptr);
  // The cast chooses the overload that takes an object; a null object gives no property and
  // doesn't crash.
  EXPECT_EQ(GetPropInfo(static_cast<const TObject*>(nullptr), "Name"), nullptr);

  TLoudSample Loud(nullptr);
  // The name finds the CAPTION entry of TLoudSample, whose setter is still the one of TSample. The
  // text is stored as given and turned to upper case only when read.
  SetStrProp(&Loud, "caption", "Талоны");
  EXPECT_EQ(GetStrProp(&Loud, "Caption"), "ТАЛОНЫ") << "the most derived declaration wins";
}

TEST(PublishedProperties, EveryKindReadsAndWritesThroughItsAccessors) {
  TSample Sample(nullptr), Other(nullptr);
  SetStrProp(&Sample, "Caption", "Coupons");
  EXPECT_EQ(Sample.Caption(), "Coupons");
  EXPECT_EQ(GetStrProp(&Sample, "Hint"), "hint of Coupons");
  // Any non-zero number sets a Boolean to true, and it reads back as 1, not as the 5 written.
  SetOrdProp(&Sample, "Checked", 5);
  EXPECT_TRUE(Sample.Checked());
  EXPECT_EQ(GetOrdProp(&Sample, "Checked"), 1);
  SetOrdProp(&Sample, "Tag", -3);
  EXPECT_EQ(GetOrdProp(&Sample, "tag"), -3);
  SetObjectProp(&Sample, "SourceReference", &Other);
  EXPECT_EQ(GetObjectProp(&Sample, "SourceReference"), &Other);
  SetObjectProp(&Sample, "SourceReference", nullptr);
  EXPECT_EQ(Sample.Source(), nullptr);

  TStringList Lines;
  Lines.SetText("a\nb\n");
  SetObjectProp(&Sample, "Lines", &Lines);
  auto* Read = dynamic_cast<TStrings*>(GetObjectProp(&Sample, "lines"));
  ASSERT_NE(Read, nullptr);
  // Reading gives the object's own list, not the one that was assigned.
  EXPECT_EQ(Read, Sample.Lines());
  // The text is split into lines on assignment and joined again with CR LF, whatever line ends it
  // came with.
  EXPECT_EQ(Read->Text(), "a\r\nb\r\n");
}

TEST(PublishedProperties, MisuseRaisesWithThePropertysName) {
  TSample Sample(nullptr);
  TComponent NotASample(nullptr);
  // Runs an action and turns the exception into its class name and message, so one comparison
  // checks both. If nothing is raised, the fallback text makes that comparison fail.
  auto Message = [](auto Action) {
    try {
      Action();
    } catch (const Exception& E) {
      return E.ClassName() + ": " + E.Message();
    }
    return String("no exception");
  };
  EXPECT_EQ(Message([&] { GetStrProp(&Sample, "Text"); }),
            "EPropertyError: Property Text does not exist");
  EXPECT_EQ(Message([&] { SetStrProp(&Sample, "Hint", "x"); }),
            "EPropertyError: Property Hint is read-only");
  EXPECT_EQ(Message([&] { GetOrdProp(&Sample, "Caption"); }),
            "EPropertyConvertError: Invalid property type: Caption");
  EXPECT_EQ(Message([&] { GetStrProp(&Sample, "Lines"); }),
            "EPropertyConvertError: Invalid property type: Lines");
  // The object's class is checked before the setter runs, so Source stays null.
  EXPECT_EQ(Message([&] { SetObjectProp(&Sample, "SourceReference", &NotASample); }),
            "EInvalidCast: Invalid class typecast");
  EXPECT_EQ(Sample.Source(), nullptr);
}

}  // namespace
