#pragma once
// Formulas in Excel's A1 notation, without the leading "=": read into
// tokens in evaluation order (reverse Polish, as files keep them), printed
// back, and moved with their relative references. The language covers
// numbers, texts, TRUE and FALSE, error values, cell and area references,
// the arithmetic, text and comparison operators, "%", parentheses and the
// common worksheet functions (FindFormulaFunction); names, other sheets and whole
// rows or columns are not read.
#include <span>
#include <vector>

#include "rtl/Types.h"

enum class TFormulaOperator : Byte { Add, Subtract, Multiply, Divide, Power, Concat,
                                     Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual };

struct TFormulaFunction {
  const char* Name;
  Word Id;  // the function's number in .xls files
  Byte MinArgs;
  Byte MaxArgs;
  // Arguments are references (SUM(A1:A3)), not values.
  bool TakesReferences;
};

// A reference corner; Absolute parts are written with "$".
struct TFormulaRef {
  Integer Row = 1;
  Integer Col = 1;
  bool RowAbsolute = false;
  bool ColAbsolute = false;
  friend bool operator==(const TFormulaRef&, const TFormulaRef&) = default;
};

enum class TFormulaTokenKind : Byte {
  Number, Text, Boolean, Error, Missing,  // operands; Error holds a TCellError code
  Ref, Area, BadRef,                      // BadRef is a reference moved off the sheet
  Operator, Negate, UnaryPlus, Percent, Paren,
  Function                                // consumes ArgCount operands
};

struct TFormulaToken {
  TFormulaTokenKind Kind = TFormulaTokenKind::Number;
  double Value = 0;  // Number; Boolean as 0 or 1; Error as its code
  String Text;
  TFormulaRef First, Last;  // Ref uses First; Area both
  TFormulaOperator Op = TFormulaOperator::Add;
  const TFormulaFunction* Func = nullptr;
  Byte ArgCount = 0;

  TFormulaToken() = default;
  explicit TFormulaToken(TFormulaTokenKind Kind, double Value = 0) : Kind(Kind), Value(Value) {}
  friend bool operator==(const TFormulaToken&, const TFormulaToken&) = default;
};

// By name (any case) or by number; nullptr when unknown.
const TFormulaFunction* FindFormulaFunction(const String& Name);
const TFormulaFunction* FindFormulaFunction(Word Id);

// False when Text is not in the language above.
bool TryParseFormula(const String& Text, std::vector<TFormulaToken>& Tokens);
// False when the tokens do not make one expression.
bool TryFormulaText(std::span<const TFormulaToken> Tokens, String& Text);
// Moves the relative parts of every reference; a reference moved off the
// sheet becomes #REF!. A formula outside the language is returned as it is.
String ShiftFormula(const String& Text, Integer RowOffset, Integer ColumnOffset);
