#pragma once

#include "core/Food.h"
#include "core/Nutrients.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// An entry's food number and servings, as a day file holds them.
struct SFoodValue
{
    std::uint16_t nFood;
    float fServings;
};

// The ways a meal's total can add its runs of built-in foods under usual servings, which give the same bits:
// Portable is the build's own (SSE2 on x86-64), Avx2 four amounts to an instruction where the processor has
// it. GetTotal takes the widest there is; tests compare them.
enum class ETotalsWay
{
    Portable,
    Avx2,
};
// Whether this processor and build can add the totals that way.
bool CanTotalWith(ETotalsWay way);

// Meals of a day, 0 "BREAKFAST" to 5 "SNACK - Evening".
inline constexpr int MEAL_COUNT = 6;

// One meal: an ordered list of food entries that the meal owns.
class CMeal
{
public:
    CMeal() = default;
    CMeal(CMeal&&) noexcept = default;
    CMeal& operator=(CMeal&&) noexcept = default;
    CMeal(const CMeal&) = delete;
    CMeal& operator=(const CMeal&) = delete;
    ~CMeal() = default;

    // Number of entries.
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    // Entry i, still owned by the meal; nullptr when i is out of range.
    CFood* GetAt(int i) const
    {
        return i >= 0 && i < GetSize() ? m_entries[static_cast<std::size_t>(i)].get() : nullptr;
    }
    // Appends an entry at the end and takes ownership; returns its index (-1, nothing added, for a null
    // entry).
    int Add(std::unique_ptr<CFood> food)
    {
        if (!food)
            return -1;
        m_entries.push_back(std::move(food));
        return GetSize() - 1;
    }
    // Appends a new entry of each of values, in order (what a reader of a day file does thousands of times).
    void AddEntries(std::span<const SFoodValue> values);
    // Removes entry i and destroys it; the entries behind it move up. Out of range: nothing happens.
    void RemoveAt(int i)
    {
        if (i >= 0 && i < GetSize())
            m_entries.erase(m_entries.begin() + i);
    }
    // Sets aside room for nEntries entries in all, so that adding that many moves none.
    void Reserve(int nEntries)
    {
        if (nEntries > 0)
            m_entries.reserve(static_cast<std::size_t>(nEntries));
    }
    // Removes and destroys every entry.
    void RemoveAll() { m_entries.clear(); }

    // Zeros plus each entry's CFood::GetNutrients, in list order.
    CNutrients GetTotal() const
    {
        int nPersonal = 0;
        return GetTotal(nPersonal);
    }
    // The same, adding to nPersonal the number of entries of personal foods met on the way.
    CNutrients GetTotal(int& nPersonal) const;
    // The same, the runs of usual entries added the given way (one CanTotalWith allows).
    CNutrients GetTotal(int& nPersonal, ETotalsWay way) const;

private:
    std::vector<std::unique_ptr<CFood>> m_entries;
};

// The six meals of a day, indexed by meal number.
using CDayMeals = std::array<CMeal, MEAL_COUNT>;

// Zeros plus the six meal totals in meal order.
CNutrients GetDayTotal(const CDayMeals& meals);
