#include "platform/window_state.h"

#include "platform/form.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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

}  // namespace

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
