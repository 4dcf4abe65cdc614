// The tests' main: --digit-pass=scalar, vector or threaded runs every test
// with that pass forced on (threaded: every text of two characters or more
// split in halves on threads, down to four parts whatever the processors:
// halves of halves, so that every kind of join is made; eight would start
// twice the threads, which under Wine costs minutes and tests nothing more),
// so that one table checks each way the digits can be read. Without it the pass is the program's
// own.

#include "evaluation/digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--digit-pass="))
            continue;
        const std::string_view pass = arg.substr(arg.find('=') + 1);
        if (pass == "scalar") {
            fattorita::SetDigitPass({.vector = false, .threads_from = SIZE_MAX});
        } else if (pass == "vector") {
            fattorita::SetDigitPass({.vector = true, .threads_from = SIZE_MAX});
        } else if (pass == "threaded") {
            fattorita::SetDigitPass({.vector = true, .threads_from = 0, .parts = 4});
        } else {
            std::fprintf(stderr, "unknown digit pass %.*s (scalar, vector, threaded)\n",
                int(pass.size()), pass.data());
            return 64;
        }
    }
    return RUN_ALL_TESTS();
}
