#pragma once

#include <QString>

class QWidget;

// The one message for settings that could not be written: what was not kept (e.g. "Your values"), the
// settings file's path, and what stays instead (whatStays), over owner.
void TellSettingsNotKept(QWidget* owner, const QString& what, const QString& whatStays);
