#pragma once

#include <QString>

class QWidget;

// A widget (or one of its parents) names its help topic in this property: "page.html#anchor". Every dialog
// names its own topic when it is built, so F1 and the help pointer need not recognise it by its caption.
inline constexpr char HELP_TOPIC_PROPERTY[] = "helpTopic";

// The help pages compiled into the program.
inline constexpr char HELP_INDEX_TOPIC[] = "index.html";
inline constexpr char HELP_USING_TOPIC[] = "usinghelp.html";

// The topic of a section of the index page: "index.html#" and anchor.
QString IndexAnchor(const char* anchor);

// Names the help topic of widget (its children without a topic of their own share it): the index page's
// section anchor ("tools-mother" gives "index.html#tools-mother").
void SetHelpTopic(QWidget* widget, const char* anchor);
// Names the help topic of widget as a whole topic ("index.html#grid"), as IndexAnchor gives it.
void SetHelpTopicName(QWidget* widget, const QString& topic);
