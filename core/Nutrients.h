#pragma once

#include <array>
#include <cstdint>

// The eight nutrients, in the order every table, record and loop of the program uses.
enum Nutrient : int
{
    nutWeight = 0,
    nutEnergy,
    nutProtein,
    nutCarbohydrate,
    nutFat,
    nutVitaminA,
    nutCalcium,
    nutIron,
};
inline constexpr int NUTRIENT_COUNT = 8;

// String ids of the nutrient vocabulary: id = base + nutrient index.
inline constexpr std::uint16_t IDS_NUTRIENT_NAME = 800;
inline constexpr std::uint16_t IDS_NUTRIENT_SHORT_NAME = 850;
inline constexpr std::uint16_t IDS_NUTRIENT_UNIT = 900;
inline constexpr std::uint16_t IDS_NUTRIENT_SHORT_UNIT = 950;
// Grid column headings 750..755: "Information", "Food Item", "Meal Total", "Day Total", "% RDA", "Unit".
inline constexpr std::uint16_t IDS_GRID_HEADING = 750;

// Eight signed 32-bit amounts (grams, kcal, retinol equivalents, milligrams) of some amount of food.
// A value type: every operation that makes a new record returns it by value.
class CNutrients
{
public:
    CNutrients() = default;
    virtual ~CNutrients() = default;
    CNutrients(const CNutrients&) = default;
    CNutrients& operator=(const CNutrients&) = default;

    CNutrients& operator+=(const CNutrients& other); // wrap-around addition per amount
    CNutrients& operator-=(const CNutrients& other);
    // Each amount divided by count, truncated toward zero; a count of 0 gives all zeros (an average of
    // nothing).
    CNutrients operator/(std::uint16_t count) const;
    // Each amount times factor, the exact product truncated toward zero; products beyond 32 bits saturate
    // and a factor that is not a number gives 0.
    CNutrients& operator*=(float factor);
    CNutrients& SetAll(std::int16_t value);

    std::uint16_t FatPercent() const;         // 0..100 percent of calories from fat
    std::uint16_t ProteinPercent() const;     // percent of calories from protein
    std::int16_t CarbohydratePercent() const; // 100 - protein - fat

    bool operator==(const CNutrients& other) const { return m_lAmount == other.m_lAmount; }

    std::array<std::int32_t, NUTRIENT_COUNT> m_lAmount{};
};

// Recommended amounts for one day; age in years, weight in pounds, activity 1..10, pregnant/lactating 0 or 1.
CNutrients CalcRecommended(std::int16_t age, std::int16_t weight, std::int16_t activity,
                           std::int16_t pregnant, std::int16_t lactating);

// The mother's data as the settings file holds them (section "Caloric Need").
struct CMotherData
{
    std::int16_t nAge = 30;      // years
    std::int16_t nWeight = 130;  // pounds
    std::int16_t nActivity = 5;  // 1..10
    std::int16_t nPregnant = 0;  // 1 when pregnant
    std::int16_t nLactating = 0; // 1 when nursing
};

class CProfileSnapshot;
// The five keys of section "Caloric Need" in profile, with LoadRecommended's defaults for the missing ones.
CMotherData LoadMotherData(const CProfileSnapshot& profile);
// CalcRecommended of the data, or all zeros when the age or the weight is not above 0; an activity outside
// 1..10 is taken as the nearest level.
CNutrients RecommendedFor(const CMotherData& mother);

// CalcRecommended of the mother's data in the program's settings file, section "Caloric Need" (Age 30,
// Weight 130, Activity 5, Pregnant 0, Lactating 0 when absent); all zeros when Age or Weight is 0.
CNutrients LoadRecommended();

class CProfileSnapshot;
// Whether the settings hold any key of the mother's data (section "Caloric Need"), so that LoadRecommended
// rates against what she entered rather than its defaults.
bool HasMotherData(const CProfileSnapshot& profile);

// The energy need before the pregnancy and lactation additions, kcal truncated toward zero:
// ((activity - 1) * 8.0 * 0.1111111111111111 + 12.0) * weight - (10 * age - 250), every step rounded to a
// 64-bit mantissa as the x87 extended format does. Not clamped; CalcRecommended clamps it to 0..65535.
std::int64_t CalcEnergyNeed(std::int16_t age, std::int16_t weight, std::int16_t activity);
// The same value computed with integer arithmetic only, for platforms whose long double is another format.
std::int64_t CalcEnergyNeedPortable(std::int16_t age, std::int16_t weight, std::int16_t activity);

// Pounds to kilograms as a 32-bit float (130 gives 58.96696).
float PoundsToKilograms(std::uint16_t pounds);

// The % RDA of amount against reference, truncated toward zero; 0 for a reference of 0, and results beyond
// the 16-bit range are held at its ends.
std::int16_t RdaPercent(std::int32_t amount, std::int32_t reference);

// The program-wide fat-warning threshold, percent of calories from fat (0 until a diet view sets it).
void SetFatWarning(std::int16_t percent);
std::int16_t GetFatWarning();
