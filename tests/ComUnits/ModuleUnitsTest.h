#pragma once
// A console folder of the test's own with the module's settings and common
// functions started, and a recording UI host that answers the boxes.
#include "ConsoleFolder.h"
#include "uComFunctions.h"
#include "uINIConfig.h"

class ModuleUnitsTest : public HostedFolderTest {
protected:
  void SetUp() override {
    HostedFolderTest::SetUp();
    InitializeINIConfig();
    InitializeComFunctions();
  }

  // Descendants free what they made first, then call this.
  void TearDown() override {
    FinalizeComFunctions();
    FinalizeINIConfig();
    HostedFolderTest::TearDown();
  }
};
