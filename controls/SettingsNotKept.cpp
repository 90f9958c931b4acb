/*
 * Reports a failed settings write to the user; it neither writes nor retries anything itself.
 */
#include "controls/SettingsNotKept.h"

#include "controls/MessageBox.h"
#include "core/ProfileFile.h"

void TellSettingsNotKept(QWidget* owner, const QString& what, const QString& whatStays)
{
    const QString path = QString::fromStdString(AppProfile().GetPath().string());
    // One arg call fills all three places, so a "%1" inside the path stays as it is.
    VytMessageBox(owner,
                  QStringLiteral("%1 could not be kept: the settings file %2 cannot be written.\n\n%3")
                      .arg(what, path, whatStays),
                  MbIcon::Exclamation);
}
