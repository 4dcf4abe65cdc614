/*
 * Accepting a close request makes Qt hide the window, and that hide reaches hideEvent, where a
 * visible owner is activated.
 */
#include "dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace platform {

Dialog::Dialog(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would take a plain Esc as reject(), which hides the window, so the key stops here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();  // no cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (QWidget *owner = parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
}

void Dialog::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();  // hidden, not destroyed
}

}  // namespace platform
