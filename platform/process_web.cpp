#include "platform/process.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

namespace platform {

void AskThen(QDialog &box, std::function<void()> then)
{
    // As exec() makes it, but returning at once: the answer arrives as the
    // box finishes, and then runs after the box's own handling of it.
    QObject::connect(
        &box, &QDialog::finished, &box,
        [then = std::move(then)] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), then, Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
    box.setWindowModality(Qt::ApplicationModal);
    // The page makes the box active before its buttons are shown, and Qt,
    // finding the button meant to have the focus not shown yet, moves the
    // focus on to the next one: it goes back.
    const QPointer<QWidget> focused = box.focusWidget();
    box.show();
    if (focused)
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

void EndLoop(int code, const std::function<void()> &exit_steps)
{
    exit_steps();
    EndProcess(code);
}

void WarmUp(std::function<void()> work)
{
    // From the loop, once the next frame the page draws is done: the windows
    // are on the screen by then, and a warm-up before them would put off
    // their first frame by its length.
    auto *waiting = new std::function<void()>(std::move(work));
    QTimer::singleShot(0, QCoreApplication::instance(), [waiting] {
        emscripten_request_animation_frame(
            [](double, void *data) -> EM_BOOL {
                emscripten_set_timeout(
                    [](void *kept) {
                        const std::unique_ptr<std::function<void()>> work(
                            static_cast<std::function<void()> *>(kept));
                        (*work)();
                    },
                    0, data);
                return EM_FALSE;
            },
            waiting);
    });
}

void EndProcess(int code)
{
    std::fflush(nullptr);
    // The runtime stays alive for the page's events until it is told to go:
    // then the page's loader hears of the end (and shows it), and no
    // callback of the program runs again.
    emscripten_force_exit(code);
    __builtin_unreachable();
}

}  // namespace platform
