#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(NumberText, IntegersAreBareDecimal)
{
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-1), "-1");
    EXPECT_EQ(IntToText(32767), "32767");
    EXPECT_EQ(IntToText(-32768), "-32768");
    EXPECT_EQ(LongToText(1972), "1972");
    EXPECT_EQ(LongToText(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(LongToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(NumberText, FloatToTextKeepsFourSignificantDigits)
{
    struct Case
    {
        float x;
        const char* expected;
    };
    const Case cases[] = {
        {1.0f, "1"},
        {1.5f, "1.5"},
        {0.25f, "0.25"},
        {0.3333333f, "0.3333"},
        {12.34567f, "12.35"},
        {100.0f, "100"},
        {0.1f, "0.1"}, // the float is a hair above 0.1
        {0.3f, "0.3"}, // and this one a hair below
        {2.5f, "2.5"},
        {10.0f, "10"},
        {99.99f, "99.99"},
        {99.995f, "100"}, // carries into a fifth digit and drops back to four
        {9.9995f, "10"},  // the float lies a hair above the midpoint
        {9.9994f, "9.999"},
        {1.0625f, "1.063"}, // an exact midpoint rounds up, not to even
        {0.15625f, "0.1563"},
        {0.0001234f, "0.0001234"},
        {12345.0f, "12350"},
        {0.0f, "0"},
        {-1.25f, "-1.25"},
        // Whole numbers and quarters take a shorter way; at its edges the result is the same.
        {99.75f, "99.75"},
        {100.25f, "100.3"},
        {-0.75f, "-0.75"},
        {9999.0f, "9999"},
        {10000.0f, "10000"},
        {3.0f, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToText(c.x), c.expected) << c.x;
    EXPECT_EQ(FloatToText(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(FloatToText(std::numeric_limits<float>::infinity()), "0");
}

TEST(NumberText, DoubleToTextHasOneDecimalBelowTen)
{
    struct Case
    {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {0.04, ".0"},
        {-0.04, ".0"},
        {1e-300, ".0"},
        {0.05, "0.1"},
        {0.5, "0.5"},
        {-0.5, "0.5"},
        {0.95, "0.9"},
        {0.96, "1.0"},
        {2.5, "2.5"},
        {-2.5, "2.5"},
        {2.25, "2.3"},
        {2.35, "2.4"},
        {0.15, "0.1"},
        // 1.45 and 1.95 are stored a hair below; their 17-digit texts end in 5 and so round up.
        {1.45, "1.5"},
        {1.95, "2.0"},
        {9.94, "9.9"},
        {9.95, "9.9"},
        {9.96, "9"},
        {-9.96, "-9"},
        {10.0, "10"},
        {12.7, "12"},
        {-12.7, "-12"},
        {1234.99, "1234"},
        {1e12, "2147483647"},
        {-1e12, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToText(c.x), c.expected) << c.x;
    EXPECT_EQ(DoubleToText(std::nan("")), "0.0");
    EXPECT_EQ(DoubleToText(std::numeric_limits<double>::infinity()), "2147483647");
}

TEST(NumberText, InchesToFeetText)
{
    struct Case
    {
        std::uint16_t inches;
        const char* expected;
    };
    const Case cases[] = {
        {65, "5'5\""},  {60, "5'0\""}, {57, "4'9\""},       {75, "6'3\""},
        {11, "0'11\""}, {0, "0'0\""},  {65535, "5461'3\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InchesToFeetText(c.inches), c.expected) << c.inches;
}

} // namespace
