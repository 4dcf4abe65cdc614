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

// Makes a window of the program the active one again once a box or a
// secondary window of its own has gone, as the owner of a closed dialog
// becomes active on the classic desktops. Qt asks the window manager, which
// may turn an application's request down (evilwm, for one, heeds only
// requests from pagers); on X11 the program then also moves the keyboard
// focus itself, which a client may do among its own windows.
void ActivateWindow(QWidget &window);

// Whether the event must not reach its receiver because it is input to a
// disabled form. Application::notify asks this before Qt's own delivery,
// which moves the focus on a mouse press or a turn of the wheel before any
// event filter sees the event.
bool KeepsFromDisabledForm(QObject *receiver, QEvent *event);

}  // namespace platform
