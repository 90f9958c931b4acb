#include "view/VytView.h"

#include "controls/BitmapButton.h"
#include "controls/DialogServices.h"
#include "controls/FatWarningBitmap.h"
#include "controls/HelpTopic.h"
#include "controls/ThreeDFrame.h"
#include "controls/ThreeDPanel.h"
#include "core/CommandIds.h"
#include "core/Food.h"
#include "core/FoodTable.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"
#include "view/FoodListBox.h"
#include "view/ScreenQueries.h"
#include "view/ViewLayout.h"
#include "view/VytViewText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>

#include <array>
#include <string_view>

namespace {

CVytView* g_pCurrentView = nullptr;

constexpr ColorRef GRID_TEXT_COLOR[2] = {COLORREF_BLACK, COLORREF_BLUE}; // even rows black, odd rows blue

QRect ToQRect(const CViewRect& rc)
{
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

void SetControlId(QWidget* widget, int id, const char* name)
{
    widget->setProperty("controlId", id);
    widget->setObjectName(QString::fromLatin1(name));
}

QPushButton* MakeButton(QWidget* parent, int id, const char* name, const QString& text, const CViewRect& rc,
                        bool bVisible)
{
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id, name);
    // Like the buttons of a dialog without a default button: Enter never presses one.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(ToQRect(rc));
    button->setVisible(bVisible);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, int id, const char* name, const CViewRect& rc, bool bVisible)
{
    auto* edit = new QLineEdit(parent);
    SetControlId(edit, id, name);
    edit->setGeometry(ToQRect(rc));
    edit->setVisible(bVisible);
    return edit;
}

QComboBox* MakeCombo(QWidget* parent, int id, const char* name, const CViewRect& rc, int nLineHeight)
{
    auto* combo = new QComboBox(parent);
    SetControlId(combo, id, name);
    combo->setEditable(false);
    // A wheel turned over the box while passing does not take the focus, so it does not switch the box.
    combo->setFocusPolicy(Qt::StrongFocus);
    // The rectangle includes the dropped-down list; the closed box takes the height its style needs.
    const int nClosed = combo->sizeHint().height();
    combo->setGeometry(rc.left, rc.top, rc.Width(), nClosed);
    if (nLineHeight > 0) {
        combo->setMaxVisibleItems(std::max(1, (rc.Height() - nClosed) / nLineHeight));
    }
    combo->show(); // also when the view is on screen already
    return combo;
}

CFoodListBox* MakeList(QWidget* parent, int id, const char* name, const CViewRect& rc)
{
    auto* list = new CFoodListBox(parent);
    SetControlId(list, id, name);
    list->setGeometry(ToQRect(rc));
    list->show();
    return list;
}

// The key of the "&" mnemonic in a button text, or 0.
int MnemonicKey(const QString& text)
{
    const int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.size()) {
        return 0;
    }
    const QChar c = text.at(amp + 1).toUpper();
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
        return Qt::Key_A + (c.unicode() - 'A');
    }
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        return Qt::Key_0 + (c.unicode() - '0');
    }
    return 0;
}

// The object names of the grid's frames and panels ("column<k>", "name<r>", "cell<r>.<j>", "unit<r>",
// "rda<r>"), laid out when the program is built, so that the view's QStrings of them refer to the program's
// own data and need neither formatting nor memory of their own.
class CGridNames
{
public:
    consteval CGridNames()
    {
        for (int k = 0; k < GRID_COLUMNS; ++k) {
            m_column[k] = Add(u"column", k);
        }
        for (int r = 0; r < CVytView::GRID_ROW_COUNT; ++r) {
            m_name[r] = Add(u"name", r);
            for (int j = 0; j < GRID_VALUE_COLUMNS; ++j) {
                m_cell[r][j] = Add(u"cell", r, j);
            }
            m_unit[r] = Add(u"unit", r);
            m_rda[r] = Add(u"rda", r);
        }
    }

    QString Column(int k) const { return Text(m_column[k]); }
    QString Name(int r) const { return Text(m_name[r]); }
    QString Cell(int r, int j) const { return Text(m_cell[r][j]); }
    QString Unit(int r) const { return Text(m_unit[r]); }
    QString Rda(int r) const { return Text(m_rda[r]); }

private:
    struct SName
    {
        std::uint16_t start = 0;
        std::uint16_t length = 0;
    };
    static_assert(GRID_COLUMNS <= 10 && CVytView::GRID_ROW_COUNT <= 10 && GRID_VALUE_COLUMNS <= 10,
                  "every number of a name is one digit");
    // The longest name, "column5" or "cell7.2", 7 characters, for each of the 6 + 8 * 6 names.
    static constexpr std::size_t CAPACITY =
        7 * (GRID_COLUMNS + CVytView::GRID_ROW_COUNT * (3 + GRID_VALUE_COLUMNS));

    // prefix, the digit of n, then "." and the digit of m when m is given.
    consteval SName Add(std::u16string_view prefix, int n, int m = -1)
    {
        const auto start = static_cast<std::uint16_t>(m_nUsed);
        for (const char16_t c : prefix) {
            m_chars[m_nUsed++] = c;
        }
        m_chars[m_nUsed++] = static_cast<char16_t>(u'0' + n);
        if (m >= 0) {
            m_chars[m_nUsed++] = u'.';
            m_chars[m_nUsed++] = static_cast<char16_t>(u'0' + m);
        }
        return SName{start, static_cast<std::uint16_t>(m_nUsed - start)};
    }

    QString Text(SName name) const
    {
        return QString::fromRawData(reinterpret_cast<const QChar*>(m_chars.data() + name.start), name.length);
    }

    std::array<char16_t, CAPACITY> m_chars{};
    std::size_t m_nUsed = 0;
    SName m_column[GRID_COLUMNS];
    SName m_name[CVytView::GRID_ROW_COUNT];
    SName m_cell[CVytView::GRID_ROW_COUNT][GRID_VALUE_COLUMNS];
    SName m_unit[CVytView::GRID_ROW_COUNT];
    SName m_rda[CVytView::GRID_ROW_COUNT];
};

constexpr CGridNames GRID_NAMES;

} // namespace

bool g_bCaloricFromView = false;
CNutrients g_caloricDayTotal;

CVytView* GetCurrentView()
{
    return g_pCurrentView;
}

CVytView::CVytView(CVytDoc* pDoc, QWidget* parent) : QWidget(parent), m_pDoc(pDoc)
{
    SetFatWarning(static_cast<std::int16_t>(
        AppProfile().GetProfileInt(SECTION_FAT_WARNING, KEY_PERCENT, DEFAULT_FAT_WARNING_PERCENT)));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    UpdateOpaqueness();
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

CVytView::~CVytView()
{
    // The widget's own destruction moves the focus; by then this is no view any more.
    disconnect(m_focusConnection);
    if (g_pCurrentView == this) {
        g_pCurrentView = nullptr;
    }
    if (m_bInitialUpdateDone) {
        for (CMeal& meal : m_pDoc->m_meal) {
            meal.RemoveAll();
        }
    }
}

void CVytView::OnInitialUpdate()
{
    if (m_bInitialUpdateDone || m_pDoc == nullptr) {
        return; // built already, or nothing to show
    }
    m_bInitialUpdateDone = true;
    if (!g_bLayoutDone) {
        ComputeLayout();
    }
    CreateControls();
    // The form's size: a smaller window scrolls it rather than cutting it off.
    setMinimumSize(g_viewLayout.rcBack.right, g_viewLayout.rcBack.bottom);
    if (!theUserFoodFile.IsOpen()) {
        theUserFoodFile.OpenFirst(UserFoodFileCandidates()); // made since start-up, perhaps for this day
    }
    FillCombos();
    const int nPersonal = ComputeTotals();
    m_nMeal = 0;
    ShowColumn(1, m_totals.m_mealTotal[0]);
    ShowColumn(2, m_totals.m_dayTotal);
    UpdateRdaColumn();
    m_bRefreshPending = true;
    // Until the mother has entered her data the column rates against a 30-year-old woman who is neither
    // pregnant nor nursing; the window says so once, in the status bar, when it has one.
    if (!HasMotherData(AppProfile().Snapshot())) {
        QTimer::singleShot(0, this, [this] {
            QStatusTipEvent tip{QString::fromLatin1(DEFAULT_TARGETS_PROMPT)};
            QApplication::sendEvent(this, &tip);
        });
    }
    ReportMissingPersonalFoods(nPersonal);
}

void CVytView::ReportMissingPersonalFoods(int nPersonal)
{
    int nMissing = 0;
    if (nPersonal > 0) { // a day of built-in foods only is not walked again
        const CUserFoodBatch batch;
        for (const CMeal& meal : m_pDoc->m_meal) {
            for (int i = 0; i < meal.GetSize(); ++i) {
                const std::uint16_t nFood = meal.GetAt(i)->m_nFood;
                nMissing += nFood >= FIRST_USER_FOOD && CFood::GetFoodName(nFood) == FOOD_DELETED_TEXT;
            }
        }
    }
    if (nMissing == 0) {
        return;
    }
    // Said once, as the day opens: its entries then read as deleted and add nothing to the totals.
    const QString what =
        nMissing == 1
            ? tr("1 personal food of this day is not in the personal food database; it is shown as deleted "
                 "and adds no nutrients.")
            : tr("%1 personal foods of this day are not in the personal food database; they are shown as "
                 "deleted "
                 "and add no nutrients.")
                  .arg(nMissing);
    ShowViewMessage(this, what + QLatin1Char('\n') + PersonalFileWhereText());
}

void CVytView::ComputeLayout()
{
    // The form is laid out for the day window maximized; the window holds it in a scroll area, so the window
    // is the nearest day window above the view, else the parent.
    QWidget* frame = parentWidget();
    for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(above); sub != nullptr && sub->mdiArea() != nullptr) {
            sub->showMaximized();
            frame = sub;
            break;
        }
    }
    QRect rcClient = rect();
    if (frame != nullptr) {
        rcClient = frame->contentsRect();
    }
    const QFontMetrics fm(font());
    CLayoutMetrics metrics;
    metrics.rcClient.left = 0;
    metrics.rcClient.top = 0;
    metrics.rcClient.right = static_cast<std::int16_t>(rcClient.width());
    metrics.rcClient.bottom = static_cast<std::int16_t>(rcClient.height());
    metrics.cw = static_cast<std::int16_t>(fm.averageCharWidth());
    metrics.lh = static_cast<std::int16_t>(fm.height() + std::max(0, fm.leading()));
    const int nIcon = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    metrics.iconWidth = static_cast<std::int16_t>(nIcon);
    metrics.iconHeight = static_cast<std::int16_t>(nIcon);
    metrics.bLowResolution = IsLowResolutionScreen();
    SharedViewLayout(metrics);
}

void CVytView::CreateControls()
{
    const CViewLayout& lay = g_viewLayout;
    const QFontMetrics fm(font());
    const int lh = fm.height() + std::max(0, fm.leading());
    const bool bMono = IsMonochromeDisplay();

    // Children are created in tab order; later ones lie over earlier ones.
    m_panelBack = MakePanel(lay.rcBack, QString(), QStringLiteral("back"));
    m_panelBack->SetBevelWidth(0);
    m_panelBack->SetBackColor(COLORREF_LIGHTGREY);
    m_panelBack->SetOutline(false);
    m_panelBack->SetFloodShowPct(false);
    m_panelBack->SetFloodType(FloodType::None);

    m_cbMeal = MakeCombo(this, IDC_MEAL, "IDC_MEAL", lay.rcMealCombo, lh);
    m_cbGroup = MakeCombo(this, IDC_GROUP, "IDC_GROUP", lay.rcGroupCombo, lh);
    m_lbMeal = MakeList(this, IDC_MEALLIST, "IDC_MEALLIST", lay.rcMealList);
    m_lbFood = MakeList(this, IDC_FOODLIST, "IDC_FOODLIST", lay.rcFoodList);

    m_btnDelete = MakeButton(this, IDC_DELETE, "IDC_DELETE", tr("&Delete"), lay.rcDelete, true);
    m_btnSearch = MakeButton(this, IDC_SEARCH, "IDC_SEARCH", tr("&Search"), lay.rcSearch, false);
    m_editSearch = MakeEdit(this, IDC_SEARCHTEXT, "IDC_SEARCHTEXT", lay.rcSearchText, false);
    m_btnEat = MakeButton(this, IDC_EAT, "IDC_EAT", tr("I &Eat"), lay.rcEat, true);
    m_editAmount = MakeEdit(this, IDC_AMOUNT, "IDC_AMOUNT", lay.rcAmount, true);
    m_btnAmountOk = MakeButton(this, IDC_AMOUNTOK, "IDC_AMOUNTOK", tr("Amt. &OK"), lay.rcAmountOk, true);

    const auto makeFatButton = [&](CBitmapButton*& button, const char* name, int nBitmap) {
        button = new CBitmapButton(this);
        SetControlId(button, IDC_FATWARNING, name);
        button->move(lay.rcFatIcon.left, lay.rcFatIcon.top);
        button->LoadBitmap(nBitmap);
        button->SizeToContent();
        button->hide();
    };
    makeFatButton(m_btnFatWarning, "IDC_FATWARNING", bMono ? IDB_FATWARNING_MONO : IDB_FATWARNING);
    makeFatButton(m_btnFatOk, "IDC_FATOK", bMono ? IDB_FATOK_MONO : IDB_FATOK);

    for (int k = 0; k < GRID_COLUMNS; ++k) {
        m_frameColumn[k] = new CThreeDFrame(this, StringText(IDS_GRID_HEADING + k));
        m_frameColumn[k]->setObjectName(GRID_NAMES.Column(k));
        m_frameColumn[k]->setGeometry(ToQRect(lay.rcColumn[k]));
        m_frameColumn[k]->show();
    }
    m_frameColumn[0]->SetFont3D(Font3D::None);
    m_frameColumn[0]->SetAlignment(PanelAlignment::LeftMiddle);
    m_frameColumn[0]->SetForeColor(COLORREF_RED);

    const auto setTextPanel = [&](CThreeDPanel* panel, int r, PanelAlignment alignment) {
        panel->SetAlignment(alignment);
        if (!bMono) {
            panel->SetForeColor(GRID_TEXT_COLOR[r % 2]);
        }
        panel->SetFloodShowPct(false);
        panel->SetFloodType(FloodType::None);
    };
    for (int r = 0; r < GRID_ROW_COUNT; ++r) {
        m_panelName[r] = MakePanel(lay.rcName[r], StringText(IDS_NUTRIENT_NAME + r), GRID_NAMES.Name(r));
        setTextPanel(m_panelName[r], r, PanelAlignment::LeftMiddle);
        for (int j = 0; j < GRID_VALUE_COLUMNS; ++j) {
            m_panelCell[r][j] = MakePanel(lay.rcCell[r][j], QStringLiteral("0"), GRID_NAMES.Cell(r, j));
            setTextPanel(m_panelCell[r][j], r, PanelAlignment::RightMiddle);
        }
        m_panelUnit[r] = MakePanel(lay.rcUnit[r], StringText(IDS_NUTRIENT_UNIT + r), GRID_NAMES.Unit(r));
        setTextPanel(m_panelUnit[r], r, PanelAlignment::LeftMiddle);
    }
    for (int r = 1; r < GRID_ROW_COUNT; ++r) {
        m_panelRda[r] = MakePanel(lay.rcRda[r], QString(), GRID_NAMES.Rda(r));
        m_panelRda[r]->SetBevelWidth(0);
        m_panelRda[r]->SetFloodShowPct(false);
        m_panelRda[r]->SetFloodType(FloodType::LeftToRight);
        m_panelRda[r]->SetFloodColor(COLORREF_BLUE);
        m_panelRda[r]->SetForeColor(COLORREF_BLACK);
    }

    // F1 and the help pointer explain the part of the day they are asked about; the bare view keeps the
    // day window's own topic.
    // Every widget of a part shares one string of the part's topic.
    const auto setTopic = [](std::initializer_list<QWidget*> widgets, const QString& topic) {
        for (QWidget* widget : widgets) {
            SetHelpTopicName(widget, topic);
        }
    };
    setTopic({m_cbMeal, m_lbMeal, m_btnDelete}, IndexAnchor("meals"));
    setTopic({m_editAmount, m_btnAmountOk}, IndexAnchor("servings"));
    setTopic({m_cbGroup, m_lbFood, m_editSearch, m_btnSearch, m_btnEat}, IndexAnchor("choosing-foods"));
    setTopic({m_btnFatWarning, m_btnFatOk}, IndexAnchor("fat-buttons"));
    const QString grid = IndexAnchor("grid");
    const QString rda = IndexAnchor("rda");
    setTopic({m_panelBack, m_frameColumn[0], m_frameColumn[1], m_frameColumn[2], m_frameColumn[3],
              m_frameColumn[5]},
             grid);
    setTopic({m_frameColumn[4]}, rda);
    for (int r = 0; r < GRID_ROW_COUNT; ++r) {
        setTopic({m_panelName[r], m_panelCell[r][0], m_panelCell[r][1], m_panelCell[r][2], m_panelUnit[r]},
                 grid);
        setTopic({m_panelRda[r]}, rda);
    }

    connect(m_cbMeal, &QComboBox::activated, this, [this] { OnMealChange(); });
    connect(m_cbGroup, &QComboBox::activated, this, [this] { OnGroupChange(); });
    connect(m_lbMeal, &CFoodListBox::SelChange, this, [this] { OnEntrySelect(); });
    connect(m_lbFood, &CFoodListBox::DblClk, this, [this] { OnEat(); });
    connect(m_btnEat, &QPushButton::clicked, this, [this] { OnEat(); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_btnAmountOk, &QPushButton::clicked, this, [this] { OnAmountOk(); });
    connect(m_btnSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
    for (CBitmapButton* button : {m_btnFatWarning, m_btnFatOk}) {
        connect(button, &QAbstractButton::clicked, this, [this] { OnCommand(ID_OPTIONS_FAT_WARNING); });
    }

    const std::initializer_list<QWidget*> controls = {
        m_cbMeal,     m_cbGroup, m_lbMeal,     m_lbFood,      m_btnDelete,     m_btnSearch,
        m_editSearch, m_btnEat,  m_editAmount, m_btnAmountOk, m_btnFatWarning, m_btnFatOk};
    for (QWidget* control : controls) {
        control->installEventFilter(this);
    }
    installEventFilter(this);
}

CThreeDPanel* CVytView::MakePanel(const CViewRect& rc, const QString& caption, const QString& name)
{
    auto* panel = new CThreeDPanel(this, caption);
    panel->setObjectName(name);
    panel->setGeometry(ToQRect(rc));
    panel->show();
    return panel;
}

void CVytView::FillCombos()
{
    m_cbMeal->setUpdatesEnabled(false);
    m_cbGroup->setUpdatesEnabled(false);
    // Each box in one insertion, which makes its first item the current one.
    QStringList meals;
    for (int m = 0; m < MEAL_COUNT; ++m) {
        meals.push_back(Text(CFoodTable::GetMealName(m)));
    }
    m_cbMeal->addItems(meals);
    m_cbMeal->setCurrentIndex(0);
    QStringList groups;
    for (int g = 0; g < CFoodTable::GetGroupCount(); ++g) {
        groups.push_back(Text(CFoodTable::GetGroupName(g)));
    }
    m_cbGroup->addItems(groups);
    m_cbGroup->setCurrentIndex(0);
    m_cbMeal->setUpdatesEnabled(true);
    m_cbGroup->setUpdatesEnabled(true);
    m_cbMeal->update();
    m_cbGroup->update();
    OnGroupChange();
    OnMealChange();
}

int CVytView::ComputeTotals()
{
    const CUserFoodBatch batch; // the personal file is checked once for the whole day, not once per entry
    m_nFoodGeneration = theUserFoodFile.GetGeneration();
    int nPersonal = 0;
    m_totals = CDayTotals::Of(m_pDoc->m_meal, nPersonal);
    // The Food Item amounts end as those of the day's last entry, as a running count leaves them.
    m_item.SetAll(0);
    for (const CMeal& meal : m_pDoc->m_meal) {
        if (const CFood* last = meal.GetAt(meal.GetSize() - 1)) {
            m_item = CFood::GetNutrients(last->m_nFood, last->m_fServings);
        }
    }
    return nPersonal;
}

void CVytView::SyncTotals()
{
    // The running totals hold each entry as it was counted; once the personal file changed (an edited or
    // added line, a file found or gone) an entry would be taken out with other amounts than it was put in
    // with, so the day is counted again first.
    const CUserFoodBatch batch;
    if (theUserFoodFile.GetGeneration() == m_nFoodGeneration) {
        return;
    }
    m_nFoodGeneration = theUserFoodFile.GetGeneration();
    m_totals = CDayTotals::Of(m_pDoc->m_meal);
    const int s = m_lbMeal->GetCurSel();
    if (const CFood* entry = s < 0 ? nullptr : m_pDoc->m_meal[m_nMeal].GetAt(s)) {
        m_item = CFood::GetNutrients(entry->m_nFood, entry->m_fServings);
    }
}

void CVytView::OnFocusChanged(QWidget* now)
{
    if (now != nullptr && (now == this || isAncestorOf(now))) {
        g_pCurrentView = this;
    }
}

void CVytView::mouseMoveEvent(QMouseEvent* event)
{
    // Only a move over the view's own surface counts, not one over a control or a grid panel. The refresh
    // only shows the grid again (a dialog may have changed the mother's data behind % RDA); a servings value
    // typed but not confirmed stays unapplied and the day unmodified.
    if (m_bRefreshPending && m_bInitialUpdateDone && childAt(event->position().toPoint()) == nullptr) {
        UpdateRdaColumn();
        m_bRefreshPending = false;
    }
    QWidget::mouseMoveEvent(event);
}

QPushButton* CVytView::MnemonicButton(int key) const
{
    for (QPushButton* button : {m_btnDelete, m_btnSearch, m_btnEat, m_btnAmountOk}) {
        if (button != nullptr && button->isVisible() && button->isEnabled() &&
            MnemonicKey(button->text()) == key) {
            return button;
        }
    }
    return nullptr;
}

bool CVytView::OnEnterKey(QObject* watched)
{
    // Enter does what the control's button says, or presses the focused button; there is still no default
    // button.
    if (watched == m_editAmount) {
        OnAmountOk();
    } else if (watched == m_editSearch) {
        OnSearch();
    } else if (watched == m_lbFood) {
        OnEat();
    } else if (watched == m_lbMeal) {
        const int current = m_lbMeal->currentIndex().row();
        if (current >= 0 && m_lbMeal->GetCurSel() != current) {
            m_lbMeal->SetCurSel(current);
        }
        OnEntrySelect();
    } else if (auto* button = qobject_cast<QPushButton*>(watched);
               button != nullptr && button->isVisible() && button->isEnabled()) {
        // The button that has the focus, as in a dialog; it is pressed, and no button looks default.
        button->click();
    } else {
        return false;
    }
    return true;
}

bool CVytView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            OnEnterKey(watched)) {
            return true;
        }
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Escape && watched == m_editAmount) {
            OnAmountCancel();
            return true;
        }
    }
    // A wheel turned over a meal or group box that does not have the focus scrolls the window, as over the
    // rest of the form, instead of switching the box.
    if (event->type() == QEvent::Wheel && (watched == m_cbMeal || watched == m_cbGroup) &&
        !static_cast<QWidget*>(watched)->hasFocus()) {
        for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                break;
            }
        }
        return true;
    }
    // Alt+letter presses the view's button with that mnemonic before the menus see the key, as in a dialog.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::AltModifier) {
            if (QPushButton* button = MnemonicButton(key->key())) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();
                } else {
                    button->setFocus(Qt::ShortcutFocusReason);
                    button->click();
                }
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CVytView::OnCommand(unsigned id)
{
    if (!m_bInitialUpdateDone) {
        return false;
    }
    // Every dialog the view runs covers the grid, whose % RDA texts are painted on the view's own surface:
    // the next mouse move over the view paints them again.
    if (RunCalculatorCommand(id, window())) {
        m_bRefreshPending = true;
        return true;
    }
    IDialogServices& dialogs = DialogServices();
    switch (id) {
    case ID_OPTIONS_SEARCH_MODE:
        OnSearchMode();
        return true;
    case ID_OPTIONS_GROUPS_MODE:
        OnFoodGroupsMode();
        return true;
    case ID_OPTIONS_PERSONAL_DB:
        OnPersonalFoods();
        return true;
    case ID_OPTIONS_SCREEN_COLOR:
        OnScreenColor();
        return true;
    case ID_APP_ABOUT:
        dialogs.ShowAbout(this);
        m_bRefreshPending = true;
        return true;
    default:
        break;
    }
    if (!dialogs.HasDialog(id)) {
        return false;
    }
    switch (id) {
    case ID_VIEW_CALORIC_ANALYSIS:
        g_bCaloricFromView = true;
        g_caloricDayTotal = m_totals.m_dayTotal;
        dialogs.ShowCaloricAnalysis(m_totals, window());
        g_bCaloricFromView = false;
        m_bRefreshPending = true;
        return true;
    case ID_VIEW_NUTRIENT_ANALYSIS:
        dialogs.ShowNutrientGraph(m_totals, window());
        m_bRefreshPending = true;
        return true;
    case ID_OPTIONS_PRINTER_FONT:
        dialogs.ChoosePrinterFont(window());
        m_bRefreshPending = true;
        return true;
    case ID_FILE_PRINT:
        dialogs.PrintDay(*m_pDoc, m_totals, window());
        return true;
    case ID_FILE_PRINT_PREVIEW:
        dialogs.PreviewDay(*m_pDoc, m_totals, window());
        return true;
    default:
        return false;
    }
}

std::optional<bool> CVytView::OnUpdateCommand(unsigned id)
{
    if (!m_bInitialUpdateDone) {
        return std::nullopt;
    }
    if (std::optional<bool> calculator = UpdateCalculatorCommand(id)) {
        return calculator;
    }
    switch (id) {
    case ID_OPTIONS_SEARCH_MODE:
    case ID_OPTIONS_GROUPS_MODE:
    case ID_OPTIONS_PERSONAL_DB:
    case ID_OPTIONS_SCREEN_COLOR:
    case ID_APP_ABOUT:
        return true;
    // The view's graphs and print-outs, enabled once the program has them.
    case ID_OPTIONS_PRINTER_FONT:
    case ID_VIEW_CALORIC_ANALYSIS:
    case ID_VIEW_NUTRIENT_ANALYSIS:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        return DialogServices().HasDialog(id);
    default:
        return std::nullopt;
    }
}
