// The total of a saved day, as the weight control plan reads it.
#include "core/Day.h"
#include "core/DayArchive.h"
#include "core/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string EXAMPLE45 = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";

// The eight values go in the order of m_lAmount, so an expected total can be written as one row
// and compared whole. A shorter list would still compile, and the amounts left out would be zero.
CNutrients Amounts(std::array<std::int32_t, NUTRIENT_COUNT> values)
{
    CNutrients n;
    n.m_lAmount = values;
    return n;
}

class DayTotal : public testsupport::TempDirTest
{
protected:
};

// Food 0 at 1 serving, food 5 at 0.5 and food 42 at 2: (28 135 3 18 6 2 49 1) + (14 55 2 10 1 123 58 4)
// + (710 190 2 10 0 0 28 0).
TEST_F(DayTotal, OfTheExampleIsTheSumOfItsThreeEntries)
{
    EXPECT_EQ(CDay::LoadDayTotal(EXAMPLE45), Amounts({752, 380, 7, 38, 7, 125, 135, 5}));
}

TEST_F(DayTotal, OfAFileThatCannotBeOpenedIsZero)
{
    // A regular file used as if it were a directory: plain / "a.qdy" cannot be opened because one
    // of its parents is not a folder. The other cases are a missing name, a directory and an empty
    // path.
    const fs::path plain = m_dir / "plain.qdy";
    std::ofstream(plain) << "x";
    for (const fs::path& path : {m_dir / "missing.qdy", m_dir, plain / "a.qdy", fs::path()}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(CDay::LoadDayTotal(path.string()), CNutrients());
    }
}

TEST_F(DayTotal, OfADamagedFileThrowsTheFormatError)
{
    const fs::path damaged = m_dir / "damaged.qdy";
    // The length is given because the bytes contain NULs, which would end a C string early: 8
    // bytes and the 5 letters make 13. The literal is split since "\x00CF" would be read as one
    // hex escape. The temporary stream closes at the semicolon, so the file is complete before it
    // is loaded.
    std::ofstream(damaged, std::ios::binary)
        .write("\x01\x00\xFF\xFF\x00\x00\x05\x00"
               "CFOOD",
               13);
    try {
        CDay::LoadDayTotal(damaged.string());
        ADD_FAILURE() << "a damaged file gave a total";
    } catch (const CFileError& e) {
        EXPECT_EQ(e.Kind(), FileErrorKind::Format);
    }
}

// A personal food that the personal file no longer holds still loads, as one gram of nothing.
TEST_F(DayTotal, KeepsEntriesOfPersonalFoodsThatNoLongerExist)
{
    CDayMeals meals;
    meals[1].Add(std::make_unique<CFood>(DELETED_FOOD_NUMBER, 3.0f));
    meals[3].Add(std::make_unique<CFood>(0, 1.0f));
    const fs::path path = m_dir / "personal.qdy";
    WriteDayFile(path.string(), meals);
    // Food 0 alone gives 28 as its first amount; 3 servings of the missing food, at one gram each,
    // make it 31. The other seven amounts are those of food 0.
    EXPECT_EQ(CDay::LoadDayTotal(path.string()), Amounts({31, 135, 3, 18, 6, 2, 49, 1}));
}

} // namespace
