#pragma once
// A console folder of the test's own with the module's settings and common
// functions started, and a recording UI host that answers the boxes.
#include "ConsoleFolder.h"
#include "uComFunctions.h"
#include "uINIConfig.h"
#include "vcl/UIHost.h"

class ModuleUnitsTest : public ConsoleFolderTest {
protected:
  void SetUp() override {
    ConsoleFolderTest::SetUp();
    InitializeINIConfig();
    InitializeComFunctions();
    SetUIHost(&Host);
  }

  // Descendants free what they made first, then call this.
  void TearDown() override {
    SetUIHost(nullptr);
    FinalizeComFunctions();
    FinalizeINIConfig();
    ConsoleFolderTest::TearDown();
  }

  TRecordingUIHost Host;
};
