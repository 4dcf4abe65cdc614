#include "platform/form.h"

#include "platform/geometry.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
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

// The controls go after this, each moving the focus as it goes: the window
// follows the focus no longer.
Form::~Form() { disconnect(qApp, nullptr, this, nullptr); }

void Form::SetDefaultButton(QPushButton *button)
{
    default_button_ = button;
    // Outside a dialog the default frame is only drawn, not acted on.
    button->setDefault(true);
    // A focused push button answers Enter only when it is auto-default.
    for (QPushButton *push : findChildren<QPushButton *>())
        push->setAutoDefault(true);
    // The mark goes with the button that Enter presses: the focused push
    // button, or else the default button. (Qt moves it this way only inside a
    // dialog; in a main window a button that loses the focus loses the mark
    // for good, and the default button with it.)
    connect(qApp, &QApplication::focusChanged, this, &Form::MarkDefault, Qt::UniqueConnection);
    MarkDefault();
}

void Form::FollowMenuBarKeys()
{
    menuBar()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now == menuBar() && old && old != menuBar() && old->window() == this)
            control_before_menus_ = old;
    });
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // The menu bar takes the keys once a menu opened from it is closed by Esc
    // (it waits for an arrow or a menu's letter). Any other key typed then
    // goes back to the control the user left, as typed, instead of being lost.
    if (watched == menuBar() && event->type() == QEvent::KeyPress && menuBar()->hasFocus()
        && !QApplication::activePopupWidget() && control_before_menus_) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool plain
            = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
        bool opens_a_menu = false;
        for (QAction *action : menuBar()->actions())
            opens_a_menu = opens_a_menu
                || (!text.isEmpty()
                    && QKeySequence::mnemonic(action->text()) == QKeySequence(text.toUpper()));
        if (plain && !text.isEmpty() && text.at(0).isPrint() && !opens_a_menu) {
            QPointer<QWidget> control = control_before_menus_;
            control->setFocus(Qt::MenuBarFocusReason);  // as the menu bar gives it back
            QKeyEvent again(
                key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(control, &again);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form::MarkDefault()
{
    // The window's own buttons: the windows it owns have theirs.
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    if (focused && focused->window() != this)
        focused = nullptr;
    for (QPushButton *push : findChildren<QPushButton *>())
        if (push->window() == this)
            push->setDefault(focused ? push == focused : push == default_button_);
}

void Form::SetPopupMenu(QMenu *menu) { popup_menu_ = menu; }

void Form::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    CentreOnFirstShow(*this, centred_on_first_show_, shown_before_);
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // F10 opens the menu bar, as on Windows and KDE.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier
        && !menuBar()->actions().isEmpty()) {
        event->accept();
        menuBar()->setActiveAction(menuBar()->actions().constFirst());
        return;
    }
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
