// The second thread of the divisor check and the digit pass: every call
// returns only after both parts have ended, passes on what they threw, and
// never loses a wake-up (which would hang the run, and the test with it).

#include "system/second_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using sys::RunBeside;
using sys::SecondThread;
using Runner = std::function<void(const std::function<void()> &, const std::function<void()> &)>;

// Both ways of running two parts, the kept thread and a thread per call.
struct Way {
    const char *name;
    std::function<void(const std::function<void(const Runner &)> &)> with;
};
// Whether this system gives a second thread (the browser's page does not).
bool ThreadsGiven()
{
    try {
        SecondThread probe;
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

const Way kWays[] = {
    {"kept_thread",
        [](const std::function<void(const Runner &)> &test) {
            if (!ThreadsGiven())
                GTEST_SKIP() << "this system gives no thread to keep";
            SecondThread second;
            test([&](const auto &here, const auto &side) { second.Run(here, side); });
        }},
    {"thread_per_call", [](const std::function<void(const Runner &)> &test) { test(RunBeside); }},
};

class SecondThreadTest : public testing::TestWithParam<Way> {};

// Thousands of hand-overs, each part's writes seen by the caller at once.
TEST_P(SecondThreadTest, EveryHandOverEndsWithBothPartsDone)
{
    GetParam().with([](const Runner &run) {
        long here_count = 0, side_count = 0;
        for (int round = 0; round < 20000; ++round) {
            run([&] { ++here_count; }, [&] { ++side_count; });
            ASSERT_EQ(here_count, round + 1);
            ASSERT_EQ(side_count, round + 1);
        }
    });
}

// What either part throws reaches the caller, here's first, and only after
// the other part has ended: a part may use the caller's locals to the end.
TEST_P(SecondThreadTest, ExceptionsReachTheCallerOnceBothPartsEnded)
{
    struct Case {
        bool here_throws, side_throws;
        const char *expected;
    };
    for (const Case &c :
        {Case{true, false, "here"}, Case{false, true, "side"}, Case{true, true, "here"}}) {
        SCOPED_TRACE(std::string("here throws ") + (c.here_throws ? "yes" : "no") + ", side throws "
            + (c.side_throws ? "yes" : "no"));
        GetParam().with([&](const Runner &run) {
            bool here_ended = false, side_ended = false;
            const auto part = [](bool throws, bool &ended, const char *name) {
                return [throws, &ended, name] {
                    // The slower part is whichever does not throw first.
                    std::this_thread::sleep_for(std::chrono::milliseconds(throws ? 1 : 30));
                    ended = true;
                    if (throws)
                        throw std::runtime_error(name);
                };
            };
            try {
                run(part(c.here_throws, here_ended, "here"),
                    part(c.side_throws, side_ended, "side"));
                ADD_FAILURE() << "nothing was thrown";
            } catch (const std::runtime_error &error) {
                EXPECT_STREQ(error.what(), c.expected);
            }
            EXPECT_TRUE(here_ended);
            EXPECT_TRUE(side_ended);
            // And the way goes on working after a failure.
            int after = 0;
            run([&] { ++after; }, [&] { ++after; });
            EXPECT_EQ(after, 2);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SecondThreadTest, testing::ValuesIn(kWays),
    [](const testing::TestParamInfo<Way> &info) { return std::string(info.param.name); });

// A promise kept at a thread's exit is kept once the thread has ended: a
// thread that outlived its call (or its SecondThread) would not have kept it.
TEST(SecondThreadLifeTest, NoThreadOutlivesItsCaller)
{
    if (!ThreadsGiven())
        GTEST_SKIP() << "this system gives no thread";
    const auto ended = [](std::future<void> &exit) {
        return exit.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    for (int round = 1; round <= 200; ++round) {
        std::promise<void> exit;
        std::future<void> exited = exit.get_future();
        RunBeside([] {}, [&] { exit.set_value_at_thread_exit(); });
        ASSERT_TRUE(ended(exited)) << "the thread of call " << round << " was still running";
    }
    std::promise<void> exit;
    std::future<void> exited = exit.get_future();
    {
        SecondThread second;
        second.Run([] {}, [&] { exit.set_value_at_thread_exit(); });
        for (int round = 0; round < 50; ++round)
            second.Run([] {}, [] {});
        EXPECT_FALSE(ended(exited)) << "the kept thread ended between calls";
    }
    EXPECT_TRUE(ended(exited)) << "the kept thread outlived its SecondThread";
}

// Where the system gives no thread, both parts still run, on the calling
// thread, here's first; a part that throws does not keep the other from
// running.
TEST(SecondThreadLifeTest, WithoutThreadsBothPartsRunHereFirst)
{
    if (ThreadsGiven())
        GTEST_SKIP() << "this system gives threads";
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> order;
    const auto part = [&](const char *name, bool throws) {
        return [&, name, throws] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            order.push_back(name);
            if (throws)
                throw std::runtime_error(name);
        };
    };
    RunBeside(part("here", false), part("side", false));
    EXPECT_EQ(order, (std::vector<std::string>{"here", "side"}));
    order.clear();
    EXPECT_THROW(RunBeside(part("here", true), part("side", false)), std::runtime_error);
    EXPECT_EQ(order, (std::vector<std::string>{"here", "side"}));
}

}  // namespace
