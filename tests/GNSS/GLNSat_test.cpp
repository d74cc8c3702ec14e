#include "GNSS/GLNSat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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
        {Rec(7, from.c_str(), "", 3).replace(0, 1, "G"), "SLOT: NOT R AND A SLOT NUMBER [G07]"},
        {Rec(17, from.c_str(), "", 3).replace(0, 1, "1"), "SLOT: NOT R AND A SLOT NUMBER [117]"},
        {"R", "SLOT: NOT A NUMBER []"},
        {Rec(7, from.c_str(), "", 3).replace(1, 2, "7x"), "SLOT: NOT A NUMBER [7x]"},
        {Rec(7, from.c_str(), "2019 06 30 23 59 59", 3), "END OF VALIDITY: BEFORE THE START OF VALIDITY [2019 06 30 23 59 59]"},
        {Rec(0, from.c_str(), "", 3), "SLOT: OUT OF RANGE [00]"},
        {"R1000     " + from + std::string(20, ' ') + "  3", "SLOT: OUT OF RANGE [1000]"},
        {Rec(7, "2019 07 32 00 00  0.0", "", 3), "START OF VALIDITY DAY: OUT OF RANGE [32]"}, {Rec(7, "2019 06 31 00 00  0.0", "", 3), "START OF VALIDITY: NOT A VALID DATE [2019 06 31 00 00  0.0]"},
        {Rec(7, from.c_str(), "9999 12 31 00 00  0.0", 3), "END OF VALIDITY YEAR: OUT OF RANGE [9999]"},
        // An end or a channel a column off, with column 31 blank, would be
        // passed over: the record left open, the channel's sign lost.
        {Rec(7, from.c_str(), " 2019 12 31 23 59 59", 3),
         "END OF VALIDITY: COLUMN 31 BLANK BUT TEXT IN COLUMNS 32-50 - AN END BEGINS IN COLUMN 31, THE CHANNEL IN "
         "COLUMN 51 [2019 12 31 23 59 59]"},
        {Rec(7, from.c_str(), "", 3).replace(50, 4, "-2  "),
         "END OF VALIDITY: COLUMN 31 BLANK BUT TEXT IN COLUMNS 32-50 - AN END BEGINS IN COLUMN 31, THE CHANNEL IN "
         "COLUMN 51 [-]"},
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
    // The channel limits, a remark after the channel and CRLF are read; a
    // slot is the number after the R, in any of the ways users write one
    // digit, and a record may end on its start. An open record may start
    // after the open end (in 2100): it never applies, as before. A tab in
    // column 31 leaves the record open, as a blank does.
    GLNSat g;
    g.SetFile(d.write("ok.txt", Rec(1, from.c_str(), "", -7) + " remark\r\n" + Rec(99, from.c_str(), "", 13) +
                                    "\r\n" + Rec(3, from.c_str(), "", 5).replace(0, 3, "R 3") + "\n" +
                                    Rec(4, from.c_str(), "2019 07 01 00 00  0", 6).replace(0, 3, "R4 ") + "\n" +
                                    Rec(5, from.c_str(), "", 1).replace(0, 1, "r") + "\n" +
                                    Rec(6, "2100 01 01 00 00  0", "", 2) + "\n" +
                                    Rec(8, from.c_str(), "", 4).replace(31, 1, "\t") + "\n")
                  .c_str());
    g.ReadFile();
    ASSERT_EQ(g.GetNSat(), 7);
    EXPECT_EQ(g.GetFreqNum(108, Epoch(2030, 1, 1)), 4.0L);
    EXPECT_EQ(g.GetFreqNum(106, Epoch(2100, 6, 1)), 0.0L);
    EXPECT_FALSE(g.GetIsGLNSat());
    EXPECT_EQ(g.GetChannel(0), -7.0L);
    EXPECT_EQ(g.GetSat(1), 199);
    EXPECT_EQ(g.GetChannel(1), 13.0L);
    EXPECT_EQ(g.GetSat(2), 103);
    EXPECT_EQ(g.GetSat(3), 104);
    EXPECT_EQ(g.GetFreqNum(104, Epoch(2019, 7, 1)), 6.0L);
    EXPECT_EQ(g.GetSat(4), 105);
}

// Records of one slot whose intervals share an epoch must give one channel:
// two channels end the run after reading, naming the later line, the slot
// and the earlier line, whatever the order of the lines; records that only
// follow each other, repeat a channel or belong to other slots are read.
TEST(GLNSat, OverlappingRecordsOfOneSlotMustAgree) {
    qtest::TempDir d;
    const std::string open17 = Rec(17, "2019 01 01 00 00  0.0", "", -4);
    const std::string upd17 = Rec(17, "2019 07 01 00 00  0.0", "", 4);
    const std::string until17 = Rec(17, "2019 01 01 00 00  0.0", "2019 06 30 23 59 59", -4);
    const std::string touch17 = Rec(17, "2019 01 01 00 00  0.0", "2019 07 01 00 00  0", -4);
    const std::string other = Rec(3, "2019 01 01 00 00  0.0", "", 5);
    const struct {
        std::vector<std::string> lines;  // lines 2.. after a comment line
        const char* msg;                 // "" when the list is read
    } cases[] = {
        {{open17, other, upd17}, "LINE 4: SLOT R17 HAS CHANNEL 4 HERE BUT CHANNEL -4 ON LINE 2"},
        {{upd17, other, open17}, "LINE 4: SLOT R17 HAS CHANNEL -4 HERE BUT CHANNEL 4 ON LINE 2"},
        // Both ends belong to the interval: a record ending where the next begins overlaps it.
        {{touch17, upd17}, "LINE 3: SLOT R17 HAS CHANNEL 4 HERE BUT CHANNEL -4 ON LINE 2"},
        // An open end reaches every later start.
        {{Rec(17, "2030 01 01 00 00  0.0", "", 4), open17}, "LINE 3: SLOT R17 HAS CHANNEL -4 HERE BUT CHANNEL 4 ON LINE 2"},
        {{until17, upd17, other}, ""},
        {{open17, open17, upd17.substr(0, 10) + open17.substr(10)}, ""},
        {{open17, Rec(18, "2019 07 01 00 00  0.0", "", 4), other}, ""},
        // The furthest end of a channel counts, not the last record's.
        {{open17, until17, Rec(17, "2025 01 01 00 00  0.0", "", 4)},
         "LINE 4: SLOT R17 HAS CHANNEL 4 HERE BUT CHANNEL -4 ON LINE 2"},
    };
    for (const auto& c : cases) {
        std::string text = "# channels\n";
        for (const std::string& l : c.lines) text += l + "\n";
        const std::string path = d.write("over.txt", text);
        const qtest::RunResult r = qtest::RunChild([&] {
            GLNSat g;
            g.SetFile(path.c_str());
            g.ReadFile();
        });
        if (*c.msg == '\0') {
            EXPECT_EQ(r.exitCode, 0) << text << r.err;
            EXPECT_EQ(r.err, "") << text;
        } else {
            EXPECT_EQ(r.exitCode, 1) << text;
            EXPECT_EQ(r.err, ErrorFrame("GLONASS FREQUENCY CHANNEL FILE " + path + ", " + c.msg +
                                        " OVER AN OVERLAPPING TIME - ONE CHANNEL PER SLOT AT ANY EPOCH!"))
                << text;
        }
    }
    // The lines of the records are kept.
    GLNSat g;
    g.SetFile(d.write("lines.txt", "# channels\n\n" + until17 + "\n" + upd17 + "\n").c_str());
    g.ReadFile();
    ASSERT_EQ(g.GetNSat(), 2);
    EXPECT_EQ(g.GetLine(0), 3);
    EXPECT_EQ(g.GetLine(1), 4);
}
