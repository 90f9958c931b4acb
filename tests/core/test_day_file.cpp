// Day files on disk: reading the fixture, errors of the system mapped to their kinds, and a save that
// replaces the previous file only once the new one is complete.
#include "core/DayArchive.h"
#include "core/FileError.h"
#include "core/VytDoc.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string EXAMPLE45 = std::string(GRAVIDEL_TEST_DATA) + "/example45.qdy";

using testsupport::AsUnprivileged;
using testsupport::GiveToUnprivileged;
using testsupport::NOBODY;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
// A short name for the helper that lists a folder. The comparisons below expect the names in
// alphabetical order and without the contents of subfolders.
const auto Names = testsupport::FolderNames;

// For actions that must fail. If nothing is thrown, the test is marked as failed, and the kind
// returned is only a filler: even a caller expecting OtherOpening would not pass. Exceptions of
// other types go through to GoogleTest.
FileErrorKind ErrorKind(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CFileError& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "no error";
    return FileErrorKind::OtherOpening;
}

// The kind of the CFileError the action throws as a small number, or NO_ERROR_CODE when it throws none; a
// form that survives the way back from a child process.
constexpr int NO_ERROR_CODE = 99;
// Unlike ErrorKind it records no failure itself, because a failure noted in a child process would
// not reach the parent's test result. The caller compares the number instead, so NO_ERROR_CODE
// must differ from the number of every kind.
int KindCode(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CFileError& e) {
        return static_cast<int>(e.Kind());
    }
    return NO_ERROR_CODE;
}

class DayFileTest : public testsupport::TempDirTest
{
protected:
    // Deals the entries out to the meals in turn: entry 7 goes to meal 1 with food 7 and 3.5
    // servings. Since food and servings follow from the index, a lost or swapped entry shows. Food
    // numbers have 16 bits, which is enough for the largest day used here, 32765 entries.
    static CDayMeals SomeDay(int nEntries)
    {
        CDayMeals meals;
        for (int i = 0; i < nEntries; ++i)
            meals[static_cast<std::size_t>(i % MEAL_COUNT)].Add(
                std::make_unique<CFood>(static_cast<std::uint16_t>(i), 0.5f * static_cast<float>(i)));
        return meals;
    }
};

TEST_F(DayFileTest, ReadsTheExampleAndWritesItBackByteForByte)
{
    const CDayMeals meals = ReadDayFile(EXAMPLE45);
    // ASSERT, not EXPECT: the lines after it fetch entries by index and must not run on a shorter
    // meal.
    ASSERT_EQ(meals[0].GetSize(), 2);
    EXPECT_EQ(meals[0].GetAt(0)->m_nFood, 0);
    EXPECT_EQ(meals[0].GetAt(0)->m_fServings, 1.0f);
    EXPECT_EQ(meals[0].GetAt(1)->m_nFood, 5);
    EXPECT_EQ(meals[0].GetAt(1)->m_fServings, 0.5f);
    ASSERT_EQ(meals[2].GetSize(), 1);
    EXPECT_EQ(meals[2].GetAt(0)->m_nFood, 42);
    EXPECT_EQ(meals[2].GetAt(0)->m_fServings, 2.0f);
    for (const int m : {1, 3, 4, 5})
        EXPECT_EQ(meals[static_cast<std::size_t>(m)].GetSize(), 0);

    const fs::path copy = m_dir / "copy.qdy";
    WriteDayFile(copy.string(), meals);
    // Equal bytes also show that the writer describes the class once and refers back to it
    // afterwards, as the fixture does.
    EXPECT_EQ(ReadBytes(copy), ReadBytes(EXAMPLE45));
    EXPECT_EQ(ReadBytes(copy).size(), 45u);
}

// Goes through the document instead of the file functions. Forty entries leave seven in each of
// the first four meals and six in the last two, so references to the class cross from meal to
// meal.
TEST_F(DayFileTest, SaveOpenSaveGivesIdenticalBytes)
{
    CVytDoc doc;
    doc.m_meal = SomeDay(40);
    const fs::path first = m_dir / "first.qdy";
    const fs::path second = m_dir / "second.qdy";
    ASSERT_FALSE(doc.OnSaveDocument(first.string()));
    CVytDoc reopened;
    ASSERT_FALSE(reopened.OnOpenDocument(first.string()));
    ASSERT_FALSE(reopened.OnSaveDocument(second.string()));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
    EXPECT_EQ(ReadBytes(first).size(), 12u + 9u + 8u * 40u);
}

// A day may be saved under any name a folder takes, however long, and saved again over itself.
TEST_F(DayFileTest, NamesAsLongAsAFolderTakesAreSavedAndReplaced)
{
    // NAME_MAX is the longest name a folder takes. A temporary name made by adding anything to
    // such a target would be too long, so the save has to manage without one.
    for (const std::size_t length : {std::size_t{242}, std::size_t{NAME_MAX}}) {
        SCOPED_TRACE(length);
        // Four characters are left for the extension, so the whole name has exactly the wanted
        // length.
        const fs::path target = m_dir / (std::string(length - 4, 'd') + ".qdy");
        CVytDoc doc;
        doc.m_meal = SomeDay(3);
        ASSERT_FALSE(doc.OnSaveDocument(target.string()));
        // The second save has another number of entries, so the size tells the two apart: 45 bytes
        // after the first, 61 after the second.
        doc.m_meal = SomeDay(5);
        ASSERT_FALSE(doc.OnSaveDocument(target.string()));
        CVytDoc reopened;
        ASSERT_FALSE(reopened.OnOpenDocument(target.string()));
        EXPECT_EQ(ReadBytes(target).size(), 12u + 9u + 8u * 5u);
        EXPECT_EQ(Names(m_dir), std::vector<std::string>{target.filename().string()});
        // The next length expects to find its own file alone in the folder.
        fs::remove(target);
    }
}

// The file is read through a small buffer: words, floats and class names that straddle its edge must read as
// they do from memory. A second class description, placed at every offset around 512, shows the name case.
TEST_F(DayFileTest, ReadsAcrossTheEdgesOfTheReadBuffer)
{
    const Bytes classFood = {0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'C', 'F', 'o', 'o', 'd'};
    const fs::path path = m_dir / "wide.qdy";
    // The second description starts at 19 + 2 * nMeal + 8 * k, as each empty meal before it adds a
    // count of two bytes and each entry between adds eight. The two loops thus move it in steps of
    // two from 459 to 549. With meal 3 and 60 entries it starts at 505 and its name at 511, so an
    // edge at 512 falls behind the first letter.
    for (int nMeal = 0; nMeal < MEAL_COUNT; ++nMeal) {
        for (int k = 55; k < 66; ++k) {
            SCOPED_TRACE(testing::Message() << "meal " << nMeal << ", " << k << " entries between");
            Bytes bytes;
            // Words are stored low byte first.
            auto word = [&](std::uint16_t w) {
                bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>(w >> 8));
            };
            // Writes an entry without its tag, which the caller must have written just before. The
            // servings go out as two words, the low one zero; n = 1 gives 0x3F810000, which is
            // 1.0078125. The largest n here is 66, so the values stay between 1 and 2.
            auto data = [&](int n) {
                word(static_cast<std::uint16_t>(n));
                word(0);
                word(static_cast<std::uint16_t>(0x3F80 + n)); // servings near 1.0, a different one for each
            };
            for (int m = 0; m < MEAL_COUNT; ++m) {
                if (m != nMeal) {
                    word(0);
                    continue;
                }
                // The k entries that refer back, plus one behind each of the two descriptions.
                word(static_cast<std::uint16_t>(k + 2));
                bytes.insert(bytes.end(), classFood.begin(), classFood.end());
                data(0);
                for (int i = 1; i <= k; ++i) {
                    // Refers to the first class description, which has index 1. A description
                    // stands in place of this tag, so the first and last entries need none.
                    word(0x8001);
                    data(i);
                }
                bytes.insert(bytes.end(), classFood.begin(), classFood.end());
                data(k + 1);
            }
            WriteBytes(path, bytes);
            const CDayMeals fromFile = ReadDayFile(path.string());
            const CDayMeals fromMemory = DecodeDay(bytes);
            // Guards the access to entry k + 1 below.
            ASSERT_EQ(fromFile[static_cast<std::size_t>(nMeal)].GetSize(), k + 2);
            // Encoding both days again compares meals, food numbers and the exact bits of the
            // servings in one step.
            EXPECT_EQ(EncodeDay(fromFile), EncodeDay(fromMemory));
            // The expected number comes from the loop, not from a reader, so a mistake shared by
            // both readers would still show. It is the entry right behind the second description.
            EXPECT_EQ(fromFile[static_cast<std::size_t>(nMeal)].GetAt(k + 1)->m_nFood, k + 1);
        }
    }
}

TEST_F(DayFileTest, ReadErrorsMapToTheirKinds)
{
    const fs::path plain = m_dir / "plain.qdy";
    // Twelve zero bytes are six empty meals, a valid day. The case that uses this file as a folder
    // can therefore fail only because of its path.
    WriteBytes(plain, Bytes(12, 0));
    const fs::path empty = m_dir / "empty.qdy";
    WriteBytes(empty, {});
    const fs::path pipe = m_dir / "pipe.qdy";
    // Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a reader that waits would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct Case
    {
        const char* name;
        fs::path path;
        FileErrorKind kind;
    };
    const Case cases[] = {
        {"missing file", m_dir / "missing.qdy", FileErrorKind::NotFound},
        {"missing folder", m_dir / "nowhere" / "a.qdy", FileErrorKind::NotFound},
        {"under a regular file", plain / "a.qdy", FileErrorKind::NotFound},
        {"a folder", m_dir, FileErrorKind::NotFound},
        {"empty path", "", FileErrorKind::NotFound},
        {"a named pipe, without waiting for a writer", pipe, FileErrorKind::GenericReading},
        {"an empty file", empty, FileErrorKind::Format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorKind([&] { ReadDayFile(c.path.string()); }), c.kind);
        // The lenient read answers the other failures in this table with an empty optional. A file
        // that is there but damaged is still an error, which the check after the loop shows.
        if (c.kind != FileErrorKind::Format) {
            EXPECT_FALSE(ReadDayFileIfPresent(c.path.string()).has_value());
        }
    }
    EXPECT_EQ(ErrorKind([&] { ReadDayFileIfPresent(empty.string()); }), FileErrorKind::Format);
}

// The superuser may read a file whatever its mode, so the reads have to run as another user for
// the missing permissions to count.
TEST_F(DayFileTest, UnreadableFileIsAccessDenied)
{
    const fs::path locked = m_dir / "locked.qdy";
    WriteBytes(locked, Bytes(12, 0));
    GiveToUnprivileged({m_dir, locked});
    fs::permissions(locked, fs::perms::none);
    // The kind of the read's error, and whether the lenient read found a day (it must not).
    const int result = AsUnprivileged([&] {
        const int kind = KindCode([&] { ReadDayFile(locked.string()); });
        // Packs two answers into the one number that comes back: the kind in the upper part, and
        // in the lowest bit whether a day was found. The expected value is even, so the bit must
        // be zero.
        return kind * 2 + (ReadDayFileIfPresent(locked.string()).has_value() ? 1 : 0);
    });
    EXPECT_EQ(result, static_cast<int>(FileErrorKind::AccessDeniedReading) * 2);
}

// Every failed save leaves the folder exactly as it was: the previous file with its bytes, nothing new.
TEST_F(DayFileTest, FailedSaveKeepsThePreviousFileAndLeavesNoTemporary)
{
    const fs::path previous = m_dir / "day.qdy";
    const Bytes oldBytes = ReadBytes(EXAMPLE45);
    WriteBytes(previous, oldBytes);
    const fs::path plain = m_dir / "plain.txt";
    WriteBytes(plain, {'x'});
    const fs::path folder = m_dir / "folder.qdy";
    fs::create_directory(folder);

    struct Case
    {
        const char* name;
        fs::path target;
        int nEntries;
        FileErrorKind kind;
    };
    const Case cases[] = {
        {"target folder missing", m_dir / "nowhere" / "day.qdy", 3, FileErrorKind::NotFound},
        {"target under a regular file", plain / "day.qdy", 3, FileErrorKind::NotFound},
        {"target is a folder", folder, 3, FileErrorKind::NotFound},
        {"more entries than a file holds", previous, MAX_DAY_ENTRIES + 1, FileErrorKind::TooManyEntries},
    };
    // Taken once, before the first case: no case may add or remove a name, so the same list holds
    // for all of them.
    const std::vector<std::string> before = Names(m_dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the last case this is one entry more than the format allows, aimed at the existing
        // file, which must survive the refusal.
        const CDayMeals day = SomeDay(c.nEntries);
        EXPECT_EQ(ErrorKind([&] { WriteDayFile(c.target.string(), day); }), c.kind);
        EXPECT_EQ(Names(m_dir), before);
        EXPECT_EQ(ReadBytes(previous), oldBytes);
        // The list of names does not look into subfolders, so a temporary file left inside this
        // one would otherwise go unnoticed.
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

TEST_F(DayFileTest, ADayTooLargeForTheFormatIsRefusedWithItsCountAndStaysAsItWas)
{
    const fs::path target = m_dir / "big.qdy";
    CVytDoc doc;
    // One entry over the limit, the smallest day that must be refused.
    doc.m_meal = SomeDay(MAX_DAY_ENTRIES + 1);
    doc.SetModifiedFlag();
    doc.SetTitle("KVX1");
    const std::optional<CFileError> error = doc.OnSaveDocument(target.string());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Message(target.string()),
              "This day holds 32765 food entries, but a day file can hold at most 32764.\n"
              "The day was not saved. Remove some entries and save again.");
    EXPECT_EQ(CheckDaySize(doc.m_meal)->Entries(), 32765u);
    // The limit itself still fits: an empty optional means that the day can be saved.
    EXPECT_FALSE(CheckDaySize(SomeDay(MAX_DAY_ENTRIES)).has_value());
    // Open, unchanged and still to be saved; nothing written.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "KVX1");
    EXPECT_TRUE(doc.GetPathName().empty());
    // Counts the entries again to show that the refused save did not cut the day down to a size
    // that fits.
    std::size_t nEntries = 0;
    for (const CMeal& meal : doc.m_meal)
        nEntries += static_cast<std::size_t>(meal.GetSize());
    EXPECT_EQ(nEntries, 32765u);
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// A file size limit makes write() fail part-way, as a full disk does.
TEST_F(DayFileTest, DiskFullPartWayKeepsThePreviousFile)
{
    const fs::path previous = m_dir / "day.qdy";
    const Bytes oldBytes = ReadBytes(EXAMPLE45);
    WriteBytes(previous, oldBytes);
    const std::vector<std::string> before = Names(m_dir);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write goes past the limit. Ignored, it lets
    // the write fail with an error that the writer can report.
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without privileges could not raise the hard limit
    // again, and the tests that follow would keep it.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    CVytDoc doc;
    doc.m_meal = SomeDay(2000); // 16 kB, so the limit is met in the middle of the writing
    doc.SetModifiedFlag();
    // The result is only stored here and checked after limit and signal handler are restored. A
    // failed ASSERT leaves the test at once and would otherwise leave the small limit in force for
    // the rest of the run.
    const std::optional<CFileError> error = doc.OnSaveDocument(previous.string());

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Kind(), FileErrorKind::DiskFull);
    EXPECT_EQ(error->Message(previous.string()), "Destination disk drive is full.");
    // The old bytes are intact although the write broke off after it had begun, so the new day
    // cannot have been written over the file itself.
    EXPECT_EQ(ReadBytes(previous), oldBytes);
    EXPECT_EQ(Names(m_dir), before);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DayFileTest, ReadOnlyTargetOrFolderIsAccessDeniedWriting)
{
    const Bytes oldBytes = ReadBytes(EXAMPLE45);
    const fs::path readOnlyFile = m_dir / "readonly.qdy";
    WriteBytes(readOnlyFile, oldBytes);
    const fs::path lockedDir = m_dir / "locked";
    fs::create_directory(lockedDir);
    WriteBytes(lockedDir / "day.qdy", oldBytes);
    GiveToUnprivileged({m_dir, readOnlyFile, lockedDir, lockedDir / "day.qdy"});
    fs::permissions(readOnlyFile, fs::perms::owner_read);
    // Read and execute let the user list and enter the folder, but without write permission no
    // file can be created in it, a temporary one included.
    fs::permissions(lockedDir, fs::perms::owner_read | fs::perms::owner_exec);

    // A read-only file is refused, and so is a new file in a folder the user cannot write. (A writable file
    // in such a folder is written in place: see the file writer's tests.)
    const std::vector<fs::path> targets = {readOnlyFile, lockedDir / "new.qdy"};
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        const int kind =
            AsUnprivileged([&] { return KindCode([&] { WriteDayFile(target.string(), SomeDay(3)); }); });
        // Had the save gone through, KindCode would have returned NO_ERROR_CODE and the comparison
        // would fail.
        EXPECT_EQ(kind, static_cast<int>(FileErrorKind::AccessDeniedWriting));
    }
    EXPECT_EQ(ReadBytes(readOnlyFile), oldBytes);
    EXPECT_EQ(ReadBytes(lockedDir / "day.qdy"), oldBytes);
    // Checks the locked folder separately, as a file left there would not show in the list of the
    // outer one.
    EXPECT_EQ(Names(lockedDir), std::vector<std::string>{"day.qdy"});
    EXPECT_EQ(Names(m_dir), (std::vector<std::string>{"locked", "readonly.qdy"}));
}

TEST_F(DayFileTest, SaveKeepsTheModeOfTheFileItReplaces)
{
    const fs::path target = m_dir / "day.qdy";
    WriteBytes(target, Bytes(12, 0));
    ::chmod(target.c_str(), 0640);
    // A save that puts a new file in the old one's place must carry the mode over, or 0640 would
    // turn into whatever the umask leaves.
    WriteDayFile(target.string(), SomeDay(5));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask removes the file type, which st_mode holds together with the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(target).size(), 12u + 9u + 8u * 5u);

    // A new file gets what any new file gets: 0666 less the umask.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const fs::path fresh = m_dir / "fresh.qdy";
    WriteDayFile(fresh.string(), SomeDay(1));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The umask can only be read by setting it, which is why it is set and put back above. With a
    // umask of 022 the expected mode is 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(Names(m_dir), (std::vector<std::string>{"day.qdy", "fresh.qdy"}));
}

// Only the superuser may give a file away, so only she can see the owner kept.
TEST_F(DayFileTest, SaveKeepsTheOwnerOfTheFileItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file of another owner";
    const fs::path target = m_dir / "day.qdy";
    WriteBytes(target, Bytes(12, 0));
    // The owner is changed before the mode because on Linux chown clears the set-user-ID bit of a
    // regular file. In the other order 04640 would have lost that bit before the save began. A
    // writer that restores both has to keep the same order.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ::chmod(target.c_str(), 04640); // a set-id bit survives the change of owner too
    WriteDayFile(target.string(), SomeDay(3));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 04640u);
    EXPECT_EQ(ReadBytes(target).size(), 12u + 9u + 8u * 3u);
}

TEST_F(DayFileTest, SaveThroughASymbolicLinkReplacesTheFileItNames)
{
    // The real file lies in a folder of its own, so that link and target can be checked
    // separately.
    fs::create_directory(m_dir / "real");
    const fs::path real = m_dir / "real" / "day.qdy";
    WriteBytes(real, Bytes(12, 0));
    const fs::path link = m_dir / "link.qdy";
    fs::create_symlink(real, link);

    WriteDayFile(link.string(), SomeDay(2));
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave the real one with its old 12 bytes. After the save the real file must have 37.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real).size(), 12u + 9u + 8u * 2u);
    // Nothing else may remain beside the real file, where a temporary one would have to be for a
    // rename within the folder.
    EXPECT_EQ(Names(m_dir / "real"), std::vector<std::string>{"day.qdy"});
}

} // namespace
