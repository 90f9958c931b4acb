// The food list scrolls by whole items the way a plain list view does: the same list driven beside a
// QListView that shares its items, its measured heights and its item drawing, step by step, must show the
// same scroll bar, selection, hit items and pixels.
#include "view/FoodListBox.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Item text k: names of one to about four lines at the widths used here, in an irregular order.
QString ItemText(int k)
{
    static const char* const tails[] = {
        "", " with toasted almonds and a little honey", " (1 cup)",
        ", baked, with skin, lightly salted, served warm with butter and chives",
        " in light syrup, solids and liquid, from a can of one pound"};
    return QStringLiteral("%1;Food number %1%2").arg(k).arg(QString::fromLatin1(tails[(k * 7 + k / 5) % 5]));
}

// The list as it was, a QListView, with the list box's own rule for what a click or key selects.
class COldFoodList : public QListView
{
protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        return QListView::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
                   ? QItemSelectionModel::NoUpdate
                   : QItemSelectionModel::ClearAndSelect;
    }
};

enum class Op
{
    Fill,        // AddStrings with texts 0..n-1 after the items there are
    FillLazy,    // the same through a text maker
    Refill,      // ResetContent and Fill n at once, no layout in between
    Eat,         // AddString of text n, then SetCurSel of the new last item
    Delete,      // DeleteString(n)
    Select,      // SetCurSel(n)
    Rename,      // SetString of the current item to text n
    Key,         // a key press n
    Wheel,       // n notches of the mouse wheel, down when positive
    Click,       // a left click at y = n in the viewport (x in the middle)
    Drag,        // the left button pressed at y = 10, moved to y = n and let go there (n kept out of the
                 // viewport's edges, where the view would start scrolling on a timer)
    Resize,      // both lists n pixels high
    Widen,       // both lists n pixels wide
    FontPoints,  // both lists' font n points larger than the window's
    ScrollValue, // the scroll bars set to n
};

struct Step
{
    Op op;
    int n;
};

class FoodListScrollingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(700, 500);
        list = new CFoodListBox(&window);
        list->setGeometry(0, 0, 300, 200);
        // The old list: the same items (so the same heights) and drawing, in a QListView set up as before.
        oracle = new COldFoodList;
        oracle->setParent(&window);
        oracle->setModel(list->model());
        oracle->setItemDelegate(list->itemDelegate());
        oracle->setSelectionMode(QAbstractItemView::SingleSelection);
        oracle->setEditTriggers(QAbstractItemView::NoEditTriggers);
        oracle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        oracle->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        oracle->setUniformItemSizes(false);
        oracle->setWordWrap(true);
        oracle->setFocusPolicy(Qt::StrongFocus);
        oracle->setTabKeyNavigation(false);
        oracle->setGeometry(350, 0, 300, 200);
        // Focus is given to each list in turn only to look at it.
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 400, 100, 30);
        window.show();
        QApplication::setActiveWindow(&window);
        elsewhere->setFocus();
    }

    // Both lists empty, at their first size and font, scrolled to the top.
    void StartAfresh()
    {
        list->ResetContent();
        list->setGeometry(0, 0, 300, 200);
        oracle->setGeometry(350, 0, 300, 200);
        list->setFont(window.font());
        oracle->setFont(window.font());
        list->verticalScrollBar()->setValue(0);
        oracle->verticalScrollBar()->setValue(0);
    }

    // What SetCurSel did in the old list.
    void SetCurSelOnOracle(int row)
    {
        if (row < 0) {
            oracle->selectionModel()->clearSelection();
            return;
        }
        const QModelIndex index = oracle->model()->index(row, 0);
        oracle->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        oracle->scrollTo(index);
    }

    static int Selected(const QAbstractItemView& view)
    {
        const QModelIndexList rows = view.selectionModel()->selectedIndexes();
        return rows.size() == 1 ? rows.first().row() : rows.isEmpty() ? -1 : -2;
    }

    void Apply(const Step& step)
    {
        QStringList texts;
        switch (step.op) {
        case Op::Refill:
            list->ResetContent();
            [[fallthrough]];
        case Op::Fill:
            for (int k = 0; k < step.n; ++k)
                texts.append(ItemText(k));
            list->AddStrings(texts);
            break;
        case Op::FillLazy:
            list->AddStrings(step.n, [](int k) { return ItemText(k); });
            break;
        case Op::Eat:
            list->AddString(ItemText(step.n));
            list->SetCurSel(list->GetCount() - 1);
            SetCurSelOnOracle(list->GetCount() - 1);
            break;
        case Op::Delete: {
            const bool bSelected = Selected(*oracle) == step.n;
            list->DeleteString(step.n);
            if (bSelected)
                oracle->selectionModel()->clearSelection();
            break;
        }
        case Op::Select:
            list->SetCurSel(step.n);
            SetCurSelOnOracle(step.n);
            break;
        case Op::Rename:
            list->SetString(list->GetCurSel(), ItemText(step.n));
            break;
        case Op::Key:
            for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(oracle)}) {
                QKeyEvent press(QEvent::KeyPress, step.n, Qt::NoModifier);
                QApplication::sendEvent(w, &press);
            }
            break;
        case Op::Wheel:
            for (QAbstractItemView* w :
                 {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(oracle)}) {
                const QPointF at(100, 50);
                QWheelEvent wheel(at, w->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * step.n),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(w->viewport(), &wheel);
            }
            break;
        case Op::Click:
            for (QAbstractItemView* w :
                 {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(oracle)}) {
                const QPointF at(w->viewport()->width() / 2, step.n);
                const QPointF global = w->viewport()->mapToGlobal(at);
                QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(w->viewport(), &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                QApplication::sendEvent(w->viewport(), &release);
            }
            break;
        case Op::Drag:
            for (QAbstractItemView* w :
                 {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(oracle)}) {
                const QPointF from(w->viewport()->width() / 2, 10);
                const QPointF to(w->viewport()->width() / 2, step.n);
                QMouseEvent press(QEvent::MouseButtonPress, from, w->viewport()->mapToGlobal(from),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w->viewport(), &press);
                QMouseEvent move(QEvent::MouseMove, to, w->viewport()->mapToGlobal(to), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(w->viewport(), &move);
                QMouseEvent release(QEvent::MouseButtonRelease, to, w->viewport()->mapToGlobal(to),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(w->viewport(), &release);
            }
            break;
        case Op::Resize:
            list->resize(list->width(), step.n);
            oracle->resize(oracle->width(), step.n);
            break;
        case Op::Widen:
            list->resize(step.n, list->height());
            oracle->resize(step.n, oracle->height());
            break;
        case Op::FontPoints: {
            QFont font = window.font();
            font.setPointSize(font.pointSize() + step.n);
            oracle->setFont(font);
            list->setFont(font);
            break;
        }
        case Op::ScrollValue:
            list->verticalScrollBar()->setValue(step.n);
            oracle->verticalScrollBar()->setValue(step.n);
            break;
        }
    }

    // Both lists alike after the event loop has run and their layouts are done.
    void ExpectAlike(const std::string& where)
    {
        SCOPED_TRACE(where);
        QApplication::processEvents();
        oracle->doItemsLayout();
        list->doItemsLayout();
        QApplication::processEvents();
        const QScrollBar* ours = list->verticalScrollBar();
        const QScrollBar* theirs = oracle->verticalScrollBar();
        EXPECT_EQ(ours->minimum(), theirs->minimum());
        EXPECT_EQ(ours->maximum(), theirs->maximum());
        EXPECT_EQ(ours->pageStep(), theirs->pageStep());
        EXPECT_EQ(ours->singleStep(), theirs->singleStep());
        EXPECT_EQ(ours->value(), theirs->value());
        EXPECT_EQ(ours->isVisibleTo(&window), theirs->isVisibleTo(&window));
        ASSERT_EQ(list->viewport()->size(), oracle->viewport()->size());
        EXPECT_EQ(list->currentIndex().row(), oracle->currentIndex().row());
        EXPECT_EQ(Selected(*list), Selected(*oracle));
        EXPECT_EQ(list->GetCurSel(), Selected(*oracle));
        // The item under every other pixel row, at the left edge, the middle and the right edge.
        const int width = list->viewport()->width();
        int misses = 0;
        for (int y = -3; y < list->viewport()->height() + 3; y += 2)
            for (int x : {0, width / 2, width - 1}) {
                const QPoint at(x, y);
                const QModelIndex a = list->indexAt(at);
                const QModelIndex b = oracle->indexAt(at);
                misses += a.row() != b.row();
                if (a.isValid() && b.isValid())
                    misses += list->visualRect(a) != oracle->visualRect(b);
            }
        EXPECT_EQ(misses, 0);
        EXPECT_EQ(list->grab().toImage(), oracle->grab().toImage()) << "pixels";
        // With the focus, the current item is framed.
        list->setFocus();
        const QImage focused = list->grab().toImage();
        oracle->setFocus();

        EXPECT_EQ(focused, oracle->grab().toImage()) << "pixels with the focus";
        elsewhere->setFocus();
    }

    QWidget window;
    CFoodListBox* list = nullptr;
    COldFoodList* oracle = nullptr;
    QLineEdit* elsewhere = nullptr;
};

TEST_F(FoodListScrollingTest, PagesFromEveryItemAtEveryViewportHeightAsAPlainListView)
{
    // Viewports of less than one item, exactly one or two items, and many; each item current in turn.
    Apply({Op::Fill, 80});
    for (int height : {15, 16, 30, 31, 32, 44, 45, 58, 59, 61, 97, 133, 200}) {
        Apply({Op::Resize, height});
        int misses = 0;
        for (int key : {Qt::Key_PageUp, Qt::Key_PageDown})
            for (int row = 0; row < 80; ++row) {
                Apply({Op::Select, row});
                Apply({Op::Key, key});
                QApplication::processEvents();
                if (list->currentIndex().row() != oracle->currentIndex().row() ||
                    list->verticalScrollBar()->value() != oracle->verticalScrollBar()->value()) {
                    ++misses;
                    ADD_FAILURE() << "height " << height << (key == Qt::Key_PageUp ? " up" : " down")
                                  << " from " << row << ": " << list->currentIndex().row() << " against "
                                  << oracle->currentIndex().row();
                }
            }
        EXPECT_EQ(misses, 0) << "viewport of list height " << height;
    }
}

// To an accessibility tool the list is the list view it was: the same kind of control, and the same items
// with the same names, places and selection.
TEST_F(FoodListScrollingTest, AccessibilityToolsSeeTheSameListView)
{
    for (const Step& step : {Step{Op::Fill, 40}, Step{Op::ScrollValue, 12}, Step{Op::Select, 20},
                             Step{Op::Key, Qt::Key_PageDown}, Step{Op::Eat, 2}, Step{Op::Delete, 3}})
        Apply(step);
    ExpectAlike("filled and chosen");
    QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* theirs = QAccessible::queryAccessibleInterface(oracle);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(ours->role(), theirs->role());
    ASSERT_EQ(ours->childCount(), theirs->childCount());
    EXPECT_GE(ours->childCount(), list->GetCount());
    const QPoint shift = oracle->mapToGlobal(QPoint()) - list->mapToGlobal(QPoint());
    for (int i = 0; i < ours->childCount(); ++i) {
        QAccessibleInterface* a = ours->child(i);
        QAccessibleInterface* b = theirs->child(i);
        ASSERT_TRUE(a != nullptr && b != nullptr) << i;
        EXPECT_EQ(a->role(), b->role()) << i;
        EXPECT_EQ(a->text(QAccessible::Name), b->text(QAccessible::Name)) << i;
        EXPECT_EQ(a->rect().translated(shift), b->rect()) << i;
        EXPECT_EQ(a->state().selected, b->state().selected) << i;
    }
}

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

TEST_F(FoodListScrollingTest, ScrollsSelectsAndDrawsLikeAPlainListView)
{
    const Case cases[] = {
        {"a few items that fit",
         {{Op::Fill, 3},
          {Op::Key, Qt::Key_Down},
          {Op::Key, Qt::Key_End},
          {Op::Key, Qt::Key_PageUp},
          {Op::Key, Qt::Key_PageDown},
          {Op::Wheel, 1},
          {Op::Click, 30},
          {Op::Click, 190},
          {Op::Drag, 150},
          {Op::Drag, 40},
          {Op::Delete, 0},
          {Op::Delete, 0},
          {Op::Delete, 0},
          {Op::Fill, 1}}},
        {"pages through a long list",
         {{Op::Fill, 80},
          {Op::Key, Qt::Key_Down},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_Up},
          {Op::Key, Qt::Key_PageUp},
          {Op::Key, Qt::Key_End},
          {Op::Key, Qt::Key_PageUp},
          {Op::Key, Qt::Key_PageUp},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_Home},
          {Op::Key, Qt::Key_PageUp},
          {Op::Key, Qt::Key_Left},
          {Op::Key, Qt::Key_Right}}},
        {"wheel, clicks and selecting far away",
         {{Op::Fill, 60},
          {Op::Wheel, 2},
          {Op::Click, 5},
          {Op::Click, 197},
          {Op::Wheel, -1},
          {Op::Select, 45},
          {Op::Select, 2},
          {Op::Select, 59},
          {Op::Key, Qt::Key_Up},
          {Op::Wheel, 20},
          {Op::Wheel, -40},
          {Op::ScrollValue, 17},
          {Op::Click, 100},
          {Op::Key, Qt::Key_PageDown},
          {Op::Select, -1},
          {Op::Drag, 150},
          {Op::Drag, 100},
          {Op::Drag, 20}}},
        {"eating onto the end of a long meal",
         {{Op::FillLazy, 200},
          {Op::Eat, 3},
          {Op::Eat, 4},
          {Op::ScrollValue, 0},
          {Op::Eat, 1},
          {Op::Select, 10},
          {Op::Rename, 3},
          {Op::Eat, 0},
          {Op::Delete, 202},
          {Op::Delete, 0},
          {Op::Key, Qt::Key_PageUp}}},
        {"deleting, renaming and refilling while scrolled",
         {{Op::Fill, 50},
          {Op::ScrollValue, 30},
          {Op::Select, 35},
          {Op::Rename, 3},
          {Op::Rename, 4},
          {Op::Delete, 35},
          {Op::Delete, 0},
          {Op::Delete, 48},
          {Op::Refill, 40},
          {Op::Refill, 5},
          {Op::Refill, 60},
          {Op::ScrollValue, 55},
          {Op::Refill, 2},
          {Op::Key, Qt::Key_Down}}},
        {"resizing and a new font",
         {{Op::Fill, 40},
          {Op::ScrollValue, 20},
          {Op::Select, 25},
          {Op::Resize, 133},
          {Op::Resize, 61},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_PageUp},
          {Op::Widen, 180},
          {Op::Widen, 420},
          {Op::Resize, 350},
          {Op::FontPoints, 4},
          {Op::Key, Qt::Key_End},
          {Op::FontPoints, -1},
          {Op::Resize, 200},
          {Op::Resize, 2000}}},
        {"a viewport about one item high",
         {{Op::Fill, 30},
          {Op::Resize, 40},
          {Op::Key, Qt::Key_Down},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_PageDown},
          {Op::Key, Qt::Key_PageUp},
          {Op::Key, Qt::Key_End},
          {Op::Key, Qt::Key_PageUp},
          {Op::Wheel, -2},
          {Op::Eat, 1},
          {Op::Resize, 70},
          {Op::Key, Qt::Key_PageUp}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Apply(c.steps[i]);
            ExpectAlike("step " + std::to_string(i + 1));
        }
    }
}

// Every item's place, and the item at the top, middle and bottom pixel row of every item and beyond both ends
// of the list, against the plain list view: a count of the differences, the first ones reported. far counts
// the items lying wholly above and wholly below the viewport.
int FarPlaceMisses(CFoodListBox& list, QListView& oracle, int far[2])
{
    int misses = 0;
    const int viewHeight = oracle.viewport()->height();
    const int width = oracle.viewport()->width();
    const auto differ = [&misses](const std::string& what) {
        if (++misses <= 5)
            ADD_FAILURE() << what;
    };
    std::vector<int> ys = {-100000, 100000};
    for (int row = 0; row < list.GetCount(); ++row) {
        const QRect ours = list.visualRect(list.model()->index(row, 0));
        const QRect theirs = oracle.visualRect(oracle.model()->index(row, 0));
        if (ours != theirs)
            differ("item " + std::to_string(row) + " at " + std::to_string(ours.y()) + " height " +
                   std::to_string(ours.height()) + " against " + std::to_string(theirs.y()) + " height " +
                   std::to_string(theirs.height()));
        far[0] += theirs.bottom() < 0;
        far[1] += theirs.top() >= viewHeight;
        ys.insert(ys.end(), {theirs.top(), theirs.center().y(), theirs.bottom()});
    }
    for (int y : ys) {
        const int ours = list.indexAt(QPoint(width / 2, y)).row();
        const int theirs = oracle.indexAt(QPoint(width / 2, y)).row();
        if (ours != theirs)
            differ("at y " + std::to_string(y) + ": item " + std::to_string(ours) + " against " +
                   std::to_string(theirs));
    }
    return misses;
}

// The places of items far from the top item, kept from one question to the next, follow every change of the
// items, their heights and the top item.
TEST_F(FoodListScrollingTest, FarItemsLieWhereAPlainListViewPutsThemAfterEveryChange)
{
    const Case cases[] = {
        {"edits in the middle, above and below the top item",
         {{Op::Fill, 120},
          {Op::ScrollValue, 60},
          {Op::Select, 90},
          {Op::Rename, 1},
          {Op::Rename, 0},
          {Op::Delete, 100},
          {Op::Delete, 20},
          {Op::Eat, 5},
          {Op::ScrollValue, 40},
          {Op::Delete, 41},
          {Op::Delete, 40},
          {Op::Select, 10},
          {Op::ScrollValue, 70},
          {Op::Rename, 3},
          {Op::Rename, 4},
          {Op::Delete, 0},
          {Op::Fill, 30}}},
        {"resizes and fonts while scrolled",
         {{Op::Fill, 120},
          {Op::ScrollValue, 50},
          {Op::Widen, 180},
          {Op::Resize, 90},
          {Op::Widen, 420},
          {Op::FontPoints, 4},
          {Op::ScrollValue, 100},
          {Op::FontPoints, -1},
          {Op::Resize, 300},
          {Op::Key, Qt::Key_End},
          {Op::Widen, 300},
          {Op::Key, Qt::Key_PageUp},
          {Op::Wheel, -3}}},
        {"lazy fills, scrolled far and back",
         {{Op::FillLazy, 300},
          {Op::ScrollValue, 250},
          {Op::ScrollValue, 10},
          {Op::Select, 200},
          {Op::Delete, 150},
          {Op::Refill, 80},
          {Op::ScrollValue, 70},
          {Op::FillLazy, 100},
          {Op::ScrollValue, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        int far[2] = {0, 0};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Apply(c.steps[i]);
            const std::string where = "step " + std::to_string(i + 1);
            ExpectAlike(where);
            SCOPED_TRACE(where);
            EXPECT_EQ(FarPlaceMisses(*list, *oracle, far), 0);
        }
        // Not alike by asking only about the items shown.
        EXPECT_GT(far[0], 0);
        EXPECT_GT(far[1], 0);
    }
}

TEST_F(FoodListScrollingTest, PlacesKeptNearOneTopItemMeasureNothingMoreAfterAJump)
{
    // Places asked near the top of a long list, then a jump to its end: the items in between are never
    // measured (their texts never made), neither for the places of the last page's items nor for hits there.
    // A list of its own: the plain list view shares the fixture's items and would measure them all.
    CFoodListBox own(&window);
    own.setGeometry(0, 250, 300, 140);
    own.show();
    constexpr int COUNT = 5000;
    int made = 0;
    own.AddStrings(COUNT, [&made](int k) {
        ++made;
        return ItemText(k);
    });
    QApplication::processEvents();
    for (int row = 0; row < 40; ++row)
        own.visualRect(own.model()->index(row, 0));
    const int madeNearTheTop = made;
    EXPECT_GE(madeNearTheTop, 40);
    own.SetCurSel(COUNT - 1);
    for (int row = COUNT - 30; row < COUNT; ++row)
        own.visualRect(own.model()->index(row, 0));
    for (int y = 0; y < own.viewport()->height(); y += 5)
        own.indexAt(QPoint(10, y));
    own.grab(); // painted
    EXPECT_LT(made - madeNearTheTop, 100) << "only the last items and those of the last page are made";
    // Where the end lies, from the top of the last page.
    const int top = own.verticalScrollBar()->value();
    int y = 0;
    for (int row = top; row < COUNT - 1; ++row)
        y += own.GetItemHeight(row);
    EXPECT_EQ(own.visualRect(own.model()->index(COUNT - 1, 0)).top(), y);
    EXPECT_EQ(own.indexAt(QPoint(10, y)).row(), COUNT - 1);
}

// What assistive tools are told of a list: its role and items, each item's role, text, state and place in the
// list's own coordinates, the item at a point, the focused item and the selection.
std::vector<std::string> AssistiveView(QAbstractItemView& view)
{
    std::vector<std::string> lines;
    // No tool listens here, so the list's interface is not told of changes to the items and would keep items
    // of earlier contents: each look starts from a new one.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    if (list == nullptr)
        return {"none"};
    const QPoint origin = view.mapToGlobal(QPoint(0, 0));
    const auto stateText = [](QAccessible::State state) {
        return std::to_string(state.focusable) + std::to_string(state.focused) +
               std::to_string(state.selectable) + std::to_string(state.selected) +
               std::to_string(state.invisible) + std::to_string(state.offscreen) +
               std::to_string(state.disabled);
    };
    const auto rectText = [&](const QRect& r) {
        return std::to_string(r.x() - origin.x()) + "," + std::to_string(r.y() - origin.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    };
    QAccessibleInterface* focus = list->focusChild();
    lines.push_back("list role " + std::to_string(list->role()) + " items " +
                    std::to_string(list->childCount()) + " state " + stateText(list->state()) + " focus " +
                    std::to_string(focus ? list->indexOfChild(focus) : -1));
    if (QAccessibleTableInterface* table = list->tableInterface())
        lines.push_back("rows " + std::to_string(table->rowCount()) + " columns " +
                        std::to_string(table->columnCount()) + " selected " +
                        std::to_string(table->selectedCellCount()));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item == nullptr) {
            lines.push_back("item " + std::to_string(i) + " missing");
            continue;
        }
        const QAccessibleTableCellInterface* cell = item->tableCellInterface();
        lines.push_back("item " + std::to_string(i) + " role " + std::to_string(item->role()) + " '" +
                        item->text(QAccessible::Name).toStdString() + "' state " + stateText(item->state()) +
                        " at " + rectText(item->rect()) + " row " +
                        std::to_string(cell ? cell->rowIndex() : -1) + " index " +
                        std::to_string(list->indexOfChild(item)));
    }
    for (int y = -2; y < view.height() + 2; y += 3) {
        QAccessibleInterface* hit = list->childAt(origin.x() + view.width() / 2, origin.y() + y);
        lines.push_back("at y " + std::to_string(y) + ": " +
                        std::to_string(hit ? list->indexOfChild(hit) : -1));
    }
    return lines;
}

TEST_F(FoodListScrollingTest, AssistiveToolsAreToldWhatAPlainListViewTellsThem)
{
    const Case cases[] = {
        {"an empty list", {}},
        {"a long list", {{Op::Fill, 40}}},
        {"selected, scrolled and focused", {{Op::Fill, 40}, {Op::Select, 12}, {Op::ScrollValue, 9}}},
        {"scrolled to its end", {{Op::Fill, 40}, {Op::Key, Qt::Key_End}}},
        {"a few items", {{Op::Fill, 3}, {Op::Click, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->ResetContent();
        list->verticalScrollBar()->setValue(0);
        oracle->verticalScrollBar()->setValue(0);
        for (const Step& step : c.steps)
            Apply(step);
        ExpectAlike("before");
        for (QWidget* focused : {static_cast<QWidget*>(elsewhere), static_cast<QWidget*>(list)}) {
            focused->setFocus();
            const std::vector<std::string> ours = AssistiveView(*list);
            if (focused == list)
                oracle->setFocus();
            const std::vector<std::string> theirs = AssistiveView(*oracle);
            // The list view names its items, so the two are not alike by both telling nothing.
            const std::string first = "item 0 role " + std::to_string(QAccessible::ListItem) + " '" +
                                      FoodListDisplayText(ItemText(0)).toStdString() + "'";
            if (list->GetCount() > 0) {
                ASSERT_GT(theirs.size(), 2u);
                EXPECT_EQ(theirs[2].rfind(first, 0), 0u) << theirs[2];
            }
            EXPECT_EQ(ours, theirs) << (focused == list ? "with the focus" : "without the focus");
        }
        elsewhere->setFocus();
    }
}

// Lets the event loop run for ms milliseconds, so that the lists' timers fire.
void RunEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

TEST_F(FoodListScrollingTest, AHalfShownItemClickedComesIntoViewUnlessTheListScrollsFirst)
{
    // A click on the item cut by the viewport's bottom scrolls it into view a moment later (after the time a
    // double click could take); a scroll in that moment, by the wheel, the scroll bar or the program, cancels
    // that, as in a plain list view.
    const Case cases[] = {
        {"left alone", {}},
        {"wheeled up", {{Op::Wheel, -2}}},
        {"wheeled down", {{Op::Wheel, 1}}},
        {"scroll bar moved", {{Op::ScrollValue, 0}}},
        {"another item selected", {{Op::Select, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->ResetContent();
        Apply({Op::Fill, 60});
        Apply({Op::ScrollValue, 10});
        ExpectAlike("scrolled");
        Apply({Op::Click, list->viewport()->height() - 2});
        for (const Step& step : c.steps)
            Apply(step);
        const int before = oracle->verticalScrollBar()->value();
        RunEventsFor(QApplication::doubleClickInterval() + 300);
        if (c.steps.empty()) {
            EXPECT_NE(oracle->verticalScrollBar()->value(), before) << "the plain list view did not scroll";
        }
        ExpectAlike("a moment later");
    }
}

} // namespace
