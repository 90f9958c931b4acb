// The day document: new days, its path and title, the proposed file name, and opening and saving that change
// the document only when they succeed.
#include "core/VytDoc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string EXAMPLE45 = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";

// The document is first given a food, a path and the modified flag, so that each check below fails
// if OnNewDocument leaves the old state in place.
TEST(DayDocument, NewDocumentIsSixEmptyMealsUnmodified)
{
    CVytDoc doc;
    doc.m_meal[3].Add(std::make_unique<CFood>(1, 1.0f));
    doc.SetPathName("/tmp/x.qdy");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    for (const CMeal& meal : doc.m_meal)
        EXPECT_EQ(meal.GetSize(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
}

// The title is limited to eight characters and ends before the first space, #, %, ;, slash or
// backslash; then ".qdy" is added. "My day" gives "My.qdy". An empty title is not replaced by a
// default and yields the bare extension.
TEST(DayDocument, ProposedFileNameFollowsTheTitle)
{
    struct Case
    {
        const char* title;
        const char* proposed;
    };
    const Case cases[] = {
        {"KVX1", "KVX1.qdy"},
        {"KVX12", "KVX12.qdy"},
        {"Breakfasts", "Breakfas.qdy"},
        {"My day", "My.qdy"},
        {"a#b", "a.qdy"},
        {"50%", "50.qdy"},
        {"x;y", "x.qdy"},
        {"dir/name", "dir.qdy"},
        {"dir\\name", "dir.qdy"},
        {"abcdefgh ijk", "abcdefgh.qdy"}, // cut to eight first, so the space is already gone
        {"abcdefg#", "abcdefg.qdy"},
        {"Früh-Stück", "Früh-Stü.qdy"}, // eight characters, not eight bytes
        {"", ".qdy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CVytDoc::ProposeFileName(c.title), c.proposed);
    }

    CVytDoc doc;
    doc.SetTitle("KVX2");
    EXPECT_EQ(doc.GetProposedFileName(), "KVX2.qdy");
    doc.SetPathName("/home/ana/monday.qdy");
    // Once the document has a path, that path is proposed whole, without the cuts made to a title.
    EXPECT_EQ(doc.GetProposedFileName(), "/home/ana/monday.qdy");
}

TEST(DayDocument, PathNameIsMadeFullAndGivesTheTitle)
{
    CVytDoc doc;
    doc.SetTitle("KVX1");
    // The dots are resolved in the text alone: "days/.." vanishes although no such folder is
    // created here. The title is the last part of the result, extension included.
    doc.SetPathName("/home/ana/./days/../monday.qdy");
    EXPECT_EQ(doc.GetPathName(), "/home/ana/monday.qdy");
    EXPECT_EQ(doc.GetTitle(), "monday.qdy");
    // With false as the second argument the path changes but the title does not, so it still names
    // the file set before. A relative name is completed from the current folder.
    doc.SetPathName("tuesday.qdy", false);
    EXPECT_EQ(doc.GetPathName(), (fs::current_path() / "tuesday.qdy").string());
    EXPECT_EQ(doc.GetTitle(), "monday.qdy");
}

class DayDocumentFiles : public testsupport::TempDirTest
{
protected:
    // Flattens the six meals into one list in meal order. The meal number is lost, so a comparison
    // of two lists shows foods, servings and order, but not which meal holds an entry.
    static std::vector<std::pair<std::uint16_t, float>> Entries(const CVytDoc& doc)
    {
        std::vector<std::pair<std::uint16_t, float>> out;
        for (const CMeal& meal : doc.m_meal)
            for (int i = 0; i < meal.GetSize(); ++i)
                out.emplace_back(meal.GetAt(i)->m_nFood, meal.GetAt(i)->m_fServings);
        return out;
    }
};

TEST_F(DayDocumentFiles, OpenReplacesTheDayOnlyWhenItSucceeds)
{
    CVytDoc doc;
    doc.SetTitle("KVX1");
    doc.m_meal[4].Add(std::make_unique<CFood>(164, 2.0f));
    doc.SetModifiedFlag();

    // A damaged file: the example cut inside its last entry.
    const fs::path damaged = m_dir / "damaged.qdy";
    {
        std::ifstream in(EXAMPLE45, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 35 of the 45 bytes end just behind the food number 42 and before its four bytes of
        // servings. Both entries of the first meal are complete by then, so a reader that filled
        // the document as it went would be caught. The temporary stream closes at the end of the
        // statement, before the file is opened again.
        std::ofstream(damaged, std::ios::binary).write(bytes.data(), 35);
    }
    // One file fails while it is decoded, the other cannot be opened at all; entries, flag, path
    // and title must outlast both.
    for (const fs::path& bad : {damaged, m_dir / "missing.qdy"}) {
        SCOPED_TRACE(bad.string());
        const std::optional<CFileError> error = doc.OnOpenDocument(bad.string());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(Entries(doc), (std::vector<std::pair<std::uint16_t, float>>{{164, 2.0f}}));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(doc.GetTitle(), "KVX1");
    }
    EXPECT_EQ(doc.OnOpenDocument(damaged.string())->Message(damaged.string()),
              damaged.string() + "\nUnexpected file format.");

    EXPECT_FALSE(doc.OnOpenDocument(EXAMPLE45).has_value());
    EXPECT_EQ(Entries(doc), (std::vector<std::pair<std::uint16_t, float>>{{0, 1.0f}, {5, 0.5f}, {42, 2.0f}}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "example45.qdy");
    // The document keeps the normalised path, so the expected value is normalised as well.
    EXPECT_EQ(doc.GetPathName(), fs::path(EXAMPLE45).lexically_normal().string());
}

TEST_F(DayDocumentFiles, SaveTakesThePathAndClearsTheFlagOnlyWhenItSucceeds)
{
    CVytDoc doc;
    doc.SetTitle("KVX1");
    doc.m_meal[0].Add(std::make_unique<CFood>(12, 1.5f));
    doc.SetModifiedFlag();

    // The missing folder makes the save fail, and path, title and flag must then be as before, so
    // that the day still counts as unsaved.
    const fs::path bad = m_dir / "no-such-folder" / "day.qdy";
    const std::optional<CFileError> error = doc.OnSaveDocument(bad.string());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Kind(), FileErrorKind::NotFound);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "KVX1");

    const fs::path good = m_dir / CVytDoc::ProposeFileName(doc.GetTitle());
    EXPECT_FALSE(doc.OnSaveDocument(good.string()).has_value());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), good.string());
    EXPECT_EQ(doc.GetTitle(), "KVX1.qdy");
    // Six counts of two bytes make 12. An entry takes 8: tag, food number and four bytes of
    // servings. The first entry carries the 11-byte class description in place of a 2-byte tag,
    // which adds 9. One entry therefore gives 29 bytes.
    EXPECT_EQ(fs::file_size(good), 12u + 9u + 8u);

    CVytDoc reopened;
    ASSERT_FALSE(reopened.OnOpenDocument(good.string()).has_value());
    EXPECT_EQ(Entries(reopened), Entries(doc));
}

} // namespace
