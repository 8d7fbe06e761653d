/*
 * Checks how controls take their texts from a shared reference: each control names a reference,
 * the reference points to a set of numbered texts, and pointing it elsewhere updates the captions
 * of the controls that name it. The fixture has two references, so that a change to one can be
 * seen to leave the other's controls alone.
 */
#include "Lumbrick/QRVSources.h"

#include <gtest/gtest.h>

#include "Lumbrick/FrmQSearch.h"
#include "Lumbrick/ScrollDateTime.h"
#include "vcl/TypInfo.h"

namespace {

// Both text sets store the search button's caption under this number.
constexpr Integer txtSearch = 136;

class QRVSourcesTest : public ::testing::Test {
protected:
  QRVSourcesTest() {
    Russian->SetSource(txtSearch, "Найти");
    English->SetSource(txtSearch, "Search");
    // Forms name the reference through the published property.
    for (TObject* Control : std::initializer_list<TObject*>{First, Second, Period})
      SetObjectProp(Control, "SourceReference", Reference);
    SetObjectProp(Elsewhere, "SourceReference", Other);
  }
  ~QRVSourcesTest() override {
    Free(Form);
    Free(Russian);
    Free(English);
  }

  // Declared first because the references and controls below take it as owner in their
  // initializers.
  TComponent* Form = new TComponent(nullptr);
  TQRVSourcesReference* Reference = new TQRVSourcesReference(Form);
  TQRVSourcesReference* Other = new TQRVSourcesReference(Form);
  TFrmQSearch* First = new TFrmQSearch(Form);
  TFrmQSearch* Second = new TFrmQSearch(Form);
  TFrmQSearch* Elsewhere = new TFrmQSearch(Form);
  TScrollDateTime* Period = new TScrollDateTime(Form);
  TQRVSources* Russian = new TQRVDefSources(nullptr);
  TQRVSources* English = new TQRVSources(nullptr);
};

TEST_F(QRVSourcesTest, PointingTheReferenceRepointsEveryControlThatNamesIt) {
  Reference->SetQRVSources(Russian);
  EXPECT_EQ(First->SearchButton()->Caption(), "Найти");
  EXPECT_EQ(Second->SearchButton()->Caption(), "Найти");
  EXPECT_EQ(Elsewhere->SearchButton()->Caption(), "");
  EXPECT_EQ(GetObjectProp(Period, "SourceReference"), Reference);

  // A freed control must drop out of the reference's list, or the next change would reach a dead
  // object.
  Free(Second);
  Reference->SetQRVSources(English);
  EXPECT_EQ(First->SearchButton()->Caption(), "Search");
  EXPECT_EQ(Elsewhere->SearchButton()->Caption(), "");

  // A control that names another reference follows that one from then on.
  First->SetSourceReference(Other);
  Other->SetQRVSources(Russian);
  Reference->SetQRVSources(nullptr);
  EXPECT_EQ(First->SearchButton()->Caption(), "Найти");
}

TEST_F(QRVSourcesTest, SourcesOrAReferenceThatGoAreForgotten) {
  Reference->SetQRVSources(English);
  // Also clears the member, so the destructor does not free the same object again.
  FreeAndNil(English);
  EXPECT_EQ(Reference->QRVSources(), nullptr);
  EXPECT_EQ(First->SearchButton()->Caption(), "");

  Free(Reference);
  EXPECT_EQ(First->SourceReference(), nullptr);
  EXPECT_EQ(Period->SourceReference(), nullptr);
}

TEST(QRVSourceTextTest, AnUnsetNumberReadsEmpty) {
  TQRVSources Sources(nullptr);
  Sources.SetSource(98, "16711680");
  EXPECT_EQ(Sources.Source(98), "16711680");
  EXPECT_EQ(Sources.Source(99), "");
}

}  // namespace
