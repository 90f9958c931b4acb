// Command routing, errors escaping handlers, keys, help and the program's message boxes.
#include "app/HelpWindow.h"
#include "app/VytApp.h"
#include "controls/DialogColours.h"
#include "core/CommandIds.h"
#include "test_shell_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

namespace {

using namespace shelltest;

// Presses and releases a key as the window system would deliver it to w; a key press that is not spontaneous
// is offered to the shortcuts first, as a real one is.
void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        Key(w, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
}

bool WaitActive(QWidget* w)
{
    for (int i = 0; i < 100 && !w->isActiveWindow(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return w->isActiveWindow();
}

class ShellRouting : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MakeFrame(true);
    }

    CRecordingView* OpenDay()
    {
        Manager().OnFileNew();
        return m_views.empty() ? nullptr : m_views.back();
    }
};

TEST_F(ShellRouting, TheActiveViewIsAskedFirst)
{
    // With no day the frame has no view to ask: it runs the calculator itself, modal over the main window.
    QString caption;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            caption = box->windowTitle();
            EXPECT_EQ(box->parentWidget(), m_pFrame.get());
            box->close();
        }
    });
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_TOOLS_DESIRABLE_WEIGHT));
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_TOOLS_DESIRABLE_WEIGHT));
    EXPECT_EQ(caption, "DESIRABLE WEIGHT");

    CRecordingView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    view->m_handled = {ID_APP_ABOUT, ID_TOOLS_DESIRABLE_WEIGHT};
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_TOOLS_DESIRABLE_WEIGHT));
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_TOOLS_DESIRABLE_WEIGHT));
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_APP_ABOUT));
    EXPECT_EQ(view->m_commands, (std::vector<unsigned>{ID_TOOLS_DESIRABLE_WEIGHT, ID_APP_ABOUT}));

    // A command the view passes on reaches the application: New makes a second day.
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_FILE_NEW));
    EXPECT_EQ(view->m_commands.back(), ID_FILE_NEW);
    EXPECT_EQ(Manager().Documents().size(), 2u);

    // Only the active day's view is asked.
    CRecordingView* second = m_views.back();
    ASSERT_NE(second, view);
    second->m_handled = {ID_APP_ABOUT};
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_APP_ABOUT));
    EXPECT_EQ(second->m_commands, (std::vector<unsigned>{ID_APP_ABOUT}));
    EXPECT_EQ(view->m_commands.size(), 3u);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ShellRouting, AboutAndPrintSetupWithoutDayShowTheirDialogs)
{
    QString caption;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            caption = box->windowTitle();
            box->close();
        }
    });
    m_pFrame->UpdateCommands();
    EXPECT_TRUE(m_pFrame->Action(ID_APP_ABOUT)->isEnabled());
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_APP_ABOUT));
    EXPECT_EQ(caption, "About Quorvanta Gravidel");

    // Print Setup works on the printer every print-out shares.
    caption.clear();
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            caption = box->windowTitle();
            box->close();
        }
    });
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(caption, "Print Setup");
}

TEST_F(ShellRouting, AnErrorEscapingAHandlerShowsCommandFailed)
{
    CRecordingView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    view->m_nThrowOn = ID_OPTIONS_SEARCH_MODE;
    m_pFrame->UpdateCommands();
    m_pFrame->Action(ID_OPTIONS_SEARCH_MODE)->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Command failed.");
    EXPECT_EQ(m_messages[0].icon, MbIcon::Stop);
    EXPECT_EQ(m_messages[0].buttons, MbButtons::Ok);

    // The program carries on.
    EXPECT_TRUE(m_pFrame->RouteCommand(ID_FILE_NEW));
    EXPECT_EQ(Manager().Documents().size(), 2u);
}

TEST_F(ShellRouting, AnErrorEscapingAnEventShowsInternalError)
{
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("paint failed"); }));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Internal application error.");
    EXPECT_EQ(m_messages[0].icon, MbIcon::Stop);
}

TEST_F(ShellRouting, KeysWithoutHandlerLeaveEditFieldsTheirEditingKeys)
{
    const QKeySequence unhandled[] = {
        QKeySequence("Ctrl+Z"),    QKeySequence("Alt+Backspace"), QKeySequence("Ctrl+X"),
        QKeySequence("Shift+Del"), QKeySequence("Ctrl+C"),        QKeySequence("Ctrl+Ins"),
        QKeySequence("Ctrl+V"),    QKeySequence("Shift+Ins"),     QKeySequence("F6"),
        QKeySequence("Shift+F6"),
    };
    for (QAction* action : m_pFrame->findChildren<QAction*>())
        for (const QKeySequence& key : unhandled)
            EXPECT_FALSE(action->shortcuts().contains(key)) << key.toString().toStdString() << " taken";

    m_pFrame->show();
    CRecordingView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    QApplication::setActiveWindow(m_pFrame.get());
    view->m_pEdit->setFocus();
    ASSERT_TRUE(WaitActive(m_pFrame.get()));

    Type(view->m_pEdit, "abc");
    EXPECT_EQ(view->m_pEdit->text(), "abc");
    Key(view->m_pEdit, Qt::Key_A, Qt::ControlModifier);
    Key(view->m_pEdit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->m_pEdit->text(), "");
    Key(view->m_pEdit, Qt::Key_V, Qt::ControlModifier);
    Key(view->m_pEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->m_pEdit->text(), "abcabc");
    Key(view->m_pEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->m_pEdit->text(), "abc");
    Key(view->m_pEdit, Qt::Key_F6);
    EXPECT_EQ(Manager().Documents().size(), 1u);
    EXPECT_TRUE(m_messages.empty());

    // The program's own keys still work from inside the field.
    Key(view->m_pEdit, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Manager().Documents().size(), 2u);
}

TEST_F(ShellRouting, HelpCommandsOpenTheirPages)
{
    CRecordingView* view = OpenDay();
    ASSERT_NE(view, nullptr);
    m_pFrame->show();
    QApplication::setActiveWindow(m_pFrame.get());
    view->m_pEdit->setFocus();

    const std::tuple<unsigned, const char*, const char*> cases[] = {
        {ID_HELP_INDEX, "index.html", "Help Index"},
        {ID_HELP_USING, "usinghelp.html", "Using Help"},
        {ID_DEFAULT_HELP, "index.html", "Help Index"},
    };
    for (const auto& [id, topic, heading] : cases) {
        ASSERT_TRUE(m_pFrame->RouteCommand(id)) << "command " << id;
        EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), topic) << "command " << id;
        EXPECT_TRUE(m_pFrame->HelpWindow()->CurrentText().contains(heading)) << "command " << id;
        EXPECT_TRUE(m_pFrame->HelpWindow()->isVisible());
    }

    // F1 explains the window in focus: here the day window, which the recording view stands in for as the
    // view class would by its property.
    view->setProperty(HELP_TOPIC_PROPERTY, "index.html#day-window");
    view->m_pEdit->setFocus();
    QApplication::setActiveWindow(m_pFrame.get());
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_HELP));
    EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), "index.html#day-window");
}

TEST_F(ShellRouting, F1ExplainsTheDayWindowTheDialogAndTheHighlightedCommand)
{
    // A real day window, as the view class stands in it.
    MakeFrame(false);
    m_pFrame->show();
    Manager().OnFileNew();
    QApplication::setActiveWindow(m_pFrame.get());
    ASSERT_TRUE(WaitActive(m_pFrame.get()));
    Manager().ActiveView()->setFocus();
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_HELP));
    EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), "index.html#day-window");

    // In a dialog the frame's key is not active; the key press itself asks for the topic the dialog names.
    QDialog dialog(m_pFrame.get());
    dialog.setWindowTitle(QStringLiteral("DESIRABLE WEIGHT"));
    SetHelpTopic(&dialog, "tools-desirable-weight");
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(WaitActive(&dialog));
    field->setFocus();
    Key(field, Qt::Key_F1);
    EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), "index.html#tools-desirable-weight");

    // In an open menu, F1 explains the highlighted command and closes the menu.
    dialog.close();
    QMenu* file = m_pFrame->CurrentMenus().at(0);
    file->popup(m_pFrame->mapToGlobal(QPoint(10, 10)));
    file->setActiveAction(m_pFrame->Action(ID_FILE_SAVE_AS));
    Key(file, Qt::Key_F1);
    EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), "index.html#file-save-as");
    EXPECT_FALSE(file->isVisible());
}

TEST_F(ShellRouting, HelpInADayWindowExplainsThePartAskedAbout)
{
    // F1 in a field or list of a day, or the help pointer clicked on the grid, opens the section on that
    // part of the day window; the window's bare background keeps the day window's own topic.
    MakeFrame(false);
    m_pFrame->show();
    Manager().OnFileNew();
    QApplication::setActiveWindow(m_pFrame.get());
    ASSERT_TRUE(WaitActive(m_pFrame.get()));
    QWidget* view = Manager().ActiveView();
    ASSERT_NE(view, nullptr);
    const struct
    {
        const char* control;
        const char* topic;
    } cases[] = {
        {"IDC_MEAL", "index.html#meals"},
        {"IDC_MEALLIST", "index.html#meals"},
        {"IDC_AMOUNT", "index.html#servings"},
        {"IDC_AMOUNTOK", "index.html#servings"},
        {"IDC_FOODLIST", "index.html#choosing-foods"},
        {"IDC_GROUP", "index.html#choosing-foods"},
        {"IDC_EAT", "index.html#choosing-foods"},
        {"IDC_FATWARNING", "index.html#fat-buttons"},
        {"cell1.2", "index.html#grid"},
        {"rda3", "index.html#rda"},
        {"column4", "index.html#rda"},
    };
    for (const auto& [control, topic] : cases) {
        auto* widget = view->findChild<QWidget*>(QLatin1String(control));
        ASSERT_NE(widget, nullptr) << control;
        EXPECT_EQ(HelpTopicForWidget(widget), topic) << control;
    }
    auto* amount = view->findChild<QWidget*>(QStringLiteral("IDC_AMOUNT"));
    amount->setFocus();
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_HELP));
    EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), "index.html#servings");
    EXPECT_EQ(HelpTopicForWidget(view), "index.html#day-window");
}

TEST_F(ShellRouting, ContextHelpExplainsTheClickedButton)
{
    m_pFrame->show();
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_CONTEXT_HELP));
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());

    QWidget* save = m_pFrame->ToolBar()->widgetForAction(m_pFrame->Action(ID_FILE_SAVE));
    ASSERT_NE(save, nullptr);
    QHelpEvent click(QEvent::WhatsThis, QPoint(4, 4), save->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(save, &click);
    Settle();
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(m_pFrame->HelpWindow()->CurrentTopic(), "index.html#file-save");
}

TEST_F(ShellRouting, EveryHelpTopicNamesAPlaceInThePages)
{
    QFile index(QStringLiteral(":/help/index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    std::vector<QString> topics;
    for (QAction* action : m_pFrame->findChildren<QAction*>())
        if (action->data().isValid())
            topics.push_back(HelpTopicForCommand(action->data().toUInt()));
    for (const char* anchor : {"day-window", "main-window", "toolbar", "status-bar"})
        topics.push_back(QStringLiteral("index.html#") + anchor);
    for (QMenu* menu : m_pFrame->findChildren<QMenu*>())
        topics.push_back(menu->property(HELP_TOPIC_PROPERTY).toString());

    for (const QString& topic : topics) {
        ASSERT_TRUE(topic.startsWith("index.html")) << topic.toStdString();
        const qsizetype hash = topic.indexOf('#');
        if (hash < 0)
            continue;
        const QString anchor = topic.mid(hash + 1);
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
            << "no place for " << topic.toStdString();
    }
    QFile usingHelp(QStringLiteral(":/help/usinghelp.html"));
    EXPECT_TRUE(usingHelp.exists());
}

// What the next message box shown reads like: its caption, buttons and colours; it is then answered with its
// first button.
struct SMessageBoxLook
{
    QString caption;
    QStringList buttons;
    QColor background;
    QColor text;
};

void ReadTheNextMessageBox(SMessageBoxLook& look)
{
    QTimer::singleShot(0, [&look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        look.caption = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            look.buttons << button->text().remove('&');
        look.background = box->palette().color(QPalette::Window);
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            look.text = label->palette().color(QPalette::WindowText);
        box->buttons().constFirst()->click();
    });
}

// The start gives the dialogs their colours once its main window is built; a message box that comes before
// (no dialog colours given yet in this process) applies them itself.
TEST_F(ShellRouting, AMessageBoxBeforeTheDialogColoursAreGivenHasThemToo)
{
    SetMessageBoxHook({});
    SMessageBoxLook look;
    ReadTheNextMessageBox(look);
    EXPECT_EQ(
        VytMessageBox(m_pFrame.get(), QStringLiteral("The settings file could not be read."), MbIcon::Stop),
        MbResult::Ok);
    EXPECT_EQ(look.background, QColor(255, 255, 255));
    EXPECT_EQ(look.text, QColor(0, 0, 255));
    // And every dialog made after it.
    QDialog dialog;
    dialog.ensurePolished(); // as it is shown: the class's palette is taken then
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(ShellRouting, MessageBoxesAreCaptionedAndColoured)
{
    ApplyDialogColours();
    SetMessageBoxHook({});
    SMessageBoxLook look;
    ReadTheNextMessageBox(look);
    EXPECT_EQ(VytMessageBox(m_pFrame.get(), QStringLiteral("No entry found!"), MbIcon::Exclamation),
              MbResult::Ok);
    EXPECT_EQ(look.caption, "Quorvanta Gravidel");
    EXPECT_EQ(look.buttons, QStringList({"OK"}));
    EXPECT_EQ(look.background, QColor(255, 255, 255));
    EXPECT_EQ(look.text, QColor(0, 0, 255));
}

} // namespace
