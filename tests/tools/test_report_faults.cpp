// vyt-report's exit statuses and messages, and what it leaves behind when an input or the output fails.

#include "support/Unprivileged.h"
#include "tests/tools/report_days.h"

#include <string>
#include <vector>

namespace report_test {
namespace {

// Shares the day files of ReportDaysTest and adds a listing of the test's folder, which the output
// test compares before and after a run to find left-over files.
class ReportFaultTest : public ReportDaysTest
{
protected:
    // The call needs its namespace: inside the class the plain name finds this member, which takes
    // no argument.
    std::vector<std::string> FolderNames() const { return testsupport::FolderNames(m_dir); }
};

// Status 2 stands for a command line that is refused, 1 for a day file that cannot be read, and 0
// for success.
TEST_F(ReportFaultTest, ExitStatusSaysWhatWentWrong)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        const char* err; // the whole of standard error
    };
    // The second row takes values at the limits (age 20, weight 210, activity 10, fat warning 0);
    // later rows step just outside, such as 19 and 211. "-5" must be read as the value of
    // --fat-warning, not as an unknown option. "monday.QDY" does not exist, so it is refused for
    // its name alone, in capitals too, and "--help --bogus" shows that a bad option wins over the
    // help.
    const Case cases[] = {
        {{"example45.qdy"}, 0, ""},
        {{"--format", "csv", "--paper=a4", "--age=20", "--weight", "210", "--activity", "10", "--lactating",
          "--fat-warning", "0", "--", "example45.qdy"},
         0,
         ""},
        {{}, 2, "vyt-report: no day file named (see vyt-report --help)\n"},
        {{"--format", "xml", "example45.qdy"},
         2,
         "vyt-report: --format must be text, csv, json or pdf, not \"xml\" (see vyt-report --help)\n"},
        {{"--format"}, 2, "vyt-report: --format needs a value (see vyt-report --help)\n"},
        {{"--paper", "b5", "example45.qdy"},
         2,
         "vyt-report: --paper must be letter or a4, not \"b5\" (see vyt-report --help)\n"},
        {{"--age", "19", "example45.qdy"},
         2,
         "vyt-report: --age must be a whole number of years from 20 to 50, not \"19\" (see vyt-report "
         "--help)\n"},
        {{"--weight=211", "example45.qdy"},
         2,
         "vyt-report: --weight must be a whole number of pounds from 100 to 210, not \"211\" (see vyt-report "
         "--help)\n"},
        {{"--activity", "0", "example45.qdy"},
         2,
         "vyt-report: --activity must be a whole number of level from 1 to 10, not \"0\" (see vyt-report "
         "--help)\n"},
        {{"--fat-warning", "-5", "example45.qdy"},
         2,
         "vyt-report: --fat-warning must be a whole number of percent from 0 to 99, not \"-5\" (see "
         "vyt-report "
         "--help)\n"},
        {{"--age", "30x", "example45.qdy"},
         2,
         "vyt-report: --age must be a whole number of years from 20 to 50, not \"30x\" (see vyt-report "
         "--help)\n"},
        {{"--pregnant", "--lactating", "example45.qdy"},
         2,
         "vyt-report: --pregnant and --lactating exclude each other (see vyt-report --help)\n"},
        {{"--age", "30", "--age", "31", "example45.qdy"},
         2,
         "vyt-report: --age given twice (see vyt-report --help)\n"},
        {{"--pregnant=1", "example45.qdy"},
         2,
         "vyt-report: --pregnant takes no value (see vyt-report --help)\n"},
        {{"--colour", "example45.qdy"}, 2, "vyt-report: unknown option --colour (see vyt-report --help)\n"},
        {{"-x", "example45.qdy"}, 2, "vyt-report: unknown option -x (see vyt-report --help)\n"},
        {{"missing.qdy"},
         1,
         "vyt-report: missing.qdy: Cannot find this file. Please verify that the correct path and file name "
         "are "
         "given.\n"},
        {{"damaged.qdy"}, 1, "vyt-report: damaged.qdy: Unexpected file format.\n"},
        {{"--format", "csv", "--output", "monday.QDY", "example45.qdy"},
         2,
         "vyt-report: --output monday.QDY is a day file: a report never replaces one (see vyt-report "
         "--help)\n"},
        {{"--output", "./marked.qdy", "marked.qdy"},
         2,
         "vyt-report: --output ./marked.qdy is a day file: a report never replaces one (see vyt-report "
         "--help)\n"},
        {{"--version"}, 0, ""},
        {{"--help", "--bogus"}, 2, "vyt-report: unknown option --bogus (see vyt-report --help)\n"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        // Names the failing row by its arguments; the row without arguments gives an empty trace.
        SCOPED_TRACE(joined);
        const SRun run = Report(c.args);
        EXPECT_EQ(run.status, c.status);
        // Compared whole, so a stray warning fails the successful rows too.
        EXPECT_EQ(run.err, c.err);
        // A refused command line must print nothing where a report would go, since a caller may be
        // redirecting it to a file.
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST_F(ReportFaultTest, HelpNamesEveryOption)
{
    const SRun run = Report({"--help"});
    EXPECT_EQ(run.status, 0);
    // Each text is searched for by itself, so the help may change its order and layout, but not
    // the way an option and its values are spelled.
    for (const char* option : {"--format text|csv|json|pdf", "--output FILE", "--paper letter|a4",
                               "--age YEARS", "--weight LBS", "--activity 1-10", "--pregnant", "--lactating",
                               "--fat-warning PERCENT", "--help", "--version", "DAY.qdy"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST_F(ReportFaultTest, ADamagedDayAmongGoodOnesIsNamedAndTheOthersStillReported)
{
    for (const char* format : {"text", "csv", "json"}) {
        SCOPED_TRACE(format);
        // The bad files stand between the good ones, so the tool has to go on after a failure to
        // reach marked.qdy.
        const SRun run =
            Report({"--format", format, "example45.qdy", "damaged.qdy", "missing.qdy", "marked.qdy"});
        EXPECT_EQ(run.status, 1);
        // The messages come in the order of the arguments: damaged.qdy before missing.qdy.
        EXPECT_EQ(run.err,
                  "vyt-report: damaged.qdy: Unexpected file format.\n"
                  "vyt-report: missing.qdy: Cannot find this file. Please verify that the correct path "
                  "and file name are given.\n");
        EXPECT_NE(run.out.find("example45.qdy"), std::string::npos);
        EXPECT_NE(run.out.find("marked.qdy"), std::string::npos);
        // The failed day belongs on standard error alone; the report itself must not mention it.
        EXPECT_EQ(run.out.find("damaged.qdy"), std::string::npos);
        // The good days alone give the same report.
        EXPECT_EQ(run.out, Report({"--format", format, "example45.qdy", "marked.qdy"}).out);
    }
}

TEST_F(ReportFaultTest, AnUnreadableDayIsNamedAndTheOthersStillReported)
{
    // A copy is locked, so that example45.qdy stays readable.
    std::filesystem::copy_file(m_dir / "example45.qdy", m_dir / "locked.qdy");
    std::filesystem::permissions(m_dir / "locked.qdy", std::filesystem::perms::none);
    // The temporary folder is open to its owner alone, so "nobody" must own it to get in.
    // locked.qdy is not given away, and its empty mode shuts out its owner as well when the tests
    // run as an ordinary user.
    testsupport::GiveToUnprivileged({m_dir});
    // As an ordinary user: the superuser reads any file.
    const std::string report = testsupport::UnprivilegedReport([this] {
        const SRun run = Report({"--format", "csv", "locked.qdy", "marked.qdy"});
        // Status, messages and report are joined because one string is all that comes back from
        // the child.
        return std::to_string(run.status) + "\n" + run.err + run.out;
    });
    // The expected report is made here from marked.qdy alone, so any trace of the locked day in
    // the output fails. "child failed" cannot match either, so a child that keeps its rights does
    // not pass unnoticed.
    EXPECT_EQ(report, "1\nvyt-report: Unable to read from locked.qdy, it is opened by someone else.\n" +
                          Report({"--format", "csv", "marked.qdy"}).out);
}

TEST_F(ReportFaultTest, OutputReplacesTheFileOnlyWithACompleteReport)
{
    WriteText(m_dir / "report.csv", "old report\n");
    // Taken after report.csv exists, so a clean replacement leaves the list unchanged.
    const auto names = FolderNames();

    // A complete report replaces the old one; nothing else appears in the folder.
    SRun run = Report({"--format", "csv", "--output", "report.csv", "example45.qdy"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The file must hold the same bytes that standard output would have received.
    EXPECT_EQ(ReadText(m_dir / "report.csv"), Report({"--format", "csv", "example45.qdy"}).out);
    EXPECT_EQ(FolderNames(), names);

    // No day readable: the old file stays.
    WriteText(m_dir / "report.csv", "old report\n");
    run = Report({"--format", "csv", "--output", "report.csv", "damaged.qdy"});
    EXPECT_EQ(run.status, 1);
    // The day fails before there is anything to report, so the output file must not have been
    // emptied in advance.
    EXPECT_EQ(ReadText(m_dir / "report.csv"), "old report\n");

    // An output that cannot be written: a message naming it, and no file, partial or temporary, left; a
    // read-only file stays as it was.
    std::filesystem::create_directory(m_dir / "folder.csv");
    WriteText(m_dir / "read-only.csv", "old report\n");
    std::filesystem::permissions(m_dir / "read-only.csv", std::filesystem::perms::owner_read);
    // Three ways to fail: the target is a folder, its parent folder is missing, or the file is
    // read-only. These runs stay in this process's user, so the read-only file must be refused to
    // the superuser as well.
    for (const char* target : {"folder.csv", "no-such-folder/report.csv", "read-only.csv"}) {
        SCOPED_TRACE(target);
        run = Report({"--format", "csv", "--output", target, "example45.qdy"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
        // The first line break is the last character, so the message is exactly one line. Empty
        // text would pass here, as npos equals 0 - 1, but the search for the target above rules
        // that out.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "folder.csv"));
    EXPECT_EQ(ReadText(m_dir / "read-only.csv"), "old report\n");
    // The two targets made above are the whole difference allowed: no-such-folder must not have
    // been created. They are sorted in because FolderNames returns sorted names, with folder.csv
    // between example45.qdy and marked.qdy.
    auto withTargets = names;
    withTargets.push_back("folder.csv");
    withTargets.push_back("read-only.csv");
    std::sort(withTargets.begin(), withTargets.end());
    EXPECT_EQ(FolderNames(), withTargets);
}

TEST_F(ReportFaultTest, AClosedPipeEndsQuietlyAndAFullDiskWithAMessage)
{
    SRun run = Report({"example45.qdy", "marked.qdy"}, StdOut::ClosedPipe);
    // The tool must end by itself: death by SIGPIPE, signal 13, would show as 141 (128 + 13).
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");

    // Every write to /dev/full fails for lack of space, which unlike a reader that has gone away
    // must be reported.
    run = Report({"example45.qdy"}, StdOut::DevFull);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vyt-report: cannot write the report: No space left on device\n");
}

TEST_F(ReportFaultTest, TheSettingsFileIsNeverWritten)
{
    // The CRLF line ends and the comment line would show up a rewrite that merely tidied the file.
    const std::string settings =
        "[Caloric Need]\r\nAge=35\r\n; kept as it is\r\n[Fat Warning]\r\nPercent=25\r\n";
    WriteSettings(settings);
    // The time catches a rewrite with identical bytes, which comparing the text would miss.
    const auto before = std::filesystem::last_write_time(m_dir / "config" / "VYT.INI");
    // The options differ from the file, age 40 against 35 and fat warning 10 against 25, so saving
    // them would change it.
    EXPECT_EQ(Report({"--age", "40", "--fat-warning", "10", "--pregnant", "example45.qdy"}).status, 0);
    EXPECT_EQ(ReadText(m_dir / "config" / "VYT.INI"), settings);
    EXPECT_EQ(std::filesystem::last_write_time(m_dir / "config" / "VYT.INI"), before);

    // Without a settings file none is created.
    std::filesystem::remove(m_dir / "config" / "VYT.INI");
    EXPECT_EQ(Report({"--age", "40", "example45.qdy"}).status, 0);
    // The folder must be empty, which rules out a temporary file as well as a new VYT.INI.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "config"));
}

} // namespace
} // namespace report_test
