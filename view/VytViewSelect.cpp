// Food selection: the food list filled by group, by name search or from the personal food file.
#include "view/VytView.h"

#include "controls/MessageBox.h"
#include "core/Food.h"
#include "core/FoodTable.h"
#include "core/UserFoodFile.h"
#include "data/FoodData.h"
#include "view/FoodListBox.h"
#include "view/FoodSearch.h"
#include "view/VytViewText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const SEARCH_PROMPT = "Enter text to be searched";

// Opens the personal food file if the program has none open yet: one made since start-up is found.
bool HavePersonalFile()
{
    if (!theUserFoodFile.IsOpen()) {
        theUserFoodFile.OpenFirst(UserFoodFileCandidates());
    }
    return theUserFoodFile.IsOpen();
}

// The names of the personal entries, as the file holds them now (lines added while the program runs are
// entries too). With bEveryEntry a file shortened since then gives empty names for its missing lines (the
// listing shows every entry); without it the names end with the file (a search reads to the end of the file).
std::vector<std::string> PersonalNames(bool bEveryEntry)
{
    std::vector<std::string> names;
    if (!HavePersonalFile()) {
        return names;
    }
    // The file keeps each line's name as it reads it; one check of the file serves the whole list.
    const CUserFoodBatch batch;
    const std::size_t nCount = static_cast<std::size_t>(std::max<int>(0, theUserFoodFile.GetCount()));
    const std::size_t nNames = bEveryEntry ? nCount : std::min(nCount, theUserFoodFile.GetLineCount());
    names.reserve(nNames);
    for (std::size_t k = 0; k < nNames; ++k) {
        names.push_back(theUserFoodFile.GetName(k));
    }
    return names;
}

// The built-in foods' search candidates: their names never change while the program runs.
const CFoodSearchIndex& BuiltinSearchIndex()
{
    static const CFoodSearchIndex s_index = CFoodSearchIndex::Builtin(FoodData::FOOD_NAME_TEXT);
    return s_index;
}

// The personal entries' search candidates, as the file holds them now (see PersonalNames); made again only
// when the file's lines have changed since they were made.
const CFoodSearchIndex& PersonalSearchIndex()
{
    struct SKept
    {
        bool bMade = false;
        std::uint64_t nGeneration = 0;
        std::size_t nNames = 0;
        CFoodSearchIndex index;
    };
    static SKept s_kept;
    const CUserFoodBatch batch; // the file checked once for all that follows
    const std::uint64_t nGeneration = theUserFoodFile.GetGeneration();
    const std::size_t nNames =
        std::min(static_cast<std::size_t>(std::max<int>(0, theUserFoodFile.GetCount())),
                 theUserFoodFile.GetLineCount());
    if (!s_kept.bMade || s_kept.nGeneration != nGeneration || s_kept.nNames != nNames) {
        // The names as PersonalNames(false) lists them, read where the file keeps them.
        s_kept.index = CFoodSearchIndex::Personal(
            [&](const CFoodSearchIndex::NameVisitor& add) { theUserFoodFile.ForEachName(nNames, add); },
            nNames);
        s_kept.nGeneration = nGeneration;
        s_kept.nNames = nNames;
        s_kept.bMade = true;
    }
    return s_kept.index;
}

} // namespace

QString PersonalFileWhereText()
{
    QStringList places;
    for (const std::string& path : UserFoodFileCandidates()) {
        places << QDir::current().absoluteFilePath(QFile::decodeName(QByteArray::fromStdString(path)));
    }
    return QCoreApplication::translate("CVytView",
                                       "It is looked for as %1; see \"Files the program uses\" in Help.")
        .arg(places.join(QCoreApplication::translate("CVytView", ", then as ")));
}

void ShowViewMessage(QWidget* parent, const QString& text)
{
    VytMessageBox(parent, text, MbIcon::Exclamation, MbButtons::Ok);
}

void CVytView::OnGroupChange()
{
    const int g = m_cbGroup->currentIndex();
    if (g < 0) {
        return;
    }
    m_lbFood->ResetContent();
    m_lbFood->setUpdatesEnabled(false);
    const std::uint16_t nFirst = CFoodTable::GetGroupFirstFood(g);
    const std::uint16_t nCount = CFoodTable::GetGroupFoodCount(g);
    // In one insertion: a row at a time would tell the list's model and views of every row.
    QStringList foods;
    foods.reserve(nCount);
    for (std::uint16_t i = 0; i < nCount; ++i) {
        foods.push_back(Text(CFood::GetFoodName(static_cast<std::uint16_t>(nFirst + i))));
    }
    m_lbFood->AddStrings(foods);
    m_lbFood->SetCurSel(0);
    m_lbFood->setUpdatesEnabled(true);
    m_lbFood->update();
}

void CVytView::OnSearchMode()
{
    m_cbGroup->hide();
    m_editSearch->show();
    m_btnSearch->show();
    m_editSearch->setText(QString::fromLatin1(SEARCH_PROMPT));
    m_editSearch->selectAll();
    m_editSearch->setFocus(Qt::OtherFocusReason);
    m_lbFood->ResetContent();
}

void CVytView::OnFoodGroupsMode()
{
    m_btnSearch->hide();
    m_editSearch->hide();
    m_cbGroup->show();
    OnGroupChange();
}

void CVytView::OnSearch()
{
    m_lbFood->ResetContent();
    const std::string pattern = m_editSearch->text().toStdString();
    // The hits go into the list in one insertion, as far as it has room, rather than one row at a time.
    QStringList hits;
    const int nRoom = CFoodListBox::MAX_ITEMS - m_lbFood->GetCount();
    const SFoodSearchResult result =
        RunFoodSearch(pattern, BuiltinSearchIndex(), HavePersonalFile() ? &PersonalSearchIndex() : nullptr,
                      [&](const std::string& text) {
                          if (hits.size() >= nRoom) {
                              return false;
                          }
                          hits.push_back(Text(text));
                          return true;
                      });
    m_lbFood->AddStrings(hits);

    if (result.bListFull) {
        ShowViewMessage(this, tr("Not enough space to display all items!"));
        return;
    }
    if (result.nHits == 0) {
        ShowViewMessage(this, tr("No entry found!"));
        m_editSearch->selectAll();
        m_editSearch->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_lbFood->SetCurSel(0);
}

void CVytView::OnPersonalFoods()
{
    if (!HavePersonalFile()) {
        ShowViewMessage(this, tr("You don't have a personal food database.") + QLatin1Char('\n') +
                                  PersonalFileWhereText());
        return;
    }
    m_lbFood->ResetContent();
    m_lbFood->setUpdatesEnabled(false);
    const std::vector<std::string> names = PersonalNames(true);
    for (std::size_t k = 0; k < names.size(); ++k) {
        m_lbFood->AddString(Text(PersonalFoodText(static_cast<int>(k), names[k])));
    }
    m_lbFood->SetCurSel(0);
    m_lbFood->setUpdatesEnabled(true);
    m_lbFood->update();
}
