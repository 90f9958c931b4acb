#include "view/VytView.h"

#include "core/ProfileFile.h"
#include "core/VytDoc.h"

#include <QApplication>

namespace {
CVytView* g_pCurrentView = nullptr;
} // namespace

bool g_bCaloricFromView = false;
CNutrients g_caloricDayTotal;

CVytView* GetCurrentView()
{
    return g_pCurrentView;
}

CVytView::CVytView(CVytDoc* pDoc, QWidget* parent) : QWidget(parent), m_pDocument(pDoc)
{
    SetFatWarning(static_cast<std::int16_t>(AppProfile().GetProfileInt("Fat Warning", "Percent", 30)));
    setMouseTracking(true);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

CVytView::~CVytView()
{
    if (g_pCurrentView == this) {
        g_pCurrentView = nullptr;
    }
    if (m_pDoc != nullptr) {
        for (CMeal& meal : m_pDoc->m_meal) {
            meal.RemoveAll();
        }
    }
}

void CVytView::OnInitialUpdate()
{
    if (m_pDoc != nullptr || m_pDocument == nullptr) {
        return;
    }
    m_pDoc = m_pDocument;
    m_nMeal = 0;
    m_bRefreshPending = true;
}

void CVytView::OnFocusChanged(QWidget* now)
{
    if (now != nullptr && (now == this || isAncestorOf(now))) {
        g_pCurrentView = this;
    }
}

void CVytView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

void CVytView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

bool CVytView::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

bool CVytView::OnCommand(unsigned /*id*/)
{
    return false;
}

std::optional<bool> CVytView::OnUpdateCommand(unsigned /*id*/)
{
    return std::nullopt;
}
