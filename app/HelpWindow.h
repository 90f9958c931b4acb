#pragma once

#include "controls/HelpTopic.h"

#include <QString>
#include <QWidget>

class QTextBrowser;
class QUrl;

// The topic that explains command id ("index.html#file-new"); the index for a command without its own.
QString HelpTopicForCommand(unsigned id);
// The topic for a widget: the nearest help-topic property up its parents (every dialog names its own with
// SetHelpTopic), else a topic chosen by the kind of window it belongs to (a day window, the toolbar, the
// status bar, the main window), else the index.
QString HelpTopicForWidget(const QWidget* widget);

// The help window: a non-modal window showing one help page at a time, with Contents, Back and Forward.
class CHelpWindow : public QWidget
{
    Q_OBJECT

public:
    // A top-level window owned by parent (may be null); it stays hidden until ShowTopic.
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows topic ("page.html" or "page.html#anchor"), raising the window; an unknown page shows the index.
    void ShowTopic(const QString& topic);
    // The page and anchor shown now, as "page.html#anchor" (no anchor part when there is none).
    QString CurrentTopic() const;
    // The text of the page shown now, as plain text.
    QString CurrentText() const;

private:
    void OnAnchorClicked(const QUrl& url);

    QTextBrowser* m_pBrowser;
    bool m_bPlaced = false;
};
