// The one file writer: when it renames a finished file into place, when it writes in place, what it refuses,
// and that it leaves nothing behind. Permission cases run as an ordinary user.
#include "core/AtomicFileWriter.h"
#include "core/ProfileFile.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::AsUnprivileged;
using testsupport::FolderNames;
using testsupport::GiveToUnprivileged;
using testsupport::MakeDeepFolder;
using testsupport::ReadText;
using testsupport::WriteText;

// A write's outcome in a form that survives an exit status: the way (0..3) on success, else 10 + errno.
int Outcome(const CFileWriteResult& result)
{
    return result.Ok() ? static_cast<int>(result.way) : 10 + result.nError;
}
constexpr int Way(FileWriteWay way)
{
    return static_cast<int>(way);
}
constexpr int Error(int nErrno)
{
    return 10 + nErrno;
}

// Runs write and puts the names of the files it created in folder into made.
int WatchingFolder(const fs::path& folder, std::vector<std::string>& made, const std::function<int()>& write)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_GE(::inotify_add_watch(fd, folder.c_str(), IN_CREATE), 0) << folder;
    const int outcome = write();
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                made.emplace_back(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(fd);
    return outcome;
}

struct stat Stat(const fs::path& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

class AtomicFileWriter : public testsupport::TempDirTest
{
protected:
    // Writes text to path as an ordinary user.
    int WriteAsUser(const fs::path& path, const std::string& text)
    {
        return AsUnprivileged([&] { return Outcome(WriteFileAtomically(path.string(), text)); });
    }
};

TEST_F(AtomicFileWriter, ReplacesByRenameWhenThatKeepsEverything)
{
    const fs::path target = m_dir / "day.qdy";
    WriteText(target, "old contents");
    ::chmod(target.c_str(), 0640);
    const struct stat before = Stat(target);

    EXPECT_EQ(Outcome(WriteFileAtomically(target.string(), std::string("new"))), Way(FileWriteWay::Replaced));
    EXPECT_EQ(ReadText(target), "new");
    const struct stat after = Stat(target);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the name";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);

    EXPECT_EQ(Outcome(WriteFileAtomically((m_dir / "fresh.qdy").string(), std::string("x"))),
              Way(FileWriteWay::NewFile));
    EXPECT_EQ(FolderNames(m_dir), (std::vector<std::string>{"day.qdy", "fresh.qdy"}));

    // An ordinary user's own file, in her own folder, keeps its mode, owner and group the same way.
    const fs::path own = m_dir / "own.qdy";
    WriteText(own, "old");
    GiveToUnprivileged({m_dir, own});
    ::chmod(own.c_str(), 0604);
    const struct stat ownBefore = Stat(own);
    EXPECT_EQ(WriteAsUser(own, "new"), Way(FileWriteWay::Replaced));
    EXPECT_EQ(ReadText(own), "new");
    const struct stat ownAfter = Stat(own);
    EXPECT_NE(ownAfter.st_ino, ownBefore.st_ino);
    EXPECT_EQ(ownAfter.st_mode & 07777, 0604u);
    EXPECT_EQ(ownAfter.st_uid, ownBefore.st_uid);
    EXPECT_EQ(ownAfter.st_gid, ownBefore.st_gid);
    EXPECT_EQ(FolderNames(m_dir), (std::vector<std::string>{"day.qdy", "fresh.qdy", "own.qdy"}));
}

// Where a rename would lose the file's links, its folder refuses new names or the new file cannot have the
// old one's owner, the bytes go into the old file itself: same inode, same owner, every link sees them.
TEST_F(AtomicFileWriter, WritesInPlaceWhereARenameCouldNotKeepTheFile)
{
    const fs::path linked = m_dir / "linked.qdy";
    WriteText(linked, "old linked contents");
    fs::create_hard_link(linked, m_dir / "other-name.qdy");

    const fs::path shared = m_dir / "shared";
    fs::create_directory(shared);
    const fs::path inShared = shared / "day.qdy";
    WriteText(inShared, "old shared contents, longer than the new");

    GiveToUnprivileged({m_dir, linked, shared, inShared});
    ::chmod(shared.c_str(), 0555); // the user may change the file, not the folder

    struct SCase
    {
        const char* name;
        fs::path target;
        fs::path alsoSeenAt;
    };
    const std::vector<SCase> cases = {
        {"a file with two hard links", linked, m_dir / "other-name.qdy"},
        {"a writable file in a folder the user cannot write", inShared, inShared},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const struct stat before = Stat(c.target);
        EXPECT_EQ(WriteAsUser(c.target, "new"), Way(FileWriteWay::InPlace));
        EXPECT_EQ(ReadText(c.alsoSeenAt), "new") << "cut to the new length";
        const struct stat after = Stat(c.target);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
    }
    EXPECT_EQ(FolderNames(shared), std::vector<std::string>{"day.qdy"});
    EXPECT_EQ(FolderNames(m_dir), (std::vector<std::string>{"linked.qdy", "other-name.qdy", "shared"}));

    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can make a file of another owner";
    // The superuser's file, open to all, in the user's own folder: a rename would give it to the user.
    const fs::path foreign = m_dir / "foreign.qdy";
    WriteText(foreign, "old");
    ::chmod(foreign.c_str(), 0666);
    EXPECT_EQ(WriteAsUser(foreign, "new"), Way(FileWriteWay::InPlace));
    EXPECT_EQ(ReadText(foreign), "new");
    EXPECT_EQ(Stat(foreign).st_uid, 0u);
    EXPECT_EQ(FolderNames(m_dir),
              (std::vector<std::string>{"foreign.qdy", "linked.qdy", "other-name.qdy", "shared"}))
        << "the temporary that could not be given the old owner is gone";
}

TEST_F(AtomicFileWriter, RefusesWhatItMustNotReplaceAndLeavesNothingBehind)
{
    const fs::path readOnly = m_dir / "readonly.qdy";
    WriteText(readOnly, "keep me");
    const fs::path folder = m_dir / "folder.qdy";
    fs::create_directory(folder);
    const fs::path fifo = m_dir / "fifo.qdy";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const fs::path locked = m_dir / "locked";
    fs::create_directory(locked);
    GiveToUnprivileged({m_dir, readOnly, folder, fifo, locked});
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(locked.c_str(), 0555);
    fs::create_symlink("loop-b", m_dir / "loop-a");
    fs::create_symlink("loop-a", m_dir / "loop-b");
    const std::vector<std::string> before = FolderNames(m_dir);

    struct SCase
    {
        const char* name;
        fs::path target;
        int outcome;
    };
    const std::vector<SCase> cases = {
        {"a read-only file", readOnly, Error(EACCES)},
        {"a folder", folder, Error(EISDIR)},
        {"a pipe", fifo, Error(EINVAL)},
        {"a new file in a folder the user cannot write", locked / "new.qdy", Error(EACCES)},
        {"a loop of links", m_dir / "loop-a", Error(ELOOP)},
        {"a missing folder", m_dir / "nowhere" / "day.qdy", Error(ENOENT)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteAsUser(c.target, "new"), c.outcome);
        EXPECT_EQ(FolderNames(m_dir), before);
    }
    EXPECT_EQ(ReadText(readOnly), "keep me");
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_empty(locked));

    // No write permission bit at all binds even the superuser, who could write it.
    EXPECT_EQ(Outcome(WriteFileAtomically(readOnly.string(), std::string("new"))), Error(EACCES));
    EXPECT_EQ(ReadText(readOnly), "keep me");
}

TEST_F(AtomicFileWriter, FollowsLinksToTheFileTheyName)
{
    fs::create_directory(m_dir / "real");
    const fs::path real = m_dir / "real" / "day.qdy";
    WriteText(real, "old");
    // A relative link to a relative link: each is read from the folder it stands in.
    fs::create_symlink("real/day.qdy", m_dir / "first.qdy");
    fs::create_symlink("first.qdy", m_dir / "second.qdy");
    fs::create_symlink("real/later.qdy", m_dir / "dangling.qdy");

    EXPECT_EQ(Outcome(WriteFileAtomically((m_dir / "second.qdy").string(), std::string("new"))),
              Way(FileWriteWay::Replaced));
    EXPECT_EQ(ReadText(real), "new");
    EXPECT_TRUE(fs::is_symlink(m_dir / "first.qdy"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "second.qdy"));

    // A link to a file not there yet makes that file.
    EXPECT_EQ(Outcome(WriteFileAtomically((m_dir / "dangling.qdy").string(), std::string("made"))),
              Way(FileWriteWay::NewFile));
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling.qdy"));
    EXPECT_EQ(ReadText(m_dir / "real" / "later.qdy"), "made");
    EXPECT_EQ(FolderNames(m_dir / "real"), (std::vector<std::string>{"day.qdy", "later.qdy"}));
}

// Names that take (nearly) all of a folder entry, and paths that come to the system's limit, are written
// and replaced like any other: the temporary file's name is cut short, never inside a UTF-8 character.
TEST_F(AtomicFileWriter, NamesAndPathsAtTheSystemsLimitsAreWrittenAndReplaced)
{
    const std::string e = "\xc3\xa9"; // an e with an acute accent, two bytes
    std::string accented = "ab";
    while (accented.size() + e.size() <= NAME_MAX)
        accented += e;
    const fs::path deep = MakeDeepFolder(m_dir, PATH_MAX - 1 - 1 - 100);
    struct SCase
    {
        const char* name;
        fs::path folder;
        std::string file;
    };
    const std::vector<SCase> cases = {
        {"the longest name whose temporary keeps it whole", m_dir, std::string(241, 'a')},
        {"one byte longer", m_dir, std::string(242, 'b')},
        {"the longest name a folder takes", m_dir, std::string(NAME_MAX, 'c')},
        {"a cut that would fall inside a character", m_dir, accented},
        {"a path of the greatest length", deep, std::string(100, 'p')},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = c.folder / c.file;
        const std::vector<std::string> before = FolderNames(c.folder);
        const std::pair<const char*, FileWriteWay> writes[] = {{"first", FileWriteWay::NewFile},
                                                               {"second", FileWriteWay::Replaced}};
        for (const auto& [text, way] : writes) {
            std::vector<std::string> made;
            const int outcome = WatchingFolder(c.folder, made, [&] {
                return Outcome(WriteFileAtomically(target.string(), std::string(text)));
            });
            EXPECT_EQ(outcome, Way(way)) << text;
            EXPECT_EQ(ReadText(target), text);
            ASSERT_EQ(made.size(), 1u) << "one temporary file beside the target";
            const std::string& temp = made.front();
            EXPECT_LE(temp.size(), std::size_t{NAME_MAX});
            EXPECT_LE(c.folder.string().size() + 1 + temp.size(), std::size_t{PATH_MAX - 1});
            ASSERT_GE(temp.size(), 14u);
            EXPECT_EQ(temp.front(), '.');
            EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp");
            const std::string kept = temp.substr(1, temp.size() - 14);
            EXPECT_EQ(c.file.compare(0, kept.size(), kept), 0) << "the name's beginning";
            EXPECT_TRUE(kept.size() == c.file.size() ||
                        (static_cast<unsigned char>(c.file[kept.size()]) & 0xC0) != 0x80)
                << "cut between characters";
        }
        std::vector<std::string> after = before;
        after.push_back(c.file);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(FolderNames(c.folder), after) << "the file and nothing else";
    }
}

// A folder so deep that not even the shortest temporary path fits: refused, the old file as it was.
TEST_F(AtomicFileWriter, AFolderTooDeepForAnyTemporaryIsRefused)
{
    const fs::path deep = MakeDeepFolder(m_dir, PATH_MAX - 1 - 1 - 7);
    const fs::path target = deep / "day.qdy";
    WriteText(target, "old");
    EXPECT_EQ(Outcome(WriteFileAtomically(target.string(), std::string("new"))), Error(ENAMETOOLONG));
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(FolderNames(deep), std::vector<std::string>{"day.qdy"});
}

// The settings file follows the same rules as a day file: a read-only VYT.INI is not replaced, and the
// change is lost as any settings write that cannot be stored.
TEST_F(AtomicFileWriter, ReadOnlySettingsFileStaysByteForByte)
{
    const fs::path ini = m_dir / "VYT.INI";
    const std::string text = "[Fat Warning]\r\nPercent=25\r\n; the user's own note\r\n";
    WriteText(ini, text);
    GiveToUnprivileged({m_dir, ini});
    ::chmod(ini.c_str(), 0444);

    const int written = AsUnprivileged([&] {
        CProfileFile profile(ini);
        return (profile.WriteProfileInt("Fat Warning", "Percent", 40) ? 1 : 0) +
               (profile.WriteProfileKeys("Color", {{"View LW", "1"}, {"View HW", "2"}}) ? 2 : 0);
    });
    EXPECT_EQ(written, 0);
    EXPECT_EQ(ReadText(ini), text);
    EXPECT_EQ(Stat(ini).st_mode & 07777, 0444u);
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>{"VYT.INI"});
    EXPECT_EQ(CProfileFile(ini).GetProfileInt("Fat Warning", "Percent", 30), 25);
}

} // namespace
