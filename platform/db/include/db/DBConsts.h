#pragma once
// Texts of the data-access layer that callers show as they are.
#include "rtl/Types.h"

// A Boolean value as text.
inline const String STextTrue = "True";
inline const String STextFalse = "False";
