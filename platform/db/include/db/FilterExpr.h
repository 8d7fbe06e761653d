#pragma once
// The client-side filter language of data sets.
//
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | comparison
//   comparison := operand [ ( "=" | "<>" | "<" | ">" | "<=" | ">=" | LIKE ) operand ]
//   operand    := "(" expression ")" | field name | 'text' | number
//
// Keywords and field names are case-insensitive; blanks may stand around
// every token. A text literal doubles a quote inside it ('O''Neil'); a number
// is plain decimal notation with "." ("12", "-3", "1.5"). LIKE matches the
// text of its left side against the pattern on its right: "%" stands for any
// run of characters, "_" for one character.
//
// A comparison of a text field with a text compares texts. A numeric,
// Boolean (True is 1, False 0) or date field compares as a number; a text
// literal compared with it is read as a number (for dates as a date or date
// and time in the locale's format, for Booleans "True"/"False" too). A
// comparison or LIKE with a Null operand is unknown, and unknown rows do not
// pass (NOT unknown stays unknown), as in SQL.
#include <functional>
#include <memory>

#include "rtl/Types.h"

class TField;

enum TFilterOption : unsigned { foCaseInsensitive = 1 };
using TFilterOptions = unsigned;

class TFilterExpr {
public:
  // Parses Text; a blank text is the empty filter, which every row passes.
  // A malformed text raises EDatabaseError
  // "Error in filter expression "<Text>": <reason> at position <n>".
  explicit TFilterExpr(const String& Text);
  ~TFilterExpr();
  TFilterExpr(const TFilterExpr&) = delete;
  TFilterExpr& operator=(const TFilterExpr&) = delete;

  const String& Text() const { return FText; }
  bool IsEmpty() const { return !FRoot; }

  // Resolves every field name through FindField (nil when there is no such
  // field). An unknown name raises EDatabaseError "Field 'X' not found";
  // operands that cannot be compared raise EDatabaseError naming the text.
  // Until it succeeds the expression cannot be evaluated.
  void Bind(const std::function<TField*(const String& Name)>& FindField);

  // Whether the row the bound fields now read passes.
  bool Matches(TFilterOptions Options) const;

  struct TNode;

private:
  String FText;
  std::unique_ptr<TNode> FRoot;
  bool FBound = false;
};
