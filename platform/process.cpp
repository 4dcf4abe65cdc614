/*
 * Waits for a box's answer in a nested event loop, blocking the caller.
 */
#include "platform/process.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>

namespace platform {

void WaitForAnswer(QDialog &box, std::function<void()> then)
{
    // Returns once box has finished, so then may read its result.
    box.exec();
    then();
}

bool LoopReturns() { return true; }

void EndProcess(int code)
{
    std::fflush(nullptr);
    std::exit(code);
}

}  // namespace platform
