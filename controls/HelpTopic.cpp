/*
 * Stores a help topic as a dynamic property on a widget, ignoring a null widget; the anchor form
 * builds the index page's topic and passes it on to the whole-topic form.
 */
#include "controls/HelpTopic.h"

#include <QLatin1String>
#include <QVariant>
#include <QWidget>

QString IndexAnchor(const char* anchor)
{
    return QStringLiteral("%1#%2").arg(QLatin1String(HELP_INDEX_TOPIC), QLatin1String(anchor));
}

void SetHelpTopic(QWidget* widget, const char* anchor)
{
    if (widget != nullptr) {
        SetHelpTopicName(widget, IndexAnchor(anchor));
    }
}

void SetHelpTopicName(QWidget* widget, const QString& topic)
{
    if (widget != nullptr) {
        widget->setProperty(HELP_TOPIC_PROPERTY, topic);
    }
}
