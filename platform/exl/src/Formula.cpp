/*
 * Turns formula text into a list of tokens in postfix order and turns such a list back into text.
 * A recursive descent parser reads the text once, emitting each operand before the operator or
 * function that uses it. The writer runs the tokens over a stack of strings, and leans on tokens
 * for parentheses, unary plus and missing arguments to give back what was read. Shifting a formula
 * joins the two: parse, move the relative references, write again. Text outside the supported
 * grammar is refused as a whole, so callers must be ready for a false result.
 */
#include "exl/Formula.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "exl/CellAddress.h"
#include "exl/Workbook.h"
#include "rtl/Strings.h"

namespace {

using K = TFormulaTokenKind;

// The most arguments a function of open length takes here. It has to stay within a Byte, because
// FunctionCall stores the count of arguments in one.
constexpr Byte Many = 30;

// Each row gives the name, the id, then the fewest and the most arguments: IF has id 1 and takes
// two or three. A function absent from this table makes the whole formula fail to parse.
constexpr TFormulaFunction Functions[] = {
    {"COUNT", 0, 0, Many, true},       {"IF", 1, 2, 3, false},
    {"ISNA", 2, 1, 1, false},          {"ISERROR", 3, 1, 1, false},
    {"SUM", 4, 0, Many, true},         {"AVERAGE", 5, 1, Many, true},
    {"MIN", 6, 1, Many, true},         {"MAX", 7, 1, Many, true},
    {"ROW", 8, 0, 1, true},            {"COLUMN", 9, 0, 1, true},
    {"NA", 10, 0, 0, false},           {"STDEV", 12, 1, Many, true},
    {"SIN", 15, 1, 1, false},          {"COS", 16, 1, 1, false},
    {"TAN", 17, 1, 1, false},          {"ATAN", 18, 1, 1, false},
    {"PI", 19, 0, 0, false},           {"SQRT", 20, 1, 1, false},
    {"EXP", 21, 1, 1, false},          {"LN", 22, 1, 1, false},
    {"LOG10", 23, 1, 1, false},        {"ABS", 24, 1, 1, false},
    {"INT", 25, 1, 1, false},          {"SIGN", 26, 1, 1, false},
    {"ROUND", 27, 2, 2, false},        {"LOOKUP", 28, 2, 3, true},
    {"INDEX", 29, 2, 4, true},         {"REPT", 30, 2, 2, false},
    {"MID", 31, 3, 3, false},          {"LEN", 32, 1, 1, false},
    {"VALUE", 33, 1, 1, false},        {"TRUE", 34, 0, 0, false},
    {"FALSE", 35, 0, 0, false},        {"AND", 36, 1, Many, true},
    {"OR", 37, 1, Many, true},         {"NOT", 38, 1, 1, false},
    {"MOD", 39, 2, 2, false},          {"TEXT", 48, 2, 2, false},
    {"RAND", 63, 0, 0, false},         {"MATCH", 64, 2, 3, true},
    {"DATE", 65, 3, 3, false},         {"TIME", 66, 3, 3, false},
    {"DAY", 67, 1, 1, false},          {"MONTH", 68, 1, 1, false},
    {"YEAR", 69, 1, 1, false},         {"WEEKDAY", 70, 1, 2, false},
    {"HOUR", 71, 1, 1, false},         {"MINUTE", 72, 1, 1, false},
    {"SECOND", 73, 1, 1, false},       {"NOW", 74, 0, 0, false},
    {"ROWS", 76, 1, 1, true},          {"COLUMNS", 77, 1, 1, true},
    {"OFFSET", 78, 3, 5, true},        {"SEARCH", 82, 2, 3, false},
    {"CHOOSE", 100, 2, Many, false},   {"HLOOKUP", 101, 3, 4, true},
    {"VLOOKUP", 102, 3, 4, true},      {"LOG", 109, 1, 2, false},
    {"CHAR", 111, 1, 1, false},        {"LOWER", 112, 1, 1, false},
    {"UPPER", 113, 1, 1, false},       {"PROPER", 114, 1, 1, false},
    {"LEFT", 115, 1, 2, false},        {"RIGHT", 116, 1, 2, false},
    {"EXACT", 117, 2, 2, false},       {"TRIM", 118, 1, 1, false},
    {"REPLACE", 119, 4, 4, false},     {"SUBSTITUTE", 120, 3, 4, false},
    {"CODE", 121, 1, 1, false},        {"FIND", 124, 2, 3, false},
    {"ISERR", 126, 1, 1, false},       {"ISTEXT", 127, 1, 1, false},
    {"ISNUMBER", 128, 1, 1, false},    {"ISBLANK", 129, 1, 1, false},
    {"T", 130, 1, 1, false},           {"N", 131, 1, 1, false},
    {"DATEVALUE", 140, 1, 1, false},   {"TIMEVALUE", 141, 1, 1, false},
    {"COUNTA", 169, 0, Many, true},    {"PRODUCT", 183, 0, Many, true},
    {"FACT", 184, 1, 1, false},        {"ISNONTEXT", 190, 1, 1, false},
    {"TRUNC", 197, 1, 2, false},       {"ISLOGICAL", 198, 1, 1, false},
    {"ROUNDUP", 212, 2, 2, false},     {"ROUNDDOWN", 213, 2, 2, false},
    {"TODAY", 221, 0, 0, false},       {"CONCATENATE", 336, 0, Many, false},
    {"POWER", 337, 2, 2, false},       {"SUBTOTAL", 344, 2, Many, true},
    {"SUMIF", 345, 2, 3, true},        {"COUNTIF", 346, 2, 2, true},
};

struct TOperatorText {
  TFormulaOperator Op;
  const char* Text;
};
// Longest first, so that "<=" is not read as "<".
constexpr std::array<TOperatorText, 12> OperatorTexts = {{
    {TFormulaOperator::LessEqual, "<="}, {TFormulaOperator::GreaterEqual, ">="},
    {TFormulaOperator::NotEqual, "<>"},  {TFormulaOperator::Less, "<"},
    {TFormulaOperator::Greater, ">"},    {TFormulaOperator::Equal, "="},
    {TFormulaOperator::Add, "+"},        {TFormulaOperator::Subtract, "-"},
    {TFormulaOperator::Multiply, "*"},   {TFormulaOperator::Divide, "/"},
    {TFormulaOperator::Power, "^"},      {TFormulaOperator::Concat, "&"},
}};

// The text for writing an operator back; "?" stands for one that has no entry in the table.
const char* OperatorText(TFormulaOperator Op) {
  for (const TOperatorText& T : OperatorTexts)
    if (T.Op == Op) return T.Text;
  return "?";
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
// "$" and "." belong to a word, so "$A$1" is read in one piece. ":" does not, so "A1:B2" comes as
// two words with the colon between them.
bool IsNameChar(char C) { return IsLetter(C) || IsDigit(C) || C == '_' || C == '.' || C == '$'; }

// Recursive descent over Excel's precedence, lowest first: comparison, "&",
// "+ -", "* /", "^", unary "- +", "%".
class TParser {
public:
  TParser(const String& Text, std::vector<TFormulaToken>& Out) : S(Text), Out(Out) {}

  // Succeeds only if the whole text is used up: in "1 2" the expression ends after the 1 and the
  // leftover 2 makes it fail. A leading "=" is refused too, since no operand starts with it.
  // Tokens emitted before a failure stay in Out.
  bool Parse() {
    if (!Comparison()) return false;
    SkipBlanks();
    return I == S.size();
  }

private:
  void SkipBlanks() {
    while (I < S.size() && (S[I] == ' ' || S[I] == '\n' || S[I] == '\r' || S[I] == '\t')) ++I;
  }

  // Steps over blanks and then over Text if it comes next. On a mismatch only the blanks have been
  // consumed, so the caller can try another text at the same place.
  bool Accept(std::string_view Text) {
    SkipBlanks();
    if (S.compare(I, Text.size(), Text) != 0) return false;
    I += Text.size();
    return true;
  }

  void Emit(TFormulaToken Token) { Out.push_back(std::move(Token)); }

  void EmitOperator(TFormulaOperator Op) {
    TFormulaToken T(K::Operator);
    T.Op = Op;
    Emit(T);
  }

  // One level of left-associative binary operators.
  template <class Next>
  bool Binary(std::initializer_list<TFormulaOperator> Ops, Next NextLevel) {
    // The operator is emitted after its right operand, which gives postfix order, and the loop
    // then looks for another operator of the same level. "7-3-2" becomes 7 3 - 2 -, that is
    // (7-3)-2.
    if (!(this->*NextLevel)()) return false;
    for (;;) {
      bool Found = false;
      for (const TOperatorText& T : OperatorTexts) {
        // Operators of other levels are left unread for the caller that handles them.
        if (std::find(Ops.begin(), Ops.end(), T.Op) == Ops.end()) continue;
        if (!Accept(T.Text)) continue;
        if (!(this->*NextLevel)()) return false;
        EmitOperator(T.Op);
        Found = true;
        break;
      }
      if (!Found) return true;
    }
  }

  bool Comparison() {
    using enum TFormulaOperator;
    return Binary({Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual}, &TParser::Concat);
  }
  bool Concat() { return Binary({TFormulaOperator::Concat}, &TParser::Additive); }
  bool Additive() {
    return Binary({TFormulaOperator::Add, TFormulaOperator::Subtract}, &TParser::Term);
  }
  bool Term() {
    return Binary({TFormulaOperator::Multiply, TFormulaOperator::Divide}, &TParser::Power);
  }
  // Its operands are unary expressions, so a sign binds tighter than "^": "-2^2" is read as
  // (-2)^2. Like the other levels it groups from the left, so "2^3^2" is (2^3)^2.
  bool Power() { return Binary({TFormulaOperator::Power}, &TParser::Unary); }

  // Nesting deeper than any worksheet formula's would exhaust the stack.
  bool Unary() {
    // Parentheses, function arguments and repeated signs all come back through here, so counting
    // at this one place bounds every kind of nesting. At the limit the formula is refused like any
    // other unreadable text.
    if (Depth == MaxDepth) return false;
    ++Depth;
    const bool Read = SignedPrimary();
    --Depth;
    return Read;
  }

  bool SignedPrimary() {
    if (Accept("-")) {
      if (!Unary()) return false;
      Emit(TFormulaToken(K::Negate));
      return true;
    }
    if (Accept("+")) {
      if (!Unary()) return false;
      Emit(TFormulaToken(K::UnaryPlus));
      return true;
    }
    // Percent signs follow the operand and are taken before a sign in front is emitted: "-5%"
    // becomes 5, percent, negate.
    if (!Primary()) return false;
    while (Accept("%")) Emit(TFormulaToken(K::Percent));
    return true;
  }

  bool Primary() {
    SkipBlanks();
    if (I >= S.size()) return false;
    char C = S[I];
    if (C == '(') {
      ++I;
      if (!Comparison() || !Accept(")")) return false;
      // Has no effect on the value, but the writer adds no parentheses of its own. Without this
      // token "(1+2)*3" would come back as "1+2*3".
      Emit(TFormulaToken(K::Paren));
      return true;
    }
    if (C == '"') return QuotedText();
    if (C == '#') return ErrorValue();
    if (IsDigit(C) || C == '.') return Number();
    if (IsLetter(C) || C == '$') return NameOrReference();
    return false;
  }

  bool Number() {
    size_t Start = I;
    while (I < S.size() && IsDigit(S[I])) ++I;
    if (I < S.size() && S[I] == '.') ++I;
    while (I < S.size() && IsDigit(S[I])) ++I;
    if (I < S.size() && (S[I] == 'E' || S[I] == 'e')) {
      // An "E" counts as an exponent only if digits follow, with or without a sign. Otherwise the
      // position goes back to the "E", which is then left over and fails the parse.
      size_t Mark = I++;
      if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
      if (I < S.size() && IsDigit(S[I]))
        while (I < S.size() && IsDigit(S[I])) ++I;
      else
        I = Mark;
    }
    double Value = 0;
    auto [End, Ec] = std::from_chars(S.data() + Start, S.data() + I, Value);
    // Refuses a lone "." and a number too large for a double, such as 1E999.
    if (Ec != std::errc() || End != S.data() + I) return false;
    Emit(TFormulaToken(K::Number, Value));
    return true;
  }

  bool QuotedText() {
    String Value;
    for (++I; I < S.size(); ++I) {
      if (S[I] == '"') {
        // Two quotes in a row stand for one quote inside the text; a single one ends it. Text that
        // runs out before a closing quote is refused.
        if (I + 1 < S.size() && S[I + 1] == '"') {
          Value += '"';
          ++I;
          continue;
        }
        ++I;
        TFormulaToken T(K::Text);
        T.Text = std::move(Value);
        Emit(std::move(T));
        return true;
      }
      Value += S[I];
    }
    return false;
  }

  bool ErrorValue() {
    for (TCellError E : {TCellError::Null, TCellError::Div0, TCellError::Value, TCellError::Ref,
                         TCellError::Name, TCellError::Num, TCellError::NA}) {
      String Name = CellErrorText(E);
      if (SameText(S.substr(I, Name.size()), Name)) {
        I += Name.size();
        // The error code travels in the token's number field; TryFormulaText casts it back.
        Emit(TFormulaToken(K::Error, static_cast<double>(E)));
        return true;
      }
    }
    return false;
  }

  // Reads a whole word as a cell address: optional "$", letters, optional "$", digits and nothing
  // after them. Ref is filled in along the way even when the answer is false, so it is meaningful
  // only on true.
  static bool ReadRef(const String& Word, TFormulaRef& Ref) {
    size_t J = 0;
    Ref.ColAbsolute = J < Word.size() && Word[J] == '$';
    if (Ref.ColAbsolute) ++J;
    size_t Letters = J;
    while (J < Word.size() && IsLetter(Word[J])) ++J;
    Ref.Col = ColumnNumber(Word.substr(Letters, J - Letters));
    Ref.RowAbsolute = J < Word.size() && Word[J] == '$';
    if (Ref.RowAbsolute) ++J;
    size_t Digits = J;
    // The loop stops as soon as the row passes MaxRows, so a long run of digits cannot overflow;
    // the final test then rejects it. Row 0 is rejected as well.
    Int64 Row = 0;
    while (J < Word.size() && IsDigit(Word[J]) && Row <= MaxRows) Row = Row * 10 + (Word[J++] - '0');
    Ref.Row = static_cast<Integer>(Row);
    return Ref.Col > 0 && J > Digits && J == Word.size() && Row >= 1 && Row <= MaxRows;
  }

  String ReadWord() {
    size_t Start = I;
    while (I < S.size() && IsNameChar(S[I])) ++I;
    return S.substr(Start, I - Start);
  }

  bool NameOrReference() {
    String Word = ReadWord();
    SkipBlanks();
    // The parenthesis is looked for before the word is tried as an address, because "LOG10" is
    // both a function and a well-formed cell address.
    if (I < S.size() && S[I] == '(') {
      ++I;
      return FunctionCall(Word);
    }
    TFormulaToken T;
    if (ReadRef(Word, T.First)) {
      size_t Saved = I;
      if (Accept(":")) {
        SkipBlanks();
        // A colon must be followed by a second address, otherwise the formula is refused. The
        // corners are kept in the order written, not sorted.
        if (ReadRef(ReadWord(), T.Last)) {
          T.Kind = K::Area;
          Emit(T);
          return true;
        }
        I = Saved;
        return false;
      }
      T.Kind = K::Ref;
      Emit(T);
      return true;
    }
    if (SameText(Word, "TRUE") || SameText(Word, "FALSE")) {
      Emit(TFormulaToken(K::Boolean, SameText(Word, "TRUE") ? 1.0 : 0.0));
      return true;
    }
    return false;  // names are not read
  }

  bool FunctionCall(const String& Name) {
    const TFormulaFunction* Func = FindFormulaFunction(Name);
    if (!Func) return false;
    Integer Args = 0;
    // Tested first so that "NA()" has no arguments rather than one missing argument.
    if (!Accept(")")) {
      for (;;) {
        SkipBlanks();
        // A comma or closing parenthesis where an argument should start means an omitted one,
        // which still counts: "IF(A1,,2)" has three arguments, the second of them Missing.
        if (I < S.size() && (S[I] == ',' || S[I] == ')'))
          Emit(TFormulaToken(K::Missing));
        else if (!Comparison())
          return false;
        ++Args;
        if (Accept(")")) break;
        if (!Accept(",")) return false;
      }
    }
    // Done before the cast below, so the count is known to fit.
    if (Args < Func->MinArgs || Args > Func->MaxArgs) return false;
    TFormulaToken T(K::Function);
    T.Func = Func;
    T.ArgCount = static_cast<Byte>(Args);
    Emit(T);
    return true;
  }

  // Held by reference: the text and the token list must outlive the parser.
  const String& S;
  std::vector<TFormulaToken>& Out;
  size_t I = 0;
  static constexpr Integer MaxDepth = 200;
  Integer Depth = 0;
};

String RefText(const TFormulaRef& Ref) {
  String Text;
  if (Ref.ColAbsolute) Text += '$';
  Text += ColumnName(Ref.Col);
  if (Ref.RowAbsolute) Text += '$';
  return Text + std::to_string(Ref.Row);
}

// A text constant: in quotes, its quotes doubled.
String Quoted(const String& Text) {
  String Out(1, '"');
  Out += StringReplace(Text, "\"", "\"\"", rfReplaceAll);
  Out += '"';
  return Out;
}

// Gives the shortest text that reads back as the same double, with a point whatever the locale, so
// Number can parse it again. The longest such text has 24 characters and fits the buffer.
String NumberText(double Value) {
  char Buffer[32];
  auto [End, Ec] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return String(Buffer, End);
}

// Moves only the parts without "$": "$A1" moved by 2 rows and 3 columns becomes "$A3". Ref is
// changed even when the result falls outside the sheet and the answer is false.
bool Shift(TFormulaRef& Ref, Integer Rows, Integer Cols) {
  if (!Ref.RowAbsolute) Ref.Row += Rows;
  if (!Ref.ColAbsolute) Ref.Col += Cols;
  return Ref.Row >= 1 && Ref.Row <= MaxRows && Ref.Col >= 1 && Ref.Col <= MaxColumns;
}

}  // namespace

// Ignores case. The pointer leads into the constant table, so tokens may keep it for as long as
// the program runs; null means an unknown name.
const TFormulaFunction* FindFormulaFunction(const String& Name) {
  for (const TFormulaFunction& F : Functions)
    if (SameText(Name, F.Name)) return &F;
  return nullptr;
}

const TFormulaFunction* FindFormulaFunction(Word Id) {
  for (const TFormulaFunction& F : Functions)
    if (F.Id == Id) return &F;
  return nullptr;
}

// Drops what Tokens held before. "1+2*3" yields 1 2 3 * +. After a false result the list may hold
// the start of the formula and should not be used.
bool TryParseFormula(const String& Text, std::vector<TFormulaToken>& Tokens) {
  Tokens.clear();
  return TParser(Text, Tokens).Parse();
}

// Operands push their text; operators and functions pop theirs and push the combined text. For 1 2
// + paren 3 * the stack goes from "1+2" to "(1+2)" to "(1+2)*3". False means a token lacked
// operands or more or fewer than one text was left, as with an empty list; Text is then unchanged.
bool TryFormulaText(std::span<const TFormulaToken> Tokens, String& Text) {
  std::vector<String> Stack;
  auto Pop = [&Stack](String& Item) {
    if (Stack.empty()) return false;
    Item = std::move(Stack.back());
    Stack.pop_back();
    return true;
  };
  String A, B;
  for (const TFormulaToken& T : Tokens) {
    switch (T.Kind) {
      case K::Number: Stack.push_back(NumberText(T.Value)); break;
      case K::Text:
        Stack.push_back(Quoted(T.Text));
        break;
      case K::Boolean: Stack.push_back(T.Value != 0 ? "TRUE" : "FALSE"); break;
      case K::Error:
        Stack.push_back(CellErrorText(static_cast<TCellError>(static_cast<Byte>(T.Value))));
        break;
      // An empty entry still takes a place on the stack, so joining the arguments gives two commas
      // in a row.
      case K::Missing: Stack.emplace_back(); break;
      case K::Ref: Stack.push_back(RefText(T.First)); break;
      case K::Area: Stack.push_back(RefText(T.First) + ":" + RefText(T.Last)); break;
      case K::BadRef: Stack.push_back("#REF!"); break;
      case K::Operator:
        // The right operand was pushed last, so it comes off first.
        if (!Pop(B) || !Pop(A)) return false;
        Stack.push_back(A + OperatorText(T.Op) + B);
        break;
      case K::Negate:
      case K::UnaryPlus:
        if (!Pop(A)) return false;
        Stack.push_back((T.Kind == K::Negate ? "-" : "+") + A);
        break;
      case K::Percent:
        if (!Pop(A)) return false;
        Stack.push_back(A + "%");
        break;
      case K::Paren:
        if (!Pop(A)) return false;
        Stack.push_back("(" + A + ")");
        break;
      case K::Function: {
        // The arguments are the top ArgCount entries, already in written order, so they are joined
        // from the lowest up and replaced by the finished call.
        if (!T.Func || Stack.size() < T.ArgCount) return false;
        String Call = String(T.Func->Name) + "(";
        for (size_t K = Stack.size() - T.ArgCount; K < Stack.size(); ++K)
          Call += (K == Stack.size() - T.ArgCount ? "" : ",") + Stack[K];
        Stack.resize(Stack.size() - T.ArgCount);
        Stack.push_back(Call + ")");
        break;
      }
    }
  }
  if (Stack.size() != 1) return false;
  Text = std::move(Stack.front());
  return true;
}

// A formula that cannot be parsed comes back unchanged, references included, and so does one with
// no offset. A shifted one is rebuilt from tokens, so its blanks are lost and function names take
// the table's spelling: "sum(A1, B1)" moved down a row becomes "SUM(A2,B2)".
String ShiftFormula(const String& Text, Integer RowOffset, Integer ColumnOffset) {
  std::vector<TFormulaToken> Tokens;
  if ((RowOffset == 0 && ColumnOffset == 0) || !TryParseFormula(Text, Tokens)) return Text;
  for (TFormulaToken& T : Tokens) {
    bool Kept = true;
    if (T.Kind == K::Ref) Kept = Shift(T.First, RowOffset, ColumnOffset);
    else if (T.Kind == K::Area)
      Kept = Shift(T.First, RowOffset, ColumnOffset) && Shift(T.Last, RowOffset, ColumnOffset);
    // A reference pushed off the sheet, such as A1 moved up a row, is written as "#REF!". For an
    // area one lost corner is enough to replace the whole of it.
    if (!Kept) T = TFormulaToken(K::BadRef);
  }
  String Shifted;
  return TryFormulaText(Tokens, Shifted) ? Shifted : Text;
}
