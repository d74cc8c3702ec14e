// Verbose progress of an epoch loop.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "src/Quorel_Progress.h"
#include "testutil.h"

namespace {

std::string ProgressText(bool verbose, long E) {
    const qtest::RunResult r = qtest::RunChild([&] {
        long last = -1;
        for (long i = 0; i < E; ++i) ShowProgress(verbose, i, E, last);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    return r.err;
}

}  // namespace

TEST(Progress, EachFifthPercentOnce) {
    // 40 epochs: 2.5 % each, so 0, 5, ..., 95 are each reached once
    // (epochs 0, 2, ..., 38); the odd epochs give 2, 7, ... and print nothing.
    std::string want;
    for (int p = 0; p <= 95; p += 5) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%4d %%", p);
        want += std::string("\b\b\b\b\b\b") + buf;
    }
    EXPECT_EQ(ProgressText(true, 40), want);
    // 3 epochs: 0, 33, 66 -- only 0 is a multiple of 5.
    EXPECT_EQ(ProgressText(true, 3), "\b\b\b\b\b\b   0 %");
    // 400 epochs: 0.25 % each; 5 % is reached by epochs 20..23 but printed once.
    const std::string many = ProgressText(true, 400);
    EXPECT_EQ(many.size(), 20u * 12u);
}

TEST(Progress, SilentWhenNotVerbose) {
    EXPECT_EQ(ProgressText(false, 40), "");
}
