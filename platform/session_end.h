// The end of the desktop session (log-off, shut-down), which ends the
// program with exit code 0 as the immediate exit does. The desktop says so
// in its own way on each system: SIGTERM on Linux, the session's end
// message to the windows on Windows.
#pragma once

#include <functional>

class QObject;

namespace platform {

// From now on, end runs on the GUI thread when the session ends; owner
// keeps what listens for it. The application calls it once, as it starts.
void OnSessionEnd(QObject &owner, std::function<void()> end);

}  // namespace platform
