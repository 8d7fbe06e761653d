/*
 * Turns the tokens of an anonymous block into a TOraBlock: its calls in text order and the bind
 * names they use. A recursive-descent parser walks the tokens with one forward-moving index; a
 * statement is an optional bind target, a dotted name and an optional list of binds and literals.
 * Syntax outside this subset raises EOraError. Whether a name means a routine or a package
 * variable is not decided here but by the block command that takes the result.
 */
#include "oda/OraBlock.h"

#include <algorithm>
#include <charconv>

#include "oda/OraError.h"
#include "rtl/Strings.h"

namespace {

[[noreturn]] void Fail(const String& What) { throw EOraError("PL/SQL block: " + What); }

// SQL numbers always have a point, whatever the format settings say.
double ParseNumber(const String& Text) {
  double Value = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return Value;
}

// Holds only a reference to the tokens, which must outlive it, and is good for one Parse, since
// that moves the block out.
class TBlockParser {
public:
  explicit TBlockParser(const TSqlTokens& Tokens) : T(Tokens) {}

  TOraBlock Parse() {
    if (Peek().Is("DECLARE")) Fail("DECLARE sections are not supported");
    Expect("BEGIN");
    while (!Peek().Is("END")) {
      // Past the last token Peek gives an empty symbol, which is not END, so a block without END
      // gets here instead of looping on.
      if (AtEnd()) Fail("END is missing");
      Statement();
    }
    ++I;
    if (AtSymbol(";")) ++I;
    if (!AtEnd()) Fail("text after END: " + T[I].Text);
    return std::move(FBlock);
  }

private:
  bool AtEnd() const { return I >= T.size(); }
  const TSqlToken& Peek() const {
    static const TSqlToken None{TSqlTokenKind::Symbol, ""};
    return AtEnd() ? None : T[I];
  }
  bool AtSymbol(std::string_view Text) const {
    return !AtEnd() && T[I].Kind == TSqlTokenKind::Symbol && T[I].Text == Text;
  }
  void Expect(std::string_view Word) {
    if (!Peek().Is(Word)) Fail(String(Word) + " expected" + (AtEnd() ? String() : " before " + T[I].Text));
    ++I;
  }
  void ExpectSymbol(std::string_view Text) {
    if (!AtSymbol(Text)) Fail("\"" + String(Text) + "\" expected" + (AtEnd() ? String() : " before " + T[I].Text));
    ++I;
  }

  // Records a bind once, in order of first appearance and in upper case: ":r := P.F(:a, :A)"
  // leaves R, A.
  String Bind(const TSqlToken& Token) {
    String Name = SqlUpperName(Token.Text);
    if (std::find(FBlock.Params.begin(), FBlock.Params.end(), Name) == FBlock.Params.end())
      FBlock.Params.push_back(Name);
    return Name;
  }

  void Statement() {
    if (Peek().Is("NULL")) {
      ++I;
      ExpectSymbol(";");
      return;
    }
    // These words are plain identifiers to the tokenizer and would otherwise be read as routine
    // names.
    for (const char* Word : {"IF", "FOR", "LOOP", "WHILE", "DECLARE", "BEGIN", "SELECT", "INSERT",
                             "UPDATE", "DELETE", "EXECUTE", "RETURN", "RAISE", "COMMIT"})
      if (Peek().Is(Word)) Fail(String(Word) + " statements are not supported");
    TOraBlockCall Call;
    if (Peek().Kind == TSqlTokenKind::Bind) {
      Call.Target = Bind(T[I++]);
      ExpectSymbol(":=");
    }
    Call.Routine = QualifiedName();
    if (AtSymbol("(")) {
      ++I;
      // Kept apart from an empty Arguments because "P.X()" can only be a routine, while "P.X" may
      // also be a package variable.
      Call.HasArgumentList = true;
      if (!AtSymbol(")")) {
        for (;;) {
          Call.Arguments.push_back(Argument());
          if (AtSymbol(")")) break;
          ExpectSymbol(",");
        }
      }
      ++I;
    }
    ExpectSymbol(";");
    FBlock.Calls.push_back(std::move(Call));
  }

  String QualifiedName() {
    String Name;
    for (;;) {
      const TSqlToken& Part = Peek();
      // Unquoted parts fold to upper case, quoted ones lose their quotes and keep their case:
      // kmr."Pack".f gives KMR.Pack.F.
      if (Part.Kind == TSqlTokenKind::Identifier) Name += SqlUpperName(Part.Text);
      else if (Part.Kind == TSqlTokenKind::QuotedIdentifier) Name += Part.Text.substr(1, Part.Text.size() - 2);
      else Fail("a routine name expected" + (AtEnd() ? String() : " before " + Part.Text));
      ++I;
      if (!AtSymbol(".")) return Name;
      Name += '.';
      ++I;
    }
  }

  TOraBlockArgument Argument() {
    const TSqlToken& Token = Peek();
    bool Negative = false;
    if (AtSymbol("-")) {
      Negative = true;
      ++I;
    }
    const TSqlToken& Value = Peek();
    // The token after the value must close the argument, so ":A + 1" is refused at the "+" rather
    // than cut down to ":A".
    bool EndsHere = I + 1 < T.size() && T[I + 1].Kind == TSqlTokenKind::Symbol &&
                    (T[I + 1].Text == "," || T[I + 1].Text == ")");
    if (I + 1 < T.size() && T[I + 1].Kind == TSqlTokenKind::Symbol && T[I + 1].Text == "=>")
      Fail("named arguments (=>) are not supported");
    if (!EndsHere) Fail("an argument must be a bind variable or a literal, not an expression at " + Token.Text);
    TOraBlockArgument Argument;
    if (Value.Kind == TSqlTokenKind::Bind && !Negative) {
      Argument.Bind = Bind(Value);
    } else if (Value.Kind == TSqlTokenKind::String && !Negative) {
      String Text = SqlStringValue(Value);
      // Oracle treats an empty string literal as NULL.
      Argument.Literal = Text.empty() ? Null() : Variant(Text);
    } else if (Value.Kind == TSqlTokenKind::Number) {
      bool Whole = Value.Text.find_first_of(".eE") == String::npos;
      Int64 AsInteger;
      // 12 stays an integer, while 1.5, 2E3 and whole numbers that TryStrToInt64 does not take
      // become doubles. The sign is a token of its own, so it is applied after the digits are
      // read.
      if (Whole && TryStrToInt64(Value.Text, AsInteger)) Argument.Literal = Negative ? -AsInteger : AsInteger;
      else Argument.Literal = (Negative ? -1.0 : 1.0) * ParseNumber(Value.Text);
    } else if (Value.Is("NULL") && !Negative) {
      Argument.Literal = Null();
    } else {
      Fail("an argument must be a bind variable or a literal, not " + Value.Text);
    }
    ++I;
    return Argument;
  }

  const TSqlTokens& T;
  size_t I = 0;
  TOraBlock FBlock;
};

}  // namespace

// DECLARE counts as a block too, so that the block parser can refuse it with its own message.
bool IsPLSQLBlock(const TSqlTokens& Tokens) {
  return !Tokens.empty() && (Tokens[0].Is("BEGIN") || Tokens[0].Is("DECLARE"));
}

TOraBlock ParseOraBlock(const TSqlTokens& Tokens) { return TBlockParser(Tokens).Parse(); }
