// Meal editing: choosing the meal, adding the chosen food, changing an entry's servings, deleting an entry.
// The meal and day totals follow every change: add on add, subtract on delete, subtract-then-add on a change.
#include "view/VytView.h"

#include "core/Food.h"
#include "core/NumberText.h"
#include "core/VytDoc.h"
#include "view/FoodListBox.h"
#include "view/FoodSearch.h"
#include "view/ViewFormulas.h"
#include "view/VytViewText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The meal list's text of an entry: its food text, and its servings when they are not one.
QString EntryText(std::uint16_t nFood, float fServings)
{
    return Text(MealEntryText(CFood::GetFoodName(nFood), fServings));
}

QString EntryText(const CFood& entry)
{
    return EntryText(entry.m_nFood, entry.m_fServings);
}

} // namespace

void CVytView::ShowServings(float fServings)
{
    m_editAmount->setText(Text(FloatToText(fServings)));
}

void CVytView::ShowStatusText(const QString& text)
{
    // Handed up to the main window, whose status bar shows it.
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(this, &tip);
}

void CVytView::TakeBackStatusText(const QString& text)
{
    // A text shown since then is someone else's and stays.
    const QStatusBar* bar = window()->findChild<QStatusBar*>();
    if (bar != nullptr && bar->currentMessage() == text) {
        ShowStatusText(QString());
    }
}

void CVytView::OnAmountCancel()
{
    const int s = m_lbMeal->GetCurSel();
    if (const CFood* entry = s < 0 ? nullptr : m_pDoc->m_meal[m_nMeal].GetAt(s)) {
        ShowServings(entry->m_fServings);
    }
}

void CVytView::OnMealChange()
{
    const int m = m_cbMeal->currentIndex();
    if (m < 0) {
        return;
    }
    m_nMeal = static_cast<std::int16_t>(m);
    m_lbMeal->ResetContent();
    ClearItemColumn();
    // The list makes an entry's text when it first shows, measures or is asked for it, so a long meal costs
    // the screenful shown. A built-in food's name never changes; a personal food's name can change with its
    // file while the list stands, so that text is made now, as when every text was made at once.
    struct SListedEntry
    {
        std::uint16_t nFood;
        float fServings;
    };
    struct SListedMeal
    {
        std::vector<SListedEntry> entries;
        std::vector<std::pair<int, QString>> personal; // by place in the meal, in order
    };
    const CMeal& meal = m_pDoc->m_meal[m_nMeal];
    auto listed = std::make_shared<SListedMeal>();
    listed->entries.reserve(static_cast<std::size_t>(meal.GetSize()));
    for (int i = 0; i < meal.GetSize(); ++i) {
        const CFood& entry = *meal.GetAt(i);
        listed->entries.push_back({entry.m_nFood, entry.m_fServings});
        if (entry.m_nFood >= FIRST_USER_FOOD) {
            listed->personal.emplace_back(i, EntryText(entry));
        }
    }
    m_lbMeal->AddStrings(static_cast<int>(listed->entries.size()), [listed](int k) {
        const SListedEntry& entry = listed->entries[static_cast<std::size_t>(k)];
        if (entry.nFood < FIRST_USER_FOOD) {
            return EntryText(entry.nFood, entry.fServings);
        }
        const auto made =
            std::lower_bound(listed->personal.begin(), listed->personal.end(), k,
                             [](const std::pair<int, QString>& p, int place) { return p.first < place; });
        return made->second;
    });
    ShowColumn(1, m_totals.m_mealTotal[m_nMeal]);
}

void CVytView::OnEat()
{
    const int s = m_lbFood->GetCurSel();
    if (s < 0) {
        return;
    }
    SyncTotals();
    const QString text = m_lbFood->GetText(s);
    // The meal list mirrors the meal entry for entry; a full list takes no more entries.
    if (m_lbMeal->AddString(text) < 0) {
        ShowViewMessage(this, tr("Not enough space to display all items!"));
        return;
    }
    m_pDoc->SetModifiedFlag();
    auto food = std::make_unique<CFood>(0, 1.0f);
    m_lbMeal->SetCurSel(m_lbMeal->GetCount() - 1);
    food->m_nFood = ParseFoodNumber(text.toStdString());
    const std::uint16_t nFood = food->m_nFood;
    m_pDoc->m_meal[m_nMeal].Add(std::move(food));
    m_item = CFood::GetServingNutrients(nFood);
    m_totals.Add(m_nMeal, m_item);
    UpdateFatWarning(m_item);
    m_editAmount->setText(QStringLiteral("1."));
    ShowColumn(0, m_item);
    ShowColumn(1, m_totals.m_mealTotal[m_nMeal]);
    ShowColumn(2, m_totals.m_dayTotal);
    UpdateRdaColumn();
}

void CVytView::OnEntrySelect()
{
    const int s = m_lbMeal->GetCurSel();
    const CFood* entry = s < 0 ? nullptr : m_pDoc->m_meal[m_nMeal].GetAt(s);
    if (entry == nullptr) {
        return;
    }
    m_item = CFood::GetNutrients(entry->m_nFood, entry->m_fServings);
    ShowServings(entry->m_fServings);
    ShowColumn(0, m_item);
    UpdateFatWarning(m_item);
}

void CVytView::OnAmountOk()
{
    const int s = m_lbMeal->GetCurSel();
    CFood* entry = s < 0 ? nullptr : m_pDoc->m_meal[m_nMeal].GetAt(s);
    if (entry != nullptr) {
        SyncTotals();
        m_pDoc->SetModifiedFlag();
        const SServingsReading reading = ReadTypedServings(m_editAmount->text().toStdString());
        entry->m_fServings = reading.fServings;
        if (!reading.bUnderstood) {
            m_strServingsTold =
                tr("Servings not understood; %1 used").arg(Text(FloatToText(reading.fServings)));
            ShowStatusText(m_strServingsTold);
        } else if (!m_strServingsTold.isEmpty()) {
            // Left standing, the word about the last value would read as if this one was not understood.
            TakeBackStatusText(m_strServingsTold);
            m_strServingsTold.clear();
        }
        ShowServings(entry->m_fServings);
        m_lbMeal->SetString(s, EntryText(*entry));
        m_totals.Subtract(m_nMeal, m_item);
        m_item = CFood::GetNutrients(entry->m_nFood, entry->m_fServings);
        m_totals.Add(m_nMeal, m_item);
        ShowColumn(0, m_item);
        ShowColumn(1, m_totals.m_mealTotal[m_nMeal]);
        ShowColumn(2, m_totals.m_dayTotal);
    }
    UpdateRdaColumn();
}

void CVytView::OnDelete()
{
    const int s = m_lbMeal->GetCurSel();
    CMeal& meal = m_pDoc->m_meal[m_nMeal];
    const CFood* entry = s < 0 ? nullptr : meal.GetAt(s);
    if (entry == nullptr) {
        return;
    }
    SyncTotals();
    m_pDoc->SetModifiedFlag();
    m_item = CFood::GetNutrients(entry->m_nFood, entry->m_fServings);
    meal.RemoveAt(s);
    m_lbMeal->DeleteString(s);
    m_lbMeal->SetCurSel(-1); // the list would move the selection to the next entry
    m_totals.Subtract(m_nMeal, m_item);
    ClearItemColumn();
    ShowColumn(1, m_totals.m_mealTotal[m_nMeal]);
    ShowColumn(2, m_totals.m_dayTotal);
    UpdateRdaColumn();
}
