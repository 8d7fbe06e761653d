#pragma once
// Splits Oracle SQL and PL/SQL text into tokens. String literals, quoted
// identifiers and comments are recognised as such, so nothing inside them is
// ever taken for syntax; comments are dropped.
#include <string_view>
#include <vector>

#include "rtl/Types.h"

enum class TSqlTokenKind {
  Identifier,        // NAME, x$order_lines_report (letters, digits, _ $ #)
  QuotedIdentifier,  // "Name", Text holds the quotes
  String,            // 'text', Text holds the quotes with '' doubling
  Number,            // 12, 1.5, 2E3
  Bind,              // :NAME, Text is the name without the colon
  OuterJoin,         // (+), blanks inside allowed
  Symbol,            // ( ) , . ; = <> != <= >= || := => + - * / < >
};

struct TSqlToken {
  TSqlTokenKind Kind;
  String Text;
  bool SpaceBefore = false;  // blanks, line breaks or a comment came before it

  // An identifier or a symbol equal to Word, letter case ignored.
  bool Is(std::string_view Word) const;
};

using TSqlTokens = std::vector<TSqlToken>;

// Raises EOraError for an unterminated literal, quoted identifier or comment
// and for a character that is no part of the language.
TSqlTokens TokenizeSql(std::string_view Sql);

// The tokens as text again, one blank where the source had blanks.
String JoinSqlTokens(const TSqlTokens& Tokens);

// The text of a string literal token without its quotes and doubling.
String SqlStringValue(const TSqlToken& Token);
// A string literal for Value, quotes doubled.
String SqlStringLiteral(const String& Value);
// ASCII upper case, as Oracle folds unquoted names.
String SqlUpperName(std::string_view Name);
