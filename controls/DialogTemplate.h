#pragma once

#include <QDialog>
#include <QHash>
#include <QRect>
#include <QString>

#include <span>

class QAbstractButton;
class QLabel;
class CChartControl;
class CSpinButton;
class QComboBox;

// The kinds of control a dialog template places.
enum class DlgItemKind
{
    LeftText,      // static text, left-aligned
    RightText,     // static text, right-aligned
    SpinButton,    // CSpinButton
    AutoRadio,     // radio button that checks itself; the radio buttons of one dialog exclude each other
    AutoCheckBox,  // check box that toggles itself
    PushButton,    // push button
    DefPushButton, // the default push button (Enter presses it)
    GroupBox,      // a captioned frame drawn behind the controls that follow it
    DropDownList,  // combo box with a list to pick from, no typing; its height is the closed box's
    Graph,         // CChartControl, a pie of 6 points until the dialog sets it up
};

// The id of a control no code refers to (a label, a unit, a frame).
inline constexpr int IDC_STATIC = -1;
// The OK button: pressing it (or Enter) calls OnOK.
inline constexpr int IDOK = 1;

// One control of a template: position and size in dialog units.
struct CDlgItem
{
    int nId;
    DlgItemKind kind;
    const char* text; // UTF-8; "&" marks a button's mnemonic
    int x;
    int y;
    int cx;
    int cy;
};

// A dialog's caption, size in dialog units and controls in tab order.
struct CDlgTemplate
{
    const char* caption;
    int cx;
    int cy;
    std::span<const CDlgItem> items;
};

// A modal dialog built from a template: the controls are placed in pixels converted from the dialog font's
// metrics, so the layout keeps its proportions whatever the font. A subclass finds its controls by id and
// overrides OnInitDialog and OnOK; Escape and the close box reject the dialog and call neither.
class CTemplateDialog : public QDialog
{
    Q_OBJECT
public:
    CTemplateDialog(const CDlgTemplate& dlgTemplate, QWidget* parent);

    // Runs OnInitDialog (once), then the dialog modally; QDialog::Accepted or Rejected.
    int DoModal();
    // Runs OnInitDialog unless it has run already (tests initialise without running the dialog).
    void InitDialog();

    // The control with that id, or null (IDC_STATIC finds nothing).
    QWidget* Item(int id) const;
    CSpinButton* Spin(int id) const;
    QLabel* Static(int id) const;
    QAbstractButton* Button(int id) const;
    QComboBox* ComboBox(int id) const;
    CChartControl* Graph(int id) const;

    // Sets a static text's or button's text, widening a static text that would not fit its template box.
    void SetItemText(int id, const QString& text);
    QString ItemText(int id) const;

    // Moves the dialog so that it is centred over its owner's window (over the screen without one), kept
    // on the owner's screen.
    void CenterWindow();

protected:
    // The dialog is about to show: the base centres it. A subclass calls the base first, then loads its
    // values.
    virtual void OnInitDialog();
    // The OK button or Enter: the base accepts. A subclass stores its values, then calls the base.
    virtual void OnOK();

    void keyPressEvent(QKeyEvent* event) override;

private:
    void Place(QLabel* label, const QRect& box, DlgItemKind kind);

    QHash<int, QWidget*> m_items;       // children, by id
    QHash<int, QRect> m_boxes;          // template boxes of the static texts, pixels
    QHash<int, DlgItemKind> m_textKind; // alignment of the static texts
    bool m_bInitialised = false;
};
