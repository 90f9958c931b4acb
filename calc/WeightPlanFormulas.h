#pragma once

#include "calc/BoundedStep.h"
#include "core/FileError.h"
#include "core/Nutrients.h"
#include "core/ProfileFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The weight control plan without its window: the days picked into the plan, the three inputs and the
// projection computed from them. Every figure follows the plan's whole-number rules: divisions truncate
// toward zero, the pounds are reals.

// Bounds of the inputs (pounds, activity level, days).
inline constexpr std::uint16_t PLAN_MIN_WEIGHT = 100;
inline constexpr std::uint16_t PLAN_MAX_WEIGHT = 400;
inline constexpr std::uint16_t PLAN_MIN_ACTIVITY = 1;
inline constexpr std::uint16_t PLAN_MAX_ACTIVITY = 10;
inline constexpr std::uint16_t PLAN_MIN_DAYS = 7;
inline constexpr std::uint16_t PLAN_MAX_DAYS = 365;

// Kilocalories a day that keep weight (pounds) at activity (1..10): 10.8 per pound at activity 1, rising by
// 0.8 per level, rounded down. Any weight and activity the plan's bounds allow fit 16 bits.
std::int16_t CalcMaintenance(std::uint16_t weight, std::uint16_t activity);

// Pounds gained or lost over days at a daily calorie difference (maintenance - intake), 3200 kcal to the
// pound, truncated toward zero: positive for a loss.
std::int64_t ProjectedChange(std::int64_t lCalorieDifference, std::uint16_t days);

// A projected weight as the plan shows and prints it: DoubleToText's form, except that a weight below zero
// keeps its minus (DoubleToText drops the sign below 10, which would show -5 lbs. as "5.0").
std::string ProjectedWeightText(double dWeight);

// Names of the day files (ordinary files ending in ".qdy", any letter case, not hidden) directly in folder,
// as the bytes the system gives, in byte order. nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> ListDayFiles(const std::filesystem::path& folder);

// One day of the plan: the file's name and the totals it had when it was added.
struct CPlanEntry
{
    std::string strName;
    CNutrients totals;
};

// How an attempt to add a day ended.
enum class PlanAddResult
{
    Added,
    NotFound, // the file cannot be opened (deleted, renamed, unreadable): nothing added
    Damaged,  // the file opens but is no day file: nothing added, the error says why
    Full,     // the plan already counts the most days its 16-bit count holds: nothing added
};

class CWeightControlPlan
{
public:
    CWeightControlPlan() = default;

    // Inputs from the settings (180 lbs., activity 5, 60 days when absent), each clamped to its bounds, and
    // the maintenance for them.
    void LoadInputs(const CProfileSnapshot& profile);
    // The settings changes that store weight, activity level and days, in that order, as decimal text.
    std::vector<CProfileChange> InputChanges() const;

    // Reads the day file at name (relative to the current folder) and appends it to the plan with its totals.
    // Only Added changes the plan; for Damaged, *pError (when given) receives the reason.
    PlanAddResult AddDay(const std::string& name, CFileError* pError = nullptr);
    // Appends a day whose totals are already known; false (nothing changed) when the plan is full.
    bool AddEntry(CPlanEntry entry);
    // Takes entry index out of the plan, subtracting the totals it was added with, so the sum stays the sum
    // of the entries whatever happened to the file since. False (nothing changed) for an index out of range.
    bool RemoveDay(std::size_t index);

    // One step up (+1) or down (-1) of an input; false when it is at the bound in that direction and
    // nothing changed. Then as after a change of that input (below).
    bool StepWeight(int nDirection);
    bool StepActivity(int nDirection);
    bool StepDays(int nDirection);
    // After the weight or the activity level changed: the maintenance and the projection.
    void MaintenanceInputChanged();
    // After the projection days changed: the projected weight, while the plan holds a day.
    void DaysChanged();

    // Maintenance from the current weight and activity level.
    void CalcMaintenance();
    // The calorie difference, gain flag and pounds per week, month and quarter, then the projected weight.
    // With an empty plan nothing is computed (HasProjection() is false).
    void UpdateProjection();
    // Projected weight after the projection days, from the current calorie difference.
    void UpdateProjectedWeight();

    bool HasProjection() const { return m_nDayCount > 0; }
    const std::vector<CPlanEntry>& Entries() const { return m_entries; }

    // Plan.
    std::int16_t m_nDayCount = 0;
    CNutrients m_planSum;
    CNutrients m_lastDay;     // totals of the day most recently added or removed
    CNutrients m_planAverage; // valid while m_nDayCount > 0
    std::uint16_t m_nAverageFatPercent = 0;

    // Inputs, each kept within its bounds.
    CBoundedStep m_currentWeight{PLAN_MIN_WEIGHT, PLAN_MAX_WEIGHT, 180};   // pounds
    CBoundedStep m_activityLevel{PLAN_MIN_ACTIVITY, PLAN_MAX_ACTIVITY, 5}; // 1 sedentary .. 10 strenuous
    CBoundedStep m_projectionDays{PLAN_MIN_DAYS, PLAN_MAX_DAYS, 60};

    // Results.
    std::int16_t m_nMaintenance = 2520;
    std::int64_t m_lCalorieDifference = 0; // maintenance - the average's energy; 64 bits, so it never wraps
    bool m_bGain = false;                  // the plan's intake is above the maintenance
    double m_dPoundsPerWeek = 0;
    double m_dPoundsPerMonth = 0;
    double m_dPoundsPerQuarter = 0;
    double m_dProjectedWeight = 0; // a whole number of pounds, below 0 when the loss exceeds the weight

private:
    // The count is 16 bits wide; a plan that full takes no more days.
    bool IsFull() const { return m_nDayCount == INT16_MAX; }
    // Sum, count and average after the entries changed.
    void UpdatePlan();

    std::vector<CPlanEntry> m_entries;
};
