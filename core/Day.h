#pragma once

#include "core/Meal.h"
#include "core/Nutrients.h"

#include <string>

// A saved day read from disk only for its totals; never shown.
class CDay
{
public:
    CDay() = default;

    // Zeros plus the six meal totals in meal order.
    CNutrients GetTotal() const;

    // The total of the day stored at path; all zeros when the file cannot be opened.
    // Throws CFileError when the file opens but is not a day file or cannot be read to its end.
    static CNutrients LoadDayTotal(const std::string& path);

    CDayMeals m_meal;
};
