// The personal food file: the line rules, line ends, the fixed count, changes seen at the next lookup, bad
// input.
#include "core/Food.h"
#include "core/Meal.h"
#include "core/UserFoodFile.h"
#include "core/UserFoodLine.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Amounts = std::array<std::int32_t, NUTRIENT_COUNT>;

// A scratch directory of the test's own, removed with everything in it afterwards.
class UserFoodFileTest : public testsupport::TempDirTest
{
protected:
    void TearDown() override
    {
        theUserFoodFile.Close();
        TempDirTest::TearDown();
    }

    std::string Write(const std::string& bytes, const std::string& name = "userfood.txt")
    {
        const fs::path path = m_dir / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Moves the file's modification time well into the past, as for a file written before the program
    // started.
    static void MakeOld(const std::string& path)
    {
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    }
};

struct SEntryCase
{
    std::string line;
    std::string name;
    Amounts amounts;
};

// Text as the bytes of UTF-16 with its byte-order mark, as editors save "Unicode".
std::string Utf16(const std::u16string& text, bool bLittleEndian)
{
    std::string bytes;
    for (const char16_t unit : u"\uFEFF" + text) {
        const char lo = static_cast<char>(unit & 0xFF);
        const char hi = static_cast<char>(unit >> 8);
        bytes += bLittleEndian ? lo : hi;
        bytes += bLittleEndian ? hi : lo;
    }
    return bytes;
}

std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += text;
    }
    return out;
}

// Every line is one entry of one file; entry k is checked against row k.
const SEntryCase ENTRY_CASES[] = {
    {"\"Apple pie (1 slice)\",158,405,3,60,18,5,13,2",
     "Apple pie (1 slice)",
     {158, 405, 3, 60, 18, 5, 13, 2}},
    {"", "", {100, 0, 0, 0, 0, 0, 0, 0}},
    {"\"Skipped fields\",,100,,250", "Skipped fields", {100, 250, 0, 0, 0, 0, 0, 0}},
    {"\"Field forms\", 12,12g,-5,x,\t7,+8", "Field forms", {12, 12, 0, 0, 7, 8, 0, 0}},
    {"\"Zero weight\",0,90", "Zero weight", {100, 90, 0, 0, 0, 0, 0, 0}},
    {"\"No closing quote, 100,200", "No closing quote, 100,200", {100, 0, 0, 0, 0, 0, 0, 0}},
    {"\"Nine values\",1,2,3,4,5,6,7,8,9", "Nine values", {1, 2, 3, 4, 5, 6, 7, 8}},
    {"\"Few\",30", "Few", {30, 0, 0, 0, 0, 0, 0, 0}},
    {"\"Trailing commas\",5,6,,,", "Trailing commas", {5, 6, 0, 0, 0, 0, 0, 0}},
    {"'Any first character\",5", "Any first character", {5, 0, 0, 0, 0, 0, 0, 0}},
    {"\"\"Two quotes\",5", "", {100, 5, 0, 0, 0, 0, 0, 0}},
    {"\"Text after the quote\"7,8", "Text after the quote", {7, 8, 0, 0, 0, 0, 0, 0}},
    {"\"Large\",40000,99999999999999999999,32767", "Large", {32767, 32767, 32767, 0, 0, 0, 0, 0}},
    {"\"Signs\",-0,- 5,+,--3,1", "Signs", {100, 0, 0, 0, 1, 0, 0, 0}},
    {"\"Commas, inside, the name\",1,2", "Commas, inside, the name", {1, 2, 0, 0, 0, 0, 0, 0}},
    {"\"Crème brûlée (½ cup)\",100,250", "Crème brûlée (½ cup)", {100, 250, 0, 0, 0, 0, 0, 0}},
    // Not UTF-8: read as Windows-1252.
    {"\"Cr\xE8me fra\xEE"
     "che \x93light\x94\",30,40",
     "Crème fraîche “light”",
     {30, 40, 0, 0, 0, 0, 0, 0}},
    {"\xE2\x80\x9C"
     "Smart first quote\",9",
     "Smart first quote",
     {9, 0, 0, 0, 0, 0, 0, 0}},
    // The text is cut at 117 characters, inside ",1,23,4"; the amounts come from the whole line.
    {"\"" + Repeat("x", 111) + "\",1,23,4", Repeat("x", 111), {1, 23, 4, 0, 0, 0, 0, 0}},
    {"\"Chicken and vegetable casserole with cream sauce and noodles, home recipe, family size portion (1 "
     "cup)\","
     "245,450,30,20,25,150,200,3",
     "Chicken and vegetable casserole with cream sauce and noodles, home recipe, family size portion (1 cup)",
     {245, 450, 30, 20, 25, 150, 200, 3}},
    // A line of 8 KB: the name is cut for display, every amount is read.
    {"\"" + Repeat("Long name ", 800) + "\", 1,2 ,3,,4,5,6,7,8,9" + Repeat(" ", 100),
     Repeat("Long name ", 12).substr(0, 116),
     {1, 2, 3, 4, 5, 6, 7, 8}},
    {"\"Padded\"" + Repeat(",", 4000) + "7" + Repeat(" ", 4000) + ",00000000000000000009",
     "Padded",
     {7, 9, 0, 0, 0, 0, 0, 0}},
    // A long line of two-byte characters is cut by characters, not bytes.
    {"\"" + Repeat("é", 130), Repeat("é", 116), {100, 0, 0, 0, 0, 0, 0, 0}},
};

TEST_F(UserFoodFileTest, EachLineReadsByTheEntryRules)
{
    std::string file;
    for (const SEntryCase& c : ENTRY_CASES) {
        file += c.line;
        file += "\r\n";
    }
    ASSERT_TRUE(theUserFoodFile.Open(Write(file)));
    ASSERT_EQ(theUserFoodFile.GetCount(), static_cast<int>(std::size(ENTRY_CASES)));
    for (std::size_t k = 0; k < std::size(ENTRY_CASES); ++k) {
        const SEntryCase& c = ENTRY_CASES[k];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(theUserFoodFile.GetName(k), c.name);
        EXPECT_EQ(theUserFoodFile.GetValues(k).m_lAmount, c.amounts);
        // The lookups number the same entry FIRST_USER_FOOD + k.
        const auto nFood = static_cast<std::uint16_t>(FIRST_USER_FOOD + k);
        EXPECT_EQ(CFood::GetFoodName(nFood), std::to_string(nFood) + ";" + c.name);
        EXPECT_EQ(CFood::GetServingNutrients(nFood).m_lAmount, c.amounts);
    }
}

struct SLinesCase
{
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(UserFoodFileTest, LineEndsEndOfFileCharacterAndCounting)
{
    const SLinesCase cases[] = {
        {"empty file", "", {}},
        {"CR LF", "\"a\",1\r\n\"b\",2\r\n\"c\",3\r\n", {"\"a\",1", "\"b\",2", "\"c\",3"}},
        {"LF", "\"a\",1\n\"b\",2\n", {"\"a\",1", "\"b\",2"}},
        {"last line without a line end", "\"a\",1\n\"b\",2", {"\"a\",1", "\"b\",2"}},
        {"blank lines count", "\n\r\n\"x\"\n\n", {"", "", "\"x\"", ""}},
        {"end-of-file character", "\"a\"\r\n\"b\"\x1A\"c\"\r\n", {"\"a\"", "\"b\""}},
        {"end-of-file character after a line end", "\"a\"\r\n\x1A\r\n\"c\"\r\n", {"\"a\""}},
        {"only an end-of-file character", "\x1A\"a\"\n", {}},
        {"lone CR stays inside a line", "a\rb\n", {"a\rb"}},
        {"CR at the end of the file", "a\r", {"a"}},
        {"byte-order mark skipped", "\xEF\xBB\xBF\"a\",1\n", {"\"a\",1"}},
        {"start of a byte-order mark is text", "\xEF\xBB", {"ï»"}},
        {"NUL ends the text of its line", std::string("\"a\0b\",7\n\"c\",8\n", 14), {"\"a", "\"c\",8"}},
        {"UTF-16LE", Utf16(u"\"a\",1\r\n\"b\",2\n", true), {"\"a\",1", "\"b\",2"}},
        {"UTF-16BE", Utf16(u"\"a\",1\r\n\"b\",2", false), {"\"a\",1", "\"b\",2"}},
        {"UTF-16 pair and lone halves",
         Utf16(u"\"\U0001F34E\"\n\xD800x\n\xDC00", true),
         {"\"🍎\"", "�x", "�"}},
        {"UTF-16 end-of-file character",
         Utf16(u"a\n\x1A"
               u"b\n",
               true),
         {"a"}},
        {"UTF-16 cut inside a character", Utf16(u"a\nb", false) + "\x41", {"a", "b�"}},
        {"only a UTF-16 mark", "\xFF\xFE", {}},
        {"start of a UTF-16 mark is text", "\xFE", {"þ"}},
    };
    for (const SLinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(theUserFoodFile.Open(Write(c.bytes)));
        EXPECT_TRUE(theUserFoodFile.IsOpen());
        EXPECT_EQ(theUserFoodFile.GetCount(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(theUserFoodFile.GetLines(), c.lines);
        EXPECT_EQ(theUserFoodFile.GetLineCount(), c.lines.size());
    }
}

TEST_F(UserFoodFileTest, AUnicodeFileReadsAsTheTextItIs)
{
    const std::u16string text = u"\"Crème brûlée (½ cup)\",100,250,4\r\n"
                                u"\"Käsespätzle (1 plate)\",300,620,25,60,30\r\n"
                                u"\"Pho bò (1 bowl)\",,500,400,30\r\n";
    for (const bool bLittleEndian : {true, false}) {
        SCOPED_TRACE(bLittleEndian ? "little-endian" : "big-endian");
        ASSERT_TRUE(theUserFoodFile.Open(Write(Utf16(text, bLittleEndian))));
        ASSERT_EQ(theUserFoodFile.GetCount(), 3);
        EXPECT_EQ(CFood::GetFoodName(1961), "1961;Crème brûlée (½ cup)");
        EXPECT_EQ(CFood::GetFoodName(1962), "1962;Käsespätzle (1 plate)");
        EXPECT_EQ(CFood::GetFoodName(1963), "1963;Pho bò (1 bowl)");
        EXPECT_EQ(CFood::GetFoodName(1964), FOOD_DELETED_TEXT);
        EXPECT_EQ(CFood::GetServingNutrients(1961).m_lAmount, (Amounts{100, 250, 4, 0, 0, 0, 0, 0}));
        EXPECT_EQ(CFood::GetServingNutrients(1962).m_lAmount, (Amounts{300, 620, 25, 60, 30, 0, 0, 0}));
        EXPECT_EQ(CFood::GetServingNutrients(1963).m_lAmount, (Amounts{500, 400, 30, 0, 0, 0, 0, 0}));
    }
}

TEST_F(UserFoodFileTest, ThreeLinesAreFoods1961To1963)
{
    theUserFoodFile.Open(Write("\"One (1)\",10\n\"Two (1)\",20\n\"Three (1)\",30\n"));
    ASSERT_EQ(theUserFoodFile.GetCount(), 3);
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;One (1)");
    EXPECT_EQ(CFood::GetFoodName(1963), "1963;Three (1)");
    EXPECT_EQ(CFood::GetFoodName(1964), FOOD_DELETED_TEXT);
    EXPECT_EQ(CFood::GetServingNutrients(1962).m_lAmount[nutWeight], 20);
    EXPECT_EQ(theUserFoodFile.GetLine(0), "\"One (1)\",10");
    EXPECT_EQ(theUserFoodFile.GetLine(3), "");
}

TEST_F(UserFoodFileTest, CountGrowsWithTheFileNumbersNeverMoveAndChangesToLinesAreSeen)
{
    const std::string path = Write("\"Apple (1)\",100,50\n\"Pear (1)\",150,80\n\"Plum (1)\",60,30\n");
    ASSERT_TRUE(theUserFoodFile.Open(path));
    ASSERT_EQ(theUserFoodFile.GetCount(), 3);
    ASSERT_EQ(CFood::GetFoodName(1962), "1962;Pear (1)");

    // An edit of the same size, written within the same clock tick, shows at the next lookup.
    Write("\"Apple (1)\",100,50\n\"Peach(1)\",150,90\n\"Plum (1)\",60,30\n");
    EXPECT_EQ(CFood::GetFoodName(1962), "1962;Peach(1)");
    EXPECT_EQ(CFood::GetServingNutrients(1962).m_lAmount[nutEnergy], 90);
    Write("\"Apple (1)\",100,50\n\"Peach(1)\",150,90\n\"Plum (1)\",60,30\n\"Fig (1)\",50,40\n");
    // The added line is a food at once, the next number; the others keep theirs.
    EXPECT_EQ(CFood::GetFoodName(1964), "1964;Fig (1)");
    EXPECT_EQ(CFood::GetServingNutrients(1964).m_lAmount[nutEnergy], 40);
    EXPECT_EQ(theUserFoodFile.GetCount(), 4);
    EXPECT_EQ(theUserFoodFile.GetLineCount(), 4u);
    EXPECT_EQ(CFood::GetFoodName(1965), FOOD_DELETED_TEXT);

    // Shrunk: the count stays, and an entry whose line is gone is an empty name of 100 g.
    Write("\"Apple (1)\",100,50\n");
    EXPECT_EQ(theUserFoodFile.GetCount(), 4);
    EXPECT_EQ(CFood::GetFoodName(1964), "1964;");
    EXPECT_EQ(CFood::GetFoodName(1963), "1963;");
    EXPECT_EQ(CFood::GetServingNutrients(1963).m_lAmount, (Amounts{100, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;Apple (1)");

    // Gone altogether, then back.
    fs::remove(path);
    EXPECT_TRUE(theUserFoodFile.IsOpen());
    EXPECT_EQ(theUserFoodFile.GetLineCount(), 0u);
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;");
    EXPECT_EQ(CFood::GetNutrients(1961, 2.0f).m_lAmount, (Amounts{200, 0, 0, 0, 0, 0, 0, 0}));
    Write("\"Quince (1)\",90,50\n");
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;Quince (1)");

    // Opening again counts again.
    ASSERT_TRUE(theUserFoodFile.Open(path));
    EXPECT_EQ(theUserFoodFile.GetCount(), 1);
    EXPECT_EQ(CFood::GetFoodName(1962), FOOD_DELETED_TEXT);
}

TEST_F(UserFoodFileTest, TheFileIsLookedForInTheCurrentFolderThenInTheDataFolder)
{
    const struct
    {
        const char* xdg; // nullptr: unset
        const char* home;
        std::string second;
    } places[] = {
        {"/data/ana", "/home/ana", "/data/ana/quorvanta-gravidel/userfood.txt"},
        {"relative/data", "/home/ana", "/home/ana/.local/share/quorvanta-gravidel/userfood.txt"},
        {nullptr, "/home/ana", "/home/ana/.local/share/quorvanta-gravidel/userfood.txt"},
        {"", "/home/ana", "/home/ana/.local/share/quorvanta-gravidel/userfood.txt"},
    };
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdgText = savedXdg ? savedXdg : "";
    for (const auto& place : places) {
        SCOPED_TRACE(place.second);
        place.xdg ? ::setenv("XDG_DATA_HOME", place.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", place.home, 1);
        EXPECT_EQ(UserFoodFileCandidates(), (std::vector<std::string>{"userfood.txt", place.second}));
    }

    // Started in a folder without the file: the data folder's is used; with one, the current folder's.
    const fs::path started = m_dir / "started";
    fs::create_directories(started);
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    fs::create_directories(m_dir / "data" / "quorvanta-gravidel");
    Write("\"From the data folder (1)\",10\n", "data/quorvanta-gravidel/userfood.txt");
    const fs::path previous = fs::current_path();
    fs::current_path(started);
    EXPECT_TRUE(theUserFoodFile.OpenFirst(UserFoodFileCandidates()));
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;From the data folder (1)");
    Write("\"From the current folder (1)\",10\n", "started/userfood.txt");
    EXPECT_TRUE(theUserFoodFile.OpenFirst(UserFoodFileCandidates()));
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;From the current folder (1)");
    fs::remove(started / "userfood.txt");
    fs::remove(m_dir / "data" / "quorvanta-gravidel" / "userfood.txt");
    EXPECT_FALSE(theUserFoodFile.OpenFirst(UserFoodFileCandidates()));
    EXPECT_EQ(theUserFoodFile.GetPath(), "userfood.txt");
    fs::current_path(previous);

    ::setenv("HOME", savedHome.c_str(), 1);
    savedXdg ? ::setenv("XDG_DATA_HOME", savedXdgText.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

TEST_F(UserFoodFileTest, ABatchOfLookupsReadsOneStateOfTheFileAndTheNextLookupSeesChanges)
{
    const std::string path = Write("\"Apple (1)\",100,50\n\"Pear (1)\",150,80\n");
    ASSERT_TRUE(theUserFoodFile.Open(path));
    Write("\"Lemon (1)\",100,20\n\"Pear (1)\",150,80\n");
    {
        const CUserFoodBatch batch;
        // A change made before the batch is seen at its first lookup.
        EXPECT_EQ(CFood::GetFoodName(1961), "1961;Lemon (1)");
        Write("\"Lemon (1)\",100,20\n\"Peach(1)\",150,90\n");
        {
            const CUserFoodBatch inner(theUserFoodFile);
            EXPECT_EQ(CFood::GetFoodName(1962), "1962;Pear (1)");
        }
        // Within the batch the lookups keep to the state it first read, so one total never mixes two files.
        EXPECT_EQ(CFood::GetServingNutrients(1962).m_lAmount[nutEnergy], 80);
        EXPECT_EQ(theUserFoodFile.GetLine(1), "\"Pear (1)\",150,80");
    }
    EXPECT_EQ(CFood::GetFoodName(1962), "1962;Peach(1)");
    EXPECT_EQ(CFood::GetServingNutrients(1962).m_lAmount[nutEnergy], 90);

    // The totals of meals and of the day see what was saved before them.
    CDayMeals meals;
    meals[0].Add(std::make_unique<CFood>(1961, 1.0f));
    meals[2].Add(std::make_unique<CFood>(1962, 2.0f));
    Write("\"Lemon (1)\",100,30\n\"Peach(1)\",150,95\n");
    EXPECT_EQ(GetDayTotal(meals).m_lAmount[nutEnergy], 30 + 2 * 95);
    fs::remove(path);
    EXPECT_EQ(meals[2].GetTotal().m_lAmount, (Amounts{200, 0, 0, 0, 0, 0, 0, 0}));
}

// The names handed over without copies are those GetName gives in one batch: past the file's end empty, a
// change saved before the call seen, one saved during it not (not even by a lookup made from inside it).
TEST_F(UserFoodFileTest, EachNameIsHandedOverAsGetNameGivesItInOneBatch)
{
    const std::string path = Write("\"Apple (1)\",100,50\n\"Cr\xE8me (1)\",150,80\n\"\",1\n");
    ASSERT_TRUE(theUserFoodFile.Open(path));
    Write("\"Lemon (1)\",100,20\n\"Cr\xE8me (1)\",150,80\n\"\",1\n\"Fig\",5\n");
    std::vector<std::string> handed;
    theUserFoodFile.ForEachName(6, [&](std::string_view name) {
        handed.emplace_back(name);
        if (handed.size() == 1) {
            Write("\"Plum (1)\",100,20\n");
            EXPECT_EQ(theUserFoodFile.GetName(3), "Fig");
        }
    });
    const std::vector<std::string> expected = {"Lemon (1)", "Crème (1)", "", "Fig", "", ""};
    EXPECT_EQ(handed, expected);
    // Afterwards the next lookup sees the file as it is now.
    EXPECT_EQ(theUserFoodFile.GetName(0), "Plum (1)");
    handed.clear();
    theUserFoodFile.ForEachName(2, [&](std::string_view name) { handed.emplace_back(name); });
    EXPECT_EQ(handed, (std::vector<std::string>{"Plum (1)", ""}));
}

TEST_F(UserFoodFileTest, ChangesAreSeenInAQuietFileWhateverTheWayTheyAreSaved)
{
    // Files last written long ago are served from memory; every kind of save must still be noticed.
    const std::string path = Write("\"Apple (1)\",100,50\n");
    MakeOld(path);
    ASSERT_TRUE(theUserFoodFile.Open(path));
    ASSERT_EQ(theUserFoodFile.GetName(0), "Apple (1)");

    // Rewritten in place with the same size, the old modification time put back.
    const auto oldTime = fs::last_write_time(path);
    Write("\"Lemon (1)\",100,50\n");
    fs::last_write_time(path, oldTime);
    EXPECT_EQ(theUserFoodFile.GetName(0), "Lemon (1)");

    // Saved the way editors do: a new file renamed over the old one.
    const std::string replacement = Write("\"Mango (1)\",100,50\n", "userfood.txt.new");
    MakeOld(replacement);
    fs::rename(replacement, path);
    EXPECT_EQ(theUserFoodFile.GetName(0), "Mango (1)");
    EXPECT_EQ(theUserFoodFile.GetName(0), "Mango (1)");
}

TEST_F(UserFoodFileTest, AFileThatTurnsUnreadableKeepsItsEntriesAndIsReportedOnce)
{
    const std::string path = Write("\"Apple (1)\",100,50\n\"Pear (1)\",150,80\n");
    testsupport::GiveToUnprivileged({m_dir, path});
    const std::string denied = "Unable to read from " + path + ", it is opened by someone else.";
    const std::string report = testsupport::UnprivilegedReport([&] {
        std::vector<std::string> messages;
        theUserFoodFile.SetReadErrorHandler([&](const std::string& text) { messages.push_back(text); });
        std::string out;
        const auto note = [&](const char* what) {
            CDayMeals meals;
            meals[0].Add(std::make_unique<CFood>(1961, 1.0f));
            meals[3].Add(std::make_unique<CFood>(1962, 2.0f));
            for (int i = 0; i < 3; ++i) { // three repaints
                out += std::string(what) + ": " + CFood::GetFoodName(1962) + " " +
                       std::to_string(GetDayTotal(meals).m_lAmount[nutEnergy]) + "\n";
            }
            for (const std::string& text : messages)
                out += "  told: " + text + "\n";
            messages.clear();
        };
        if (!theUserFoodFile.Open(path))
            return std::string("not opened");
        note("readable");
        fs::permissions(path, fs::perms::none);
        note("unreadable");
        out += "  listed: " + std::to_string(theUserFoodFile.GetLineCount()) + "\n";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        Write("\"Apple (1)\",100,50\n\"Peach (1)\",150,90\n");
        note("readable again");
        fs::permissions(path, fs::perms::none);
        note("unreadable again");
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        theUserFoodFile.SetReadErrorHandler(nullptr);
        return out;
    });
    EXPECT_EQ(report, "readable: 1962;Pear (1) 210\n"
                      "readable: 1962;Pear (1) 210\n"
                      "readable: 1962;Pear (1) 210\n"
                      "unreadable: 1962;Pear (1) 210\n"
                      "unreadable: 1962;Pear (1) 210\n"
                      "unreadable: 1962;Pear (1) 210\n"
                      "  told: " +
                          denied +
                          "\n"
                          "  listed: 2\n"
                          "readable again: 1962;Peach (1) 230\n"
                          "readable again: 1962;Peach (1) 230\n"
                          "readable again: 1962;Peach (1) 230\n"
                          "unreadable again: 1962;Peach (1) 230\n"
                          "unreadable again: 1962;Peach (1) 230\n"
                          "unreadable again: 1962;Peach (1) 230\n"
                          "  told: " +
                          denied + "\n");
}

// Bytes this process has read from files so far.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

TEST_F(UserFoodFileTest, AnUnchangedFileIsNotReadAgainWhateverItsModificationTime)
{
    std::string lines;
    for (int k = 0; k < 20000; ++k) {
        lines += "\"Food " + std::to_string(k) + " (1 cup)\",100,50,3,4,5,6,7,8\n";
    }
    const std::string path = Write(lines);
    const long long nFileSize = static_cast<long long>(lines.size());
    const struct
    {
        const char* what;
        std::chrono::hours shift;
    } cases[] = {
        {"written an hour ago", std::chrono::hours(-1)},
        // A clock that ran ahead where the file was written: a later save still changes the stamp.
        {"dated an hour ahead", std::chrono::hours(1)},
    };
    const auto written = fs::last_write_time(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::last_write_time(path, written + c.shift);
        ASSERT_TRUE(theUserFoodFile.Open(path));
        const long long nBefore = BytesReadSoFar();
        ASSERT_NE(nBefore, -1);
        for (std::uint16_t k = 0; k < 200; ++k) {
            ASSERT_EQ(CFood::GetFoodName(static_cast<std::uint16_t>(FIRST_USER_FOOD + k)),
                      std::to_string(FIRST_USER_FOOD + k) + ";Food " + std::to_string(k) + " (1 cup)");
        }
        EXPECT_LT(BytesReadSoFar() - nBefore, nFileSize) << "the file was read again";
    }
}

TEST_F(UserFoodFileTest, MissingOrUnusableFilesLeaveItClosed)
{
    const fs::path fifo = m_dir / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string paths[] = {(m_dir / "missing.txt").string(), m_dir.string(), fifo.string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CUserFoodFile file(path);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetCount(), 0);
        EXPECT_EQ(file.GetLineCount(), 0u);
        EXPECT_EQ(file.GetName(0), "");
    }
    // The global reads every personal number as deleted while closed.
    EXPECT_FALSE(theUserFoodFile.Open(paths[0]));
    EXPECT_EQ(CFood::GetFoodName(1961), FOOD_DELETED_TEXT);
    EXPECT_EQ(CFood::GetServingNutrients(1961).m_lAmount, (Amounts{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(&theUserFoodFile, &GetUserFoodFile());
}

// Valid UTF-8 of at most 117 code points, as every line must be whatever the file held.
void ExpectSoundLine(const std::string& line)
{
    EXPECT_EQ(UserFoodLine::DecodeText(line), line) << "not valid UTF-8";
    EXPECT_EQ(UserFoodLine::CutToLength(line, UserFoodLine::MAX_LINE_LENGTH), line) << "longer than 117";
}

TEST_F(UserFoodFileTest, BadInputIsReadByTheRulesWithoutHarm)
{
    // Random bytes, NULs and end-of-file characters removed so that the count is known: every LF ends a line.
    std::mt19937 random(42);
    std::string binary(1 << 20, '\0');
    std::size_t nLineEnds = 0;
    for (char& c : binary) {
        c = static_cast<char>(random() % 256);
        if (c == '\x1A') {
            c = '\x1B';
        }
        nLineEnds += c == '\n';
    }
    nLineEnds += binary.back() != '\n';
    binary.back() = '\n';
    {
        const std::string path = Write(binary);
        MakeOld(path); // read once, then served from memory
        CUserFoodFile file(path);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(static_cast<std::size_t>(file.GetCount()), nLineEnds);
        ASSERT_EQ(file.GetLineCount(), nLineEnds);
        for (std::size_t k = 0; k < nLineEnds; ++k) {
            ExpectSoundLine(file.GetLine(k));
            for (const std::int32_t amount : file.GetValues(k).m_lAmount) {
                ASSERT_GE(amount, 0);
                ASSERT_LE(amount, 32767);
            }
            ASSERT_GE(file.GetValues(k).m_lAmount[nutWeight], 1);
        }
    }
    // One line of 8 MB: one entry, its text cut at 117 characters, its amounts read to the end.
    {
        std::string huge = "\"Huge\",12,34,";
        huge.append(8 << 20, '7');
        huge += ",5,6";
        CUserFoodFile file(Write(huge));
        ASSERT_EQ(file.GetCount(), 1);
        EXPECT_EQ(file.GetLine(0).size(), UserFoodLine::MAX_LINE_LENGTH);
        EXPECT_EQ(file.GetValues(0).m_lAmount, (Amounts{12, 34, 32767, 5, 6, 0, 0, 0}));
    }
    // More lines than a 16-bit count holds: the count stops at 32767.
    {
        std::string many;
        for (int i = 0; i < 40000; ++i) {
            many += "\"f\",1\n";
        }
        CUserFoodFile file(Write(many));
        EXPECT_EQ(file.GetCount(), 32767);
        EXPECT_EQ(file.GetLineCount(), 32767u);
    }
    // Broken UTF-8 in a long line is read as Windows-1252, and still cut by characters.
    {
        std::string mixed = "\"\xC3\xA9";
        mixed.append(200, '\xE9');
        CUserFoodFile file(Write(mixed + "\n"));
        ASSERT_EQ(file.GetCount(), 1);
        const std::string line = file.GetLine(0);
        ExpectSoundLine(line);
        EXPECT_EQ(line.rfind("\"Ã©éé", 0), 0u);
    }
}

} // namespace
