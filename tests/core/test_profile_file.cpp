/*
 * Pins down how settings text on disk is read, changed and left alone, by writing raw bytes to a
 * file in a temporary folder, calling the profile class, and comparing both the returned value and
 * the whole file afterwards. Reads take a default and do not report errors, while writes and
 * deletes return success or failure. Comparing the full text catches damage to neighbouring lines,
 * line ends or ordering that a read back would miss. Tests that change process-wide state, such as
 * the umask or environment variables, put the old value back afterwards.
 */
#include "core/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::FolderNames;
using testsupport::ReadText;
using testsupport::WriteText;

class ProfileFileTest : public testsupport::TempDirTest
{
protected:
    // The name may hold folders, as in "sub/new.ini", since it is simply joined to m_dir. An
    // absolute name would replace m_dir and leave the temporary folder.
    fs::path Path(const std::string& name = "VYT.INI") const { return m_dir / name; }
};

TEST_F(ProfileFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesFileAndFolders)
{
    // Neither "config" nor "deeper" exists yet, so the first write has to make two levels of
    // folder as well as the file.
    const fs::path path = m_dir / "config" / "deeper" / "VYT.INI";
    CProfileFile profile(path);
    EXPECT_EQ(profile.GetProfileInt("Fat Warning", "Percent", 30), 30);
    EXPECT_EQ(profile.GetProfileString("Fat Warning", "Percent"), std::nullopt);
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "none"), "none");
    EXPECT_FALSE(fs::exists(path)) << "reading must not create the file";

    EXPECT_TRUE(profile.WriteProfileInt("Fat Warning", "Percent", 25));
    EXPECT_EQ(ReadText(path), "[Fat Warning]\nPercent=25\n");
    EXPECT_EQ(profile.GetProfileInt("Fat Warning", "Percent", 30), 25);

    // A section added to a file with text in it gets a blank line before it, whereas the first
    // section of a new file starts at the very first byte.
    EXPECT_TRUE(profile.WriteProfileInt("Color", "View LW", -1));
    EXPECT_EQ(ReadText(path), "[Fat Warning]\nPercent=25\n\n[Color]\nView LW=-1\n");
}

TEST_F(ProfileFileTest, LookupIgnoresLetterCaseAndBlanks)
{
    // Blanks surround the brackets, the section name, the key and the value, so each has to be
    // trimmed separately. Age stands in two sections with different values, which shows that a
    // lookup stays inside its own section.
    WriteText(Path(), "  [ caloric NEED ]  \n  AGE  =  41  \nweight=170\n[Other]\nAge=99\n");
    CProfileFile profile(Path());
    struct Case
    {
        const char* section;
        const char* key;
        int expected;
    };
    // The default passed below is 5, so an expected 5 means "not found". "Caloric" is a mere
    // prefix of a section name and must not match it.
    const Case cases[] = {
        {"Caloric Need", "Age", 41},     {"CALORIC NEED", "age", 41}, {" Caloric Need ", " Weight ", 170},
        {"Caloric Need", "Activity", 5}, {"Other", "AGE", 99},        {"Caloric", "Age", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile.GetProfileInt(c.section, c.key, 5), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(profile.GetProfileString("caloric need", "AGE"), "41");
}

TEST_F(ProfileFileTest, OnlyTheFirstSectionAndKeyOfANameCount)
{
    // The second header differs from the first only in letter case, so it counts as a repeat. Its
    // j=4 cannot be reached: repeated sections are not merged.
    WriteText(Path(), "[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n");
    CProfileFile profile(Path());
    EXPECT_EQ(profile.GetProfileInt("A", "k", 0), 1);
    EXPECT_EQ(profile.GetProfileInt("A", "j", 0), 0);
    ASSERT_TRUE(profile.WriteProfileInt("A", "k", 7));
    // A write changes the same line that a read finds. Had it changed k=2 or k=3 instead, the next
    // read would still return 1.
    EXPECT_EQ(ReadText(Path()), "[A]\nk=7\nk=2\n[a]\nk=3\nj=4\n");
}

TEST_F(ProfileFileTest, SnapshotReadsEveryKeyFromOneReadingAndTheNextOneSeesAWrite)
{
    WriteText(Path(), "[Caloric Need]\nAge=31\nWeight=140\nName= Ann \n");
    CProfileFile profile(Path());
    const CProfileSnapshot before = profile.Snapshot();
    // The write and then the removal come between taking the snapshot and reading it, so a
    // snapshot that went back to the disk would give 32 or the default instead of 31.
    ASSERT_TRUE(profile.WriteProfileInt("Caloric Need", "Age", 32));
    fs::remove(Path());
    // The snapshot keeps the text it read, with the same rules as the file's own reads.
    EXPECT_EQ(before.GetProfileInt("caloric need", " Age ", 0), 31);
    EXPECT_EQ(before.GetProfileInt("Caloric Need", "Weight", 0), 140);
    EXPECT_EQ(before.GetProfileString("Caloric Need", "Name", "-"), "Ann");
    EXPECT_EQ(before.GetProfileInt("Caloric Need", "Pregnant", 5), 5);

    // With the file gone, this write starts from nothing. Weight therefore reads as 0 below: the
    // profile object does not bring back contents it saw earlier.
    ASSERT_TRUE(profile.WriteProfileInt("Caloric Need", "Age", 33));
    EXPECT_EQ(profile.Snapshot().GetProfileInt("Caloric Need", "Age", 0), 33);
    EXPECT_EQ(profile.Snapshot().GetProfileInt("Caloric Need", "Weight", 0), 0) << "the file was made anew";
    EXPECT_EQ(CProfileFile(Path("none.ini")).Snapshot().GetProfileString("S", "K"), std::nullopt);
}

TEST_F(ProfileFileTest, WritesKeepEveryOtherByteOfTheFile)
{
    // Mixes CRLF line ends, a comment, an unknown key, a blank line and a line that is no setting
    // at all, all of which must come through a write unchanged.
    const std::string original = "; written by hand\r\n"
                                 "[Caloric Need]\r\n"
                                 "Age = 33\r\n"
                                 "Unknown=keep me\r\n"
                                 "\r\n"
                                 "; next section\r\n"
                                 "[Color]\r\n"
                                 "View LW=12\r\n"
                                 "junk line without equals\r\n";
    struct Case
    {
        const char* name;
        const char* section;
        const char* key;
        int value;
        std::string expected;
    };
    // A replaced value keeps the blanks round its equals sign, so "Age = 33" becomes "Age = 34". A
    // new key goes straight after the section's last key, ahead of the blank line and the comment
    // that introduce the next section. Added lines take the file's own CRLF ends.
    const Case cases[] = {
        {"replace", "caloric need", "AGE", 34,
         "; written by hand\r\n[Caloric Need]\r\nAge = 34\r\nUnknown=keep me\r\n\r\n; next section\r\n"
         "[Color]\r\nView LW=12\r\njunk line without equals\r\n"},
        {"new key after the section's last key", "Caloric Need", "Weight", 150,
         "; written by hand\r\n[Caloric Need]\r\nAge = 33\r\nUnknown=keep me\r\nWeight=150\r\n\r\n"
         "; next section\r\n[Color]\r\nView LW=12\r\njunk line without equals\r\n"},
        {"new section at the end", "Fat Warning", "Percent", 20,
         original + "\r\n[Fat Warning]\r\nPercent=20\r\n"},
    };
    for (const Case& c : cases) {
        WriteText(Path(), original);
        CProfileFile profile(Path());
        ASSERT_TRUE(profile.WriteProfileInt(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadText(Path()), c.expected) << c.name;
        // The default of -5 is none of the written values, so a write that could not be found
        // again would fail here.
        EXPECT_EQ(profile.GetProfileInt(c.section, c.key, -5), c.value) << c.name;
    }
}

TEST_F(ProfileFileTest, NewKeyAfterALastLineWithoutLineEnd)
{
    // Without a line end added first, the new key would run on from the old value as "3Other=1".
    WriteText(Path(), "[Chartoria]\nNutrient=3");
    CProfileFile profile(Path());
    ASSERT_TRUE(profile.WriteProfileInt("Chartoria", "Other", 1));
    EXPECT_EQ(ReadText(Path()), "[Chartoria]\nNutrient=3\nOther=1\n");
}

TEST_F(ProfileFileTest, ValuesAreSixteenBitPatterns)
{
    struct Case
    {
        int written;
        const char* text;
        int read;
    };
    // Only the low 16 bits are kept and they are read as signed: 70000 - 65536 = 4464, and 65535 -
    // 65536 = -1. The text in the file is already the reduced number, so writing 65535 stores
    // "-1".
    const Case cases[] = {
        {-1, "-1", -1},
        {65535, "-1", -1},
        {32768, "-32768", -32768},
        {32767, "32767", 32767},
        {70000, "4464", 4464},
        {-32768, "-32768", -32768},
        {0, "0", 0},
    };
    CProfileFile profile(Path());
    for (const Case& c : cases) {
        ASSERT_TRUE(profile.WriteProfileInt("Color", "View HW", c.written));
        EXPECT_EQ(profile.GetProfileString("Color", "View HW"), c.text) << c.written;
        EXPECT_EQ(profile.GetProfileInt("Color", "View HW", 99), c.read) << c.written;
    }
}

TEST_F(ProfileFileTest, ValueThatIsNotAWholeSixteenBitNumberGivesTheDefault)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Reading is stricter than writing: text outside -32768 to 65535 gives the default rather than
    // wrapping, so "70000" yields 77 although writing 70000 stores 4464. From 32768 upwards, 65536
    // is taken off, which turns "32768" into -32768. Trailing characters, inner blanks and a
    // doubled sign spoil the whole value, and no leading digits are salvaged.
    const Case cases[] = {
        {"abc", 77},  {"", 77},  {"12x", 77}, {"x12", 77},   {"1 2", 77},       {"+-5", 77},
        {"-", 77},    {"+", 77}, {"1.5", 77}, {"70000", 77}, {"-32769", 77},    {"99999999999999999999", 77},
        {" 12 ", 12}, {"+7", 7}, {"-0", 0},   {"65535", -1}, {"32768", -32768}, {"-32768", -32768},
        {"007", 7},
    };
    for (const Case& c : cases) {
        WriteText(Path(), std::string("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(CProfileFile(Path()).GetProfileInt("S", "K", 77), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(ProfileFileTest, CommentsAndSectionLinesAreNeverKeys)
{
    // Three near misses for key K: a commented line, a line with no equals sign, and a header with
    // an equals sign inside its brackets.
    WriteText(Path(), "[S]\n;K=1\nK\n[K=2]\n");
    CProfileFile profile(Path());
    EXPECT_EQ(profile.GetProfileInt("S", "K", -3), -3);
    // Asking for the commented key by its literal name, semicolon included, must not find it
    // either.
    EXPECT_EQ(profile.GetProfileInt("S", ";K", -3), -3);
}

TEST_F(ProfileFileTest, ByteOrderMarkDoesNotHideTheFirstSection)
{
    // These three bytes are the UTF-8 byte order mark. Taken as part of the line, they would keep
    // it from starting with a bracket, and K would belong to no section. The write below must also
    // keep them.
    WriteText(Path(), "\xEF\xBB\xBF[S]\nK=4\n");
    CProfileFile profile(Path());
    EXPECT_EQ(profile.GetProfileInt("S", "K", 0), 4);
    ASSERT_TRUE(profile.WriteProfileInt("S", "K", 5));
    EXPECT_EQ(ReadText(Path()), "\xEF\xBB\xBF[S]\nK=5\n");
}

TEST_F(ProfileFileTest, StringsRoundTripAndCannotBreakTheFileApart)
{
    CProfileFile profile(Path());
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/home/ann/days/monday.qdy"));
    EXPECT_EQ(profile.GetProfileString("recent file list", "file1"), "/home/ann/days/monday.qdy");
    const std::string before = ReadText(Path());

    // A file name with a line break would otherwise smuggle in a section of its own.
    EXPECT_FALSE(profile.WriteProfileString("Recent File List", "File2", "/tmp/x\n[Fat Warning]\nPercent=1"));
    EXPECT_FALSE(profile.WriteProfileString("Recent File List", "File2", "/tmp/x\r"));
    // Reads trim blanks from both ends, so a padded value could not come back as it was given. It
    // is refused rather than silently altered.
    EXPECT_FALSE(profile.WriteProfileString("Recent File List", "File2", " padded "));
    // A bracket in a section name or an equals sign in a key would be taken as the end of that
    // name when read back, so the entry could not be found under the name it was written with.
    EXPECT_FALSE(profile.WriteProfileString("Bad]Section", "File2", "x"));
    EXPECT_FALSE(profile.WriteProfileString("Recent File List", "Key=Value", "x"));
    EXPECT_FALSE(profile.WriteProfileString("Recent File List", "", "x"));
    EXPECT_FALSE(profile.WriteProfileString("", "File2", "x"));
    EXPECT_EQ(ReadText(Path()), before);

    // An empty value is a real value: the string read returns "" even when a default is given,
    // unlike a missing key.
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File2", ""));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2"), "");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", "default"), "");
}

TEST_F(ProfileFileTest, DeleteRemovesOnlyTheKeyLine)
{
    // A repeat of the key would otherwise come to light once the first line has gone.
    WriteText(Path(), "[S]\r\nA=1\r\nB=2\r\n a = 3\r\n; note\r\n[T]\r\nA=4\r\n");
    CProfileFile profile(Path());
    // Both "A=1" and the later " a = 3" go, while the A in section T stays.
    EXPECT_TRUE(profile.DeleteProfileKey("s", "a"));
    EXPECT_EQ(ReadText(Path()), "[S]\r\nB=2\r\n; note\r\n[T]\r\nA=4\r\n");
    EXPECT_EQ(profile.GetProfileString("S", "A"), std::nullopt);
    // Deleting what is not there counts as success and leaves the file byte for byte as it was. An
    // absent file is not created for it.
    EXPECT_TRUE(profile.DeleteProfileKey("S", "missing"));
    EXPECT_TRUE(profile.DeleteProfileKey("Missing", "B"));
    EXPECT_EQ(ReadText(Path()), "[S]\r\nB=2\r\n; note\r\n[T]\r\nA=4\r\n");
    EXPECT_TRUE(CProfileFile(Path("absent.ini")).DeleteProfileKey("S", "B"));
    EXPECT_FALSE(fs::exists(Path("absent.ini")));
}

TEST_F(ProfileFileTest, SeveralKeysWrittenTogetherEndAsSeparateWritesWould)
{
    WriteText(
        Path(),
        "[Recent File List]\r\nFile1=/a.qdy\r\nFile2=/b.qdy\r\nFile3=/c.qdy\r\n[Color]\r\nView LW=5\r\n");
    CProfileFile profile(Path());
    // One call mixes a changed value, an unchanged one, a removal, and the removal of a key that
    // does not exist. A change without a value means delete.
    EXPECT_TRUE(profile.WriteProfileKeys(
        " recent file list ",
        {{"File1", "/new.qdy"}, {"File2", "/b.qdy"}, {"File3", std::nullopt}, {"File4", std::nullopt}}));
    EXPECT_EQ(ReadText(Path()),
              "[Recent File List]\r\nFile1=/new.qdy\r\nFile2=/b.qdy\r\n[Color]\r\nView LW=5\r\n");

    // A refused change is left out, the others are still made, and the call says so.
    EXPECT_FALSE(
        profile.WriteProfileKeys("Color", {{"View HW", "1\n[Evil]"}, {"View LW", "-1"}, {"View HW", "7"}}));
    EXPECT_EQ(profile.GetProfileInt("Color", "View LW", 0), -1);
    EXPECT_EQ(profile.GetProfileInt("Color", "View HW", 0), 7);
    EXPECT_EQ(profile.GetProfileInt("Evil", "x", 3), 3);
    // This count must come before the "sub" folder is made below, which would add a second entry.
    EXPECT_EQ(FolderNames(m_dir).size(), 1u) << "no temporary file is left";

    // A new section and file are made as by single writes.
    CProfileFile fresh(Path("sub/new.ini"));
    EXPECT_TRUE(fresh.WriteProfileKeys("S", {{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(ReadText(Path("sub/new.ini")), "[S]\nA=1\nB=2\n");
}

TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    // A folder that cannot be made, because a regular file stands where it should be.
    WriteText(Path("plain"), "not a folder");
    CProfileFile underFile(Path("plain") / "VYT.INI");
    EXPECT_FALSE(underFile.WriteProfileInt("S", "K", 1));
    EXPECT_EQ(underFile.GetProfileInt("S", "K", 8), 8);

    // A path so long that no temporary file can be made beside it: the old contents must survive. (Any name
    // a folder takes has room for a temporary beside it, cut short if need be; only the path can be too
    // long.)
    const fs::path longName = testsupport::MakeDeepFolder(m_dir, PATH_MAX - 1 - 1 - 7) / "VYT.INI";
    WriteText(longName, "[S]\nK=3\n");
    CProfileFile longProfile(longName);
    EXPECT_FALSE(longProfile.WriteProfileInt("S", "K", 4));
    EXPECT_EQ(ReadText(longName), "[S]\nK=3\n");

    // A folder in the file's place: the rename fails and the temporary must be cleaned away.
    fs::create_directory(Path("VYT.INI"));
    CProfileFile folderProfile(Path("VYT.INI"));
    EXPECT_FALSE(folderProfile.WriteProfileInt("S", "K", 4));
    EXPECT_TRUE(fs::is_directory(Path("VYT.INI")));
    EXPECT_EQ(FolderNames(m_dir).size(), 3u) << "plain, the deep folders and the folder, nothing else";
    EXPECT_EQ(FolderNames(longName.parent_path()).size(), 1u) << "the long-pathed file, nothing else";
}

TEST_F(ProfileFileTest, WriteKeepsTheFileModeAndALinkInPlace)
{
    WriteText(Path("real.ini"), "[S]\nK=1\n");
    fs::permissions(Path("real.ini"), fs::perms::owner_read | fs::perms::owner_write);
    // Renaming a new file over the link's own path would replace the link with a regular file, so
    // the write has to land on the file the link points to.
    fs::create_symlink(Path("real.ini"), Path("link.ini"));
    CProfileFile profile(Path("link.ini"));
    ASSERT_TRUE(profile.WriteProfileInt("S", "K", 2));
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadText(Path("real.ini")), "[S]\nK=2\n");
    EXPECT_EQ(fs::status(Path("real.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A new file is made as any new file is, 0666 less the umask.
    for (const mode_t mask : {mode_t{077}, mode_t{022}}) {
        const mode_t saved = ::umask(mask);
        const fs::path fresh = Path("fresh" + std::to_string(mask) + ".ini");
        // The result is kept and checked only after the umask is restored, because a failed ASSERT
        // returns from the test at once and the umask belongs to the whole process.
        const bool bWritten = CProfileFile(fresh).WriteProfileInt("S", "K", 1);
        ::umask(saved);
        ASSERT_TRUE(bWritten);
        // The struct keyword is needed, since plain stat also names the function called below.
        struct stat st
        {
        };
        ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
        // st_mode also holds the file type; the mask 07777 leaves just the permission and special
        // bits.
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask) << "umask " << mask;
    }
}

TEST_F(ProfileFileTest, UnreadableFileGivesDefaults)
{
    // A folder, or a FIFO that would block a careless reader, in the file's place.
    fs::create_directory(Path("dir.ini"));
    EXPECT_EQ(CProfileFile(Path("dir.ini")).GetProfileInt("S", "K", 6), 6);
    // An ordinary open of a FIFO for reading waits until some writer opens it. Nothing here ever
    // does, so a blocking read would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(Path("fifo.ini").c_str(), 0600), 0);
    CProfileFile fifo(Path("fifo.ini"));
    EXPECT_EQ(fifo.GetProfileInt("S", "K", 6), 6);
    EXPECT_FALSE(fifo.WriteProfileInt("S", "K", 1)) << "an unreadable file must not be replaced";
}

// Sets or unsets one environment variable for the length of a scope and then restores what was
// there. A variable that was unset before is unset again, not left empty. Nested objects for the
// same name unwind correctly because destructors run in reverse order.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied into a string before the change, as setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after something else had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. String literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ProfileFileDefaultPath, FollowsTheUsersConfigFolder)
{
    ScopedEnv home("HOME", "/home/ann");
    struct Case
    {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute XDG_CONFIG_HOME is followed. Unset, empty and relative values all fall back
    // to .config under HOME.
    const Case cases[] = {
        {"/cfg", "/cfg/VYT.INI"},
        {nullptr, "/home/ann/.config/VYT.INI"},
        {"", "/home/ann/.config/VYT.INI"},
        {"relative/dir", "/home/ann/.config/VYT.INI"},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the surrounding environment
        // and not from the case before it.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(CProfileFile::DefaultPath(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(ProfileFileTest, AppProfileUsesTheChosenPath)
{
    // Held by value, so it still names the earlier path after the application's path is changed.
    const fs::path saved = AppProfile().GetPath();
    SetAppProfilePath(Path());
    EXPECT_EQ(&AppProfile(), &AppProfile());
    EXPECT_EQ(AppProfile().GetPath(), Path());
    ASSERT_TRUE(AppProfile().WriteProfileInt("Fat Warning", "Percent", 45));
    // A separate object reads the path afresh, which proves that the write reached the disk and
    // not merely the shared object.
    EXPECT_EQ(CProfileFile(Path()).GetProfileInt("Fat Warning", "Percent", 30), 45);
    SetAppProfilePath(saved);
}

} // namespace
