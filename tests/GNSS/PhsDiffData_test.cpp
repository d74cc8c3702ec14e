#include "GNSS/PhsDiffData.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/PhsDiff.h"
#include "PhsDiffFixture.h"
#include "frames.h"
#include "testutil.h"

namespace {

using sdfix::Absent;
using sdfix::Epoch;
using sdfix::F;
using sdfix::Header;
using sdfix::Rec;

using qtest::ErrorFrame;

using sdfix::Sd;

// Writes the text to a file and reads it with the file object.
std::unique_ptr<Sd> Load(const qtest::TempDir& dir, const std::string& text) {
    auto sd = std::make_unique<Sd>();
    const std::string path = dir.write("sd.txt", text);
    sd->f.SetFile(path.c_str());
    sd->f.ReadFile();
    return sd;
}

// Reads the text in a child and expects the error frame naming the file,
// the line (from 1) and the field.
void ExpectFieldError(const std::string& text, long line, const std::string& fieldAndProblem) {
    qtest::TempDir dir;
    const qtest::RunResult res = qtest::RunChild([&] { Load(dir, text); });
    EXPECT_EQ(res.exitCode, 1) << fieldAndProblem;
    EXPECT_EQ(res.err, ErrorFrame("SINGLE DIFFERENCES FILE " + dir.file("sd.txt") + ", LINE " +
                                  std::to_string(line) + ", " + fieldAndProblem + "!"));
    EXPECT_EQ(res.out, "") << fieldAndProblem;
}

// One GPS record per epoch (satellite 5, C1 only), at the given seconds of day.
std::string EpochsAt(const std::vector<double>& secs) {
    std::string s = Header({"C1"});
    for (double t : secs) s += Epoch(1, 58849, t) + Rec(5, {F(2.0e7)});
    return s;
}

TEST(PhsDiffData, EpochLineRecordsAndColumns) {
    std::string text = Header({"C1", "S1", "L1", "P2", "D1", "L2"});
    text += "2 58849 30.0 0.0 1.5 -2.5\n";
    text += Rec(12, {F(21000000.123), F(45.0), F(110000000.456), Absent(), F(-1234.5), F(85000000.789)});
    // The line ends after L1: P2, D1 and L2 stay null.
    text += Rec(5, {F(22000000.5), F(40.0), F(-3.25)});
    text += Epoch(3, 58849, 60.0, 0.25, 2.0, 3.0);
    text += Rec(205, {F(1.0), Absent(), F(2.0), F(3.0), F(4.0), F(5.0)});
    text += Rec(5, {F(6.0), Absent(), F(7.0), F(8.0), F(9.0), F(10.0)});
    text += Rec(103, {F(11.0), Absent(), F(12.0), F(13.0), F(14.0), F(15.0)});
    qtest::TempDir dir;
    auto sd = Load(dir, text);
    const PhsDiffData& d = sd->d;

    ASSERT_EQ(d.GetNEpoch(), 2);
    ASSERT_EQ(d.GetNObs(), 5);
    EXPECT_EQ(d.nsat(0), 2);
    EXPECT_EQ(d.nsat(1), 3);
    EXPECT_EQ(d.GetMJD(0).GetMJDay(), 58849u);
    EXPECT_EQ(d.GetMJD(0).GetSecond(), 30.0L);
    EXPECT_EQ(d.dtR_B(0), 0.0L);
    EXPECT_NEAR(static_cast<double>(d.clkErB(0)), 1.5e-6, 1e-18);
    EXPECT_NEAR(static_cast<double>(d.clkErR(0)), -2.5e-6, 1e-18);
    EXPECT_NEAR(static_cast<double>(d.dtR_B(1)), 0.25e-6, 1e-18);

    const short sats[] = {12, 5, 205, 5, 103};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(d.sat(r), sats[r]);
    ASSERT_EQ(d.GetNSat(), 4);
    const short list[] = {5, 12, 103, 205};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.GetSat(i), list[i]);

    EXPECT_DOUBLE_EQ(static_cast<double>(d.C1(0).obs), 21000000.123);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.L1(0).obs), 110000000.456);
    EXPECT_TRUE(d.P2(0).IsNull());  // "*.***"
    EXPECT_DOUBLE_EQ(static_cast<double>(d.D1(0).obs), -1234.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.L2(0).obs), 85000000.789);
    EXPECT_EQ(d.L1(0).lli, 0);
    EXPECT_EQ(d.L1(0).ss, 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.L1(1).obs), -3.25);
    EXPECT_TRUE(d.P2(1).IsNull());
    EXPECT_TRUE(d.D1(1).IsNull());
    EXPECT_TRUE(d.L2(1).IsNull());
    EXPECT_DOUBLE_EQ(static_cast<double>(d.L2(4).obs), 15.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.P2(3).obs), 8.0);

    // Only the listed, stored types have columns; S1 is skipped.
    EXPECT_EQ(d.C1.Length(), 5);
    EXPECT_EQ(d.D1.Length(), 5);
    EXPECT_EQ(d.P1.Length(), 0);
    EXPECT_EQ(d.C2.Length(), 0);
    EXPECT_EQ(d.D2.Length(), 0);
    EXPECT_EQ(d.PC3.Length(), 0);
    EXPECT_FLOAT_EQ(sd->h.GetInterval(), 30.0f);
}

// The interval is the spacing that most consecutive epochs keep, so one
// stray epoch does not set it; a tie goes to the smaller spacing.
TEST(PhsDiffData, IntervalIsTheUsualSpacing) {
    struct Case { std::vector<double> secs; float interval; };
    const Case cases[] = {
        {{0, 30, 60, 75}, 30.0f},                // a stray epoch 15 s after another
        {{0, 30, 60, 61, 90, 120}, 30.0f},       // one 1 s after another: spacings 30 30 1 29 30
        {{0, 30}, 30.0f},
        {{0, 60, 120, 150, 210}, 60.0f},         // 60 60 30 60
        {{0, 60, 90, 150, 180}, 30.0f},          // 60 30 60 30: a tie
        {{0, 1, 3, 6}, 1.0f},                    // all different: the smallest
        {{0, 30.0000001, 60, 90.0000002}, 30.0f},  // rounding noise of the tags is one spacing
        {{45}, 0.0f},                            // one epoch: no spacing
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        auto sd = Load(dir, EpochsAt(c.secs));
        EXPECT_EQ(sd->d.GetNEpoch(), static_cast<long>(c.secs.size()));
        EXPECT_FLOAT_EQ(sd->h.GetInterval(), c.interval) << c.secs.size();
    }
    // Spacing across midnight.
    qtest::TempDir dir;
    auto sd = Load(dir, Header({"C1"}) + Epoch(1, 58849, 86370.0) + Rec(5, {F(1.0)}) +
                            Epoch(1, 58850, 0.0) + Rec(5, {F(1.0)}));
    EXPECT_FLOAT_EQ(sd->h.GetInterval(), 30.0f);
}


TEST(PhsDiffData, BlankLinesBetweenAndAfterEpochsAreNotEpochs) {
    std::string text = Header({"C1"}) + Epoch(1, 58849, 0.0) + Rec(5, {F(1.0)}) + "\n  \n" +
                       Epoch(1, 58849, 30.0) + Rec(7, {F(2.0)}) + "\n\n";
    qtest::TempDir dir;
    auto sd = Load(dir, text);
    EXPECT_EQ(sd->f.nepoch, 2);
    EXPECT_EQ(sd->d.GetNEpoch(), 2);
    EXPECT_EQ(sd->d.GetNObs(), 2);
    EXPECT_FLOAT_EQ(sd->h.GetInterval(), 30.0f);
    EXPECT_EQ(sd->d.sat(1), 7);
    // The last line may also lack its line end.
    text = Header({"C1"}) + Epoch(1, 58849, 0.0) + "  5" + F(3.5);
    auto sd2 = Load(dir, text);
    ASSERT_EQ(sd2->d.GetNObs(), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(sd2->d.C1(0).obs), 3.5);
    // A record line of the full 1022 characters, before a CR LF line end.
    std::string full = "  5" + F(4.5);
    full.resize(1022, ' ');
    auto sd3 = Load(dir, Header({"C1"}) + Epoch(1, 58849, 0.0) + full + "\r\n");
    ASSERT_EQ(sd3->d.GetNObs(), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(sd3->d.C1(0).obs), 4.5);
}

// Structural faults of the records name the file and the line that holds
// them, counted in the file (blank lines too): the header takes lines 1-10.
TEST(PhsDiffData, MalformedRecordsEndTheRunNamingTheLine) {
    struct Case { std::string body; long line; std::string msg; };
    const std::string six = "EPOCH LINE DOES NOT HOLD SIX NUMBERS [NSAT MJD SOD dtR_B clkErB clkErR]";
    const std::string ok = Epoch(1, 58849, 0.0) + Rec(5, {F(1.0)});
    const std::string five = "  1 58849 30.0 0.0 0.0\n";
    const Case cases[] = {
        // Records missing at the end: the epoch line that announces them.
        {ok + Epoch(3, 58849, 30.0) + Rec(5, {F(1.0)}) + Rec(6, {F(1.0)}), 13,
         "ENDS BEFORE ALL ANNOUNCED RECORDS (EPOCH 2)!"},
        {ok + five + Rec(5, {F(1.0)}), 13, six + " (EPOCH 2)!"},
        {ok + "\n  \n" + five + Rec(5, {F(1.0)}), 15, six + " (EPOCH 2)!"},
        {Rec(5, {F(1.0)}), 11, six + " (EPOCH 1)!"},
        {" -1 58849 0.0 0.0 0.0 0.0\n", 11, "EPOCH LINE ANNOUNCES AN INVALID NUMBER OF RECORDS (EPOCH 1)!"},
        {ok + Epoch(1, 58849, 30.0) + "  5" + std::string(1030, ' ') + "\n", 14,
         "LINE LONGER THAN 1022 CHARACTERS (EPOCH 2)!"},
        {ok + Epoch(1, 58849, 30.0) + Rec(5, {F(1.0)}) + std::string(1030, ' ') + "\n", 15,
         "LINE LONGER THAN 1022 CHARACTERS (EPOCH 3)!"},
        // One character over the bound, before a CR LF line end.
        {ok + Epoch(1, 58849, 30.0) + "  5" + std::string(1020, ' ') + "\r\n", 14,
         "LINE LONGER THAN 1022 CHARACTERS (EPOCH 2)!"},
        // Epochs 0, 30, 20 s: the third epoch line.
        {ok + Epoch(1, 58849, 30.0) + Rec(5, {F(1.0)}) + "\n" + Epoch(1, 58849, 20.0) + Rec(5, {F(1.0)}), 16,
         "PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE (eph(i) < eph(i-1))"},
        // An epoch written twice: the second epoch line.
        {ok + ok, 13, "PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE (eph(i) = eph(i-1))"},
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        qtest::RunResult res = qtest::RunChild([&] { Load(dir, Header({"C1"}) + c.body); });
        EXPECT_EQ(res.exitCode, 1) << c.msg;
        EXPECT_EQ(res.err, ErrorFrame("SINGLE DIFFERENCES FILE " + dir.file("sd.txt") + ", LINE " +
                                      std::to_string(c.line) + ": " + c.msg));
    }
    // Difference level other than 1.
    qtest::TempDir dir;
    qtest::RunResult res =
        qtest::RunChild([&] { Load(dir, Header({"C1"}, true, "DIFFERENCE LEVEL:   2\n") + ok); });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.err, ErrorFrame("SINGLE DIFFERENCES FILE WITH DIFFERENCE LEVEL 2 CAN NOT BE READ [" +
                                  dir.file("sd.txt") + "] - ONLY LEVEL 1 IS SUPPORTED!"));
}

TEST(PhsDiffData, SatelliteNumberOutsideTheTableEndsTheRun) {
    // The header takes lines 1-10, the epoch line 11, the record line 12.
    const struct { const char* sat; const char* problem; } cases[] = {
        {"700", "OUT OF RANGE [700]"}, {"999", "OUT OF RANGE [999]"}, {"-21", "OUT OF RANGE [-21]"},
        {" -1", "OUT OF RANGE [-1]"},  {" ab", "NOT A NUMBER [ab]"},  {"5.0", "NOT A NUMBER [5.0]"},
    };
    for (const auto& c : cases)
        ExpectFieldError(Header({"C1"}) + Epoch(1, 58849, 0.0) + c.sat + F(1.0) + "\n", 12,
                         std::string("SATELLITE NUMBER: ") + c.problem);
    // Number 0 (also a blank field) is stored but never listed; 0, 100, 200
    // ... name no satellite, said once per file at the first such line.
    qtest::TempDir dir;
    const std::string noSatellite = Header({"C1"}) + Epoch(3, 58849, 0.0) + Rec(0, {F(1.0)}) + Rec(699, {F(1.0)}) +
                                    "   " + F(2.0) + "\n";
    auto sd = Load(dir, noSatellite);
    EXPECT_EQ(sd->d.sat(0), 0);
    EXPECT_EQ(sd->d.sat(2), 0);
    for (const std::string& text : {noSatellite, Header({"C1"}) + Epoch(2, 58849, 0.0) + Rec(5, {F(1.0)}) +
                                                     Rec(200, {F(1.0)}) + Epoch(1, 58849, 30.0) + Rec(100, {F(1.0)})}) {
        qtest::TempDir d2;
        const qtest::RunResult res = qtest::RunChild([&] { Load(d2, text); });
        EXPECT_EQ(res.exitCode, 0);
        const bool first = text == noSatellite;
        EXPECT_EQ(res.err, qtest::WarningFrame("SINGLE DIFFERENCES FILE " + d2.file("sd.txt") + ", LINE " +
                                               (first ? "12" : "13") + ", SATELLITE NUMBER: NAMES NO SATELLITE - "
                                               "ITS RECORDS ARE NOT USED [" + (first ? "0" : "200") + "]!"));
    }
    // One record per satellite and epoch: a second record of satellite 21 in
    // the second epoch (line 17) ends the run.
    ExpectFieldError(Header({"C1"}) + Epoch(2, 58849, 0.0) + Rec(5, {F(1.0)}) + Rec(21, {F(2.0)}) +
                         Epoch(3, 58849, 30.0) + Rec(21, {F(3.0)}) + Rec(5, {F(4.0)}) + Rec(21, {F(5.0)}),
                     17, "SATELLITE NUMBER: LISTED TWICE IN ONE EPOCH [21]");
    EXPECT_EQ(sd->d.C1(2).obs, 2.0L);
    ASSERT_EQ(sd->d.GetNSat(), 1);
    EXPECT_EQ(sd->d.GetSat(0), 699);
}

TEST(PhsDiffData, RecordFieldsAreWholeNumbersWithinTheirLimits) {
    // Line 12 is the record: C1 (code), L1 (phase), D1 (Doppler) fields.
    const std::string head = Header({"C1", "L1", "D1"}) + Epoch(1, 58849, 0.0);
    const std::string c1 = F(21000000.123), l1 = F(110000000.456), d1 = F(-1234.5);
    struct Case { std::string c1, l1, d1, msg; };
    const Case cases[] = {
        {"          1.#QNAN", l1, d1, "C1: NOT A NUMBER [1.#QNAN]"},
        {"              abc", l1, d1, "C1: NOT A NUMBER [abc]"},
        {"              inf", l1, d1, "C1: NOT A NUMBER [inf]"},
        {c1, "             -nan", d1, "L1: NOT A NUMBER [-nan]"},
        {c1, "   1.5e3 12.0e3  ", d1, "L1: NOT A NUMBER [1.5e3 12.0e3]"},
        {c1, "        0x1p3    ", d1, "L1: NOT A NUMBER [0x1p3]"},
        {"      99999999999", l1, d1, "C1: OUT OF RANGE [99999999999]"},
        {"   -100000000.001", l1, d1, "C1: OUT OF RANGE [-100000000.001]"},
        {c1, "   20000000000.01", d1, "L1: OUT OF RANGE [20000000000.01]"},
        {c1, l1, "       100000.001", "D1: OUT OF RANGE [100000.001]"},
        {c1, l1, "            1e400", "D1: NOT A NUMBER [1e400]"},
        // A NUL character inside a field: the rest of the line is not lost.
        {std::string("       -2\0" "515.716", 17), l1, d1, "C1: NOT A NUMBER [-2\\0515.716]"},
    };
    for (const Case& c : cases) ExpectFieldError(head + "  5" + c.c1 + c.l1 + c.d1 + "\n", 12, c.msg);

    // The limits themselves, a leading '+', absent values in any '*' form
    // and blank fields are read as before.
    qtest::TempDir dir;
    auto sd = Load(dir, Header({"C1", "L1", "D1"}) + Epoch(3, 58849, 0.0) + "  5" + "       +100000000" +
                            "     -20000000000" + "           100000\n" + "  6" + "            *.***" +
                            "           ******" + "                 \n" + "  7" + "        -1.25e+03\r\n");
    ASSERT_EQ(sd->d.GetNObs(), 3);
    EXPECT_EQ(sd->d.C1(0).obs, 1e8L);
    EXPECT_EQ(sd->d.L1(0).obs, -2e10L);
    EXPECT_EQ(sd->d.D1(0).obs, 1e5L);
    EXPECT_TRUE(sd->d.C1(1).IsNull() && sd->d.L1(1).IsNull() && sd->d.D1(1).IsNull());
    EXPECT_EQ(sd->d.C1(2).obs, -1250.0L);
    EXPECT_TRUE(sd->d.L1(2).IsNull());
    // Values are the doubles nearest to the text, as strtod reads them.
    auto v = Load(dir, Header({"C1"}) + Epoch(1, 58849, 0.0) + "  5" + "     21000000.123\n");
    EXPECT_EQ(v->d.C1(0).obs, static_cast<long double>(21000000.123));
}

TEST(PhsDiffData, EpochLineValuesAreCheckedWhereTheyAreRead) {
    // Line 11 is the first epoch line, line 14 the second.
    const std::string rec = Rec(5, {F(1.0)});
    struct Case { std::string line; long lineNo; std::string msg; };
    const Case cases[] = {
        {"  1 58849 -0.5 0.0 0.0 0.0", 11, "SOD: OUT OF RANGE [-0.5]"},
        {"  1 58849 86400.0 0.0 0.0 0.0", 11, "SOD: OUT OF RANGE [86400.0]"},
        {"  1 58849 abc 0.0 0.0 0.0", 11, "SOD: NOT A NUMBER [abc]"},
        {"  1 58849 1.#QNAN 0.0 0.0 0.0", 11, "SOD: NOT A NUMBER [1.#QNAN]"},
        {"  1.5 58849 0.0 0.0 0.0 0.0", 11, "NSAT: NOT A NUMBER [1.5]"},
        {"  1 44243 0.0 0.0 0.0 0.0", 11, "MJD: OUT OF RANGE [44243]"},
        {"  1 88069 0.0 0.0 0.0 0.0", 11, "MJD: OUT OF RANGE [88069]"},
        {"  1 58849 0.0 inf 0.0 0.0", 11, "dtR_B: NOT A NUMBER [inf]"},
        {"  1 58849 0.0 -8.64e10001 0.0 0.0", 11, "dtR_B: NOT A NUMBER [-8.64e10001]"},
        {"  1 58849 0.0 86400000001 0.0 0.0", 11, "dtR_B: OUT OF RANGE [86400000001]"},
        {"  1 58849 0.0 0.0 1000000.5 0.0", 11, "clkErB: OUT OF RANGE [1000000.5]"},
        {"  1 58849 0.0 0.0 0.0 -2e6", 11, "clkErR: OUT OF RANGE [-2e6]"},
    };
    for (const Case& c : cases) ExpectFieldError(Header({"C1"}) + c.line + "\n" + rec, c.lineNo, c.msg);
    // A second epoch after a blank line: the line count goes on.
    ExpectFieldError(Header({"C1"}) + Epoch(1, 58849, 0.0) + rec + "\n" + "  1 58849 30.0 0.0 0.0 nan\n" + rec, 14,
                     "clkErR: NOT A NUMBER [nan]");
    // The limits themselves are read.
    qtest::TempDir dir;
    auto sd = Load(dir, Header({"C1"}) + "  1 44244 0.0 -86400000000 1000000 -1000000\n" + rec +
                            "  1 88068 86399.9999999 +86400000000 -1e6 1e6 trailing text\n" + rec);
    ASSERT_EQ(sd->d.GetNEpoch(), 2);
    EXPECT_EQ(sd->d.GetMJD(1).GetMJDay(), 88068u);
    EXPECT_EQ(sd->d.GetMJD(1).GetSecond(), static_cast<long double>(86399.9999999));
    EXPECT_EQ(sd->d.dtR_B(0), -86400000000.0L * 1e-6L);
    EXPECT_EQ(sd->d.clkErB(0), 1.0L);
    EXPECT_EQ(sd->d.clkErR(1), 1.0L);
}

TEST(PhsDiffData, WithoutObservationsNothingIsRead) {
    qtest::TempDir dir;
    auto sd = Load(dir, Header({"C1", "L1"}, false) + Epoch(1, 58849, 0.0) + Rec(5, {F(1.0), F(2.0)}));
    EXPECT_FALSE(sd->h.HasObservations);
    EXPECT_EQ(sd->d.GetNEpoch(), 0);
    EXPECT_EQ(sd->d.GetNObs(), 0);
    EXPECT_EQ(sd->d.C1.Length(), 0);
    EXPECT_EQ(sd->d.epoch.Length(), 0);
    EXPECT_EQ(sd->d.GetNSat(), 0);
    EXPECT_FALSE(sd->d.HasGPSObs());
}

// n records of satellite a followed by m records of satellite b, one epoch.
// n records of satellite a and m of satellite b, one epoch each.
std::string Mix(int a, int n, int b, int m) {
    std::string s = Header({"C1"});
    for (int i = 0; i < n + m; ++i) s += Epoch(1, 58849, 30.0 * i) + Rec(i < n ? a : b, {F(1.0)});
    return s;
}

TEST(PhsDiffData, SystemTestsNeedMoreThanATenth) {
    qtest::TempDir dir;
    auto tenth = Load(dir, Mix(5, 1, 110, 9));  // GPS exactly 10 %
    EXPECT_FALSE(tenth->d.HasGPSObs());
    EXPECT_TRUE(tenth->d.HasGLONASSObs());
    auto more = Load(dir, Mix(5, 1, 110, 8));  // GPS 1 of 9
    EXPECT_TRUE(more->d.HasGPSObs());
    auto gln = Load(dir, Mix(101, 3, 199, 4));  // GLONASS only
    EXPECT_FALSE(gln->d.HasGPSObs());
    EXPECT_TRUE(gln->d.HasGLONASSObs());
    EXPECT_FALSE(gln->d.HasGALILEOObs());
    auto gal = Load(dir, Mix(211, 2, 305, 3));
    EXPECT_TRUE(gal->d.HasGALILEOObs());
    EXPECT_TRUE(gal->d.HasBDSObs());
    EXPECT_FALSE(gal->d.HasGLONASSObs());
    // Satellite 100 and 200 belong to no system.
    auto edge = Load(dir, Mix(100, 5, 200, 5));
    EXPECT_FALSE(edge->d.HasGPSObs() || edge->d.HasGLONASSObs() || edge->d.HasGALILEOObs());
}

TEST(PhsDiffData, WriterOutputReadsBackToTheSameRecords) {
    std::string text = Header({"C1", "P2", "S1", "L1", "D2", "XX"});
    text += Epoch(2, 58849, 30.5, 0.125, 1.5, -2.5);
    text += Rec(5, {F(21000000.123), Absent(), F(45.0), F(110000000.456), F(-99.5), F(7.0)});
    text += Rec(105, {F(22000000.5), F(22000001.25), Absent(), F(-3.25), Absent()});
    text += Epoch(1, 58849, 60.5, 0.0, 2.0, 3.0);
    text += Rec(207, {F(1.0), F(2.0), F(3.0), F(4.0), F(5.0)});
    qtest::TempDir dir;
    auto a = Load(dir, text);
    std::ostringstream os;
    os << a->h << a->d;
    const std::string out = os.str();
    // Epoch line: count in width 3, day and seconds with 7 decimals, clock
    // terms in microseconds after a blank in width 9.
    EXPECT_NE(out.find("  2 58849    30.5000000 0.1250000 1.5000000 -2.5000000\n"), std::string::npos)
        << out;
    // Record line: satellite in width 3, then 17-character fields.
    EXPECT_NE(out.find("  5     21000000.123            *.***            *.***    110000000.456"
                       "          -99.500            *.***\n"),
              std::string::npos)
        << out;
    auto b = Load(dir, out);
    ASSERT_EQ(b->d.GetNObs(), 3);
    ASSERT_EQ(b->d.GetNEpoch(), 2);
    for (long r = 0; r < 3; ++r) {
        EXPECT_EQ(b->d.sat(r), a->d.sat(r));
        EXPECT_EQ(b->d.C1(r).obs, a->d.C1(r).obs);
        EXPECT_EQ(b->d.P2(r).obs, a->d.P2(r).obs);
        EXPECT_EQ(b->d.L1(r).obs, a->d.L1(r).obs);
        EXPECT_EQ(b->d.D2(r).obs, a->d.D2(r).obs);
    }
    for (long e = 0; e < 2; ++e) {
        EXPECT_TRUE(b->d.GetMJD(e) == a->d.GetMJD(e));
        EXPECT_NEAR(static_cast<double>(b->d.clkErR(e)), static_cast<double>(a->d.clkErR(e)), 1e-15);
        EXPECT_NEAR(static_cast<double>(b->d.dtR_B(e)), static_cast<double>(a->d.dtR_B(e)), 1e-15);
    }
}

}  // namespace
