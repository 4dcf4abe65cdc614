#include "platform/form.h"

#include "platform/application.h"
#include "platform/geometry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace platform {

void MarkSeparators(QWidget &window)
{
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == u'-') {
            action->setSeparator(true);
            action->setText(QString());
        }
    }
}

Form::Form(QWidget *parent) : QMainWindow(parent) {}

void Form::SetDefaultButton(QPushButton *button)
{
    default_button_ = button;
    // Outside a dialog the default frame is only drawn, not acted on.
    button->setDefault(true);
    // A focused push button answers Enter only when it is auto-default.
    for (QPushButton *push : findChildren<QPushButton *>())
        push->setAutoDefault(true);
}

void Form::SetPopupMenu(QMenu *menu) { popup_menu_ = menu; }

void Form::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    CentreOnFirstShow(*this, centred_on_first_show_, shown_before_);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    if (default_button_ && default_button_->isEnabled())
        default_button_->click();
}

void Form::contextMenuEvent(QContextMenuEvent *event)
{
    if (!popup_menu_)
        return;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return;
        if (QWidget *focus = focusWidget())
            at = focus->mapToGlobal(QPoint(0, 0));
    }
    event->accept();
    popup_menu_->popup(at);
}

}  // namespace platform
