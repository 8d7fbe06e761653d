#pragma once
// Basic types shared by every unit: text is UTF-8 in std::string.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using String = std::string;
using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using TStringArray = std::vector<String>;
