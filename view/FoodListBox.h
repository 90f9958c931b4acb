#pragma once

#include <QElapsedTimer>
#include <QListView>
#include <QString>
#include <QStringList>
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

signals:
    void SelChange();
    void DblClk();

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int MeasureWidth() const;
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
};
