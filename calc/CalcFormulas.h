#pragma once

// The calculators' arithmetic and their inputs, without any window: what each dialog shows is computed here,
// and each dialog's inputs load from and store to the settings through one record.

#include "calc/BoundedStep.h"
#include "core/Nutrients.h"
#include "core/ProfileFile.h"

#include <cstdint>
#include <vector>

// Heights the desirable-weight table spans, inches.
inline constexpr std::uint16_t MIN_HEIGHT = 57;
inline constexpr std::uint16_t MAX_HEIGHT = 75;
// Frame sizes: 0 small, 1 medium, 2 large.
inline constexpr std::uint16_t FRAME_COUNT = 3;

// The recommended body weight in pounds: a straight line from the 57-inch to the 75-inch reference weight
// of the sex (0 male, 1 female) and frame, rounded down. Inputs outside the table are taken at its nearest
// edge (any non-zero sex as female).
std::int16_t RecommendedWeight(std::uint16_t height, std::int16_t sex, std::uint16_t frame);

// The frame word of a frame-size index ("small", "medium", "large"; "large" above 2).
const char* FrameWord(std::uint16_t frame);

// A child's daily need in its first year: energy in kcal from its weight (the kilograms truncated before
// the multiplication), and the reference protein, carbohydrate and fat intakes of the half-year, grams.
struct CChildNeed
{
    std::int16_t nEnergy = 0;
    float fProtein = 0;
    float fCarbohydrate = 0;
    float fFat = 0;
};
// age in months, weight in pounds, each taken within the dialog's range (1 to 12, 5 to 25).
CChildNeed ChildNeed(std::uint16_t age, std::uint16_t weight);

// The desirable-weight dialog's inputs, section "Recommended Weight".
struct CDesirableWeightInput
{
    CBoundedStep height{MIN_HEIGHT, MAX_HEIGHT, 66};
    std::int16_t sex = 0; // 0 male, 1 female
    CBoundedStep frame{0, FRAME_COUNT - 1, 1};

    // The stored values brought into range: a missing key gives its default, any non-zero sex is female.
    static CDesirableWeightInput Load(const CProfileSnapshot& profile);
    // Height, Sex and Frame, in that order, for one write of the section.
    std::vector<CProfileChange> Changes() const;
    std::int16_t Weight() const { return RecommendedWeight(height.Value(), sex, frame.Value()); }
};

// The mother's caloric-need dialog's inputs, section "Caloric Need" (LoadRecommended reads the same keys).
struct CMotherInput
{
    CBoundedStep age{20, 50, 40};
    CBoundedStep weight{100, 210, 180};
    CBoundedStep activity{1, 10, 5};
    std::int16_t pregnant = 0;  // 0 or 1, never both 1 with lactating
    std::int16_t lactating = 0; // 0 or 1

    // The stored values brought into range; stored pregnant and lactating both set open as pregnant only.
    static CMotherInput Load(const CProfileSnapshot& profile);
    // Age, Weight, Activity, Pregnant and Lactating, in that order.
    std::vector<CProfileChange> Changes() const;
    // Flip one flag; turning one on turns the other off.
    void TogglePregnant();
    void ToggleLactating();
    CNutrients Need() const;
};

// The child's caloric-need dialog's inputs, section "Caloric Need Child".
struct CChildInput
{
    CBoundedStep age{1, 12, 6};     // months
    CBoundedStep weight{5, 25, 15}; // pounds

    static CChildInput Load(const CProfileSnapshot& profile);
    // Age, then Weight.
    std::vector<CProfileChange> Changes() const;
    CChildNeed Need() const { return ChildNeed(age.Value(), weight.Value()); }
};

// The fat-warning level, section "Fat Warning", key "Percent".
struct CFatWarningInput
{
    CBoundedStep percent{0, 99, 30};

    // A stored 100 or more (or a negative number, which the file's 16-bit numbers read as above 32767)
    // opens as 99.
    static CFatWarningInput Load(const CProfileSnapshot& profile);
    std::vector<CProfileChange> Changes() const;
};
