/*
 * Calculates how many calories keep a weight, what a set of saved days averages, and the weight
 * change that follows from the difference. Entries carry their own totals, and a running sum is
 * adjusted as they come and go. From the sum UpdatePlan derives the average, UpdateProjection sets
 * it against the maintenance need, and UpdateProjectedWeight applies the result to the chosen
 * number of days. A caller that adds or removes a day must call UpdateProjection itself; the input
 * steps do so on their own.
 */
#include "calc/WeightPlanFormulas.h"

#include "core/DayArchive.h"
#include "core/Meal.h"
#include "core/NumberText.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Kilocalories in a pound of body weight.
constexpr std::int64_t KCAL_PER_POUND = 3200;

// One step of value up or down; false at the bound.
bool Step(CBoundedStep& value, int nDirection)
{
    return nDirection > 0 ? value.Up() : value.Down();
}

bool IsDayFileName(const std::string& name)
{
    // Hidden files are left out, as a listing without extra attributes leaves them out.
    const std::size_t extensionLength = std::char_traits<char>::length(DAY_FILE_EXTENSION);
    if (name.empty() || name.front() == '.' || name.size() <= extensionLength)
        return false;
    // Lowers ASCII capitals in the file name but not in the constant, so the extension matches in
    // any letter case if the constant is in lower case. No locale is involved.
    return std::equal(
        name.end() - static_cast<std::ptrdiff_t>(extensionLength), name.end(), DAY_FILE_EXTENSION,
        [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
}

} // namespace

std::int16_t CalcMaintenance(std::uint16_t weight, std::uint16_t activity)
{
    // ((activity - 1) * 6 / 9 + 9) * weight * 12 / 10 exactly, in whole numbers.
    const std::int64_t kcal = (2 * static_cast<std::int64_t>(activity) + 25) * weight * 2 / 5;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(kcal, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

std::int64_t ProjectedChange(std::int64_t lCalorieDifference, std::uint16_t days)
{
    // Multiplying first keeps the precision; the quotient is cut toward zero. A difference of 400
    // over 30 days gives 12000 / 3200 = 3 pounds, and -400 gives -3.
    return lCalorieDifference * days / KCAL_PER_POUND;
}

std::string ProjectedWeightText(double dWeight)
{
    std::string text = DoubleToText(dWeight);
    if (dWeight < 0 && text.front() != '-')
        text.insert(0, 1, '-');
    return text;
}

std::optional<std::vector<std::string>> ListDayFiles(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    // A failing increment sets ec and ends the loop, so ec is checked again afterwards and a
    // partial list is dropped.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Kept apart from ec, so an entry whose type cannot be read is skipped without failing the
        // whole listing.
        std::error_code statError;
        // A link to a day file is a day file; a folder or device named like one is not.
        if (IsDayFileName(name) && it->is_regular_file(statError))
            names.push_back(std::move(name));
    }
    if (ec)
        return std::nullopt;
    // Directory order is unspecified; the dialog's stable sort relies on this byte order for ties.
    std::sort(names.begin(), names.end());
    return names;
}

void CWeightControlPlan::LoadInputs(const CProfileSnapshot& profile)
{
    // The inputs are unsigned: a stored "-1" is 65535 and lands on the upper bound.
    const auto read = [&profile](const char* key, int nDefault) {
        return static_cast<std::uint16_t>(profile.GetProfileInt(SECTION_WEIGHT_PLAN, key, nDefault));
    };
    m_currentWeight.Set(read(KEY_CURRENT_WEIGHT, DEFAULT_CURRENT_WEIGHT));
    m_activityLevel.Set(read(KEY_ACTIVITY_LEVEL, DEFAULT_ACTIVITY_LEVEL));
    // Needs both inputs above to be set; the days play no part in it.
    CalcMaintenance();
    m_projectionDays.Set(read(KEY_DAYS, DEFAULT_DAYS));
}

std::vector<CProfileChange> CWeightControlPlan::InputChanges() const
{
    const auto text = [](const CBoundedStep& value) { return std::to_string(value.Value()); };
    return {{KEY_CURRENT_WEIGHT, text(m_currentWeight)},
            {KEY_ACTIVITY_LEVEL, text(m_activityLevel)},
            {KEY_DAYS, text(m_projectionDays)}};
}

PlanAddResult CWeightControlPlan::AddDay(const std::string& name, CFileError* pError)
{
    // Checked before the file is read, so a full plan is reported even for a missing or damaged
    // day.
    if (IsFull())
        return PlanAddResult::Full;
    std::optional<CDayMeals> meals;
    try {
        meals = ReadDayFileIfPresent(name);
    } catch (const CFileError& error) {
        if (pError)
            *pError = error;
        return PlanAddResult::Damaged;
    }
    if (!meals)
        return PlanAddResult::NotFound;
    AddEntry({name, GetDayTotal(*meals)});
    return PlanAddResult::Added;
}

bool CWeightControlPlan::AddEntry(CPlanEntry entry)
{
    if (IsFull())
        return false;
    // Copied before the entry is moved away; the sum below uses this copy.
    m_lastDay = entry.totals;
    m_entries.push_back(std::move(entry));
    m_planSum += m_lastDay;
    ++m_nDayCount;
    UpdatePlan();
    return true;
}

bool CWeightControlPlan::RemoveDay(std::size_t index)
{
    if (index >= m_entries.size())
        return false;
    // Copied before erase destroys the entry. Subtracting the stored totals undoes the addition
    // even if the file has changed since.
    m_lastDay = m_entries[index].totals;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    m_planSum -= m_lastDay;
    --m_nDayCount;
    UpdatePlan();
    return true;
}

void CWeightControlPlan::UpdatePlan()
{
    // Avoids dividing by zero. The old averages stay in place, so readers must check HasProjection
    // first.
    if (m_nDayCount <= 0)
        return;
    m_planAverage = m_planSum / static_cast<std::uint16_t>(m_nDayCount);
    m_nAverageFatPercent = m_planAverage.FatPercent();
}

bool CWeightControlPlan::StepWeight(int nDirection)
{
    if (!Step(m_currentWeight, nDirection))
        return false;
    MaintenanceInputChanged();
    return true;
}

bool CWeightControlPlan::StepActivity(int nDirection)
{
    if (!Step(m_activityLevel, nDirection))
        return false;
    MaintenanceInputChanged();
    return true;
}

bool CWeightControlPlan::StepDays(int nDirection)
{
    if (!Step(m_projectionDays, nDirection))
        return false;
    DaysChanged();
    return true;
}

void CWeightControlPlan::MaintenanceInputChanged()
{
    CalcMaintenance();
    UpdateProjection();
}

void CWeightControlPlan::DaysChanged()
{
    if (HasProjection())
        UpdateProjectedWeight();
}

void CWeightControlPlan::CalcMaintenance()
{
    // The leading :: is needed because the member of the same name hides the free function.
    m_nMaintenance = ::CalcMaintenance(m_currentWeight.Value(), m_activityLevel.Value());
}

void CWeightControlPlan::UpdateProjection()
{
    if (!HasProjection())
        return;
    // Positive when the plan supplies less than is needed. With 2100 needed and 1700 eaten the
    // difference is 400: 0.875 pounds a week, 3.75 a month and 11.25 a quarter, all lost.
    m_lCalorieDifference = static_cast<std::int64_t>(m_nMaintenance) - m_planAverage.m_lAmount[nutEnergy];
    m_bGain = m_lCalorieDifference < 0;
    const double a = static_cast<double>(std::llabs(m_lCalorieDifference));
    m_dPoundsPerWeek = a * 7 / static_cast<double>(KCAL_PER_POUND);
    m_dPoundsPerMonth = a * 30 / static_cast<double>(KCAL_PER_POUND);
    m_dPoundsPerQuarter = a * 90 / static_cast<double>(KCAL_PER_POUND);
    UpdateProjectedWeight();
}

void CWeightControlPlan::UpdateProjectedWeight()
{
    // The change is in whole pounds: 150 pounds with a difference of 400 over 30 days gives 147,
    // although the month's figure reads 3.75. A negative difference raises the weight.
    m_dProjectedWeight = static_cast<double>(m_currentWeight.Value() -
                                             ProjectedChange(m_lCalorieDifference, m_projectionDays.Value()));
}
