#include "uQRVBaseDM.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../ComUnits/ConsoleFolder.h"
#include "uComFunctions.h"
#include "vcl/UIHost.h"

namespace {

TEST(FormatMs, WritesMinutesSecondsAndThreeDigitMilliseconds) {
  // Only the milliseconds are padded, and minutes never roll over into hours. The last row is
  // 3723004 ms: 62 full minutes leave 3004 ms, which is 3 seconds and 4 ms, written "62:3:004".
  struct {
    uint32_t Ms;
    const char* Text;
  } Cases[] = {{0, "0:0:000"},       {999, "0:0:999"},    {1000, "0:1:000"},
               {59999, "0:59:999"},  {60000, "1:0:000"},  {61005, "1:1:005"},
               {62 * 60000 + 3004, "62:3:004"}};
  for (const auto& Case : Cases) EXPECT_EQ(FormatMs(Case.Ms), Case.Text) << Case.Ms;
}

// A tick count the test moves by hand.
class TManualTick : public TTickInfo {
public:
  uint32_t GetTick() const override { return Now; }
  uint32_t Now = 0;
};

TEST(TickInfo, MeasuresAcrossAWrapAndFreezesWhenStopped) {
  TManualTick Watch;
  // The start is 4294967000, which is 296 ticks before the 32-bit counter returns to zero. Adding
  // 500 wraps it to 204, and the unsigned difference is still 500. At 704 the difference is 296 +
  // 704 = 1000.
  Watch.Now = 0xFFFFFFFFu - 295;
  Watch.Start();
  Watch.Now += 500;
  EXPECT_EQ(Watch.Elapsed(), 500u) << "grows while running";
  Watch.Now = 704;  // 704 ms after the wrap
  Watch.Stop();
  // The clock moves on after Stop, yet the elapsed time has to stay at the value taken then.
  Watch.Now += 5000;
  EXPECT_EQ(Watch.Elapsed(), 1000u);
  EXPECT_EQ(Watch.ElapsedText(), "0:1:000");
}

// Records the state InitReport finds, and whether OnCreate ran before it.
class TProbeDM : public TQRVBaseDM {
public:
  explicit TProbeDM(TComponent* AOwner) : TQRVBaseDM(AOwner) {
    SetOldCreateOrder(true);
    // The handler is assigned only after the base constructor has finished, so OnCreate has to
    // fire later, once this constructor is done. The same holds for InitReport, whose override
    // could not be reached from the base constructor.
    SetOnCreate(MakeEvent<&TProbeDM::ModuleCreate>(this));
  }
  void InitReport() override {
    TQRVBaseDM::InitReport();
    InitSawCreate = Created;
    InitSawRegistry = ScrollList() != nullptr;
  }
  void ModuleCreate(TObject*) {
    Created = true;
    SetSilent(true);  // cleared again by construction
    SetShowProgress(false);
  }
  bool Created = false;
  bool InitSawCreate = false;
  bool InitSawRegistry = false;
};

class QRVBaseDMTest : public HostedFolderTest {
protected:
  void SetUp() override {
    HostedFolderTest::SetUp();
    // Construct is used instead of a plain new because OnCreate, the defaults and InitReport run
    // as steps after the constructor.
    Module = Construct<TProbeDM>(nullptr);
  }
  void TearDown() override {
    Free(Module);
    HostedFolderTest::TearDown();
  }
  void PutLibrary() {
    std::filesystem::create_symlink(
        std::filesystem::path(KELVARIN_CONSOLE_DIR) / "Vorteline.dll",
        Folder / "Vorteline.dll");
  }

  TProbeDM* Module = nullptr;
};

TEST_F(QRVBaseDMTest, ConstructionRunsOnCreateThenDefaultsThenInitReport) {
  EXPECT_TRUE(Module->InitSawCreate);
  EXPECT_TRUE(Module->InitSawRegistry);
  EXPECT_FALSE(Module->Silent());
  EXPECT_TRUE(Module->ShowProgress());
  EXPECT_EQ(Module->DateFrom(), 0);
  Module->SetPeriod(45000, 44000);  // checking the order belongs to the Excel level
  EXPECT_EQ(Module->DateFrom(), 45000);
  EXPECT_EQ(Module->DateTo(), 44000);
}

TEST_F(QRVBaseDMTest, WithProgressOffNothingOpensAndEveryStepGoesOn) {
  // With progress off the steps need no window and simply answer true, so a report can run the
  // same loop either way. The next test makes the same calls with progress left on.
  Module->SetShowProgress(false);
  Module->CreateProgress("Clients", 3);
  EXPECT_TRUE(Module->ProgressStep("1"));
  EXPECT_TRUE(Module->ResetProgress("Groups", 2));
  Module->SetProgressText("x");
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(QRVBaseDMTest, ProgressWithoutAWindowFailsAnAssertionNamingIt) {
  // Runs one call and compares the assertion's text exactly. A call that returns normally is
  // reported as a failure under the text that was expected.
  auto Fails = [](auto Call, const char* Text) {
    try {
      Call();
      ADD_FAILURE() << Text;
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Text(), Text);
    }
  };
  Fails([&] { Module->ProgressStep("1"); }, "TQRVBaseDM: FIProgresss is not created");
  Fails([&] { Module->ResetProgress("1", 1); }, "TQRVBaseDM: FIProgress is not created");
  Fails([&] { Module->SetProgressText("1"); }, "TQRVBaseDM: FIProgress is not created");
}

TEST_F(QRVBaseDMTest, ACancelEndsThePassWithAUserBreakAndClosesTheWindow) {
  PutLibrary();
  Module->CreateProgress("Clients", 2);
  EXPECT_TRUE(Module->ProgressStep("Client 1"));
  // A cancel interrupts nothing by itself; it is seen when the next step answers false.
  Host.CancelProgress();
  try {
    if (!Module->ProgressStep("Client 2")) {
      // The window is closed before the break is raised, since the exception leaves this block at
      // once.
      Module->FreeProgress();
      Module->RaiseUserBreak();
    }
    FAIL() << "the cancel was not seen";
  } catch (const Exception& E) {
    EXPECT_TRUE(IsUserBreak(E));
  }
  ASSERT_FALSE(Host.Calls().empty());
  EXPECT_EQ(Host.Calls().back().Kind, TRecordingUIHost::ckCloseProgress);
  EXPECT_EQ(Host.Calls().front().Caption, "Загрузка");
}

TEST_F(QRVBaseDMTest, SilentSuppressesBothKindsOfBox) {
  Module->SetSilent(true);
  Module->ShowMessageBox("text", "caption", 1);
  Module->ShowMessageKind("text", 2);
  EXPECT_TRUE(Host.Calls().empty());
  // The same call now gets through, and the count of one shows that the suppressed boxes were
  // dropped and not kept for later.
  Module->SetSilent(false);
  Module->ShowMessageKind("text", 2);
  EXPECT_EQ(Host.Calls().size(), 1u);
}

}  // namespace
