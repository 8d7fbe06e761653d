/*
 * Checks that a file is replaced as a whole or not at all, whether through TReplacingFile,
 * CopyFileReplacing or MoveFileReplacing. New content counts once Commit has run; an object
 * dropped before that leaves the target alone. TFileFaults makes renames between folders and
 * writes into a full folder fail while it lives, so its scope decides which calls are affected.
 * After a failure the tests compare the target's bytes, and mostly the folder's entries too, since
 * a leftover temporary file would show there.
 */
#include "rtl/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "FileFaults.h"
#include "rtl/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// A report folder "out" and a temporary folder "tmp", which the faults put
// on different file systems.
class ReplacingFileTest : public testing::Test {
protected:
  void SetUp() override {
    char Pattern[] = "/tmp/replacingfile_test.XXXXXX";
    // On failure ASSERT_NE leaves SetUp at once, so nothing below creates folders under an unset
    // name.
    ASSERT_NE(::mkdtemp(Pattern), nullptr);
    Root = Pattern;
    fs::create_directory(Root / "out");
    fs::create_directory(Root / "tmp");
    Target = Write("out/report.xls", Old);
    Source = Write("tmp/built.xls", New);
  }
  void TearDown() override { fs::remove_all(Root); }

  String Write(const String& Name, const String& Bytes) const {
    std::ofstream(Root / Name, std::ios::binary) << Bytes;
    return (Root / Name).string();
  }
  static String Read(const String& File) {
    std::ifstream In(File, std::ios::binary);
    return String(std::istreambuf_iterator<char>(In), {});
  }
  std::vector<String> Entries(const String& Folder) const {
    std::vector<String> Names;
    // The order of directory entries is unspecified. The tests expect a single name, so no sorting
    // is needed.
    for (const auto& Entry : fs::directory_iterator(Root / Folder)) Names.push_back(Entry.path().filename());
    return Names;
  }
  // The message of the EOSError that Operation raises.
  static String Failure(const std::function<void()>& Operation) {
    try {
      Operation();
    } catch (const EOSError& E) {
      return E.Message();
    }
    // A text that no expected message equals, so an operation that raises nothing fails the
    // comparison in the caller.
    return "no error";
  }

  // The length is given because the text holds a zero byte, where the plain constructor would stop
  // after 10 of the 27 bytes. It shows that contents are compared and kept as bytes.
  const String Old = String("old report\0with a zero byte", 27);
  const String New = String(200000, 'n');
  fs::path Root;
  String Target;
  String Source;
};

TEST_F(ReplacingFileTest, AFailureBeforeTheRenameLeavesTheOldFileByteForByte) {
  // The 1000 bytes of room are shared by the cases and not filled up again: the first way stops
  // partway through its 200000 bytes, the later ones find the room used up.
  const TFileFaults Faults((Root / "out").string(), 1000);
  const struct {
    const char* Way;
    std::function<void()> Replace;
  } Cases[] = {
      {"write", [&] {
         TReplacingFile File(Target);
         File.Write(New.data(), New.size());
         File.Commit();
       }},
      {"stream", [&] {
         TReplacingFile File(Target);
         // The result of fwrite isn't looked at, so the failed write has to be reported by Commit.
         std::fwrite(New.data(), 1, New.size(), File.Stream());
         File.Commit();
       }},
      {"copy", [&] { CopyFileReplacing(Source, Target); }},
      {"move across file systems", [&] { MoveFileReplacing(Source, Target); }},
  };
  for (const auto& Case : Cases) {
    // The message names the target that the caller asked for, not the temporary file on which the
    // write failed.
    EXPECT_EQ(Failure(Case.Replace), Target + ": No space left on device") << Case.Way;
    EXPECT_EQ(Read(Target), Old) << Case.Way;
    EXPECT_EQ(Entries("out"), std::vector<String>{"report.xls"}) << Case.Way << ": no temporary file is left";
    // Matters most for the move: the source may go only after the target is complete.
    EXPECT_EQ(Read(Source), New) << Case.Way;
  }
  { TReplacingFile Abandoned(Target); }
  // An object destroyed without Commit, and without any error, drops its temporary file and leaves
  // the target as it was.
  EXPECT_EQ(Read(Target), Old);
  EXPECT_EQ(Entries("out"), std::vector<String>{"report.xls"});
}

TEST_F(ReplacingFileTest, AMoveAcrossFileSystemsCopiesThenRemovesTheSource) {
  ::chmod(Target.c_str(), 0640);
  {
    // Without a second argument the room is unlimited, so just the rename between the folders
    // fails and the move has to fall back on copying.
    const TFileFaults Faults((Root / "out").string());
    MoveFileReplacing(Source, Target);
  }
  EXPECT_EQ(Read(Target), New);
  EXPECT_FALSE(fs::exists(Source));
  EXPECT_EQ(Entries("out"), std::vector<String>{"report.xls"});
  struct stat Info;
  ASSERT_EQ(::stat(Target.c_str(), &Info), 0);
  // The mask cuts off the file type bits. The mode 0640 was set on the old target, so it has to be
  // carried over to the new file and not taken from the source.
  EXPECT_EQ(Info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";

  // A link is followed: the file it names is replaced, the link stays.
  fs::create_symlink(Target, Root / "link.xls");
  // Replacing the name as given would put a plain file in the place of the link and leave the file
  // behind it unchanged.
  TReplacingFile File((Root / "link.xls").string());
  File.Write("via link", 8);
  File.Commit();
  EXPECT_TRUE(fs::is_symlink(Root / "link.xls"));
  EXPECT_EQ(Read(Target), "via link");
}

TEST_F(ReplacingFileTest, AReadOnlyTargetIsRefusedHoweverItWouldBeReplaced) {
  ::chmod(Target.c_str(), 0444);
  const struct {
    const char* Way;
    std::function<void()> Replace;
  } Cases[] = {
      {"replacing file", [&] { TReplacingFile File(Target); }},
      {"copy", [&] { CopyFileReplacing(Source, Target); }},
      {"move on one file system", [&] { MoveFileReplacing(Source, Target); }},
      {"move across file systems", [&] {
         // Lives inside the lambda, so the exception ends the faults on its way out.
         const TFileFaults Faults((Root / "out").string());
         MoveFileReplacing(Source, Target);
       }},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(Failure(Case.Replace), Target + ": the file is read-only") << Case.Way;
    EXPECT_EQ(Read(Target), Old) << Case.Way;
    // A refused move must not cost the source either, even though the target is what stands in the
    // way.
    EXPECT_TRUE(fs::exists(Source)) << Case.Way;
  }
  EXPECT_EQ(Entries("out"), std::vector<String>{"report.xls"});
}

TEST_F(ReplacingFileTest, ATargetWithTheLongestNameIsReplacedToo) {
  // 251 letters and the 4 of ".xls" make 255 bytes, the usual limit for a name on Linux file
  // systems. A temporary name formed by adding to the target's name would be too long.
  const String Long = (Root / "out" / (String(251, 'r') + ".xls")).string();
  TReplacingFile File(Long);
  File.Write("new", 3);
  File.Commit();
  EXPECT_EQ(Read(Long), "new");
}

TEST_F(ReplacingFileTest, AFolderThatTakesNoFileIsNamedWithTheReason) {
  // The constructor alone must fail here, before anything is written, and the text names the
  // wanted file and not a temporary one.
  EXPECT_EQ(Failure([&] { TReplacingFile File((Root / "missing/report.xls").string()); }),
            (Root / "missing/report.xls").string() + ": No such file or directory");
  // When it is the source that is missing, the message names the source, and the target stays
  // untouched.
  EXPECT_EQ(Failure([&] { MoveFileReplacing((Root / "tmp/absent.xls").string(), Target); }),
            (Root / "tmp/absent.xls").string() + ": No such file or directory");
  EXPECT_EQ(Read(Target), Old);
}

}  // namespace
