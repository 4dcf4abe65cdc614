#include "platform/session_end.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The signal handler writes a byte to one end; the message loop hears it at
// the other. One pair serves every call, for the life of the process.
int session_end_signal[2] = {-1, -1};

void OnSessionEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(session_end_signal[1], &byte, 1);
}

}  // namespace

void OnSessionEnd(QObject &owner, std::function<void()> end)
{
    // The desktop ends its programs with SIGTERM at log-off and shut-down;
    // the signal only wakes the loop, which then runs end.
    if (session_end_signal[0] < 0
        && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, session_end_signal)
            != 0)
        return;
    auto *notifier = new QSocketNotifier(session_end_signal[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, [end = std::move(end)] {
        char byte;
        while (::read(session_end_signal[0], &byte, 1) > 0) {}
        end();
    });
    struct sigaction action = {};
    action.sa_handler = OnSessionEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace platform
