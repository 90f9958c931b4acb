#pragma once

#include "core/Meal.h"
#include "core/Nutrients.h"

// A day's totals as one value: each meal's total and the day's, exactly as the day window shows them. The
// view keeps it up to date entry by entry and hands it to the print-out and the graphs, so what is printed
// and graphed is what the screen shows.
struct CDayTotals
{
    CNutrients m_mealTotal[MEAL_COUNT];
    CNutrients m_dayTotal;

    // Adds one entry's amounts to meal m (0..5) and to the day; another m changes nothing.
    void Add(int m, const CNutrients& amounts);
    // Takes one entry's amounts off meal m (0..5) and off the day; another m changes nothing.
    void Subtract(int m, const CNutrients& amounts);

    // The totals of meals, entry by entry in meal and list order (the personal food file is checked once).
    static CDayTotals Of(const CDayMeals& meals)
    {
        int nPersonal = 0;
        return Of(meals, nPersonal);
    }
    // The same, adding to nPersonal the number of entries of personal foods in the day.
    static CDayTotals Of(const CDayMeals& meals, int& nPersonal);

    bool operator==(const CDayTotals& other) const;
};
