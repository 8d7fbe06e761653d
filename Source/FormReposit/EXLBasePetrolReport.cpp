#include "EXLBasePetrolReport.h"

#include <array>

#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Strings.h"

namespace {

// Which groups in use a conditional row waits for.
enum TCaptionCondition { ccNone, ccGroup8, ccGroup10, ccGroup10or9, ccGroup10and8 };

enum TCaptionPartKind { cpEnd, cpText, cpLower, cpLiteral, cpCurrency };

struct TCaptionPart {
  TCaptionPartKind Kind = cpEnd;
  const String* Text = nullptr;
  const char* Literal = nullptr;
};

struct TCaptionRow {
  int Group;
  TCaptionCondition Condition;
  const char* Key;
  std::array<TCaptionPart, 5> Parts;
};

// The group of the row that runs on every walk.
constexpr int AnyGroup = -1;

#define TXT(Var) TCaptionPart{cpText, &Var, nullptr}
#define LOWER(Var) TCaptionPart{cpLower, &Var, nullptr}
#define LIT(Text) TCaptionPart{cpLiteral, nullptr, Text}
#define CURRENCY TCaptionPart{cpCurrency, nullptr, nullptr}
#define CAPTION(Group, Condition, Key, ...) TCaptionRow{Group, Condition, Key, {__VA_ARGS__}},

constexpr TCaptionRow CaptionRows[] = {
#include "EXLBasePetrolCaptions.def"
};

#undef CAPTION
#undef CURRENCY
#undef LIT
#undef LOWER
#undef TXT

bool ConditionHolds(TCaptionCondition Condition, TCaptionGroups InUse) {
  switch (Condition) {
    case ccNone:
      return true;
    case ccGroup8:
      return HasCaptionGroup(InUse, 8);
    case ccGroup10:
      return HasCaptionGroup(InUse, 10);
    case ccGroup10or9:
      return HasCaptionGroup(InUse, 10) || HasCaptionGroup(InUse, 9);
    case ccGroup10and8:
      return HasCaptionGroup(InUse, 10) && HasCaptionGroup(InUse, 8);
  }
  return false;
}

String MakeCaption(const TCaptionRow& Row, const String& Currency) {
  String Caption;
  for (const TCaptionPart& Part : Row.Parts) {
    switch (Part.Kind) {
      case cpEnd:
        return Caption;
      case cpText:
        Caption += *Part.Text;
        break;
      case cpLower:
        Caption += AnsiLowerCase(*Part.Text);
        break;
      case cpLiteral:
        Caption += Part.Literal;
        break;
      case cpCurrency:
        Caption += Currency;
        break;
    }
  }
  return Caption;
}

}  // namespace

void WalkCaptionTable(TCaptionGroups Groups, TCaptionGroups InUse, const String& Currency, const TCaptionSink& Sink) {
  for (const TCaptionRow& Row : CaptionRows) {
    if (Row.Group != AnyGroup && !HasCaptionGroup(Groups, Row.Group)) continue;
    if (!ConditionHolds(Row.Condition, InUse)) continue;
    Sink(Row.Key, MakeCaption(Row, Currency));
  }
}
