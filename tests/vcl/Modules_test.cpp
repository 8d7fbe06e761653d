/*
 * Exercises loading of shared libraries: where a name is looked up, what a failure reports, which
 * symbols count as exports, and which handle code inside a library sees as its own. The fixture
 * builds a temporary folder tree, then points both the host executable name and the current
 * directory into it. Both are state of the whole process, so they are saved first and put back
 * after each test.
 */
#include "rtl/Modules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "rtl/Files.h"

namespace {

namespace fs = std::filesystem;

const fs::path ModuleDir = VCL_MODULE_DIR;

// A console folder of its own, holding a copy of the sample library, and a
// current directory that holds another library the loader must not find.
class ModulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart; the removal below clears
    // what an earlier process with the same id may have left.
    Root = fs::temp_directory_path() / ("modules-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root / "console");
    fs::create_directories(Root / "current");
    fs::copy_file(ModuleDir / "VclSample.dll", Root / "console" / "Sample.dll");
    fs::copy_file(ModuleDir / "VclSample.dll", Root / "current" / "Elsewhere.dll");
    SavedHost = HostExecutableName();
    SavedDir = fs::current_path();
    // Only the folder part matters for the lookup; no executable is created under this name.
    SetHostExecutableName((Root / "console" / "console").string());
    fs::current_path(Root / "current");
  }

  // The current directory is moved out of the tree before the tree is deleted.
  void TearDown() override {
    fs::current_path(SavedDir);
    SetHostExecutableName(SavedHost);
    fs::remove_all(Root);
  }

  fs::path Root;
  String SavedHost;
  fs::path SavedDir;
};

TEST_F(ModulesTest, BareNameIsLookedUpInTheConsoleFolderOnly) {
  HMODULE Module = LoadLibrary("Sample.dll");
  ASSERT_NE(Module, nullptr) << LastLibraryError();
  EXPECT_EQ(GetModuleFileName(Module), (Root / "console" / "Sample.dll").string());
  // A successful load leaves no error text behind.
  EXPECT_TRUE(LastLibraryError().empty());
  EXPECT_TRUE(FreeLibrary(Module));

  // In the current directory, but not beside the console.
  EXPECT_EQ(LoadLibrary("Elsewhere.dll"), nullptr);
  EXPECT_NE(LastLibraryError().find("Elsewhere.dll"), String::npos) << LastLibraryError();
}

TEST_F(ModulesTest, PathIsOpenedExactlyAndKeepsItsFullName) {
  HMODULE Module = LoadLibrary("./Elsewhere.dll");
  ASSERT_NE(Module, nullptr) << LastLibraryError();
  // The relative path comes back as a full one, resolved against the current directory.
  EXPECT_EQ(GetModuleFileName(Module), (Root / "current" / "Elsewhere.dll").string());
  FreeLibrary(Module);
}

TEST_F(ModulesTest, FailuresGiveNoHandleAndAReason) {
  // A bare name, a full path and an empty name each have to fail with a reason.
  for (const String& Name :
       {String("Missing.dll"), (Root / "console" / "Missing.dll").string(), String()}) {
    EXPECT_EQ(LoadLibrary(Name), nullptr) << Name;
    EXPECT_FALSE(LastLibraryError().empty()) << Name;
  }
  fs::path NotALibrary = Root / "console" / "Text.dll";
  std::FILE* File = std::fopen(NotALibrary.c_str(), "w");
  std::fputs("not a library", File);
  std::fclose(File);
  // This name is found beside the console, so the failure comes from the content and not from the
  // lookup.
  EXPECT_EQ(LoadLibrary("Text.dll"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(ModulesTest, ExportsAreTheModulesOwnOnly) {
  HMODULE Plain = LoadLibrary((ModuleDir / "VclPlain.dll").string());
  ASSERT_NE(Plain, nullptr) << LastLibraryError();
  auto PlainAnswer = reinterpret_cast<int (*)()>(GetProcAddress(Plain, "PlainAnswer"));
  ASSERT_NE(PlainAnswer, nullptr);
  // SampleAnswer returns 42 and PlainAnswer adds 1, so 43 shows that the dependency was loaded and
  // linked too.
  EXPECT_EQ(PlainAnswer(), 43);
  // Reachable through the module's dependencies, but not its exports.
  EXPECT_EQ(GetProcAddress(Plain, "SampleAnswer"), nullptr);
  EXPECT_EQ(GetProcAddress(Plain, "strlen"), nullptr);
  // Export names are matched with case, unlike resource names.
  EXPECT_EQ(GetProcAddress(Plain, "plainanswer"), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "PlainAnswer"), nullptr);
  FreeLibrary(Plain);
}

TEST_F(ModulesTest, EachModuleKnowsItsOwnHandle) {
  EXPECT_FALSE(IsLibrary());
  // Called from the test program, HInstance is the program's own handle, and a null handle stands
  // for the program as well.
  EXPECT_EQ(GetModuleFileName(HInstance()), HostExecutableName());
  EXPECT_EQ(GetModuleFileName(nullptr), HostExecutableName());

  HMODULE Module = LoadLibrary("Sample.dll");
  ASSERT_NE(Module, nullptr) << LastLibraryError();
  auto Instance = reinterpret_cast<HMODULE (*)()>(GetProcAddress(Module, "SampleInstance"));
  auto InLibrary = reinterpret_cast<bool (*)()>(GetProcAddress(Module, "SampleIsLibrary"));
  ASSERT_TRUE(Instance && InLibrary);
  // The same HInstance call, made from code inside the library, gives the handle LoadLibrary
  // returned.
  EXPECT_EQ(Instance(), Module);
  EXPECT_NE(Instance(), HInstance());
  EXPECT_TRUE(InLibrary());
  FreeLibrary(Module);
}

}  // namespace
