/*
 * Checks how the program registers itself as the handler of its file type on a freedesktop
 * desktop. The first tests work on text alone: an Exec value is built and parsed back to its
 * arguments, and a default application is merged into the contents of a mimeapps.list. The
 * RegistrationTest cases then run the whole registration against data and config folders inside a
 * temporary directory and compare the files and the reported changes. One test reads the folder
 * settings from the environment, and the last runs the desktop's own MIME tool where it is
 * installed.
 */
#include "app/ShellRegistration.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Undoes a desktop entry's Exec= value the way a desktop reads it: string escapes first, then the quoting
// rules of arguments, then %% to %. Returns the arguments, or a single "ERROR" for a malformed value.
QStringList SplitExec(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Undoes the string escapes in a first pass, so the quoting pass sees the text a desktop
        // would see. A doubled backslash becomes one, and a backslash at the very end is kept as
        // it stands.
        if (value[i] == '\\' && i + 1 < value.size()) {
            QChar n = value[++i];
            unescaped += n == 's' ? QChar(' ') : n == 't' ? QChar('\t') : n == 'n' ? QChar('\n') : n;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    // The second flag records that an argument has begun, even if it has no characters yet. An
    // empty pair of quotes therefore counts as an argument, while a run of spaces adds none.
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        QChar c = unescaped[i];
        if (inQuotes) {
            if (c == '\\') {
                // Inside quotes a backslash may stand only before a double quote, backtick, dollar
                // sign or another backslash; anything else makes the value malformed.
                if (i + 1 >= unescaped.size() || !QStringLiteral("\"`$\\").contains(unescaped[i + 1]))
                    return {"ERROR"};
                current += unescaped[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else if (QStringLiteral("`$").contains(c)) {
                return {"ERROR"}; // must be escaped inside quotes
            } else {
                current += c;
            }
        } else if (c == ' ') {
            if (any)
                args.append(current);
            current.clear();
            any = false;
            // Skips the line below that marks an argument as begun, since a space between
            // arguments does not start one.
            continue;
        } else if (c == '"') {
            inQuotes = true;
        } else if (QStringLiteral("\t\n'\\><~|&;$*?#()`").contains(c)) {
            return {"ERROR"}; // reserved outside quotes
        } else {
            current += c;
        }
        any = true;
    }
    if (inQuotes)
        return {"ERROR"};
    if (any)
        args.append(current);
    for (QString& arg : args) {
        // A lone %f is the placeholder for the file to open and stays as it is; percent signs
        // elsewhere are treated as text.
        if (arg == "%f")
            continue;
        // The pattern also matches the second sign of a correct pair, as at the end of "100%%", so
        // arguments holding a pair are exempt. That argument then becomes "100%".
        if (arg.contains(QRegularExpression("%[^%]|%$")) && !arg.contains("%%"))
            return {"ERROR"};
        arg.replace("%%", "%");
    }
    return args;
}

// Returns the text after the first line that starts with "Exec=", or an empty array if there is
// none.
QByteArray ExecLine(const QByteArray& entry)
{
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return line.mid(5);
    return {};
}

// A round trip: each path goes into a desktop entry and its Exec line is parsed back, which must
// give exactly the path and %f. The path that itself contains "%f %u" shows that percent signs in
// a path are doubled, so they return as text and not as placeholders.
TEST(ShellRegistration, ExecKeepsAnyPathOneArgument)
{
    const QString paths[] = {
        "/usr/bin/vyt",
        "/opt/Quorvanta Gravidel/vyt",
        "/home/a/\"quoted\"/vyt",
        "/home/a/$HOME/`id`/vyt",
        "/home/a/back\\slash/vyt",
        "/home/a/100%/vyt %f %u",
        "/home/a/;&|<>~*?#()'/vyt",
        "/home/a/Gr\u00FC\u00DFe/vyt",
    };
    for (const QString& path : paths) {
        std::optional<QByteArray> entry = MakeDesktopEntry(path);
        ASSERT_TRUE(entry.has_value()) << path.toStdString();
        QStringList args = SplitExec(QString::fromUtf8(ExecLine(*entry)));
        EXPECT_EQ(args, (QStringList{path, "%f"})) << ExecLine(*entry).toStdString();
    }
    // Quotes are expected even around a path that would not need them.
    EXPECT_EQ(QuoteExecArgument("/usr/bin/vyt"), QString("\"/usr/bin/vyt\""));
    // A line break or other control character cannot be carried safely: no entry rather than a wrong one.
    for (const QString& bad : {QString("/a\nExec=evil"), QString("/a\rb"), QString("/a\x01"), QString()})
        EXPECT_FALSE(MakeDesktopEntry(bad).has_value()) << bad.toStdString();
}

struct MimeAppsCase
{
    const char* name;
    QByteArray before;
    // No value means that the existing contents need no change, which is different from an empty
    // file.
    std::optional<QByteArray> after;
};

// Each case gives the file's contents before and after. A new line goes into an existing [Default
// Applications] section, or else into a section added at the end, and the rest of the text must
// stay as it was.
TEST(ShellRegistration, DefaultApplicationOnlyWhenTheTypeHasNone)
{
    const QByteArray ours = "application/x-quorvanta-day=quorvanta-gravidel.desktop;";
    const MimeAppsCase cases[] = {
        {"no file", "", "[Default Applications]\n" + ours + "\n"},
        {"other section only", "[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n" + ours + "\n"},
        {"no final newline", "[Added Associations]\nx=y;",
         "[Added Associations]\nx=y;\n\n[Default Applications]\n" + ours + "\n"},
        {"into the section, before its blank line",
         "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\n\n[Added "
         "Associations]\nimage/png=gimp.desktop;\n",
         "# mine\n[Default Applications]\ntext/plain=gedit.desktop;\n" + ours +
             "\n\n[Added Associations]\nimage/png=gimp.desktop;\n"},
        {"empty section", "[Default Applications]\n[Removed Associations]\n",
         "[Default Applications]\n" + ours + "\n[Removed Associations]\n"},
        {"CR LF kept", "[Default Applications]\r\ntext/plain=gedit.desktop;\r\n",
         "[Default Applications]\r\ntext/plain=gedit.desktop;\r\n" + ours + "\r\n"},
        {"empty value names nothing", "[Default Applications]\napplication/x-quorvanta-day=\nb=c;\n",
         "[Default Applications]\n" + ours + "\nb=c;\n"},
        {"only associated elsewhere", "[Added Associations]\napplication/x-quorvanta-day=other.desktop;\n",
         "[Added Associations]\napplication/x-quorvanta-day=other.desktop;\n\n[Default Applications]\n" +
             ours + "\n"},
        {"existing default", "[Default Applications]\napplication/x-quorvanta-day=other.desktop;\n",
         std::nullopt},
        {"existing default in other case",
         "[Default Applications]\nApplication/X-Quorvanta-Day = other.desktop\n", std::nullopt},
        {"existing default in a repeated section",
         "[Default Applications]\na=b;\n[Added Associations]\n[Default Applications]\n"
         "application/x-quorvanta-day=o.desktop\n",
         std::nullopt},
    };
    for (const MimeAppsCase& c : cases)
        EXPECT_EQ(AddDefaultApplication(c.before, DAY_MIME_TYPE, DESKTOP_ENTRY_NAME), c.after) << c.name;
}

class RegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // The path contains a space, so the Exec line is only right if it is quoted. The tests use
        // it as text and run no program from it.
        m_place.strExePath = "/opt/Quorvanta Gravidel/vyt";
        m_place.strDataHome = m_tmp.filePath("data");
        m_place.strConfigHome = m_tmp.filePath("config");
        // The external MIME tool stays off by default, so the tests see only files written by the
        // registration itself.
        m_place.bUpdateMimeDatabase = false;
    }

    // The marker text keeps a file that cannot be opened apart from one that is empty.
    QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QString DesktopFile() const { return m_place.strDataHome + "/applications/quorvanta-gravidel.desktop"; }
    QString MimeFile() const { return m_place.strDataHome + "/mime/packages/quorvanta-gravidel.xml"; }
    QString MimeApps() const { return m_place.strConfigHome + "/mimeapps.list"; }

    QTemporaryDir m_tmp;
    CShellRegistrationPlace m_place;
};

// Three runs over the same folders: the first writes every file, the second must leave all of them
// alone, and the third has a changed program path.
TEST_F(RegistrationTest, FirstRunWritesEverythingAndTheSecondNothing)
{
    CShellRegistrationResult first = RegisterShellTypes(m_place);
    ASSERT_TRUE(first.bOk) << first.strError.toStdString();
    const QStringList expected = {
        DesktopFile(),
        MimeFile(),
        m_place.strDataHome + "/icons/hicolor/scalable/apps/quorvanta-gravidel.svg",
        m_place.strDataHome + "/icons/hicolor/scalable/mimetypes/application-x-quorvanta-day.svg",
        MimeApps(),
    };
    // The comparison includes the order, so the files must be reported in the sequence listed
    // above.
    EXPECT_EQ(first.changedFiles, expected);

    QByteArray entry = Read(DesktopFile());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Quorvanta Gravidel/vyt\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-quorvanta-day;\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    QByteArray mime = Read(MimeFile());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-quorvanta-day\">"));
    EXPECT_TRUE(mime.contains("<comment>Quorvanta 2.1 File</comment>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.qdy\"/>"));
    EXPECT_TRUE(Read(expected[2]).contains("<svg"));
    EXPECT_EQ(Read(MimeApps()),
              "[Default Applications]\napplication/x-quorvanta-day=quorvanta-gravidel.desktop;\n");

    QList<QByteArray> before;
    QList<QDateTime> times;
    for (const QString& path : expected) {
        before.append(Read(path));
        // Equal contents would not reveal a file rewritten with the same bytes, so the
        // modification times are compared as well.
        times.append(QFileInfo(path).lastModified());
    }
    CShellRegistrationResult second = RegisterShellTypes(m_place);
    EXPECT_TRUE(second.bOk);
    EXPECT_TRUE(second.changedFiles.isEmpty()) << second.changedFiles.join(' ').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Read(expected[i]), before[i]) << expected[i].toStdString();
        EXPECT_EQ(QFileInfo(expected[i]).lastModified(), times[i]) << expected[i].toStdString();
    }

    // A moved program rewrites its entry and nothing else.
    m_place.strExePath = "/usr/local/bin/vyt";
    CShellRegistrationResult moved = RegisterShellTypes(m_place);
    // Only the desktop entry contains the program's path. The default in mimeapps.list names the
    // entry's file, so it stays valid after a move.
    EXPECT_EQ(moved.changedFiles, QStringList{DesktopFile()});
    EXPECT_TRUE(Read(DesktopFile()).contains("\nExec=\"/usr/local/bin/vyt\" %f\n"));
}

TEST_F(RegistrationTest, KeepsTheUsersDefaultAndHerOtherLines)
{
    // Another program is already the default here, and the carriage returns and the comment would
    // reveal any rewriting, because the file is compared byte for byte.
    const QByteArray mine =
        "# my choices\r\n[Default Applications]\r\napplication/x-quorvanta-day=other.desktop\r\n"
        "text/plain=gedit.desktop;\r\n\r\n[Added Associations]\r\nimage/png=gimp.desktop;\r\n";
    ASSERT_TRUE(QDir().mkpath(m_place.strConfigHome));
    QFile file(MimeApps());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mine);
    file.close();
    CShellRegistrationResult result = RegisterShellTypes(m_place);
    // Leaving the user's choice in place counts as success, not as an error.
    EXPECT_TRUE(result.bOk);
    EXPECT_FALSE(result.changedFiles.contains(MimeApps()));
    EXPECT_EQ(Read(MimeApps()), mine);
}

// People who keep their settings elsewhere may link this file. The new default has to reach the
// link's target while the link stays a link, which replacing the file by a rename would break.
TEST_F(RegistrationTest, FollowsALinkedMimeAppsList)
{
    ASSERT_TRUE(QDir().mkpath(m_place.strConfigHome));
    QString real = m_tmp.filePath("dotfiles-mimeapps.list");
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Added Associations]\n");
    file.close();
    ASSERT_TRUE(QFile::link(real, MimeApps()));
    EXPECT_TRUE(RegisterShellTypes(m_place).bOk);
    EXPECT_TRUE(QFileInfo(MimeApps()).isSymLink());
    EXPECT_TRUE(Read(real).contains("application/x-quorvanta-day=quorvanta-gravidel.desktop;"));
}

TEST_F(RegistrationTest, ReportsWhatItCannotWriteAndGoesOn)
{
    // A regular file where the data folder should be: nothing under it can be made.
    QFile blocker(m_place.strDataHome);
    // Opening for writing creates the file, and its content does not matter.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CShellRegistrationResult result = RegisterShellTypes(m_place);
    EXPECT_FALSE(result.bOk);
    EXPECT_FALSE(result.strError.isEmpty());
    EXPECT_TRUE(result.changedFiles.isEmpty()) << result.changedFiles.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(MimeApps())); // no default for an entry that could not be written

    // A relative data folder is refused as well, since its meaning would depend on the current
    // directory.
    m_place.strDataHome = "relative/data";
    EXPECT_FALSE(RegisterShellTypes(m_place).bOk);
    // A fresh, usable folder makes the line break in the program path the only reason left for
    // this run to fail.
    m_place.strDataHome = m_tmp.filePath("data2");
    m_place.strExePath = "/bad\npath";
    CShellRegistrationResult badPath = RegisterShellTypes(m_place);
    EXPECT_FALSE(badPath.bOk);
    EXPECT_FALSE(QFileInfo::exists(m_place.strDataHome + "/applications/quorvanta-gravidel.desktop"));
    // Still missing after three failed runs, so no default ever pointed at an entry that was not
    // written.
    EXPECT_FALSE(QFileInfo::exists(MimeApps()));
}

TEST(ShellRegistration, FoldersFollowTheEnvironment)
{
    // The environment is shared by the whole test process, so both values are kept and put back at
    // the end.
    QByteArray savedData = qgetenv("XDG_DATA_HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "/x/data");
    qputenv("XDG_CONFIG_HOME", "/x/config");
    EXPECT_EQ(XdgDataHome(), "/x/data");
    EXPECT_EQ(XdgConfigHome(), "/x/config");
    // A relative setting is ignored, as the base-directory rules ask.
    qputenv("XDG_DATA_HOME", "rel");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(XdgDataHome(), QDir::homePath() + "/.local/share");
    EXPECT_EQ(XdgConfigHome(), QDir::homePath() + "/.config");
    qputenv("XDG_DATA_HOME", savedData);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    // qgetenv gives an empty array for an unset variable, so an empty saved value is put back by
    // removing the variable.
    if (savedData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    if (savedConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace

namespace {

// The desktop's own tool must accept the MIME package: it compiles it into the type's entry and the globs.
TEST_F(RegistrationTest, MimeDatabaseToolAcceptsThePackage)
{
    // The tool belongs to the desktop and may be absent on a build machine, where the test is
    // skipped instead of failing.
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    m_place.bUpdateMimeDatabase = true;
    ASSERT_TRUE(RegisterShellTypes(m_place).bOk);
    const QString compiled = m_place.strDataHome + "/mime/application/x-quorvanta-day.xml";
    const QString globs = m_place.strDataHome + "/mime/globs2";
    // The test does not count on the tool having finished when the registration returns. It looks
    // for both output files every 20 milliseconds for up to 20 seconds. Running out of time is no
    // failure in itself, but Read then returns its marker text and the checks below fail.
    QDeadlineTimer deadline(20000);
    while (!(QFileInfo::exists(compiled) && QFileInfo::exists(m_place.strDataHome + "/mime/mime.cache")) &&
           !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(Read(compiled).contains("Quorvanta 2.1 File"));
    // Lines in globs2 begin with a weight, which the check leaves out by looking only for the type
    // and its pattern.
    EXPECT_TRUE(Read(globs).contains("application/x-quorvanta-day:*.qdy"));
}

} // namespace
