#include "uOC_DecorBaseForm.h"

#include <gtest/gtest.h>

#include "../FormReposit/ServiceFormFixture.h"

namespace {

// The OC form as it stands, with its own one-row query.
class TOCForm : public TOC_DecorBaseForm {
  RTL_CLASS(TOCForm, TOC_DecorBaseForm)
public:
  TOCForm(const String& AMode, TServiceHost* AHost)
      : TOC_DecorBaseForm(AMode, AHost, "{5B2E9A41-7C3D-4F60-8E1A-93D0C4B7F652}", "MAINICON") {
    SetName("OCForm");
  }
};

using OC_DecorBaseForm = ServiceFormTestOf<TOCForm>;

TEST_F(OC_DecorBaseForm, ReadsTheServiceParametersThroughTheSelectionLibrary) {
  std::filesystem::create_symlink(BuiltConsoleFolder() / "Quenda.dll", Folder / "Quenda.dll");
  TOCForm* F = Open();
  ASSERT_TRUE(F->HasParamModule());
  EXPECT_EQ(F->ParamByName("E-MAIL&Srv")->GetAsString(), "127.0.0.1");
  EXPECT_EQ(F->ParamByName("E-MAIL&Port")->GetAsInteger(), 2525);
  EXPECT_EQ(F->opTemp_Tbls->PackageName(), "KMR.TEMPORARY_TABLES_PACK");
  EXPECT_EQ(F->opMENUPACK->PackageName(), "KMR.MENUPACK");
  EXPECT_EQ(F->OraQuery1->RecordCount(), 1);
}

TEST_F(OC_DecorBaseForm, WithoutTheSelectionLibraryOpensWithoutParameters) {
  TOCForm* F = Open();
  EXPECT_FALSE(F->HasParamModule());
  EXPECT_EQ(F->ParamByName("E-MAIL&Srv"), nullptr);
  EXPECT_TRUE(Host.Calls().empty());
  CloseForm();
  EXPECT_EQ(Console->ServiceHost().Notices().size(), 1u);
}

}  // namespace
