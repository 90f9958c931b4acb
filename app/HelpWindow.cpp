/*
 * Maps commands and widgets to help topics, and shows those topics in a window built around a text
 * browser. A topic is a string such as "index.html#file-new": a page name with an optional anchor.
 * The widget lookup hands over to the command lookup when it meets a button that carries a command
 * id. ShowTopic turns a topic into a URL among the program's built-in resources, while clicked
 * links are resolved against the page being shown. The browser holds the current page and the Back
 * and Forward history, so the window keeps no topic of its own.
 */
#include "app/HelpWindow.h"

#include "app/DocManager.h"

#include "core/CommandIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

// Splits the topic at its first '#': "index.html#file-new" gives the page "index.html" and the
// fragment "file-new". The anchor is kept even when the index replaces an unknown page.
QUrl TopicUrl(const QString& topic)
{
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    QString page = hash < 0 ? topic : topic.left(hash);
    // The empty name is tested apart because the path would then be that of the help folder
    // itself, not of a page.
    if (page.isEmpty() || !QFile::exists(QStringLiteral(":/help/") + page))
        page = QLatin1String(HELP_INDEX_TOPIC);
    QUrl url(QStringLiteral("qrc:/help/") + page);
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1));
    return url;
}

} // namespace

QString HelpTopicForCommand(unsigned id)
{
    // The recent files take a run of consecutive ids, one for each list entry, so they are matched
    // as a range before the switch. With MAX_FILES at 4 that is ID_FILE_MRU_FILE1 up to
    // ID_FILE_MRU_FILE1 + 3.
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::MAX_FILES)
        return IndexAnchor("file-recent");
    switch (id) {
    case ID_FILE_NEW:
        return IndexAnchor("file-new");
    case ID_FILE_OPEN:
        return IndexAnchor("file-open");
    case ID_FILE_CLOSE:
        return IndexAnchor("file-close");
    case ID_FILE_SAVE:
        return IndexAnchor("file-save");
    case ID_FILE_SAVE_AS:
        return IndexAnchor("file-save-as");
    case ID_FILE_EXPORT:
        return IndexAnchor("file-export");
    case ID_FILE_PRINT:
        return IndexAnchor("file-print");
    case ID_FILE_PRINT_PREVIEW:
        return IndexAnchor("file-print-preview");
    case ID_FILE_PRINT_SETUP:
        return IndexAnchor("file-print-setup");
    case ID_APP_EXIT:
        return IndexAnchor("file-exit");
    case ID_VIEW_CALORIC_ANALYSIS:
        return IndexAnchor("view-caloric");
    case ID_VIEW_NUTRIENT_ANALYSIS:
        return IndexAnchor("view-nutrient");
    case ID_VIEW_TOOLBAR:
        return IndexAnchor("view-toolbar");
    case ID_VIEW_STATUS_BAR:
        return IndexAnchor("view-status-bar");
    case ID_TOOLS_WEIGHT_PLAN:
        return IndexAnchor("tools-weight-plan");
    case ID_TOOLS_DESIRABLE_WEIGHT:
        return IndexAnchor("tools-desirable-weight");
    case ID_TOOLS_CALORIC_MOTHER:
        return IndexAnchor("tools-mother");
    case ID_TOOLS_CALORIC_CHILD:
        return IndexAnchor("tools-child");
    case ID_OPTIONS_SEARCH_MODE:
        return IndexAnchor("options-search");
    case ID_OPTIONS_GROUPS_MODE:
        return IndexAnchor("options-groups");
    case ID_OPTIONS_PERSONAL_DB:
        return IndexAnchor("options-personal");
    case ID_OPTIONS_PRINTER_FONT:
        return IndexAnchor("options-printer-font");
    case ID_OPTIONS_SCREEN_COLOR:
        return IndexAnchor("options-screen-color");
    case ID_OPTIONS_FAT_WARNING:
        return IndexAnchor("options-fat-warning");
    // These window commands share one section of the index page, so they lead to the same anchor.
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
        return IndexAnchor("window-menu");
    case ID_HELP_INDEX:
    case ID_HELP_USING:
    case ID_HELP:
    case ID_DEFAULT_HELP:
        return IndexAnchor("help-menu");
    case ID_CONTEXT_HELP:
        return IndexAnchor("help-context");
    case ID_APP_ABOUT:
        return IndexAnchor("help-about");
    default:
        return QLatin1String(HELP_INDEX_TOPIC);
    }
}

// Walks from the widget up through its parents and stops at the first match, so the order of the
// tests within a step matters: a widget's own topic property wins over what its class would give.
QString HelpTopicForWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(HELP_TOPIC_PROPERTY);
        if (topic.isValid() && !topic.toString().isEmpty())
            return topic.toString();
        // A tool button is explained by its command, whose id is the number in its action's data.
        // Without such a number the walk goes on and ends at the toolbar's topic, if no parent
        // before it matches.
        if (auto* button = qobject_cast<const QToolButton*>(w); button && button->defaultAction()) {
            bool ok = false;
            const unsigned id = button->defaultAction()->data().toUInt(&ok);
            if (ok)
                return HelpTopicForCommand(id);
        }
        // Matched by class name through the meta-object, so this code needs no header of the view.
        // The view lies below the QMdiArea, so the walk meets it before the area's more general
        // topic.
        if (w->inherits("CVytView"))
            return IndexAnchor("day-window");
        if (qobject_cast<const QToolBar*>(w))
            return IndexAnchor("toolbar");
        if (qobject_cast<const QStatusBar*>(w))
            return IndexAnchor("status-bar");
        if (qobject_cast<const QMdiArea*>(w))
            return IndexAnchor("main-window");
    }
    // A walk that ran out of parents without a match still gives the main window's topic; only a
    // null widget gives the plain index.
    return widget ? IndexAnchor("main-window") : QLatin1String(HELP_INDEX_TOPIC);
}

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_pBrowser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Quorvanta Gravidel Help"));
    setObjectName(QStringLiteral("HelpWindow"));
    // Lets HelpTopicForWidget find the page on using help when help is asked for inside this
    // window or one of its children.
    setProperty(HELP_TOPIC_PROPERTY, QLatin1String(HELP_USING_TOPIC));

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto* usingHelp = new QPushButton(QStringLiteral("&Using Help"), this);
    // There is no history yet; from here on the browser's backwardAvailable and forwardAvailable
    // signals switch the two buttons.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {contents, back, forward, usingHelp}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_pBrowser, 1);

    // The browser must not follow links by itself: it then only reports the click, and
    // OnAnchorClicked decides whether to load the target.
    m_pBrowser->setOpenLinks(false);
    m_pBrowser->setOpenExternalLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnAnchorClicked);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(back, &QPushButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(QLatin1String(HELP_INDEX_TOPIC)); });
    connect(usingHelp, &QPushButton::clicked, this, [this] { ShowTopic(QLatin1String(HELP_USING_TOPIC)); });

    resize(680, 720);
}

void CHelpWindow::OnAnchorClicked(const QUrl& url)
{
    // Only the program's own pages are followed; a link elsewhere is not a page of this help.
    if (url.isRelative() || url.scheme() == QLatin1String("qrc"))
        m_pBrowser->setSource(m_pBrowser->source().resolved(url));
}

void CHelpWindow::ShowTopic(const QString& topic)
{
    const QUrl url = TopicUrl(topic);
    m_pBrowser->setSource(url);
    if (!m_bPlaced && parentWidget()) {
        // The first time it opens over the program's window; later it stays where the user put it.
        m_bPlaced = true;
        // Centres on the top-level window that holds the parent, since the parent itself may be a
        // child widget whose geometry is not in screen coordinates.
        QRect frame = geometry();
        frame.moveCenter(parentWidget()->window()->geometry().center());
        move(frame.topLeft());
    }
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // Asking for the topic already shown scrolls to it again, which setSource alone does not.
    if (url.hasFragment())
        m_pBrowser->scrollToAnchor(url.fragment());
}

// Rebuilds the topic from the browser's URL, so it also follows links and Back and Forward. The
// result can be given to ShowTopic again; it is empty before the first page is shown.
QString CHelpWindow::CurrentTopic() const
{
    const QUrl url = m_pBrowser->source();
    QString topic = url.fileName();
    if (url.hasFragment())
        topic += QLatin1Char('#') + url.fragment();
    return topic;
}

QString CHelpWindow::CurrentText() const
{
    return m_pBrowser->toPlainText();
}
