/*
 * Makes dictionary captions from a static row table and binds the schema's parameter package. One
 * walk over the table serves both adding and removing: it filters rows by group and condition,
 * joins a caption from its parts and hands it to a sink that calls the chosen method.
 * CaptionGroups records what is switched on, and conditional rows are judged by it. InitReport
 * sets DefaultCurrency, so it has to run before captions that name the currency are made.
 */
#include "EXLBasePetrolReport.h"

#include <algorithm>
#include <array>

#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "db/Fields.h"
#include "oda/OraQuery.h"
#include "rtl/Strings.h"

namespace {

// Which groups in use a conditional row waits for.
enum TCaptionCondition { ccNone, ccGroup8, ccGroup10, ccGroup10or9, ccGroup10and8 };

enum TCaptionPartKind { cpEnd, cpText, cpLower, cpLiteral, cpCurrency };

// Kind decides which pointer counts, and slots a row leaves unfilled default to cpEnd. Text points
// at the resource variable itself, so its text is read when the caption is made.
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

// clang-format off
#define TXT(Var) TCaptionPart{cpText, &Var, nullptr}
#define LOWER(Var) TCaptionPart{cpLower, &Var, nullptr}
#define LIT(Text) TCaptionPart{cpLiteral, nullptr, Text}
#define CURRENCY TCaptionPart{cpCurrency, nullptr, nullptr}
#define CAPTION(Group, Condition, Key, ...) TCaptionRow{Group, Condition, Key, {__VA_ARGS__}},
// clang-format on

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

// Joins the parts up to the first cpEnd: a text "Sum", the literal ", " and the currency "руб"
// give "Sum, руб". A row that fills all five slots ends with the loop instead.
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
    // AnyGroup is tested first because HasCaptionGroup would shift by -1, which is undefined.
    if (Row.Group != AnyGroup && !HasCaptionGroup(Groups, Row.Group)) continue;
    if (!ConditionHolds(Row.Condition, InUse)) continue;
    Sink(Row.Key, MakeCaption(Row, Currency));
  }
}

// ------------------------------------------------------------ the module

TEXLBasePetrolReport::TEXLBasePetrolReport(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                           TDataSet* ADataSet)
    : TEXLBasePLComReportDM(AOwner, ASession, AShema, ADataSet) {
  MainSession->SetUsername("");
}

void TEXLBasePetrolReport::ApplyCaptionGroups(TCaptionGroups Groups, TCaptionProc Proc) {
  if (Proc == static_cast<TCaptionProc>(&TEXLBasePetrolReport::AddCaption))
    CaptionGroups |= Groups;
  else
    CaptionGroups &= ~Groups;
  WalkCaptionTable(Groups, CaptionGroups, DefaultCurrency,
                   [this, Proc](const String& Key, const String& Caption) { (this->*Proc)(Key, Caption); });
}

void TEXLBasePetrolReport::SetCaptionGroups(TCaptionGroups Groups) {
  constexpr TCaptionGroups Defined = (TCaptionGroups{1} << CaptionGroupCount) - 1;
  // With 0, 1 and 14 in use and 0 and 8 asked for, Remove holds 1 and 14. Defined masks off bits
  // 28 to 31, which stand for no group.
  const TCaptionGroups Remove = CaptionGroups & ~Groups & Defined;
  if (Remove) ApplyCaptionGroups(Remove, &TEXLBasePetrolReport::RemoveCaption);
  // Runs even when Groups adds nothing new: the removal walk also takes out the row without a
  // group, and conditional rows may hold only under the new set.
  ApplyCaptionGroups(Groups, &TEXLBasePetrolReport::AddCaption);
}

void TEXLBasePetrolReport::RemoveCaption(const String& Name, const String&) { DelCaption(Name); }

void TEXLBasePetrolReport::FillCaptions() {
  TEXLBasePLComReportDM::FillCaptions();
  ApplyCaptionGroups(CaptionGroupSet({0, 1, 14}), &TEXLBasePetrolReport::AddCaption);
}

void TEXLBasePetrolReport::ResolveFormatField(TEXLDictField* Item, TField*& Field) {
  TEXLBasePLComReportDM::ResolveFormatField(Item, Field);
  // Cuts the prefix, so "resfmtFuel_Tank" gives "Fuel_Tank". The min keeps a shorter name from
  // making substr throw.
  const String Rest = Item->Name().substr(std::min(Item->Name().size(), CaptionPrefix.size() + FormatPrefix.size()));
  if (TDataSet* Data = EXLReport->DataSet()) {
    String Part = Rest;
    if (size_t Underscore = Part.find('_'); Underscore != String::npos) Part.erase(0, Underscore + 1);
    // For "Fuel_Tank" the tries are Tank_FullName, Tank_Name, Tank_Caption and Tank; the first
    // field found wins.
    for (const char* Suffix : {"_FullName", "_Name", "_Caption", ""})
      if ((Field = Data->FindField(Part + Suffix))) return;
  }
  // Unbound, the caption keeps a fixed text: its plain counterpart's.
  if (TEXLDictField* Plain = EXLReport->Dictionary().FieldByName(CaptionPrefix + Rest)) Item->SetValue(Plain->Value());
}

void TEXLBasePetrolReport::InitReport() {
  TEXLBasePLComReportDM::InitReport();
  String Answer;
  {
    TOraQuery Probe(nullptr);
    Probe.SetSession(Session());
    Probe.SQL().SetText("SELECT " + Shema() +
                        ".REQUEST('OBJECT', 'PACKAGE', 'PARAM_PACK', NULL) as vrequest FROM DUAL");
    Probe.Open();
    Answer = Probe.FieldByName("vrequest")->AsString();
  }
  if (Answer == "1") {
    SelectParamPack("PARAM_PACK");
    // If SelectParamPack had to fall back, these come from PC_PARAM_PACK, which is then the bound
    // package.
    DigitsAmount = GetDigitsAfterPointAmount();
    DigitsCurrency = GetDigitsAfterPointCurrency();
    DigitsCost = GetDigitsAfterPointCost();
  } else {
    SelectParamPack("PC_PARAM_PACK");
  }
}

// Binds the package and reads its currency. A failure under another name leads to one more call
// with PC_PARAM_PACK, and a failure there ends in the fixed currency, so the recursion is one
// level deep. The package object stays bound to the name tried last.
void TEXLBasePetrolReport::SelectParamPack(const String& Name) {
  PARAM_PACK->SetPackageName(Shema() + "." + Name);
  PARAM_PACK->SetSession(Session());
  try {
    DefaultCurrency = VarToStr(PARAM_PACK->ExecProc("GET_MAIN_MES"));
  } catch (const Exception&) {
    // The currency of PC_PARAM_PACK is kept when PARAM_PACK has none.
    if (Name != "PC_PARAM_PACK")
      SelectParamPack("PC_PARAM_PACK");
    else
      DefaultCurrency = "руб";
  }
}

// The error is swallowed so that one unreadable setting does not stop InitReport.
Integer TEXLBasePetrolReport::ReadDigits(const String& Variable) {
  try {
    return PARAM_PACK->GetVariable(Variable).AsInteger();
  } catch (const Exception&) {
    return 2;
  }
}

Integer TEXLBasePetrolReport::GetDigitsAfterPointAmount() { return ReadDigits("DIGITS_AFTER_POINT_AMOUNT"); }
Integer TEXLBasePetrolReport::GetDigitsAfterPointCurrency() { return ReadDigits("DIGITS_AFTER_POINT_CURRENCY"); }
Integer TEXLBasePetrolReport::GetDigitsAfterPointCost() { return ReadDigits("DIGITS_AFTER_POINT_COST"); }
