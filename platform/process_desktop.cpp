#include "platform/process.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>

namespace platform {

void WaitForAnswer(QDialog &box, std::function<void()> then)
{
    box.exec();
    then();
}

bool LoopReturns() { return true; }

void EndProcess(int code)
{
    // At once, and nothing more: the toolkit's own threads (a Wayland
    // client's event thread) still run, and the static destructors that
    // exit() would run under them race them.
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace platform
