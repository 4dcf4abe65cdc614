#include "platform/process.h"

#include <QCoreApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>

namespace platform {

void AskThen(QDialog &box, std::function<void()> then)
{
    box.exec();
    then();
}

// The exit steps follow where the loop returns.
void EndLoop(int code, const std::function<void()> &) { QCoreApplication::exit(code); }

// Compiled ahead of time: nothing to warm up.
void WarmUp(std::function<void()>) {}

void EndProcess(int code)
{
    // At once, and nothing more: the toolkit's own threads (a Wayland
    // client's event thread) still run, and the static destructors that
    // exit() would run under them race them.
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace platform
