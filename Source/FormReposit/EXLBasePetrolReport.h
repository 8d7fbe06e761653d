#pragma once
// The caption dictionary of the report modules: a fixed table of caption
// rows in numbered groups. A report switches groups on; each row of a
// group in use becomes the dictionary field caption prefix + key, whose text
// is a report text of the resource package as stored (never translated).
#include <cstdint>
#include <functional>
#include <initializer_list>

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
