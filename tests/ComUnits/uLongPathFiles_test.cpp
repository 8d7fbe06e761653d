/*
 * Exercises the file helpers on real files in a temporary folder made for each test. The helpers
 * report failure as false, except that an empty folder name and a source without a target raise.
 * Several tests look at the disk after a failed call, because a failed copy or move must leave the
 * old target and the source as they were. The network name resolver and the current directory are
 * shared by the whole process, so a test that changes them has to have them put back.
 */
#include "uLongPathFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../rtl/FileFaults.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"

namespace fs = std::filesystem;

namespace {

class LongPathFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name separates tests within one run.
    // Leftovers under the same name are removed before the folder is made.
    Root = fs::temp_directory_path() /
           ("longpath-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    fs::create_directories(Root);
  }
  void TearDown() override {
    // The reset stands here so that it also happens when a test stops early at a failed assertion.
    SetNetworkNameResolver(nullptr);
    fs::remove_all(Root);
  }

  String Path(const String& Name) const { return (Root / Name).string(); }
  String Write(const String& Name, const String& Text = "x") const {
    std::ofstream(Root / Name, std::ios::binary) << Text;
    return Path(Name);
  }
  String Read(const String& Name) const {
    std::ifstream In(Root / Name, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }
  void SetModified(const String& Name, time_t Seconds) const {
    const timeval Times[2] = {{Seconds, 0}, {Seconds, 0}};
    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // with the old file time.
    ASSERT_EQ(::utimes(Path(Name).c_str(), Times), 0);
  }

  fs::path Root;
};

TEST_F(LongPathFiles, AnyEntryButAFolderExistsWhateverItsTime) {
  Write("plain.xls");
  Write("old.xls");
  SetModified("old.xls", 157766400);  // 1975
  Write("future.xls");
  SetModified("future.xls", 7258118400);  // 2200
  fs::create_directory(Root / "folder");
  // 1975 and 2200 lie outside the years 1980 to 2107 that a DOS file time can hold, so an
  // existence check that went through such a time would miss these files.
  const struct {
    const char* Name;
    bool File;
    bool Folder;
  } Cases[] = {
      {"plain.xls", true, false}, {"old.xls", true, false}, {"future.xls", true, false},
      {"folder", false, true},    {"folder/", false, true}, {"missing", false, false},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(LongFileExists(Path(Case.Name)), Case.File) << Case.Name;
    EXPECT_EQ(LongDirectoryExists(Path(Case.Name)), Case.Folder) << Case.Name;
  }
}

TEST_F(LongPathFiles, ForceDirectoriesMakesEveryMissingParent) {
  fs::create_directory(Root / "A");
  EXPECT_TRUE(LongForceDirectories(Path("A/B/C/")));
  EXPECT_TRUE(fs::is_directory(Root / "A/B/C"));
  // A folder that already exists counts as success, with or without the trailing slash.
  EXPECT_TRUE(LongForceDirectories(Path("A/B/C")));
  EXPECT_TRUE(LongForceDirectories(Path("A")));
}

TEST_F(LongPathFiles, ForceDirectoriesAnswersWhetherTheFolderExists) {
  Write("file");
  // A file in the way gives false, whether it is the last part of the path or a parent. The
  // missing one-level relative name is answered with false as well.
  const struct {
    String Dir;
    bool Result;
  } Cases[] = {
      {"/", true},
      {"//", true},
      {"no-such-relative-folder", false},
      {Path("file"), false},
      {Path("file/sub"), false},
  };
  for (const auto& Case : Cases) EXPECT_EQ(LongForceDirectories(Case.Dir), Case.Result) << Case.Dir;
  try {
    LongForceDirectories("");
    ADD_FAILURE();
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.Message(), SCannotCreateDir);
  }
}

TEST_F(LongPathFiles, CreateDirMakesOneLevelOnly) {
  EXPECT_TRUE(LongCreateDir(Path("one")));
  // Unlike LongForceDirectories, this call answers false for a folder that is already there, and
  // it does not make the missing parent two.
  EXPECT_FALSE(LongCreateDir(Path("one")));
  EXPECT_FALSE(LongCreateDir(Path("two/three")));
  EXPECT_FALSE(fs::exists(Root / "two"));
}

TEST_F(LongPathFiles, UniqueNamesNumberTheBaseBeforeTheExtension) {
  Write("Report.xls");
  Write("Report0.xls");
  Write("Plain");
  fs::create_directories(Root / "dot.dir");
  fs::create_directories(Root / "Folder.xls");
  Write("dot.dir/Name");
  // Numbers start at 0 and go before the extension: Report.xls and Report0.xls are taken, so
  // Report1.xls is the answer. In dot.dir/Name the dot belongs to the folder, so the 0 goes at the
  // very end. A folder does not make a name taken, which leaves Folder.xls unchanged.
  const struct {
    const char* Name;
    const char* Unique;
  } Cases[] = {
      {"Report.xls", "Report1.xls"},     {"New.xls", "New.xls"},       {"Plain", "Plain0"},
      {"dot.dir/Name", "dot.dir/Name0"}, {"Folder.xls", "Folder.xls"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(GetUniqueFileName(Path(Case.Name)), Path(Case.Unique)) << Case.Name;
}

TEST_F(LongPathFiles, CopyFileOverwritesUnlessAskedToFail) {
  const String Source = Write("source", "new");
  const String Target = Write("target", "old");
  EXPECT_FALSE(LongCopyFile(Source, Target, true));
  EXPECT_EQ(Read("target"), "old");
  EXPECT_TRUE(LongCopyFile(Source, Target, false));
  EXPECT_EQ(Read("target"), "new");
  // The flag refuses only an existing target; a new file is still made.
  EXPECT_TRUE(LongCopyFile(Source, Path("fresh"), true));
  EXPECT_EQ(Read("fresh"), "new");
  EXPECT_FALSE(LongCopyFile(Path("missing"), Path("other"), false));
  // A single copy does not create the target's folder, whereas LongCopyFiles does.
  EXPECT_FALSE(LongCopyFile(Source, Path("nofolder/target"), false));
}

TEST_F(LongPathFiles, CopyFilesReportsEveryFileAndMakesTargetFolders) {
  const String A = Write("a.txt", "A");
  const String B = Write("b c.txt", "B");
  fs::create_directories(Root / "out/old");
  Write("out/old/a.txt", "stale");
  // The lists are separated by commas, and a name may be quoted whether or not it contains a
  // space. Each result answers for the source at the same position, so the missing second file
  // gives false without stopping the third.
  const String Sources = A + ",\"" + Path("missing.txt") + "\",\"" + B + "\"";
  const String Targets = "\"" + Path("out/old/a.txt") + "\",\"" + Path("out/new/missing.txt") +
                         "\",\"" + Path("out/new/deep/b c.txt") + "\"";
  EXPECT_EQ(LongCopyFiles(Sources, Targets), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Read("out/old/a.txt"), "A");
  EXPECT_EQ(Read("out/new/deep/b c.txt"), "B");
  EXPECT_FALSE(fs::exists(Root / "out/new/missing.txt"));
  EXPECT_TRUE(LongCopyFiles("", "").empty());
}

TEST_F(LongPathFiles, CopyFilesNeedsATargetForEverySource) {
  const String A = Write("a.txt");
  EXPECT_THROW(LongCopyFiles(A + "," + A, Path("t1")), EListError);
}

TEST_F(LongPathFiles, MoveFileReplacesAnExistingTarget) {
  const String Old = Write("old", "moved");
  const String New = Write("new", "replaced");
  EXPECT_TRUE(LongMoveFile(Old, New));
  EXPECT_FALSE(fs::exists(Old));
  EXPECT_EQ(Read("new"), "moved");
  // The source is gone after the first move, so this one fails and must not touch the file that
  // was moved.
  EXPECT_FALSE(LongMoveFile(Old, New));
  EXPECT_EQ(Read("new"), "moved");
}

TEST_F(LongPathFiles, MoveFileCopiesAcrossVolumes) {
  struct stat Here, Shm;
  // A rename cannot cross file systems, so here the move has to copy the data and then delete the
  // source. Equal device numbers would mean that a plain rename is enough and the test would prove
  // nothing.
  if (::stat(Root.c_str(), &Here) != 0 || ::stat("/dev/shm", &Shm) != 0 ||
      Here.st_dev == Shm.st_dev)
    GTEST_SKIP() << "no second volume";
  const String Old = Write("report.xls", "data");
  // This file lies outside Root, where TearDown does not reach it, so the test removes it at the
  // end.
  const String New = "/dev/shm/longpath-" + std::to_string(::getpid()) + ".xls";
  std::ofstream(New) << "stale";
  EXPECT_TRUE(LongMoveFile(Old, New));
  EXPECT_FALSE(fs::exists(Old));
  std::ifstream In(New);
  std::string Text;
  In >> Text;
  EXPECT_EQ(Text, "data");
  fs::remove(New);
}

TEST_F(LongPathFiles, AFailedOrRefusedReplacementLeavesTheTargetAsItWas) {
  fs::create_directories(Root / "temp");
  fs::create_directories(Root / "out");
  const String Source = Write("temp/report.xls", String(100000, 'n'));
  const String Target = Write("out/report.xls", "old");
  {
    // Both replacements have to fail while DiskFull lives, and the block ends it before the result
    // is read. A target overwritten in place would no longer read as old.
    const TFileFaults DiskFull(Path("out"), 4096);
    EXPECT_FALSE(LongMoveFile(Source, Target));
    EXPECT_FALSE(LongCopyFile(Source, Target, false));
  }
  EXPECT_EQ(Read("out/report.xls"), "old");
  EXPECT_TRUE(fs::exists(Source));
  ::chmod(Target.c_str(), 0444);
  // POSIX lets a rename replace a read-only file when its folder is writable, so the refusal has
  // to come from a look at the target's own permissions.
  EXPECT_FALSE(LongMoveFile(Source, Target)) << "a read-only file is not replaced";
  EXPECT_FALSE(LongCopyFile(Source, Target, false));
  EXPECT_EQ(Read("out/report.xls"), "old");
  // The target is the one entry that may remain in out after four failed replacements.
  EXPECT_EQ(std::distance(fs::directory_iterator(Root / "out"), {}), 1) << "no temporary file is left";
}

TEST_F(LongPathFiles, DeleteFileTrimsTheNameAndLeavesFolders) {
  const String File = Write("file");
  fs::create_directory(Root / "folder");
  EXPECT_TRUE(LongDeleteFile("  " + File + " \t"));
  EXPECT_FALSE(fs::exists(File));
  EXPECT_FALSE(LongDeleteFile(File));
  EXPECT_FALSE(LongDeleteFile(Path("folder")));
  EXPECT_TRUE(fs::is_directory(Root / "folder"));
  const String Kept = Write("read-only");
  ::chmod(Kept.c_str(), 0444);
  // Deleting depends on the folder's permissions under POSIX, so here too the helper has to check
  // the file itself.
  EXPECT_FALSE(LongDeleteFile(Kept));
  EXPECT_TRUE(fs::exists(Kept));
}

TEST_F(LongPathFiles, ExpandFileNameGivesTheFullName) {
  const String Saved = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(Root.string()));
  // The directory is read back because the system may spell it differently from Root, for example
  // when a symbolic link is involved.
  const String Here = GetCurrentDir();
  // The folder a does not exist, so a/.. is resolved in the text of the name and not on disk.
  EXPECT_EQ(LongExpandFileName("a/../b/report.xls"), Here + "/b/report.xls");
  EXPECT_EQ(LongExpandFileName("/x/./y//z"), "/x/y/z");
  EXPECT_EQ(LongExpandFileName(""), "");
  EXPECT_EQ(LongExpandUNCFileName(""), "");
  // TearDown deletes Root, and the process must not be left standing in a deleted folder.
  SetCurrentDir(Saved);
}

// Acts as a resolver with one mapping: /mnt/reports/a.xls becomes //server/share/a.xls, and a path
// without that prefix is returned unchanged.
String ShareOfReports(const String& Path) {
  const String Mount = "/mnt/reports";
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  return Path.rfind(Mount, 0) == 0 ? "//server/share" + Path.substr(Mount.size()) : Path;
}

TEST_F(LongPathFiles, NetworkNamesComeFromTheResolver) {
  EXPECT_EQ(DriveToUNCName("/mnt/reports/a.xls"), "/mnt/reports/a.xls");
  EXPECT_EQ(LongExpandUNCFileName("/mnt/reports/x/../a.xls"), "/mnt/reports/a.xls");

  SetNetworkNameResolver(&ShareOfReports);
  // The plain expansion does not consult the resolver. The UNC variant first removes x/.. and then
  // has the result translated.
  EXPECT_EQ(LongExpandFileName("/mnt/reports/x/../a.xls"), "/mnt/reports/a.xls");
  EXPECT_EQ(LongExpandUNCFileName("/mnt/reports/x/../a.xls"), "//server/share/a.xls");
  EXPECT_EQ(DriveToUNCName("/home/a.xls"), "/home/a.xls");

  SetNetworkNameResolver(nullptr);
  EXPECT_EQ(DriveToUNCName("/mnt/reports/a.xls"), "/mnt/reports/a.xls");
}

}  // namespace
