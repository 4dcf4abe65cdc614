/*
 * Runs a caller's part here and a side part on another thread, holding back exceptions until both
 * have ended. The kept thread sleeps in Serve until Run posts a pointer under the mutex; clearing
 * that pointer reports completion. There is one task slot, so calls to Run on one object must not
 * overlap.
 */
#include "system/second_thread.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace sys {

namespace {

// Runs here, then waits for the side part with wait(); passes on here's
// exception first, then the side's.
void RunThenWait(const std::function<void()> &here, const std::function<std::exception_ptr()> &wait)
{
    std::exception_ptr failure;
    try {
        here();
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached even when here threw, since the side part may still be using the caller's locals.
    const std::exception_ptr side_failure = wait();
    if (failure)
        std::rethrow_exception(failure);
    if (side_failure)
        std::rethrow_exception(side_failure);
}

}  // namespace

// hardware_concurrency may return 0 when the count is unknown.
unsigned Processors() { return std::max(1U, std::thread::hardware_concurrency()); }

SecondThread::SecondThread() : thread_([this] { Serve(); }) {}

SecondThread::~SecondThread()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SecondThread::Serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The predicate is tested before sleeping, so a task posted before this thread first waits
        // is still seen.
        wake_.wait(lock, [this] { return stop_ || task_; });
        if (stop_)
            return;
        // Stays valid once unlocked: Run cannot return before task_ is cleared.
        const std::function<void()> &task = *task_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // Stored under the same lock that clears task_, so Run finds the failure once it sees
        // null.
        failure_ = std::move(failure);
        task_ = nullptr;
        wake_.notify_all();
    }
}

void SecondThread::Run(const std::function<void()> &here, const std::function<void()> &side)
{
    {
        const std::lock_guard lock(mutex_);
        task_ = &side;
    }
    wake_.notify_all();
    RunThenWait(here, [this] {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !task_; });
        return std::exchange(failure_, nullptr);
    });
}

void RunBeside(const std::function<void()> &here, const std::function<void()> &side)
{
    std::exception_ptr side_failure;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                side();
            } catch (...) {
                side_failure = std::current_exception();
            }
        });
    } catch (const std::system_error &) {
        RunThenWait(here, [&] {
            try {
                side();
            } catch (...) {
                return std::current_exception();
            }
            return std::exception_ptr();
        });
        return;
    }
    RunThenWait(here, [&] {
        // After join the thread's write to side_failure is visible, without a lock.
        thread.join();
        return side_failure;
    });
}

}  // namespace sys
