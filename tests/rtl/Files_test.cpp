/*
 * Checks the handling of file names as text and the calls that touch the disk. The text cases are
 * tables run row by row, with the input printed on failure. The disk cases use the FilesOnDisk
 * fixture, which makes a fresh temporary folder the current directory for each test and goes back
 * to the old one afterwards. Apart from one expected exception, refused operations show as a False
 * result.
 */
#include "rtl/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "rtl/Exceptions.h"

namespace {

struct TNameCase {
  const char* FileName;
  const char* Path;
  const char* Dir;
  const char* Name;
  const char* Ext;
};

TEST(Files, NamePartsAreCutAtTheLastDelimiterAndDot) {
  // A dot counts as an extension only after the last delimiter: "a.b/c" has none, while ".profile"
  // is all extension. The folder form drops one trailing delimiter but keeps it for the root "/"
  // and after a doubled one, as in "/a//".
  const TNameCase Cases[] = {
      {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
      {"c.txt", "", "", "c.txt", ".txt"},
      {"/a", "/", "/", "a", ""},
      {"/a/b/", "/a/b/", "/a/b", "", ""},
      {"a.b/c", "a.b/", "a.b", "c", ""},
      {"/a//b", "/a//", "/a//", "b", ""},
      {"/x/.profile", "/x/", "/x", ".profile", ".profile"},
      {"/x/arch.tar.gz", "/x/", "/x", "arch.tar.gz", ".gz"},
      {"Отчёты/Итог.xls", "Отчёты/", "Отчёты", "Итог.xls", ".xls"},
      {"", "", "", "", ""},
  };
  for (const TNameCase& Case : Cases) {
    EXPECT_EQ(ExtractFilePath(Case.FileName), Case.Path) << Case.FileName;
    EXPECT_EQ(ExtractFileDir(Case.FileName), Case.Dir) << Case.FileName;
    EXPECT_EQ(ExtractFileName(Case.FileName), Case.Name) << Case.FileName;
    EXPECT_EQ(ExtractFileExt(Case.FileName), Case.Ext) << Case.FileName;
  }
}

TEST(Files, ChangeFileExtReplacesOrAddsTheExtension) {
  const char* const Cases[][3] = {
      // name, extension, result
      {"/r/base.xls", ".xlsm", "/r/base.xlsm"},
      {"/r/base", ".*", "/r/base.*"},
      {"a.b/c", ".x", "a.b/c.x"},
      {"f.txt", "", "f"},
  };
  for (const auto& Case : Cases) EXPECT_EQ(ChangeFileExt(Case[0], Case[1]), Case[2]) << Case[0];
}

TEST(Files, TrailingDelimiterIsAddedOrDroppedOnce) {
  // At most one delimiter is at stake: "/a//" is left alone by the first call and becomes "/a/" by
  // the second.
  const char* const Cases[][3] = {
      // name, included, excluded
      {"", "/", ""},
      {"/", "/", ""},
      {"/a", "/a/", "/a"},
      {"/a/", "/a/", "/a"},
      {"/a//", "/a//", "/a/"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(IncludeTrailingPathDelimiter(Case[0]), Case[1]) << Case[0];
    EXPECT_EQ(ExcludeTrailingPathDelimiter(Case[0]), Case[2]) << Case[0];
  }
}

class FilesOnDisk : public testing::Test {
protected:
  void SetUp() override {
    FOldDir = GetCurrentDir();
    // mkdtemp writes the generated name into this array, so it cannot be a string literal.
    char Pattern[] = "/tmp/files_test.XXXXXX";
    ASSERT_NE(::mkdtemp(Pattern), nullptr);
    ASSERT_TRUE(SetCurrentDir(Pattern));
    // Takes the spelling that GetCurrentDir returns, since the ExpandFileName results are compared
    // with it; Pattern can differ when /tmp is a symbolic link.
    FDir = GetCurrentDir();
  }
  void TearDown() override {
    // Leaves the folder before deleting it, so that the next test starts in a directory that
    // exists.
    SetCurrentDir(FOldDir);
    std::filesystem::remove_all(FDir);
    SetHostExecutableName("");
  }
  String Touch(const String& Name) const {
    const String FileName = FDir + "/" + Name;
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(FileName) << "x";
    return FileName;
  }

  String FOldDir;
  String FDir;
};

TEST_F(FilesOnDisk, ExpandFileNameResolvesTheTextAgainstTheCurrentDirectory) {
  // The third row climbs out of FDir and back in by its own name. A trailing delimiter in the
  // input is kept, and ".." at the root stays at the root.
  const std::pair<String, String> Cases[] = {
      {"x.txt", FDir + "/x.txt"},
      {"./d/", FDir + "/d/"},
      {"../" + ExtractFileName(FDir) + "/y", FDir + "/y"},
      {"/a/./b/../c", "/a/c"},
      {"//a//b/", "/a/b/"},
      {"/a/.", "/a"},
      {"/..", "/"},
      {"", ""},
  };
  for (const auto& [Name, Expanded] : Cases) EXPECT_EQ(ExpandFileName(Name), Expanded) << Name;
}

TEST_F(FilesOnDisk, ExistenceTellsFilesFromDirectories) {
  const String File = Touch("a.txt");
  const String Fifo = FDir + "/pipe";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  EXPECT_TRUE(FileExists(File));
  EXPECT_TRUE(FileExists(Fifo));
  EXPECT_FALSE(FileExists(FDir));
  EXPECT_FALSE(FileExists(FDir + "/missing"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(FDir));
  EXPECT_TRUE(DirectoryExists(FDir + "/"));
  EXPECT_FALSE(DirectoryExists(File));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST_F(FilesOnDisk, FoldersAreMadeOneLevelOrWithAllParents) {
  // Fails for want of the parent "/p"; the third call fails because "/p" is there by then.
  // ForceDirectories differs: an existing folder counts as success.
  EXPECT_FALSE(CreateDir(FDir + "/p/q"));
  EXPECT_TRUE(CreateDir(FDir + "/p"));
  EXPECT_FALSE(CreateDir(FDir + "/p"));

  EXPECT_TRUE(ForceDirectories(FDir + "/r/s/t/"));
  EXPECT_TRUE(DirectoryExists(FDir + "/r/s/t"));
  EXPECT_TRUE(ForceDirectories(FDir + "/r/s"));
  EXPECT_TRUE(ForceDirectories("rel/sub"));
  EXPECT_TRUE(DirectoryExists(FDir + "/rel/sub"));
  EXPECT_TRUE(ForceDirectories("/"));

  const String File = Touch("plain");
  EXPECT_FALSE(ForceDirectories(File + "/below"));
  try {
    ForceDirectories("");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& Error) {
    EXPECT_EQ(Error.Message(), "Unable to create directory");
  }
}

TEST_F(FilesOnDisk, DeleteAndRenameAnswerWhetherTheyDidIt) {
  const String A = Touch("a");
  const String B = Touch("b");
  // An existing target is refused, unlike the POSIX rename call, which would replace it.
  EXPECT_FALSE(RenameFile(A, B));
  EXPECT_TRUE(FileExists(A));
  EXPECT_TRUE(RenameFile(A, FDir + "/c"));
  EXPECT_FALSE(FileExists(A));
  EXPECT_FALSE(RenameFile(A, FDir + "/d"));

  EXPECT_TRUE(DeleteFile(FDir + "/c"));
  EXPECT_FALSE(DeleteFile(FDir + "/c"));
  EXPECT_FALSE(DeleteFile(FDir));
}

TEST_F(FilesOnDisk, HostExecutableNameIsTheRunningProgramUnlessReplaced) {
  const String Real = HostExecutableName();
  EXPECT_EQ(ExtractFileName(Real), "rtl_tests");
  EXPECT_EQ(Real.front(), PathDelim);
  EXPECT_TRUE(FileExists(Real));

  SetHostExecutableName(FDir + "/console/kelvarin");
  EXPECT_EQ(ExtractFilePath(HostExecutableName()), FDir + "/console/");
  SetHostExecutableName("");
  EXPECT_EQ(HostExecutableName(), Real);
}

}  // namespace
