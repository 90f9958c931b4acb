// The nutrient grid (Food Item, Meal Total, Day Total, % RDA), the fat-warning buttons and the background.
#include "view/VytView.h"

#include "controls/BitmapButton.h"
#include "controls/ThreeDPanel.h"
#include "core/NumberText.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "view/ViewFormulas.h"
#include "view/VytViewText.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace {

CVytView::ColorChooser g_colorChooserHook;

constexpr std::uint32_t NO_STORED_COLOR = 0xFFFFFFFFu;

// The bar colour of each RdaBand, in the band's order.
constexpr ColorRef RDA_BAND_COLOR[] = {COLORREF_YELLOW, COLORREF_GREEN, COLORREF_CYAN, COLORREF_RED};

} // namespace

void CVytView::ShowColumn(int column, const CNutrients& n)
{
    for (int r = 0; r < GRID_ROW_COUNT; ++r) {
        m_panelCell[r][column]->SetCaption(Text(LongToText(n.m_lAmount[r])));
    }
}

void CVytView::ClearItemColumn()
{
    for (int r = 0; r < GRID_ROW_COUNT; ++r) {
        m_panelCell[r][0]->SetCaption(QString());
    }
    m_editAmount->clear();
    HideFatButtons();
}

void CVytView::HideFatButtons()
{
    m_btnFatOk->hide();
    m_btnFatWarning->hide();
}

void CVytView::UpdateFatWarning(const CNutrients& n)
{
    const std::uint16_t p = n.FatPercent();
    // The level is compared as an unsigned number, so a negative level never warns.
    const auto w = static_cast<std::uint16_t>(GetFatWarning());
    if (p >= w) {
        m_btnFatOk->hide();
        m_btnFatWarning->show();
    } else {
        m_btnFatWarning->hide();
        m_btnFatOk->show();
    }
}

void CVytView::RefreshTargets()
{
    if (m_pDoc == nullptr) {
        return;
    }
    UpdateRdaColumn();
    if (!m_btnFatOk->isHidden() || !m_btnFatWarning->isHidden()) {
        UpdateFatWarning(m_item);
    }
}

void CVytView::UpdateRdaColumn()
{
    const CNutrients ref = LoadRecommended();
    for (int r = 1; r < GRID_ROW_COUNT; ++r) {
        const std::int16_t pct = RdaPercent(m_totals.m_dayTotal.m_lAmount[r], ref.m_lAmount[r]);
        CThreeDPanel* panel = m_panelRda[r];
        if (ref.m_lAmount[r] == 0) {
            // No reference (age or weight 0 in the mother's data): nothing to compare with, which "0%" would
            // hide by reading as if nothing was eaten.
            panel->SetFloodPercent(0);
            panel->SetPercentText(QStringLiteral("\u2013"), r % 2 != 0 ? COLORREF_BLUE : COLORREF_BLACK);
            continue;
        }
        panel->SetFloodColor(RDA_BAND_COLOR[static_cast<int>(RdaBandOf(r, pct))]);
        panel->SetFloodPercent(RdaFloodPercent(pct));
        // The panel draws the text over its bar itself, so a repaint never loses it.
        panel->SetPercentText(Text(IntToText(pct)) + QLatin1Char('%'),
                              r % 2 != 0 ? COLORREF_BLUE : COLORREF_BLACK);
    }
}

std::uint32_t CVytView::StoredBackgroundColor()
{
    const CProfileSnapshot profile = AppProfile().Snapshot();
    const auto low = static_cast<std::uint16_t>(
        profile.GetProfileInt(SECTION_COLOR, KEY_VIEW_LOW_WORD, DEFAULT_VIEW_COLOR_WORD));
    const auto high = static_cast<std::uint16_t>(
        profile.GetProfileInt(SECTION_COLOR, KEY_VIEW_HIGH_WORD, DEFAULT_VIEW_COLOR_WORD));
    return static_cast<std::uint32_t>(high) << 16 | low;
}

void CVytView::paintEvent(QPaintEvent* event)
{
    // Read at every paint, so a colour chosen in one view reaches the others when they next paint.
    const std::uint32_t stored = StoredBackgroundColor();
    QColor color = ColorFromColorRef(ColorRef(stored));
    if (!color.isValid()) {
        color = palette().color(QPalette::Window); // not a plain colour: the platform's window colour
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), color);
}

namespace {

// Whether a style sheet applies to widget: the application's, or one of widget's own or of a widget above it.
bool UnderStyleSheet(const QWidget* widget)
{
    if (!qApp->styleSheet().isEmpty())
        return true;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->styleSheet().isEmpty())
            return true;
    }
    return false;
}

} // namespace

void CVytView::UpdateOpaqueness()
{
    // The paint fills the whole view with a stored colour, which is always opaque, or with the palette's
    // window colour: when that is opaque too, nothing under the view shows, and the scroll area need not
    // paint its background there first. Not under a style sheet: the backgrounds it draws (the scroll
    // area's, the view's own) may be gradients, whose pixels depend on the region they are painted in,
    // which the view would then cut.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 palette().color(QPalette::Window).alpha() == 255 && !UnderStyleSheet(this));
}

void CVytView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A style sheet set or taken away anywhere above the view changes its style (and mostly its palette).
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        UpdateOpaqueness();
    }
}

void CVytView::SetColorChooserHook(ColorChooser hook)
{
    g_colorChooserHook = std::move(hook);
}

void CVytView::OnScreenColor()
{
    std::optional<QColor> chosen;
    if (g_colorChooserHook) {
        chosen = g_colorChooserHook(this);
    } else {
        for (int i = 0; i < QColorDialog::customCount(); ++i) {
            QColorDialog::setCustomColor(i, Qt::white);
        }
        QColorDialog dialog(Qt::black, this);
        // A desktop's own colour chooser would ignore the custom colours above.
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        dialog.setWindowTitle(tr("Color"));
        if (dialog.exec() == QDialog::Accepted) {
            chosen = dialog.selectedColor();
        }
    }
    if (chosen && chosen->isValid()) {
        const std::uint32_t value = ColorRefFromColor(*chosen).value;
        // Stored as two signed 16-bit halves, high first.
        AppProfile().WriteProfileKeys(
            SECTION_COLOR, {{KEY_VIEW_HIGH_WORD, std::to_string(static_cast<std::int16_t>(value >> 16))},
                            {KEY_VIEW_LOW_WORD, std::to_string(static_cast<std::int16_t>(value & 0xFFFFu))}});
        update();
    }
    m_bRefreshPending = true;
}
