// A page has no session to end: closing its tab or the browser ends the
// program with it, and nothing is asked or told.
#include "platform/session_end.h"

namespace platform {

void OnSessionEnd(QObject &, std::function<void()>) {}

}  // namespace platform
