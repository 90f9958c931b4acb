/*
 * Computes what the calculator dialogs show and moves their inputs between the settings and
 * memory. A Load takes numbers from one profile snapshot and passes them through bounded steps or
 * flags, so the formulas get values in range whatever the file holds; Changes turns the same
 * record back into key and text pairs for one write. The weight and infant formulas also clamp
 * their own arguments, since they can be called without a record.
 */
#include "calc/CalcFormulas.h"

#include "core/SettingsKeys.h"

#include <algorithm>
#include <string>

namespace {

// Reference weights in pounds at 57 and at 75 inches, by sex (male, female) and frame (small, medium, large).
constexpr std::int16_t kRecommendedWeightLow[2][FRAME_COUNT] = {{115, 118, 125}, {99, 106, 115}};
constexpr std::int16_t kRecommendedWeightHigh[2][FRAME_COUNT] = {{157, 166, 176}, {147, 157, 167}};

constexpr const char* FRAME_WORDS[FRAME_COUNT] = {"small", "medium", "large"};

// Energy per kilogram, kcal: up to 6 months, and from 7 months on.
constexpr int YOUNG_INFANT_KCAL_PER_KG = 115;
constexpr int OLDER_INFANT_KCAL_PER_KG = 105;
constexpr std::uint16_t YOUNG_INFANT_LAST_MONTH = 6;

// Reference daily intakes for infants, grams: up to 6 months, and from 7 to 12 months (dietary reference
// intakes for macronutrients, Institute of Medicine, 2002/2005).
constexpr CChildNeed YOUNG_INFANT_INTAKE{0, 9.1f, 60.0f, 31.0f};
constexpr CChildNeed OLDER_INFANT_INTAKE{0, 11.0f, 95.0f, 30.0f};

// A stored number as the dialogs hold it: the file's 16-bit value taken unsigned, so "-1" is 65535.
std::uint16_t Stored(const CProfileSnapshot& profile, const char* section, const char* key, int nDefault)
{
    // A negative entry therefore ends at the upper bound, not the lower, once Set clamps it: a
    // stored height of -1 becomes 65535 and opens as 75 inches.
    return static_cast<std::uint16_t>(profile.GetProfileInt(section, key, nDefault));
}

std::int16_t Flag(const CProfileSnapshot& profile, const char* section, const char* key, int nDefault)
{
    // Gives exactly 0 or 1 whatever number is stored, which the toggles' 1 - flag depends on.
    return profile.GetProfileInt(section, key, nDefault) != 0 ? 1 : 0;
}

CProfileChange Change(const char* key, int value)
{
    return {key, std::to_string(value)};
}

} // namespace

std::int16_t RecommendedWeight(std::uint16_t height, std::int16_t sex, std::uint16_t frame)
{
    const int s = sex != 0 ? 1 : 0;
    const int f = std::min<int>(frame, FRAME_COUNT - 1);
    // Keeps the result between the two reference weights. For a male of medium frame at 66 inches,
    // 118 + (166 - 118) * 9 / 18 gives 142 pounds; multiplying before dividing matters, as 9 / 18
    // alone would be 0 in whole numbers.
    const int h = std::clamp<int>(height, MIN_HEIGHT, MAX_HEIGHT);
    const int lo = kRecommendedWeightLow[s][f];
    const int hi = kRecommendedWeightHigh[s][f];
    // Both factors are non-negative, so the division rounds down.
    return static_cast<std::int16_t>(lo + (hi - lo) * (h - MIN_HEIGHT) / (MAX_HEIGHT - MIN_HEIGHT));
}

const char* FrameWord(std::uint16_t frame)
{
    return FRAME_WORDS[std::min<int>(frame, FRAME_COUNT - 1)];
}

CChildNeed ChildNeed(std::uint16_t age, std::uint16_t weight)
{
    const std::uint16_t months = std::clamp<std::uint16_t>(age, 1, 12);
    const std::uint16_t pounds = std::clamp<std::uint16_t>(weight, 5, 25);
    const bool bYoung = months <= YOUNG_INFANT_LAST_MONTH;
    CChildNeed need = bYoung ? YOUNG_INFANT_INTAKE : OLDER_INFANT_INTAKE;
    // Whole kilograms first: the energy moves in steps of one kilogram.
    const int kg = static_cast<int>(PoundsToKilograms(pounds));
    // Replaces the 0 the intake constants carry for energy. For 15 pounds, about 6.8 kg, kg is 6:
    // 690 kcal at 6 months, but 630 at 7 because the factor drops.
    need.nEnergy =
        static_cast<std::int16_t>((bYoung ? YOUNG_INFANT_KCAL_PER_KG : OLDER_INFANT_KCAL_PER_KG) * kg);
    return need;
}

CDesirableWeightInput CDesirableWeightInput::Load(const CProfileSnapshot& profile)
{
    CDesirableWeightInput input;
    // Set changes only the value, so the bounds given in the record's definition still hold.
    input.height.Set(Stored(profile, SECTION_RECOMMENDED_WEIGHT, KEY_HEIGHT, DEFAULT_HEIGHT));
    input.sex = Flag(profile, SECTION_RECOMMENDED_WEIGHT, KEY_SEX, DEFAULT_SEX);
    input.frame.Set(Stored(profile, SECTION_RECOMMENDED_WEIGHT, KEY_FRAME, DEFAULT_FRAME));
    return input;
}

std::vector<CProfileChange> CDesirableWeightInput::Changes() const
{
    return {Change(KEY_HEIGHT, height.Value()), Change(KEY_SEX, sex), Change(KEY_FRAME, frame.Value())};
}

CMotherInput CMotherInput::Load(const CProfileSnapshot& profile)
{
    CMotherInput input;
    input.age.Set(Stored(profile, SECTION_CALORIC_NEED, KEY_AGE, DEFAULT_MOTHER_DIALOG_AGE));
    input.activity.Set(Stored(profile, SECTION_CALORIC_NEED, KEY_ACTIVITY, DEFAULT_ACTIVITY));
    input.weight.Set(Stored(profile, SECTION_CALORIC_NEED, KEY_WEIGHT, DEFAULT_MOTHER_DIALOG_WEIGHT));
    input.pregnant = Flag(profile, SECTION_CALORIC_NEED, KEY_PREGNANT, DEFAULT_PREGNANT);
    // Lactating is read only when pregnant is 0, so a file with both set cannot break the rule
    // that at most one is 1.
    input.lactating =
        input.pregnant != 0 ? 0 : Flag(profile, SECTION_CALORIC_NEED, KEY_LACTATING, DEFAULT_LACTATING);
    return input;
}

std::vector<CProfileChange> CMotherInput::Changes() const
{
    return {Change(KEY_AGE, age.Value()), Change(KEY_WEIGHT, weight.Value()),
            Change(KEY_ACTIVITY, activity.Value()), Change(KEY_PREGNANT, pregnant),
            Change(KEY_LACTATING, lactating)};
}

void CMotherInput::TogglePregnant()
{
    // Turning the flag off leaves the other alone, so both may be 0.
    pregnant = static_cast<std::int16_t>(1 - pregnant);
    if (pregnant != 0)
        lactating = 0;
}

void CMotherInput::ToggleLactating()
{
    lactating = static_cast<std::int16_t>(1 - lactating);
    if (lactating != 0)
        pregnant = 0;
}

CNutrients CMotherInput::Need() const
{
    // The casts to signed lose nothing, as the highest bound among the three is 210.
    return CalcRecommended(static_cast<std::int16_t>(age.Value()), static_cast<std::int16_t>(weight.Value()),
                           static_cast<std::int16_t>(activity.Value()), pregnant, lactating);
}

CChildInput CChildInput::Load(const CProfileSnapshot& profile)
{
    CChildInput input;
    input.age.Set(Stored(profile, SECTION_CALORIC_NEED_CHILD, KEY_AGE, DEFAULT_CHILD_AGE));
    input.weight.Set(Stored(profile, SECTION_CALORIC_NEED_CHILD, KEY_WEIGHT, DEFAULT_CHILD_WEIGHT));
    return input;
}

std::vector<CProfileChange> CChildInput::Changes() const
{
    return {Change(KEY_AGE, age.Value()), Change(KEY_WEIGHT, weight.Value())};
}

CFatWarningInput CFatWarningInput::Load(const CProfileSnapshot& profile)
{
    CFatWarningInput input;
    input.percent.Set(Stored(profile, SECTION_FAT_WARNING, KEY_PERCENT, DEFAULT_FAT_WARNING_PERCENT));
    return input;
}

std::vector<CProfileChange> CFatWarningInput::Changes() const
{
    // Holds the value after clamping, so a stored 150 that opened as 99 is replaced by 99 at the
    // next write.
    return {Change(KEY_PERCENT, percent.Value())};
}
