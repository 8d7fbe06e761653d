// The describing exports, called through the built module as the console calls them.
#include <gtest/gtest.h>

#include <cstring>

#include "ServiceExports.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Format.h"
#include "rtl/Modules.h"
#include "vcl/UIHost.h"

namespace {

const char ServiceName[] = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

class ExportsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Module = LoadLibrary(String(KELVARIN_CONSOLE_DIR) + "/Kelvarin.dll");
    ASSERT_NE(Module, HMODULE(0)) << LastLibraryError();
  }
  static void TearDownTestSuite() { FreeLibrary(Module); }

  void SetUp() override { SetUIHost(&Host); }
  // The host is a member of the fixture and dies with it, so the global pointer must be cleared
  // before then.
  void TearDown() override { SetUIHost(nullptr); }

  // T is the export's function pointer type. The cast checks nothing, so T must match the
  // signature the module was built with.
  template <typename T>
  T Export(const char* Name) {
    auto Proc = reinterpret_cast<T>(GetProcAddress(Module, Name));
    EXPECT_NE(Proc, nullptr) << Name;
    return Proc;
  }

  // Expects exactly one recorded call, so a test that calls several exports must clear the host
  // before each of them.
  void ExpectNotFoundBox(const char* Name) {
    ASSERT_EQ(Host.Calls().size(), 1u) << Name;
    const auto& Box = Host.Calls()[0];
    EXPECT_EQ(Box.Text, Format(TranslateAplText(rstr_fmtmsg_ServiceIsNotFound), {Name}));
    EXPECT_EQ(Box.Caption, "");
    EXPECT_EQ(Box.Owner, HWND(0));
    EXPECT_EQ(Box.Flags, UINT(MB_ICONERROR | MB_OK));
  }

  // Static because the suite-level set-up fills it before any fixture object exists.
  static inline HMODULE Module = 0;
  TRecordingUIHost Host;
};

TEST_F(ExportsTest, ServiceListHoldsOneNameThenNil) {
  const char* const* Names = Export<TGetServiceList>("GetServiceList")();
  ASSERT_NE(Names, nullptr);
  EXPECT_STREQ(Names[0], ServiceName);
  // Callers walk the list up to a nil pointer, so the end mark is checked along with the name.
  EXPECT_EQ(Names[1], nullptr);
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(ExportsTest, ReportListDescribesTheThreeReports) {
  const TReportInfo* Reports = Export<TGetReportList>("GetReportList")(ServiceName);
  ASSERT_NE(Reports, nullptr);
  EXPECT_STREQ(Reports[0].ID, "2164AC79-8D78-4980-BC3C-FA083016D02B");
  EXPECT_STREQ(Reports[0].Caption, "Талоны клиентов");
  EXPECT_STREQ(Reports[0].Hint, "Талоны клиентов по дате создания ");
  EXPECT_STREQ(Reports[1].ID, "6321E554-FF98-4F86-9A25-A9506725C88A");
  EXPECT_STREQ(Reports[1].Caption, "Реализация талонов по дате погашения");
  // EXPECT_EQ on C strings compares addresses: caption and hint must be the same string, not just
  // equal text.
  EXPECT_EQ(Reports[1].Hint, Reports[1].Caption);
  EXPECT_STREQ(Reports[2].ID, "F93AA823-54B4-4F2E-BCDD-EABE9158E2EB");
  EXPECT_STREQ(Reports[2].Caption, "Неотоваренные талоны");
  EXPECT_STREQ(Reports[2].Hint, "Неотоваренные талоны по дате создания");
  // The list carries no count; a record with nil fields ends it.
  EXPECT_EQ(Reports[3].ID, nullptr);
  EXPECT_EQ(Reports[3].Caption, nullptr);
  EXPECT_EQ(Reports[3].Hint, nullptr);
}

TEST_F(ExportsTest, AccessListHoldsOnlyTheEndRecord) {
  const TAccessInfo* Access = Export<TGetAccessList>("GetAccessList")(ServiceName);
  ASSERT_NE(Access, nullptr);
  // Here the end is marked by an ID of -1, not by nil, so an empty list is still a valid pointer
  // to one record.
  EXPECT_EQ(Access[0].ID, -1);
  EXPECT_EQ(Access[0].Data1, 0);
  EXPECT_EQ(Access[0].Data2, 0);
}

TEST_F(ExportsTest, NamesAreFoundRegardlessOfCaseOverTheWholeLength) {
  String Lower = ServiceName;
  for (char& C : Lower) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  EXPECT_NE(Export<TGetReportList>("GetReportList")(Lower.c_str()), nullptr);
  EXPECT_NE(Export<TGetAccessList>("GetAccessList")(Lower.c_str()), nullptr);
  EXPECT_TRUE(Host.Calls().empty());

  // One character less and one more catch a comparison that stops at a common prefix. Each such
  // name must give nil and one box.
  const String Truncated(ServiceName, std::strlen(ServiceName) - 1);
  const String Longer = String(ServiceName) + "0";
  for (const String& Name : {Truncated, Longer, String("")}) {
    Host.Clear();
    EXPECT_EQ(Export<TGetReportList>("GetReportList")(Name.c_str()), nullptr);
    ExpectNotFoundBox(Name.c_str());
    Host.Clear();
    EXPECT_EQ(Export<TGetAccessList>("GetAccessList")(Name.c_str()), nullptr);
    ExpectNotFoundBox(Name.c_str());
  }
}

TEST_F(ExportsTest, AttributesOfAnUnknownNameAreTheFirstServicesAfterOneBox) {
  // Unlike the list exports, which return nil, this one still fills the record for an unknown
  // name, after showing the box.
  for (const char* Name : {ServiceName, "unknown"}) {
    Host.Clear();
    // Zeroed for each name, so values from the previous pass cannot satisfy the checks.
    TServiceAttribute Attr{};
    Export<TGetServiceAttribute>("GetServiceAttribute")(&Attr, Name);
    EXPECT_STREQ(Attr.Caption, "Отчеты по электронным талонам");
    EXPECT_STREQ(Attr.Hint, "Отчеты по электронным талонам");
    EXPECT_NE(Attr.Icon, HICON(0));
    EXPECT_STREQ(Attr.IconName, "ICON1");
    if (std::strcmp(Name, ServiceName) == 0)
      EXPECT_TRUE(Host.Calls().empty());
    else
      ExpectNotFoundBox(Name);
  }
}

}  // namespace
