// Meal editing in the diet view: adding, selecting, changing servings, deleting, and the day's totals.
#include "shot.h"
#include "test_view_fixture.h"

#include "core/Food.h"
#include "data/FoodData.h"

#include <QItemSelectionModel>

#include <iterator>
#include <utility>

namespace {

using Texts = std::vector<std::string>;

// Gives the amounts in the order of m_lAmount as plain decimal texts, so a whole column of the
// view can be compared at once. A zero amount becomes "0", never "", which keeps a column of zeros
// distinct from a blank one.
std::vector<std::string> AmountTexts(const CNutrients& n)
{
    std::vector<std::string> texts;
    for (std::int32_t amount : n.m_lAmount) {
        texts.push_back(std::to_string(amount));
    }
    return texts;
}

class ViewMeal : public ViewFixture
{
};

TEST_F(ViewMeal, AddingFriedEggsEndToEnd)
{
    Open();
    ASSERT_FALSE(m_doc->IsModified());
    // The handler is called directly after the index is set, so the listing does not depend on
    // which signal the combo box sends for a change made by code.
    GroupCombo()->setCurrentIndex(5);
    m_view->OnGroupChange();
    // The numbers below belong to food 164, so the test stops here if row 0 is another food.
    ASSERT_EQ(FoodList()->GetText(0).toStdString(), "164;Eggs, cooked, fried (1 egg)");
    FoodList()->SetCurSel(0);
    Button(IDC_EAT)->click();

    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 1);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_nFood, 164);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_fServings, 1.0f);
    EXPECT_EQ(MealList()->GetCount(), 1);
    EXPECT_EQ(MealList()->GetCurSel(), 0);
    EXPECT_EQ(MealList()->GetText(0).toStdString(), "164;Eggs, cooked, fried (1 egg)");

    // The first amount, the weight, has no percentage, hence eight amounts but seven percentages
    // below. Those are cut, not rounded: 90 of 1972 kcal is 4.56 % and reads "4%", 7 of 65 g fat
    // is 10.8 % and reads "10%".
    const Texts egg = {"46", "90", "6", "1", "7", "114", "25", "1"};
    // Column 0 is the chosen item, 1 the meal and 2 the day. With a single entry of one serving
    // all three must agree.
    EXPECT_EQ(Column(0), egg);
    EXPECT_EQ(Column(1), egg);
    EXPECT_EQ(Column(2), egg);
    // 7 g of fat in 90 kcal is 70 %, above the default level of 30.
    EXPECT_TRUE(FatWarning()->isVisibleTo(m_view.get()));
    // isVisibleTo tells whether the label would show if the view did, so the check works without a
    // window on the screen.
    EXPECT_FALSE(FatOk()->isVisibleTo(m_view.get()));
    EXPECT_EQ(Amount()->text(), "1.");
    // Against 1972 kcal, 47 g protein, 246 g carbohydrate, 65 g fat, 800 RE, 800 mg, 15 mg.
    EXPECT_EQ(RdaTexts(), (Texts{"4%", "12%", "0%", "10%", "14%", "3%", "6%"}));

    // Selecting the entry again shows its servings without the point.
    SelectEntry(0);
    EXPECT_EQ(Amount()->text(), "1");
}

TEST_F(ViewMeal, DoubleClickInTheFoodListEats)
{
    Open();
    // The group listed at the start begins with food 0, so row 2 is food 2. The signal is emitted
    // by hand: this checks the view's answer to it, not the list's mouse handling.
    FoodList()->SetCurSel(2);
    emit FoodList()->DblClk();
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 1);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_nFood, 2);
}

// All cases act on one entry, one after another, so each starts from the servings the case before
// it left. That is what shows that unreadable text sets 1 and does not just keep the old value: "
// 2" stores 2, and "abc" right after it must store 1.
TEST_F(ViewMeal, ServingsInputs)
{
    struct SCase
    {
        const char* typed;
        float stored;
        // What the servings field reads once the value is applied; the typed text is replaced by
        // the value that was stored.
        const char* shown;
    };
    // Positive values are held between 0.1 and 100: 0.05 becomes 0.1 and 250 becomes 100. Zero,
    // negative numbers and text that is no number give 1 instead, so "-.5" is not raised to 0.1
    // and "inf" is not lowered to 100. A plain number is read from its first four characters,
    // while "1 1/2" is read whole.
    const SCase cases[] = {
        {"0", 1.0f, "1"},
        {"0.05", 0.1f, "0.1"},
        {"0.125", 0.12f, "0.12"}, // only "0.12" is read
        {"250", 100.0f, "100"},
        {"12345", 100.0f, "100"}, // "1234"
        {"1e2", 100.0f, "100"},
        {" 2", 2.0f, "2"},
        {"abc", 1.0f, "1"},
        {"", 1.0f, "1"},
        {"-3", 1.0f, "1"},
        {"0.1", 0.1f, "0.1"},
        {"+1.5", 1.5f, "1.5"},
        {".5", 0.5f, "0.5"},
        {"99.9", 99.9f, "99.9"},
        {"2x", 2.0f, "2"},
        {"+-1", 1.0f, "1"},
        {"-.5", 1.0f, "1"},
        {"1e-9", 0.1f, "0.1"},
        {"inf", 1.0f, "1"},
        {"-INF", 1.0f, "1"},
        {"nan", 1.0f, "1"},
        // "inf" and "nan" are letters; a decimal comma and fractions are read as people write them.
        {"1,5", 1.5f, "1.5"},
        {"1 1/2", 1.5f, "1.5"},
        {"1/2", 0.5f, "0.5"},
        {" 3/4 ", 0.75f, "0.75"},
    };
    Open();
    Eat(5, 0); // fried eggs, 1 serving
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ApplyServings(QString::fromLatin1(c.typed));
        // Fetched anew for each case, so the test does not rely on the entry object outliving a
        // change.
        const CFood* entry = m_doc->m_meal[0].GetAt(0);
        // An exact comparison of floats: the stored value must be the very float nearest to the
        // decimal number, such as 0.12f.
        EXPECT_EQ(entry->m_fServings, c.stored);
        EXPECT_EQ(Amount()->text().toStdString(), c.shown);
        const CNutrients expected = CFood::GetNutrients(164, c.stored);
        EXPECT_EQ(Column(0), AmountTexts(expected));
        // The totals the view keeps are held against sums taken afresh from the document.
        EXPECT_EQ(m_view->GetMealTotal(0), m_doc->m_meal[0].GetTotal());
        EXPECT_EQ(m_view->GetDayTotal(), GetDayTotal(m_doc->m_meal));
    }
}

// Amounts are whole numbers, so a total kept by adding and subtracting scaled amounts could gather
// rounding remains. The steps go back and forth between servings to bring such remains out.
TEST_F(ViewMeal, TotalsFollowEveryChangeAcrossMeals)
{
    Open();
    Eat(0, 0);
    Eat(0, 0); // the same food twice: two entries
    ChooseMeal(2);
    Eat(10, 2);
    SelectEntry(0);
    ApplyServings("0.3");
    ChooseMeal(0);
    // Choosing a meal leaves no entry selected, and servings applied without a selection change
    // nothing, so the entry has to be selected first.
    SelectEntry(1);
    ApplyServings("2.5");
    ApplyServings("1");   // and back
    ApplyServings("0.3"); // servings changed back and forth leave no drift
    ApplyServings("1");

    EXPECT_EQ(m_doc->m_meal[0].GetSize(), 2);
    EXPECT_EQ(m_view->GetMealTotal(0), m_doc->m_meal[0].GetTotal());
    EXPECT_EQ(m_view->GetMealTotal(2), m_doc->m_meal[2].GetTotal());
    EXPECT_EQ(m_view->GetDayTotal(), GetDayTotal(m_doc->m_meal));
    // Two servings of food 0 counted one by one: 135 + 135 kcal.
    EXPECT_EQ(m_view->GetMealTotal(0).m_lAmount[nutEnergy], 270);
    EXPECT_EQ(Column(1), AmountTexts(m_doc->m_meal[0].GetTotal()));
    EXPECT_EQ(Column(2), AmountTexts(GetDayTotal(m_doc->m_meal)));
}

TEST_F(ViewMeal, MealChangeListsTheMealAndBlanksTheItem)
{
    Open();
    ChooseMeal(4);
    Eat(5, 0);
    Eat(3, 1);
    ChooseMeal(0);
    EXPECT_EQ(MealList()->GetCount(), 0);
    // With no entry chosen the item column is blank, while the empty meal's column below reads
    // zero.
    EXPECT_EQ(Column(0), Texts(8, ""));
    EXPECT_EQ(Column(1), Texts(8, "0"));
    EXPECT_EQ(Amount()->text(), "");
    EXPECT_FALSE(FatWarning()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(FatOk()->isVisibleTo(m_view.get()));

    ChooseMeal(4);
    ASSERT_EQ(MealList()->GetCount(), 2);
    EXPECT_EQ(MealList()->GetText(0).toStdString(), "164;Eggs, cooked, fried (1 egg)");
    // Unlike eating, which selects the new entry, choosing a meal selects none.
    EXPECT_EQ(MealList()->GetCurSel(), -1);
    EXPECT_EQ(m_view->GetMeal(), 4);
    EXPECT_EQ(Column(1), AmountTexts(m_doc->m_meal[4].GetTotal()));
}

TEST_F(ViewMeal, DeletingTheOnlyEntry)
{
    Open();
    Eat(5, 0);
    // Eating has set the flag; it is cleared so that only the deletion can set it again.
    m_doc->SetModifiedFlag(false);
    Button(IDC_DELETE)->click();
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(m_doc->m_meal[0].GetSize(), 0);
    EXPECT_EQ(MealList()->GetCount(), 0);
    EXPECT_EQ(MealList()->GetCurSel(), -1);
    EXPECT_EQ(Column(0), Texts(8, ""));
    EXPECT_EQ(Column(1), Texts(8, "0"));
    EXPECT_EQ(Column(2), Texts(8, "0"));
    EXPECT_EQ(RdaTexts(), Texts(7, "0%"));
    EXPECT_FALSE(FatWarning()->isVisibleTo(m_view.get()));
}

TEST_F(ViewMeal, DeletingFromTheMiddleKeepsListAndMealInStep)
{
    Open();
    Eat(0, 0);
    Eat(0, 1);
    Eat(0, 2);
    SelectEntry(1);
    Button(IDC_DELETE)->click();
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 2);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_nFood, 0);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(1)->m_nFood, 2);
    // Row 1 now holds food 2, which is row 2 of the food list. The texts can be equal because an
    // entry of one serving has nothing added to its name.
    EXPECT_EQ(MealList()->GetText(1), FoodList()->GetText(2));
    // The selection is not passed on to the neighbour, so a second click on Delete cannot remove
    // another entry.
    EXPECT_EQ(MealList()->GetCurSel(), -1);
    EXPECT_EQ(m_view->GetMealTotal(0), m_doc->m_meal[0].GetTotal());

    // Nothing selected: Delete and "Amt. OK" change nothing.
    Button(IDC_DELETE)->click();
    ApplyServings("5");
    EXPECT_EQ(m_doc->m_meal[0].GetSize(), 2);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(1)->m_fServings, 1.0f);
}

TEST_F(ViewMeal, ModifiedFlag)
{
    Open();
    EXPECT_FALSE(m_doc->IsModified()) << "initial update";
    ApplyServings("2");
    EXPECT_FALSE(m_doc->IsModified()) << "Amt. OK without a selection";
    ChooseMeal(1);
    FoodList()->SetCurSel(0);
    EXPECT_FALSE(m_doc->IsModified()) << "meal change, food choice";
    Button(IDC_EAT)->click();
    EXPECT_TRUE(m_doc->IsModified()) << "I Eat";

    // The flag is cleared before each further step, so a change seen afterwards comes from that
    // step alone.
    m_doc->SetModifiedFlag(false);
    SelectEntry(0);
    EXPECT_FALSE(m_doc->IsModified()) << "entry selection";
    ApplyServings("1");
    EXPECT_TRUE(m_doc->IsModified()) << "Amt. OK with a selection, even with the same value";

    m_doc->SetModifiedFlag(false);
    FoodList()->SetCurSel(-1);
    Button(IDC_EAT)->click();
    EXPECT_FALSE(m_doc->IsModified()) << "I Eat without a food";
}

TEST_F(ViewMeal, EnterDoesWhatTheControlSaysAndEscapePutsTheServingsBack)
{
    Open();
    // A hidden widget gets its focus only when it is shown, so the window is shown before any
    // setFocus.
    m_parent.show();
    const auto press = [&](QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        target->setFocus();
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effect can be checked on the next line.
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &event);
    };
    // In the food list: eats the selected food, as I Eat.
    GroupCombo()->setCurrentIndex(5);
    m_view->OnGroupChange();
    FoodList()->SetCurSel(0);
    press(FoodList(), Qt::Key_Return);
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 1);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_nFood, 164);
    FoodList()->SetCurSel(1);
    // The keypad's Enter is a different key code from Return and carries its own modifier, so it
    // is tried separately.
    press(FoodList(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 2);

    // In the servings field: applies it, as Amt. OK.
    Amount()->setText("3");
    // The second food was eaten last and is still selected, so the 3 goes to entry 1.
    press(Amount(), Qt::Key_Return);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(1)->m_fServings, 3.0f);
    // Escape puts the entry's value back instead of what was typed.
    Amount()->setText("7");
    press(Amount(), Qt::Key_Escape);
    EXPECT_EQ(Amount()->text(), "3");
    EXPECT_EQ(m_doc->m_meal[0].GetAt(1)->m_fServings, 3.0f);

    // In the meal list: selects the entry the keys moved to.
    MealList()->SetCurSel(-1);
    // NoUpdate moves the current row without selecting it. The selection stays at -1 until Return
    // is pressed, so the check below can only pass through the key.
    MealList()->selectionModel()->setCurrentIndex(MealList()->model()->index(0, 0),
                                                  QItemSelectionModel::NoUpdate);
    press(MealList(), Qt::Key_Return);
    EXPECT_EQ(MealList()->GetCurSel(), 0);
    EXPECT_EQ(Amount()->text(), "1");
    EXPECT_EQ(Column(0), AmountTexts(CFood::GetNutrients(164, 1.0f)));

    // In the search field: searches.
    m_view->OnSearchMode();
    SearchText()->setText("fried (1 egg)");
    press(SearchText(), Qt::Key_Return);
    EXPECT_EQ(FoodList()->GetCount(), 1);
    EXPECT_TRUE(m_messages.empty());

    // No button looks or acts as a default one.
    for (QPushButton* button : m_view->findChildren<QPushButton*>()) {
        // In a dialog, Enter typed in a field would press a default or auto-default button, taking
        // the key from the field's own action.
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->objectName().toStdString();
    }
}

// A QPushButton clicks on Return by itself when it is default or auto-default. The test above
// demands that no button is either, so this one makes sure Return still works on a focused button.
TEST_F(ViewMeal, EnterOnAFocusedButtonPressesIt)
{
    Open();
    m_parent.show();
    GroupCombo()->setCurrentIndex(5);
    m_view->OnGroupChange();
    FoodList()->SetCurSel(0);
    const auto enter = [&](int id) {
        Button(id)->setFocus();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Button(id), &event);
    };
    enter(IDC_EAT);
    ASSERT_EQ(m_doc->m_meal[0].GetSize(), 1);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_nFood, 164);
    Amount()->setText("2");
    enter(IDC_AMOUNTOK);
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_fServings, 2.0f);
    m_view->OnSearchMode();
    SearchText()->setText("fried (1 egg)");
    enter(IDC_SEARCH);
    EXPECT_EQ(FoodList()->GetCount(), 1);
    // Delete acts on the selected entry. It comes last because the steps before it need the entry.
    SelectEntry(0);
    enter(IDC_DELETE);
    EXPECT_EQ(m_doc->m_meal[0].GetSize(), 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ViewMeal, ServingsNotUnderstoodAreToldOnceInTheStatusBar)
{
    Open();
    Eat(5, 0);
    ApplyServings("1 1/2");
    EXPECT_TRUE(m_statusTips.m_texts.empty());
    ApplyServings("two");
    ASSERT_EQ(m_statusTips.m_texts.size(), 1u);
    EXPECT_EQ(m_statusTips.m_texts[0], "Servings not understood; 1 used");
    // The number at the start is still used although the text as a whole is reported: 2 is stored,
    // not the 1 that "two" gives. The count of two texts shows that each such input is told once.
    ApplyServings("2 cups");
    ASSERT_EQ(m_statusTips.m_texts.size(), 2u);
    EXPECT_EQ(m_statusTips.m_texts[1], "Servings not understood; 2 used");
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_fServings, 2.0f);
}

TEST_F(ViewMeal, TheMealListShowsServingsOtherThanOne)
{
    Open();
    Eat(0, 5); // Cheerios
    Eat(0, 0);
    SelectEntry(0);
    ApplyServings("2.5");
    // The item's text keeps the food number before the semicolon; the drawn text has "- " in its
    // place. Both end with two blanks, the multiplication sign and the servings.
    EXPECT_EQ(MealList()->GetText(0), "5;Cheerios cereal (1 oz)  \u00D7 2.5");
    EXPECT_EQ(MealList()->GetDrawnText(0), "- Cheerios cereal (1 oz)  \u00D7 2.5");
    EXPECT_EQ(MealList()->GetCurSel(), 0) << "the entry stays chosen";
    EXPECT_EQ(MealList()->GetText(1), QString::fromStdString(CFood::GetFoodName(0)));
    ApplyServings("1");
    EXPECT_EQ(MealList()->GetText(0), "5;Cheerios cereal (1 oz)");
    ApplyServings("1/2");
    // Listed again with the meal.
    ChooseMeal(1);
    ChooseMeal(0);
    EXPECT_EQ(MealList()->GetText(0), "5;Cheerios cereal (1 oz)  \u00D7 0.5");
    // From here on the list is only filled for the picture; nothing more is checked.
    Eat(5, 0);
    ApplyServings("2");
    Eat(5, 3);
    m_parent.show();
    SaveShotIfAsked(&m_parent, "meal-list-servings.png");
}

// A day's meal as listed when it is chosen: every built-in food, a number with no food and a deleted personal
// food, under servings of every kind; each item reads as its food and servings and is drawn from that text,
// broken only at blanks.
TEST_F(ViewMeal, AChosenMealListsEveryEntryAsItsFoodAndServings)
{
    // The entries go straight into the document, past the servings field, so values outside its
    // range can be listed too: 1000 is above the 100 the field would store. A third shows that
    // four decimals are written.
    struct Servings
    {
        float fServings;
        const char* suffix;
    } servings[] = {
        {1.0f, ""},
        {2.5f, "  \u00D7 2.5"},
        {0.1f, "  \u00D7 0.1"},
        {1.0f / 3.0f, "  \u00D7 0.3333"},
        {1000.0f, "  \u00D7 1000"},
        {0.25f, "  \u00D7 0.25"},
    };
    constexpr int SERVINGS_KINDS = static_cast<int>(std::size(servings));
    std::vector<std::pair<std::uint16_t, QString>> foods;
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        foods.emplace_back(n, QString::fromUtf8(FoodData::FOOD_NAME_TEXT[n]));
    }
    // Number 1000 lies between the last built-in food, 960, and the first personal one, 1961. Both
    // special texts begin with 9999 and not with the entry's own number.
    foods.emplace_back(1000, QStringLiteral("9999;Name missing from database!"));
    foods.emplace_back(FIRST_USER_FOOD + 5,
                       QStringLiteral("9999;Food has been deleted from personal database!"));
    for (std::size_t i = 0; i < foods.size(); ++i) {
        // The servings kinds are dealt out in turn. With 961 built-in foods, the entry for number
        // 1000 has index 961, and 961 % 6 = 1 gives it 2.5 servings; the deleted food after it
        // gets 0.1.
        m_doc->m_meal[2].Add(std::make_unique<CFood>(
            foods[i].first, servings[static_cast<int>(i) % SERVINGS_KINDS].fServings));
    }
    Open();
    ChooseMeal(2);
    ASSERT_EQ(MealList()->GetCount(), static_cast<int>(foods.size()));
    for (std::size_t i = 0; i < foods.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString text = foods[i].second + QString::fromUtf8(servings[row % SERVINGS_KINDS].suffix);
        ASSERT_EQ(MealList()->GetText(row), text) << row;
        const QString drawn = MealList()->GetDrawnText(row);
        // A line break in the drawn text stands where a blank was, so turning breaks into blanks
        // must give the text back. section(';', 1) is everything after the first semicolon, which
        // drops the number. The copy is needed because replace works in place.
        EXPECT_EQ(QString(drawn).replace('\n', ' '), "- " + text.section(';', 1)) << text.toStdString();
    }
}

// A long meal's entries far below the shown ones read as their foods were named when the meal was chosen,
// also a personal food renamed in its file since.
TEST_F(ViewMeal, AListedMealKeepsTheNamesItWasChosenWith)
{
    UsePersonalFile({"\"Soup (1 bowl)\",250,100"});
    for (int i = 0; i < 400; ++i) {
        // Every third entry is the soup, the others are built-in foods numbered by their position;
        // even positions have 1 serving, odd ones 2.5. Entry 201 is therefore soup with 2.5
        // servings, entry 200 built-in food 200 with 1.
        m_doc->m_meal[1].Add(std::make_unique<CFood>(
            static_cast<std::uint16_t>(i % 3 == 0 ? FIRST_USER_FOOD : i), i % 2 == 0 ? 1.0f : 2.5f));
    }
    Open();
    ChooseMeal(1);
    {
        // The inner block closes the file, so the new line is written out before the list is read
        // below.
        QFile file(m_dir.filePath("userfood.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\"Beef stew, thick (1 bowl)\",250,100\r\n");
    }
    ASSERT_EQ(MealList()->GetCount(), 400);
    // Rows from the top, the middle and the end, with both kinds of food and both servings among
    // them. The personal ones must still say soup although the file now says stew.
    for (int i : {0, 3, 200, 201, 399}) {
        const QString food = i % 3 == 0 ? QStringLiteral("1961;Soup (1 bowl)")
                                        : QString::fromUtf8(FoodData::FOOD_NAME_TEXT[i]);
        EXPECT_EQ(MealList()->GetText(i), food + (i % 2 == 0 ? "" : "  \u00D7 2.5")) << i;
    }
    // Chosen again, the meal reads as the file reads now.
    ChooseMeal(1);
    EXPECT_EQ(MealList()->GetText(399), "1961;Beef stew, thick (1 bowl)  \u00D7 2.5");
}

TEST_F(ViewMeal, TotalsStayTheSumOfTheEntriesWhenThePersonalFileChanges)
{
    UsePersonalFile({"\"Soup (1 bowl)\",250,100", "\"Bread (1 slice)\",30,80"});
    m_doc->m_meal[0].Add(std::make_unique<CFood>(1961, 1.0f));
    // Number 1963 stands for the third line of a file with two. It adds no energy, so the day
    // starts at the soup's 100 kcal.
    m_doc->m_meal[0].Add(std::make_unique<CFood>(1963, 1.0f)); // not in the file yet: deleted, 1 g
    m_messages.clear();
    Open();
    ASSERT_EQ(m_view->GetDayTotal().m_lAmount[nutEnergy], 100);
    // The soup's line is edited and a third food is added while the day is open.
    {
        QFile file(m_dir.filePath("userfood.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\"Soup (1 bowl)\",250,120\r\n\"Bread (1 slice)\",30,80\r\n\"Jam (1 tbsp)\",20,50\r\n");
    }
    // Changing one entry and deleting the other leave totals that match the day as it reads now.
    SelectEntry(0);
    ApplyServings("2");
    EXPECT_EQ(m_view->GetDayTotal(), GetDayTotal(m_doc->m_meal));
    // Both entries count as the file reads now, also the untouched one, which has become jam with
    // 50 kcal. Taking the soup's new 120 off the old total and adding 240 would give 220 instead
    // of 290.
    EXPECT_EQ(m_view->GetDayTotal().m_lAmount[nutEnergy], 2 * 120 + 50);
    SelectEntry(1);
    Button(IDC_DELETE)->click();
    EXPECT_EQ(m_view->GetDayTotal(), GetDayTotal(m_doc->m_meal));
    EXPECT_EQ(m_view->GetMealTotal(0).m_lAmount[nutEnergy], 240);
    EXPECT_EQ(Column(2), AmountTexts(GetDayTotal(m_doc->m_meal)));
}

TEST_F(ViewMeal, SavedDayOpensWithTheSameTotals)
{
    Open();
    Eat(5, 0);
    Eat(0, 3);
    ChooseMeal(2);
    Eat(10, 1);
    SelectEntry(0);
    ApplyServings("1.5");
    ChooseMeal(5);
    Eat(16, 7);
    const std::string path = m_dir.filePath("day.qdy").toStdString();
    // An empty result means success; a value would be an error.
    ASSERT_FALSE(m_doc->OnSaveDocument(path).has_value());
    // The values are copied out before the view is destroyed, to be compared with those of the
    // reopened day.
    const CNutrients day = m_view->GetDayTotal();
    const CNutrients breakfast = m_view->GetMealTotal(0);
    const Texts dayColumn = Column(2);
    const Texts rda = RdaTexts();
    // The view goes before its document is replaced, so it never outlives the document it shows.
    m_view.reset();

    ResetViewLayout();
    m_doc = std::make_unique<CVytDoc>();
    ASSERT_FALSE(m_doc->OnOpenDocument(path).has_value());
    Open();
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_view->GetDayTotal(), day);
    EXPECT_EQ(m_view->GetMealTotal(0), breakfast);
    EXPECT_EQ(Column(2), dayColumn);
    EXPECT_EQ(Column(1), AmountTexts(breakfast));
    // Opening selects no entry, so the item column is blank although breakfast has two.
    EXPECT_EQ(Column(0), Texts(8, ""));
    EXPECT_EQ(RdaTexts(), rda);
    EXPECT_EQ(MealList()->GetCount(), 2);
    ChooseMeal(2);
    SelectEntry(0);
    EXPECT_EQ(Amount()->text(), "1.5");
}

} // namespace
