#include "view/FoodListBox.h"

#include "controls/TextWrapper.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCache>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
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

// The items with their drawn text and measured size; the list's only model.
class CFoodListModel : public QAbstractListModel
{
public:
    using Item = CFoodListModelItem;

    CFoodListModel(std::function<void(Item&)> measure, QObject* parent)
        : QAbstractListModel(parent), m_measure(std::move(measure))
    {
    }

    // Item row, measured.
    Item& Measured(int row) const
    {
        Item& item = m_items[static_cast<size_t>(row)];
        if (!item.bMeasured)
            m_measure(item);
        return item;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return m_items[static_cast<size_t>(index.row())].strShown;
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
        m_items.push_back(std::move(item));
        endInsertRows();
    }

    // Appends items in one insertion, so the view takes them in at once rather than row by row.
    void Append(std::vector<Item> items)
    {
        if (items.empty())
            return;
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row + static_cast<int>(items.size()) - 1);
        m_items.insert(m_items.end(), std::make_move_iterator(items.begin()),
                       std::make_move_iterator(items.end()));
        endInsertRows();
    }

    void Replace(int row, Item item)
    {
        m_items[static_cast<size_t>(row)] = std::move(item);
        emit dataChanged(index(row), index(row));
    }

    void Remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        m_items.erase(m_items.begin() + row);
        endRemoveRows();
    }

    void Clear()
    {
        beginResetModel();
        m_items.clear();
        endResetModel();
    }

    // Forgets every measured size and lets the view know; each item is measured again when it is next asked.
    void SizesChanged()
    {
        for (Item& item : m_items)
            item.bMeasured = false;
        if (!m_items.empty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
    }

    mutable std::vector<Item> m_items; // measured on demand, also through the const data()

private:
    std::function<void(Item&)> m_measure;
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
    : QListView(parent),
      m_pModel(new CFoodListModel([this](CFoodListModelItem& item) { Measure(item); }, this)),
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
    scheduleDelayedItemsLayout();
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
    return m_pModel->m_items[static_cast<size_t>(index)].strText;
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
    scheduleDelayedItemsLayout();
}

void CFoodListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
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

void CFoodListBox::mousePressEvent(QMouseEvent* event)
{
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
    QListView::resizeEvent(event);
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
