#pragma once
// A unit's text variables listed by name, so that a text can be reached by
// the name the program knows it by.
#include <span>
#include <string_view>
#include <unordered_map>

#include "rtl/Types.h"

struct TResourceString {
  std::string_view Name;
  String* Text;
};

using TResourceTable = std::span<const TResourceString>;

// Name lookup over one table; names are compared exactly.
class TResourceIndex {
public:
  explicit TResourceIndex(TResourceTable Table);
  // The text variable of that name, or nullptr.
  String* Find(std::string_view Name) const;

private:
  std::unordered_map<std::string_view, String*> FByName;
};
