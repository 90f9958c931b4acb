#pragma once

class QWidget;

// Gives every dialog and message box of the program its colours: white background, blue text. Call once,
// after the QApplication is made and before the first dialog; until then Qt looks for a class palette of
// nothing as it makes and polishes each widget, which costs the start-up's many widgets dearly, so the
// program calls it once its main window is built.
void ApplyDialogColours();

// Applies the colours if that has not been done yet: for a message box that comes before.
void EnsureDialogColours();

// The same white background and blue text on widget and its children, for a window that is no QDialog (the
// splash window, the About box's own frame).
void ApplyMessageBoxColours(QWidget* widget);
