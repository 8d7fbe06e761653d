#include "uBaseFormSettings.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TAddStep {
  const char* Address;
  const char* FileName;
  Integer Index;  // the index Add answers
};

struct TQueueCase {
  const char* Name;
  std::vector<TAddStep> Steps;
  // "address: comma text" per address, in queue order.
  std::vector<String> Expected;
};

std::vector<String> Contents(const TFilesForEMail& Queue) {
  std::vector<String> Lines;
  for (Integer I = 0; I < Queue.GetCount(); ++I)
    Lines.push_back(Queue.GetAddress(I) + ": " + Queue.GetFilesCommaText(I));
  return Lines;
}

class QueueAdd : public testing::TestWithParam<TQueueCase> {};

TEST_P(QueueAdd, KeepsOneSortedFileSetPerAddress) {
  TFilesForEMail Queue;
  for (const TAddStep& Step : GetParam().Steps)
    EXPECT_EQ(Queue.Add(Step.Address, Step.FileName), Step.Index)
        << Step.Address << " + " << Step.FileName;
  EXPECT_EQ(Contents(Queue), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueAdd,
    testing::Values(
        TQueueCase{"CaseOfAnAddressIsKeptAsFirstWritten",
                   {{"ann@mail.ru", "F1.xls", 0},
                    {"ANN@MAIL.RU", "F2.xls", 0},
                    {"ann@mail.ru", "F1.xls", 0}},
                   {"ann@mail.ru: F1.xls,F2.xls"}},
        TQueueCase{"FileNamesDifferingInCaseAreOneFile",
                   {{"ann@mail.ru", "b.xls", 0},
                    {"ann@mail.ru", "B.XLS", 0},
                    {"ann@mail.ru", "a.xls", 0}},
                   {"ann@mail.ru: a.xls,b.xls"}},
        TQueueCase{"AnEmptyFileNameQueuesTheAddressAlone",
                   {{"bob@mail.ru", "", 0}}, {"bob@mail.ru: "}},
        TQueueCase{"AFileJoinsAnAddressQueuedAlone",
                   {{"bob@mail.ru", "", 0}, {"bob@mail.ru", "R.xls", 0}, {"bob@mail.ru", "", 0}},
                   {"bob@mail.ru: R.xls"}},
        TQueueCase{"AnAddressSortingBeforeMovesTheOthers",
                   {{"bob@mail.ru", "R.xls", 0},
                    {"ann@mail.ru", "S.xls", 0},
                    {"bob@mail.ru", "T.xls", 1}},
                   {"ann@mail.ru: S.xls", "bob@mail.ru: R.xls,T.xls"}},
        TQueueCase{"NamesWithBlanksOrQuotesAreQuoted",
                   {{"ann@mail.ru", "/rep/Отчёт за март.xls", 0},
                    {"ann@mail.ru", "/rep/a\"b.xls", 0}},
                   {"ann@mail.ru: \"/rep/a\"\"b.xls\",\"/rep/Отчёт за март.xls\""}}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST(QueueDelete, RemovesOnlyAnAddressInTheList) {
  TFilesForEMail Queue;
  Queue.Add("ann@mail.ru", "A.xls");
  Queue.Add("bob@mail.ru", "B.xls");
  Queue.Add("cat@mail.ru", "C.xls");
  EXPECT_FALSE(Queue.Delete(Queue.GetCount()));
  EXPECT_FALSE(Queue.Delete(-1));
  EXPECT_EQ(Queue.GetCount(), 3);

  EXPECT_TRUE(Queue.Delete(1));
  EXPECT_EQ(Contents(Queue), (std::vector<String>{"ann@mail.ru: A.xls", "cat@mail.ru: C.xls"}));
  // A deleted address comes back with a fresh file set.
  Queue.Add("BOB@mail.ru", "");
  EXPECT_EQ(Queue.GetFilesCommaText(1), "");

  Queue.Clear();
  EXPECT_EQ(Queue.GetCount(), 0);
  EXPECT_THROW(Queue.GetAddress(0), EListError);
  EXPECT_THROW(Queue.GetFilesCommaText(0), EListError);
}

// Prepared report files in a folder of their own.
class QueuePrune : public testing::Test {
protected:
  void SetUp() override {
    Folder = std::filesystem::path(testing::TempDir()) /
             ("queue-" + String(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  // The path of a report file, written to disk when Present.
  String Report(const String& Name, bool Present) {
    const String Path = (Folder / Name).string();
    if (Present) std::ofstream(Path) << "report";
    return Path;
  }

  std::filesystem::path Folder;
};

TEST_F(QueuePrune, DropsExactlyTheAddressesWhoseFilesAreAllGone) {
  TFilesForEMail Queue;
  Queue.Add("a-kept@mail.ru", Report("kept.xls", true));
  Queue.Add("b-gone@mail.ru", Report("gone 1.xls", false));
  Queue.Add("c-gone@mail.ru", Report("gone 2.xls", false));
  Queue.Add("c-gone@mail.ru", Report("gone 3.xls", false));
  Queue.Add("d-blank@mail.ru", "");
  Queue.Add("e-mixed@mail.ru", Report("gone 4.xls", false));
  Queue.Add("e-mixed@mail.ru", Report("still here.xls", true));
  Queue.Add("f-gone@mail.ru", Report("gone 5.xls", false));

  DropAddressesWithoutFiles(Queue);

  std::vector<String> Left;
  for (Integer I = 0; I < Queue.GetCount(); ++I) Left.push_back(Queue.GetAddress(I));
  EXPECT_EQ(Left, (std::vector<String>{"a-kept@mail.ru", "d-blank@mail.ru", "e-mixed@mail.ru"}));
  EXPECT_EQ(Queue.GetFilesCommaText(2),
            "\"" + Report("gone 4.xls", false) + "\",\"" + Report("still here.xls", false) + "\"")
      << "an address keeps all its files while one of them exists";
}

}  // namespace
