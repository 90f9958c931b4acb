#pragma once

#include "controls/ColorRef.h"
#include "core/CommandTarget.h"
#include "core/DayTotals.h"
#include "core/Meal.h"
#include "core/Nutrients.h"
#include "view/ViewLayout.h"

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CVytDoc;
class CBitmapButton;
class CFoodListBox;
class CThreeDFrame;
class CThreeDPanel;
struct CViewRect;
class QComboBox;
class QLineEdit;
class QPushButton;

// Control ids of the view's children; each child carries its id in the property "controlId".
enum ViewControlId : int
{
    IDC_MEAL = 2,
    IDC_GROUP = 3,
    IDC_MEALLIST = 4,
    IDC_FOODLIST = 5,
    IDC_EAT = 56,
    IDC_DELETE = 57,
    IDC_AMOUNTOK = 58,
    IDC_SEARCH = 59,
    IDC_SEARCHTEXT = 60,
    IDC_AMOUNT = 110,
    IDC_FATWARNING = 112,
};

// The diet entry view of one day: meal and food choosers, the two food lists, the servings field and the
// nutrient grid. It edits the document's six meals directly and keeps the meal and day totals itself,
// updating them with every change rather than recounting the document.
class CVytView : public QWidget, public ICommandTarget
{
    Q_OBJECT

public:
    static constexpr int GRID_ROW_COUNT = NUTRIENT_COUNT;

    // pDoc is not owned and must outlive the view. Reads the fat-warning level ("Fat Warning", "Percent",
    // default 30) from the settings and makes it the program-wide level.
    explicit CVytView(CVytDoc* pDoc, QWidget* parent = nullptr);
    // Empties the document's six meals (once the initial update has run): a day's entries end with its view.
    ~CVytView() override;

    // Lays out and builds the controls, lists group 0 and meal 0 and totals the day; call once, after the
    // document is created or loaded. The first view of the run maximizes its frame and fixes the layout for
    // every later view.
    void OnInitialUpdate();
    // The view's document, as given to the constructor.
    CVytDoc* GetDocument() const { return m_pDoc; }

    // Runs the view's own commands (food selection modes, personal foods, screen colour); false for others.
    bool OnCommand(unsigned id) override;
    // Enabled state of the view's commands; commands whose windows do not exist yet answer disabled.
    std::optional<bool> OnUpdateCommand(unsigned id) override;

    // Food selection: fill the food list by group, enter the two modes, search by name, list personal foods.
    void OnGroupChange();
    void OnSearchMode();
    void OnFoodGroupsMode();
    void OnSearch();
    void OnPersonalFoods();

    // Meal editing: choose the meal, add the chosen food (1 serving), show an entry, apply the servings
    // field to the chosen entry (refreshes % RDA also without one), delete the chosen entry.
    void OnMealChange();
    void OnEat();
    void OnEntrySelect();
    void OnAmountOk();
    void OnDelete();

    // The grid: write column 0 (Food Item), 1 (Meal Total) or 2 (Day Total) from n; blank the Food Item
    // column and the servings field; show the fat-warning button that fits n; refresh the seven % RDA cells.
    void ShowColumn(int column, const CNutrients& n);
    void ClearItemColumn();
    void HideFatButtons();
    void UpdateFatWarning(const CNutrients& n);
    void UpdateRdaColumn();
    // After the mother's data or the warning level changed: the % RDA cells again, and the fat button of the
    // food in the Food Item column when one is there.
    void RefreshTargets();

    // The status text a day window shows once while the settings hold none of the mother's data.
    static constexpr char DEFAULT_TARGETS_PROMPT[] =
        "% RDA uses default targets: enter your data in Tools, Caloric need, Mother's";

    // Asks for a background colour and stores it for every view.
    void OnScreenColor();

    // What the grid shows: the Food Item amounts, meal m's running total (m 0..5), the day's running total.
    const CNutrients& GetItem() const { return m_item; }
    const CNutrients& GetMealTotal(int m) const { return m_totals.m_mealTotal[m]; }
    const CNutrients& GetDayTotal() const { return m_totals.m_dayTotal; }
    // Every meal's running total and the day's, as one value for the print-out and the graphs.
    const CDayTotals& GetTotals() const { return m_totals; }
    // The chosen meal 0..5.
    int GetMeal() const { return m_nMeal; }
    // Whether the next mouse move over the view's own surface will refresh the % RDA column.
    bool IsRefreshPending() const { return m_bRefreshPending; }

    // The background colour held in the settings ("Color": "View HW" high and "View LW" low 16 bits), as
    // 0x00bbggrr, or 0xFFFFFFFF without keys.
    static std::uint32_t StoredBackgroundColor();

    // Replaces the colour dialog (tests): the hook returns the colour chosen, or nullopt for Cancel. An empty
    // function restores the dialog.
    using ColorChooser = std::function<std::optional<QColor>(QWidget* parent)>;
    static void SetColorChooserHook(ColorChooser hook);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ComputeLayout();
    void CreateControls();
    // Marks the view as painting every pixel of itself when the colour it fills itself with is opaque.
    void UpdateOpaqueness();
    void FillCombos();
    // Counts the day afresh; returns how many of its entries are personal foods.
    int ComputeTotals();
    // Counts the day again when the personal food file changed since it was last counted.
    void SyncTotals();
    // Tells the user once when some of the day's nPersonal personal foods are not in the personal food file.
    void ReportMissingPersonalFoods(int nPersonal);
    void ShowServings(float fServings);
    // Puts the chosen entry's servings back into the servings field (Escape there).
    void OnAmountCancel();
    // Shows text in the main window's status bar.
    void ShowStatusText(const QString& text);
    // Takes text out of the status bar again, if it is still what the status bar shows.
    void TakeBackStatusText(const QString& text);
    void OnFocusChanged(QWidget* now);
    QPushButton* MnemonicButton(int key) const;
    // Enter in one of the view's controls: true when it applied, searched, ate or selected.
    bool OnEnterKey(QObject* watched);
    // A grid panel in rc; tests find it by name ("cell<row>.<column>", "rda<row>", ...).
    CThreeDPanel* MakePanel(const CViewRect& rc, const QString& caption, const QString& name);

    CVytDoc* m_pDoc; // the document the view was made for; not owned
    QMetaObject::Connection m_focusConnection;

    bool m_bInitialUpdateDone =
        false; // controls built and the day totalled; the day's entries end with the view
    bool m_bRefreshPending = false;
    std::int16_t m_nMeal = 0;
    // Child controls: created by the initial update, owned as Qt children of the view.
    QComboBox* m_cbMeal = nullptr;
    QComboBox* m_cbGroup = nullptr;
    CFoodListBox* m_lbMeal = nullptr;
    CFoodListBox* m_lbFood = nullptr;
    QPushButton* m_btnEat = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QPushButton* m_btnAmountOk = nullptr;
    QLineEdit* m_editAmount = nullptr;
    QLineEdit* m_editSearch = nullptr;
    QPushButton* m_btnSearch = nullptr;
    CThreeDPanel* m_panelBack = nullptr;
    CThreeDFrame* m_frameColumn[GRID_COLUMNS] = {};
    CBitmapButton* m_btnFatOk = nullptr;
    CBitmapButton* m_btnFatWarning = nullptr;
    CThreeDPanel* m_panelName[GRID_ROW_COUNT] = {};
    CThreeDPanel* m_panelCell[GRID_ROW_COUNT][GRID_VALUE_COLUMNS] = {};
    CThreeDPanel* m_panelUnit[GRID_ROW_COUNT] = {};
    CThreeDPanel* m_panelRda[GRID_ROW_COUNT] = {}; // element 0 (Weight) has no % RDA cell
    CNutrients m_item;
    CDayTotals m_totals;                 // m_mealTotal of each meal and m_dayTotal, kept entry by entry
    std::uint64_t m_nFoodGeneration = 0; // the personal file's generation the totals were counted with
    QString m_strServingsTold;           // the last "Servings not understood" text put in the status bar
};

// The view that last received the input focus (it or one of its controls), or null; cleared when that view
// is destroyed.
CVytView* GetCurrentView();

// Hand-over to the caloric analysis window: set while a view runs it, with that view's day total.
extern bool g_bCaloricFromView;
extern CNutrients g_caloricDayTotal;
