/*
 * Edits and inspects SQL text without parsing it in full: lists macros and binds, tells a PL/SQL
 * block from a statement, sets the ORDER BY and extends the WHERE of a query. The public functions
 * build on Scan, which leaves out literals, quoted names and comments, and then judge the
 * remaining lexemes by kind and bracket depth. Lexemes hold positions, so the edits cut the
 * caller's string there instead of rebuilding it from tokens. No state is kept between calls.
 */
#include "oda/OraSqlText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "oda/OraTokenizer.h"
#include "rtl/Strings.h"

namespace {

bool IsNameStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsNamePart(char C) { return IsNameStart(C) || (C >= '0' && C <= '9') || C == '$' || C == '#'; }

enum class TLexemeKind { Word, Macro, Bind, Other };

struct TLexeme {
  TLexemeKind Kind;
  size_t Pos, Length;
  int Depth;  // brackets open around it

  std::string_view Text(std::string_view Sql) const { return Sql.substr(Pos, Length); }
};

// Everything outside literals, quoted names and comments, as words,
// references and other characters, up to Most of them. An unterminated
// literal or comment runs to the end of the text.
std::vector<TLexeme> Scan(std::string_view Sql, size_t Most = SIZE_MAX) {
  std::vector<TLexeme> Result;
  int Depth = 0;
  size_t I = 0;
  auto NameEnd = [&](size_t From) {
    while (From < Sql.size() && IsNamePart(Sql[From])) ++From;
    return From;
  };
  while (I < Sql.size() && Result.size() < Most) {
    char C = Sql[I];
    char Next = I + 1 < Sql.size() ? Sql[I + 1] : '\0';
    if (C == '-' && Next == '-') {
      I = std::min(Sql.find('\n', I), Sql.size());
    } else if (C == '/' && Next == '*') {
      size_t End = Sql.find("*/", I + 2);
      I = End == std::string_view::npos ? Sql.size() : End + 2;
    } else if (C == '\'' || C == '"') {
      size_t End = I + 1;
      for (;;) {
        // For 'it''s' the first hit is the quote after it; its twin follows, so the search goes on
        // two characters later and ends at the last quote.
        End = Sql.find(C, End);
        if (End == std::string_view::npos || End + 1 >= Sql.size() || Sql[End + 1] != C) break;
        End += 2;  // a doubled quote inside
      }
      I = End == std::string_view::npos ? Sql.size() : End + 1;
    } else if ((C == '&' || C == ':') && IsNameStart(Next)) {
      // The mark counts only with a letter or underscore right behind it, so := and :1 yield no
      // Bind.
      size_t End = NameEnd(I + 1);
      Result.push_back({C == '&' ? TLexemeKind::Macro : TLexemeKind::Bind, I, End - I, Depth});
      I = End;
    } else if (IsNameStart(C)) {
      size_t End = NameEnd(I);
      Result.push_back({TLexemeKind::Word, I, End - I, Depth});
      I = End;
    } else {
      // The depth drops before a closing bracket is stored and rises after an opening one, so both
      // carry the depth outside: in A (B) C, only B gets 1.
      if (C == ')') --Depth;
      if (!std::isspace(static_cast<unsigned char>(C))) Result.push_back({TLexemeKind::Other, I, 1, Depth});
      if (C == '(') ++Depth;
      ++I;
    }
  }
  return Result;
}

bool IsWord(const TLexeme& L, std::string_view Sql, std::string_view Word) {
  return L.Kind == TLexemeKind::Word && SqlUpperName(L.Text(Sql)) == Word;
}

bool IsTopWord(const TLexeme& L, std::string_view Sql, const std::vector<std::string_view>& Words) {
  // Depth 0 keeps out the words of subqueries and calls, such as an ORDER BY inside OVER (...).
  if (L.Depth != 0 || L.Kind != TLexemeKind::Word) return false;
  String Upper = SqlUpperName(L.Text(Sql));
  return std::find(Words.begin(), Words.end(), Upper) != Words.end();
}

// Words that end a WHERE clause or come after it.
const std::vector<std::string_view> AfterWhere = {
    "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "MINUS", "CONNECT", "START", "FOR", "MODEL"};

// Index of the first lexeme from From on that is one of Words at the top
// level, or the count.
size_t FindTop(const std::vector<TLexeme>& L, std::string_view Sql, size_t From,
               const std::vector<std::string_view>& Words) {
  for (size_t I = From; I < L.size(); ++I)
    if (IsTopWord(L[I], Sql, Words)) return I;
  return L.size();
}

size_t PosOf(const std::vector<TLexeme>& L, size_t Index, const String& Sql) {
  // One past the last lexeme maps to the end of the text, so callers can cut an empty tail without
  // a special case.
  return Index < L.size() ? L[Index].Pos : Sql.size();
}

// Head + Middle, then Tail after a blank when there is one.
String JoinClauses(const String& Head, const String& Middle, const String& Tail) {
  return Head + Middle + (Tail.empty() ? "" : " " + Tail);
}

}  // namespace

std::vector<TSqlMacroRef> FindSqlMacros(std::string_view Sql) {
  std::vector<TSqlMacroRef> Result;
  for (const TLexeme& L : Scan(Sql))
    if (L.Kind == TLexemeKind::Macro) Result.push_back({L.Pos, L.Length, String(Sql.substr(L.Pos + 1, L.Length - 1))});
  return Result;
}

TStringArray FindSqlBinds(std::string_view Sql) {
  TStringArray Names;
  TStringArray Upper;
  for (const TLexeme& L : Scan(Sql)) {
    if (L.Kind != TLexemeKind::Bind) continue;
    String Name(Sql.substr(L.Pos + 1, L.Length - 1));
    String Key = SqlUpperName(Name);
    // Names compare in upper case but keep their first spelling: :Id and :ID give the one entry
    // Id.
    if (std::find(Upper.begin(), Upper.end(), Key) != Upper.end()) continue;
    Upper.push_back(Key);
    Names.push_back(Name);
  }
  return Names;
}

bool IsPLSQLText(std::string_view Sql) {
  std::vector<TLexeme> L = Scan(Sql, 1);
  return !L.empty() && (IsWord(L[0], Sql, "BEGIN") || IsWord(L[0], Sql, "DECLARE"));
}

String SetOrderBy(const String& Sql, const String& Fields) {
  std::vector<TLexeme> L = Scan(Sql);
  size_t Order = L.size();
  // The last top-level ORDER BY wins. Both words must be neighbours among the lexemes, though a
  // comment may stand between them.
  for (size_t I = 0; I + 1 < L.size(); ++I)
    if (IsTopWord(L[I], Sql, {"ORDER"}) && IsWord(L[I + 1], Sql, "BY")) Order = I;
  // A FOR clause stays behind the sorting: with Fields B, select * from T order by A for update
  // becomes select * from T ORDER BY B for update.
  size_t End = FindTop(L, Sql, Order == L.size() ? 0 : Order, {"FOR"});
  String Tail = Sql.substr(PosOf(L, End, Sql));
  // Blank Fields remove an existing clause; without one the text comes back unchanged.
  String Clause = Trim(Fields).empty() ? String() : "ORDER BY " + Trim(Fields);
  if (Order < L.size()) {
    String Head = Sql.substr(0, L[Order].Pos);
    return Clause.empty() ? Head + Tail : JoinClauses(Head, Clause, Tail);
  }
  if (Clause.empty()) return Sql;
  return JoinClauses(TrimRight(Sql.substr(0, PosOf(L, End, Sql))) + " ", Clause, Tail);
}

String AddWhereCondition(const String& Sql, const String& Condition) {
  if (Trim(Condition).empty()) return Sql;
  std::vector<TLexeme> L = Scan(Sql);
  String Added = "(" + Trim(Condition) + ")";
  size_t Where = FindTop(L, Sql, 0, {"WHERE"});
  if (Where == L.size()) {
    size_t From = FindTop(L, Sql, 0, {"FROM"});
    // The clause words are sought from FROM on; without a FROM the condition goes to the end of
    // the text.
    size_t End = FindTop(L, Sql, From, AfterWhere);
    return JoinClauses(TrimRight(Sql.substr(0, PosOf(L, End, Sql))) + " WHERE ", Added,
                       Sql.substr(PosOf(L, End, Sql)));
  }
  size_t End = FindTop(L, Sql, Where + 1, AfterWhere);
  size_t BodyPos = L[Where].Pos + L[Where].Length;
  String Body = Trim(Sql.substr(BodyPos, PosOf(L, End, Sql) - BodyPos));
  // AND binds tighter than OR: A = 1 or B = 2 must become (A = 1 or B = 2) AND (C = 3), or the new
  // condition would limit only the second half.
  bool HasOr = FindTop(L, Sql, Where + 1, {"OR"}) < End;
  if (HasOr) Body = "(" + Body + ")";
  return JoinClauses(Sql.substr(0, BodyPos) + " " + Body + " AND ", Added, Sql.substr(PosOf(L, End, Sql)));
}
