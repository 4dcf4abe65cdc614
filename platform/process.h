// What differs in how the program's process runs from one system to the
// other: how a box gives its answer to what follows it, how the message loop
// ends, how the process ends at once, and whether its code needs a warm-up.
//
// On Linux and Windows (process_desktop.cpp) a box runs a loop of its own
// until it is answered, and the message loop returns to its caller once it
// is ended. In the browser (process_web.cpp) the page itself runs the loop,
// and nothing may wait inside it: a box is answered after the handler that
// showed it has returned, and the message loop never returns.
#pragma once

#include <functional>

class QDialog;

namespace platform {

// Shows box, modal to the whole application, and gives its answer to then,
// which runs once the box has been answered and its own handling of the
// answer is done: before this returns on the desktop, later in the browser.
// then may delete the box.
void AskThen(QDialog &box, std::function<void()> then);

// Ends the message loop with code. On the desktop the loop then returns code
// to its caller, which takes the exit steps; in the browser, whose loop never
// returns, exit_steps run here and the process ends with code.
void EndLoop(int code, const std::function<void()> &exit_steps);

// Ends the process with code, all output flushed; nothing else runs, not
// even the static destructors. In the browser the page is told, and says
// that the program has ended.
[[noreturn]] void EndProcess(int code);

// Runs work once, after the windows' first frame is on the screen, where the
// first runs of the program's code are slower than the later ones: in the
// browser, whose compiler starts every function at a lower tier and compiles
// again at full speed those that have run enough. Elsewhere work never runs.
void WarmUp(std::function<void()> work);

}  // namespace platform
