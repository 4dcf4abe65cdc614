/*
 * Hands input and activation back and forth between an owner form and its secondary window. Both
 * ways of hiding end with the owner enabled before it is activated, since a disabled form that
 * becomes active passes the activation on to another visible window.
 */
#include "platform/secondary_window.h"

#include "platform/activation.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/geometry.h"
#include "platform/window_state.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace platform {

SecondaryWindow::SecondaryWindow(QWidget *owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
}

void SecondaryWindow::ShowOver(Form &owner)
{
    showNormal();
    raise();
    activateWindow();
    // Besides blocking the owner's input, this closes a popup that is still open.
    SetFormEnabled(owner, false);
}

void SecondaryWindow::HideReturningTo(Form &owner)
{
    // hideEvent finds the owner still disabled here and leaves it alone, so the activation has to
    // follow below.
    hide();
    SetFormEnabled(owner, true);
    ActivateWindow(owner);
}

void SecondaryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnFirstShow(*this, centred_on_first_show_, shown_before_);
}

void SecondaryWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would take a plain Esc as a rejection and hide the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();  // no cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

void SecondaryWindow::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Closed by a close request, the window has already given the owner its
    // input back (FormClose); HideReturningTo activates it once enabled.
    if (QWidget *owner = parentWidget(); owner && IsFormEnabled(*owner))
        ActivateWindow(*owner);
}

void SecondaryWindow::FormClose()
{
    // A parent that is missing or is no Form is left as it is.
    if (auto *owner = qobject_cast<Form *>(parentWidget()))
        SetFormEnabled(*owner, true);
}

void SecondaryWindow::closeEvent(QCloseEvent *event)
{
    // Must come before the hiding that follows acceptance: hideEvent activates the owner only if
    // it is enabled by then.
    FormClose();
    event->accept();  // hidden, not destroyed
}

}  // namespace platform
