/*
 * Translates between built-in number format ids and format codes by searching one fixed table. The
 * two directions are not symmetrical: every entry can be looked up by id, but only those marked as
 * equal in all locales by code.
 */
#include "BuiltinFormats.h"

#include <array>

namespace {

struct TBuiltin {
  Integer Id;
  const char* Code;
  bool SameInEveryLocale;
};

// The size must match the number of entries, since spare slots would hold a null Code. Ids 23 to
// 36 are absent. The backslashes in entry 13 keep its question marks from forming a trigraph.
constexpr std::array<TBuiltin, 36> Builtins = {{
    {0, "General", true},
    {1, "0", true},
    {2, "0.00", true},
    {3, "#,##0", true},
    {4, "#,##0.00", true},
    {5, "\"$\"#,##0_);(\"$\"#,##0)", false},
    {6, "\"$\"#,##0_);[Red](\"$\"#,##0)", false},
    {7, "\"$\"#,##0.00_);(\"$\"#,##0.00)", false},
    {8, "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)", false},
    {9, "0%", true},
    {10, "0.00%", true},
    {11, "0.00E+00", true},
    {12, "# ?/?", true},
    {13, "# ?\?/?\?", true},
    {14, "dd.mm.yyyy", false},
    {15, "d-mmm-yy", true},
    {16, "d-mmm", true},
    {17, "mmm-yy", true},
    {18, "h:mm AM/PM", true},
    {19, "h:mm:ss AM/PM", true},
    {20, "h:mm", true},
    {21, "h:mm:ss", true},
    {22, "dd.mm.yyyy h:mm", false},
    {37, "#,##0 ;(#,##0)", true},
    {38, "#,##0 ;[Red](#,##0)", true},
    {39, "#,##0.00;(#,##0.00)", true},
    {40, "#,##0.00;[Red](#,##0.00)", true},
    {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", false},
    {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)", false},
    {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)", false},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", false},
    {45, "mm:ss", true},
    {46, "[h]:mm:ss", true},
    {47, "mmss.0", true},
    {48, "##0.0E+0", true},
    {49, "@", true},
}};

}  // namespace

String BuiltinFormatCode(Integer Id) {
  for (const TBuiltin& B : Builtins)
    if (B.Id == Id) return B.Code;
  return "General";
}

Integer BuiltinFormatId(const String& Code) {
  // The match is exact. "0.00" gives 2, while "dd.mm.yyyy" gives -1 despite being entry 14,
  // because its flag is false.
  for (const TBuiltin& B : Builtins)
    if (B.SameInEveryLocale && Code == B.Code) return B.Id;
  return -1;
}
