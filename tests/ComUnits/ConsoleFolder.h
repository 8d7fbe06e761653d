#pragma once
// A temporary folder made the host program's folder for one test, so the
// settings files the units read are the test's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "rtl/Files.h"
#include "vcl/UIHost.h"

class ConsoleFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Saved = HostExecutableName();
    Folder = std::filesystem::temp_directory_path() /
             ("console-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    SetHostExecutableName((Folder / "console").string());
  }

  void TearDown() override {
    SetHostExecutableName(Saved);
    std::filesystem::remove_all(Folder);
  }

  void WriteFile(const std::string& Name, const std::string& Text) {
    std::ofstream(Folder / Name, std::ios::binary) << Text;
  }

  std::string Path(const std::string& Name) const { return (Folder / Name).string(); }

  std::filesystem::path Folder;
  std::string Saved;
};

// The same with a recording UI host that answers the boxes.
class HostedFolderTest : public ConsoleFolderTest {
protected:
  void SetUp() override {
    ConsoleFolderTest::SetUp();
    Host.Clear();  // a test may tear down and set up again
    SetUIHost(&Host);
  }

  // Descendants free what they made first, then call this.
  void TearDown() override {
    SetUIHost(nullptr);
    ConsoleFolderTest::TearDown();
  }

  TRecordingUIHost Host;
};
