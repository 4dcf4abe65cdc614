// What differs in how the program's process runs from one system to the
// other: whether a handler may wait for a box's answer, whether the message
// loop returns to its caller, and how the process ends at once.
//
// On Linux and Windows (process_desktop.cpp) a box runs a loop of its own until it
// is answered, and the message loop returns once it is ended. In the
// browser (process_web.cpp) the page itself runs the loop, and nothing may
// wait inside it: a box is answered after the handler that showed it has
// returned, and the call of the message loop never returns.
#pragma once

#include <functional>

class QDialog;

namespace platform {

// Shows box, modal to the whole application, and runs then once the box has
// been answered and its own handling of the answer is done: before this
// returns on the desktop, later in the browser. then may delete the box.
void WaitForAnswer(QDialog &box, std::function<void()> then);

// Whether the message loop returns to its caller once it has been ended, so
// that the exit steps follow it there; in the browser they are taken where
// the loop is ended.
bool LoopReturns();

// Ends the process with code, all output flushed; nothing else runs, not
// even the static destructors. In the browser the page is told, and says
// that the program has ended.
[[noreturn]] void EndProcess(int code);

}  // namespace platform
