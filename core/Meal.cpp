#include "core/Meal.h"

#include "core/FoodAmounts.h"
#include "core/UserFoodFile.h"

CNutrients CMeal::GetTotal(int& nPersonal) const
{
    const CUserFoodBatch batch; // one check of the personal file for the whole meal
    CAmountSum sum;
    // Runs of usual entries are summed apart, in a loop without calls that keeps its sum in registers; the
    // sums wrap around, so the order of adding does not change them.
    auto entry = m_entries.begin();
    const auto end = m_entries.end();
    while (entry != end) {
        CAmountSum run;
        for (; entry != end && IsUsualEntry((*entry)->m_nFood, (*entry)->m_fServings); ++entry)
            AddUsualEntryAmounts(run, (*entry)->m_nFood, (*entry)->m_fServings);
        sum.Add(run);
        if (entry != end) {
            nPersonal += (*entry)->m_nFood >= FIRST_USER_FOOD;
            AddEntryAmounts(sum, (*entry)->m_nFood, (*entry)->m_fServings);
            ++entry;
        }
    }
    CNutrients total;
    total.m_lAmount = sum.Get();
    return total;
}

CNutrients GetDayTotal(const CDayMeals& meals)
{
    const CUserFoodBatch batch; // and one for the whole day
    CNutrients total;
    for (const CMeal& meal : meals)
        total += meal.GetTotal();
    return total;
}
