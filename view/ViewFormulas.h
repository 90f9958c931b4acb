#pragma once

#include "core/Nutrients.h"

#include <cstdint>
#include <string>
#include <string_view>

// The arithmetic behind the day window's servings field and % RDA column, free of any window code.

// Servings from the text of the servings field (UTF-8): its first 4 characters as a decimal number (0 if
// none; leading blanks and a sign allowed), then not above 0 gives 1, up to 0.1 gives 0.1, 100 or more
// gives 100.
float ReadServings(std::string_view text);

// Servings as people type them into the servings field, and whether the text was understood.
struct SServingsReading
{
    float fServings = 1.0f; // clamped as ReadServings clamps
    bool bUnderstood = true;
};

// Servings from the servings field, taking the forms people write: a decimal number as ReadServings reads it,
// also with a decimal comma ("1,5"), and a fraction with or without a whole number ("1/2", "1 1/2"); blanks
// around any of them are allowed. Any other text is not understood and gives ReadServings of it (so 1 when no
// number starts it).
SServingsReading ReadTypedServings(std::string_view text);

// The meal list's text of an entry: its food text ("5;Cheerios cereal (1 oz)"), followed by its servings
// when they are not exactly one ("5;Cheerios cereal (1 oz)  × 2.5").
std::string MealEntryText(const std::string& strFoodText, float fServings);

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
