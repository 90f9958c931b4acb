/*
 * Builds palettes with a white Window role and a blue WindowText role and hands them either to the
 * application, for the QDialog class, or to one widget. A file-wide flag records that the
 * application's palette was set, so EnsureDialogColours does nothing after the first time, while a
 * direct ApplyDialogColours call repeats the work.
 */
#include "controls/DialogColours.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace {

const QColor DIALOG_BACKGROUND(255, 255, 255);
const QColor DIALOG_TEXT(0, 0, 255);

bool g_bApplied = false;

} // namespace

void ApplyDialogColours()
{
    g_bApplied = true;
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, DIALOG_BACKGROUND);
        palette.setColor(group, QPalette::WindowText, DIALOG_TEXT);
    }
    // The disabled group gets only the background, so disabled text keeps the palette's own colour
    // and still looks disabled.
    palette.setColor(QPalette::Disabled, QPalette::Window, DIALOG_BACKGROUND);
    // Every QDialog, and so every QMessageBox, and the labels and boxes inside them take these colours.
    QApplication::setPalette(palette, "QDialog");
}

void EnsureDialogColours()
{
    if (!g_bApplied)
        ApplyDialogColours();
}

void ApplyMessageBoxColours(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, DIALOG_BACKGROUND);
    palette.setColor(QPalette::WindowText, DIALOG_TEXT);
    widget->setPalette(palette);
    // A child widget does not paint its own background by default, so the new Window colour would
    // not show on one without this.
    widget->setAutoFillBackground(true);
}
