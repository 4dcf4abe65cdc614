// On X11 the window manager is asked, and the program also moves the
// keyboard focus to the window itself when nobody has it.
#include "platform/activation.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Gives the window the keyboard focus if no window has it: when the window
// the focus was in goes away, the server leaves it to the pointer, and a
// window manager whose focus follows the pointer gives it to nobody.
void TakeFocusLeftToNobody(QWidget &window)
{
    // Other platforms (offscreen among them) may answer for X11 too.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection()
        || !window.isVisible())
        return;
    xcb_connection_t *connection = x11->connection();
    // Asked after what the program has just hidden, on the same connection:
    // the server has already handled the hiding.
    xcb_get_input_focus_reply_t *focus
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (focus && (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
            static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    std::free(focus);
}

}  // namespace

void ActivateWindow(QWidget &window)
{
    if (!window.isVisible())
        return;
    window.activateWindow();
    TakeFocusLeftToNobody(window);
    // The window manager may yet hand the focus to the pointer as it notices
    // the hidden window: look again a moment later.
    for (const int delay : {100, 300})
        QTimer::singleShot(delay, &window, [&window] { TakeFocusLeftToNobody(window); });
}

}  // namespace platform
