#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The day-file type as the desktop knows it.
inline constexpr char DAY_MIME_TYPE[] = "application/x-quorvanta-day";
inline constexpr char DESKTOP_ENTRY_NAME[] = "quorvanta-gravidel.desktop";

// The program's icon and the day-file icon (SVG, drawn for 32 by 32) in the program's resources.
inline constexpr char PROGRAM_ICON_RESOURCE[] = ":/desktop/icons/quorvanta-gravidel.svg";
inline constexpr char DAY_ICON_RESOURCE[] = ":/desktop/icons/application-x-quorvanta-day.svg";

// Makes the two icons above reachable (the library is static, so its resources must be asked for); cheap
// to call again.
void InitDesktopResources();

// Where and for which program the file types are registered.
struct CShellRegistrationPlace
{
    QString strExePath;              // the program's full path, for Exec=
    QString strDataHome;             // $XDG_DATA_HOME: applications/, mime/packages/, icons/ go here
    QString strConfigHome;           // $XDG_CONFIG_HOME: mimeapps.list goes here
    bool bUpdateMimeDatabase = true; // run update-mime-database (detached) after the type changed
};

struct CShellRegistrationResult
{
    bool bOk = true;          // every file is as it should be
    QStringList changedFiles; // the files written this time (none when all were already right)
    QString strError;         // what failed, for the record; start-up goes on regardless
};

// $XDG_DATA_HOME when set to an absolute path, else ~/.local/share.
QString XdgDataHome();

// $XDG_CONFIG_HOME when set to an absolute path, else ~/.config.
QString XdgConfigHome();

// The current user's folders and this program's own path.
CShellRegistrationPlace DefaultShellRegistrationPlace();

// path as one argument of a desktop entry's Exec= value, quoted and escaped so that no character of it can
// change the command; nothing when the path holds a control character a desktop entry cannot carry.
std::optional<QString> QuoteExecArgument(const QString& path);

// The desktop entry text for the program at exePath; nothing when the path cannot be quoted.
std::optional<QByteArray> MakeDesktopEntry(const QString& exePath);

// The shared-mime-info package that names *.qdy "Quorvanta 2.1 File".
QByteArray MakeMimePackage();

// mimeapps.list text with desktopId made the default for mimeType in [Default Applications], every other line
// kept as it was; nothing when the type already has a default (which is never replaced).
std::optional<QByteArray> AddDefaultApplication(const QByteArray& mimeApps, const QByteArray& mimeType,
                                                const QByteArray& desktopId);

// Registers the desktop entry, the MIME type, its icons and (only when the type has none) the default
// application. Idempotent: each file is written atomically and only when its content would change. A test
// that starts the program points XDG_DATA_HOME and XDG_CONFIG_HOME at temporary folders first, or the test
// binary becomes the user's program for day files.
CShellRegistrationResult
RegisterShellTypes(const CShellRegistrationPlace& place = DefaultShellRegistrationPlace());
