#include <cstdlib>
#include <iostream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testutil.h"

TEST(TestUtil, ChildCapturesStreamsAndExitCode) {
    const auto r = qtest::RunChild([] {
        std::cout << "out";
        std::cerr << "err";
        std::exit(3);
    });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err");
}

// A run that blocks (here on opening a FIFO that has no reader as its
// report file) is ended after its time limit.
TEST(TestUtil, RunThatHangsEndsAfterItsTimeLimit) {
    qtest::TempDir dir;
    const std::string fifo = dir.file("report.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto r = qtest::RunQuorel({"-wo" + fifo, "-robs.sdf", "-egnav.24n"}, dir.path(), 1);
    EXPECT_EQ(r.exitCode, qtest::kTimedOut);
}
