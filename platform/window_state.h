// Enabling and disabling a whole form.
//
// A disabled form takes no input at all (mouse, keys, access keys, menus,
// pop-up menus, hints) but looks exactly as before: its controls keep their
// own enabled state and colours. Qt's own setEnabled(false) would grey every
// control and would also disable the form's child windows. A disabled form
// can still be closed, by its title bar or from the task bar.
#pragma once

class QEvent;
class QObject;
class QWidget;

namespace platform {

class Form;

void SetFormEnabled(Form &form, bool enabled);

// False only for a form that is disabled; every other window takes input.
bool IsFormEnabled(const QWidget &window);

// Whether the event must not reach its receiver because it is input to a
// disabled form. Application::notify asks this before Qt's own delivery,
// which moves the focus on a mouse press or a turn of the wheel before any
// event filter sees the event.
bool KeepsFromDisabledForm(QObject *receiver, QEvent *event);

}  // namespace platform
