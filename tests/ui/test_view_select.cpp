// Food selection in the diet view: the groups, the search mode and the personal food listing.
#include "test_view_fixture.h"

#include "core/Food.h"
#include "core/FoodTable.h"
#include "view/FoodSearch.h"
#include "view/VytViewText.h"

#include <QDir>
#include <QScrollBar>

#include <functional>

namespace {

class ViewSelect : public ViewFixture
{
protected:
    std::vector<std::string> FoodTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < FoodList()->GetCount(); ++i) {
            texts.push_back(FoodList()->GetText(i).toStdString());
        }
        return texts;
    }
    void Search(const QString& text)
    {
        SearchText()->setText(text);
        Button(IDC_SEARCH)->click();
    }
    const std::vector<std::string> m_personal = {
        "\"Apple pie (1 slice)\",158,405,3,60,18,5,13,2",
        "",
        "\"Oat cookies, 12 oz box (1 cookie)\",20,90,1,14,3",
        "\"Soup\"",
    };
};

TEST_F(ViewSelect, GroupsModeAfterTheInitialUpdate)
{
    Open();
    EXPECT_TRUE(GroupCombo()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(SearchText()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(Button(IDC_SEARCH)->isVisibleTo(m_view.get()));
    EXPECT_EQ(GroupCombo()->count(), 30);
    EXPECT_EQ(GroupCombo()->currentText(), "BREAKFAST CEREALS");
    EXPECT_EQ(MealCombo()->count(), 6);
    EXPECT_EQ(MealCombo()->currentText(), "BREAKFAST");
    ASSERT_EQ(FoodList()->GetCount(), 42);
    EXPECT_EQ(FoodList()->GetText(0).toStdString(), "0;100% Natural cereal (1 oz)");
    EXPECT_EQ(FoodList()->GetCurSel(), 0);

    // The last group ends with the last food.
    GroupCombo()->setCurrentIndex(29);
    m_view->OnGroupChange();
    EXPECT_EQ(FoodList()->GetText(FoodList()->GetCount() - 1).toStdString(), CFood::GetFoodName(960));
}

// The boxes and the food list are filled in one insertion each; they must hold what filling them an item at a
// time held: the same items with the same data and flags, the same current item, one change of it, and a
// food list that reads and looks the same for every group.
TEST_F(ViewSelect, FillsInOneInsertionHoldWhatFillsAnItemAtATimeHeld)
{
    QComboBox oldMeal;
    QComboBox oldGroup;
    int nOldChanges = 0;
    QObject::connect(&oldGroup, &QComboBox::currentIndexChanged, [&] { ++nOldChanges; });
    for (int m = 0; m < MEAL_COUNT; ++m) {
        oldMeal.addItem(Text(CFoodTable::GetMealName(m)));
        oldMeal.setCurrentIndex(0);
    }
    for (int g = 0; g < CFoodTable::GetGroupCount(); ++g) {
        oldGroup.addItem(Text(CFoodTable::GetGroupName(g)));
        oldGroup.setCurrentIndex(0);
    }
    Open();
    // The box's changes are counted from a box made as the view makes it, filled as the view fills it.
    QComboBox newGroup;
    int nChanges = 0;
    QObject::connect(&newGroup, &QComboBox::currentIndexChanged, [&] { ++nChanges; });
    QStringList groups;
    for (int g = 0; g < CFoodTable::GetGroupCount(); ++g) {
        groups.push_back(Text(CFoodTable::GetGroupName(g)));
    }
    newGroup.addItems(groups);
    newGroup.setCurrentIndex(0);
    EXPECT_EQ(nChanges, nOldChanges);
    for (const auto& [box, old] : {std::pair<QComboBox*, QComboBox*>{MealCombo(), &oldMeal},
                                   std::pair<QComboBox*, QComboBox*>{GroupCombo(), &oldGroup},
                                   std::pair<QComboBox*, QComboBox*>{&newGroup, &oldGroup}}) {
        SCOPED_TRACE(old->itemText(0).toStdString());
        ASSERT_EQ(box->count(), old->count());
        EXPECT_EQ(box->currentIndex(), old->currentIndex());
        EXPECT_EQ(box->currentText(), old->currentText());
        for (int i = 0; i < old->count(); ++i) {
            const QModelIndex a = box->model()->index(i, 0);
            const QModelIndex b = old->model()->index(i, 0);
            EXPECT_EQ(box->model()->itemData(a), old->model()->itemData(b)) << i;
            EXPECT_EQ(box->model()->flags(a), old->model()->flags(b)) << i;
        }
    }

    // Every group's foods, against a list of the same size filled a row at a time.
    m_parent.show();
    CFoodListBox old(&m_parent);
    old.setGeometry(FoodList()->geometry());
    old.setFont(FoodList()->font());
    old.show();
    FoodList()->clearFocus();
    old.clearFocus();
    for (int g = 0; g < CFoodTable::GetGroupCount(); ++g) {
        SCOPED_TRACE(g);
        GroupCombo()->setCurrentIndex(g);
        m_view->OnGroupChange();
        old.ResetContent();
        const std::uint16_t nFirst = CFoodTable::GetGroupFirstFood(g);
        for (std::uint16_t i = 0; i < CFoodTable::GetGroupFoodCount(g); ++i) {
            old.AddString(Text(CFood::GetFoodName(static_cast<std::uint16_t>(nFirst + i))));
        }
        old.SetCurSel(0);
        ASSERT_EQ(FoodList()->GetCount(), old.GetCount());
        for (int i = 0; i < old.GetCount(); ++i) {
            ASSERT_EQ(FoodList()->GetText(i), old.GetText(i)) << i;
        }
        EXPECT_EQ(FoodList()->GetCurSel(), old.GetCurSel());
        EXPECT_EQ(FoodList()->verticalScrollBar()->maximum(), old.verticalScrollBar()->maximum());
        EXPECT_TRUE(FoodList()->grab().toImage() == old.grab().toImage());
    }
}

TEST_F(ViewSelect, SearchModeStartsWithItsPrompt)
{
    Open();
    m_parent.show();
    QApplication::setActiveWindow(&m_parent);
    ASSERT_TRUE(m_view->OnCommand(ID_OPTIONS_SEARCH_MODE));
    EXPECT_FALSE(GroupCombo()->isVisibleTo(m_view.get()));
    EXPECT_TRUE(SearchText()->isVisibleTo(m_view.get()));
    EXPECT_TRUE(Button(IDC_SEARCH)->isVisibleTo(m_view.get()));
    EXPECT_EQ(SearchText()->text(), "Enter text to be searched");
    EXPECT_EQ(SearchText()->selectedText(), SearchText()->text());
    EXPECT_TRUE(SearchText()->hasFocus());
    EXPECT_EQ(FoodList()->GetCount(), 0);

    // Searching the prompt unchanged finds nothing.
    Button(IDC_SEARCH)->click();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "No entry found!");
    EXPECT_EQ(FoodList()->GetCount(), 0);
    EXPECT_EQ(SearchText()->selectedText(), SearchText()->text());
    EXPECT_TRUE(SearchText()->hasFocus());
}

TEST_F(ViewSelect, SearchCases)
{
    UsePersonalFile(m_personal);
    Open();
    m_view->OnSearchMode();

    Search("");
    const std::vector<std::string> all = FoodTexts();
    ASSERT_EQ(all.size(), BUILTIN_FOOD_COUNT + m_personal.size());
    EXPECT_EQ(all[0], "0;100% Natural cereal (1 oz)");
    EXPECT_EQ(all[960], CFood::GetFoodName(960));
    EXPECT_EQ(all[961], "1961;Apple pie (1 slice)");
    EXPECT_EQ(all[962], "1962;");
    EXPECT_EQ(all.back(), "1964;Soup");
    EXPECT_EQ(FoodList()->GetCurSel(), 0);

    // Portions are part of the names; case does not matter.
    Search("OZ");
    std::vector<std::string> hits = FoodTexts();
    EXPECT_EQ(hits.front(), "0;100% Natural cereal (1 oz)");
    EXPECT_EQ(hits.back(), "1963;Oat cookies, 12 oz box (1 cookie)");

    // Digits find digits in names and portions, never the food number.
    Search("164");
    EXPECT_TRUE(FoodTexts().empty());
    EXPECT_EQ(m_messages, std::vector<QString>{"No entry found!"});
    Search("12 fl oz");
    hits = FoodTexts();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0], "42;Beer, light (12 fl oz)");
    Search("40%");
    ASSERT_FALSE(FoodTexts().empty());
    for (const std::string& text : FoodTexts()) {
        EXPECT_NE(text.find("40%"), std::string::npos) << text;
    }

    // A leading blank can match the blanked number area of every built-in food, not the personal names.
    Search(" ");
    EXPECT_EQ(FoodList()->GetCount(), BUILTIN_FOOD_COUNT + 2); // the two personal names with blanks
    Search("  1");
    hits = FoodTexts();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0], "0;100% Natural cereal (1 oz)"); // two blanks where "0;" stood

    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(ViewSelect, ASearchFindsThePersonalNamesAsTheFileHoldsThemNow)
{
    UsePersonalFile(m_personal);
    Open();
    m_view->OnSearchMode();
    Search("apple pie (1 slice)");
    EXPECT_EQ(FoodTexts(), (std::vector<std::string>{"1961;Apple pie (1 slice)"}));

    // The same number of lines of the same length, one name changed in place.
    std::vector<std::string> edited = m_personal;
    edited[0] = "\"Maple pie (1 slice)\",158,405,3,60,18,5,13,2";
    {
        QFile file(m_dir.filePath("userfood.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text;
        for (const std::string& line : edited) {
            text += QByteArray::fromStdString(line) + "\r\n";
        }
        ASSERT_EQ(text.size(), file.size());
        ASSERT_EQ(file.write(text), text.size());
    }
    m_messages.clear();
    Search("apple pie (1 slice)");
    EXPECT_TRUE(FoodTexts().empty());
    EXPECT_EQ(m_messages, std::vector<QString>{"No entry found!"});
    Search("MAPLE PIE");
    EXPECT_EQ(FoodTexts(), (std::vector<std::string>{"1961;Maple pie (1 slice)"}));
}

TEST_F(ViewSelect, SearchWithoutPersonalFile)
{
    Open();
    m_view->OnSearchMode();
    Search("apple pie");
    EXPECT_TRUE(m_messages.empty());
    ASSERT_GT(FoodList()->GetCount(), 0);
    for (const std::string& text : FoodTexts()) {
        EXPECT_LT(ParseFoodNumber(text), BUILTIN_FOOD_COUNT) << text;
    }
}

TEST_F(ViewSelect, FullListEndsTheSearchWithAMessage)
{
    // 961 built-in foods and 31,807 personal lines make one more item than a list holds.
    const int nLines = CFoodListBox::MAX_ITEMS - BUILTIN_FOOD_COUNT + 1;
    UsePersonalFile(std::vector<std::string>(static_cast<std::size_t>(nLines), "\"Same food (1 x)\",10,10"));
    Open();
    m_view->OnSearchMode();
    Search("");
    EXPECT_EQ(m_messages, std::vector<QString>{"Not enough space to display all items!"});
    EXPECT_EQ(FoodList()->GetCount(), CFoodListBox::MAX_ITEMS);
    EXPECT_EQ(FoodList()->GetText(CFoodListBox::MAX_ITEMS - 1).toStdString(),
              std::to_string(FIRST_USER_FOOD + nLines - 2) + ";Same food (1 x)");
}

TEST_F(ViewSelect, PersonalListing)
{
    Open();
    ASSERT_TRUE(m_view->OnCommand(ID_OPTIONS_PERSONAL_DB));
    ASSERT_EQ(m_messages.size(), 1u);
    // The second line says where the file is looked for and where the help tells more.
    EXPECT_EQ(m_messages[0], "You don't have a personal food database.\nIt is looked for as " +
                                 QDir::current().absoluteFilePath("userfood.txt") + ", then as " +
                                 m_dir.filePath("data/quorvanta-gravidel/userfood.txt") +
                                 "; see \"Files the program uses\" in Help.");
    EXPECT_EQ(FoodList()->GetCount(), 42) << "the list stays as it was";

    UsePersonalFile(m_personal);
    m_view->OnPersonalFoods();
    EXPECT_EQ(FoodTexts(), (std::vector<std::string>{"1961;Apple pie (1 slice)", "1962;",
                                                     "1963;Oat cookies, 12 oz box (1 cookie)", "1964;Soup"}));
    EXPECT_EQ(FoodList()->GetCurSel(), 0);
    EXPECT_TRUE(GroupCombo()->isVisibleTo(m_view.get())) << "the mode stays";

    // A line added while the program runs is the next personal food at once: listed and found.
    {
        QFile file(m_dir.filePath("userfood.txt"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\"Apple strudel (1 piece)\",100,300\r\n");
    }
    m_view->OnPersonalFoods();
    EXPECT_EQ(FoodList()->GetCount(), 5);
    EXPECT_EQ(FoodTexts().back(), "1965;Apple strudel (1 piece)");
    m_view->OnSearchMode();
    Search("apple strudel");
    EXPECT_EQ(FoodTexts(), (std::vector<std::string>{"1965;Apple strudel (1 piece)"}));

    // A file shortened since it was opened: the listing keeps every counted entry, the search ends with the
    // file.
    {
        QFile file(m_dir.filePath("userfood.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\"Apple pie (1 slice)\",158,405\r\n");
    }
    Search("");
    EXPECT_EQ(FoodList()->GetCount(), BUILTIN_FOOD_COUNT + 1);
    m_view->OnFoodGroupsMode();
    m_view->OnPersonalFoods();
    EXPECT_EQ(FoodTexts(),
              (std::vector<std::string>{"1961;Apple pie (1 slice)", "1962;", "1963;", "1964;", "1965;"}));
    UsePersonalFile(m_personal);
    m_view->OnPersonalFoods();

    // Eating a personal food counts its own amounts.
    FoodList()->SetCurSel(0);
    Button(IDC_EAT)->click();
    EXPECT_EQ(m_doc->m_meal[0].GetAt(0)->m_nFood, 1961);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"158", "405", "3", "60", "18", "5", "13", "2"}));

    // Choosing a group shows the group's foods again.
    GroupCombo()->setCurrentIndex(5);
    m_view->OnGroupChange();
    EXPECT_EQ(FoodList()->GetText(0).toStdString(), "164;Eggs, cooked, fried (1 egg)");
}

TEST_F(ViewSelect, APersonalFileMadeSinceStartUpIsFoundByTheListingAndBySearch)
{
    theUserFoodFile.Close();
    Open();
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("data/quorvanta-gravidel")));
    {
        QFile file(m_dir.filePath("data/quorvanta-gravidel/userfood.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"Plum cake (1 slice)\",80,250\r\n");
    }
    // Each way to the personal foods looks for the file again while the program has none.
    const struct
    {
        const char* what;
        std::function<void()> reach;
    } ways[] = {
        {"listing", [&] { m_view->OnPersonalFoods(); }},
        {"search",
         [&] {
             m_view->OnSearchMode();
             Search("plum cake");
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        theUserFoodFile.Close();
        m_messages.clear();
        way.reach();
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(FoodTexts(), (std::vector<std::string>{"1961;Plum cake (1 slice)"}));
    }
}

TEST_F(ViewSelect, GroupsModeCommandRestoresTheGroupList)
{
    Open();
    GroupCombo()->setCurrentIndex(3);
    m_view->OnGroupChange();
    m_view->OnSearchMode();
    ASSERT_TRUE(m_view->OnCommand(ID_OPTIONS_GROUPS_MODE));
    EXPECT_TRUE(GroupCombo()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(SearchText()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(Button(IDC_SEARCH)->isVisibleTo(m_view.get()));
    EXPECT_EQ(GroupCombo()->currentIndex(), 3);
    EXPECT_EQ(FoodList()->GetText(0).toStdString(), CFood::GetFoodName(99)); // MILK starts with food 99
}

} // namespace
