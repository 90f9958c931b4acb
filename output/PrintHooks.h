#pragma once

#include <QString>

#include <functional>

class CPreviewDialog;
class QFont;
class QPrinter;
class QWidget;

// What tests put in place of the print module's dialogs (app/print/PrintModule.h); an empty function
// restores the dialog.

// The analysis's print dialog: the hook may set up printer and returns whether to print.
using PrintDialogHook = std::function<bool(QPrinter& printer, const QString& title)>;
// The font dialog of Choose Printer Font: whether a font was chosen, and the font in font.
using FontDialogHook = std::function<bool(QFont& font)>;
// Running the preview dialog: the hook gets the dialog, set up and not yet shown.
using PreviewDialogHook = std::function<void(CPreviewDialog& dialog)>;
// The graph's print dialog: the hook gets the program's printer and answers whether to print.
using GraphPrintDialogHook = std::function<bool(QPrinter& printer, QWidget* parent)>;
