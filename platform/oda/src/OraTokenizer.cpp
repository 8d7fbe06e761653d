/*
 * Cuts SQL text into tokens and joins tokens back into text. TokenizeSql drops blanks and comments
 * but marks the token after them with SpaceBefore, which JoinSqlTokens turns into a single blank.
 * Literals and quoted names keep their quotes in the token, while a bind loses its colon until it
 * is joined. Unterminated literals and comments and unexpected characters end in an EOraError that
 * gives the offset.
 */
#include "oda/OraTokenizer.h"

#include "oda/OraError.h"

namespace {

bool IsNameStart(unsigned char C) {
  // Bytes from 0x80 up count as letters, so a UTF-8 name stays in one token.
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || C >= 0x80;
}

bool IsNameChar(unsigned char C) {
  return IsNameStart(C) || (C >= '0' && C <= '9') || C == '$' || C == '#';
}

bool IsDigit(unsigned char C) { return C >= '0' && C <= '9'; }

bool IsBlank(unsigned char C) {
  return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\v';
}

[[noreturn]] void Fail(const String& What, size_t Offset) {
  throw EOraError("SQL text: " + What + " at offset " + std::to_string(Offset));
}

// The end of a literal or quoted identifier that opens at Start with Quote,
// where a doubled quote stands for one.
size_t QuotedEnd(std::string_view Sql, size_t Start, char Quote, const char* What) {
  size_t I = Start + 1;
  for (;;) {
    if (I >= Sql.size()) Fail(String("unterminated ") + What, Start);
    if (Sql[I] == Quote) {
      if (I + 1 < Sql.size() && Sql[I + 1] == Quote) {
        I += 2;
        continue;
      }
      return I + 1;
    }
    ++I;
  }
}

// The first index from I on that is neither a blank nor in a comment. An
// unterminated comment is where it stops.
size_t SkipBlanksAndComments(std::string_view Sql, size_t I) {
  for (;;) {
    if (I < Sql.size() && IsBlank(Sql[I])) {
      ++I;
    } else if (Sql.substr(I, 2) == "--") {
      I = Sql.find('\n', I);
      if (I == std::string_view::npos) return Sql.size();
    } else if (Sql.substr(I, 2) == "/*") {
      const size_t End = Sql.find("*/", I + 2);
      // Stopping at the comment lets TokenizeSql report it; OuterJoinLength meets a slash instead
      // of a plus and answers 0.
      if (End == std::string_view::npos) return I;
      I = End + 2;
    } else {
      return I;
    }
  }
}

// Length of "(+)" at Start, or 0. Blanks and comments may stand inside, as
// anywhere between tokens.
size_t OuterJoinLength(std::string_view Sql, size_t Start) {
  size_t I = SkipBlanksAndComments(Sql, Start + 1);
  if (I >= Sql.size() || Sql[I] != '+') return 0;
  I = SkipBlanksAndComments(Sql, I + 1);
  if (I >= Sql.size() || Sql[I] != ')') return 0;
  return I + 1 - Start;
}

size_t NumberEnd(std::string_view Sql, size_t I) {
  while (I < Sql.size() && IsDigit(Sql[I])) ++I;
  if (I < Sql.size() && Sql[I] == '.') {
    ++I;
    while (I < Sql.size() && IsDigit(Sql[I])) ++I;
  }
  if (I < Sql.size() && (Sql[I] == 'e' || Sql[I] == 'E')) {
    // The exponent is taken only with a digit in it: 1.5E-3 is one number, but 1em is the number 1
    // and the name em.
    size_t J = I + 1;
    if (J < Sql.size() && (Sql[J] == '+' || Sql[J] == '-')) ++J;
    if (J < Sql.size() && IsDigit(Sql[J])) {
      I = J;
      while (I < Sql.size() && IsDigit(Sql[I])) ++I;
    }
  }
  return I;
}

// These are tried before the single characters; otherwise <= would come out as < and =.
constexpr std::string_view TwoCharSymbols[] = {"<>", "!=", "<=", ">=", "||", ":=", "=>"};
constexpr std::string_view OneCharSymbols = "(),.;=+-*/<>";

}  // namespace

bool TSqlToken::Is(std::string_view Word) const {
  // Quoted names, strings and binds never match, so a column written as "ORDER" in quotes is not
  // taken for the keyword.
  if (Kind != TSqlTokenKind::Identifier && Kind != TSqlTokenKind::Symbol) return false;
  if (Text.size() != Word.size()) return false;
  for (size_t I = 0; I < Word.size(); ++I) {
    auto Upper = [](char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; };
    if (Upper(Text[I]) != Upper(Word[I])) return false;
  }
  return true;
}

TSqlTokens TokenizeSql(std::string_view Sql) {
  TSqlTokens Tokens;
  bool Space = false;
  size_t I = 0;
  auto Add = [&](TSqlTokenKind Kind, size_t Start, size_t End) {
    Tokens.push_back({Kind, String(Sql.substr(Start, End - Start)), Space});
    Space = false;
    I = End;
  };
  while (I < Sql.size()) {
    unsigned char C = Sql[I];
    // Comments go first, before - and / could be read as operators.
    if (const size_t Next = SkipBlanksAndComments(Sql, I); Next > I) {
      Space = true;
      I = Next;
    } else if (Sql.substr(I, 2) == "/*") {
      Fail("unterminated comment", I);
    } else if (C == '\'') {
      Add(TSqlTokenKind::String, I, QuotedEnd(Sql, I, '\'', "string literal"));
    } else if (C == '"') {
      Add(TSqlTokenKind::QuotedIdentifier, I, QuotedEnd(Sql, I, '"', "quoted identifier"));
    } else if (IsNameStart(C)) {
      size_t End = I + 1;
      while (End < Sql.size() && IsNameChar(Sql[End])) ++End;
      Add(TSqlTokenKind::Identifier, I, End);
    } else if (IsDigit(C) || (C == '.' && I + 1 < Sql.size() && IsDigit(Sql[I + 1]))) {
      Add(TSqlTokenKind::Number, I, NumberEnd(Sql, I));
    } else if (C == ':' && I + 1 < Sql.size() && (IsNameChar(Sql[I + 1]))) {
      size_t End = I + 1;
      while (End < Sql.size() && IsNameChar(Sql[End])) ++End;
      // Add would copy the colon too, so the token is built by hand.
      Tokens.push_back({TSqlTokenKind::Bind, String(Sql.substr(I + 1, End - I - 1)), Space});
      Space = false;
      I = End;
    } else if (size_t Length = C == '(' ? OuterJoinLength(Sql, I) : 0) {
      // Becomes one token, spelled (+) whatever stood inside, so later bracket counts do not see
      // it.
      Tokens.push_back({TSqlTokenKind::OuterJoin, "(+)", Space});
      Space = false;
      I += Length;
    } else {
      std::string_view Two = Sql.substr(I, 2);
      bool Matched = false;
      for (std::string_view Symbol : TwoCharSymbols) {
        if (Two == Symbol) {
          Add(TSqlTokenKind::Symbol, I, I + 2);
          Matched = true;
          break;
        }
      }
      if (Matched) continue;
      if (OneCharSymbols.find(char(C)) == std::string_view::npos)
        Fail(String("unexpected character '") + char(C) + "'", I);
      Add(TSqlTokenKind::Symbol, I, I + 1);
    }
  }
  return Tokens;
}

String JoinSqlTokens(const TSqlTokens& Tokens) {
  String Text;
  for (const TSqlToken& Token : Tokens) {
    if (Token.SpaceBefore && !Text.empty()) Text += ' ';
    if (Token.Kind == TSqlTokenKind::Bind) Text += ':';
    Text += Token.Text;
  }
  return Text;
}

String SqlStringValue(const TSqlToken& Token) {
  String Value;
  const String& Text = Token.Text;
  // Runs between the outer quotes. A quote met here is the first of a pair, so the second is
  // skipped: 'it''s' gives it's, and '' gives an empty value.
  for (size_t I = 1; I + 1 < Text.size(); ++I) {
    Value += Text[I];
    if (Text[I] == '\'') ++I;
  }
  return Value;
}

String SqlStringLiteral(const String& Value) {
  String Literal = "'";
  for (char C : Value) {
    Literal += C;
    if (C == '\'') Literal += '\'';
  }
  return Literal + "'";
}

String SqlUpperName(std::string_view Name) {
  // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 letters stay as they
  // are.
  String Upper(Name);
  for (char& C : Upper)
    if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
  return Upper;
}
