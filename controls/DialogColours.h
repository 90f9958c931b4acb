#pragma once

class QWidget;

// Gives every dialog and message box of the program its colours: white background, blue text. Call once,
// after the QApplication is made.
void ApplyDialogColours();

// The same white background and blue text on widget and its children, for a window that is no QDialog (the
// splash window, the About box's own frame).
void ApplyMessageBoxColours(QWidget* widget);
