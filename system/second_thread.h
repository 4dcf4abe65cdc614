// Work split between the calling thread and one more, for the divisor check
// and the digit pass. Every call returns only once both parts have ended,
// whatever either threw, so a part may use the caller's locals; an exception
// from either part reaches the caller.
//
// Linux and Windows give threads (second_thread_desktop.cpp), built on a mutex and a
// condition variable alone: the standard library's semaphores lose wake-ups
// on some of the systems the program is built for (libstdc++ 12 on
// MinGW-w64), and a lost wake-up is a hang. A page in the browser has no
// thread to give (second_thread_web.cpp): there the two parts run one after
// the other on the calling thread.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace sys {

// How many threads would run side by side, each on a processor of its own
// (at least 1; 1 in the browser).
unsigned Processors();
// Whether a second thread would run beside this one on a processor of its own.
inline bool HaveSecondProcessor() { return Processors() >= 2; }

// A second thread kept for many calls, where starting a thread for each
// would cost more than the part it runs.
class SecondThread {
public:
    // Throws std::system_error when the system gives no thread.
    SecondThread();
    // Stops the thread and waits for it to end.
    ~SecondThread();
    SecondThread(const SecondThread &) = delete;
    SecondThread &operator=(const SecondThread &) = delete;

    // Runs side on the second thread while here runs on this one; returns
    // when both have ended. If both threw, here's exception is the one
    // passed on.
    void Run(const std::function<void()> &here, const std::function<void()> &side);

private:
    void Serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void()> *task_ = nullptr;  // set while a side part is due or running
    std::exception_ptr failure_;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is in place
};

// The same with a thread of its own for the one call; where the system gives
// none, side runs on this thread after here.
void RunBeside(const std::function<void()> &here, const std::function<void()> &side);

}  // namespace sys
