// A page in the browser has no thread to give (a thread there needs a web
// server that sends the cross-origin isolation headers, and Qt's own build
// for the page has none): the two parts of a call run one after the other on
// the calling thread, here's first, and the results are the same.
#include "system/second_thread.h"

#include <system_error>

namespace sys {

unsigned Processors() { return 1; }

SecondThread::SecondThread()
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
        "no thread in the browser");
}

SecondThread::~SecondThread() = default;

void SecondThread::Run(const std::function<void()> &here, const std::function<void()> &side)
{
    RunBeside(here, side);
}

void RunBeside(const std::function<void()> &here, const std::function<void()> &side)
{
    std::exception_ptr failure;
    try {
        here();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        side();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace sys
