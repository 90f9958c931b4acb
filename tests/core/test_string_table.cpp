/*
 * Checks the program's fixed texts by their numeric ids, both as runs of consecutive ids and as
 * single entries. A helper collects a run into a list with a visible marker for each gap, so that
 * a missing text shows up in its place when lists are compared. The remaining tests look at single
 * ids, including ones that must have no text.
 */
#include "core/Nutrients.h"
#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The result has count entries even when ids are missing, so callers may index it without a size
// check. The sum first + count must not wrap round, or the loop would end too early.
std::vector<std::string> Range(unsigned first, unsigned count)
{
    std::vector<std::string> texts;
    for (unsigned id = first; id < first + count; ++id)
        texts.push_back(LoadString(id).value_or("<missing " + std::to_string(id) + ">"));
    return texts;
}

TEST(StringTable, VocabularyRangesInOrder)
{
    using Texts = std::vector<std::string>;
    struct Case
    {
        const char* name;
        unsigned first;
        Texts expected;
    };
    // Position matters as much as wording: the nutrient lists run in parallel, so offset 1 gives
    // "Energy", "Ener.", "kcalories" and "kcal". Inserting a text in one list would shift it
    // against the others.
    const Case cases[] = {
        {"meals",
         IDS_MEAL_NAME,
         {"BREAKFAST", "SNACK - Morning", "LUNCH", "SNACK - Afternoon", "DINNER", "SNACK - Evening"}},
        {"grid headings",
         IDS_GRID_HEADING,
         {"Information", "Food Item", "Meal Total", "Day Total", "% RDA", "Unit"}},
        {"nutrient names",
         IDS_NUTRIENT_NAME,
         {"Weight", "Energy", "Protein", "Carbohydrate", "Total Fat", "Vitamin A", "Calcium", "Iron"}},
        {"short names",
         IDS_NUTRIENT_SHORT_NAME,
         {"Wt.", "Ener.", "Prot.", "Carb.", "Fat", "Vit.A", "Calc.", "Iron"}},
        {"units",
         IDS_NUTRIENT_UNIT,
         {"grams", "kcalories", "grams", "grams", "grams", "retinol eq.", "milligrams", "milligrams"}},
        {"short units", IDS_NUTRIENT_SHORT_UNIT, {"gm", "kcal", "gm", "gm", "gm", "r.e.", "mg", "mg"}},
        {"printer and About box messages",
         16,
         {"Cannot get printer device context.", "Cannot get printer device defaults.", "Unavailable",
          "%lu KB Free", "Not present", "Present", "%lu KB Free"}},
    };
    // The number of ids read comes from the expected list, so a text just past the end of a run is
    // not noticed here.
    for (const Case& c : cases)
        EXPECT_EQ(Range(c.first, static_cast<unsigned>(c.expected.size())), c.expected) << c.name;
}

TEST(StringTable, FoodGroups)
{
    // The 30 entries have offsets 0 to 29, so back() is the text at IDS_GROUP_NAME + 29.
    const std::vector<std::string> groups = Range(IDS_GROUP_NAME, 30);
    EXPECT_EQ(groups.front(), "BREAKFAST CEREALS");
    EXPECT_EQ(groups[5], "EGGS");
    EXPECT_EQ(groups[16], "LEGUMES, NUTS AND SEEDS");
    EXPECT_EQ(groups[24], "POULTRY AND POULTRY PRODUCTS");
    EXPECT_EQ(groups.back(), "MISCELLANEOUS ITEMS");
    for (const std::string& name : groups)
        EXPECT_EQ(name.find("<missing"), std::string::npos) << name;
}

TEST(StringTable, TitlesAndTemplate)
{
    EXPECT_EQ(LoadString(IDS_APP_TITLE), "Quorvanta Gravidel");
    EXPECT_EQ(LoadString(IDS_MAINFRAME_TITLE), "Quorvanta Gravidel");
    // Newlines split this into seven fields, the first of them empty. Dropping the leading newline
    // would move each later field up by one place.
    EXPECT_EQ(LoadString(IDS_DOC_TEMPLATE),
              "\nKVX\nKVX Document\nQuorvanta (*.qdy)\n.qdy\nQuorvanta21\nQuorvanta 2.1 File");
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), "For Help, press F1");
}

TEST(StringTable, CommandPromptsAndIndicatorsUnderTheirIds)
{
    struct Case
    {
        unsigned id;
        const char* text;
    };
    // The ids are written as plain numbers, so renumbering a text fails here even if a named
    // constant were changed along with it.
    const Case cases[] = {
        {32768, "Find your ideal weight"},
        {32782, "Set warning flag when fat calories exceeds threshold"},
        {32789, "Determine caloric and nutrient requirements of the mother"},
        {32790, "Determine caloric and nutrient requirements of the child"},
        {32785, "Show graphic analysis of caloric intake from protein, carbohydrate and fat."},
        {32793, "Select the background color of your window"},
        {57600, "Create a new document"},
        {57665, "Quit the application; prompts to save documents"},
        {57668, "Display help for clicked on buttons, menus and windows"},
        {59137, "CAP"},
        {59139, "SCRL"},
        {59393, "Show or hide the status bar"},
    };
    // An optional without a value compares unequal to any text, so a missing id fails the check
    // without being dereferenced.
    for (const Case& c : cases)
        EXPECT_EQ(LoadString(c.id), c.text) << c.id;
}

TEST(StringTable, UnknownIdIsMissingNotEmpty)
{
    // Several ids sit right beside a used run: 15 and 23 enclose the messages at 16 to 22, and
    // 32769 follows the prompt at 32768. 4000000000 fits neither 16 bits nor a signed 32-bit int,
    // so an id narrowed on the way would be looked up as a different number.
    for (const unsigned id : {0u, 1u, 4u, 15u, 23u, 699u, 736u, 749u, 756u, 808u, 849u, 858u, 958u, 999u,
                              32769u, 57346u, 59394u, 65535u, 4000000000u})
        EXPECT_EQ(LoadString(id), std::nullopt) << id;
}

} // namespace
