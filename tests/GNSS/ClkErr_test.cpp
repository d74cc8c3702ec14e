#include "GNSS/ClkErr.h"

#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ErrorFrame;

const char* kHead = "CLOCK ERROR FILE: BASE\nCLOCK REF. SYS. : G\n";

}  // namespace

TEST(ClkErr, ReadsEpochsAndErrorsInSeconds) {
    qtest::TempDir d;
    ClkErr c;
    c.SetFile(
        d.write("c.clk", std::string(kHead) + "58849 0.0 1.5\n\n58849 30.0 -250.25\n").c_str());
    c.ReadFile();
    ASSERT_EQ(c.GetNEpoch(), 2);
    EXPECT_EQ(c.GetRefSystem(), 'G');
    EXPECT_EQ(c.GetEpoch(1), mjd(58849, 30));
    EXPECT_NEAR(static_cast<double>(c.GetClkErr(0)), 1.5e-6, 1e-18);
    EXPECT_NEAR(static_cast<double>(c.GetClkErr(1)), -250.25e-6, 1e-18);
}

TEST(ClkErr, MalformedFilesEndWithFramesNamingFileAndLine) {
    qtest::TempDir d;
    const struct {
        const char* text;
        const char* where;  // after the path
        const char* msg;
    } cases[] = {
        {"CLOCK FILE\nCLOCK REF. SYS. : G\n", ", LINE 1", "Line 1 of clock file is not >CLOCK ERROR FILE:< line!"},
        {"CLOCK ERROR FILE:\nREF\n", ", LINE 2", "Line 2 of clock file is not >CLOCK REF. SYS. :< line!"},
        {"CLOCK ERROR FILE:\n", "", "Line 2 of clock file is not >CLOCK REF. SYS. :< line!"},
        {"CLOCK ERROR FILE:\nCLOCK REF. SYS. : G\n58849 0.0 1.0\n58849 30.0\n", ", LINE 4", "LINE IS NOT VALID!"},
        {"", "", "Line 1 of clock file is not >CLOCK ERROR FILE:< line!"},
    };
    for (const auto& c : cases) {
        const std::string path = d.write("bad.clk", c.text);
        const qtest::RunResult r = qtest::RunChild([&] {
            ClkErr e;
            e.SetFile(path.c_str());
            e.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.msg;
        EXPECT_EQ(r.err, ErrorFrame("CLOCK ERROR FILE " + path + c.where + ": " + c.msg));
    }
}

TEST(ClkErr, HostileValuesEndTheRunNamingLineAndField) {
    qtest::TempDir d;
    // Line 4 holds the data line under test.
    const struct {
        const char* line;
        const char* msg;
    } cases[] = {
        {"58849 -0.5 1.0", "SECOND OF DAY: OUT OF RANGE [-0.5]"},
        {"58849 86400 1.0", "SECOND OF DAY: OUT OF RANGE [86400]"},
        {"58849 30.0 1.#QNAN", "CLOCK ERROR: NOT A NUMBER [1.#QNAN]"},
        {"58849 30.0 abc", "CLOCK ERROR: NOT A NUMBER [abc]"},
        {"58849 30.0 -1000000.5", "CLOCK ERROR: OUT OF RANGE [-1000000.5]"},
        {"58849.5 30.0 1.0", "MJD: NOT A NUMBER [58849.5]"},
        {"-21 30.0 1.0", "MJD: OUT OF RANGE [-21]"},
        {"99999999999 30.0 1.0", "MJD: OUT OF RANGE [99999999999]"},
    };
    for (const auto& c : cases) {
        const std::string path = d.write("bad.clk", std::string(kHead) + "58849 0.0 1.0\n" + c.line + "\n");
        const qtest::RunResult r = qtest::RunChild([&] {
            ClkErr e;
            e.SetFile(path.c_str());
            e.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.msg;
        EXPECT_EQ(r.err, ErrorFrame("CLOCK ERROR FILE " + path + ", LINE 4, " + c.msg + "!"));
        EXPECT_EQ(r.out, "") << c.msg;
    }
    // The limits, words after the third and CRLF line ends are read.
    ClkErr c;
    c.SetFile(d.write("ok.clk", std::string(kHead) + "44244 86399.999 1000000 flag\r\n88068 0 -1e6\r\n").c_str());
    c.ReadFile();
    ASSERT_EQ(c.GetNEpoch(), 2);
    EXPECT_EQ(c.GetEpoch(0), mjd(44244, static_cast<long double>(86399.999)));
    EXPECT_EQ(c.GetClkErr(0), 1.0L);
    EXPECT_EQ(c.GetClkErr(1), -1.0L);
}

TEST(ClkErr, RobustFixtureReads) {
    ClkErr c;
    c.SetFile(qtest::DataPath("robust/clkerr.txt").c_str());
    c.ReadFile();
    ASSERT_EQ(c.GetNEpoch(), 3);
    EXPECT_EQ(c.GetEpoch(2), mjd(60374, 43260));
    EXPECT_NEAR(static_cast<double>(c.GetClkErr(2)), -0.375e-6, 1e-18);
}
