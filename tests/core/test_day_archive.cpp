// The day-file encoding in memory: the bytes written for known days, the days read from known bytes, and
// every way a damaged day file is rejected.
#include "core/DayArchive.h"
#include "core/FileError.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "02 00 FF FF" to bytes; spaces are ignored.
Bytes Hex(const std::string& text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

struct Entry
{
    int nMeal;
    std::uint16_t nFood;
    float fServings;
};

CDayMeals MakeDay(const std::vector<Entry>& entries)
{
    CDayMeals meals;
    for (const Entry& e : entries)
        meals[static_cast<std::size_t>(e.nMeal)].Add(std::make_unique<CFood>(e.nFood, e.fServings));
    return meals;
}

// Meal, food and the servings' bit pattern of every entry, so NaN compares by its bits.
std::vector<std::tuple<int, std::uint16_t, std::uint32_t>> Entries(const CDayMeals& meals)
{
    std::vector<std::tuple<int, std::uint16_t, std::uint32_t>> out;
    for (int m = 0; m < MEAL_COUNT; ++m) {
        const CMeal& meal = meals[static_cast<std::size_t>(m)];
        for (int i = 0; i < meal.GetSize(); ++i)
            out.emplace_back(m, meal.GetAt(i)->m_nFood,
                             std::bit_cast<std::uint32_t>(meal.GetAt(i)->m_fServings));
    }
    return out;
}

std::vector<std::tuple<int, std::uint16_t, std::uint32_t>> Entries(const std::vector<Entry>& entries)
{
    return Entries(MakeDay(entries));
}

const std::string CLASS_CFOOD = "FF FF 00 00 05 00 43 46 6F 6F 64";
const std::string EXAMPLE45 = "02 00 " + CLASS_CFOOD +
                              " 00 00 00 00 80 3F"
                              " 01 80 05 00 00 00 00 3F"
                              " 00 00"
                              " 01 00 01 80 2A 00 00 00 00 40"
                              " 00 00 00 00 00 00";

struct EncodingCase
{
    const char* name;
    std::vector<Entry> entries;
    std::string hex;
};

const EncodingCase ENCODING_CASES[] = {
    {"empty day", {}, "00 00 00 00 00 00 00 00 00 00 00 00"},
    {"45-byte example", {{0, 0, 1.0f}, {0, 5, 0.5f}, {2, 42, 2.0f}}, EXAMPLE45},
    {"evening snack only",
     {{5, 164, 1.0f}},
     "00 00 00 00 00 00 00 00 00 00 01 00 " + CLASS_CFOOD + " A4 00 00 00 80 3F"},
    // The class is described once per file, not once per meal.
    {"class described once across meals",
     {{1, 7, 1.0f}, {4, 960, 3.0f}, {4, 1961, 0.25f}},
     "00 00 01 00 " + CLASS_CFOOD +
         " 07 00 00 00 80 3F 00 00 00 00 02 00 01 80 C0 03 00 00 40 40 01 80 A9 07 00 00 80 3E 00 00"},
};

TEST(DayEncoding, WritesAndReadsTheKnownBytes)
{
    for (const EncodingCase& c : ENCODING_CASES) {
        SCOPED_TRACE(c.name);
        const Bytes expected = Hex(c.hex);
        EXPECT_EQ(EncodeDay(MakeDay(c.entries)), expected);
        EXPECT_EQ(Entries(DecodeDay(expected)), Entries(c.entries));
    }
    EXPECT_EQ(Hex(EXAMPLE45).size(), 45u);
}

TEST(DayEncoding, KeepsEveryFoodNumberAndServingsBitForBit)
{
    const std::vector<Entry> odd = {
        {0, 0, 0.0f},
        {0, 65535, -0.0f},
        {1, 9999, -3.5f},
        {2, 1961, std::bit_cast<float>(0x7FC12345u)}, // a NaN with a payload
        {3, 12, std::bit_cast<float>(0x00000001u)},   // the smallest subnormal
        {5, 800, 1e30f},
    };
    const Bytes bytes = EncodeDay(MakeDay(odd));
    EXPECT_EQ(Entries(DecodeDay(bytes)), Entries(odd));
    EXPECT_EQ(EncodeDay(DecodeDay(bytes)), bytes);
}

TEST(DayEncoding, AcceptsWhatTheRulesAllowBeyondWhatIsWritten)
{
    struct Case
    {
        const char* name;
        std::string hex;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"extra bytes after the sixth meal",
         EXAMPLE45 + " 01 02 03 FF FF 00",
         {{0, 0, 1}, {0, 5, 0.5f}, {2, 42, 2}}},
        // The second description takes index 3 and its object 4, so 0x8003 names a class and 0x8001 still
        // does.
        {"class described twice",
         "03 00 " + CLASS_CFOOD + " 01 00 00 00 80 3F " + CLASS_CFOOD +
             " 02 00 00 00 00 40 03 80 03 00 00 00 40 40" +
             " 01 00 01 80 04 00 00 00 80 40 00 00 00 00 00 00 00 00",
         {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Entries(DecodeDay(Hex(c.hex))), Entries(c.entries));
    }
}

ArchiveCause DecodeCause(const Bytes& bytes)
{
    try {
        DecodeDay(bytes);
    } catch (const CFileError& e) {
        EXPECT_EQ(e.Kind(), FileErrorKind::Format);
        EXPECT_EQ(e.Message("any.qdy"), "any.qdy\nUnexpected file format.");
        return e.Cause();
    }
    ADD_FAILURE() << "the bytes were read as a day";
    return ArchiveCause::None;
}

TEST(DayEncoding, RejectsDamagedFilesWithTheFormatError)
{
    const std::string rest = " 00 00 00 00 00 00 00 00 00 00";
    // 64 name bytes that start with "CFood", so that only the length is at fault.
    std::string name64 = "01 00 FF FF 00 00 40 00 43 46 6F 6F 64";
    for (int i = 5; i < 64; ++i)
        name64 += " 20";
    name64 += " 00 00 00 00 80 3F" + rest;
    struct Case
    {
        const char* name;
        std::string hex;
        ArchiveCause cause;
    };
    const Case cases[] = {
        {"class name in capitals", "01 00 FF FF 00 00 05 00 43 46 4F 4F 44 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadClass},
        {"class name in other case", "01 00 FF FF 00 00 05 00 63 66 6F 6F 64 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadClass},
        {"class CMeal", "01 00 FF FF 00 00 05 00 43 4D 65 61 6C 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadClass},
        {"class name a prefix", "01 00 FF FF 00 00 04 00 43 46 6F 6F 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadClass},
        {"class name longer", "01 00 FF FF 00 00 06 00 43 46 6F 6F 64 73 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadClass},
        {"class name length 64", name64, ArchiveCause::BadClass},
        {"class name cut short", "01 00 FF FF 00 00 05 00 43 46 6F", ArchiveCause::BadClass},
        {"schema 1", "01 00 FF FF 01 00 05 00 43 46 6F 6F 64 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadSchema},
        {"wrong name wins over wrong schema",
         "01 00 FF FF 01 00 05 00 43 4D 65 61 6C 00 00 00 00 80 3F" + rest, ArchiveCause::BadClass},
        {"cut short in a float", "01 00 " + CLASS_CFOOD + " 00 00 00 00", ArchiveCause::EndOfFile},
        {"tag 0x8002 names an object",
         "02 00 " + CLASS_CFOOD + " 00 00 00 00 80 3F 02 80 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadIndex},
        {"tag 0x8001 before any class", "01 00 01 80 00 00 00 00 80 3F" + rest, ArchiveCause::BadIndex},
        {"tag 0x8000", "01 00 00 80 00 00 00 00 80 3F" + rest, ArchiveCause::BadIndex},
        {"tag 0x8003 not given out yet",
         "02 00 " + CLASS_CFOOD + " 00 00 00 00 80 3F 03 80 00 00 00 00 80 3F" + rest,
         ArchiveCause::BadIndex},
        {"null entry", "01 00 00 00" + rest, ArchiveCause::BadIndex},
        {"back-reference to the object", "02 00 " + CLASS_CFOOD + " 00 00 00 00 80 3F 02 00" + rest,
         ArchiveCause::BadIndex},
        {"back-reference to the class", "02 00 " + CLASS_CFOOD + " 00 00 00 00 80 3F 01 00" + rest,
         ArchiveCause::BadIndex},
        {"count promises more than the bytes hold", "FF FF " + CLASS_CFOOD + " 00 00 00 00 80 3F 01 80",
         ArchiveCause::EndOfFile},
        {"five meals only", "00 00 00 00 00 00 00 00 00 00", ArchiveCause::EndOfFile},
        {"odd byte at the end of the sixth count", "00 00 00 00 00 00 00 00 00 00 00",
         ArchiveCause::EndOfFile},
        {"empty file", "", ArchiveCause::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCause(Hex(c.hex)), c.cause);
    }
}

TEST(DayEncoding, EveryCutOfTheExampleIsAFormatError)
{
    const Bytes full = Hex(EXAMPLE45);
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        const ArchiveCause cause = DecodeCause(cut);
        EXPECT_TRUE(cause == ArchiveCause::EndOfFile || cause == ArchiveCause::BadClass);
    }
}

// What reading bytes gives: the entries, or the cause of the format error.
std::variant<std::vector<std::tuple<int, std::uint16_t, std::uint32_t>>, ArchiveCause>
Outcome(const std::function<CDayMeals()>& read)
{
    try {
        return Entries(read());
    } catch (const CFileError& e) {
        return e.Cause();
    }
}

// A file read in pieces hands the reader its bytes a window at a time; words, floats, class names and whole
// entries then straddle the windows' edges at every offset. Every window size must read what one buffer
// reads: the same entries or the same cause, for whole days, every cut of one and every byte of one damaged.
TEST(DayEncoding, ReadingInWindowsOfAnySizeGivesWhatOneBufferGives)
{
    // A class described twice, entries referring to the first description after the second, and a meal of
    // entries after an empty one.
    std::string hex = "0C 00 " + CLASS_CFOOD + " 01 00 00 00 80 3F";
    for (int i = 2; i <= 5; ++i)
        hex += " 01 80 0" + std::to_string(i) + " 00 00 00 00 3F";
    hex += " " + CLASS_CFOOD + " 06 00 CD CC CC 3D"; // the second description takes index 7
    for (int i = 7; i <= 9; ++i)
        hex += " 07 80 0" + std::to_string(i) + " 00 00 00 40 40 01 80 0" + std::to_string(i) +
               " 01 00 00 80 3F";
    hex += " 00 00 03 00 07 80 10 00 00 00 80 3F 01 80 11 00 00 00 80 3F 07 80 12 00 01 00 00 00 00 00 00 00 "
           "00 00";
    const Bytes day = Hex(hex);
    ASSERT_EQ(Entries(DecodeDay(day)).size(), 15u);

    std::vector<Bytes> inputs;
    for (const EncodingCase& c : ENCODING_CASES)
        inputs.push_back(Hex(c.hex));
    inputs.push_back(day);
    for (std::size_t length = 0; length < day.size(); ++length)
        inputs.emplace_back(day.begin(), day.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t at = 0; at < day.size(); ++at) {
        for (const std::uint8_t value : {0x00, 0x01, 0x07, 0x80, 0xFF}) {
            Bytes damaged = day;
            damaged[at] = value;
            inputs.push_back(damaged);
        }
    }
    for (const Bytes& bytes : inputs) {
        const auto whole = Outcome([&] { return DecodeDay(bytes); });
        for (const std::size_t nWindow : {1, 2, 3, 5, 7, 8, 9, 13, 64}) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(bytes) << " in windows of " << nWindow);
            EXPECT_EQ(Outcome([&] { return DecodeDayInWindows(bytes, nWindow); }), whole);
        }
    }
}

// A day of n entries spread over the meals as given: counts[m] entries in meal m.
CDayMeals DayOfCounts(const std::array<int, MEAL_COUNT>& counts)
{
    CDayMeals meals;
    for (int m = 0; m < MEAL_COUNT; ++m)
        for (int i = 0; i < counts[static_cast<std::size_t>(m)]; ++i)
            meals[static_cast<std::size_t>(m)].Add(
                std::make_unique<CFood>(static_cast<std::uint16_t>(i % 961), 1.0f + static_cast<float>(m)));
    return meals;
}

TEST(DayEncoding, HoldsAtMost32764EntriesCountedThroughTheWholeFile)
{
    struct Case
    {
        std::array<int, MEAL_COUNT> counts;
        bool bFits;
    };
    const Case cases[] = {
        {{MAX_DAY_ENTRIES, 0, 0, 0, 0, 0}, true},   {{MAX_DAY_ENTRIES + 1, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 0, MAX_DAY_ENTRIES}, true},   {{10000, 10000, 10000, 2764, 0, 0}, true},
        {{10000, 10000, 10000, 2764, 0, 1}, false}, {{6000, 6000, 6000, 6000, 6000, 6000}, false},
    };
    ASSERT_EQ(MAX_DAY_ENTRIES, 32764);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.counts));
        const CDayMeals day = DayOfCounts(c.counts);
        if (c.bFits) {
            const Bytes bytes = EncodeDay(day);
            EXPECT_EQ(bytes.size(), 12u + 9u + 8u * MAX_DAY_ENTRIES);
            EXPECT_EQ(Entries(DecodeDay(bytes)), Entries(day));
        } else {
            try {
                EncodeDay(day);
                ADD_FAILURE() << "an oversized day was encoded";
            } catch (const CFileError& e) {
                EXPECT_EQ(e.Kind(), FileErrorKind::TooManyEntries);
                EXPECT_EQ(e.Entries(), Entries(day).size());
            }
        }
    }
}

// Reading gives out indices past the writer's limit, but a new class description needs the counter at or
// below 0x7FFE.
TEST(DayEncoding, NewClassNeedsRoomInTheIndexCounter)
{
    for (const int nMore : {32763, 32764}) {
        SCOPED_TRACE(nMore);
        // Class 1 and object 2, then nMore objects of class 1, then a second class description.
        std::string hex = "00 00 " + CLASS_CFOOD + " 00 00 00 00 80 3F";
        for (int i = 0; i < nMore; ++i)
            hex += " 01 80 00 00 00 00 80 3F";
        hex += " " + CLASS_CFOOD + " 00 00 00 00 80 3F 00 00 00 00 00 00 00 00 00 00";
        Bytes bytes = Hex(hex);
        const int nCount = nMore + 2;
        bytes[0] = static_cast<std::uint8_t>(nCount & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(nCount >> 8);
        if (nMore == 32763) {
            // The counter stands at 0x7FFE before the second description: still allowed.
            EXPECT_EQ(DecodeDay(bytes)[0].GetSize(), nCount);
        } else {
            EXPECT_EQ(DecodeCause(bytes), ArchiveCause::BadIndex);
        }
    }
}

} // namespace
