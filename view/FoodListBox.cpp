#include "view/FoodListBox.h"

#include "controls/TextWrapper.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QCache>
#include <QItemSelection>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

const QColor ITEM_COLOR(0, 0, 0xFF);
const QColor SELECTED_COLOR(0xFF, 0, 0);
constexpr int TEXT_INDENT = 2;
// Item data beyond the display text: the text as drawn, and whether its line breaks are in it already.
constexpr int DRAWN_ROLE = Qt::UserRole;
constexpr int PREWRAPPED_ROLE = Qt::UserRole + 1;

// Rows whose shaped lines a list keeps: a screenful of each list several times over, so scrolling back and
// filling the list again with the same foods draws without laying the names out again.
constexpr int KEPT_LAYOUTS = 256;

// Draws an item as text only, without the style's selection panel; pre-wrapped texts from the layouts the
// list keeps.
class CFoodItemDelegate : public QStyledItemDelegate
{
public:
    CFoodItemDelegate(QCache<QString, CWrappedTextLayout>* pLayouts, QObject* parent)
        : QStyledItemDelegate(parent), m_pLayouts(pLayouts)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(option.font);
        const bool bSelected = option.state & QStyle::State_Selected;
        painter->setPen(bSelected ? SELECTED_COLOR : ITEM_COLOR);
        const QRect textRect = option.rect.adjusted(TEXT_INDENT, 0, 0, 0);
        const QString drawn = index.data(DRAWN_ROLE).toString();
        if (index.data(PREWRAPPED_ROLE).toBool()) {
            const CWrappedTextLayout* layout = m_pLayouts->object(drawn);
            if (layout == nullptr) {
                auto made = std::make_unique<CWrappedTextLayout>(drawn, option.font);
                layout = made.get();
                m_pLayouts->insert(drawn, made.release());
            }
            layout->Draw(*painter, textRect);
        } else {
            painter->drawText(textRect, CTextWrapper::DrawFlags(false), drawn);
        }
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(Qt::black);
            pen.setStyle(Qt::DotLine);
            pen.setCosmetic(true);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    QCache<QString, CWrappedTextLayout>* m_pLayouts; // the list's, for its current font
};

// Tells assistive tools of an event on an item, named by its row as a list view names its items (no item of
// the list is ever hidden).
void NotifyAssistiveTools(QWidget* list, QAccessible::Event type, const QModelIndex& index)
{
    if (!index.isValid() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(list, type);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

} // namespace

// One item of a food list with its drawn form and measured size, measured the first time either is asked for.
struct CFoodListModelItem
{
    QString strText;  // "n;name" as added
    QString strShown; // "- name"
    QString strDrawn; // strShown, with line breaks when pre-wrapped
    bool bPreWrapped = false;
    bool bMeasured = false;
    QSize size;
};

// The items with their drawn text and measured size; the list's only model. A row whose text is still to be
// made holds only its place in the lazy fill, in four bytes; its item is made when the row is first needed,
// so a fill of thousands of rows writes those four bytes a row and makes the few items shown.
class CFoodListModel : public QAbstractListModel
{
public:
    using Item = CFoodListModelItem;

    // measure sizes an item; heightsChanged(row) is told, before anyone else, that the items from row on may
    // lie elsewhere or have other heights now (-1: every item). Items appended at the end move none: the end
    // of the list, where the first of them starts, stays where it was.
    CFoodListModel(std::function<void(Item&)> measure, std::function<void(int)> heightsChanged,
                   QObject* parent)
        : QAbstractListModel(parent), m_measure(std::move(measure)),
          m_heightsChanged(std::move(heightsChanged))
    {
    }

    // Item row, with its text made.
    Item& Texted(int row) const
    {
        std::int32_t& slot = m_rows[static_cast<size_t>(row)];
        if (slot >= 0)
            return m_items[static_cast<size_t>(slot)];
        Item made;
        made.strText = m_textOf(PlaceInFill(slot));
        made.strShown = FoodListDisplayText(made.strText);
        slot = Keep(std::move(made));
        --m_nToMake;
        return m_items[static_cast<size_t>(slot)];
    }

    // Item row, measured.
    Item& Measured(int row) const
    {
        Item& item = Texted(row);
        if (!item.bMeasured)
            m_measure(item);
        return item;
    }

    // Makes every text still to be made, so that the text maker is no longer needed.
    void MakeAllTexts()
    {
        for (int row = 0; m_nToMake > 0 && row < rowCount(); ++row)
            Texted(row);
        m_textOf = nullptr;
    }

    // Appends count items whose texts textOf makes when first needed.
    void AppendMade(int count, CFoodListBox::TextMaker textOf)
    {
        MakeAllTexts();
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row + count - 1);
        m_rows.resize(m_rows.size() + static_cast<size_t>(count));
        std::int32_t* const places = m_rows.data() + row;
        for (int k = 0; k < count; ++k)
            places[k] = -1 - k;
        m_textOf = std::move(textOf);
        m_nToMake = count;
        endInsertRows();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return Texted(index.row()).strShown;
        case Qt::SizeHintRole:
            return Measured(index.row()).size;
        case DRAWN_ROLE:
            return Measured(index.row()).strDrawn;
        case PREWRAPPED_ROLE:
            return Measured(index.row()).bPreWrapped;
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void Append(Item item)
    {
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        m_rows.push_back(Keep(std::move(item)));
        endInsertRows();
    }

    // Appends items in one insertion, so the view takes them in at once rather than row by row.
    void Append(std::vector<Item> items)
    {
        if (items.empty())
            return;
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row + static_cast<int>(items.size()) - 1);
        m_rows.reserve(m_rows.size() + items.size());
        for (Item& item : items)
            m_rows.push_back(Keep(std::move(item)));
        endInsertRows();
    }

    void Replace(int row, Item item)
    {
        std::int32_t& slot = m_rows[static_cast<size_t>(row)];
        if (slot >= 0) {
            m_items[static_cast<size_t>(slot)] = std::move(item);
        } else {
            slot = Keep(std::move(item));
            --m_nToMake;
        }
        m_heightsChanged(row);
        emit dataChanged(index(row), index(row));
    }

    void Remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        const std::int32_t slot = m_rows[static_cast<size_t>(row)];
        if (slot >= 0) {
            m_items[static_cast<size_t>(slot)] = Item(); // its texts are let go now, its place kept for reuse
            m_unused.push_back(slot);
        } else {
            --m_nToMake;
        }
        m_rows.erase(m_rows.begin() + row);
        m_heightsChanged(row);
        endRemoveRows();
    }

    void Clear()
    {
        beginResetModel();
        m_rows.clear();
        m_items.clear();
        m_unused.clear();
        m_textOf = nullptr;
        m_nToMake = 0;
        m_heightsChanged(-1);
        endResetModel();
    }

    // Forgets every measured size and lets the view know; each item is measured again when it is next asked.
    void SizesChanged()
    {
        for (Item& item : m_items)
            item.bMeasured = false;
        m_heightsChanged(0);
        if (!m_rows.empty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
    }

private:
    // A row still to be made holds -1 - k for the place k in its fill.
    static int PlaceInFill(std::int32_t slot) { return -1 - slot; }

    // Keeps item in a free place among the items and returns that place.
    std::int32_t Keep(Item item) const
    {
        if (!m_unused.empty()) {
            const std::int32_t slot = m_unused.back();
            m_unused.pop_back();
            m_items[static_cast<size_t>(slot)] = std::move(item);
            return slot;
        }
        m_items.push_back(std::move(item));
        return static_cast<std::int32_t>(m_items.size() - 1);
    }

    // m_rows[row] >= 0 is the place of the row's item in m_items; < 0, the row's text is still to be made.
    mutable std::vector<std::int32_t> m_rows;
    // The items made, in the order they were made; a deque, so an item stays where it is while others are
    // made (Measured hands out a reference across the measuring). Places of removed rows' items are reused.
    mutable std::deque<Item> m_items;
    mutable std::vector<std::int32_t> m_unused;
    std::function<void(Item&)> m_measure;
    std::function<void(int)> m_heightsChanged;
    CFoodListBox::TextMaker m_textOf; // for the items whose texts are still to be made
    mutable int m_nToMake = 0;        // how many those are
};

QString FoodListDisplayText(const QString& itemText)
{
    const qsizetype p = itemText.indexOf(QLatin1Char(';'));
    if (p < 0)
        return itemText;
    // One allocation: a long meal makes thousands of these.
    const QStringView name = QStringView(itemText).sliced(p + 1);
    QString shown(2 + name.size(), Qt::Uninitialized);
    QChar* out = shown.data();
    out[0] = QLatin1Char('-');
    out[1] = QLatin1Char(' ');
    std::copy(name.begin(), name.end(), out + 2);
    return shown;
}

CFoodListBox::CFoodListBox(QWidget* parent)
    : QListView(parent), m_pModel(new CFoodListModel([this](CFoodListModelItem& item) { Measure(item); },
                                                     [this](int row) { ForgetTopsFrom(row); }, this)),
      m_pLayouts(std::make_unique<QCache<QString, CWrappedTextLayout>>(KEPT_LAYOUTS))
{
    setModel(m_pModel);
    setItemDelegate(new CFoodItemDelegate(m_pLayouts.get(), this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(false);
    setWordWrap(true);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    // The scroll range follows the items at the next turn of the event loop, or sooner when a scroll to an
    // item or a key needs it, so a refill right after emptying keeps the top item where it was.
    const auto layoutLater = [this] { ScheduleLayout(); };
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, layoutLater);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, layoutLater);
    connect(m_pModel, &QAbstractItemModel::modelReset, this, layoutLater);
}

CFoodListBox::~CFoodListBox() = default;

int CFoodListBox::MeasureWidth() const
{
    // Room is kept for the scroll bar whether it shows or not, so a height never depends on the item count.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(1, width() - 2 * frameWidth() - scrollBar - TEXT_INDENT);
}

void CFoodListBox::Measure(CFoodListModelItem& item)
{
    if (!m_pWrapper)
        m_pWrapper = std::make_unique<CTextWrapper>(font());
    if (m_nMeasuredWidth < 0)
        m_nMeasuredWidth = MeasureWidth();
    const CTextWrapper::Result wrapped = m_pWrapper->Wrap(item.strShown, m_nMeasuredWidth);
    item.strDrawn = wrapped.strDrawn;
    item.bPreWrapped = wrapped.bPreWrapped;
    item.size = QSize(m_nMeasuredWidth + TEXT_INDENT, wrapped.nHeight);
    item.bMeasured = true;
}

int CFoodListBox::GetTextWidth() const
{
    return MeasureWidth();
}

int CFoodListBox::AddString(const QString& text)
{
    const int count = GetCount();
    if (count >= MAX_ITEMS)
        return -1;
    CFoodListModelItem item;
    item.strText = text;
    item.strShown = FoodListDisplayText(text);
    ++m_nSilent;
    m_pModel->Append(std::move(item));
    --m_nSilent;
    return count;
}

int CFoodListBox::AddStrings(const QStringList& texts)
{
    const int nRoom = MAX_ITEMS - GetCount();
    const int nAdded = std::min(nRoom, static_cast<int>(texts.size()));
    std::vector<CFoodListModelItem> items(static_cast<size_t>(std::max(0, nAdded)));
    for (int i = 0; i < nAdded; ++i) {
        items[static_cast<size_t>(i)].strText = texts[i];
        items[static_cast<size_t>(i)].strShown = FoodListDisplayText(texts[i]);
    }
    ++m_nSilent;
    m_pModel->Append(std::move(items));
    --m_nSilent;
    return std::max(0, nAdded);
}

int CFoodListBox::AddStrings(int count, TextMaker textOf)
{
    const int nAdded = std::clamp(count, 0, MAX_ITEMS - GetCount());
    if (nAdded == 0)
        return 0;
    ++m_nSilent;
    m_pModel->AppendMade(nAdded, std::move(textOf));
    --m_nSilent;
    return nAdded;
}

bool CFoodListBox::SetString(int index, const QString& text)
{
    if (index < 0 || index >= GetCount())
        return false;
    CFoodListModelItem item;
    item.strText = text;
    item.strShown = FoodListDisplayText(text);
    ++m_nSilent;
    m_pModel->Replace(index, std::move(item));
    --m_nSilent;
    // The item's height may have changed.
    ScheduleLayout();
    return true;
}

int CFoodListBox::DeleteString(int index)
{
    if (index < 0 || index >= GetCount())
        return -1;
    const bool bWasSelected = GetCurSel() == index;
    ++m_nSilent;
    m_pModel->Remove(index);
    // Qt moves the selection to a neighbour; a list box that loses its selected item has none.
    if (bWasSelected)
        selectionModel()->clearSelection();
    --m_nSilent;
    return GetCount();
}

void CFoodListBox::ResetContent()
{
    ++m_nSilent;
    m_pModel->Clear();
    --m_nSilent;
}

int CFoodListBox::GetCount() const
{
    return m_pModel->rowCount();
}

QString CFoodListBox::GetText(int index) const
{
    if (index < 0 || index >= GetCount())
        return QString();
    return m_pModel->Texted(index).strText;
}

int CFoodListBox::GetCurSel() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool CFoodListBox::SetCurSel(int index)
{
    if (index < -1 || index >= GetCount())
        return false;
    ++m_nSilent;
    if (index == -1) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex item = m_pModel->index(index);
        selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        scrollTo(item);
    }
    --m_nSilent;
    return true;
}

QString CFoodListBox::GetDrawnText(int index) const
{
    if (index < 0 || index >= GetCount())
        return QString();
    return m_pModel->Measured(index).strDrawn;
}

int CFoodListBox::GetItemHeight(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    return m_pModel->Measured(index).size.height();
}

void CFoodListBox::RemeasureAll()
{
    m_nMeasuredWidth = MeasureWidth();
    m_pModel->SizesChanged();
    ScheduleLayout();
}

void CFoodListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Assistive tools hear of the item by its row, not through the list view, which would name it by the
    // place its own layout gives it; that layout never runs here, so it would name none.
    NotifyAssistiveTools(this, QAccessible::SelectionAdd, selected.indexes().value(0));
    NotifyAssistiveTools(this, QAccessible::SelectionRemove, deselected.indexes().value(0));
    QAbstractItemView::selectionChanged(selected, deselected);
    if (m_nSilent == 0)
        emit SelChange();
}

QItemSelectionModel::SelectionFlags CFoodListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const
{
    // Like a list box: a click or key always selects the item it lands on; Ctrl+click never leaves none
    // selected and a click below the last item changes nothing.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QListView::selectionCommand(index, event) == QItemSelectionModel::NoUpdate
               ? QItemSelectionModel::NoUpdate
               : QItemSelectionModel::ClearAndSelect;
}

void CFoodListBox::keyboardSearch(const QString& search)
{
    // Typing finds a food by the start of its name, since the number in front is not shown.
    if (search.isEmpty() || GetCount() == 0)
        return;
    if (!m_typedTimer.isValid() || m_typedTimer.elapsed() > QApplication::keyboardInputInterval())
        m_strTyped.clear();
    m_typedTimer.start();
    // Repeating one letter steps through the names starting with it; a longer text keeps the current match.
    const bool bRepeat = m_strTyped.size() == 1 && search == m_strTyped;
    if (!bRepeat)
        m_strTyped += search;
    if (!SelectTyped(m_strTyped) && m_strTyped != search) {
        // Nothing starts with all the letters typed: start again from the last one.
        m_strTyped = search;
        SelectTyped(m_strTyped);
    }
}

bool CFoodListBox::SelectTyped(const QString& typed)
{
    const int count = GetCount();
    const int current = std::max(0, currentIndex().row());
    const int first = typed.size() > 1 ? current : current + 1;
    for (int i = 0; i < count; ++i) {
        const int row = (first + i) % count;
        const QString text = GetText(row);
        const QString name = text.mid(text.indexOf(QLatin1Char(';')) + 1);
        if (name.startsWith(typed, Qt::CaseInsensitive)) {
            const QModelIndex item = m_pModel->index(row);
            selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
            scrollTo(item);
            return true;
        }
    }
    return false;
}

void CFoodListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous); // named by its row, as in selectionChanged
    // Also without the keyboard focus, as the list view of this Qt tells them.
    NotifyAssistiveTools(this, QAccessible::Focus, current);
}

void CFoodListBox::mousePressEvent(QMouseEvent* event)
{
    m_bScrolledSincePress = false;
    const int before = GetCurSel();
    const QModelIndex hit = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
    // A list box reports a click on the item already selected as well.
    if (event->button() == Qt::LeftButton && hit.isValid() && hit.row() == before && GetCurSel() == before)
        emit SelChange();
}

void CFoodListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && hit.isValid())
        emit DblClk();
}

void CFoodListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event); // not the list view's, which would place every item again
    if (m_nMeasuredWidth != MeasureWidth())
        RemeasureAll();
}

void CFoodListBox::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_pWrapper.reset();
        m_pLayouts->clear(); // shaped in the old font
        RemeasureAll();
    }
}

// Where an item lies, in pixels from the top item's top.
struct CFoodListBox::SItemSpan
{
    int row = 0;
    int top = 0;
    int height = 0;
};

void CFoodListBox::ScheduleLayout()
{
    scheduleDelayedItemsLayout();
}

int CFoodListBox::ItemHeight(int row) const
{
    return m_pModel->Measured(row).size.height();
}

int CFoodListBox::ItemWidth(int row) const
{
    // An item spans the viewport, and more when it was measured wider.
    return std::max(m_pModel->Measured(row).size.width(), viewport()->width());
}

int CFoodListBox::TopRow() const
{
    // Until the range follows a shorter list, a value past its end shows the list from its start.
    const int value = verticalScrollBar()->value();
    return value < GetCount() ? std::max(0, value) : 0;
}

void CFoodListBox::ForgetTopsFrom(int row)
{
    // The top of row itself stays: only the items above it decide it.
    if (row < m_nTopsFirst)
        m_tops.clear();
    else if (static_cast<size_t>(row - m_nTopsFirst + 1) < m_tops.size())
        m_tops.resize(static_cast<size_t>(row - m_nTopsFirst + 1));
}

void CFoodListBox::KeepTopsAround(int row) const
{
    // Tops reach only from the item they started at to the items asked since, so a jump away starts them
    // afresh rather than measure the items in between.
    if (m_tops.empty() || row < m_nTopsFirst || row >= m_nTopsFirst + static_cast<int>(m_tops.size())) {
        m_tops.assign(1, 0);
        m_nTopsFirst = row;
    }
}

int CFoodListBox::TopOf(int row) const
{
    while (row >= m_nTopsFirst + static_cast<int>(m_tops.size())) {
        const int last = m_nTopsFirst + static_cast<int>(m_tops.size()) - 1;
        m_tops.push_back(m_tops.back() + ItemHeight(last));
    }
    while (row < m_nTopsFirst) {
        m_tops.push_front(m_tops.front() - ItemHeight(m_nTopsFirst - 1));
        --m_nTopsFirst;
    }
    return m_tops[static_cast<size_t>(row - m_nTopsFirst)];
}

bool CFoodListBox::ItemAtY(int y, SItemSpan& span) const
{
    const int count = GetCount();
    if (count == 0)
        return false;
    const int topRow = TopRow();
    KeepTopsAround(topRow);
    const int origin = TopOf(topRow);
    const int at = origin + y;
    // The last item starting at or above y among those with a known top, then on past the known ones: down
    // while the next item starts at or above y, up while this one starts below it.
    const auto known = std::upper_bound(m_tops.begin(), m_tops.end(), at);
    int row = m_nTopsFirst + static_cast<int>(known - m_tops.begin()) - 1;
    if (row < m_nTopsFirst) {
        row = m_nTopsFirst;
        while (row > 0 && TopOf(row) > at)
            --row;
    } else {
        row = std::min(row, count - 1);
        while (row < count - 1 && TopOf(row + 1) <= at)
            ++row;
    }
    span.row = row;
    span.top = TopOf(row) - origin;
    span.height = ItemHeight(row);
    return true;
}

CFoodListBox::SItemSpan CFoodListBox::Span(int row) const
{
    const int topRow = TopRow();
    KeepTopsAround(topRow);
    SItemSpan span;
    span.row = row;
    span.top = TopOf(row) - TopOf(topRow);
    span.height = ItemHeight(row);
    return span;
}

QRect CFoodListBox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_pModel || index.row() >= GetCount())
        return QRect();
    const SItemSpan span = Span(index.row());
    return QRect(0, span.top, ItemWidth(index.row()), span.height);
}

QModelIndex CFoodListBox::indexAt(const QPoint& point) const
{
    SItemSpan span;
    if (!ItemAtY(point.y(), span) || point.y() < span.top || point.y() >= span.top + span.height ||
        point.x() < 0 || point.x() >= ItemWidth(span.row))
        return QModelIndex();
    return m_pModel->index(span.row);
}

int CFoodListBox::horizontalOffset() const
{
    return 0;
}

int CFoodListBox::verticalOffset() const
{
    // Items are placed from the top item down; how far the list's start lies above it is never needed.
    return 0;
}

bool CFoodListBox::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void CFoodListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != m_pModel || index.row() >= GetCount())
        return;
    // Scrolling, by the user or the program, after a click on a half-shown item leaves the list where it
    // scrolled to instead of bringing the clicked item back into view.
    if (m_bInTimer && m_bScrolledSincePress)
        return;
    executeDelayedItemsLayout(); // the range must hold the place scrolled to
    const int row = index.row();
    const int top = TopRow();
    const int viewHeight = viewport()->height();
    // The item's place in the viewport, measured no further down than the viewport reaches.
    int y = 0;
    for (int r = top; r < row && y <= viewHeight; ++r)
        y += ItemHeight(r);
    const int height = ItemHeight(row);
    const bool bAbove = row < top;
    const bool bBelow = !bAbove && y + height > viewHeight;
    if (hint == EnsureVisible) {
        if (!bAbove && !bBelow && ItemWidth(row) <= viewport()->width()) {
            viewport()->update(QRect(0, y, ItemWidth(row), height));
            return;
        }
        if (bAbove)
            hint = PositionAtTop;
        else if (bBelow)
            hint = PositionAtBottom;
        else
            return; // wider than the viewport only: no scrolling by items shows more of it
    }
    // How many items up to this one fit in the viewport with it at the bottom.
    int nFit = 1;
    for (int r = row - 1, used = height; r >= 0 && used + ItemHeight(r) <= viewHeight; --r) {
        used += ItemHeight(r);
        ++nFit;
    }
    int value = row;
    if (hint == PositionAtBottom)
        value = row - nFit + 1;
    else if (hint == PositionAtCenter)
        value = row - nFit / 2;
    verticalScrollBar()->setValue(value);
}

void CFoodListBox::timerEvent(QTimerEvent* event)
{
    m_bInTimer = true;
    QListView::timerEvent(event);
    m_bInTimer = false;
}

void CFoodListBox::updateGeometries()
{
    const int count = GetCount();
    QScrollBar* bar = verticalScrollBar();
    horizontalScrollBar()->setRange(0, 0);
    if (geometry().isEmpty() || count <= 0) {
        bar->setRange(0, 0);
    } else {
        // The range ends where the last page begins: as many items as fit, measured back from the end.
        const int viewHeight = viewport()->height();
        int nFit = 0;
        int row = count - 1;
        for (int used = 0; row >= 0 && used + ItemHeight(row) <= viewHeight; --row) {
            used += ItemHeight(row);
            ++nFit;
        }
        // When everything fits, the page step counts one more than the items, and nothing scrolls.
        const int pageStep = row < 0 ? count + 1 : std::max(nFit, 1);
        bar->setSingleStep(1);
        bar->setPageStep(pageStep);
        bar->setRange(0, std::max(0, count - pageStep));
    }
    QAbstractItemView::updateGeometries();
    // The scroll bar shows or hides now, not at the next turn of the event loop, so the viewport has its
    // final width before anything is painted.
    setViewportMargins(viewportMargins());
}

void CFoodListBox::doItemsLayout()
{
    // Only the scroll range: items are placed as they are painted.
    QAbstractItemView::doItemsLayout();
}

void CFoodListBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

QSize CFoodListBox::viewportSizeHint() const
{
    return QAbstractItemView::viewportSizeHint();
}

void CFoodListBox::scrollContentsBy(int, int)
{
    m_bScrolledSincePress = true; // the item clicked last is left where it is now
    // Items are painted from the new top item down.
    viewport()->update();
}

QModelIndex CFoodListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = GetCount();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return count > 0 ? m_pModel->index(0) : QModelIndex();
    const int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return row > 0 ? m_pModel->index(row - 1) : current;
    case MoveDown:
    case MoveNext:
        return row + 1 < count ? m_pModel->index(row + 1) : current;
    default:
        break;
    }
    executeDelayedItemsLayout();
    if (ItemHeight(row) <= 0)
        return m_pModel->index(0);
    switch (cursorAction) {
    case MoveHome:
        return m_pModel->index(0);
    case MoveEnd:
        return m_pModel->index(count - 1);
    case MovePageUp:
    case MovePageDown:
        return PageCursor(row, cursorAction == MovePageDown);
    default:
        return current; // one column: left and right stay
    }
}

QModelIndex CFoodListBox::PageCursor(int current, bool bDown) const
{
    // A band the current item's height is put a viewport's height less one pixel away, then moved back
    // pixel by pixel until it meets an item that still lies, with the current one, within a viewport's
    // height; of the items it meets, the one whose middle is nearest the band's middle is taken.
    // Only the items within reach are measured: places are counted from the first of them, which is put far
    // down unless it is the list's first, so that the list's start and end take part only when in reach.
    const int count = GetCount();
    const int viewHeight = viewport()->height();
    const int height = ItemHeight(current);
    if (height >= viewHeight) // an item as tall as the viewport or taller pages to its neighbour
        return m_pModel->index(std::clamp(current + (bDown ? 1 : -1), 0, count - 1));
    const int reach = viewHeight + height + 2;
    int first = current;
    for (int above = 0; first > 0 && above < reach;)
        above += ItemHeight(--first);
    int last = current;
    for (int below = height; last < count - 1 && below < reach;)
        below += ItemHeight(++last);
    constexpr int FAR_DOWN = 1 << 28;
    std::vector<int> tops; // tops[i] is the top of item first + i; one more entry for the end of the last
    tops.reserve(static_cast<size_t>(last - first + 2));
    tops.push_back(first == 0 ? 0 : FAR_DOWN);
    for (int r = first; r <= last; ++r)
        tops.push_back(tops.back() + ItemHeight(r));
    const int end = last == count - 1 ? tops.back() : tops.back() + FAR_DOWN;
    const auto top = [&](int r) { return tops[static_cast<size_t>(r - first)]; };
    const auto bottom = [&](int r) { return tops[static_cast<size_t>(r - first + 1)] - 1; };
    // The items a band from y0 to y1 meets: from the last one starting at or above y0.
    const auto meets = [&](int y0, int y1, int& r0, int& r1) {
        if (y0 > end)
            return false;
        r0 = first;
        while (r0 < last && top(r0 + 1) <= y0)
            ++r0;
        if (top(r0) > y1)
            return false;
        r1 = r0;
        while (r1 < last && top(r1 + 1) <= y1)
            ++r1;
        return true;
    };
    const int curTop = top(current);
    const int curBottom = bottom(current);
    int y0 = bDown ? curTop + viewHeight - 1 : curTop - viewHeight + 1;
    int y1 = y0 + height - 1;
    int r0 = 0;
    int r1 = -1;
    if (bDown) {
        if (y0 > end - height) {
            y0 = end - 1;
            y1 = end;
        }
        bool bMet = false;
        while (!bMet || bottom(r1) >= curTop + viewHeight || y1 > end) {
            --y0;
            --y1;
            if (y0 >= end)
                return m_pModel->index(current);
            bMet = meets(y0, y1, r0, r1);
        }
    } else {
        if (y0 < height) {
            y0 = 0;
            y1 = 1;
        }
        bool bMet = false;
        while (!bMet || top(r0) <= curBottom - viewHeight || y0 <= 0) {
            ++y0;
            ++y1;
            if (y1 <= 0 || y0 > end)
                return m_pModel->index(current);
            bMet = meets(y0, y1, r0, r1);
        }
    }
    return m_pModel->index(bDown ? r1 : r0);
}

void CFoodListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // The items at the rectangle's two corners and those between, found by their height alone.
    const auto at = [this](int y) {
        SItemSpan span;
        if (!ItemAtY(y, span) || (y < span.top && span.row == 0) ||
            (y > span.top + span.height && span.row == GetCount() - 1))
            return -1;
        return span.row;
    };
    const int a = at(rect.top());
    const int b = rect.height() == 1 ? a : at(rect.bottom());
    QItemSelection selection;
    if (a >= 0 && b >= 0)
        selection.select(m_pModel->index(std::min(a, b)), m_pModel->index(std::max(a, b)));
    selectionModel()->select(selection, command);
}

QRegion CFoodListBox::visualRegionForSelection(const QItemSelection& selection) const
{
    // Only the items in the viewport are worth repainting.
    QRegion region;
    const int count = GetCount();
    const int viewHeight = viewport()->height();
    for (int row = TopRow(), y = 0; row < count && y < viewHeight; ++row) {
        const int height = ItemHeight(row);
        if (selection.contains(m_pModel->index(row)))
            region += QRect(0, y, ItemWidth(row), height);
        y += height;
    }
    return region;
}

void CFoodListBox::paintEvent(QPaintEvent* event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const bool bFocus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool bEnabled = state & QStyle::State_Enabled;
    const QRect area = event->rect();
    const int count = GetCount();
    const int viewWidth = viewport()->width();
    const int viewHeight = viewport()->height();
    for (int row = TopRow(), y = 0; row < count && y < viewHeight && y <= area.bottom(); ++row) {
        const int height = ItemHeight(row);
        if (y + height > area.top()) {
            const QModelIndex index = m_pModel->index(row);
            option.rect = QRect(0, y, std::min(viewWidth, ItemWidth(row)), height);
            option.state = state;
            if (selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (bEnabled)
                option.palette.setCurrentColorGroup(QPalette::Normal);
            if (bFocus && index == current)
                option.state |= QStyle::State_HasFocus;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
        y += height;
    }
}
