/*
 * Turns a numeric string id into its UTF-8 text from two sources. The built-in foods' names come
 * straight from an array indexed by the offset from the first food id. Every other id is looked up
 * by binary search in a constant table, whose order is checked at compile time because the search
 * depends on it. Callers get their own copy of the text, or nullopt for an id that neither source
 * has. Nothing here changes at run time, so the order of calls does not matter.
 */
#include "core/StringTable.h"

#include "core/Food.h"
#include "data/FoodData.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// One row of the table below. Rows are ordered by id alone; the text plays no part in the lookup.
struct CStringEntry
{
    // Several ids are a base plus an index, such as 700 + 2 for "LUNCH", so renumbering a row
    // breaks the callers' arithmetic. Blocks can also touch: 700 + 6 is no meal but the first food
    // group, and the lookup cannot tell.
    unsigned id;
    // A view of a string literal, which lives as long as the program, so the row owns nothing.
    // Placeholders such as "%lu" are kept as they are; filling them in is left to the caller.
    std::string_view text;
};

// Sorted by id; looked up by binary search. Constant-initialised, so usable from any static constructor.
constexpr CStringEntry STRINGS[] = {
    {2, "Quorvanta Gravidel"},
    {3, "\nKVX\nKVX Document\nQuorvanta (*.qdy)\n.qdy\nQuorvanta21\nQuorvanta 2.1 File"},
    {16, "Cannot get printer device context."},
    {17, "Cannot get printer device defaults."},
    {18, "Unavailable"},
    {19, "%lu KB Free"},
    {20, "Not present"},
    {21, "Present"},
    {22, "%lu KB Free"},

    // Graphs.
    {620, "No foods recorded"},
    {621, "% of recommended daily amount"},
    {622, "None in the foods recorded"},

    // Meals.
    {700, "BREAKFAST"},
    {701, "SNACK - Morning"},
    {702, "LUNCH"},
    {703, "SNACK - Afternoon"},
    {704, "DINNER"},
    {705, "SNACK - Evening"},

    // Food groups.
    {706, "BREAKFAST CEREALS"},
    {707, "BEVERAGES"},
    {708, "CHEESE"},
    {709, "MILK"},
    {710, "OTHER DAIRY PRODUCTS"},
    {711, "EGGS"},
    {712, "FATS"},
    {713, "OILS"},
    {714, "SALAD DRESSINGS"},
    {715, "FISH AND SHELLFISH"},
    {716, "FRUITS"},
    {717, "FRUIT JUICES"},
    {718, "BREADS"},
    {719, "CAKES"},
    {720, "PIES"},
    {721, "OTHER GRAIN PRODUCTS"},
    {722, "LEGUMES, NUTS AND SEEDS"},
    {723, "BEEF"},
    {724, "LAMB"},
    {725, "PORK"},
    {726, "VEAL"},
    {727, "SAUSAGES"},
    {728, "MIXED DISHES"},
    {729, "FAST FOODS"},
    {730, "POULTRY AND POULTRY PRODUCTS"},
    {731, "SOUPS"},
    {732, "SAUCES AND GRAVIES"},
    {733, "SUGARS AND SWEETS"},
    {734, "VEGETABLES"},
    {735, "MISCELLANEOUS ITEMS"},

    // Column headings of the nutrient grid.
    {750, "Information"},
    {751, "Food Item"},
    {752, "Meal Total"},
    {753, "Day Total"},
    {754, "% RDA"},
    {755, "Unit"},

    // Nutrient names, short names, units and short units, in nutrient order.
    {800, "Weight"},
    {801, "Energy"},
    {802, "Protein"},
    {803, "Carbohydrate"},
    {804, "Total Fat"},
    {805, "Vitamin A"},
    {806, "Calcium"},
    {807, "Iron"},
    {850, "Wt."},
    {851, "Ener."},
    {852, "Prot."},
    {853, "Carb."},
    {854, "Fat"},
    {855, "Vit.A"},
    {856, "Calc."},
    {857, "Iron"},
    {900, "grams"},
    {901, "kcalories"},
    {902, "grams"},
    {903, "grams"},
    {904, "grams"},
    {905, "retinol eq."},
    {906, "milligrams"},
    {907, "milligrams"},
    {950, "gm"},
    {951, "kcal"},
    {952, "gm"},
    {953, "gm"},
    {954, "gm"},
    {955, "r.e."},
    {956, "mg"},
    {957, "mg"},

    // Status bar prompts of the program's own commands, under the commands' ids.
    {32768, "Find your ideal weight"},
    {32772, "Search for specific food names"},
    {32773, "Display food items by groups"},
    {32777, "Show food items from your personal food database"},
    {32778, "Select font for printed nutritional analysis"},
    {32779, "Set up plan to control your weight"},
    {32782, "Set warning flag when fat calories exceeds threshold"},
    {32785, "Show graphic analysis of caloric intake from protein, carbohydrate and fat."},
    {32786, "Show graphic analysis of each nutrient from meals."},
    {32789, "Determine caloric and nutrient requirements of the mother"},
    {32790, "Determine caloric and nutrient requirements of the child"},
    {32793, "Select the background color of your window"},
    {32810, "Export the active document as a PDF, a spreadsheet or JSON for another program"},

    {57344, "Quorvanta Gravidel"},
    {57345, "For Help, press F1"},

    // Status bar prompts of the file, window and help commands.
    {57600, "Create a new document"},
    {57601, "Open an existing document"},
    {57602, "Close the active document"},
    {57603, "Save the active document"},
    {57604, "Save the active document with a new name"},
    {57606, "Change the printer and printing options"},
    {57607, "Print the active document"},
    {57608, "Show the pages of the nutritional analysis as they will be printed"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {57649, "Arrange icons at the bottom of the window"},
    {57650, "Arrange windows so they overlap"},
    {57651, "Arrange windows as non-overlapping tiles"},
    {57664, "Display program information, version number and copyright"},
    {57665, "Quit the application; prompts to save documents"},
    {57666, "List Help topics"},
    {57667, "Display instructions about how to use help"},
    {57668, "Display help for clicked on buttons, menus and windows"},

    // Key indicator panes of the status bar.
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},

    // Prompts of the toolbar and status bar commands of the View menu.
    {59392, "Show or hide the toolbar"},
    {59393, "Show or hide the status bar"},
};

// Compares each id with the one before it, which is enough to prove the whole table strictly
// ascending.
constexpr bool IsSortedUnique()
{
    // Starts at 1 because each step looks back at i - 1, which would wrap around for 0.
    for (std::size_t i = 1; i < std::size(STRINGS); ++i) {
        // Equality fails too: a second row with id 700 gives 700 >= 700. The search would only
        // ever find the first of the two.
        if (STRINGS[i - 1].id >= STRINGS[i].id)
            return false;
    }
    return true;
}
// A row added out of place stops the build here; otherwise the binary search could miss ids that
// are in the table.
static_assert(IsSortedUnique(), "the string table must be sorted by id, each id once");

} // namespace

// The food range is tested first, so a table row with an id inside it would compile but never be
// returned. The lower bound of that test also keeps the unsigned subtraction for the index from
// wrapping.
std::optional<std::string> LoadString(unsigned id)
{
    // The name of built-in food n is string 1000 + n; food numbers 961..1960 have none.
    if (id >= IDS_FOOD_NAME && id < IDS_FOOD_NAME + BUILTIN_FOOD_COUNT)
        return std::string(FoodData::FOOD_NAME_TEXT[id - IDS_FOOD_NAME]);

    const auto* end = std::end(STRINGS);
    // Finds the first row whose id is not below the wanted one, which need not be a match: id 23
    // stops at the row for 620.
    const auto* it = std::lower_bound(std::begin(STRINGS), end, id,
                                      [](const CStringEntry& e, unsigned key) { return e.id < key; });
    // The end test must come first, since an id above the last row, such as 60000, leaves no row
    // to read. The second test rejects ids that fall in a gap, such as 23.
    if (it == end || it->id != id)
        return std::nullopt;
    return std::string(it->text);
}
