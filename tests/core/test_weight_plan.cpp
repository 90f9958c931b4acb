// The weight control plan's arithmetic and its list of days, without a window.
#include "calc/WeightPlanFormulas.h"

#include "core/Day.h"
#include "core/DayArchive.h"
#include "core/NumberText.h"
#include "core/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests read this file in place and make any change on copies in the temporary folder, so its
// content stays the same from test to test.
const std::string EXAMPLE45 = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";

CNutrients Energy(std::int32_t kcal)
{
    CNutrients n;
    n.m_lAmount[nutEnergy] = kcal;
    return n;
}

// A plan at the given inputs with days of the given energies, projected.
CWeightControlPlan PlanOf(std::uint16_t weight, std::uint16_t activity, std::uint16_t days,
                          std::vector<std::int32_t> energies)
{
    // The calorie difference is maintenance less the average day, so maintenance is worked out
    // once the inputs are set and before the projection. The entries carry their totals with them,
    // and "day.qdy" is just a label that needs no file behind it.
    CWeightControlPlan plan;
    plan.m_currentWeight.Set(weight);
    plan.m_activityLevel.Set(activity);
    plan.m_projectionDays.Set(days);
    plan.CalcMaintenance();
    for (std::int32_t kcal : energies)
        EXPECT_TRUE(plan.AddEntry({"day.qdy", Energy(kcal)}));
    plan.UpdateProjection();
    return plan;
}

class WeightPlanFiles : public testsupport::TempDirTest
{
protected:
    // Returns the full path as text, ready for AddDay. Tests also call it on a name already in
    // use, such as VYT.INI in the settings cases, and rely on the old content being replaced.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        testsupport::WriteText(m_dir / name, bytes);
        return (m_dir / name).string();
    }
    std::string CopyExample(const std::string& name) const
    {
        fs::copy_file(EXAMPLE45, m_dir / name, fs::copy_options::overwrite_existing);
        return (m_dir / name).string();
    }
};

TEST(WeightPlan, MaintenanceIsTenPointEightPerPoundRisingByPointEightPerLevelRoundedDown)
{
    struct Case
    {
        std::uint16_t weight, activity;
        std::int16_t kcal;
    };
    // The rate is 10.8 kcal per pound at level 1 and 0.8 more per level, so level 5 gives 14 and
    // 180 x 14 = 2520. At level 4 it is 13.2, and 133 lbs. come to 1755.6, which is cut to 1755
    // and not rounded to 1756.
    const Case cases[] = {
        {180, 5, 2520}, {100, 1, 1080}, {400, 10, 7200}, {133, 4, 1755}, {101, 2, 1171}, // 1171.6
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcMaintenance(c.weight, c.activity), c.kcal)
            << c.weight << " lbs., activity " << c.activity;
}

// Weight 180, activity 5, days of 2000 and 2401 kcal, 60 days; then an average of 3000.
TEST(WeightPlan, WorkedExampleLosesThenGains)
{
    // The sum 4401 over two days is 2200.5, kept as 2200, and 2520 - 2200 leaves 320 kcal a day.
    // At 3200 kcal a pound that is 320 x 7 / 3200 = 0.7 a week, 3.0 in 30 days and 9.0 in 90. Over
    // the 60 days of the projection 6 lbs. go, leaving 174.
    CWeightControlPlan plan = PlanOf(180, 5, 60, {2000, 2401});
    EXPECT_EQ(plan.m_nMaintenance, 2520);
    EXPECT_EQ(plan.m_nDayCount, 2);
    EXPECT_EQ(plan.m_planSum.m_lAmount[nutEnergy], 4401);
    EXPECT_EQ(plan.m_planAverage.m_lAmount[nutEnergy], 2200);
    EXPECT_EQ(plan.m_lCalorieDifference, 320);
    EXPECT_FALSE(plan.m_bGain);
    EXPECT_EQ(DoubleToText(plan.m_dPoundsPerWeek), "0.7");
    EXPECT_EQ(DoubleToText(plan.m_dPoundsPerMonth), "3.0");
    EXPECT_EQ(DoubleToText(plan.m_dPoundsPerQuarter), "9.0");
    EXPECT_EQ(plan.m_dProjectedWeight, 174.0);

    CWeightControlPlan gaining = PlanOf(180, 5, 60, {3000});
    // The difference turns negative when the average exceeds maintenance: 2520 - 3000 = -480, and
    // 480 x 60 / 3200 = 9 lbs. are added to 180.
    EXPECT_EQ(gaining.m_lCalorieDifference, -480);
    EXPECT_TRUE(gaining.m_bGain);
    EXPECT_EQ(gaining.m_dProjectedWeight, 189.0);
}

TEST(WeightPlan, ProjectionTable)
{
    struct Case
    {
        const char* what;
        std::uint16_t weight, activity, days;
        std::int32_t averageKcal;
        bool bGain;
        const char *week, *month, *quarter;
        double projected;
    };
    // Rates and projection are cut in different ways. For 520 kcal the month is 4.875, shown as
    // "4.9", but the quarter is 14.625, shown as "14", and the 9.75 lbs. of 60 days count as 9. An
    // exact zero reads "0.0" while a tiny rate reads ".0". Rate texts have no sign even for a
    // gain, so the direction is checked through m_bGain. One kilocalorie more in the two largest
    // cases would make the product 2147483705, past INT32_MAX.
    const Case cases[] = {
        {"no difference loses nothing", 180, 5, 60, 2520, false, "0.0", "0.0", "0.0", 180},
        {"520 kcal: whole pounds from ten up", 180, 5, 60, 2000, false, "1.1", "4.9", "14", 171},
        {"a gain truncates toward zero", 180, 5, 7, 3000, true, "1.1", "4.5", "13", 181}, // -1.05 lbs.
        {"a loss beyond the weight", 100, 1, 365, 0, false, "2.4", "10", "30", -23},      // 1080 kcal
        {"one kilocalorie short", 180, 5, 365, 2519, false, ".0", ".0", ".0", 180},       // 365/3200
        {"a heavy gain", 400, 10, 365, 20000, true, "28", "120", "360", 1860},            // -12800 kcal
        // A difference of 5883516 kcal over 365 days is the largest whose product still fits 32 bits:
        // 2147483340 / 3200 = 671088 lbs.
        {"the largest gain of 32 bits", 180, 5, 365, 2520 + 5883516, true, "12870", "55157", "165473",
         671268},
        {"the largest loss of 32 bits", 180, 5, 365, 2520 - 5883516, false, "12870", "55157", "165473",
         -670908},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CWeightControlPlan plan = PlanOf(c.weight, c.activity, c.days, {c.averageKcal});
        EXPECT_EQ(plan.m_bGain, c.bGain);
        EXPECT_EQ(DoubleToText(plan.m_dPoundsPerWeek), c.week);
        EXPECT_EQ(DoubleToText(plan.m_dPoundsPerMonth), c.month);
        EXPECT_EQ(DoubleToText(plan.m_dPoundsPerQuarter), c.quarter);
        EXPECT_EQ(plan.m_dProjectedWeight, c.projected);
    }
}

// Below ten pounds the number text drops the sign; a weight below zero keeps it.
TEST(WeightPlan, AProjectedWeightBelowZeroKeepsItsMinus)
{
    struct Case
    {
        double weight;
        const char* text;
    };
    // One decimal is shown for sizes below ten and none from there up, for weights under zero as
    // well, so -9 and -23 fall on either side of that change.
    const Case cases[] = {{174, "174"}, {5, "5.0"}, {0, "0.0"}, {-1, "-1.0"}, {-9, "-9.0"}, {-23, "-23"}};
    for (const Case& c : cases)
        EXPECT_EQ(ProjectedWeightText(c.weight), c.text) << c.weight;
    // 100 lbs. at activity 1 eating nothing for 300 days: 1080 x 300 / 3200 = 101 lbs. lost.
    const CWeightControlPlan plan = PlanOf(100, 1, 300, {0});
    EXPECT_EQ(ProjectedWeightText(plan.m_dProjectedWeight), "-1.0");
}

TEST(WeightPlan, StepsStopAtTheirBoundsAndRecomputeWhatDependsOnThem)
{
    CWeightControlPlan plan = PlanOf(400, 10, 365, {2000});
    // Kept to show that a refused step leaves the projection alone as well as the inputs.
    const double projected = plan.m_dProjectedWeight;
    EXPECT_FALSE(plan.StepWeight(+1));
    EXPECT_FALSE(plan.StepActivity(+1));
    EXPECT_FALSE(plan.StepDays(+1));
    EXPECT_EQ(plan.m_currentWeight.Value(), 400);
    EXPECT_EQ(plan.m_activityLevel.Value(), 10);
    EXPECT_EQ(plan.m_projectionDays.Value(), 365);
    EXPECT_EQ(plan.m_dProjectedWeight, projected);

    // One level less takes 0.8 kcal off each pound, 400 x 0.8 = 320 in all. The steps below build
    // on one another, so their expected figures hold in this order alone.
    EXPECT_TRUE(plan.StepActivity(-1)); // 7200 -> 6880 kcal
    EXPECT_EQ(plan.m_nMaintenance, 6880);
    EXPECT_EQ(plan.m_lCalorieDifference, 4880);
    // A weight step moves two things: the weight the projection starts from and, through
    // maintenance, the calorie difference. 399 x 17.2 = 6862.8 is cut to 6862.
    EXPECT_TRUE(plan.StepWeight(-1)); // 399 lbs. at activity 9
    EXPECT_EQ(plan.m_nMaintenance, 6862);
    EXPECT_TRUE(plan.StepDays(-1)); // 4862 * 364 / 3200 = 553
    EXPECT_EQ(plan.m_dProjectedWeight, 399 - 553);

    CWeightControlPlan low = PlanOf(100, 1, 7, {});
    EXPECT_FALSE(low.StepWeight(-1));
    EXPECT_FALSE(low.StepActivity(-1));
    EXPECT_FALSE(low.StepDays(-1));
    // With an empty plan the days change alone.
    EXPECT_TRUE(low.StepDays(+1));
    // Without a day there is no average to project from, so the step is taken and the projected
    // weight stays 0.0. HasProjection is what tells this from a plan that really ends at zero
    // pounds.
    EXPECT_EQ(low.m_projectionDays.Value(), 8);
    EXPECT_FALSE(low.HasProjection());
    EXPECT_EQ(low.m_dProjectedWeight, 0.0);
}

TEST(WeightPlan, AverageAndFatPercentFollowEveryAddAndRemove)
{
    CWeightControlPlan plan;
    CNutrients fatty = Energy(1000);
    fatty.m_lAmount[nutFat] = 50; // 45 percent
    fatty.m_lAmount[nutProtein] = 10;
    CNutrients lean = Energy(1001);
    lean.m_lAmount[nutFat] = 10;
    lean.m_lAmount[nutCarbohydrate] = 100;
    ASSERT_TRUE(plan.AddEntry({"a", fatty}));
    ASSERT_TRUE(plan.AddEntry({"b", lean}));
    // The fat percent is taken from averages already cut to whole numbers: 30 g x 9 kcal / 1000 =
    // 27. Taken from the sums it would be 540 / 2001, cut to 26.
    EXPECT_EQ(plan.m_planAverage.m_lAmount[nutFat], 30);
    EXPECT_EQ(plan.m_planAverage.m_lAmount[nutEnergy], 1000);
    EXPECT_EQ(plan.m_nAverageFatPercent, 27);
    ASSERT_TRUE(plan.RemoveDay(0));
    // After a removal m_lastDay holds the totals of the day taken out, not those of a day still in
    // the plan.
    EXPECT_EQ(plan.m_lastDay, fatty);
    EXPECT_EQ(plan.m_planAverage, lean);
    // 10 g x 9 / 1001 is 8.99 percent, cut to 8.
    EXPECT_EQ(plan.m_nAverageFatPercent, 8);
    EXPECT_EQ(plan.Entries().size(), 1u);
    EXPECT_EQ(plan.Entries()[0].strName, "b");
    // Removing index 0 moved "b" down to it, so index 1 is now past the end and is refused.
    EXPECT_FALSE(plan.RemoveDay(1));
    ASSERT_TRUE(plan.RemoveDay(0));
    EXPECT_EQ(plan.m_nDayCount, 0);
    EXPECT_EQ(plan.m_planSum, CNutrients());
    EXPECT_FALSE(plan.HasProjection());
}

TEST(WeightPlan, AFullPlanTakesNoMoreDays)
{
    CWeightControlPlan plan;
    for (int i = 0; i < INT16_MAX; ++i)
        ASSERT_TRUE(plan.AddEntry({"a", Energy(1)}));
    EXPECT_FALSE(plan.AddEntry({"a", Energy(1)}));
    // EXAMPLE45 is a readable day, so this result comes from the day count and not from the file.
    EXPECT_EQ(plan.AddDay(EXAMPLE45), PlanAddResult::Full);
    EXPECT_EQ(plan.m_nDayCount, INT16_MAX);
    EXPECT_EQ(plan.m_planSum.m_lAmount[nutEnergy], INT16_MAX);
    EXPECT_EQ(plan.m_planAverage.m_lAmount[nutEnergy], 1);
}

TEST_F(WeightPlanFiles, TheSameFileThreeTimesAveragesToItsTotals)
{
    CWeightControlPlan plan;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(plan.AddDay(EXAMPLE45), PlanAddResult::Added);
    EXPECT_EQ(plan.m_nDayCount, 3);
    // Three equal days sum to exactly three times each amount, so the whole-number division loses
    // nothing and all the nutrients can be compared at once.
    EXPECT_EQ(plan.m_planAverage, CDay::LoadDayTotal(EXAMPLE45));
    EXPECT_EQ(plan.m_planAverage.m_lAmount[nutEnergy], 380);
}

// A file that cannot be opened, or opens but is no day, leaves the plan as it was.
TEST_F(WeightPlanFiles, AFileThatIsMissingOrDamagedIsNotAdded)
{
    CWeightControlPlan plan;
    ASSERT_EQ(plan.AddDay(EXAMPLE45), PlanAddResult::Added);
    const CNutrients sum = plan.m_planSum;
    // The length is given because the bytes include a zero, at which a string made from the bare
    // literal would end.
    const std::string damaged = Write("damaged.qdy", std::string("\x01\x00\xff\xff", 4));
    fs::create_directory(m_dir / "folder.qdy");
    struct Case
    {
        std::string path;
        PlanAddResult result;
    };
    // A folder counts as not found although its name exists, whereas an empty file can be opened
    // and is therefore damaged.
    const Case cases[] = {
        {(m_dir / "gone.qdy").string(), PlanAddResult::NotFound},
        {(m_dir / "folder.qdy").string(), PlanAddResult::NotFound},
        {damaged, PlanAddResult::Damaged},
        {Write("empty.qdy", ""), PlanAddResult::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts as a kind the damaged cases do not expect, so Format can only have been set by
        // AddDay.
        CFileError error(FileErrorKind::OtherOpening);
        EXPECT_EQ(plan.AddDay(c.path, &error), c.result);
        if (c.result == PlanAddResult::Damaged) {
            EXPECT_EQ(error.Kind(), FileErrorKind::Format);
        }
        EXPECT_EQ(plan.m_nDayCount, 1);
        EXPECT_EQ(plan.m_planSum, sum);
        EXPECT_EQ(plan.Entries().size(), 1u);
    }
}

// A day changed, damaged or deleted after it was added comes out with the totals it went in with.
TEST_F(WeightPlanFiles, RemoveTakesOutTheTotalsTheDayWasAddedWith)
{
    const std::string changed = CopyExample("changed.qdy");
    const std::string damaged = CopyExample("damaged.qdy");
    const std::string deleted = CopyExample("deleted.qdy");
    const std::string kept = CopyExample("kept.qdy");
    CWeightControlPlan plan;
    // The kept day goes in last, so three removals at index 0 take out the changed, the damaged
    // and the deleted day in turn.
    for (const std::string& path : {changed, damaged, deleted, kept})
        ASSERT_EQ(plan.AddDay(path), PlanAddResult::Added);
    WriteDayFile(changed, CDayMeals());
    Write("damaged.qdy", "x");
    fs::remove(deleted);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(plan.RemoveDay(0));
    EXPECT_EQ(plan.m_nDayCount, 1);
    // Subtracting totals read again from the files would leave a remainder here, as none of the
    // three still holds what was added.
    EXPECT_EQ(plan.m_planSum, CDay::LoadDayTotal(kept));
    EXPECT_EQ(plan.m_planAverage, CDay::LoadDayTotal(kept));
    ASSERT_TRUE(plan.RemoveDay(0));
    EXPECT_EQ(plan.m_planSum, CNutrients());
}

TEST_F(WeightPlanFiles, InputsComeFromTheSettingsClampedAndGoBackInOrder)
{
    struct Case
    {
        const char* text;
        std::uint16_t weight, activity, days;
    };
    // Section and key names match in either case. A missing or unreadable number takes the
    // default, so "abc" gives 60 days and not the lower bound 7. A negative number ends at the
    // upper bound, -1 giving 400, as it would if taken as unsigned.
    const Case cases[] = {
        {"", 180, 5, 60},
        {"[weight control plan]\ncurrent weight=99\nactivity level=0\ndays=6\n", 100, 1, 7},
        {"[Weight Control Plan]\nCurrent Weight=401\nActivity Level=11\nDays=366\n", 400, 10, 365},
        {"[Weight Control Plan]\nCurrent Weight=-1\nActivity Level=-3\nDays=abc\n", 400, 10, 60},
        {"[Weight Control Plan]\nCurrent Weight=250\nActivity Level=3\nDays=100\n", 250, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CProfileFile profile(m_dir / "VYT.INI");
        // Written after the profile object is made, so Snapshot has to see text that was not there
        // at that moment.
        Write("VYT.INI", c.text);
        CWeightControlPlan plan;
        plan.LoadInputs(profile.Snapshot());
        EXPECT_EQ(plan.m_currentWeight.Value(), c.weight);
        EXPECT_EQ(plan.m_activityLevel.Value(), c.activity);
        EXPECT_EQ(plan.m_projectionDays.Value(), c.days);
        EXPECT_EQ(plan.m_nMaintenance, CalcMaintenance(c.weight, c.activity));
    }

    // With the file gone, the keys found below can only come from WriteProfileKeys.
    fs::remove(m_dir / "VYT.INI");
    CProfileFile profile(m_dir / "VYT.INI");
    CWeightControlPlan plan = PlanOf(133, 4, 90, {});
    const std::vector<CProfileChange> changes = plan.InputChanges();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].key, "Current Weight");
    EXPECT_EQ(changes[0].value, "133");
    EXPECT_EQ(changes[1].key, "Activity Level");
    EXPECT_EQ(changes[1].value, "4");
    EXPECT_EQ(changes[2].key, "Days");
    EXPECT_EQ(changes[2].value, "90");
    ASSERT_TRUE(profile.WriteProfileKeys("Weight Control Plan", changes));
    const std::string written = testsupport::ReadText(m_dir / "VYT.INI");
    const auto weightAt = written.find("Current Weight=133");
    const auto activityAt = written.find("Activity Level=4");
    const auto daysAt = written.find("Days=90");
    // The positions are checked for npos first: it is the largest value, so a missing last key
    // would otherwise pass the order checks.
    ASSERT_NE(weightAt, std::string::npos) << written;
    ASSERT_NE(activityAt, std::string::npos) << written;
    ASSERT_NE(daysAt, std::string::npos) << written;
    EXPECT_LT(weightAt, activityAt);
    EXPECT_LT(activityAt, daysAt);
}

TEST_F(WeightPlanFiles, DayFilesAreTheOrdinaryFilesEndingInQdySortedByTheirBytes)
{
    // UPPER.QDY belongs in the list, as the ending matches in either case. Names starting with a
    // dot are left out, and so is "qdy", which has no dot at all.
    for (const char* name : {"b.qdy", "A day.qdy", "\xff\xfe.qdy", "new\nline.qdy", "UPPER.QDY",
                             ".hidden.qdy", ".qdy", "notes.txt", "x.qdyx", "qdy"})
        Write(name, "");
    fs::create_directory(m_dir / "folder.qdy");
    // A link counts as what it points to: this one leads to an ordinary file and is listed, the
    // dangling one is not.
    fs::create_symlink(m_dir / "b.qdy", m_dir / "link.qdy");
    fs::create_symlink(m_dir / "nowhere", m_dir / "dangling.qdy");
    // Byte order puts capitals before small letters and 0xff, compared as unsigned, at the end.
    const std::vector<std::string> expected = {"A day.qdy", "UPPER.QDY",     "b.qdy",
                                               "link.qdy",  "new\nline.qdy", "\xff\xfe.qdy"};
    EXPECT_EQ(ListDayFiles(m_dir), expected);

    fs::create_directory(m_dir / "none");
    // An empty folder gives an empty list, while a path that is missing or no folder gives no
    // list, so a caller can tell the two apart.
    EXPECT_EQ(ListDayFiles(m_dir / "none"), std::vector<std::string>());
    EXPECT_EQ(ListDayFiles(m_dir / "missing"), std::nullopt);
    EXPECT_EQ(ListDayFiles(m_dir / "b.qdy"), std::nullopt);
}

} // namespace
