#pragma once

// Pictures for a person to look at: saved only when GRAVIDEL_SHOT_DIR names a folder.
#include <QByteArray>
#include <QDir>
#include <QWidget>

inline void SaveShotIfAsked(QWidget* widget, const char* name)
{
    const QByteArray dir = qgetenv("GRAVIDEL_SHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QLatin1String(name)));
}
