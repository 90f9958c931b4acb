#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class CFoodListModel;
class CTextWrapper;
class CWrappedTextLayout;
template <class Key, class T> class QCache;
struct CFoodListModelItem;

// The text a food list draws for the item text "n;name": a dash, a blank and the name, so the number never
// shows. A text without ";" is drawn as it stands.
QString FoodListDisplayText(const QString& itemText);

// An unsorted list of food texts "n;name", drawn by FoodListDisplayText, word-wrapped to the list's width, in
// blue, the selected item in red with no highlight bar, the current item framed by a dotted focus rectangle
// when the list has the focus. Each item's height is measured the first time it is needed (again only after
// the list's width or font changes), so long fills stay fast. Programmatic changes (SetCurSel, AddString,
// DeleteString, ResetContent) emit nothing; the user's clicks and keys emit SelChange, a double click on an
// item DblClk. Enter is not a double click.
//
// The list scrolls by whole items: the scroll bar's value is the index of the top item, its range ends where
// the last page of items begins, and its page step is how many items fit on that last page. It knows only the
// item count, the top item and the heights it has measured, so filling and painting cost what the items shown
// cost, however long the list is: the range is found by measuring a screenful back from the end, and painting
// measures from the top item down until the viewport is full. It is a QListView to the rest of the program
// and to accessibility tools, but replaces all of that view's placing of items, which would measure them all.
class CFoodListBox : public QListView
{
    Q_OBJECT
public:
    // Beyond this many items AddString refuses, as a full list would.
    static constexpr int MAX_ITEMS = 32767;

    explicit CFoodListBox(QWidget* parent = nullptr);
    ~CFoodListBox() override;

    // Appends text as the last item; returns its index, or -1 when the list is full.
    int AddString(const QString& text);
    // Appends texts in order, in one insertion, as far as the list has room; returns how many were added.
    int AddStrings(const QStringList& texts);
    // Makes an item's text "n;name" from its place k in a lazy fill; called only when the item is first
    // shown, measured or asked for, and it must give the same text for k until the list is emptied.
    using TextMaker = std::function<QString(int k)>;
    // Appends count items whose texts textOf makes when they are first needed (k = 0 for the first of them),
    // as far as the list has room; returns how many were added. The list keeps textOf until every item it
    // makes has its text or the list is emptied.
    int AddStrings(int count, TextMaker textOf);
    // Replaces the text of item index, keeping its place and selection; false for an index out of range.
    bool SetString(int index, const QString& text);
    // Removes item index; returns the number of items left, or -1 for an index out of range.
    int DeleteString(int index);
    // Removes every item.
    void ResetContent();
    int GetCount() const;
    // The item's full text "n;name"; empty for an index out of range.
    QString GetText(int index) const;
    // The selected item, or -1 when none is.
    int GetCurSel() const;
    // Selects item index and scrolls it into view; -1 clears the selection. False for an index out of range.
    bool SetCurSel(int index);
    // The measured height of item index in pixels, 0 for an index out of range.
    int GetItemHeight(int index) const;
    // Item index as drawn: FoodListDisplayText of its text, with "\n" where a wrapped text breaks.
    QString GetDrawnText(int index) const;
    // The width in pixels item texts are wrapped to when they are measured.
    int GetTextWidth() const;

    // Typing selects the next item whose name (not number) starts with the letters typed.
    void keyboardSearch(const QString& search) override;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

signals:
    void SelChange();
    void DblClk();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    QSize viewportSizeHint() const override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void timerEvent(QTimerEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct SItemSpan; // an item's place from the top item, in pixels
    int MeasureWidth() const;
    int ItemHeight(int row) const;
    int ItemWidth(int row) const;
    int TopRow() const;
    // The item whose span holds y, counted in pixels from the top item's top: the first item for a y above
    // the first item, the last for a y at or below the last; false for an empty list.
    bool ItemAtY(int y, SItemSpan& span) const;
    // Item row's span, from the top item's top.
    SItemSpan Span(int row) const;
    // The tops of items kept from earlier questions, so that the place of an item far from the top item is
    // found again without adding up the heights in between. ForgetTopsFrom drops those from below row on,
    // when items from row on are added, removed or change height. KeepTopsAround starts them afresh at row
    // unless row's top is known; TopOf gives row's top, adding up the heights from the nearest one known.
    void ForgetTopsFrom(int row);
    void KeepTopsAround(int row) const;
    int TopOf(int row) const;
    QModelIndex PageCursor(int current, bool bDown) const;
    void ScheduleLayout();
    void Measure(CFoodListModelItem& item);
    void RemeasureAll();
    bool SelectTyped(const QString& typed);

    CFoodListModel* m_pModel; // Qt child of the list
    int m_nSilent = 0;        // > 0 while the program, not the user, changes the selection
    int m_nMeasuredWidth = -1;
    std::unique_ptr<CTextWrapper> m_pWrapper; // for the list's current font
    // Shaped item texts by drawn text, for the list's current font.
    std::unique_ptr<QCache<QString, CWrappedTextLayout>> m_pLayouts;
    QString m_strTyped;
    QElapsedTimer m_typedTimer;
    // A click on an item only partly shown brings it into view a moment later, unless the list has scrolled
    // since the click (the item view does that scroll from its timer).
    bool m_bScrolledSincePress = false;
    bool m_bInTimer = false;
    // m_tops[i] is the top of item m_nTopsFirst + i, in pixels from a place of their own; a row's top there
    // is the sum of the heights above it, so any two give the distance between their items.
    mutable std::deque<int> m_tops;
    mutable int m_nTopsFirst = 0;
};
