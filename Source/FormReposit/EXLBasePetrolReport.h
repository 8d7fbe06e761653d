#pragma once
// The caption dictionary of the report modules: a fixed table of caption
// rows in numbered groups. A report switches groups on; each row of a
// group in use becomes the dictionary field caption prefix + key, whose text
// is a report text of the resource package as stored (never translated).
//
// TEXLBasePetrolReport also binds the parameter package of the schema
// (PARAM_PACK, else PC_PARAM_PACK), reads the currency name from it and,
// with PARAM_PACK, the three digit settings; and it binds format captions
// ("resfmt...", text with "%") to fields of the report's data set.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "EXLBasePLComReport.h"
#include "rtl/Types.h"

// A set of caption groups: bit n stands for group n. Groups 0 to 27 exist.
using TCaptionGroups = uint32_t;
inline constexpr int CaptionGroupCount = 28;

constexpr TCaptionGroups CaptionGroupSet(std::initializer_list<int> Groups) {
  TCaptionGroups Set = 0;
  for (int Group : Groups) Set |= TCaptionGroups{1} << Group;
  return Set;
}

constexpr bool HasCaptionGroup(TCaptionGroups Set, int Group) { return (Set >> Group) & 1u; }

using TCaptionSink = std::function<void(const String& Key, const String& Caption)>;

// Hands Sink the caption rows of the blocks in Groups, in the table's fixed
// block order; the row without a group runs whatever Groups holds. A row
// under a condition runs only when the condition holds for InUse. Each
// caption is made right before its call, with Currency where it names the
// currency.
void WalkCaptionTable(TCaptionGroups Groups, TCaptionGroups InUse, const String& Currency, const TCaptionSink& Sink);

class TEXLBasePetrolReport : public TEXLBasePLComReportDM {
  RTL_CLASS(TEXLBasePetrolReport, TEXLBasePLComReportDM)
public:
  TEXLBasePetrolReport(TComponent* AOwner, TOraSession* ASession, const String& AShema, TDataSet* ADataSet);

  // AddCaption or RemoveCaption.
  using TCaptionProc = void (TEXLBasePetrolReport::*)(const String& Name, const String& Caption);

  // Adds (AddCaption) or removes (any other Proc) the captions of Groups.
  // CaptionGroups is updated first, so the conditional rows see the new set.
  void ApplyCaptionGroups(TCaptionGroups Groups, TCaptionProc Proc);
  // Removes the groups in use that Groups lacks, then adds every group of
  // Groups again.
  void SetCaptionGroups(TCaptionGroups Groups);
  // Deletes the caption field of Name; Caption is ignored.
  void RemoveCaption(const String& Name, const String& Caption);

  // The inherited set-up, then the parameter package and its settings.
  void InitReport() override;
  // Caption groups 0, 1 and 14.
  void FillCaptions() override;
  // Binds "resfmt<Part>" to the data-set field Part_FullName, Part_Name,
  // Part_Caption or Part (Part taken after the first "_"); failing that the
  // caption takes the text of the plain caption "res<Part...>".
  void ResolveFormatField(TEXLDictField* Item, TField*& Field) override;

  // Settings of the bound package; 2 when one cannot be read.
  Integer GetDigitsAfterPointAmount();
  Integer GetDigitsAfterPointCurrency();
  Integer GetDigitsAfterPointCost();

  // The groups whose captions are in the dictionary.
  TCaptionGroups CaptionGroups = 0;
  // Digits after the decimal point, read only when PARAM_PACK exists.
  Integer DigitsAmount = 0;
  Integer DigitsCurrency = 0;
  Integer DigitsCost = 0;

private:
  void SelectParamPack(const String& Name);
  Integer ReadDigits(const String& Variable);
};
