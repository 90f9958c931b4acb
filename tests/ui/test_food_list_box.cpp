// The owner-drawn food list: its item texts, drawing, measured heights and list-box behaviour.
#include "view/FoodListBox.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(FoodListDisplayText, DashBlankAndName)
{
    struct Case
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"164;Eggs, cooked, fried (1 egg)", "- Eggs, cooked, fried (1 egg)"},
        {"0;100% Natural cereal (1 oz)", "- 100% Natural cereal (1 oz)"},
        {"1961;Grandma's soup", "- Grandma's soup"},
        {"9999;Name missing from database!", "- Name missing from database!"},
        {"12;a;b", "- a;b"},        // only the first ";" counts
        {"7;", "- "},               // no name
        {";x", "- x"},              // no number at all
        {"no number", "no number"}, // no ";": drawn as it stands
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoodListDisplayText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

class FoodListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        list = new CFoodListBox(&window);
        list->setGeometry(0, 0, 300, 200);
        QObject::connect(list, &CFoodListBox::SelChange, [this] { ++selChanges; });
        QObject::connect(list, &CFoodListBox::DblClk, [this] { ++doubleClicks; });
    }

    void Fill(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            list->AddString(QString::fromUtf8(text));
    }

    QPoint ItemCentre(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }

    void Mouse(QEvent::Type type, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at = row >= 0 ? QPointF(ItemCentre(row)) : QPointF(150, 190);
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }

    void Click(int row)
    {
        Mouse(QEvent::MouseButtonPress, row);
        Mouse(QEvent::MouseButtonRelease, row);
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
    }

    QImage Grab() { return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget window;
    CFoodListBox* list = nullptr;
    int selChanges = 0;
    int doubleClicks = 0;
};

TEST_F(FoodListBoxTest, ListBoxOperations)
{
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->AddString("5;Cheerios cereal (1 oz)"), 0);
    EXPECT_EQ(list->AddString("164;Eggs, cooked, fried (1 egg)"), 1);
    EXPECT_EQ(list->AddString("1961;Grandma's soup"), 2);
    EXPECT_EQ(list->GetCount(), 3);
    // Unsorted: the order of adding, and the full text with its number.
    EXPECT_EQ(list->GetText(1), "164;Eggs, cooked, fried (1 egg)");
    EXPECT_EQ(list->GetText(3), QString());
    EXPECT_EQ(list->GetText(-1), QString());

    EXPECT_TRUE(list->SetCurSel(2));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_FALSE(list->SetCurSel(3));
    EXPECT_FALSE(list->SetCurSel(-2));
    EXPECT_EQ(list->GetCurSel(), 2);

    EXPECT_EQ(list->DeleteString(0), 2);
    EXPECT_EQ(list->GetText(0), "164;Eggs, cooked, fried (1 egg)");
    EXPECT_EQ(list->GetCurSel(), 1); // the selection moves with its item
    EXPECT_EQ(list->DeleteString(1), 1);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->DeleteString(5), -1);

    EXPECT_TRUE(list->SetCurSel(0));
    EXPECT_TRUE(list->SetCurSel(-1));
    EXPECT_EQ(list->GetCurSel(), -1);
    list->ResetContent();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_FALSE(list->SetCurSel(0));
    // None of this came from the user.
    EXPECT_EQ(selChanges, 0);
    EXPECT_EQ(doubleClicks, 0);
}

TEST_F(FoodListBoxTest, RefusesItemsBeyondItsCapacity)
{
    for (int i = 0; i < CFoodListBox::MAX_ITEMS; ++i)
        ASSERT_EQ(list->AddString(QStringLiteral("%1;Food").arg(i)), i);
    EXPECT_EQ(list->AddString("1;One too many"), -1);
    EXPECT_EQ(list->GetCount(), CFoodListBox::MAX_ITEMS);
}

TEST_F(FoodListBoxTest, UserSelectionAndDoubleClick)
{
    Fill({"5;Cheerios cereal (1 oz)", "164;Eggs, cooked, fried (1 egg)", "17;Apple juice (1 cup)"});
    window.show();
    list->doItemsLayout();

    Click(1);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(selChanges, 1);
    Click(1); // a click on the selected item is reported again, as a list box does
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(selChanges, 2);
    Click(-1); // below the last item: nothing changes
    EXPECT_EQ(list->GetCurSel(), 1);

    Key(Qt::Key_Down);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(selChanges, 3);
    Key(Qt::Key_Return); // Enter is not a double click
    Key(Qt::Key_Enter);
    EXPECT_EQ(doubleClicks, 0);

    Mouse(QEvent::MouseButtonPress, 0);
    Mouse(QEvent::MouseButtonRelease, 0);
    Mouse(QEvent::MouseButtonDblClick, 0);
    Mouse(QEvent::MouseButtonRelease, 0);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(list->GetCurSel(), 0);

    Mouse(QEvent::MouseButtonDblClick, -1); // not on an item
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(FoodListBoxTest, TypingFindsANameNotANumber)
{
    Fill({"5;Cheerios cereal (1 oz)", "164;Eggs, cooked, fried (1 egg)", "165;Eggs, scrambled (1 egg)",
          "17;Apple juice (1 cup)", "Water"});
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000); // every key below comes "quickly"
    list->keyboardSearch("e");
    EXPECT_EQ(list->GetCurSel(), 1);
    list->keyboardSearch("e"); // the same letter again steps to the next match
    EXPECT_EQ(list->GetCurSel(), 2);
    list->keyboardSearch("e"); // and wraps round
    EXPECT_EQ(list->GetCurSel(), 1);
    list->keyboardSearch("1");
    EXPECT_EQ(list->GetCurSel(), 1) << "the hidden numbers are not searched";
    list->keyboardSearch("w"); // no name starts with "1w": the search starts again from "w"
    EXPECT_EQ(list->GetCurSel(), 4);

    // Letters typed in quick succession spell one name.
    list->SetCurSel(0);
    for (const char* key : {"E", "g", "g", "s", ",", " ", "s"})
        list->keyboardSearch(key);
    EXPECT_EQ(list->GetCurSel(), 2);
    QApplication::setKeyboardInputInterval(interval);
    EXPECT_EQ(selChanges, 6) << "each jump is the user's selection";
}

// Counts pixels in rect that are mostly blue, mostly red, or the style's highlight colour.
struct Ink
{
    int blue = 0;
    int red = 0;
    int highlight = 0;
};

Ink InkIn(const QImage& image, const QRect& rect, const QColor& highlight)
{
    Ink ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            ink.blue += p.blue() > 150 && p.red() < 100 && p.green() < 100;
            ink.red += p.red() > 150 && p.blue() < 100 && p.green() < 100;
            ink.highlight += p == highlight;
        }
    return ink;
}

TEST_F(FoodListBoxTest, BlueItemsAndARedSelectionWithoutHighlight)
{
    Fill({"5;Cheerios cereal (1 oz)", "164;Eggs, cooked, fried (1 egg)", "17;Apple juice (1 cup)"});
    list->SetCurSel(1);
    window.show();
    list->doItemsLayout();
    const QImage image = Grab();
    const QColor highlight = list->palette().color(QPalette::Highlight);
    for (int row = 0; row < 3; ++row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const Ink ink = InkIn(image, rect, highlight);
        if (row == 1) {
            EXPECT_GT(ink.red, 10);
            EXPECT_EQ(ink.blue, 0);
        } else {
            EXPECT_GT(ink.blue, 10) << row;
            EXPECT_EQ(ink.red, 0) << row;
        }
        EXPECT_EQ(ink.highlight, 0) << row;
    }
}

TEST_F(FoodListBoxTest, NumberIsNeverDrawn)
{
    // Two lists whose items differ only in their numbers draw the same pixels.
    Fill({"164;Eggs, cooked, fried (1 egg)"});
    CFoodListBox other(&window);
    other.setGeometry(0, 0, 300, 200);
    other.AddString("9;Eggs, cooked, fried (1 egg)");
    window.show();
    list->doItemsLayout();
    other.doItemsLayout();
    const QImage mine = Grab();
    const QImage theirs = other.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(mine, theirs);

    list->ResetContent();
    list->AddString("9;Eggs, boiled (1 egg)");
    EXPECT_NE(Grab(), theirs) << "a different name does draw differently";
}

TEST_F(FoodListBoxTest, ANewFontOrRefillDrawsLikeAFreshList)
{
    // The list keeps its rows' shaped text between paints; what it draws after a change of font, or after
    // being emptied and filled with other names, must be what a list made that way from the start draws.
    const auto fillBoth = [](CFoodListBox& box, std::initializer_list<const char*> texts) {
        box.ResetContent();
        for (const char* text : texts)
            box.AddString(QString::fromUtf8(text));
        box.doItemsLayout();
    };
    const std::initializer_list<const char*> first = {"1;Cheese, cheddar (1 oz)",
                                                      "2;Cheese, cottage, creamed, large curd (1 cup)"};
    const std::initializer_list<const char*> second = {"1;Cheese, cottage, creamed, large curd (1 cup)",
                                                       "2;Cheese, cheddar (1 oz)"};
    window.show();
    fillBoth(*list, first);
    const QImage before = Grab();

    QFont bigger = list->font();
    bigger.setPointSize(bigger.pointSize() + 5);
    list->setFont(bigger);
    CFoodListBox fresh(&window);
    fresh.setGeometry(list->geometry());
    fresh.setFont(bigger);
    fillBoth(*list, first);
    fillBoth(fresh, first);
    const QImage after = Grab();
    EXPECT_EQ(after, fresh.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(after, before) << "the font change shows";

    fillBoth(*list, second);
    fillBoth(fresh, second);
    EXPECT_EQ(Grab(), fresh.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(FoodListBoxTest, FocusRectangleOnTheCurrentItem)
{
    Fill({"5;Cheerios cereal (1 oz)", "164;Eggs, cooked, fried (1 egg)"});
    list->SetCurSel(1);
    window.show();
    QApplication::setActiveWindow(&window);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    list->doItemsLayout();
    const QImage image = Grab();
    const QRect rect = list->visualRect(list->model()->index(1, 0));
    int black = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
        black += image.pixelColor(x, rect.top()) == QColor(0, 0, 0);
    EXPECT_GT(black, rect.width() / 4); // dotted along the top edge
    EXPECT_LT(black, rect.width() * 3 / 4);
    int blackAbove = 0;
    const QRect first = list->visualRect(list->model()->index(0, 0));
    for (int x = first.left(); x <= first.right(); ++x)
        blackAbove += image.pixelColor(x, first.top()) == QColor(0, 0, 0);
    EXPECT_EQ(blackAbove, 0);
}

TEST_F(FoodListBoxTest, AddingManyAtOnceEqualsAddingOneByOne)
{
    const QStringList texts = {"5;Milk (1 cup)",
                               "700;Beef, ground, lean, broiled medium, with gravy and onions (3 oz)", "7;",
                               "1961;Grandma's soup"};
    list->setGeometry(0, 0, 160, 200);
    CFoodListBox one(&window);
    one.setGeometry(0, 0, 160, 200);
    for (const QString& text : texts)
        one.AddString(text);
    int selected = 0;
    QObject::connect(list, &CFoodListBox::SelChange, [&] { ++selected; });
    EXPECT_EQ(list->AddStrings(texts), texts.size());
    EXPECT_EQ(list->AddStrings({}), 0);
    ASSERT_EQ(list->GetCount(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(list->GetText(i), texts[i]);
        EXPECT_EQ(list->GetDrawnText(i), one.GetDrawnText(i));
        EXPECT_EQ(list->GetItemHeight(i), one.GetItemHeight(i));
    }
    window.show();
    list->doItemsLayout();
    one.doItemsLayout();
    EXPECT_EQ(Grab(), one.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(selected, 0) << "a fill is the program's doing, not the user's";

    // Only as many as there is room for.
    list->ResetContent();
    QStringList many;
    for (int i = 0; i < CFoodListBox::MAX_ITEMS - 1; ++i)
        many << QStringLiteral("%1;Food").arg(i);
    EXPECT_EQ(list->AddStrings(many), CFoodListBox::MAX_ITEMS - 1);
    EXPECT_EQ(list->AddStrings({"1;Last", "2;One too many"}), 1);
    EXPECT_EQ(list->GetCount(), CFoodListBox::MAX_ITEMS);
    EXPECT_EQ(list->GetText(CFoodListBox::MAX_ITEMS - 1), "1;Last");
}

TEST_F(FoodListBoxTest, TextsFromAMakerAreMadeWhenFirstNeededAndReadAsIfAdded)
{
    const auto textOf = [](int k) {
        return QStringLiteral("%1;Food %1%2")
            .arg(k)
            .arg(k % 3 == 0 ? " with a name long enough to wrap twice" : "");
    };
    constexpr int COUNT = 3000;
    QStringList texts;
    for (int k = 0; k < COUNT; ++k)
        texts << textOf(k);
    CFoodListBox added(&window);
    added.setGeometry(list->geometry());
    added.AddStrings(texts);
    int made = 0;
    std::vector<int> timesMade(COUNT);
    EXPECT_EQ(list->AddStrings(COUNT,
                               [&](int k) {
                                   ++made;
                                   ++timesMade[static_cast<size_t>(k)];
                                   return textOf(k);
                               }),
              COUNT);
    window.show();
    list->SetCurSel(COUNT - 1); // scrolled to the end, as after eating
    added.SetCurSel(COUNT - 1);
    list->doItemsLayout();
    added.doItemsLayout();
    EXPECT_EQ(Grab(), added.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(list->verticalScrollBar()->value(), added.verticalScrollBar()->value());
    EXPECT_LT(made, 100) << "only the items shown and those of the last page are made";

    // A deleted or replaced item's text is never made; the others read as added, each made once.
    list->DeleteString(1500);
    added.DeleteString(1500);
    list->SetString(1600, "1;Replaced"); // the item added 1601st
    added.SetString(1600, "1;Replaced");
    for (int i = 0; i < list->GetCount(); ++i) {
        ASSERT_EQ(list->GetText(i), added.GetText(i)) << i;
        ASSERT_EQ(list->GetDrawnText(i), added.GetDrawnText(i)) << i;
        ASSERT_EQ(list->GetItemHeight(i), added.GetItemHeight(i)) << i;
    }
    EXPECT_EQ(timesMade[1500], 0);
    EXPECT_EQ(timesMade[1601], 0);
    EXPECT_EQ(std::count(timesMade.begin(), timesMade.end(), 1), COUNT - 2);

    // A second fill from a maker follows the first; emptying the list lets go of the maker.
    EXPECT_EQ(list->AddStrings(2, [](int k) { return QStringLiteral("%1;Second").arg(k); }), 2);
    EXPECT_EQ(list->GetText(list->GetCount() - 1), "1;Second");
    EXPECT_EQ(list->GetText(list->GetCount() - 3), textOf(COUNT - 1));
    list->ResetContent();
    made = 0;
    EXPECT_EQ(list->AddStrings(CFoodListBox::MAX_ITEMS + 5, textOf), CFoodListBox::MAX_ITEMS);
    EXPECT_EQ(list->GetText(CFoodListBox::MAX_ITEMS - 1), textOf(CFoodListBox::MAX_ITEMS - 1));
    EXPECT_EQ(list->AddStrings(1, textOf), 0) << "full";
    EXPECT_EQ(made, 0) << "the first maker is no longer called";
    EXPECT_EQ(selChanges, 0);
}

// Items made from a maker, added, replaced and removed in any mix keep each row's own text: a row never shows
// the text of another row, of a removed one or of one made for a place it does not hold. Each case is played
// on a list filled through a maker and on a list given the same texts one by one; after every step both must
// read the same, and a rename of each row in turn must change that row alone.
TEST_F(FoodListBoxTest, RowsKeepTheirOwnTextsThroughAnyMixOfMadeAddedRemovedAndReplacedItems)
{
    enum class Op
    {
        FillLazy, // n items from a maker (k -> "k;Made k" with a longer name every third)
        Add,      // AddString "n;Added n"
        Read,     // GetText and GetDrawnText of row n (makes its text when not made yet)
        Remove,   // DeleteString(n)
        Replace,  // SetString(n, "n;Replaced n")
        Reset,    // ResetContent
    };
    struct Step
    {
        Op op;
        int n;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const auto made = [](int fill, int k) {
        return QStringLiteral("%1;Made %2 of fill %3%4")
            .arg(k)
            .arg(k)
            .arg(fill)
            .arg(k % 3 == 0 ? " with a name long enough to wrap" : "");
    };
    const Case cases[] = {
        {"a removed made item's place taken by an added one",
         {{Op::FillLazy, 6}, {Op::Read, 2}, {Op::Remove, 2}, {Op::Add, 1}, {Op::Read, 2}, {Op::Read, 5}}},
        {"a removed made item's place taken by a lazily made one",
         {{Op::FillLazy, 8}, {Op::Read, 0}, {Op::Read, 1}, {Op::Remove, 0}, {Op::Read, 6}, {Op::Read, 3}}},
        {"replacing made and unmade rows, then removing around them",
         {{Op::FillLazy, 10},
          {Op::Read, 4},
          {Op::Replace, 4},
          {Op::Replace, 7},
          {Op::Remove, 5},
          {Op::Remove, 0},
          {Op::Read, 6},
          {Op::Add, 2}}},
        {"added rows before and after a lazy fill, which makes the earlier fill's texts",
         {{Op::Add, 3},
          {Op::FillLazy, 5},
          {Op::Read, 3},
          {Op::Remove, 3},
          {Op::Add, 4},
          {Op::FillLazy, 4},
          {Op::Remove, 1},
          {Op::Read, 8},
          {Op::Replace, 2}}},
        {"every row removed one by one, then filled again",
         {{Op::FillLazy, 4},
          {Op::Read, 1},
          {Op::Read, 3},
          {Op::Remove, 3},
          {Op::Remove, 0},
          {Op::Remove, 1},
          {Op::Remove, 0},
          {Op::FillLazy, 3},
          {Op::Read, 2},
          {Op::Add, 9}}},
        {"emptied while texts were still to be made",
         {{Op::FillLazy, 5},
          {Op::Read, 2},
          {Op::Reset, 0},
          {Op::Add, 1},
          {Op::FillLazy, 2},
          {Op::Remove, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->ResetContent();
        CFoodListBox added(&window);
        added.setGeometry(list->geometry());
        int fills = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            switch (step.op) {
            case Op::FillLazy: {
                const int fill = ++fills;
                QStringList texts;
                for (int k = 0; k < step.n; ++k)
                    texts << made(fill, k);
                added.AddStrings(texts);
                list->AddStrings(step.n, [made, fill](int k) { return made(fill, k); });
                break;
            }
            case Op::Add:
                added.AddString(QStringLiteral("%1;Added %1").arg(step.n));
                list->AddString(QStringLiteral("%1;Added %1").arg(step.n));
                break;
            case Op::Read:
                EXPECT_EQ(list->GetText(step.n), added.GetText(step.n));
                EXPECT_EQ(list->GetDrawnText(step.n), added.GetDrawnText(step.n));
                break;
            case Op::Remove:
                EXPECT_EQ(list->DeleteString(step.n), added.DeleteString(step.n));
                break;
            case Op::Replace:
                EXPECT_TRUE(added.SetString(step.n, QStringLiteral("%1;Replaced %1").arg(step.n)));
                EXPECT_TRUE(list->SetString(step.n, QStringLiteral("%1;Replaced %1").arg(step.n)));
                break;
            case Op::Reset:
                added.ResetContent();
                list->ResetContent();
                break;
            }
            ASSERT_EQ(list->GetCount(), added.GetCount());
            for (int row = 0; row < added.GetCount(); ++row) {
                ASSERT_EQ(list->GetText(row), added.GetText(row)) << "row " << row;
                ASSERT_EQ(list->GetItemHeight(row), added.GetItemHeight(row)) << "row " << row;
            }
        }
        // No two rows share an item: renaming one leaves every other as it was.
        for (int row = 0; row < list->GetCount(); ++row) {
            const QString renamed = QStringLiteral("%1;Renamed %1").arg(row);
            list->SetString(row, renamed);
            added.SetString(row, renamed);
            for (int other = 0; other < list->GetCount(); ++other)
                ASSERT_EQ(list->GetText(other), added.GetText(other)) << row << " renamed, row " << other;
            EXPECT_EQ(list->GetDrawnText(row), FoodListDisplayText(renamed));
        }
    }
    EXPECT_EQ(selChanges, 0);
}

TEST_F(FoodListBoxTest, HeightsFollowWordWrapping)
{
    list->setGeometry(0, 0, 160, 200);
    const QString shortText = "5;Milk (1 cup)";
    const QString longText = "700;Beef, ground, lean, broiled medium, with gravy and onions (3 oz)";
    list->AddString(shortText);
    list->AddString(longText);
    const QFontMetrics fm = list->fontMetrics();
    EXPECT_EQ(list->GetItemHeight(0), fm.height());
    const int wrapped = list->GetItemHeight(1);
    EXPECT_GE(wrapped, 2 * fm.height());
    // Drawn without the number, broken into lines that fit the list.
    const QStringList lines = list->GetDrawnText(1).split('\n');
    EXPECT_GE(lines.size(), 3);
    EXPECT_EQ(lines.join(' '), FoodListDisplayText(longText));
    for (const QString& line : lines)
        EXPECT_LE(fm.horizontalAdvance(line.trimmed()), list->GetTextWidth() + 1) << line.toStdString();
    EXPECT_EQ(list->GetDrawnText(0), "- Milk (1 cup)");
    EXPECT_EQ(list->GetItemHeight(2), 0);
    window.show();
    list->doItemsLayout();
    // The list lays the items out with the measured heights.
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), wrapped);

    // Wider: the long name needs fewer lines; the list measures again.
    list->setGeometry(0, 0, 2000, 200);
    EXPECT_LT(list->GetItemHeight(1), wrapped);
    EXPECT_EQ(list->GetItemHeight(1), fm.height());
    EXPECT_EQ(list->GetItemHeight(0), fm.height());

    // Every wrapped line of the long name is drawn inside its item.
    list->setGeometry(0, 0, 160, 200);
    list->doItemsLayout();
    const QRect rect = list->visualRect(list->model()->index(1, 0));
    const QImage image = Grab();
    const QColor highlight = list->palette().color(QPalette::Highlight);
    const QRect lastLine(rect.left(), rect.bottom() - fm.height() + 1, rect.width(), fm.height());
    EXPECT_GT(InkIn(image, lastLine, highlight).blue, 0);
}

} // namespace
