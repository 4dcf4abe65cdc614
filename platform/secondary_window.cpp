#include "platform/secondary_window.h"

#include "platform/activation.h"
#include "platform/form.h"
#include "platform/geometry.h"
#include "platform/window_state.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

namespace platform {

SecondaryWindow::SecondaryWindow(Form &owner)
    : QDialog(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint),
      owner_(owner)
{
}

void SecondaryWindow::ShowOverOwner()
{
    showNormal();
    raise();
    activateWindow();
    SetFormEnabled(owner_, false);
}

void SecondaryWindow::HideReturningToOwner()
{
    hide();
    SetFormEnabled(owner_, true);
    ActivateWindow(owner_);
}

void SecondaryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Before the system shows it: over its owner, with no task-bar button.
    if (windowHandle() && owner_.windowHandle())
        windowHandle()->setTransientParent(owner_.windowHandle());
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
    // input back (FormClose); HideReturningToOwner activates it once enabled.
    if (IsFormEnabled(owner_))
        ActivateWindow(owner_);
}

void SecondaryWindow::FormClose() { SetFormEnabled(owner_, true); }

void SecondaryWindow::closeEvent(QCloseEvent *event)
{
    // Must come before the hiding that follows acceptance: hideEvent activates the owner only if
    // it is enabled by then.
    FormClose();
    event->accept();  // hidden, not destroyed
}

}  // namespace platform
