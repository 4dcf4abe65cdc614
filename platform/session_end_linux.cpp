#include "platform/session_end.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int shutdown_pipe[2] = {-1, -1};

void OnShutdownSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(shutdown_pipe[1], &byte, 1);
}

}  // namespace

void OnSessionEnd(QObject &owner, std::function<void()> end)
{
    // The desktop ends its programs with SIGTERM at log-off and shut-down;
    // the signal only wakes the loop, which then runs end.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, shutdown_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(shutdown_pipe[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner, std::move(end));
    struct sigaction action = {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace platform
