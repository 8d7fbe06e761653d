/*
 * Translates an Oracle statement into the SQL dialect of the driver by rewriting its tokens in two
 * passes. TranslateOracleSql tokenizes the text, checks the nesting, lets TExpressionPass rewrite
 * functions, literals, binds and routine calls, and hands the result to TOuterJoinPass, which
 * turns (+) conditions into LEFT JOINs. DriverText then spells the tokens for the driver. Along
 * the way the first pass collects bind and routine names in the TTranslatedSql. A construct that
 * is recognized but has no translation raises EOraError.
 */
#include "oda/OracleDialect.h"

#include <algorithm>
#include <set>

#include "oda/OraError.h"

namespace {

using TRange = std::pair<size_t, size_t>;  // [first, last) of a token list

[[noreturn]] void Unsupported(const String& Construct) {
  throw EOraError("Oracle SQL: " + Construct + " is not supported");
}

TSqlToken Word(const String& Text, bool Space = true) {
  return {TSqlTokenKind::Identifier, Text, Space};
}

TSqlToken Symbol(const String& Text, bool Space = false) {
  return {TSqlTokenKind::Symbol, Text, Space};
}

bool IsSymbol(const TSqlTokens& T, size_t I, std::string_view Text) {
  return I < T.size() && T[I].Kind == TSqlTokenKind::Symbol && T[I].Text == Text;
}

bool IsWord(const TSqlTokens& T, size_t I, std::string_view Text) {
  return I < T.size() && T[I].Kind == TSqlTokenKind::Identifier && T[I].Is(Text);
}

bool IsName(const TSqlToken& Token) {
  return Token.Kind == TSqlTokenKind::Identifier || Token.Kind == TSqlTokenKind::QuotedIdentifier;
}

size_t MatchingParen(const TSqlTokens& T, size_t Open, size_t End) {
  // Open must be the index of an opening bracket. End bounds the search, and reaching it raises an
  // error, so callers need not test the result.
  int Depth = 0;
  for (size_t I = Open; I < End; ++I) {
    if (IsSymbol(T, I, "(")) ++Depth;
    else if (IsSymbol(T, I, ")") && --Depth == 0) return I;
  }
  throw EOraError("Oracle SQL: unbalanced parentheses");
}

// Splits [First, Last) at the separators found outside parentheses.
std::vector<TRange> SplitTopLevel(const TSqlTokens& T, size_t First, size_t Last,
                                  std::string_view Separator) {
  // A comma inside a call does not split: A, F(B, C), D gives three parts. What follows the last
  // separator is a part too, even when empty, so the result has at least one.
  std::vector<TRange> Parts;
  int Depth = 0;
  size_t Start = First;
  for (size_t I = First; I < Last; ++I) {
    if (IsSymbol(T, I, "(")) ++Depth;
    else if (IsSymbol(T, I, ")")) --Depth;
    else if (Depth == 0 && T[I].Is(Separator)) {
      Parts.push_back({Start, I});
      Start = I + 1;
    }
  }
  Parts.push_back({Start, Last});
  return Parts;
}

void Append(TSqlTokens& Out, const TSqlTokens& Part, bool Space) {
  for (size_t I = 0; I < Part.size(); ++I) {
    Out.push_back(Part[I]);
    // The first token's own spacing belongs to its old place, so it is replaced; the other tokens
    // keep theirs.
    if (I == 0) Out.back().SpaceBefore = Space;
  }
}

// A part of an expression, bracketed unless it is a single token.
void AppendOperand(TSqlTokens& Out, const TSqlTokens& Part) {
  // The brackets keep an operand whole beside the IS that RewriteDecode writes: without them, A OR
  // B next to IS would be grouped differently.
  if (Part.size() == 1) {
    Append(Out, Part, true);
    return;
  }
  Out.push_back(Symbol("(", true));
  Append(Out, Part, false);
  Out.push_back(Symbol(")"));
}

String NormalizedDateLiteral(const String& Text) {
  // Accepts 'YYYY-MM-DD' and 'YYYY-MM-DD HH24:MI:SS'.
  auto Digits = [&](size_t From, size_t Count) {
    for (size_t I = From; I < From + Count; ++I)
      if (I >= Text.size() || Text[I] < '0' || Text[I] > '9') return false;
    return true;
  };
  bool DateOk = Text.size() >= 10 && Digits(0, 4) && Text[4] == '-' && Digits(5, 2) &&
                Text[7] == '-' && Digits(8, 2);
  // A date alone gets midnight, so both accepted forms leave with 19 characters: '2024-05-01'
  // becomes '2024-05-01 00:00:00'.
  if (DateOk && Text.size() == 10) return Text + " 00:00:00";
  if (DateOk && Text.size() == 19 && Text[10] == ' ' && Digits(11, 2) && Text[13] == ':' &&
      Digits(14, 2) && Text[16] == ':' && Digits(17, 2))
    return Text;
  throw EOraError("Oracle SQL: the date literal '" + Text + "' is not in the form YYYY-MM-DD");
}

const std::set<String> ClauseWords = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT",
                                      "EXCEPT", "MINUS", "CONNECT", "START", "JOIN", "LEFT",
                                      "RIGHT", "INNER", "FULL", "CROSS", "NATURAL", "ON", "FOR"};

bool IsClauseWord(const TSqlToken& Token) {
  return Token.Kind == TSqlTokenKind::Identifier && ClauseWords.count(SqlUpperName(Token.Text));
}

// First pass: functions, literals, pseudo-columns, bind names, calls.
class TExpressionPass {
public:
  explicit TExpressionPass(TTranslatedSql& Result) : FResult(Result) {}

  TSqlTokens Rewrite(const TSqlTokens& T, size_t First, size_t Last) {
    TSqlTokens Out;
    // RewriteAt answers the last index it used up, and the loop steps past it, so a construct of
    // several tokens is read once.
    for (size_t I = First; I < Last; ++I) I = RewriteAt(T, I, Last, Out);
    return Out;
  }

private:
  // Rewrites the construct that starts at I into Out; answers its last index.
  size_t RewriteAt(const TSqlTokens& T, size_t I, size_t Last, TSqlTokens& Out) {
    const TSqlToken& Token = T[I];
    switch (Token.Kind) {
      case TSqlTokenKind::String:
        // Oracle treats the empty string as NULL, so the literal is written that way.
        if (Token.Text == "''") Out.push_back(Word("NULL", Token.SpaceBefore));
        else Out.push_back(Token);
        return I;
      case TSqlTokenKind::Bind: {
        // The driver ends a bind name at "#" and would read two binds.
        if (Token.Text.find('#') != String::npos) Unsupported("the bind name :" + Token.Text);
        String Name = SqlUpperName(Token.Text);
        // Each name is listed once, in upper case and in order of first use: :b, :A, :B gives B,
        // A.
        if (std::find(FResult.Params.begin(), FResult.Params.end(), Name) == FResult.Params.end())
          FResult.Params.push_back(Name);
        Out.push_back({TSqlTokenKind::Bind, Name, Token.SpaceBefore});
        return I;
      }
      case TSqlTokenKind::Identifier:
        return RewriteWord(T, I, Last, Out);
      default:
        Out.push_back(Token);
        return I;
    }
  }

  size_t RewriteWord(const TSqlTokens& T, size_t I, size_t Last, TSqlTokens& Out) {
    const TSqlToken& Token = T[I];
    // A word behind a dot is a member name, so T.SYSDATE is not the function. The support check
    // runs regardless, which catches NEXTVAL behind a quoted sequence name.
    bool AfterDot = I > 0 && IsSymbol(T, I - 1, ".");
    CheckSupported(T, I);
    if (!AfterDot && IsSymbol(T, I + 1, "(")) {
      if (Token.Is("DECODE")) return RewriteDecode(T, I, Last, Out);
      if (Token.Is("NVL")) return RewriteNvl(T, I, Last, Out);
    }
    if (!AfterDot && Token.Is("SYSDATE")) {
      // datetime gives local time as YYYY-MM-DD HH:MM:SS, the form that date literals are brought
      // to as well.
      Append(Out, TokenizeSql("datetime('now', 'localtime')"), Token.SpaceBefore);
      return I;
    }
    if (!AfterDot && (Token.Is("DATE") || Token.Is("TIMESTAMP")) && I + 1 < Last &&
        T[I + 1].Kind == TSqlTokenKind::String) {
      String Literal = SqlStringLiteral(NormalizedDateLiteral(SqlStringValue(T[I + 1])));
      Out.push_back({TSqlTokenKind::String, Literal, Token.SpaceBefore});
      return I + 1;
    }
    if (!AfterDot && Token.Is("DUAL") && I > 0 &&
        (IsWord(T, I - 1, "FROM") || IsSymbol(T, I - 1, ",") || IsWord(T, I - 1, "JOIN")) &&
        !IsSymbol(T, I + 1, ".")) {
      // DUAL becomes a one-row subquery. Without an alias it is named DUAL, so DUAL.DUMMY still
      // resolves: from DUAL where becomes from (SELECT 'X' AS DUMMY) DUAL where, while from DUAL D
      // keeps D.
      Append(Out, TokenizeSql("(SELECT 'X' AS DUMMY)"), Token.SpaceBefore);
      if (I + 1 >= Last || !IsName(T[I + 1]) || IsClauseWord(T[I + 1])) Out.push_back(Word("DUAL"));
      return I;
    }
    if (!AfterDot && IsSymbol(T, I + 1, ".")) return RewriteQualified(T, I, Last, Out);
    Out.push_back(Token);
    return I;
  }

  void CheckSupported(const TSqlTokens& T, size_t I) {
    const TSqlToken& Token = T[I];
    for (const char* Name : {"ROWNUM", "ROWID", "NEXTVAL", "CURRVAL", "MINUS", "MERGE", "PIVOT",
                             "UNPIVOT", "PRIOR"})
      if (Token.Is(Name)) Unsupported(Name);
    // CONNECT, START and FOR are refused only together with their second word, so alone they may
    // still be names. Is ignores quoted names, so "ROWID" in quotes passes as well.
    if (Token.Is("CONNECT") && IsWord(T, I + 1, "BY")) Unsupported("CONNECT BY");
    if (Token.Is("START") && IsWord(T, I + 1, "WITH")) Unsupported("START WITH");
    if (Token.Is("FOR") && IsWord(T, I + 1, "UPDATE")) Unsupported("FOR UPDATE");
  }

  std::vector<TSqlTokens> Arguments(const TSqlTokens& T, size_t Open, size_t Close,
                                    const String& Function) {
    std::vector<TSqlTokens> Args;
    // F() has no arguments, whereas SplitTopLevel would report one empty part and cause the error
    // meant for F(A,,B).
    if (Close == Open + 1) return Args;
    for (TRange Part : SplitTopLevel(T, Open + 1, Close, ",")) {
      if (Part.first == Part.second) throw EOraError("Oracle SQL: empty argument of " + Function);
      // Each argument is rewritten before it is placed, so nested calls such as NVL(DECODE(...),
      // 0) come out translated.
      Args.push_back(Rewrite(T, Part.first, Part.second));
    }
    return Args;
  }

  size_t RewriteDecode(const TSqlTokens& T, size_t I, size_t Last, TSqlTokens& Out) {
    // DECODE(X, 1, 'a', 2, 'b', 'c') becomes CASE WHEN X IS 1 THEN 'a' WHEN X IS 2 THEN 'b' ELSE
    // 'c' END.
    size_t Close = MatchingParen(T, I + 1, Last);
    std::vector<TSqlTokens> Args = Arguments(T, I + 1, Close, "DECODE");
    if (Args.size() < 3) throw EOraError("Oracle SQL: DECODE needs at least three arguments");
    Out.push_back(Word("CASE", T[I].SpaceBefore));
    size_t Pair = 1;
    for (; Pair + 1 < Args.size(); Pair += 2) {
      Out.push_back(Word("WHEN"));
      AppendOperand(Out, Args[0]);
      // DECODE takes two NULLs as equal; IS does so too, while = would give NULL and miss the
      // branch.
      Out.push_back(Word("IS"));
      AppendOperand(Out, Args[Pair]);
      Out.push_back(Word("THEN"));
      Append(Out, Args[Pair + 1], true);
    }
    // Six arguments leave index 5 alone after the pairs at 1 and 3, and it is the default; with
    // five there is no ELSE, and the CASE gives NULL when nothing matches.
    if (Pair < Args.size()) {
      Out.push_back(Word("ELSE"));
      Append(Out, Args[Pair], true);
    }
    Out.push_back(Word("END"));
    return Close;
  }

  size_t RewriteNvl(const TSqlTokens& T, size_t I, size_t Last, TSqlTokens& Out) {
    size_t Close = MatchingParen(T, I + 1, Last);
    std::vector<TSqlTokens> Args = Arguments(T, I + 1, Close, "NVL");
    if (Args.size() != 2) throw EOraError("Oracle SQL: NVL needs two arguments");
    Out.push_back(Word("IFNULL", T[I].SpaceBefore));
    Out.push_back(Symbol("("));
    Append(Out, Args[0], false);
    Out.push_back(Symbol(","));
    Append(Out, Args[1], true);
    Out.push_back(Symbol(")"));
    return Close;
  }

  // NAME.NAME[.NAME]: an object or column name, or a call of a stored routine.
  size_t RewriteQualified(const TSqlTokens& T, size_t I, size_t Last, TSqlTokens& Out) {
    size_t End = I;
    String Name = SqlUpperName(T[I].Text);
    // Reads the whole chain first, because only the token after its last name tells a call from a
    // plain name.
    while (IsSymbol(T, End + 1, ".") && End + 2 < Last && IsName(T[End + 2])) {
      End += 2;
      CheckSupported(T, End);
      // Quoted parts keep their case and quotes, so Pkg."Run" is recorded as PKG."Run".
      Name += "." + (T[End].Kind == TSqlTokenKind::Identifier ? SqlUpperName(T[End].Text)
                                                             : T[End].Text);
    }
    // In INSERT INTO S.T (A, B) the bracket opens a column list, not a call.
    bool IntoTable = I > 0 && IsWord(T, I - 1, "INTO");
    if (!IsSymbol(T, End + 1, "(") || IntoTable) {
      Out.insert(Out.end(), T.begin() + I, T.begin() + End + 1);
      return End;
    }
    size_t Close = MatchingParen(T, End + 1, Last);
    std::vector<TSqlTokens> Args = Arguments(T, End + 1, Close, Name);
    // The arguments were rewritten above, so routines called inside them are listed first:
    // A.F(B.G(1)) records B.G, then A.F.
    if (std::find(FResult.Routines.begin(), FResult.Routines.end(), Name) == FResult.Routines.end())
      FResult.Routines.push_back(Name);
    // PKG.F(1, A) becomes ORA_CALL('PKG.F', 1, A): the routine's name travels as a string in the
    // first argument.
    Out.push_back(Word("ORA_CALL", T[I].SpaceBefore));
    Out.push_back(Symbol("("));
    Out.push_back({TSqlTokenKind::String, SqlStringLiteral(Name), false});
    for (const TSqlTokens& Arg : Args) {
      Out.push_back(Symbol(","));
      Append(Out, Arg, true);
    }
    Out.push_back(Symbol(")"));
    return Close;
  }

  TTranslatedSql& FResult;
};

// Second pass: Oracle outer joins written with (+) become LEFT JOINs.
class TOuterJoinPass {
public:
  TSqlTokens Rewrite(const TSqlTokens& T, size_t First, size_t Last) {
    // Brackets are done from the inside out. A subquery is rewritten by the recursive call and
    // then copied whole, so the block split below acts on this level alone.
    TSqlTokens Level;
    for (size_t I = First; I < Last; ++I) {
      if (IsSymbol(T, I, "(")) {
        size_t Close = MatchingParen(T, I, Last);
        Level.push_back(T[I]);
        Append(Level, Rewrite(T, I + 1, Close), I + 1 < Close && T[I + 1].SpaceBefore);
        Level.push_back(T[Close]);
        I = Close;
      } else {
        Level.push_back(T[I]);
      }
    }
    TSqlTokens Out;
    std::vector<TRange> Blocks;
    int Depth = 0;
    size_t Start = 0;
    for (size_t I = 0; I < Level.size(); ++I) {
      if (IsSymbol(Level, I, "(")) ++Depth;
      else if (IsSymbol(Level, I, ")")) --Depth;
      else if (Depth == 0 && (Level[I].Is("UNION") || Level[I].Is("INTERSECT") ||
                              Level[I].Is("EXCEPT"))) {
        // Each SELECT of a set operation has its own FROM and WHERE. For UNION ALL the word ALL
        // opens the next block, and RewriteBlock copies it along with whatever else precedes FROM.
        Append(Out, RewriteBlock(Level, Start, I), Start < I && Level[Start].SpaceBefore);
        Out.push_back(Level[I]);
        Start = I + 1;
      }
    }
    Append(Out, RewriteBlock(Level, Start, Level.size()),
           Start < Level.size() && Level[Start].SpaceBefore);
    return Out;
  }

private:
  // One table of the FROM list. Outer is set once a condition marks it with (+); On collects those
  // conditions without the mark, and DependsOn holds the aliases that must stand to its left.
  struct TFromItem {
    TRange Tokens;
    String Alias;  // upper case
    bool Outer = false;
    std::vector<TSqlTokens> On;
    std::set<String> DependsOn;
  };

  static size_t FindAtDepthZero(const TSqlTokens& T, size_t First, size_t Last,
                                std::initializer_list<const char*> Words) {
    int Depth = 0;
    for (size_t I = First; I < Last; ++I) {
      if (IsSymbol(T, I, "(")) ++Depth;
      else if (IsSymbol(T, I, ")")) --Depth;
      else if (Depth == 0 && T[I].Kind == TSqlTokenKind::Identifier)
        for (const char* Word : Words)
          if (T[I].Is(Word)) return I;
    }
    // Last means not found. Searching on from Last finds nothing either, so RewriteBlock can chain
    // its lookups and test them together.
    return Last;
  }

  static bool HasOuterJoin(const TSqlTokens& T, size_t First, size_t Last) {
    for (size_t I = First; I < Last; ++I)
      if (T[I].Kind == TSqlTokenKind::OuterJoin) return true;
    return false;
  }

  // The conditions of a WHERE clause: split at AND, but not at the AND of
  // BETWEEN ... AND.
  static std::vector<TRange> Conjuncts(const TSqlTokens& T, size_t First, size_t Last) {
    std::vector<TRange> Parts;
    int Depth = 0;
    // A BETWEEN 1 AND 2 AND B = 3 gives two conditions: the first AND only clears the flag.
    bool Between = false;
    size_t Start = First;
    for (size_t I = First; I < Last; ++I) {
      if (IsSymbol(T, I, "(")) ++Depth;
      else if (IsSymbol(T, I, ")")) --Depth;
      else if (Depth == 0 && T[I].Is("BETWEEN")) Between = true;
      else if (Depth == 0 && T[I].Is("OR"))
        throw EOraError("Oracle SQL: an outer join (+) in a WHERE clause with OR is not supported");
      else if (Depth == 0 && T[I].Is("AND")) {
        if (Between) {
          Between = false;
        } else {
          Parts.push_back({Start, I});
          Start = I + 1;
        }
      }
    }
    Parts.push_back({Start, Last});
    return Parts;
  }

  static String ItemAlias(const TSqlTokens& T, TRange Item) {
    auto [First, Last] = Item;
    if (First == Last) throw EOraError("Oracle SQL: empty item in a FROM list");
    for (size_t I = First; I < Last; ++I)
      if (T[I].Is("JOIN"))
        throw EOraError("Oracle SQL: an outer join (+) mixed with JOIN is not supported");
    // The last token names the item: E in SCOTT.EMP E, EMP in SCOTT.EMP. A subquery without an
    // alias ends in a bracket and is refused.
    const TSqlToken& Final = T[Last - 1];
    if (!IsName(Final)) throw EOraError("Oracle SQL: a FROM item of an outer join needs an alias");
    return Final.Kind == TSqlTokenKind::Identifier ? SqlUpperName(Final.Text) : Final.Text;
  }

  static String Qualifier(const TSqlToken& Token) {
    return Token.Kind == TSqlTokenKind::Identifier ? SqlUpperName(Token.Text) : Token.Text;
  }

  TSqlTokens RewriteBlock(const TSqlTokens& T, size_t First, size_t Last) {
    TSqlTokens Unchanged(T.begin() + First, T.begin() + Last);
    size_t Select = FindAtDepthZero(T, First, Last, {"SELECT"});
    size_t From = FindAtDepthZero(T, Select, Last, {"FROM"});
    size_t Where = FindAtDepthZero(T, From, Last, {"WHERE"});
    size_t WhereEnd = FindAtDepthZero(T, Where, Last, {"GROUP", "ORDER", "HAVING"});
    if (Select == Last || From == Last || Where == Last || !HasOuterJoin(T, Where, WhereEnd))
      return Unchanged;
    size_t FromEnd = Where;

    std::vector<TFromItem> Items;
    for (TRange Part : SplitTopLevel(T, From + 1, FromEnd, ","))
    {
      TFromItem Item;
      Item.Tokens = Part;
      Item.Alias = ItemAlias(T, Part);
      Items.push_back(Item);
    }
    auto FindItem = [&](const String& Alias) -> TFromItem* {
      for (TFromItem& Item : Items)
        if (Item.Alias == Alias) return &Item;
      return nullptr;
    };

    std::vector<TSqlTokens> Remaining;
    // This is reached only for a WHERE that holds (+), so the error Conjuncts raises on OR does
    // not touch other queries.
    for (TRange Part : Conjuncts(T, Where + 1, WhereEnd)) {
      TSqlTokens Condition(T.begin() + Part.first, T.begin() + Part.second);
      if (!HasOuterJoin(T, Part.first, Part.second)) {
        Remaining.push_back(Condition);
        continue;
      }
      // For A.ID = B.ID(+), Outer is B, Stripped is A.ID = B.ID and Referenced is A and B, so B
      // gets the condition for its ON and depends on A.
      String Outer;
      std::set<String> Referenced;
      TSqlTokens Stripped;
      for (size_t I = 0; I < Condition.size(); ++I) {
        if (Condition[I].Kind == TSqlTokenKind::OuterJoin) {
          if (I < 3 || !IsName(Condition[I - 1]) || !IsSymbol(Condition, I - 2, ".") ||
              !IsName(Condition[I - 3]))
            throw EOraError("Oracle SQL: (+) must follow a column qualified by its table alias");
          String Marked = Qualifier(Condition[I - 3]);
          if (!Outer.empty() && Outer != Marked)
            throw EOraError("Oracle SQL: one condition marks two tables with (+)");
          Outer = Marked;
          continue;
        }
        // Of S.T.C only the pair T.C counts: at S, the second dot rules the name out as a table.
        if (IsName(Condition[I]) && IsSymbol(Condition, I + 1, ".") && I + 2 < Condition.size() &&
            IsName(Condition[I + 2]) && !IsSymbol(Condition, I + 3, "."))
          Referenced.insert(Qualifier(Condition[I]));
        Stripped.push_back(Condition[I]);
      }
      TFromItem* Item = FindItem(Outer);
      if (!Item) throw EOraError("Oracle SQL: (+) names \"" + Outer + "\", which is not in the FROM list");
      Item->Outer = true;
      Item->On.push_back(Stripped);
      // Aliases from outside this FROM list, say of an enclosing query, put no demand on the order
      // and are ignored.
      for (const String& Alias : Referenced)
        if (Alias != Outer && FindItem(Alias)) Item->DependsOn.insert(Alias);
    }

    // Everything up to and including FROM is copied, then the tables without (+) in their old
    // order, since the joins need something to their left.
    TSqlTokens Out(T.begin() + First, T.begin() + From + 1);
    std::set<String> Placed;
    bool FirstItem = true;
    for (const TFromItem& Item : Items) {
      if (Item.Outer) continue;
      if (!FirstItem) Out.push_back(Symbol(","));
      Append(Out, TSqlTokens(T.begin() + Item.Tokens.first, T.begin() + Item.Tokens.second), true);
      Placed.insert(Item.Alias);
      FirstItem = false;
    }
    if (Placed.empty())
      throw EOraError("Oracle SQL: an outer join (+) needs a table that is not outer-joined");
    // Each round places one outer table whose dependencies are all placed, or fails. FROM C, B, A
    // with A.ID = B.ID(+) and B.ID = C.ID(+) starts with A, passes over C, joins B, then C.
    for (size_t Left = Items.size() - Placed.size(); Left > 0; --Left) {
      auto Next = std::find_if(Items.begin(), Items.end(), [&](const TFromItem& Item) {
        return Item.Outer && !Placed.count(Item.Alias) &&
               std::includes(Placed.begin(), Placed.end(), Item.DependsOn.begin(),
                             Item.DependsOn.end());
      });
      if (Next == Items.end()) throw EOraError("Oracle SQL: outer joins (+) that depend on each other in a cycle");
      Out.push_back(Word("LEFT"));
      Out.push_back(Word("JOIN"));
      Append(Out, TSqlTokens(T.begin() + Next->Tokens.first, T.begin() + Next->Tokens.second), true);
      Out.push_back(Word("ON"));
      for (size_t I = 0; I < Next->On.size(); ++I) {
        if (I > 0) Out.push_back(Word("AND"));
        Append(Out, Next->On[I], true);
      }
      Placed.insert(Next->Alias);
    }
    // When all conditions have moved to ON, the word WHERE must go as well.
    if (!Remaining.empty()) {
      Out.push_back(T[Where]);
      for (size_t I = 0; I < Remaining.size(); ++I) {
        if (I > 0) Out.push_back(Word("AND"));
        Append(Out, Remaining[I], true);
      }
    }
    Out.insert(Out.end(), T.begin() + WhereEnd, T.begin() + Last);
    return Out;
  }
};

// The tokens as the driver must read them. The driver takes "#" for the
// start of a bind, and a bind directly followed by "(" for one bind, so a
// name holding "#" is quoted and such a bind gets a blank after it.
String DriverText(TSqlTokens Tokens) {
  for (size_t I = 0; I < Tokens.size(); ++I) {
    TSqlToken& Token = Tokens[I];
    if (Token.Kind == TSqlTokenKind::Identifier && Token.Text.find('#') != String::npos) {
      Token.Kind = TSqlTokenKind::QuotedIdentifier;
      // Oracle folds unquoted names to upper case, so the name is put in that form before the
      // quotes fix its spelling.
      Token.Text = "\"" + SqlUpperName(Token.Text) + "\"";
    }
    if (Token.Kind == TSqlTokenKind::Bind && IsSymbol(Tokens, I + 1, "(")) Tokens[I + 1].SpaceBefore = true;
  }
  return JoinSqlTokens(Tokens);
}

// The passes recurse into brackets; deeper nesting than any real statement
// has would exhaust the stack (the driver itself stops at 1000 levels).
void CheckNesting(const TSqlTokens& Tokens) {
  constexpr int MaxNesting = 200;
  int Depth = 0;
  for (const TSqlToken& Token : Tokens) {
    if (Token.Kind != TSqlTokenKind::Symbol) continue;
    if (Token.Text == "(" && ++Depth > MaxNesting)
      Unsupported("nesting deeper than " + std::to_string(MaxNesting) + " brackets");
    if (Token.Text == ")") --Depth;
  }
}

}  // namespace

TTranslatedSql TranslateOracleSql(const String& OracleSql) {
  TTranslatedSql Result;
  TSqlTokens Tokens = TokenizeSql(OracleSql);
  CheckNesting(Tokens);
  while (!Tokens.empty() && IsSymbol(Tokens, Tokens.size() - 1, ";")) Tokens.pop_back();
  TSqlTokens Expressions = TExpressionPass(Result).Rewrite(Tokens, 0, Tokens.size());
  // The joins come second, so they move conditions that are already translated. A (+) that is
  // still left afterwards is refused below.
  TSqlTokens Joined = TOuterJoinPass().Rewrite(Expressions, 0, Expressions.size());
  for (const TSqlToken& Token : Joined)
    if (Token.Kind == TSqlTokenKind::OuterJoin)
      throw EOraError("Oracle SQL: (+) outside the WHERE clause of a query");
  Result.Sql = DriverText(std::move(Joined));
  // Judged by the first token alone: a statement that opens with a bracket is not counted as a
  // select, nor is an empty text.
  Result.IsSelect = !Tokens.empty() && (Tokens[0].Is("SELECT") || Tokens[0].Is("WITH"));
  return Result;
}
