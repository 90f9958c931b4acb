// The diet view's life cycle, layout, controls, keyboard handling and commands.
#include "test_view_fixture.h"

#include "app/HelpWindow.h"
#include "controls/HelpTopic.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// Tests drive a real view: they put foods into m_doc where needed, call Open() to build the view
// and run its initial update, then send Qt events or call handlers and read back controls,
// document and settings. A view that has had its initial update empties the document's meals when
// destroyed, so the document must outlive it. Layout, screen overrides, settings path and message
// hook are shared by the whole process, and the fixture puts them back between tests. Tests of the
// keyboard focus also show and activate the parent window, which Open() leaves hidden.
class ViewLife : public ViewFixture
{
};

TEST_F(ViewLife, ConstructionReadsTheFatWarningLevel)
{
    // 0 is a value the constructor must overwrite: with no key in the fresh settings file it falls
    // back to 30, and once 45 is stored the next view takes that.
    SetFatWarning(0);
    {
        CVytView view(m_doc.get());
    }
    EXPECT_EQ(GetFatWarning(), 30);
    ASSERT_TRUE(AppProfile().WriteProfileInt("Fat Warning", "Percent", 45));
    {
        CVytView view(m_doc.get());
    }
    EXPECT_EQ(GetFatWarning(), 45);
}

// The first view is dropped without an initial update, so the food in meal 2 survives it. The
// second comes from Open(), and resetting it leaves the meal empty.
TEST_F(ViewLife, DestructionEmptiesTheMealsOnlyAfterTheInitialUpdate)
{
    m_doc->m_meal[2].Add(std::make_unique<CFood>(164, 1.0f));
    {
        CVytView view(m_doc.get());
        EXPECT_EQ(view.GetDocument(), m_doc.get());
    }
    EXPECT_EQ(m_doc->m_meal[2].GetSize(), 1);
    Open();
    m_view.reset();
    EXPECT_EQ(m_doc->m_meal[2].GetSize(), 0);
}

TEST_F(ViewLife, InitialUpdateTotalsTheDocument)
{
    m_doc->m_meal[0].Add(std::make_unique<CFood>(0, 1.0f));
    m_doc->m_meal[0].Add(std::make_unique<CFood>(0, 0.5f));
    // Food 164 has 90 kcal a serving, so 2 servings add 180: the day shows 202 + 180 = 382, while
    // the meal column shows the 202 of meal 0 alone.
    m_doc->m_meal[3].Add(std::make_unique<CFood>(164, 2.0f));
    Open();
    m_view->OnInitialUpdate(); // a second call changes nothing
    EXPECT_EQ(m_view->GetMealTotal(0), m_doc->m_meal[0].GetTotal());
    EXPECT_EQ(m_view->GetMealTotal(0).m_lAmount[nutEnergy], 202); // 135 + 67, each truncated
    EXPECT_EQ(m_view->GetDayTotal(), GetDayTotal(m_doc->m_meal));
    EXPECT_EQ(Column(0), std::vector<std::string>(8, ""));
    EXPECT_EQ(Column(1)[1], "202");
    EXPECT_EQ(Column(2)[1], "382");
    EXPECT_EQ(MealList()->GetCount(), 2);
    EXPECT_EQ(MealList()->GetCurSel(), -1);
    EXPECT_TRUE(m_view->IsRefreshPending());
    EXPECT_FALSE(m_doc->IsModified());
}

// A large day, its personal foods few and far between among built-in foods and servings of every kind, shows
// each meal's and the day's totals and tells of all its missing personal foods once.
TEST_F(ViewLife, ALargeDayIsTotalledAndItsMissingPersonalFoodsToldAsASmallOne)
{
    // 1e30 servings push a non-zero amount far past integer range, so the view's totals must treat
    // such entries just as the lists' own totals do.
    const float servings[] = {1.0f, 0.5f, 2.25f, 1e30f, 3.0f};
    int nMissing = 0;
    for (int i = 0; i < 12000; ++i) {
        // True for i = 1, 3000, 5999, 8998 and 11997. Their i % 5 is 1, 0, 4, 3 and 2, so five
        // different personal foods are missing and none repeats.
        const bool bPersonal = i % 2999 == 1; // none in the file, so each is missing
        nMissing += bPersonal;
        m_doc->m_meal[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
            static_cast<std::uint16_t>(bPersonal ? FIRST_USER_FOOD + i % 5 : (i * 37) % 961),
            servings[i % 5]));
    }
    ASSERT_EQ(nMissing, 5);
    Open();
    for (int m = 0; m < MEAL_COUNT; ++m)
        EXPECT_EQ(m_view->GetMealTotal(m), m_doc->m_meal[static_cast<std::size_t>(m)].GetTotal()) << m;
    EXPECT_EQ(m_view->GetDayTotal(), GetDayTotal(m_doc->m_meal));
    // The hook answers each box and stores its text, so a size of 1 proves that five missing foods
    // led to one message, not one per food or per meal.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(
        m_messages[0].startsWith("5 personal foods of this day are not in the personal food database"))
        << m_messages[0].toStdString();
}

TEST_F(ViewLife, ControlsIdsTextsAndVisibility)
{
    Open();
    struct SCase
    {
        int id;
        const char* text;
        bool bVisible;
    };
    const SCase buttons[] = {
        {IDC_DELETE, "&Delete", true},
        {IDC_SEARCH, "&Search", false},
        {IDC_EAT, "I &Eat", true},
        {IDC_AMOUNTOK, "Amt. &OK", true},
    };
    for (const SCase& c : buttons) {
        QPushButton* button = Button(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->text(), c.text);
        // isVisibleTo() asks whether the button would show if its parent did. The parent window is
        // not shown in this test, so isVisible() would be false for every button.
        EXPECT_EQ(button->isVisibleTo(m_view.get()), c.bVisible) << c.text;
        EXPECT_FALSE(button->autoDefault()) << c.text;
        EXPECT_FALSE(button->isDefault()) << c.text;
    }
    ASSERT_NE(MealCombo(), nullptr);
    ASSERT_NE(GroupCombo(), nullptr);
    ASSERT_NE(MealList(), nullptr);
    ASSERT_NE(FoodList(), nullptr);
    EXPECT_TRUE(Amount()->isVisibleTo(m_view.get()));
    EXPECT_TRUE(Amount()->text().isEmpty());
    EXPECT_FALSE(SearchText()->isVisibleTo(m_view.get()));
    EXPECT_EQ(FatWarning()->property("controlId").toInt(), IDC_FATWARNING);
    // Both fat buttons carry the same control id, so a lookup by id finds just one of them; the
    // fixture fetches these two by object name instead.
    EXPECT_EQ(FatOk()->property("controlId").toInt(), IDC_FATWARNING);
    EXPECT_EQ(FatOk()->size(), QSize(30, 30));

    const char* headings[] = {"Information", "Food Item", "Meal Total", "Day Total", "% RDA", "Unit"};
    for (int k = 0; k < 6; ++k) {
        const auto* frame = m_view->findChild<CThreeDFrame*>(QStringLiteral("column%1").arg(k));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetCaption(), headings[k]);
    }
    EXPECT_EQ(Panel("name4")->GetCaption(), "Total Fat");
    EXPECT_EQ(Panel("unit5")->GetCaption(), "retinol eq.");
    EXPECT_EQ(Panel("cell7.1")->GetAlignment(), PanelAlignment::RightMiddle);
    EXPECT_EQ(Panel("name7")->GetAlignment(), PanelAlignment::LeftMiddle);
}

// Every child of the view, in the order it is made, with the name and help topic it has always had (the
// grid's names were formatted one by one; a part's topic is its section of the index page).
TEST_F(ViewLife, ChildrenKeepTheirNamesOrderAndHelpTopics)
{
    Open();
    std::vector<std::pair<QString, QString>> expected = {{"back", "grid"},
                                                         {"IDC_MEAL", "meals"},
                                                         {"IDC_GROUP", "choosing-foods"},
                                                         {"IDC_MEALLIST", "meals"},
                                                         {"IDC_FOODLIST", "choosing-foods"},
                                                         {"IDC_DELETE", "meals"},
                                                         {"IDC_SEARCH", "choosing-foods"},
                                                         {"IDC_SEARCHTEXT", "choosing-foods"},
                                                         {"IDC_EAT", "choosing-foods"},
                                                         {"IDC_AMOUNT", "servings"},
                                                         {"IDC_AMOUNTOK", "servings"},
                                                         {"IDC_FATWARNING", "fat-buttons"},
                                                         {"IDC_FATOK", "fat-buttons"}};
    for (int k = 0; k < 6; ++k) {
        expected.emplace_back(QStringLiteral("column%1").arg(k), k == 4 ? "rda" : "grid");
    }
    // Each row is made whole before the next: name, three cells, unit. The % RDA cells follow in a
    // loop of their own from row 1, since row 0 has none. In all 13 controls + 6 headings + 8 * 5
    // + 7 = 66 children.
    for (int r = 0; r < 8; ++r) {
        expected.emplace_back(QStringLiteral("name%1").arg(r), "grid");
        for (int j = 0; j < 3; ++j) {
            expected.emplace_back(QStringLiteral("cell%1.%2").arg(r).arg(j), "grid");
        }
        expected.emplace_back(QStringLiteral("unit%1").arg(r), "grid");
    }
    for (int r = 1; r < 8; ++r) {
        expected.emplace_back(QStringLiteral("rda%1").arg(r), "rda");
    }
    std::vector<std::pair<QString, QString>> actual;
    // children() lists the direct children in the order they were added, which makes this a check
    // of creation order. Raising or lowering a control would move it in that list.
    for (QObject* child : m_view->children()) {
        if (child->isWidgetType()) {
            actual.emplace_back(
                child->objectName(),
                child->property(HELP_TOPIC_PROPERTY).toString().remove(QStringLiteral("index.html#")));
        }
    }
    EXPECT_EQ(actual, expected);
    // A name compares, hashes and is found as the text it reads.
    EXPECT_EQ(m_view->findChild<CThreeDPanel*>(QString::fromUtf8("cell7.2")), Panel("cell7.2"));
    EXPECT_EQ(qHash(Panel("rda7")->objectName()), qHash(QStringLiteral("rda7")));
    EXPECT_EQ(Panel("unit3")->objectName().toStdString(), "unit3");
}

// A grid control answers its help topic as the property every widget names it in: set, it is read back; not
// set, the control shares its parent's, as a widget without a topic of its own does.
TEST(ThreeDControlHelpTopic, ReadAndSharedAsTheDynamicProperty)
{
    QWidget parent;
    SetHelpTopic(&parent, "grid");
    auto* panel = new CThreeDPanel(&parent, QStringLiteral("0"));
    auto* frame = new CThreeDFrame(&parent, QStringLiteral("Unit"));
    auto* plain = new QWidget(&parent);
    for (QWidget* child : {static_cast<QWidget*>(panel), static_cast<QWidget*>(frame), plain}) {
        EXPECT_EQ(HelpTopicForWidget(child), "index.html#grid") << child->metaObject()->className();
        SetHelpTopic(child, "rda");
        EXPECT_EQ(child->property(HELP_TOPIC_PROPERTY).toString(), "index.html#rda");
        EXPECT_EQ(HelpTopicForWidget(child), "index.html#rda");
        // On a plain widget a null QString does not remove the property, as an invalid QVariant
        // would; it stays with an empty value. The lookup must pass over that and go on to the
        // parent's topic.
        child->setProperty(HELP_TOPIC_PROPERTY, QString());
        EXPECT_EQ(HelpTopicForWidget(child), "index.html#grid") << "an emptied topic is no topic";
    }
}

TEST_F(ViewLife, LayoutIsComputedOnceAndLaterViewsReuseIt)
{
    Open();
    const QRect eat = Button(IDC_EAT)->geometry();
    const QRect back = Panel("back")->geometry();
    EXPECT_EQ(back.bottom(), m_parent.height() - 1) << "the grid ends at the frame's bottom";
    EXPECT_LE(eat.right(), m_parent.width());
    m_view.reset();

    // Much smaller than the first 1024 by 740, so a layout worked out again would give other
    // rectangles. Equal ones show that the first layout was kept.
    m_parent.resize(700, 500);
    auto doc = std::make_unique<CVytDoc>();
    doc->OnNewDocument();
    std::swap(doc, m_doc);
    Open();
    EXPECT_EQ(Button(IDC_EAT)->geometry(), eat);
    EXPECT_EQ(Panel("back")->geometry(), back);
    m_view.reset();
}

TEST_F(ViewLife, FatButtonsSitBelowDeleteOrBelowEat)
{
    struct SCase
    {
        int height;
        int button;
    };
    // The switch lies between the two heights: at 479 the fat buttons go under I Eat, at 480 under
    // Delete.
    for (const SCase& c : {SCase{479, IDC_EAT}, SCase{480, IDC_DELETE}}) {
        SCOPED_TRACE(c.height);
        m_view.reset();
        // The layout outlives the view, so without this reset the second case would reuse the
        // positions worked out for height 479.
        ResetViewLayout();
        SetScreenHeightOverride(c.height);
        Open();
        EXPECT_EQ(FatOk()->x(), Button(c.button)->x());
        EXPECT_EQ(FatWarning()->geometry(), FatOk()->geometry());
        EXPECT_GT(FatOk()->y(), Button(c.button)->geometry().bottom());
    }
}

TEST_F(ViewLife, InAnMdiWindowTheFrameIsMaximizedAndEveryControlShows)
{
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(900, 700);
    frame.show();
    auto* view = new CVytView(m_doc.get());
    QMdiSubWindow* sub = area->addSubWindow(view);
    sub->show(); // shown before its controls exist
    view->OnInitialUpdate();
    EXPECT_TRUE(sub->isMaximized());
    // Qt keeps a child hidden when it is added to a parent already on show, until it is shown
    // explicitly. The window came up before the controls were made, so the initial update has to
    // show them, and isVisible() can be asked here because the frame itself is visible.
    for (QWidget* control : std::initializer_list<QWidget*>{
             view->findChild<QComboBox*>("IDC_MEAL"), view->findChild<QComboBox*>("IDC_GROUP"),
             view->findChild<CFoodListBox*>("IDC_MEALLIST"), view->findChild<CFoodListBox*>("IDC_FOODLIST"),
             view->findChild<QPushButton*>("IDC_EAT"), view->findChild<CThreeDPanel*>("cell0.0")}) {
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    }
    const QRect back = view->findChild<CThreeDPanel*>("back")->geometry();
    EXPECT_EQ(back.bottom(), view->height() - 1);
    EXPECT_EQ(back.width(), view->width());
    // The subwindow owns the view, so this deletes both, while m_doc is still alive for the view's
    // destructor.
    delete sub;
    EXPECT_EQ(m_doc->m_meal[0].GetSize(), 0);
}

TEST_F(ViewLife, TabFollowsTheCreationOrder)
{
    Open();
    m_parent.show();
    // Qt reports a focus widget only for the active window, so the parent has to be shown and
    // activated before focusWidget() can follow setFocus().
    QApplication::setActiveWindow(&m_parent);
    // Search and its text box were made between Delete and I Eat but are hidden, so Tab passes
    // over them. The meal combo stands at both ends because Tab wraps from Amt. OK to the start.
    const std::vector<QWidget*> order = {MealCombo(), GroupCombo(),         MealList(),
                                         FoodList(),  Button(IDC_DELETE),   Button(IDC_EAT),
                                         Amount(),    Button(IDC_AMOUNTOK), MealCombo()};
    order[0]->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
    }
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &backTab);
    EXPECT_EQ(QApplication::focusWidget(), Button(IDC_AMOUNTOK));
    // Arrow keys on a button move as Tab and Shift+Tab do; in a list they stay the list's.
    const auto arrow = [](int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    };
    arrow(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), Amount());
    Button(IDC_DELETE)->setFocus();
    arrow(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Button(IDC_EAT));
    arrow(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), Button(IDC_DELETE));
    FoodList()->setFocus();
    arrow(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), FoodList());
    EXPECT_EQ(FoodList()->GetCurSel(), 1);
    EXPECT_EQ(GetCurrentView(), m_view.get());
}

TEST_F(ViewLife, AltLetterPressesTheVisibleButton)
{
    Open();
    m_parent.show();
    QApplication::setActiveWindow(&m_parent);
    FoodList()->setFocus();
    const auto altKey = [](QWidget* target, int key) {
        // Qt sends ShortcutOverride ahead of a key press to ask whether the widget wants the key
        // for itself. The event starts out ignored, so bTaken is true only if a handler accepted
        // it.
        QKeyEvent overrideEvent(QEvent::ShortcutOverride, key, Qt::AltModifier);
        QApplication::sendEvent(target, &overrideEvent);
        const bool bTaken = overrideEvent.isAccepted();
        QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier);
        QApplication::sendEvent(target, &press);
        return bTaken;
    };
    EXPECT_TRUE(altKey(FoodList(), Qt::Key_E)); // I Eat
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Button(IDC_EAT));
    Amount()->setText("3");
    EXPECT_TRUE(altKey(Amount(), Qt::Key_O)); // Amt. OK
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_fServings, 3.0f);
    EXPECT_FALSE(altKey(Amount(), Qt::Key_S)) << "Search is hidden in food groups mode";
    EXPECT_TRUE(altKey(MealList(), Qt::Key_D)); // Delete
    EXPECT_EQ(m_doc->m_meal[0].GetSize(), 0);
}

TEST_F(ViewLife, MouseMoveOverTheViewRefreshesTheGridAndChangesNothing)
{
    Open();
    Eat(5, 0);
    Amount()->setText("2"); // typed, never confirmed
    // Clearing the flag after the meal was changed lets the later check show that the refresh
    // itself does not set it.
    m_doc->SetModifiedFlag(false);
    // A dialog changed the mother's data behind % RDA meanwhile.
    const std::vector<std::string> before = RdaTexts();
    ASSERT_TRUE(AppProfile().WriteProfileInt("Caloric Need", "Weight", 260));
    const auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, m_view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    };
    ASSERT_TRUE(m_view->IsRefreshPending());
    move(Button(IDC_EAT)->geometry().center()); // over a control: not the view's own surface
    EXPECT_TRUE(m_view->IsRefreshPending());
    EXPECT_EQ(RdaTexts(), before);
    move(QPoint(1, 1));
    EXPECT_FALSE(m_view->IsRefreshPending());
    EXPECT_NE(RdaTexts(), before) << "the grid shows the new reference amounts";
    // The entry and the day are as they were: the typed value waits for Amt. OK.
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_fServings, 1.0f);
    EXPECT_EQ(Amount()->text(), "2");
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(MealList()->GetCurSel(), 0);
}

TEST_F(ViewLife, CurrentViewFollowsTheFocus)
{
    Open();
    auto secondDoc = std::make_unique<CVytDoc>();
    secondDoc->OnNewDocument();
    QWidget secondParent;
    secondParent.resize(1024, 740);
    // Declared after its document and parent, so it is destroyed first. The destructor still needs
    // the document, and a parent that went first would delete the view and leave this pointer to
    // delete it again.
    auto second = std::make_unique<CVytView>(secondDoc.get(), &secondParent);
    second->setGeometry(secondParent.rect());
    second->OnInitialUpdate();
    secondParent.show();
    QApplication::setActiveWindow(&secondParent);
    second->findChild<QLineEdit*>("IDC_AMOUNT")->setFocus();
    EXPECT_EQ(GetCurrentView(), second.get());
    m_parent.show();
    QApplication::setActiveWindow(&m_parent);
    MealList()->setFocus();
    EXPECT_EQ(GetCurrentView(), m_view.get());
    // The second view is still alive, yet the current view becomes null and does not fall back to
    // it.
    m_view.reset();
    EXPECT_EQ(GetCurrentView(), nullptr);
}

TEST_F(ViewLife, Commands)
{
    Open();
    struct SCase
    {
        unsigned id;
        // Three answers are possible: enabled, disabled, or no value for a command that is not the
        // view's own. Save gives no value, and OnCommand() accordingly returns false for it.
        std::optional<bool> enabled;
    };
    const SCase cases[] = {
        {ID_OPTIONS_SEARCH_MODE, true},
        {ID_OPTIONS_GROUPS_MODE, true},
        {ID_OPTIONS_PERSONAL_DB, true},
        {ID_OPTIONS_SCREEN_COLOR, true},
        {ID_OPTIONS_PRINTER_FONT, true},
        {ID_OPTIONS_FAT_WARNING, true},
        {ID_VIEW_CALORIC_ANALYSIS, true},
        {ID_VIEW_NUTRIENT_ANALYSIS, true},
        {ID_TOOLS_WEIGHT_PLAN, true},
        {ID_TOOLS_DESIRABLE_WEIGHT, true},
        {ID_TOOLS_CALORIC_MOTHER, true},
        {ID_TOOLS_CALORIC_CHILD, true},
        {ID_FILE_PRINT, true},
        {ID_FILE_PRINT_PREVIEW, true},
        {ID_FILE_SAVE, std::nullopt},
        {ID_APP_EXIT, std::nullopt},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(m_view->OnUpdateCommand(c.id), c.enabled) << c.id;
    }
    EXPECT_FALSE(m_view->OnCommand(ID_FILE_SAVE));
    // The fat-warning level is the view's own command: it opens the dialog over the view's window.
    QString caption;
    // OnCommand() does not return until the dialog is closed, so the closing must be queued first.
    // The zero timer fires inside the dialog's own event loop, notes the title and closes the box;
    // queued after the call it would come too late.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            caption = box->windowTitle();
            box->close();
        }
    });
    EXPECT_TRUE(m_view->OnCommand(ID_OPTIONS_FAT_WARNING));
    EXPECT_EQ(caption, "SET FAT WARNING LEVEL");
}

TEST_F(ViewLife, AboutBoxFromTheViewMarksTheRefresh)
{
    Open();
    // Opening the view left a refresh pending. This move over the bare surface runs it and clears
    // the flag; otherwise the last check would pass whatever the About box did.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view.get(), &move);
    ASSERT_FALSE(m_view->IsRefreshPending());
    EXPECT_EQ(m_view->OnUpdateCommand(ID_APP_ABOUT), std::optional<bool>(true));
    bool bShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            bShown = true;
            box->close();
        }
    });
    EXPECT_TRUE(m_view->OnCommand(ID_APP_ABOUT));
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(m_view->IsRefreshPending());
}

} // namespace
