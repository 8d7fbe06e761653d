/*
 * Converts cell formulas between token bytes and TFormulaToken lists, one way per function. Both
 * forms are postfix, so tokens are translated in order with no tree in between. Decoding walks the
 * bytes through a cursor, handles plain tokens in place, passes bytes 0x20 to 0x7F to Classified,
 * and finally has TryFormulaText check the list. Encoding needs a first pass, ReferenceArguments,
 * because a reference's class depends on a function that comes later in the list. When either
 * direction fails, the output may hold what was converted up to that point.
 */
#include "BiffFormula.h"

#include <cmath>
#include <cstring>

#include "Unicode.h"

namespace {

using K = TFormulaTokenKind;

// Two numberings share these values: PtgExp and PtgFunc are both 0x01. The classified numbers
// apply after masking a byte with 0x1F, and are written combined with a class, so PtgRef as a
// value is 0x40 | 0x04 = 0x44.
enum : Byte {
  PtgExp = 0x01, PtgAdd = 0x03, PtgNe = 0x0E, PtgUplus = 0x12, PtgUminus = 0x13, PtgPercent = 0x14,
  PtgParen = 0x15, PtgMissArg = 0x16, PtgStr = 0x17, PtgAttr = 0x19, PtgErr = 0x1C, PtgBool = 0x1D,
  PtgInt = 0x1E, PtgNum = 0x1F,
  // Classified tokens, by their number within a class.
  PtgFunc = 0x01, PtgFuncVar = 0x02, PtgRef = 0x04, PtgArea = 0x05, PtgMemArea = 0x06,
  PtgMemErr = 0x07, PtgMemNoMem = 0x08, PtgMemFunc = 0x09, PtgRefErr = 0x0A, PtgAreaErr = 0x0B,
  PtgRefN = 0x0C, PtgAreaN = 0x0D,
  // Classes: reference and value.
  ClassReference = 0x20, ClassValue = 0x40,
};

constexpr Byte AttrChoose = 0x04, AttrSum = 0x10;
constexpr Integer XlsRows = 65536, XlsColumns = 256;

// The binary operators in token order from PtgAdd.
constexpr TFormulaOperator Operators[] = {
    TFormulaOperator::Add,     TFormulaOperator::Subtract,  TFormulaOperator::Multiply,
    TFormulaOperator::Divide,  TFormulaOperator::Power,     TFormulaOperator::Concat,
    TFormulaOperator::Less,    TFormulaOperator::LessEqual, TFormulaOperator::Equal,
    TFormulaOperator::GreaterEqual, TFormulaOperator::Greater, TFormulaOperator::NotEqual,
};

// The reads do not check bounds, so callers ask Has for the full size first. Has subtracts without
// a sign and relies on the position never passing the end, which holds as long as that order is
// kept.
class TCursor {
public:
  explicit TCursor(std::span<const Byte> Data) : D(Data) {}
  bool Has(size_t N) const { return D.size() - I >= N; }
  bool AtEnd() const { return I >= D.size(); }
  Byte U8() { return D[I++]; }
  Word U16() {
    Word V = static_cast<Word>(D[I] | (D[I + 1] << 8));
    I += 2;
    return V;
  }
  double F64() {
    double V;
    // Copied rather than read through a double pointer, since a number may start at an odd offset.
    std::memcpy(&V, &D[I], 8);
    I += 8;
    return V;
  }
  void Skip(size_t N) { I += N; }

private:
  std::span<const Byte> D;
  size_t I = 0;
};

// A corner from its row and column fields; RefN corners are offsets from
// the base cell where relative.
TFormulaRef Corner(Word RowField, Word ColField, bool Offsets, Integer BaseRow, Integer BaseCol) {
  TFormulaRef Ref;
  Ref.RowAbsolute = !(ColField & 0x4000);
  Ref.ColAbsolute = !(ColField & 0x8000);
  Integer Row = RowField, Col = ColField & 0xFF;
  // The field is a signed offset from the zero-based base cell, and the mask wraps it round the
  // sheet edge. From base row 5, 0xFFFF is -1: 5 - 1 - 1 = 3, giving row 4; from base row 1 it
  // gives -1 & 0xFFFF = 65535, row 65536. Columns do the same in 8 bits.
  if (Offsets && !Ref.RowAbsolute) Row = (BaseRow - 1 + static_cast<std::int16_t>(RowField)) & 0xFFFF;
  if (Offsets && !Ref.ColAbsolute) Col = (BaseCol - 1 + static_cast<std::int8_t>(ColField & 0xFF)) & 0xFF;
  Ref.Row = Row + 1;
  Ref.Col = Col + 1;
  return Ref;
}

// Decodes the rest of a token whose first byte carries a class. The mask drops the class, so 0x24,
// 0x44 and 0x64 read alike. Returns false on short data or a token it has no case for; true does
// not imply a new token in Out, as the memory markers add none.
bool Classified(TCursor& C, Byte Ptg, Integer BaseRow, Integer BaseCol, std::vector<TFormulaToken>& Out) {
  switch (Ptg & 0x1F) {
    case PtgFunc: {
      if (!C.Has(2)) return false;
      const TFormulaFunction* F = FindFormulaFunction(C.U16());
      // This token form stores no argument count, so it is accepted just for functions whose count
      // is fixed.
      if (!F || F->MinArgs != F->MaxArgs) return false;
      TFormulaToken T(K::Function);
      T.Func = F;
      T.ArgCount = F->MinArgs;
      Out.push_back(T);
      return true;
    }
    case PtgFuncVar: {
      if (!C.Has(3)) return false;
      Byte Args = C.U8() & 0x7F;
      Word Id = C.U16();
      // Ids with the top bit set are refused without a lookup.
      const TFormulaFunction* F = (Id & 0x8000) ? nullptr : FindFormulaFunction(Id);
      if (!F || Args < F->MinArgs || Args > F->MaxArgs) return false;
      TFormulaToken T(K::Function);
      T.Func = F;
      T.ArgCount = Args;
      Out.push_back(T);
      return true;
    }
    case PtgRef:
    case PtgRefN: {
      if (!C.Has(4)) return false;
      TFormulaToken T(K::Ref);
      // Read in its own statement: two reads among the arguments of one call would have no fixed
      // order.
      Word Row = C.U16();
      T.First = Corner(Row, C.U16(), (Ptg & 0x1F) == PtgRefN, BaseRow, BaseCol);
      Out.push_back(T);
      return true;
    }
    case PtgArea:
    case PtgAreaN: {
      if (!C.Has(8)) return false;
      bool Offsets = (Ptg & 0x1F) == PtgAreaN;
      // Both rows come before both columns. Declarators are evaluated left to right, so the reads
      // keep that order.
      Word Row1 = C.U16(), Row2 = C.U16(), Col1 = C.U16(), Col2 = C.U16();
      TFormulaToken T(K::Area);
      T.First = Corner(Row1, Col1, Offsets, BaseRow, BaseCol);
      T.Last = Corner(Row2, Col2, Offsets, BaseRow, BaseCol);
      Out.push_back(T);
      return true;
    }
    case PtgRefErr:
    case PtgAreaErr: {
      size_t Size = (Ptg & 0x1F) == PtgRefErr ? 4 : 8;
      if (!C.Has(Size)) return false;
      C.Skip(Size);
      Out.push_back(TFormulaToken(K::BadRef));
      return true;
    }
    // Markers of precomputed subexpressions; the tokens that follow stand alone.
    case PtgMemArea:
    case PtgMemErr:
    case PtgMemNoMem:
      if (!C.Has(6)) return false;
      C.Skip(6);
      return true;
    case PtgMemFunc:
      if (!C.Has(2)) return false;
      C.Skip(2);
      return true;
    default:
      return false;  // arrays, names, other sheets
  }
}

void Put16(std::vector<Byte>& Out, Word V) {
  Out.push_back(static_cast<Byte>(V & 0xFF));
  Out.push_back(static_cast<Byte>(V >> 8));
}

// Appends a corner to separate row and column buffers, so that an area's two calls can be written
// out as row, row, column, column. Row and Col count from 1 and are stored from 0; the upper
// limits are checked here.
bool PutCorner(std::vector<Byte>& Rows, std::vector<Byte>& Cols, const TFormulaRef& Ref) {
  if (Ref.Row > XlsRows || Ref.Col > XlsColumns) return false;
  Put16(Rows, static_cast<Word>(Ref.Row - 1));
  Put16(Cols, static_cast<Word>((Ref.Col - 1) | (Ref.RowAbsolute ? 0 : 0x4000) | (Ref.ColAbsolute ? 0 : 0x8000)));
  return true;
}

// References passed straight to a function that takes references.
std::vector<bool> ReferenceArguments(std::span<const TFormulaToken> Tokens) {
  // Replays the postfix list on a stack of token indexes, without values. For SUM(A1) the function
  // consumes index 0 and marks A1. For SUM(A1+1) the operand left on the stack is the operator at
  // index 2, so that gets the mark and A1 stays a value.
  std::vector<bool> Reference(Tokens.size());
  std::vector<size_t> Stack;  // token that made each operand
  for (size_t I = 0; I < Tokens.size(); ++I) {
    const TFormulaToken& T = Tokens[I];
    size_t Consumed = 0;
    switch (T.Kind) {
      case K::Operator: Consumed = 2; break;
      case K::Negate: case K::UnaryPlus: case K::Percent: case K::Paren: Consumed = 1; break;
      case K::Function: Consumed = T.ArgCount; break;
      default: break;
    }
    // A list with too few operands would otherwise make the subtractions below wrap round.
    Consumed = std::min(Consumed, Stack.size());
    if (T.Kind == K::Function && T.Func && T.Func->TakesReferences)
      for (size_t A = Stack.size() - Consumed; A < Stack.size(); ++A) Reference[Stack[A]] = true;
    Stack.resize(Stack.size() - Consumed);
    Stack.push_back(I);
  }
  return Reference;
}

}  // namespace

// Recognises the bytes 01, row, column, both stored from 0: 01 04 00 02 00 gives row 5, column 3.
// DecodeBiffFormula rejects such data, so a caller has to test for it separately. Row and Col are
// untouched on false.
bool IsSharedFormulaMarker(std::span<const Byte> Data, Integer& Row, Integer& Col) {
  if (Data.size() < 5 || Data[0] != PtgExp) return false;
  Row = (Data[1] | (Data[2] << 8)) + 1;
  Col = (Data[3] | (Data[4] << 8)) + 1;
  return true;
}

bool DecodeBiffFormula(std::span<const Byte> Data, Integer Row, Integer Col,
                       std::vector<TFormulaToken>& Tokens) {
  Tokens.clear();
  TCursor C(Data);
  while (!C.AtEnd()) {
    Byte Ptg = C.U8();
    if (Ptg >= PtgAdd && Ptg <= PtgNe) {
      TFormulaToken T(K::Operator);
      // Token codes 0x03 to 0x0E index the table directly: 0x05 - 0x03 = 2 is Multiply.
      T.Op = Operators[Ptg - PtgAdd];
      Tokens.push_back(T);
      continue;
    }
    switch (Ptg) {
      case PtgUplus: Tokens.push_back(TFormulaToken(K::UnaryPlus)); break;
      case PtgUminus: Tokens.push_back(TFormulaToken(K::Negate)); break;
      case PtgPercent: Tokens.push_back(TFormulaToken(K::Percent)); break;
      case PtgParen: Tokens.push_back(TFormulaToken(K::Paren)); break;
      case PtgMissArg: Tokens.push_back(TFormulaToken(K::Missing)); break;
      case PtgStr: {
        if (!C.Has(2)) return false;
        size_t Count = C.U8();
        bool HighByte = C.U8() & 0x01;
        // The count is in characters, so two-byte text needs twice as many bytes.
        if (!C.Has(Count * (HighByte ? 2 : 1))) return false;
        std::u16string Units;
        for (size_t I = 0; I < Count; ++I) Units += HighByte ? static_cast<char16_t>(C.U16()) : C.U8();
        TFormulaToken T(K::Text);
        T.Text = Utf16ToUtf8(Units);
        Tokens.push_back(T);
        break;
      }
      case PtgAttr: {
        if (!C.Has(3)) return false;
        Byte Kind = C.U8();
        Word Data16 = C.U16();
        if (Kind & AttrChoose) {
          // The jump table has one entry more than the count says: a count of 3 means 4 entries, 8
          // bytes to skip.
          if (!C.Has((Data16 + 1u) * 2)) return false;
          C.Skip((Data16 + 1u) * 2);
        } else if (Kind & AttrSum) {
          // A sum of one argument is stored as an attribute instead of a function token; it
          // becomes an ordinary SUM call here.
          TFormulaToken T(K::Function);
          T.Func = FindFormulaFunction("SUM");
          T.ArgCount = 1;
          Tokens.push_back(T);
        }
        break;  // the other attributes only steer evaluation or keep blanks
      }
      case PtgErr:
        if (!C.Has(1)) return false;
        Tokens.push_back(TFormulaToken(K::Error, C.U8()));
        break;
      case PtgBool:
        if (!C.Has(1)) return false;
        Tokens.push_back(TFormulaToken(K::Boolean, C.U8() ? 1 : 0));
        break;
      case PtgInt:
        if (!C.Has(2)) return false;
        Tokens.push_back(TFormulaToken(K::Number, C.U16()));
        break;
      case PtgNum:
        if (!C.Has(8)) return false;
        Tokens.push_back(TFormulaToken(K::Number, C.F64()));
        break;
      default:
        // PtgExp and other unhandled bytes below 0x20 end up here too and fail the decoding.
        if (Ptg < 0x20 || Ptg > 0x7F || !Classified(C, Ptg, Row, Col, Tokens)) return false;
    }
  }
  String Text;
  return TryFormulaText(Tokens, Text);  // the tokens must make one expression
}

bool EncodeBiffFormula(std::span<const TFormulaToken> Tokens, std::vector<Byte>& Data) {
  Data.clear();
  std::vector<bool> Reference = ReferenceArguments(Tokens);
  for (size_t I = 0; I < Tokens.size(); ++I) {
    const TFormulaToken& T = Tokens[I];
    Byte Class = Reference[I] ? ClassReference : ClassValue;
    switch (T.Kind) {
      case K::Number:
        // Whole numbers from 0 to 65535 take the 3-byte form; 65536, 1.5 or -1 need the 9-byte
        // one.
        if (T.Value >= 0 && T.Value <= 65535 && T.Value == std::floor(T.Value)) {
          Data.push_back(PtgInt);
          Put16(Data, static_cast<Word>(T.Value));
        } else {
          Data.push_back(PtgNum);
          Byte Bits[8];
          std::memcpy(Bits, &T.Value, 8);
          Data.insert(Data.end(), Bits, Bits + 8);
        }
        break;
      case K::Text: {
        std::u16string Units = Utf8ToUtf16(T.Text);
        // The length field is one byte and counts UTF-16 units, so a character outside the basic
        // plane uses up two.
        if (Units.size() > 255) return false;
        Data.push_back(PtgStr);
        Data.push_back(static_cast<Byte>(Units.size()));
        Data.push_back(0x01);
        for (char16_t U : Units) Put16(Data, U);
        break;
      }
      case K::Boolean:
        Data.push_back(PtgBool);
        Data.push_back(T.Value != 0 ? 1 : 0);
        break;
      case K::Error:
        Data.push_back(PtgErr);
        Data.push_back(static_cast<Byte>(T.Value));
        break;
      case K::Missing: Data.push_back(PtgMissArg); break;
      case K::Ref: {
        std::vector<Byte> Rows, Cols;
        if (!PutCorner(Rows, Cols, T.First)) return false;
        Data.push_back(Class | PtgRef);
        Data.insert(Data.end(), Rows.begin(), Rows.end());
        Data.insert(Data.end(), Cols.begin(), Cols.end());
        break;
      }
      case K::Area: {
        std::vector<Byte> Rows, Cols;
        if (!PutCorner(Rows, Cols, T.First) || !PutCorner(Rows, Cols, T.Last)) return false;
        Data.push_back(Class | PtgArea);
        Data.insert(Data.end(), Rows.begin(), Rows.end());
        Data.insert(Data.end(), Cols.begin(), Cols.end());
        break;
      }
      case K::BadRef:
        // An area error is also written in this single-cell form, because BadRef does not keep
        // which of the two it was.
        Data.push_back(Class | PtgRefErr);
        Data.insert(Data.end(), 4, 0);
        break;
      case K::Operator: {
        // The position in Operators gives the token code. The search has no end check, so a new
        // operator must also be added to that table.
        size_t Code = 0;
        while (Operators[Code] != T.Op) ++Code;
        Data.push_back(static_cast<Byte>(PtgAdd + Code));
        break;
      }
      case K::Negate: Data.push_back(PtgUminus); break;
      case K::UnaryPlus: Data.push_back(PtgUplus); break;
      case K::Percent: Data.push_back(PtgPercent); break;
      case K::Paren: Data.push_back(PtgParen); break;
      case K::Function:
        if (!T.Func) return false;
        // The same test as in Classified: the count may be left out exactly where the decoder can
        // take it from the function itself.
        if (T.Func->MinArgs == T.Func->MaxArgs) {
          Data.push_back(ClassValue | PtgFunc);
        } else {
          Data.push_back(ClassValue | PtgFuncVar);
          Data.push_back(T.ArgCount);
        }
        Put16(Data, T.Func->Id);
        break;
    }
  }
  return true;
}
