#pragma once

#include <QString>
#include <functional>

class QWidget;

// The icon a message box shows.
enum class MbIcon
{
    None,
    Information,
    Exclamation,
    Stop,
    Question
};

// The buttons a message box offers.
enum class MbButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};

// The button the user chose, or Cancel when the box was closed without a choice that the buttons offer.
enum class MbResult
{
    Ok,
    Cancel,
    Yes,
    No
};

// Shows one of the program's message boxes: captioned with the program's title, the given icon and buttons,
// modal over parent (may be null). Returns the chosen button.
MbResult VytMessageBox(QWidget* parent, const QString& text, MbIcon icon = MbIcon::Exclamation,
                       MbButtons buttons = MbButtons::Ok);

// Replaces every message box by hook (tests answer prompts this way); an empty function restores the boxes.
using MessageBoxHook = std::function<MbResult(const QString& text, MbIcon icon, MbButtons buttons)>;
void SetMessageBoxHook(MessageBoxHook hook);

// The caption of every message box: the program's title.
QString VytAppTitle();
