/*
 * Registers the program and its day files with a freedesktop desktop, for the current user only.
 * RegisterShellTypes works on the folders in a CShellRegistrationPlace: it writes the desktop
 * entry, the MIME package and the icons, then adds the default application for day files, and last
 * has the MIME cache rebuilt if needed. The texts come from functions that touch no files, and
 * WriteIfChanged puts them on disk, recording changed files and errors in the shared result. Files
 * that already hold the right bytes are left alone, so a repeated run normally changes nothing.
 */
#include "app/ShellRegistration.h"

#include "core/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>
#include <string_view>

namespace {

// The desktop entry names its icon without folder or extension, so this must stay equal to the
// base name of the program's SVG file that RegisterShellTypes installs.
const char* const PROGRAM_ICON = "quorvanta-gravidel";

// An unset, empty or relative value is ignored in favour of the folder under the home directory,
// so the result does not depend on the current directory.
QString EnvFolder(const char* name, const char* fallbackUnderHome)
{
    QString value = qEnvironmentVariable(name);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
}

// The string-value escape of a desktop entry, which a reader undoes before the Exec quoting; the quoted
// argument holds no control characters, so only the backslash needs it.
QString EscapeStringValue(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

// An empty file gives empty bytes and a failure gives nullopt, so callers can tell the two apart.
// Resource paths starting with ":/" work as well. The error is checked after readAll, whose return
// value alone does not show a failed read.
std::optional<QByteArray> ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Writes bytes to path unless it already holds exactly them, through the program's one file writer; a link
// is followed, not replaced.
bool WriteIfChanged(const QString& path, const QByteArray& bytes, CShellRegistrationResult& result)
{
    // From here on the resolved target is compared, written and reported, so changedFiles names
    // the real file and not the link.
    const QString target = QFile::decodeName(
        QByteArray::fromStdString(ResolveWriteTarget(QFile::encodeName(path).toStdString())));
    if (QFileInfo::exists(target)) {
        // A file that exists but cannot be read counts as different, and the write is tried.
        std::optional<QByteArray> current = ReadFile(target);
        if (current && *current == bytes)
            return true;
    }
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).path())) {
        result.strError = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    const CFileWriteResult written = WriteFileAtomically(QFile::encodeName(target).toStdString(),
                                                         std::string_view(bytes.data(), bytes.size()));
    if (!written.Ok()) {
        result.strError = QStringLiteral("cannot write %1: %2")
                              .arg(target, QString::fromLocal8Bit(std::strerror(written.nError)));
        return false;
    }
    // Only real writes are listed; RegisterShellTypes counts on this to tell whether the MIME
    // package changed.
    result.changedFiles.append(target);
    return true;
}

// Works on a copy, for comparing only; the line in the caller's list keeps its spaces and ending.
QByteArray TrimmedLine(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line.trimmed();
}

} // namespace

// Registers the compiled-in resources once, however often it is called. It has to stay outside any
// namespace, because Q_INIT_RESOURCE cannot be used inside one.
void InitDesktopResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(desktop);
        return true;
    }();
    (void)done;
}

QString XdgDataHome()
{
    return EnvFolder("XDG_DATA_HOME", ".local/share");
}

QString XdgConfigHome()
{
    return EnvFolder("XDG_CONFIG_HOME", ".config");
}

// Needs a running QCoreApplication, which supplies the program's path. bUpdateMimeDatabase is left
// at its default.
CShellRegistrationPlace DefaultShellRegistrationPlace()
{
    CShellRegistrationPlace place;
    place.strExePath = QCoreApplication::applicationFilePath();
    place.strDataHome = XdgDataHome();
    place.strConfigHome = XdgConfigHome();
    return place;
}

// Quotes a path for the Exec key in two layers. In /opt/a$b the dollar first gets one backslash,
// and EscapeStringValue then doubles it, giving "/opt/a\\$b"; a folder named 100% becomes 100%%. A
// control character cannot be written this way, so the result is nullopt.
std::optional<QString> QuoteExecArgument(const QString& path)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a lone % would start a field code
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return EscapeStringValue(quoted);
}

std::optional<QByteArray> MakeDesktopEntry(const QString& exePath)
{
    std::optional<QString> exec = QuoteExecArgument(exePath);
    if (!exec || exePath.isEmpty())
        return std::nullopt;
    QByteArray text = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Version=1.0\n"
                      "Name=Quorvanta Gravidel\n"
                      "GenericName=Diet Analysis\n"
                      "Comment=Record a day's meals and rate them for pregnant and nursing women\n";
    // The %f is added after quoting, so its percent sign stays single and the desktop replaces it
    // with the file to open.
    text += "Exec=" + exec->toUtf8() + " %f\n";
    text += QByteArray("Icon=") + PROGRAM_ICON + "\n";
    text += "Terminal=false\n"
            "Categories=Education;Science;MedicalSoftware;\n";
    text += QByteArray("MimeType=") + DAY_MIME_TYPE + ";\n";
    return text;
}

QByteArray MakeMimePackage()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                      "  <mime-type type=\"") +
           DAY_MIME_TYPE +
           "\">\n"
           "    <comment>Quorvanta 2.1 File</comment>\n"
           "    <glob pattern=\"*.qdy\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// Returns the new text of mimeapps.list, or nullopt if some [Default Applications] section already
// names an application for the type. An entry with an empty value is filled in; otherwise the line
// joins the first such section, or a new section at the end.
std::optional<QByteArray> AddDefaultApplication(const QByteArray& mimeApps, const QByteArray& mimeType,
                                                const QByteArray& desktopId)
{
    // Lines keep their own endings ('\r' stays with its line); only the new line is made to match.
    QList<QByteArray> lines = mimeApps.split('\n');
    // Splitting leaves an empty piece after a final newline, and one for an empty file. It is
    // dropped here because the newline is put back at the end.
    if (mimeApps.isEmpty() || mimeApps.endsWith('\n'))
        lines.removeLast();
    QByteArray entry = mimeType + '=' + desktopId + ';';
    if (mimeApps.contains("\r\n"))
        entry += '\r';

    bool inDefaults = false, inFirstDefaults = false;
    qsizetype insertAt = -1, emptyEntry = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = TrimmedLine(lines[i]);
        if (line.startsWith('[')) {
            inDefaults = line == "[Default Applications]";
            inFirstDefaults = inDefaults && insertAt < 0;
            // The insertion point starts just below the header and moves past each entry, but not
            // past blanks or comments. With the header at index 0, one entry at 1 and a blank at
            // 2, the new line goes in at 2, above the blank.
            if (inFirstDefaults)
                insertAt = i + 1;
            continue;
        }
        if (!inDefaults || line.isEmpty() || line.startsWith('#'))
            continue;
        qsizetype equals = line.indexOf('=');
        if (equals >= 0 && line.left(equals).trimmed().toLower() == mimeType.toLower()) {
            // Types compare without regard to case; an empty value names no application.
            if (!line.mid(equals + 1).trimmed().isEmpty())
                return std::nullopt;
            // Only remembered for now: a later line may still name an application, and then
            // nothing may change.
            if (emptyEntry < 0)
                emptyEntry = i;
        }
        if (inFirstDefaults)
            insertAt = i + 1;
    }

    if (emptyEntry >= 0) {
        lines[emptyEntry] = entry;
    } else if (insertAt >= 0) {
        lines.insert(insertAt, entry);
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines.isEmpty() && !TrimmedLine(lines.last()).isEmpty())
            lines.append(QByteArray());
        lines.append(QByteArray("[Default Applications]") + (entry.endsWith('\r') ? "\r" : ""));
        lines.append(entry);
    }
    QByteArray out = lines.join('\n');
    out += '\n';
    return out;
}

// Goes on after most failures, so one missing icon does not keep the other parts from being
// installed; bOk and strError report that something went wrong.
CShellRegistrationResult RegisterShellTypes(const CShellRegistrationPlace& place)
{
    CShellRegistrationResult result;
    // After a failed WriteIfChanged the message is already in strError, so calling this with it
    // only clears bOk.
    auto fail = [&result](const QString& why) {
        if (result.strError.isEmpty())
            result.strError = why;
        result.bOk = false;
    };
    if (!QDir::isAbsolutePath(place.strDataHome) || !QDir::isAbsolutePath(place.strConfigHome)) {
        fail(QStringLiteral("no home folders to register in"));
        return result;
    }

    std::optional<QByteArray> entry = MakeDesktopEntry(place.strExePath);
    bool entryOk =
        entry && WriteIfChanged(place.strDataHome + QStringLiteral("/applications/") + DESKTOP_ENTRY_NAME,
                                *entry, result);
    if (!entry)
        fail(QStringLiteral("the program's path cannot stand in a desktop entry"));
    else if (!entryOk)
        fail(result.strError);

    const QString mimeFolder = place.strDataHome + QStringLiteral("/mime");
    const qsizetype changedBefore = result.changedFiles.size();
    bool mimeOk = WriteIfChanged(mimeFolder + QStringLiteral("/packages/quorvanta-gravidel.xml"),
                                 MakeMimePackage(), result);
    if (!mimeOk)
        fail(result.strError);
    // True only if the package was written just now; the list may already hold the desktop entry,
    // hence the count taken before.
    bool mimeChanged = result.changedFiles.size() > changedBefore;

    const struct
    {
        const char* resource;
        const char* file;
    } icons[] = {
        {PROGRAM_ICON_RESOURCE, "/icons/hicolor/scalable/apps/quorvanta-gravidel.svg"},
        {DAY_ICON_RESOURCE, "/icons/hicolor/scalable/mimetypes/application-x-quorvanta-day.svg"},
    };
    // Must come before the icons are read, since their paths point into these resources.
    InitDesktopResources();
    for (const auto& icon : icons) {
        std::optional<QByteArray> svg = ReadFile(QString::fromLatin1(icon.resource));
        if (!svg)
            fail(QStringLiteral("missing icon %1").arg(QString::fromLatin1(icon.resource)));
        else if (!WriteIfChanged(place.strDataHome + QString::fromLatin1(icon.file), *svg, result))
            fail(result.strError);
    }

    // The user's own choice of application for the type, if any, stands; and no default may name an entry
    // that is not there.
    if (!entryOk)
        return result;
    const QString mimeAppsPath = place.strConfigHome + QStringLiteral("/mimeapps.list");
    QByteArray mimeApps;
    // Without a file the text starts empty, and AddDefaultApplication makes the section itself. A
    // file that exists but cannot be read ends the work, as writing would lose the user's other
    // choices.
    if (QFileInfo::exists(mimeAppsPath)) {
        std::optional<QByteArray> current = ReadFile(mimeAppsPath);
        if (!current) {
            fail(QStringLiteral("cannot read %1").arg(mimeAppsPath));
            return result;
        }
        mimeApps = *current;
    }
    if (std::optional<QByteArray> updated =
            AddDefaultApplication(mimeApps, DAY_MIME_TYPE, DESKTOP_ENTRY_NAME)) {
        if (!WriteIfChanged(mimeAppsPath, *updated, result))
            fail(result.strError);
    }

    // The cache is rebuilt after a change to the package or when there is none yet. A system
    // without the tool is not an error.
    if (mimeOk && place.bUpdateMimeDatabase &&
        (mimeChanged || !QFileInfo::exists(mimeFolder + QStringLiteral("/mime.cache")))) {
        // Detached: rebuilding the cache must not hold up start-up.
        QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (!tool.isEmpty())
            QProcess::startDetached(tool, {mimeFolder});
    }
    return result;
}
