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

TEST(ClkErr, MalformedFilesEndWithFrames) {
    qtest::TempDir d;
    const struct {
        const char* text;
        const char* msg;
    } cases[] = {
        {"CLOCK FILE\nCLOCK REF. SYS. : G\n",
         "Line 1 of clock file is not >CLOCK ERROR FILE:< line!"},
        {"CLOCK ERROR FILE:\n", "Line 2 of clock file is not >CLOCK REF. SYS. :< line!"},
        {"CLOCK ERROR FILE:\nCLOCK REF. SYS. : G\n58849 0.0 1.0\n58849 30.0\n",
         "CLOCK ERROR FILE - LINE 4 IS NOT VALID!"},
        {"", "Line 1 of clock file is not >CLOCK ERROR FILE:< line!"},
    };
    for (const auto& c : cases) {
        const std::string path = d.write("bad.clk", c.text);
        const qtest::RunResult r = qtest::RunChild([&] {
            ClkErr e;
            e.SetFile(path.c_str());
            e.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.msg;
        EXPECT_EQ(r.err, ErrorFrame(c.msg));
    }
}
