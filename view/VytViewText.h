#pragma once

#include "core/StringTable.h"

#include <QString>
#include <string>

class QWidget;

// Texts of the core are UTF-8.
inline QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The text of string id; empty when the program has none of that number.
inline QString StringText(unsigned id)
{
    return Text(LoadString(id).value_or(std::string()));
}

// Where the personal food file is looked for, as a sentence for the user that points to the help.
QString PersonalFileWhereText();

// Shows one of the view's messages: the program's title as caption, an OK button, modal over parent.
void ShowViewMessage(QWidget* parent, const QString& text);
