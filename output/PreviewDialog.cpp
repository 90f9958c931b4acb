/*
 * Shows a print job as a row of pages, with one preview widget per place, each holding the whole
 * job and showing one page of it. UpdatePreview copies the page setup to the places' own printers,
 * fits the row to the paper and makes each preview ask for its pages through paintRequested. The
 * buttons and the wheel move the row through ShowPagesFrom, which keeps m_nFirst within the job;
 * place i then shows page m_nFirst + i. The first place's page count stands for the job's, and
 * UpdateControls brings the label and buttons into line after each move.
 */
#include "output/PreviewDialog.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels between two places and at the row's edges.
constexpr int PLACE_GAP = 8;
// A place is a little wider than its page, so it fits the page by its height and shows nothing of the
// pages above and below it.
constexpr double PLACE_SLACK = 0.97;

// The row of places, side by side, each with the shape of the paper.
class CPageRow : public QWidget
{
public:
    CPageRow(const QPrinter& printer, QWidget* parent) : QWidget(parent), m_printer(printer) {}
    void Add(QWidget* place) { m_places.push_back(place); }
    // Gives the places equal widths and centres them vertically. With two places in a row of 1000
    // by 800 pixels and A4 paper (595 by 842 points), each is (1000 - 24) / 2 = 488 wide and 488 *
    // 0.97 * 842 / 595 = 669 high, with its top at 65. In a row only 600 high the height is cut to
    // 584.
    void Arrange()
    {
        const int n = static_cast<int>(m_places.size());
        const QRectF paper = m_printer.pageLayout().fullRectPoints();
        // Without places or a usable paper size the divisions below would have a zero divisor.
        if (n == 0 || paper.width() <= 0 || paper.height() <= 0)
            return;
        const int nWidth = std::max(1, (width() - PLACE_GAP * (n + 1)) / n);
        const int nHeight =
            std::max(1, std::min(height() - 2 * PLACE_GAP,
                                 static_cast<int>(nWidth * PLACE_SLACK * paper.height() / paper.width())));
        const int nTop = (height() - nHeight) / 2;
        for (int i = 0; i < n; ++i)
            m_places[static_cast<std::size_t>(i)]->setGeometry(PLACE_GAP + i * (nWidth + PLACE_GAP), nTop,
                                                               nWidth, nHeight);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Arrange();
    }

private:
    // Read afresh at each Arrange, so a change of paper or orientation is picked up; the printer
    // must outlive the row.
    const QPrinter& m_printer;
    // Not owned: the places are child widgets of the row.
    std::vector<QWidget*> m_places;
};

} // namespace

// Keeps a reference to printer, which must outlive the dialog. No pages are made here; that waits
// for the first show or UpdatePreview.
CPreviewDialog::CPreviewDialog(QPrinter& printer, int nPagesSideBySide, QWidget* parent)
    : QDialog(parent), m_printer(printer)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* print = toolbar->addAction(QStringLiteral("&Print..."), this, &CPreviewDialog::Print);
    print->setShortcut(QKeySequence::Print);
    toolbar->addSeparator();
    m_pFirst = toolbar->addAction(QStringLiteral("&First"), this, [this] { ShowPagesFrom(1); });
    m_pFirst->setShortcut(QKeySequence::MoveToStartOfDocument);
    m_pPrevious = toolbar->addAction(QStringLiteral("Pre&v Page"), this, &CPreviewDialog::PreviousPages);
    m_pPrevious->setShortcut(QKeySequence::MoveToPreviousPage);
    m_pNext = toolbar->addAction(QStringLiteral("&Next Page"), this, &CPreviewDialog::NextPages);
    m_pNext->setShortcut(QKeySequence::MoveToNextPage);
    m_pLast = toolbar->addAction(QStringLiteral("&Last"), this, [this] {
        const int n = PagesSideBySide();
        // Goes to the last row counted in whole rows from page 1: with 10 pages and 4 places, 9 /
        // 4 * 4 + 1 = 9, which shows pages 9 and 10. The max keeps a job without pages at page 1.
        ShowPagesFrom((std::max(1, PageCount()) - 1) / n * n + 1);
    });
    m_pLast->setShortcut(QKeySequence::MoveToEndOfDocument);
    m_pPages = new QLabel(this);
    m_pPages->setContentsMargins(12, 0, 12, 0);
    toolbar->addWidget(m_pPages);
    toolbar->addSeparator();
    // The group is exclusive, so checking one orientation unchecks the other.
    auto* orientation = new QActionGroup(this);
    m_pPortrait = toolbar->addAction(QStringLiteral("P&ortrait"), this,
                                     [this] { SetOrientation(QPageLayout::Portrait); });
    m_pLandscape = toolbar->addAction(QStringLiteral("L&andscape"), this,
                                      [this] { SetOrientation(QPageLayout::Landscape); });
    for (QAction* action : {m_pPortrait, m_pLandscape}) {
        action->setCheckable(true);
        orientation->addAction(action);
    }
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("&Close"), this, &QDialog::reject);

    auto* row = new CPageRow(printer, this);
    row->setAutoFillBackground(true);
    m_pRow = row;
    // At least one place must exist, since PageCount and the background below use
    // m_places.front().
    const int nPlaces = std::clamp(nPagesSideBySide, 1, MAX_PREVIEW_PAGES_SIDE_BY_SIDE);
    for (int i = 0; i < nPlaces; ++i) {
        SPlace place;
        if (i > 0) {
            place.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            place.printer->setOutputFormat(QPrinter::PdfFormat);
        }
        place.stack = new QStackedWidget(row);
        // The first place has no printer of its own and previews on the caller's.
        place.preview = new QPrintPreviewWidget(place.printer ? place.printer.get() : &printer, place.stack);
        place.preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        place.preview->fitInView();
        // The row moves as a whole: a place does not scroll on its own, and the keys go to the dialog.
        for (QAbstractScrollArea* area : place.preview->findChildren<QAbstractScrollArea*>()) {
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setFocusPolicy(Qt::NoFocus);
            area->setFrameShape(QFrame::NoFrame);
            // Wheel events arrive at the viewport, so the filter sits there; eventFilter turns
            // them into moves of the row.
            area->viewport()->installEventFilter(this);
        }
        auto* empty = new QWidget(place.stack);
        empty->setAutoFillBackground(true);
        // The order matters: index 0 is the preview and index 1 the empty page, and ShowPlace,
        // UpdatePreview and the palette loop below rely on these numbers.
        place.stack->addWidget(place.preview);
        place.stack->addWidget(empty);
        // Passed on with the place's own printer, so the receiver must draw the whole job on the
        // printer it is given.
        connect(place.preview, &QPrintPreviewWidget::paintRequested, this, &CPreviewDialog::paintRequested);
        // The first place's job gives the page count that every place is measured against.
        connect(place.preview, &QPrintPreviewWidget::previewChanged, this, [this, i] {
            // A new count from the first place can move m_nFirst and empty other places, so the
            // whole row is shown again; another place affects just itself.
            if (i == 0) {
                ShowPagesFrom(m_nFirst);
            } else {
                ShowPlace(i);
                UpdateControls();
            }
        });
        row->Add(place.stack);
        // Moving the place moves the owning pointer, not the QPrinter, so the address the preview
        // holds stays valid.
        m_places.push_back(std::move(place));
    }

    // The row and the empty places have the background the previews draw around their pages.
    QPalette background = row->palette();
    background.setBrush(QPalette::Window, background.dark());
    // The preview's grey may be set on its view or on the view's scene; the darkened palette
    // colour stays when neither has a brush.
    if (const auto* view = m_places.front().preview->findChild<QGraphicsView*>()) {
        if (view->backgroundBrush().style() != Qt::NoBrush)
            background.setBrush(QPalette::Window, view->backgroundBrush());
        else if (view->scene() != nullptr && view->scene()->backgroundBrush().style() != Qt::NoBrush)
            background.setBrush(QPalette::Window, view->scene()->backgroundBrush());
    }
    row->setPalette(background);
    for (const SPlace& place : m_places)
        place.stack->widget(1)->setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(row, 1);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableSize();
        resize(available.width() * 9 / 10, available.height() * 9 / 10);
    }
    // No pages exist yet, so this clears the page label and disables the four move buttons.
    UpdateControls();
}

// Members are destroyed before the base class deletes child widgets, so without this loop the
// printers in m_places would be gone while their previews still existed.
CPreviewDialog::~CPreviewDialog()
{
    // The previews go before the printers whose pages they show.
    for (SPlace& place : m_places)
        delete place.stack;
}

int CPreviewDialog::PageCount() const
{
    return m_places.front().preview->pageCount();
}

int CPreviewDialog::PageAt(int nPlace) const
{
    const int nPage = m_nFirst + nPlace;
    // With 5 pages, three places and m_nFirst at 4, the places give 4, 5 and 0.
    return nPlace >= 0 && nPlace < PagesSideBySide() && nPage <= PageCount() ? nPage : 0;
}

void CPreviewDialog::ShowPagesFrom(int nFirst)
{
    // Callers may pass numbers outside the job: going back from page 2 with three places asks for
    // -1 and gets 1. The inner max keeps the upper bound at 1 or more while there are no pages, as
    // std::clamp requires.
    m_nFirst = std::clamp(nFirst, 1, std::max(1, PageCount()));
    for (int i = 0; i < PagesSideBySide(); ++i)
        ShowPlace(i);
    UpdateControls();
}

void CPreviewDialog::CopyPageSetup()
{
    // Done before each new job, so the pages break alike in all places. The first place is passed
    // over because it uses m_printer itself.
    for (const SPlace& place : m_places) {
        if (!place.printer)
            continue;
        place.printer->setResolution(m_printer.resolution());
        place.printer->setFullPage(m_printer.fullPage());
        place.printer->setPageLayout(m_printer.pageLayout());
    }
}

void CPreviewDialog::UpdatePreview()
{
    // Set before the work, so showEvent does not lay the pages out a second time when this ran
    // before the first show.
    m_bLaidOut = true;
    CopyPageSetup();
    // The paper's shape may have changed without any resize of the row.
    static_cast<CPageRow*>(m_pRow)->Arrange();
    for (const SPlace& place : m_places) {
        // A new job frees the pages the place shows, and its progress dialog lets the window repaint
        // meanwhile: the place shows nothing until its new pages are there.
        place.stack->setCurrentIndex(1);
        place.preview->updatePreview();
    }
    // All jobs are done now, so each place is checked once more against the final page counts.
    ShowPagesFrom(m_nFirst);
}

void CPreviewDialog::SetOrientation(QPageLayout::Orientation orientation)
{
    // The buttons are not set from the argument: UpdateControls reads the orientation back from
    // the printer.
    m_printer.setPageOrientation(orientation);
    UpdatePreview();
}

void CPreviewDialog::Print()
{
    if (m_onPrint)
        m_onPrint();
}

void CPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The places sit inside stacks, so they are not shown themselves and do not ask for their pages.
    if (!m_bLaidOut)
        UpdatePreview();
}

bool CPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Each wheel event moves one whole row, whatever the size of its delta. It is consumed even
    // when the vertical delta is 0, so a view does not scroll by itself.
    if (event->type() == QEvent::Wheel) {
        const int nDelta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (nDelta < 0)
            NextPages();
        else if (nDelta > 0)
            PreviousPages();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CPreviewDialog::ShowPlace(int nPlace)
{
    const SPlace& place = m_places[static_cast<std::size_t>(nPlace)];
    // A place's own job may have fewer pages than the first place's while they are laid out again.
    const int nPage = m_nFirst + nPlace;
    if (nPage <= place.preview->pageCount() && nPage <= PageCount()) {
        // The page is set before the preview is raised, so the place does not show its former page
        // first.
        place.preview->setCurrentPage(nPage);
        place.stack->setCurrentIndex(0);
    } else {
        place.stack->setCurrentIndex(1);
    }
}

void CPreviewDialog::UpdateControls()
{
    const int nCount = PageCount();
    // The last row may be partly filled: from page 5 of 5 with two places nLast is 5, and the
    // label reads "Page 5 of 5".
    const int nLast = std::min(nCount, m_nFirst + PagesSideBySide() - 1);
    if (nCount == 0)
        m_pPages->clear();
    else if (nLast > m_nFirst)
        m_pPages->setText(QStringLiteral("Pages %1-%2 of %3").arg(m_nFirst).arg(nLast).arg(nCount));
    else
        m_pPages->setText(QStringLiteral("Page %1 of %2").arg(m_nFirst).arg(nCount));
    m_pFirst->setEnabled(m_nFirst > 1);
    m_pPrevious->setEnabled(m_nFirst > 1);
    // Enabled while a page follows the row: with 5 pages and two places, first page 3 gives 5 <=
    // 5, first page 4 gives 6 and disables it.
    m_pNext->setEnabled(m_nFirst + PagesSideBySide() <= nCount);
    m_pLast->setEnabled(m_nFirst + PagesSideBySide() <= nCount);
    const bool bLandscape = m_printer.pageLayout().orientation() == QPageLayout::Landscape;
    m_pLandscape->setChecked(bLandscape);
    m_pPortrait->setChecked(!bLandscape);
}
