/*
 * Shows the program's modal boxes through QMessageBox, turning the program's own icon and button
 * values into Qt's on the way in and the pressed button back on the way out. A hook, once set,
 * answers in place of Qt: it is asked before any dialog or colour is set up, and it gets the text,
 * icon and buttons but neither parent nor caption.
 */
#include "controls/MessageBox.h"

#include "controls/DialogColours.h"
#include "core/StringTable.h"

#include <QMessageBox>

namespace {

MessageBoxHook& Hook()
{
    // Made at the first call, so a hook can be set even while other statics are being initialized;
    // the setter and the box share this one object through the reference.
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon ToQt(MbIcon icon)
{
    switch (icon) {
    case MbIcon::Information:
        return QMessageBox::Information;
    case MbIcon::Exclamation:
        return QMessageBox::Warning;
    case MbIcon::Stop:
        return QMessageBox::Critical;
    case MbIcon::Question:
        return QMessageBox::Question;
    case MbIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MbButtons buttons)
{
    switch (buttons) {
    case MbButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MbButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MbButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MbButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

QString VytAppTitle()
{
    // A title missing from the table gives an empty caption, not a failure.
    return QString::fromStdString(LoadString(IDS_APP_TITLE).value_or(std::string()));
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

MbResult VytMessageBox(QWidget* parent, const QString& text, MbIcon icon, MbButtons buttons)
{
    if (Hook())
        return Hook()(text, icon, buttons);

    // A box that comes while the start still builds the main window has the dialogs' colours too.
    EnsureDialogColours();
    QMessageBox box(ToQt(icon), VytAppTitle(), text, ToQt(buttons), parent);
    // Yes/No boxes without Cancel cannot be closed by Escape: the user must answer.
    if (buttons == MbButtons::YesNoCancel || buttons == MbButtons::OkCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons == MbButtons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    // Enter therefore answers Ok where there is an Ok button, and Yes in both boxes that offer
    // Yes.
    box.setDefaultButton(buttons == MbButtons::Ok || buttons == MbButtons::OkCancel ? QMessageBox::Ok
                                                                                    : QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MbResult::Ok;
    case QMessageBox::Yes:
        return MbResult::Yes;
    case QMessageBox::No:
        return MbResult::No;
    default:
        return MbResult::Cancel;
    }
}
