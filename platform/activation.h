// Giving the activation back to a window of the program.
#pragma once

class QWidget;

namespace platform {

// Makes a window of the program the active one again once a box or a
// secondary window of its own has gone, as the owner of a closed dialog
// becomes active on the classic desktops. Qt asks the window manager, which
// may turn an application's request down (evilwm, for one, heeds only
// requests from pagers); on X11 the program then also moves the keyboard
// focus itself, which a client may do among its own windows.
void ActivateWindow(QWidget &window);

}  // namespace platform
