// Enabling and disabling a whole window, and showing a secondary one.
//
// A disabled form takes no input at all (mouse, keys, access keys, menus,
// pop-up menus, hints) but looks exactly as before: its controls keep their
// own enabled state and colours. Qt's own setEnabled(false) would grey every
// control and would also disable the form's child windows. A disabled form
// can still be closed, by its title bar or from the task bar.
#pragma once

class QApplication;
class QWidget;

namespace platform {

void SetFormEnabled(QWidget &form, bool enabled);
bool IsFormEnabled(const QWidget &form);

// Shows a hidden secondary window in its normal state and makes it the
// active window.
void ShowSecondary(QWidget &window);

// Makes the application honour disabled forms.
void InstallFormEnabling(QApplication &application);

}  // namespace platform
