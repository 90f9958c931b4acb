#pragma once

#include <cstdint>
#include <string>

// Every number the user sees is written by one of these. All return a new UTF-8 string and never fail.

// Decimal, "-" for negatives, no padding.
std::string IntToText(std::int16_t n);
// Decimal, "-" for negatives, no padding.
std::string LongToText(std::int32_t n);
// At most 4 significant digits, rounded half up, in plain decimal with no trailing zeros ("12.35", "0.25",
// "100"). Not-a-number gives "0"; infinities give "0" too, as no servings value can be infinite.
std::string FloatToText(float x);
// One decimal below 10 ("0.5", "2.5", ".0" for a magnitude below 0.05 but not zero, sign dropped), the
// whole part truncated toward zero from 10 up ("12" for 12.7, "9" for 9.96). Values beyond the 32-bit
// range write the nearest 32-bit number; not-a-number gives "0.0".
std::string DoubleToText(double x);
// Feet, "'", the remaining inches and '"': 65 gives 5'5".
std::string InchesToFeetText(std::uint16_t inches);
