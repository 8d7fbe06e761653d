/*
 * Parses a filter text into a tree of conditions, ties its names to fields and evaluates it
 * against the fields' current values. The constructor does the parsing, with one token of
 * lookahead and a method per level of precedence. Bind must follow before Matches: it looks up the
 * fields, checks that both sides of a comparison can be compared and converts text literals once,
 * not at each evaluation. Matches then walks the tree with three-valued logic, in which a null
 * operand makes a comparison unknown, and accepts only a result that is true. Syntax,
 * unknown-field and type errors are raised as EDatabaseError.
 */
#include "db/FilterExpr.h"

#include <algorithm>
#include <cstdlib>

#include "db/DatabaseError.h"
#include "db/Fields.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "rtl/Variant.h"

namespace {

enum class TCompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// How an operand takes part in a comparison.
enum class TCategory { Text, Number, Boolean, Date, Unusable };

// Decides which types may meet in a comparison. Types that fall to Unusable, such as blobs, are
// refused by Bind, so evaluation never sees them.
TCategory CategoryOf(TFieldType Type) {
  switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return TCategory::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return TCategory::Number;
    case ftBoolean: return TCategory::Boolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return TCategory::Date;
    default: return TCategory::Unusable;
  }
}

enum class TTruth { False, True, Unknown };

// Unknown stays Unknown: a null is no more outside a condition than inside it.
TTruth Not(TTruth T) {
  return T == TTruth::Unknown ? T : T == TTruth::True ? TTruth::False : TTruth::True;
}

// "%" matches any run, "_" one character; backtracks to the last "%".
bool LikeMatches(const std::u32string& S, const std::u32string& P) {
  size_t I = 0, J = 0, StarJ = std::u32string::npos, StarI = 0;
  while (I < S.size()) {
    // The test against "%" keeps a percent sign in the text from using up the wildcard as if it
    // were an ordinary character.
    if (J < P.size() && (P[J] == U'_' || (P[J] != U'%' && P[J] == S[I]))) {
      ++I;
      ++J;
    } else if (J < P.size() && P[J] == U'%') {
      // Remembers the place of the wildcard and lets it match nothing at first.
      StarJ = J++;
      StarI = I;
    } else if (StarJ != std::u32string::npos) {
      // Lets the last "%" take one more character and tries the rest again. For "abcbd" against
      // "a%bd", "b" matches at once but "c" is not "d"; the wildcard then grows to "bc" and the
      // final "bd" fits. Earlier wildcards never need another try.
      J = StarJ + 1;
      I = ++StarI;
    } else {
      return false;
    }
  }
  while (J < P.size() && P[J] == U'%') ++J;
  // The text is used up; only trailing "%" signs, skipped above, may remain in the pattern.
  return J == P.size();
}

}  // namespace

struct TFilterExpr::TNode {
  // The order matters: IsCondition takes everything up to Like as a condition and the rest as
  // operands, so a new kind must go on its proper side.
  enum TKind { Or, And, NotOp, Compare, Like, Field, Text, Number } Kind;
  Integer Position;  // 1-based character position in the filter text
  Integer Depth = 1;  // levels down to the deepest operand
  std::unique_ptr<TNode> Left, Right;
  TCompareOp Op = TCompareOp::Equal;
  String Name;  // the field name, or the text of a literal
  long double Value = 0;  // a number literal, or a text literal read as a number
  // Set by Bind and not owned; the field has to outlive its use here, or Bind must be called
  // again.
  TField* BoundField = nullptr;
  // Chosen by Bind for a Compare node: true compares numbers, false compares texts.
  bool NumericCompare = false;

  bool IsCondition() const { return Kind <= Like; }
};

namespace {

using TNode = TFilterExpr::TNode;

enum class TTok { End, Name, Text, Number, LParen, RParen, Op, And, Or, Not, Like };

// For a text literal, Text holds the value without quotes; for other tokens it is the source as
// written.
struct TToken {
  TTok Kind = TTok::End;
  String Text;
  TCompareOp Op = TCompareOp::Equal;
  Integer Position = 0;
};

bool IsNameStart(unsigned char C) {
  // Bytes from 0x80 up belong to multi-byte UTF-8 characters, so accented and non-Latin letters
  // can be used in field names without decoding.
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C >= 0x80;
}
bool IsDigit(unsigned char C) { return C >= '0' && C <= '9'; }
// Digits, "$" and "#" may follow but not begin a name, which leaves a leading digit to mean a
// number.
bool IsNameChar(unsigned char C) { return IsNameStart(C) || IsDigit(C) || C == '$' || C == '#'; }

class TParser {
public:
  // Reads the first token at once, so that FTok holds the next unused token whenever a parsing
  // method starts. The text is kept by reference and must outlive the parser.
  explicit TParser(const String& Text) : FText(Text) { Advance(); }

  std::unique_ptr<TNode> ParseAll() {
    // A lone operand such as "Age" parses but is no condition, so it is refused here.
    auto Root = Condition(Expression());
    // Whatever the grammar could not use is left in FTok. In "1 < A < 5" the second "<" ends up
    // here, since comparisons do not chain.
    if (FTok.Kind != TTok::End) Fail("unexpected " + Describe(FTok), FTok.Position);
    return Root;
  }

private:
  [[noreturn]] void Fail(const String& Reason, Integer Position) const {
    throw EDatabaseError("Error in filter expression \"" + FText + "\": " + Reason +
                         " at position " + IntToStr(Position));
  }

  static String Describe(const TToken& T) {
    switch (T.Kind) {
      case TTok::End: return "end of text";
      case TTok::Text: return "'" + T.Text + "'";
      default: return "\"" + T.Text + "\"";
    }
  }

  // Turns a byte offset into a 1-based character position by skipping UTF-8 continuation bytes. In
  // "é=1" the digit is at byte 3 but at character 3 as well, since the two bytes of "é" count once
  // and positions start at 1.
  Integer CharPosition(size_t Byte) const {
    Integer Count = 1;
    for (size_t K = 0; K < Byte; ++K)
      if ((static_cast<unsigned char>(FText[K]) & 0xC0) != 0x80) ++Count;
    return Count;
  }

  void Advance() {
    while (FAt < FText.size() && static_cast<unsigned char>(FText[FAt]) <= 32) ++FAt;
    size_t Start = FAt;
    // Clears the old token, so at the end of the text its kind is simply End, with a position just
    // past the last character.
    FTok = TToken();
    FTok.Position = CharPosition(Start);
    if (FAt >= FText.size()) return;
    unsigned char C = FText[FAt];
    auto Take = [&](TTok Kind, size_t Length) {
      FTok.Kind = Kind;
      FTok.Text = FText.substr(Start, Length);
      FAt += Length;
    };
    // Gives 0 past the end, which matches none of the characters looked for, so lookahead needs no
    // bounds test of its own.
    auto Next = [&](size_t Offset) -> unsigned char {
      return FAt + Offset < FText.size() ? FText[FAt + Offset] : 0;
    };
    if (C == '(') return Take(TTok::LParen, 1);
    if (C == ')') return Take(TTok::RParen, 1);
    // The two-character operators are tried before the single ones; otherwise "<=" would be read
    // as "<" followed by a stray "=".
    if (C == '=' || C == '<' || C == '>') {
      size_t Length = 1;
      if (C == '=') FTok.Op = TCompareOp::Equal;
      else if (C == '<' && Next(1) == '>') FTok.Op = TCompareOp::NotEqual, Length = 2;
      else if (C == '<' && Next(1) == '=') FTok.Op = TCompareOp::LessEqual, Length = 2;
      else if (C == '>' && Next(1) == '=') FTok.Op = TCompareOp::GreaterEqual, Length = 2;
      else FTok.Op = C == '<' ? TCompareOp::Less : TCompareOp::Greater;
      return Take(TTok::Op, Length);
    }
    if (C == '\'') return ReadText(Start);
    // There is no arithmetic, so a minus sign can only begin a number and needs a digit, or a
    // point and a digit, behind it: "-5" and "-.5" are accepted.
    if (IsDigit(C) || ((C == '-' || C == '.') && (IsDigit(Next(1)) || (Next(1) == '.' && IsDigit(Next(2))))))
      return ReadNumber(Start);
    if (IsNameStart(C)) {
      while (FAt < FText.size() && IsNameChar(FText[FAt])) ++FAt;
      FTok.Text = FText.substr(Start, FAt - Start);
      // Keywords are recognized in any case, and a field with such a name cannot be written in a
      // filter. The token keeps the spelling of the source for messages and lookup.
      String Word = UpperCase(FTok.Text);
      FTok.Kind = Word == "AND"    ? TTok::And
                  : Word == "OR"   ? TTok::Or
                  : Word == "NOT"  ? TTok::Not
                  : Word == "LIKE" ? TTok::Like
                                   : TTok::Name;
      return;
    }
    size_t Length = 1;
    while (Start + Length < FText.size() && (static_cast<unsigned char>(FText[Start + Length]) & 0xC0) == 0x80)
      ++Length;
    Fail("unexpected character \"" + FText.substr(Start, Length) + "\"", FTok.Position);
  }

  void ReadText(size_t Start) {
    String Value;
    for (++FAt;; ++FAt) {
      // Points at the opening quote, as the end of the text would not help to find the mistake.
      if (FAt >= FText.size()) Fail("unterminated text", CharPosition(Start));
      if (FText[FAt] == '\'') {
        // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
        if (FAt + 1 < FText.size() && FText[FAt + 1] == '\'') {
          Value += '\'';
          ++FAt;
          continue;
        }
        ++FAt;
        break;
      }
      Value += FText[FAt];
    }
    FTok.Kind = TTok::Text;
    FTok.Text = Value;
  }

  void ReadNumber(size_t Start) {
    auto Digits = [&] {
      size_t From = FAt;
      while (FAt < FText.size() && IsDigit(FText[FAt])) ++FAt;
      return FAt > From;
    };
    if (FText[FAt] == '-') ++FAt;
    bool Whole = Digits();
    bool Fraction = false;
    if (FAt < FText.size() && FText[FAt] == '.') {
      ++FAt;
      Fraction = Digits();
    }
    // Digits on one side of the point are enough, so "5." and ".5" are both numbers.
    bool Valid = Whole || Fraction;
    if (Valid && FAt < FText.size() && (FText[FAt] == 'e' || FText[FAt] == 'E')) {
      ++FAt;
      if (FAt < FText.size() && (FText[FAt] == '+' || FText[FAt] == '-')) ++FAt;
      // Once an exponent has begun it needs digits: "1e" and "1e+" are malformed.
      Valid = Digits();
    }
    // A number must not run into a name: "12abc" is an error rather than a number followed by a
    // field.
    if (!Valid || (FAt < FText.size() && IsNameChar(FText[FAt])))
      Fail("malformed number", CharPosition(Start));
    FTok.Kind = TTok::Number;
    FTok.Text = FText.substr(Start, FAt - Start);
  }

  std::unique_ptr<TNode> Make(TNode::TKind Kind, Integer Position) {
    auto Node = std::make_unique<TNode>();
    Node->Kind = Kind;
    Node->Position = Position;
    return Node;
  }

  std::unique_ptr<TNode> Condition(std::unique_ptr<TNode> Node) {
    if (!Node->IsCondition()) Fail("condition expected", Node->Position);
    return Node;
  }

  // Counterpart of Condition: refuses a comparison used as a value, as in "(A = 1) = 2".
  std::unique_ptr<TNode> Operand(std::unique_ptr<TNode> Node) {
    if (Node->IsCondition()) Fail("value expected", Node->Position);
    return Node;
  }

  std::unique_ptr<TNode> Binary(TNode::TKind Kind, std::unique_ptr<TNode> Left,
                                std::unique_ptr<TNode> Right, Integer Position) {
    auto Node = Make(Kind, Position);
    Node->Left = std::move(Left);
    Node->Right = std::move(Right);
    return Deepest(std::move(Node));
  }

  // Binding, evaluating and freeing recurse through the nodes, and parsing
  // through brackets and NOT: far deeper than any real filter would
  // exhaust the stack.
  static constexpr Integer MaxDepth = 1000;

  // Takes the depth from the children, so nodes must be complete before they pass through here.
  // Chains count too, because they grow to the left: an operand has depth 1, a comparison 2, and
  // each further OR adds 1. 999 comparisons joined by OR reach exactly 1000, and one more is
  // refused.
  std::unique_ptr<TNode> Deepest(std::unique_ptr<TNode> Node) {
    for (const TNode* Child : {Node->Left.get(), Node->Right.get()})
      if (Child) Node->Depth = std::max(Node->Depth, Child->Depth + 1);
    if (Node->Depth > MaxDepth) Fail("expression nested too deeply", Node->Position);
    return Node;
  }

  // OR binds weakest, so "A = 1 or B = 2 and C = 3" groups the last two first. A single term is
  // returned unchecked, since it may be a bracketed value, as in "(Age) > 3".
  std::unique_ptr<TNode> Expression() {
    auto Left = Term();
    while (FTok.Kind == TTok::Or) {
      Integer Position = FTok.Position;
      Advance();
      Left = Binary(TNode::Or, Condition(std::move(Left)), Condition(Term()), Position);
    }
    return Left;
  }

  std::unique_ptr<TNode> Term() {
    auto Left = Factor();
    while (FTok.Kind == TTok::And) {
      Integer Position = FTok.Position;
      Advance();
      Left = Binary(TNode::And, Condition(std::move(Left)), Condition(Factor()), Position);
    }
    return Left;
  }

  std::unique_ptr<TNode> Factor() {
    // Brackets leave no node behind, so the depth of the tree cannot show them; this count stops a
    // long run of "(" or NOT while the recursion is still going on. It is not lowered after an
    // error, as the parser is then abandoned.
    if (++FNesting > MaxDepth) Fail("expression nested too deeply", FTok.Position);
    auto Node = FTok.Kind == TTok::Not ? Negation() : Comparison();
    --FNesting;
    return Node;
  }

  std::unique_ptr<TNode> Negation() {
    Integer Position = FTok.Position;
    Advance();
    auto Node = Make(TNode::NotOp, Position);
    // NOT covers only the next factor: "not A = 1 and B = 2" negates the first comparison alone.
    Node->Left = Condition(Factor());
    return Deepest(std::move(Node));
  }

  std::unique_ptr<TNode> Comparison() {
    auto Left = Primary();
    // Without an operator the value goes back as it is, and the callers decide whether a value or
    // a condition is allowed there.
    if (FTok.Kind != TTok::Op && FTok.Kind != TTok::Like) return Left;
    Integer Position = FTok.Position;
    auto Node = Make(FTok.Kind == TTok::Like ? TNode::Like : TNode::Compare, Position);
    // Must be taken before Advance replaces the token.
    Node->Op = FTok.Op;
    Advance();
    Node->Left = Operand(std::move(Left));
    Node->Right = Operand(Primary());
    return Deepest(std::move(Node));
  }

  std::unique_ptr<TNode> Primary() {
    // Copied, because Advance overwrites FTok while its kind, text and position are still needed.
    TToken T = FTok;
    switch (T.Kind) {
      case TTok::LParen: {
        Advance();
        auto Inner = Expression();
        if (FTok.Kind != TTok::RParen) Fail("\")\" expected but " + Describe(FTok) + " found", FTok.Position);
        Advance();
        return Inner;
      }
      case TTok::Name:
      case TTok::Text:
      case TTok::Number: {
        Advance();
        auto Node = Make(T.Kind == TTok::Name ? TNode::Field : T.Kind == TTok::Text ? TNode::Text : TNode::Number,
                         T.Position);
        Node->Name = T.Text;
        // ReadNumber has already checked the form, so the whole text converts.
        if (T.Kind == TTok::Number) Node->Value = std::strtold(T.Text.c_str(), nullptr);
        return Node;
      }
      default: Fail("value expected but " + Describe(T) + " found", T.Position);
    }
  }

  const String& FText;
  size_t FAt = 0;
  TToken FTok;
  Integer FNesting = 0;  // Factor calls under way
};

}  // namespace

TFilterExpr::TFilterExpr(const String& Text) : FText(Text) {
  // A blank text leaves no tree, which Bind accepts and Matches treats as "no filter".
  if (!Trim(Text).empty()) FRoot = TParser(Text).ParseAll();
}

// Defined here, where TNode is a complete type, because destroying the tree needs its full
// definition.
TFilterExpr::~TFilterExpr() = default;

namespace {

// Meant for operands only, and a field must already be bound, since its category comes from the
// field's type.
TCategory CategoryOfNode(const TNode& Node) {
  return Node.Kind == TNode::Field ? CategoryOf(Node.BoundField->DataType())
         : Node.Kind == TNode::Text ? TCategory::Text
                                    : TCategory::Number;
}

// Booleans count as 1 and 0 and dates as day numbers, so these three can be compared with each
// other.
bool IsNumeric(TCategory C) {
  return C == TCategory::Number || C == TCategory::Boolean || C == TCategory::Date;
}

// Reads a text literal as a value of a field of category C.
bool TextToNumber(const String& Text, TCategory C, long double& Value) {
  double D;
  // The words are tried first; any other text falls through to the number reading, so '1' also
  // works against a Boolean field.
  if (C == TCategory::Boolean && (SameText(Text, "True") || SameText(Text, "False"))) {
    Value = SameText(Text, "True") ? 1 : 0;
    return true;
  }
  if (C == TCategory::Date) {
    TDateTime DT;
    if (!TryStrToDateTime(Text, DT)) return false;
    Value = DT;
    return true;
  }
  // Set after the date branch has returned, so numbers in quotes use a point as decimal mark while
  // dates are read without this setting.
  TDecimalSeparatorGuard Plain('.');
  if (!TryStrToFloat(Text, D)) return false;
  Value = D;
  return true;
}

// Returns false for a null, leaving Out unset; callers must turn that into Unknown and not use the
// number.
bool FieldNumber(const TField& Field, long double& Out) {
  Variant V = Field.Value();
  switch (V.Type()) {
    case varEmpty:
    case varNull: return false;
    case varBoolean: Out = V.AsBoolean() ? 1 : 0; return true;
    case varSingle:
    case varDouble:
    case varDate:
    case varCurrency: Out = V.AsDouble(); return true;
    default: Out = static_cast<long double>(V.AsInt64()); return true;
  }
}

bool NodeNumber(const TNode& Node, long double& Out) {
  if (Node.Kind != TNode::Field) {
    Out = Node.Value;
    return true;
  }
  return FieldNumber(*Node.BoundField, Out);
}

bool NodeText(const TNode& Node, String& Out) {
  if (Node.Kind != TNode::Field) {
    Out = Node.Name;
    return true;
  }
  // Tested separately because AsString gives an empty text for a null, which would then compare as
  // a real value.
  if (Node.BoundField->IsNull()) return false;
  Out = Node.BoundField->AsString();
  return true;
}

template <class T>
TTruth CompareResult(const T& A, const T& B, TCompareOp Op) {
  int C = A < B ? -1 : B < A ? 1 : 0;
  bool R = false;
  switch (Op) {
    case TCompareOp::Equal: R = C == 0; break;
    case TCompareOp::NotEqual: R = C != 0; break;
    case TCompareOp::Less: R = C < 0; break;
    case TCompareOp::Greater: R = C > 0; break;
    case TCompareOp::LessEqual: R = C <= 0; break;
    case TCompareOp::GreaterEqual: R = C >= 0; break;
  }
  return R ? TTruth::True : TTruth::False;
}

TTruth Evaluate(const TNode& Node, TFilterOptions Options) {
  bool NoCase = Options & foCaseInsensitive;
  switch (Node.Kind) {
    case TNode::Or: {
      TTruth L = Evaluate(*Node.Left, Options);
      // True settles an OR without the right side; Unknown does not, since "Unknown or True" is
      // True and "Unknown or False" stays Unknown.
      if (L == TTruth::True) return L;
      TTruth R = Evaluate(*Node.Right, Options);
      return R == TTruth::True ? R : (L == TTruth::Unknown || R == TTruth::Unknown) ? TTruth::Unknown : TTruth::False;
    }
    case TNode::And: {
      TTruth L = Evaluate(*Node.Left, Options);
      // Mirror image of OR: False settles it, and an Unknown side can still give way to a False
      // one.
      if (L == TTruth::False) return L;
      TTruth R = Evaluate(*Node.Right, Options);
      return R == TTruth::False ? R : (L == TTruth::Unknown || R == TTruth::Unknown) ? TTruth::Unknown : TTruth::True;
    }
    case TNode::NotOp: return Not(Evaluate(*Node.Left, Options));
    case TNode::Compare: {
      if (Node.NumericCompare) {
        long double A, B;
        if (!NodeNumber(*Node.Left, A) || !NodeNumber(*Node.Right, B)) return TTruth::Unknown;
        return CompareResult(A, B, Node.Op);
      }
      String A, B;
      if (!NodeText(*Node.Left, A) || !NodeText(*Node.Right, B)) return TTruth::Unknown;
      // Only the sign of the text comparison matters: comparing it with 0 applies the same six
      // operators as for numbers.
      Integer C = NoCase ? AnsiCompareText(A, B) : AnsiCompareStr(A, B);
      return CompareResult(C, 0, Node.Op);
    }
    // Works on texts whatever the type of the field, so "Qty like '1%'" accepts 15 and 100.
    // Matching by code points makes "_" stand for a whole character, not a byte.
    case TNode::Like: {
      String A, B;
      if (!NodeText(*Node.Left, A) || !NodeText(*Node.Right, B)) return TTruth::Unknown;
      if (NoCase) {
        A = AnsiUpperCase(A);
        B = AnsiUpperCase(B);
      }
      return LikeMatches(Utf8ToCodePoints(A), Utf8ToCodePoints(B)) ? TTruth::True : TTruth::False;
    }
    default: return TTruth::Unknown;  // operands never stand alone: the parser refuses them
  }
}

}  // namespace

void TFilterExpr::Bind(const std::function<TField*(const String& Name)>& FindField) {
  // Cleared first, so that a Bind that fails halfway leaves the expression unbound, even if it was
  // bound before.
  FBound = false;
  if (!FRoot) {
    FBound = true;
    return;
  }
  auto Fail = [&](const String& Reason, Integer Position) {
    throw EDatabaseError("Error in filter expression \"" + FText + "\": " + Reason + " at position " +
                         IntToStr(Position));
  };
  std::function<void(TNode&)> Walk = [&](TNode& Node) {
    // The children come first: the category of a comparison's operands can be asked for only once
    // their fields are bound.
    if (Node.Left) Walk(*Node.Left);
    if (Node.Right) Walk(*Node.Right);
    if (Node.Kind == TNode::Field) {
      Node.BoundField = FindField(Node.Name);
      if (!Node.BoundField) throw EDatabaseError("Field '" + Node.Name + "' not found");
      if (CategoryOf(Node.BoundField->DataType()) == TCategory::Unusable)
        Fail("field '" + Node.Name + "' cannot be used in a filter", Node.Position);
    }
    // Like needs no check of categories, as it reads both sides as text.
    if (Node.Kind != TNode::Compare) return;
    TCategory L = CategoryOfNode(*Node.Left), R = CategoryOfNode(*Node.Right);
    Node.NumericCompare = true;
    if (IsNumeric(L) && IsNumeric(R)) return;
    if (L == TCategory::Text && R == TCategory::Text) {
      Node.NumericCompare = false;
      return;
    }
    // A text literal against a numeric field is read as that field's kind of value.
    auto Convert = [&](TNode& Literal, TCategory FieldCategory) {
      // Stores the number in the literal itself. For "Qty = '12'" the right node gets Value 12 and
      // the comparison stays numeric; binding again to a field of another type converts the text
      // afresh.
      if (!TextToNumber(Literal.Name, FieldCategory, Literal.Value))
        Fail("'" + Literal.Name + "' is not a valid value to compare with", Literal.Position);
    };
    // Only a literal is converted. A text field against a number, as in "Name = 5", is a type
    // mismatch, as is a text field against a numeric field.
    if (Node.Right->Kind == TNode::Text && Node.Left->Kind == TNode::Field && IsNumeric(L))
      Convert(*Node.Right, L);
    else if (Node.Left->Kind == TNode::Text && Node.Right->Kind == TNode::Field && IsNumeric(R))
      Convert(*Node.Left, R);
    else
      Fail("type mismatch", Node.Position);
  };
  Walk(*FRoot);
  FBound = true;
}

// Reads the fields as they stand at the call, so the dataset must be on the record in question.
bool TFilterExpr::Matches(TFilterOptions Options) const {
  if (!FRoot) return true;
  Assert(FBound, "TFilterExpr.Matches: the expression is not bound");
  // Unknown counts as no match. With a null Age, both "Age > 5" and "not Age > 5" reject the
  // record.
  return Evaluate(*FRoot, Options) == TTruth::True;
}
