#include "platform/window_state.h"

#include "platform/form.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#if FATTORITA_HAVE_XCB
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Another visible window of the program to hand the activation to.
QWidget *OtherVisibleWindow(const QWidget &form)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &form && window->isVisible() && !(window->windowType() == Qt::Popup)
            && !(window->windowType() == Qt::ToolTip) && IsFormEnabled(*window))
            return window;
    return nullptr;
}

#if FATTORITA_HAVE_XCB
// Gives the window the keyboard focus if no window has it: when the window
// the focus was in goes away, the server leaves it to the pointer, and a
// window manager whose focus follows the pointer gives it to nobody.
void TakeFocusLeftToNobody(QWidget &window)
{
    // Other platforms (offscreen among them) may answer for X11 too.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection() || !window.isVisible())
        return;
    xcb_connection_t *connection = x11->connection();
    // Asked after what the program has just hidden, on the same connection:
    // the server has already handled the hiding.
    xcb_get_input_focus_reply_t *focus
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (focus && (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)) {
        xcb_set_input_focus(
            connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    std::free(focus);
}
#endif

}  // namespace

void ActivateWindow(QWidget &window)
{
    if (!window.isVisible())
        return;
    window.activateWindow();
#if FATTORITA_HAVE_XCB
    TakeFocusLeftToNobody(window);
    // The window manager may yet hand the focus to the pointer as it notices
    // the hidden window: look again a moment later.
    for (const int delay : {100, 300})
        QTimer::singleShot(delay, &window, [&window] { TakeFocusLeftToNobody(window); });
#endif
}

bool KeepsFromDisabledForm(QObject *receiver, QEvent *event)
{
    // Every event of the program passes here: the cheap test first.
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::WindowActivate && !IsInput(type))
        return false;
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || IsFormEnabled(*widget->window()))
        return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();  // no access key or shortcut of the form fires
        return true;
    }
    if (type == QEvent::WindowActivate) {
        if (widget->isWindow()) {
            // A disabled window passes the activation on, as a click on the
            // owner of an open dialog brings the dialog back.
            QTimer::singleShot(0, widget, [widget] {
                if (QWidget *other = OtherVisibleWindow(*widget)) {
                    other->raise();
                    other->activateWindow();
                }
            });
        }
        return false;
    }
    return true;  // input
}

void SetFormEnabled(Form &form, bool enabled)
{
    form.form_enabled_ = enabled;
    if (!enabled && QApplication::activePopupWidget())
        QApplication::activePopupWidget()->close();
}

bool IsFormEnabled(const QWidget &window)
{
    const auto *form = qobject_cast<const Form *>(&window);
    return !form || form->IsFormEnabled();
}

}  // namespace platform
