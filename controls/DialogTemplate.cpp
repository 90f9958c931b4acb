/*
 * Builds a dialog from a table of items: the constructor turns each item's box into pixels,
 * creates the matching Qt widget as a child and files it under its id. The typed finders go
 * through that one map and cast the result, so an unknown id and a control of another kind both
 * give null. DoModal runs the one-time initialisation before exec, and a click on OK ends in the
 * virtual OnOK.
 */
#include "controls/DialogTemplate.h"

#include "controls/ChartControl.h"
#include "controls/DialogUnits.h"
#include "controls/SpinButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace {

// A button keeps the template's box but never cuts its text or indicator short: it grows to the right and
// keeps its vertical centre.
QRect ButtonBox(const QWidget& button, QRect box)
{
    const QSize hint = button.sizeHint();
    box.setWidth(std::max(box.width(), hint.width()));
    // The odd pixel goes to the bottom: a hint of 25 in a box of 22 moves the top up by 1 and the
    // bottom down by 2.
    if (hint.height() > box.height())
        box.adjust(0, -(hint.height() - box.height()) / 2, 0, (hint.height() - box.height() + 1) / 2);
    return box;
}

} // namespace

CTemplateDialog::CTemplateDialog(const CDlgTemplate& dlgTemplate, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString::fromUtf8(dlgTemplate.caption));
    // The font must be set before any control is made: the unit conversion reads it, and the
    // children inherit it for their size hints and text metrics.
    setFont(DialogFont());
    const CDialogUnits du(font());
    setFixedSize(du.Size(dlgTemplate.cx, dlgTemplate.cy));

    for (const CDlgItem& item : dlgTemplate.items) {
        const QString text = QString::fromUtf8(item.text);
        const QRect box = du.Rect(item.x, item.y, item.cx, item.cy);
        QWidget* widget = nullptr;
        switch (item.kind) {
        case DlgItemKind::LeftText:
        case DlgItemKind::RightText: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            Place(label, box, item.kind);
            // Only texts with an id can be changed later, so only their template box and alignment
            // are kept for SetItemText.
            if (item.nId != IDC_STATIC) {
                m_boxes.insert(item.nId, box);
                m_textKind.insert(item.nId, item.kind);
            }
            widget = label;
            break;
        }
        case DlgItemKind::SpinButton: {
            auto* spin = new CSpinButton(this);
            // A spin button has no caption, so the template's text becomes its object name, as it
            // does for a graph.
            spin->setObjectName(text);
            spin->setGeometry(box);
            widget = spin;
            break;
        }
        case DlgItemKind::AutoRadio:
        case DlgItemKind::AutoCheckBox: {
            QAbstractButton* button = item.kind == DlgItemKind::AutoRadio
                                          ? static_cast<QAbstractButton*>(new QRadioButton(text, this))
                                          : new QCheckBox(text, this);
            button->setGeometry(ButtonBox(*button, box));
            widget = button;
            break;
        }
        case DlgItemKind::PushButton:
        case DlgItemKind::DefPushButton: {
            auto* button = new QPushButton(text, this);
            // Push buttons in a QDialog are auto-default from the start, which would let the
            // default mark follow the focus away from the template's choice.
            button->setAutoDefault(false);
            button->setDefault(item.kind == DlgItemKind::DefPushButton);
            button->setGeometry(ButtonBox(*button, box));
            widget = button;
            break;
        }
        case DlgItemKind::DropDownList: {
            auto* combo = new QComboBox(this);
            // The template's height is ignored; the combo box takes the height its style and font
            // ask for.
            combo->setGeometry(box.x(), box.y(), box.width(), combo->sizeHint().height());
            widget = combo;
            break;
        }
        case DlgItemKind::Graph: {
            auto* graph = new CChartControl(this);
            graph->setObjectName(text);
            graph->setGeometry(box);
            widget = graph;
            break;
        }
        case DlgItemKind::GroupBox: {
            auto* group = new QGroupBox(text, this);
            group->setGeometry(box);
            // Sent to the bottom of the stacking order so that it cannot cover controls created
            // before it or take their clicks.
            group->lower();
            widget = group;
            break;
        }
        }
        // Ids should be unique within a template: a repeated id replaces the earlier entry, and
        // the finders then return the later control.
        if (item.nId != IDC_STATIC)
            m_items.insert(item.nId, widget);
    }
    // The lambda calls OnOK at click time, when the dialog is fully built, so a subclass's
    // override runs. A template without an OK button is allowed.
    if (QAbstractButton* ok = Button(IDOK))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
}

void CTemplateDialog::Place(QLabel* label, const QRect& box, DlgItemKind kind)
{
    // A text never wraps or is cut short: a box too small for it grows away from its aligned edge.
    const QFontMetrics metrics(label->font());
    QRect r = box;
    const int width = metrics.horizontalAdvance(label->text());
    if (width > r.width()) {
        // QRect's right() is the last pixel inside, hence the 1: a box from 100 to 139 with a text
        // 55 wide gets left 85 and keeps its right edge at 139.
        if (kind == DlgItemKind::RightText)
            r.setLeft(r.right() + 1 - width);
        else
            r.setWidth(width);
    }
    r.setHeight(std::max(r.height(), metrics.height()));
    label->setGeometry(r);
    label->setAlignment((kind == DlgItemKind::RightText ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

int CTemplateDialog::DoModal()
{
    InitDialog();
    return exec();
}

// This is not done in the constructor because a virtual call there would reach the base's
// OnInitDialog and not the subclass's.
void CTemplateDialog::InitDialog()
{
    if (m_bInitialised)
        return;
    // Set before the call, so that an OnInitDialog that comes back here does not start a second
    // time.
    m_bInitialised = true;
    OnInitDialog();
}

QWidget* CTemplateDialog::Item(int id) const
{
    // The pointers belong to the dialog as their Qt parent, so callers must not delete them.
    return m_items.value(id, nullptr);
}

CSpinButton* CTemplateDialog::Spin(int id) const
{
    return qobject_cast<CSpinButton*>(Item(id));
}

QLabel* CTemplateDialog::Static(int id) const
{
    return qobject_cast<QLabel*>(Item(id));
}

QAbstractButton* CTemplateDialog::Button(int id) const
{
    return qobject_cast<QAbstractButton*>(Item(id));
}

QComboBox* CTemplateDialog::ComboBox(int id) const
{
    return qobject_cast<QComboBox*>(Item(id));
}

CChartControl* CTemplateDialog::Graph(int id) const
{
    return qobject_cast<CChartControl*>(Item(id));
}

void CTemplateDialog::SetItemText(int id, const QString& text)
{
    if (QLabel* label = Static(id)) {
        label->setText(text);
        // Placing starts from the template box and not from the present geometry, so a short text
        // after a long one shrinks back to the template's width.
        Place(label, m_boxes.value(id, label->geometry()), m_textKind.value(id, DlgItemKind::LeftText));
    } else if (QAbstractButton* button = Button(id)) {
        button->setText(text);
    }
}

QString CTemplateDialog::ItemText(int id) const
{
    if (const QLabel* label = Static(id))
        return label->text();
    if (const QAbstractButton* button = Button(id))
        return button->text();
    return {};
}

void CTemplateDialog::CenterWindow()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = owner ? owner->frameGeometry().center() : available.center();
    // Before the first show the frame is not known; the client size stands in for it.
    const QSize size = isVisible() ? frameGeometry().size() : this->size();
    QPoint topLeft = centre - QPoint(size.width() / 2, size.height() / 2);
    if (available.isValid()) {
        // std::clamp needs its upper bound not below its lower one. On a screen 1920 wide from 0,
        // a dialog 400 wide may start at 0 to 1520; one wider than the screen would give a
        // negative bound, so the inner max pins it to the left edge.
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                std::max(available.top(), available.bottom() + 1 - size.height())));
    }
    move(topLeft);
}

void CTemplateDialog::OnInitDialog()
{
    CenterWindow();
}

void CTemplateDialog::OnOK()
{
    accept();
}

void CTemplateDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the push button that has the focus, else the default button, else OK, as dialogs do.
    const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries the keypad modifier, which is masked out here; with
    // Ctrl, Shift or Alt held the key goes on to QDialog.
    if (bEnter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button)
            for (QWidget* widget : std::as_const(m_items))
                if (auto* push = qobject_cast<QPushButton*>(widget); push && push->isDefault())
                    button = push;
        if (!button)
            button = qobject_cast<QPushButton*>(Item(IDOK));
        // When the chosen button is disabled, the event falls through to QDialog, which also
        // handles Escape and the other keys.
        if (button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
