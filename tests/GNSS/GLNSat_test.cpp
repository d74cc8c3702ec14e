#include "GNSS/GLNSat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/TimeConverse.h"
#include "frames.h"
#include "testutil.h"

namespace {

// A channel record: slot from column 1, start from column 10, end from
// column 31 (blank when open), channel from column 51.
std::string Rec(int slot, const char* from, const char* to, int channel) {
    char buf[128];
    std::snprintf(buf, sizeof(buf), "R%02d       %-21s%-20s%3d", slot, from, to, channel);
    return buf;
}

using qtest::ErrorFrame;

mjd Epoch(int y, int mo, int d, int h = 0, int mi = 0, double s = 0) {
    return ymdhms2mjd(ymdhms(y, mo, d, h, mi, s));
}

}  // namespace

TEST(GLNSat, ChannelsAcrossValidityIntervals) {
    qtest::TempDir d;
    const std::string text =
        "# GLONASS frequency channels\n"
        "\n"
        " R07      this line begins with a blank and is skipped\n" +
        Rec(7, "2010 01 01 00 00  0.0", "2019 06 30 23 59 59", 5) + "\n" +
        Rec(7, "2019 07 01 00 00  0.0", "", -4) + "\n" +
        Rec(9, "2010 01 01 00 00  0.0", "2015 01 01 00 00  0", -2) + "\n" + "# trailing comment\n" +
        Rec(9, "2016 01 01 00 00  0.0", "", 1) + "\n";
    GLNSat g;
    g.SetFile(d.write("gln.txt", text).c_str());
    g.ReadFile();
    ASSERT_EQ(g.GetNSat(), 4);
    EXPECT_EQ(g.GetSat(0), 107);
    EXPECT_EQ(g.GetEph(0, GLNSat::TO), Epoch(2019, 6, 30, 23, 59, 59));
    EXPECT_EQ(g.GetEph(1, GLNSat::TO), mjd(88068, 86399));

    const struct {
        short sat;
        mjd t;
        long double channel;
        bool found;
    } cases[] = {
        {107, Epoch(2018, 5, 1), 5, true},
        {107, Epoch(2020, 5, 1), -4, true},
        {107, Epoch(2019, 6, 30, 23, 59, 59), 5, true},     // end included
        {107, Epoch(2019, 7, 1), -4, true},                 // start included
        {107, Epoch(2019, 6, 30, 23, 59, 59.5), 0, false},  // between the intervals
        {109, Epoch(2014, 1, 1), -2, true},
        {109, Epoch(2015, 6, 1), 0, false},
        {109, Epoch(2016, 1, 1), 1, true},
        {107, Epoch(2009, 12, 31), 0, false},
        {7, Epoch(2018, 5, 1), 0, false},  // slot without 100
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.GetFreqNum(c.sat, c.t), c.channel) << c.sat << " " << c.t.GetMJDay();
        EXPECT_EQ(g.GetIsGLNSat(), c.found) << c.sat << " " << c.t.GetMJDay();
    }
}

TEST(GLNSat, MalformedFilesEndWithFrames) {
    qtest::TempDir d;
    const std::string missing = d.file("none.txt");
    qtest::RunResult r = qtest::RunChild([&] {
        GLNSat g;
        g.SetFile(missing.c_str());
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("GLONASS FREQUENCY CHANNEL FILE DOES NOT EXIST [" + missing + "]!"));

    // Line 3 holds the record under test.
    const std::string good = Rec(7, "2019 07 01 00 00  0.0", "", -4);
    const std::string from = "2019 07 01 00 00  0.0";
    const struct {
        std::string record;
        const char* msg;
    } bad[] = {
        {good.substr(0, 51), "FREQUENCY CHANNEL: NOT A NUMBER []"},
        {good.substr(0, 20), "START OF VALIDITY HOUR: NOT A NUMBER []"},
        {"R07", "START OF VALIDITY YEAR: NOT A NUMBER []"},
        {Rec(7, from.c_str(), "2020", 3), "END OF VALIDITY MONTH: NOT A NUMBER []"},
        {Rec(7, from.c_str(), "", 3).replace(51, 3, " x "), "FREQUENCY CHANNEL: NOT A NUMBER [x]"},
        {Rec(7, from.c_str(), "", 3).replace(51, 3, "1.#QNAN"), "FREQUENCY CHANNEL: NOT A NUMBER [1.#QNAN]"},
        {Rec(7, from.c_str(), "", 14), "FREQUENCY CHANNEL: OUT OF RANGE [14]"},
        {Rec(7, from.c_str(), "", -8), "FREQUENCY CHANNEL: OUT OF RANGE [-8]"},
        {Rec(7, from.c_str(), "", 3).replace(51, 3, "2.5"), "FREQUENCY CHANNEL: OUT OF RANGE [2.5]"},
        {Rec(7, from.c_str(), "", 3).replace(1, 2, "-5"), "SLOT: OUT OF RANGE [-5]"},
        {"R1000     " + from + std::string(20, ' ') + "  3", "SLOT: OUT OF RANGE [1000]"},
        {Rec(7, "2019 07 32 00 00  0.0", "", 3), "START OF VALIDITY DAY: OUT OF RANGE [32]"}, {Rec(7, "2019 06 31 00 00  0.0", "", 3), "START OF VALIDITY: NOT A VALID DATE [2019 06 31 00 00  0.0]"},
        {Rec(7, from.c_str(), "9999 12 31 00 00  0.0", 3), "END OF VALIDITY YEAR: OUT OF RANGE [9999]"},
    };
    for (const auto& b : bad) {
        const std::string path = d.write("bad.txt", "# list\n" + good + "\n" + b.record + "\n");
        r = qtest::RunChild([&] {
            GLNSat g;
            g.SetFile(path.c_str());
            g.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << b.msg;
        EXPECT_EQ(r.err, ErrorFrame("GLONASS FREQUENCY CHANNEL FILE " + path + ", LINE 3, " + b.msg + "!"));
        EXPECT_EQ(r.out, "") << b.msg;
    }
    // The channel limits, a remark after the channel and CRLF are read.
    GLNSat g;
    g.SetFile(d.write("ok.txt", Rec(1, from.c_str(), "", -7) + " remark\r\n" + Rec(99, from.c_str(), "", 13) + "\r\n")
                  .c_str());
    g.ReadFile();
    ASSERT_EQ(g.GetNSat(), 2);
    EXPECT_EQ(g.GetChannel(0), -7.0L);
    EXPECT_EQ(g.GetSat(1), 199);
    EXPECT_EQ(g.GetChannel(1), 13.0L);
}
