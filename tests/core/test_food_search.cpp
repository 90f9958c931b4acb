#include "view/FoodSearch.h"

#include "core/Food.h"
#include "data/FoodData.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// A stand-in for the food table: food n has the text "n;<name n>".
struct SFakeFoods
{
    std::vector<std::string> names = std::vector<std::string>(BUILTIN_FOOD_COUNT, "Filler food (1 cup)");
    std::string Text(std::uint16_t n) const { return std::to_string(n) + ";" + names[n]; }
};

struct SSearchRun
{
    SFoodSearchResult result;
    std::vector<std::string> added;
};

SSearchRun Search(const SFakeFoods& foods, std::string_view pattern, std::vector<std::string> personal = {},
                  bool bPersonalOpen = true, std::size_t capacity = 100000)
{
    SSearchRun run;
    std::size_t next = 0;
    std::function<std::optional<std::string>()> nextName;
    if (bPersonalOpen) {
        nextName = [&]() -> std::optional<std::string> {
            if (next >= personal.size()) {
                return std::nullopt;
            }
            return personal[next++];
        };
    }
    run.result = RunFoodSearch(
        pattern, [&](std::uint16_t n) { return foods.Text(n); }, nextName,
        [&](const std::string& text) {
            if (run.added.size() >= capacity) {
                return false;
            }
            run.added.push_back(text);
            return true;
        });
    return run;
}

TEST(FoodSearchText, LowerCaseMapping)
{
    struct SCase
    {
        const char* in;
        const char* out;
    };
    const SCase cases[] = {
        {"Eggs, COOKED", "eggs, cooked"},
        {"100% Natural (1 OZ)", "100% natural (1 oz)"},
        {"\xC3\x89PINARDS \xC3\x97 \xC3\x9E",
         "\xC3\xA9pinards \xC3\x97 \xC3\xBE"},            // E acute, times sign kept, thorn
        {"\xC3\x80 LA \xC3\x80", "\xC3\xA0 la \xC3\xA0"}, // A grave, the first of the capitals
        {"\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8", "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF"},
        {"\xC3", "\xC3"}, // a lone lead byte at the end stays
        {"\xC3"
         "A",
         "\xC3"
         "a"},                          // a lead byte without its trail byte stays, the letter still lowers
        {"caf\xC3\xA9", "caf\xC3\xA9"}, // small letters unchanged
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(SearchLower(c.in), c.out) << c.in;
    }
}

TEST(FoodSearchText, LowerCaseMappingOfLongTexts)
{
    // Every ASCII byte and two-byte letters around them, at each alignment of a run of eight or sixteen
    // bytes.
    std::string ascii;
    std::string asciiLowered;
    for (int c = 1; c < 128; ++c) {
        ascii += static_cast<char>(c);
        asciiLowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (std::size_t offset = 0; offset <= 16; ++offset) {
        const std::string text = std::string(offset, 'Q') + ascii + "\xC3\x89PINARDS \xC3\x97 \xC5\xA0" +
                                 ascii + "\xC5\xB8" + ascii + "\xC3";
        const std::string lowered = std::string(offset, 'q') + asciiLowered +
                                    "\xC3\xA9pinards \xC3\x97 \xC5\xA1" + asciiLowered + "\xC3\xBF" +
                                    asciiLowered + "\xC3";
        EXPECT_EQ(SearchLower(text), lowered) << "offset " << offset;
    }
}

TEST(FoodSearchText, CandidateBlanksTheNumberArea)
{
    EXPECT_EQ(SearchCandidate("164;Eggs, cooked, fried (1 egg)"), "    eggs, cooked, fried (1 egg)");
    EXPECT_EQ(SearchCandidate("0;A;B"), "  a;b"); // only the first ";" ends the number
    EXPECT_EQ(SearchCandidate("No number"), "no number");
    EXPECT_TRUE(SearchMatches("", "anything"));
    EXPECT_TRUE(SearchMatches("", ""));
    EXPECT_FALSE(SearchMatches("164", SearchCandidate("164;Eggs")));
}

TEST(FoodSearchText, FoodNumberAtTheStart)
{
    struct SCase
    {
        const char* text;
        std::uint16_t number;
    };
    const SCase cases[] = {
        {"164;Eggs", 164},
        {"0;100% Natural cereal (1 oz)", 0},
        {"1961;Apple pie", 1961},
        {" \t 42;x", 42},
        {"9999;Name missing from database!", 9999},
        {";no digits", 0},
        {"65537;wraps", 1},
        {"-30809;negative", 34727},
        {"+7;plus", 7},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ParseFoodNumber(c.text), c.number) << c.text;
    }
    EXPECT_EQ(PersonalFoodText(0, "Apple pie (1 slice)"), "1961;Apple pie (1 slice)");
    EXPECT_EQ(ParseFoodNumber(PersonalFoodText(999, "x")), 2960);
}

class FoodSearchRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        foods.names[0] = "100% Natural cereal (1 oz)";
        foods.names[5] = "Cheerios cereal (1 oz)";
        foods.names[164] = "Eggs, cooked, fried (1 egg)";
        foods.names[300] = "Cola (12 fl oz)";
        foods.names[960] = "Last FOOD (1 ea)";
    }
    SFakeFoods foods;
};

TEST_F(FoodSearchRun, EmptyPatternListsEverythingInOrder)
{
    const SSearchRun run = Search(foods, "", {"Apple pie (1 slice)", "", "Soup (1 bowl)"});
    ASSERT_EQ(run.result.nHits, BUILTIN_FOOD_COUNT + 3);
    EXPECT_FALSE(run.result.bListFull);
    EXPECT_EQ(run.added.front(), "0;100% Natural cereal (1 oz)");
    EXPECT_EQ(run.added[960], "960;Last FOOD (1 ea)");
    EXPECT_EQ(run.added[961], "1961;Apple pie (1 slice)");
    EXPECT_EQ(run.added[962], "1962;"); // a blank line is an entry with an empty name
    EXPECT_EQ(run.added.back(), "1963;Soup (1 bowl)");
}

TEST_F(FoodSearchRun, PatternCases)
{
    struct SCase
    {
        const char* pattern;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> personal = {"Oat bar (1 OZ)", "Tea (8 fl oz)", "Eggnog"};
    const SCase cases[] = {
        // Upper and lower case do not matter; the texts stay as written.
        {"EGG", {"164;Eggs, cooked, fried (1 egg)", "1963;Eggnog"}},
        {"1 oz", {"0;100% Natural cereal (1 oz)", "5;Cheerios cereal (1 oz)", "1961;Oat bar (1 OZ)"}},
        // Digits match the name and portion, never the blanked number.
        {"164", {}},
        {"12 fl", {"300;Cola (12 fl oz)"}},
        {"100%", {"0;100% Natural cereal (1 oz)"}},
        {"last food", {"960;Last FOOD (1 ea)"}},
        // Untouched starting text of the field finds nothing.
        {"Enter text to be searched", {}},
    };
    for (const SCase& c : cases) {
        const SSearchRun run = Search(foods, c.pattern, personal);
        EXPECT_EQ(run.added, c.expected) << c.pattern;
        EXPECT_EQ(run.result.nHits, static_cast<int>(c.expected.size())) << c.pattern;
    }
}

TEST_F(FoodSearchRun, LeadingBlankMatchesTheNumberAreaOfBuiltinFoodsOnly)
{
    // Every built-in text has at least one blank where its number was; personal names have none there.
    const SSearchRun run = Search(foods, " ", {"Nospace"});
    EXPECT_EQ(run.result.nHits, BUILTIN_FOOD_COUNT);
    EXPECT_EQ(Search(foods, "Nospace", {"Nospace"}).result.nHits, 1);
    // Food 0 becomes two blanks before its name "100% ...", so two blanks and a digit find it alone.
    EXPECT_EQ(Search(foods, "  1", {}).added, (std::vector<std::string>{"0;100% Natural cereal (1 oz)"}));
}

TEST_F(FoodSearchRun, PersonalNumbersCountEveryLine)
{
    const SSearchRun run = Search(foods, "pie", {"Soup", "", "Apple pie", "Stew", "Cherry PIE"});
    EXPECT_EQ(run.added, (std::vector<std::string>{"1963;Apple pie", "1965;Cherry PIE"}));
}

TEST_F(FoodSearchRun, WithoutPersonalFileOnlyBuiltinFoods)
{
    const SSearchRun run = Search(foods, "", {"Apple pie"}, false);
    EXPECT_EQ(run.result.nHits, BUILTIN_FOOD_COUNT);
    EXPECT_EQ(run.added.back(), "960;Last FOOD (1 ea)");
}

TEST_F(FoodSearchRun, FullListEndsTheSearch)
{
    const SSearchRun builtinFull = Search(foods, "", {"Apple pie"}, true, 10);
    EXPECT_TRUE(builtinFull.result.bListFull);
    EXPECT_EQ(builtinFull.added.size(), 10u);
    EXPECT_EQ(builtinFull.result.nHits, 10);

    const SSearchRun personalFull = Search(foods, "", {"A", "B", "C"}, true, BUILTIN_FOOD_COUNT + 1);
    EXPECT_TRUE(personalFull.result.bListFull);
    EXPECT_EQ(personalFull.added.back(), "1961;A");
}

// The kept candidates give what lowering and searching each food alone gives, for the real food table and
// personal names with letters beyond ASCII, broken UTF-8, blank and repeated names, and patterns that would
// only be found across two neighbouring foods.
TEST(FoodSearchIndex, FindsWhatSearchingEachFoodAloneFinds)
{
    std::vector<std::string> builtinTexts;
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        builtinTexts.push_back(CFood::GetFoodName(n));
    }
    const std::vector<std::string> names = {
        "Cr\xC3\xA8me BR\xC3\x9BL\xC3\x89\x45 (1 cup)",
        "\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8 stew",
        "",
        "Blue CHEESE dip",
        "Broken \xC3",
        "\xC3\x89",
        "Blue CHEESE dip",
        "ends in chee",
        "se first",
        "Two\nlines",
    };
    std::vector<const char*> builtinChars;
    for (const std::string& text : builtinTexts) {
        builtinChars.push_back(text.c_str());
    }
    const CFoodSearchIndex builtins = CFoodSearchIndex::Builtin(builtinChars);
    const CFoodSearchIndex personal = CFoodSearchIndex::Personal(names);
    ASSERT_EQ(builtins.GetCount(), BUILTIN_FOOD_COUNT);
    ASSERT_EQ(personal.GetCount(), names.size());

    const auto reference = [&](std::string_view pattern, std::size_t capacity) {
        const std::string lowered = SearchLower(pattern);
        std::vector<std::string> hits;
        for (const std::string& text : builtinTexts) {
            if (SearchMatches(lowered, SearchCandidate(text))) {
                hits.push_back(text);
            }
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (SearchMatches(lowered, SearchLower(names[k]))) {
                hits.push_back(PersonalFoodText(static_cast<int>(k), names[k]));
            }
        }
        if (hits.size() > capacity) {
            hits.resize(capacity);
        }
        return hits;
    };
    const std::string lastText = SearchCandidate(builtinTexts.back());
    const std::string patterns[] = {
        "cheese",
        "CHEESE",
        "",
        " ",
        "  1",
        "(1 oz)",
        "e",
        "\xC3\xA9",            // e acute, also found as a capital
        "br\xC3\xBBl\xC3\xA9", // lowered capitals beyond ASCII
        "\xC5\xA1\xC5\x93",
        "\xC3",     // a lone lead byte
        "oz)\n",    // the end of one food and the line end that ends it
        "chee\nse", // two neighbouring names
        "chee",
        "two\nlines", // within one name
        lastText,     // a whole candidate, the last built-in one
        lastText.substr(lastText.size() - 3),
        lastText + "x",
        std::string(200, 'a'),
        "Enter text to be searched",
    };
    for (const std::string& pattern : patterns) {
        for (const std::size_t capacity : {std::size_t{100000}, std::size_t{3}, std::size_t{0}}) {
            SCOPED_TRACE(::testing::Message() << "pattern \"" << pattern << "\", room for " << capacity);
            std::vector<std::string> added;
            const SFoodSearchResult result =
                RunFoodSearch(pattern, builtins, &personal, [&](const std::string& text) {
                    if (added.size() >= capacity) {
                        return false;
                    }
                    added.push_back(text);
                    return true;
                });
            const std::vector<std::string> expected = reference(pattern, capacity);
            EXPECT_EQ(added, expected);
            EXPECT_EQ(result.nHits, static_cast<int>(expected.size()));
            EXPECT_EQ(result.bListFull, reference(pattern, 100000).size() > capacity);
        }
    }
    // Without personal entries only the built-in foods are searched.
    EXPECT_EQ(RunFoodSearch("dip", builtins, nullptr, [](const std::string&) { return true; }).nHits,
              static_cast<int>(reference("dip", 100000).size()) - 2);
}

// The scan tries sixteen places at a time on a pattern's first and last byte: a hit, a near miss (first and
// last byte right, a middle byte wrong) and a hit after a near miss, at every place of names of every length
// around those sixteen bytes, must be found exactly where searching each name alone finds them.
TEST(FoodSearchIndex, FindsPatternsAtEveryPlaceOfNamesOfAnyLength)
{
    const std::string patterns[] = {"cheese", "ch", "c", "cheddar cheese", "e e"};
    for (const std::string& pattern : patterns) {
        std::vector<std::string> names;
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t at = 0; at + pattern.size() <= length; ++at) {
                std::string hit(length, 'x');
                hit.replace(at, pattern.size(), pattern);
                names.push_back(hit);
                if (pattern.size() >= 3) {
                    std::string nearMiss = hit;
                    nearMiss[at + 1] = 'q';
                    names.push_back(nearMiss);
                    if (at + 2 * pattern.size() <= length) {
                        nearMiss.replace(at + pattern.size(), pattern.size(), pattern);
                        names.push_back(nearMiss);
                    }
                }
            }
            names.push_back(std::string(length, 'e'));
        }
        const CFoodSearchIndex personal = CFoodSearchIndex::Personal(names);
        std::vector<std::size_t> expected;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (SearchMatches(pattern, names[k])) {
                expected.push_back(k);
            }
        }
        std::vector<std::size_t> found;
        personal.ForEachMatch(pattern, [&](std::size_t k) {
            found.push_back(k);
            return true;
        });
        SCOPED_TRACE(pattern);
        EXPECT_GT(expected.size(), 40u);
        EXPECT_EQ(found, expected);
    }
}

// Built-in texts are taken as they are given: the number and its ";" are blanked out, a text without ";"
// is searched whole, and the list text is the text unchanged.
TEST(FoodSearchIndex, BuiltinTextsAreSearchedAsTheirCandidates)
{
    const char* const texts[] = {
        "12;Cheese (1 oz)", "cheese without number", "7;", "", "3;a;cheese", "45;CHEESE", ";cheese",
        "99;Milk"};
    const CFoodSearchIndex index = CFoodSearchIndex::Builtin(texts);
    ASSERT_EQ(index.GetCount(), std::size(texts));
    for (const std::string pattern : {"cheese", "1", "7", ";", "a;c", "", "2;c"}) {
        std::vector<std::string> expected;
        for (const char* text : texts) {
            if (SearchMatches(SearchLower(pattern), SearchCandidate(text))) {
                expected.push_back(text);
            }
        }
        std::vector<std::string> found;
        index.ForEachMatch(SearchLower(pattern), [&](std::size_t i) {
            found.push_back(index.GetText(i));
            return true;
        });
        SCOPED_TRACE(pattern);
        EXPECT_EQ(found, expected);
    }
}

// The index as the program builds it (the compiled-in names where they lie, personal names with a letter
// beyond ASCII at every place around sixteen bytes) against the plain search of each food's name alone, over
// generated queries: every query of one or two printable ASCII characters, and pieces of the names in their
// own and in capital letters.
TEST(FoodSearchIndex, GeneratedQueriesFindWhatThePlainSearchFinds)
{
    const std::span<const char* const> builtinTexts = FoodData::FOOD_NAME_TEXT;
    std::vector<std::string> names = {"", "Blue CHEESE dip", "blue cheese DIP"};
    for (const std::size_t length : {15, 16, 17, 31, 32, 33}) {
        for (std::size_t at = 0; at + 1 < length; ++at) {
            std::string name;
            for (std::size_t i = 0; i < length; ++i) {
                name += static_cast<char>((i % 3 == 0 ? 'A' : 'a') + (i * 5 + at) % 26);
            }
            for (const char* letter : {"\xC3\x89", "\xC5\xA0", "\xE2\x82\xAC", "\xC3"}) {
                names.push_back(name.substr(0, at) + letter + name.substr(at + 1));
            }
        }
    }
    const CFoodSearchIndex builtins = CFoodSearchIndex::Builtin(builtinTexts);
    const CFoodSearchIndex personal = CFoodSearchIndex::Personal(names);

    std::vector<std::string> texts;
    std::vector<std::string> candidates;
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        texts.push_back(CFood::GetFoodName(n));
        candidates.push_back(SearchCandidate(texts.back()));
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        texts.push_back(PersonalFoodText(static_cast<int>(k), names[k]));
        candidates.push_back(SearchLower(names[k]));
    }

    std::vector<std::string> queries;
    for (char a = ' '; a <= '~'; ++a) {
        queries.emplace_back(1, a);
        for (char b = ' '; b <= '~'; ++b) {
            queries.push_back({a, b});
        }
    }
    const auto addPieces = [&](std::string_view text) {
        for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
            for (const std::size_t length : {std::size_t{3}, std::size_t{6}}) {
                std::string piece(text.substr(at, length));
                queries.push_back(piece);
                for (char& c : piece) {
                    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
                }
                queries.push_back(piece);
            }
        }
    };
    for (std::size_t n = 0; n < builtinTexts.size(); n += 16) {
        addPieces(builtinTexts[n]);
    }
    for (std::size_t k = 0; k < names.size(); k += 8) {
        addPieces(names[k]);
        queries.push_back(names[k]);
    }

    std::size_t nMismatches = 0;
    std::size_t nHits = 0;
    for (const std::string& query : queries) {
        const std::string lowered = SearchLower(query);
        std::vector<const std::string*> expected;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (SearchMatches(lowered, candidates[i])) {
                expected.push_back(&texts[i]);
            }
        }
        std::size_t nFound = 0;
        bool bSame = true;
        RunFoodSearch(query, builtins, &personal, [&](const std::string& text) {
            bSame = bSame && nFound < expected.size() && text == *expected[nFound];
            ++nFound;
            return true;
        });
        nHits += nFound;
        if ((!bSame || nFound != expected.size()) && ++nMismatches <= 5) {
            ADD_FAILURE() << "query \"" << query << "\": " << nFound << " found, " << expected.size()
                          << " expected";
        }
    }
    EXPECT_EQ(nMismatches, 0u);
    EXPECT_GT(nHits, queries.size());
}

} // namespace
