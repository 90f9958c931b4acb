#pragma once

#include "core/Nutrients.h"

#include <cstdint>
#include <string_view>

// The arithmetic behind the day window's servings field and % RDA column, free of any window code.

// Servings from the text of the servings field (UTF-8): its first 4 characters as a decimal number (0 if
// none; leading blanks and a sign allowed), then not above 0 gives 1, up to 0.1 gives 0.1, 100 or more
// gives 100.
float ReadServings(std::string_view text);

// RdaPercent, the percentage itself, is the core's (core/Nutrients.h): the reports compute it too.

// The band a % RDA falls in, which the bar shows as its colour.
enum class RdaBand
{
    Low,    // yellow: too little
    Good,   // green
    High,   // cyan: more than needed
    Excess, // red: far too much
};

// The band of % RDA row 1..7 (nutrient order) for a percentage: fat and carbohydrate have their own edges.
RdaBand RdaBandOf(int row, std::int16_t pct);

// How much of the % RDA bar is filled: half the percentage, a full bar (100) from 200 %; below 0 for a
// negative percentage, which the panel shows empty.
int RdaFloodPercent(std::int16_t pct);
