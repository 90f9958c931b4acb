#include "core/Day.h"

#include "core/DayArchive.h"

#include <utility>

CNutrients CDay::GetTotal() const
{
    return GetDayTotal(m_meal);
}

CNutrients CDay::LoadDayTotal(const std::string& path)
{
    // The temporary day and its foods go when this returns or throws.
    CDay day;
    std::optional<CDayMeals> meals = ReadDayFileIfPresent(path);
    if (!meals)
        return CNutrients();
    day.m_meal = std::move(*meals);
    return day.GetTotal();
}
