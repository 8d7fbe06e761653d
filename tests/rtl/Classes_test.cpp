/*
 * Exercises the string lists, pointer lists, object lists and collections: how they read and write
 * text, sort, look up names, report bad indexes and free what they own. Parameterized suites cover
 * the text formats, each pairing a text with its lines. Ownership is observed through objects that
 * log their name when destroyed, so the log shows both what was freed and in which order.
 * ExpectRaises checks the exception type together with its exact message.
 */
#include "rtl/Classes.h"

#include <gtest/gtest.h>

#include <functional>

#include "rtl/Strings.h"

namespace {

using TLines = std::vector<String>;

// Copies the lines into a vector, so a single comparison covers their number, order and content.
TLines LinesOf(const TStrings& Strings) {
  TLines Result;
  for (Integer I = 0; I < Strings.Count(); ++I) Result.push_back(Strings.Strings(I));
  return Result;
}

void Fill(TStrings& Strings, const TLines& Lines) {
  Strings.Clear();
  for (const String& Line : Lines) Strings.Add(Line);
}

// An object that writes its name into a log when it is freed.
class TTracked : public TObject {
public:
  // The log is held by reference and written on destruction, so it has to be declared before the
  // tracked objects and before a list that owns them.
  TTracked(String Name, TLines& Log) : FName(std::move(Name)), FLog(Log) {}
  ~TTracked() override { FLog.push_back(FName); }

private:
  String FName;
  TLines& FLog;
};

// Only E and classes derived from it are caught. Another exception type leaves the function and
// fails the test through the framework.
template <class E>
void ExpectRaises(const std::function<void()>& Action, const String& Message) {
  try {
    Action();
    ADD_FAILURE() << "no exception, expected: " << Message;
  } catch (const E& Error) {
    EXPECT_EQ(Error.Message(), Message);
  }
}

// --- comma text and delimited text -----------------------------------------

struct TCommaCase {
  TLines Lines;
  String Text;
};

class CommaTextRoundTrip : public testing::TestWithParam<TCommaCase> {};

TEST_P(CommaTextRoundTrip, WritesTheTextAndReadsTheLinesBack) {
  TStringList List;
  Fill(List, GetParam().Lines);
  EXPECT_EQ(List.CommaText(), GetParam().Text);

  TStringList Back;
  Back.SetCommaText(List.CommaText());
  EXPECT_EQ(LinesOf(Back), GetParam().Lines);
}

// A line is quoted when it holds a blank, a tab, a comma or a quote, and inner quotes are doubled.
// A list with one empty line is written as two quotes, since an empty text already stands for a
// list without lines; between other lines an empty one needs no quotes, as in x,,y.
INSTANTIATE_TEST_SUITE_P(
    Classes, CommaTextRoundTrip,
    testing::Values(TCommaCase{{}, ""}, TCommaCase{{""}, "\"\""}, TCommaCase{{"a", "b"}, "a,b"},
                    TCommaCase{{"a b"}, "\"a b\""}, TCommaCase{{"a,b", "c"}, "\"a,b\",c"},
                    TCommaCase{{"say \"hi\""}, "\"say \"\"hi\"\"\""},
                    TCommaCase{{"tab\there"}, "\"tab\there\""},
                    TCommaCase{{"Отчёт за май.xls", "b"}, "\"Отчёт за май.xls\",b"},
                    TCommaCase{{"x", "", "y"}, "x,,y"}, TCommaCase{{"a", ""}, "a,"},
                    TCommaCase{{"", "b"}, ",b"}, TCommaCase{{" lead"}, "\" lead\""}));

// Shared by the comma text and plain text suites, which split the same kind of input by different
// rules.
struct TSplitCase {
  String Text;
  TLines Lines;
};

class CommaTextSplit : public testing::TestWithParam<TSplitCase> {};

TEST_P(CommaTextSplit, SplitsAtCommasAndBlanksWithQuotesGrouping) {
  TStringList List;
  // A line already present shows that setting the text replaces the content and does not append to
  // it.
  List.Add("old");
  List.SetCommaText(GetParam().Text);
  EXPECT_EQ(LinesOf(List), GetParam().Lines);
}

// Blanks separate lines like commas do, but blanks around a comma add nothing. A comma with
// nothing after it gives a last empty line. A closing quote ends its line even without a
// separator, so "a b"c gives two lines, and an unclosed quote takes the rest. The explicit length
// of 5 keeps the zero character inside the String; reading stops there and c is lost.
INSTANTIATE_TEST_SUITE_P(
    Classes, CommaTextSplit,
    testing::Values(TSplitCase{"", {}}, TSplitCase{"   ", {}}, TSplitCase{"a b", {"a", "b"}},
                    TSplitCase{"  a ,  b  ", {"a", "b"}}, TSplitCase{"a, ,b", {"a", "", "b"}},
                    TSplitCase{"\"a\"\"b\",c", {"a\"b", "c"}}, TSplitCase{"\"a b\"c", {"a b", "c"}},
                    TSplitCase{"\"unclosed text", {"unclosed text"}}, TSplitCase{"\"\"", {""}},
                    TSplitCase{"a,", {"a", ""}}, TSplitCase{String("a,b\0c", 5), {"a", "b"}},
                    TSplitCase{"x\r\ny", {"x", "y"}}));

TEST(Classes, DelimitedTextUsesItsOwnDelimiterAndQuote) {
  TStringList List;
  List.SetDelimiter(';');
  List.SetQuoteChar('\'');
  // Quoting follows the chosen characters: c,d stays bare because the comma no longer separates,
  // e;f is quoted for its delimiter, and the quote in it's is doubled.
  Fill(List, {"a@b.ru", "c,d", "it's", "e;f"});
  EXPECT_EQ(List.DelimitedText(), "a@b.ru;c,d;'it''s';'e;f'");
  // Comma text keeps its own delimiter and quote whatever is set.
  EXPECT_EQ(List.CommaText(), "a@b.ru,\"c,d\",it's,e;f");

  // The comma is ordinary text here, so q,r stays one line.
  List.SetDelimitedText("x@y.ru;'z w';q,r");
  EXPECT_EQ(LinesOf(List), (TLines{"x@y.ru", "z w", "q,r"}));
}

// --- text -------------------------------------------------------------------

TEST(Classes, TextEndsEveryLineWithCrLf) {
  TStringList List;
  Fill(List, {"select *", "", "from dual"});
  EXPECT_EQ(List.Text(), "select *\r\n\r\nfrom dual\r\n");
  List.Clear();
  EXPECT_EQ(List.Text(), "");
}

class TextSplit : public testing::TestWithParam<TSplitCase> {};

TEST_P(TextSplit, CutsAtCrLfOrCrLfWithoutAFinalEmptyLine) {
  TStringList List;
  List.Add("old");
  List.SetText(GetParam().Text);
  EXPECT_EQ(LinesOf(List), GetParam().Lines);
}

// CR LF counts as one break but LF CR as two, so a\n\rb has an empty line in the middle. A break
// at the very end adds no further line, while a text made of one break is one empty line. Blanks
// and tabs are kept.
INSTANTIATE_TEST_SUITE_P(
    Classes, TextSplit,
    testing::Values(TSplitCase{"", {}}, TSplitCase{"a", {"a"}}, TSplitCase{"a\r\nb", {"a", "b"}},
                    TSplitCase{"a\nb\n", {"a", "b"}}, TSplitCase{"a\rb\r\n", {"a", "b"}},
                    TSplitCase{"a\r\n\r\nb", {"a", "", "b"}}, TSplitCase{"\r\n", {""}},
                    TSplitCase{"a\n\rb", {"a", "", "b"}}, TSplitCase{" a \t", {" a \t"}},
                    TSplitCase{String("a\nb\0c", 5), {"a", "b"}}));

// --- sorted lists -------------------------------------------------------------

struct TDuplicatesCase {
  TDuplicates Duplicates;
  TLines Lines;
};

class SortedDuplicates : public testing::TestWithParam<TDuplicatesCase> {};

// Adding "B" to a and b either answers the place of the existing b (dupIgnore) or puts the new
// line in front of its equal (dupAccept). In both cases the returned index must point at a line
// equal to b when case is ignored.
TEST_P(SortedDuplicates, EqualLinesIgnoringCaseFollowTheRule) {
  TStringList List;
  List.SetSorted(true);
  List.SetDuplicates(GetParam().Duplicates);
  List.Add("b");
  List.Add("a");
  const Integer Index = List.Add("B");
  EXPECT_EQ(LinesOf(List), GetParam().Lines);
  EXPECT_TRUE(AnsiSameText(List.Strings(Index), "b"));
}

INSTANTIATE_TEST_SUITE_P(Classes, SortedDuplicates,
                         testing::Values(TDuplicatesCase{dupIgnore, {"a", "b"}},
                                         TDuplicatesCase{dupAccept, {"a", "B", "b"}}));

TEST(Classes, SortedListRefusesDuplicatesWithDupError) {
  TStringList List;
  List.SetSorted(true);
  List.SetDuplicates(dupError);
  List.Add("ёлка");
  // The comparison ignores case for Cyrillic letters too, and the refused line must not have been
  // stored.
  ExpectRaises<EListError>([&] { List.Add("ЁЛКА"); }, "String list does not allow duplicates");
  EXPECT_EQ(List.Count(), 1);
}

TEST(Classes, SortedAddAnswersTheSortedPlaceAndFindSearchesIt) {
  TStringList List;
  List.SetSorted(true);
  // Each result is the place at the time of the call: alpha moves Delta to 1, charlie then goes
  // between them at 1, and Bravo takes 1 and moves charlie to 2.
  EXPECT_EQ(List.Add("Delta"), 0);
  EXPECT_EQ(List.Add("alpha"), 0);
  EXPECT_EQ(List.Add("charlie"), 1);
  EXPECT_EQ(List.Add("Bravo"), 1);
  EXPECT_EQ(LinesOf(List), (TLines{"alpha", "Bravo", "charlie", "Delta"}));

  Integer Index = -1;
  EXPECT_TRUE(List.Find("CHARLIE", Index));
  EXPECT_EQ(Index, 2);
  // After a miss Index must be the place where the text would go: bz sorts after Bravo at 1 and
  // before charlie at 2.
  EXPECT_FALSE(List.Find("bz", Index));
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(List.IndexOf("delta"), 3);
  EXPECT_EQ(List.IndexOf("echo"), -1);
}

// Writing at a chosen place could break the order that the search relies on, so both calls must
// raise, even though index 0 exists.
TEST(Classes, SortedListRefusesPlacedWrites) {
  TStringList List;
  List.SetSorted(true);
  List.Add("a");
  ExpectRaises<EListError>([&] { List.Insert(0, "b"); }, "Operation not allowed on sorted list");
  ExpectRaises<EListError>([&] { List.SetStrings(0, "b"); },
                           "Operation not allowed on sorted list");
}

TEST(Classes, CaseSensitiveListTellsCaseApart) {
  TStringList List;
  Fill(List, {"Abc", "abc"});
  // Ignoring case, the first of two equal lines is found, here Abc at 0.
  EXPECT_EQ(List.IndexOf("ABC"), 0);
  List.SetCaseSensitive(true);
  EXPECT_EQ(List.IndexOf("ABC"), -1);
  EXPECT_EQ(List.IndexOf("abc"), 1);

  List.SetSorted(true);
  List.SetDuplicates(dupIgnore);
  // Duplicates are ignored, but with case sensitivity on ABC equals neither Abc nor abc, so it is
  // added as a third line.
  List.Add("ABC");
  EXPECT_EQ(List.Count(), 3);
}

TEST(Classes, SwitchingSortedOnSortsAndKeepsObjectsWithTheirLines) {
  TStringList List;
  TLines Log;
  TTracked One("one", Log);
  TTracked Two("two", Log);
  // This list does not own its objects, so it may point at objects that live on the stack.
  List.AddObject("Zeta", &One);
  List.AddObject("alpha", &Two);
  List.SetSorted(true);
  EXPECT_EQ(LinesOf(List), (TLines{"alpha", "Zeta"}));
  EXPECT_EQ(List.Objects(0), &Two);
  EXPECT_EQ(List.Objects(1), &One);
}

// --- name=value ---------------------------------------------------------------

TEST(Classes, NamesAndValuesReadTheLinesBeforeAndAfterTheFirstEqualSign) {
  TStringList List;
  // Only the first equal sign splits a line, so Expr has the value a=b. A line without the sign
  // has an empty name and cannot be found by name.
  Fill(List, {"plain", "QUERYNAME=1", "Expr=a=b", "Пусто="});
  EXPECT_EQ(List.IndexOfName("queryname"), 1);
  EXPECT_EQ(List.IndexOfName("plain"), -1);
  EXPECT_EQ(List.IndexOfName("пусто"), 3);
  EXPECT_EQ(List.Names(0), "");
  EXPECT_EQ(List.Names(2), "Expr");
  EXPECT_EQ(List.Values("EXPR"), "a=b");
  // An empty value and a missing name both read as empty text; IndexOfName tells them apart.
  EXPECT_EQ(List.Values("Пусто"), "");
  EXPECT_EQ(List.Values("missing"), "");
}

TEST(Classes, SetValuesReplacesAddsAndDeletes) {
  TStringList List;
  Fill(List, {"A=1", "B=2"});
  // The whole line is rewritten, so the name takes the spelling of the call and A=1 becomes a=10.
  List.SetValues("a", "10");
  List.SetValues("C", "3");
  // Setting an empty value deletes the line, and for a name that is not there it adds nothing.
  List.SetValues("B", "");
  List.SetValues("missing", "");
  EXPECT_EQ(LinesOf(List), (TLines{"a=10", "C=3"}));

  TStringList Sorted;
  Sorted.SetSorted(true);
  // A new name must go in through a sorted add, because a sorted list refuses writes at a given
  // place.
  Sorted.SetValues("k", "v");
  EXPECT_EQ(LinesOf(Sorted), (TLines{"k=v"}));
}

// --- objects and ownership ----------------------------------------------------

TEST(Classes, StringListFreesObjectsOnlyWhenItOwnsThem) {
  TLines Log;
  {
    TStringList List;
    List.AddObject("kept", new TTracked("kept", Log));
    // The pointer is fetched before the line is deleted; the list does not free the object, so the
    // test has to.
    TObject* Kept = List.Objects(0);
    List.Delete(0);
    EXPECT_TRUE(Log.empty());
    delete Kept;
  }
  Log.clear();
  {
    TStringList List(true);
    List.AddObject("a", new TTracked("a", Log));
    List.AddObject("b", new TTracked("b", Log));
    List.AddObject("c", new TTracked("c", Log));
    List.AddObject("d", new TTracked("d", Log));
    List.SetStrings(0, "renamed");  // the object stays with its line
    List.Delete(1);
    EXPECT_EQ(Log, (TLines{"b"}));
    List.Clear();
    // Clear frees from the first line to the last: after b come a, c and d.
    EXPECT_EQ(Log, (TLines{"b", "a", "c", "d"}));
    // Left in the list on purpose, so that the destructor has an object to free at the end of the
    // scope.
    List.AddObject("e", new TTracked("e", Log));
  }
  EXPECT_EQ(Log.back(), "e");
}

TEST(Classes, IgnoredDuplicateLeavesTheObjectWithTheCaller) {
  TLines Log;
  TStringList List(true);
  List.SetSorted(true);
  List.AddObject("x", new TTracked("first", Log));
  // This object lives on the stack. If the owning list took it despite ignoring the line, it would
  // later free memory that was not allocated with new.
  TTracked Second("second", Log);
  EXPECT_EQ(List.AddObject("X", &Second), 0);
  EXPECT_NE(List.Objects(0), &Second);
}

TEST(Classes, AssignCopiesLinesAndObjects) {
  TStringList Source;
  TLines Log;
  TTracked Object("o", Log);
  Source.AddObject("one", &Object);
  Source.Add("two");
  TStringList Target;
  Target.Add("old");
  Target.Assign(&Source);
  EXPECT_EQ(LinesOf(Target), (TLines{"one", "two"}));
  // The pointer itself is copied, so both lists now refer to the same object.
  EXPECT_EQ(Target.Objects(0), &Object);

  ExpectRaises<EConvertError>([&] { Target.Assign(nullptr); },
                              "Cannot assign a nil to a TStringList");
  TCollection Collection(nullptr);
  ExpectRaises<EConvertError>([&] { Target.Assign(&Collection); },
                              "Cannot assign a TCollection to a TStringList");
}

// --- index errors -------------------------------------------------------------

TEST(Classes, BadIndexesRaiseTheListIndexError) {
  TList List;
  List.Add(nullptr);
  TStringList Strings;
  Strings.Add("a");
  TCollection Collection(&CollectionItemClass<TCollectionItem>);
  Collection.Add();
  // Every container holds one element, so 1 is the first bad index for reading. Insert accepts an
  // index equal to the count, which makes 2 its first bad one.
  const std::vector<std::pair<std::function<void()>, String>> Cases = {
      {[&] { List.Items(1); }, "List index out of bounds (1)"},
      {[&] { List.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { List.Insert(2, nullptr); }, "List index out of bounds (2)"},
      {[&] { Strings.Strings(1); }, "List index out of bounds (1)"},
      {[&] { Strings.Objects(-1); }, "List index out of bounds (-1)"},
      {[&] { Strings.Insert(2, "x"); }, "List index out of bounds (2)"},
      {[&] { Strings.Delete(5); }, "List index out of bounds (5)"},
      {[&] { Collection.Items(1); }, "List index out of bounds (1)"},
  };
  for (const auto& [Action, Message] : Cases) ExpectRaises<EListError>(Action, Message);
}

// --- pointer and object lists ---------------------------------------------------

TEST(Classes, ListKeepsPointersInPlace) {
  int A = 0, B = 0, C = 0;
  TList List;
  List.Add(&A);
  List.Add(&C);
  List.Insert(1, &B);
  // Inserting at the count appends, giving A, B, C, A. Remove then takes out only the first A and
  // answers its old index, leaving the other one at 2.
  List.Insert(3, &A);
  EXPECT_EQ(List.IndexOf(&A), 0);
  EXPECT_EQ(List.Remove(&A), 0);
  EXPECT_EQ(List.IndexOf(&A), 2);
  EXPECT_EQ(List.Remove(&B), 0);
  EXPECT_EQ(List.Remove(&B), -1);
  EXPECT_EQ(List.Items(0), &C);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
}

TEST(Classes, ObjectListFreesWhatLeavesItWhenOwning) {
  TLines Log;
  {
    // Without an argument the list owns its objects. Delete, Remove and replacing an item each
    // free the object that leaves.
    TObjectList List;
    for (const char* Name : {"a", "b", "c", "d", "e"}) List.Add(new TTracked(Name, Log));
    List.Delete(0);
    List.Remove(List.Items(0));
    List.SetItems(0, new TTracked("c2", Log));
    EXPECT_EQ(Log, (TLines{"a", "b", "c"}));
    List.Clear();
    // Clear frees from the last item to the first, the opposite of the owning string list: c2, d,
    // e are logged as e, d, c2.
    EXPECT_EQ(Log, (TLines{"a", "b", "c", "e", "d", "c2"}));
    List.Add(new TTracked("last", Log));
  }
  EXPECT_EQ(Log.back(), "last");

  Log.clear();
  TTracked Held("held", Log);
  {
    // With ownership off, neither Delete nor the destructor may free Held.
    TObjectList List(false);
    List.Add(&Held);
    List.Delete(0);
    List.Add(&Held);
  }
  EXPECT_TRUE(Log.empty());
}

// --- collections ----------------------------------------------------------------

class TNamedItem : public TCollectionItem {
public:
  explicit TNamedItem(TCollection* Collection) : TCollectionItem(Collection) {}
  ~TNamedItem() override {
    if (Log) Log->push_back(Name);
  }
  String Name;
  TLines* Log = nullptr;
};

TEST(Classes, CollectionMakesItemsOfItsClassWithIdsNeverReused) {
  TCollection Collection(&CollectionItemClass<TNamedItem>);
  auto* First = dynamic_cast<TNamedItem*>(Collection.Add());
  ASSERT_NE(First, nullptr);
  Collection.Add();
  TCollectionItem* Third = Collection.Add();
  EXPECT_EQ(First->Collection(), &Collection);
  EXPECT_EQ(Third->Index(), 2);

  // Removing the middle item shifts the third one from index 2 to 1 but leaves its ID at 2. The
  // next item gets ID 3, so an ID can outlast changes of position.
  Collection.Delete(1);
  EXPECT_EQ(Collection.Count(), 2);
  EXPECT_EQ(Collection.Items(1), Third);
  EXPECT_EQ(Third->Index(), 1);
  EXPECT_EQ(Collection.Add()->ID(), 3);
  EXPECT_EQ((std::vector<Integer>{First->ID(), Third->ID()}), (std::vector<Integer>{0, 2}));
}

TEST(Classes, DestroyedItemLeavesItsCollectionAndTheCollectionFreesLastFirst) {
  TLines Log;
  {
    TCollection Collection(&CollectionItemClass<TNamedItem>);
    for (const char* Name : {"a", "b", "c"}) {
      auto* Item = static_cast<TNamedItem*>(Collection.Add());
      Item->Name = Name;
      Item->Log = &Log;
    }
    // Deleting an item directly takes it out of its collection, so the collection does not free it
    // again. The two left are freed last first, which logs c and then a.
    delete Collection.Items(1);
    EXPECT_EQ(Collection.Count(), 2);
    EXPECT_EQ(Log, (TLines{"b"}));
    auto* Free = new TNamedItem(nullptr);
    EXPECT_EQ(Free->Index(), -1);
    delete Free;
  }
  EXPECT_EQ(Log, (TLines{"b", "c", "a"}));
}

}  // namespace
