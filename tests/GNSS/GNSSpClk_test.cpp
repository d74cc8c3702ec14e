#include "GNSS/GNSSpClk.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

const int kMjd = 55378;  // 2010-07-01

mjd At(int h, int mi, long double s) { return mjd(kMjd, h * 3600 + mi * 60 + s); }

std::string Header(const std::vector<std::string>& ids, const char* version = "     3.00") {
    std::string t = std::string(version) + "           C                                       RINEX VERSION / TYPE\n";
    t += "CCLOCK              IGSACC @ NOAA NGS                       PGM / RUN BY / DATE \n";
    t += "     2    AR    AS                                          # / TYPES OF DATA   \n";
    char buf[100];
    std::snprintf(buf, sizeof buf, "%6d%54s# OF SOLN SATS      \n", static_cast<int>(ids.size()), "");
    t += buf;
    for (size_t k = 0; k < ids.size(); k += 15) {
        std::string l;
        for (size_t j = k; j < k + 15 && j < ids.size(); ++j) l += ids[j] + " ";
        l.resize(60, ' ');
        t += l + "PRN LIST            \n";
    }
    t += "G                   igs05_1585.atx                          SYS / PCVS APPLIED  \n";
    t += "                                                            END OF HEADER       \n";
    return t;
}

// AS record in the version 3.00 layout (name of 4 characters).
std::string AS(const std::string& id, const mjd& t, long double v, int nameWidth = 4) {
    ymdhms d = mjd2ymdhms(t);
    char buf[160];
    std::snprintf(buf, sizeof buf, "AS %-*s %4d %02d %02d %02d %02d %9.6f  2   %19.12e  1.5e-11\n", nameWidth,
                  id.c_str(), d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(),
                  static_cast<double>(d.GetSecond()), static_cast<double>(v));
    return buf;
}

// Cubic clock of the minutes x from 09:45 [s]; exact in the printed digits.
long double Cubic(long double x) { return 1.25e-4L + 2e-9L * x + 3e-12L * x * x - 1e-14L * x * x * x; }
long double CubicAt(const mjd& t) { return Cubic((t - At(9, 45, 0)) / 60.0L); }

// Epochs 09:45 + 5 min * k, k < n; optional extra epoch after a gap.
std::vector<mjd> Epochs(int n) {
    std::vector<mjd> e;
    for (int k = 0; k < n; ++k) e.push_back(At(9, 45 + 5 * k, 0));
    return e;
}

std::string File(const std::vector<std::string>& ids, const std::vector<mjd>& ep,
                 const std::function<std::string(int k, const mjd& t)>& records) {
    std::string t = Header(ids);
    for (size_t k = 0; k < ep.size(); ++k) {
        t += "AR ALGO " + AS("G01", ep[k], 1e-6L).substr(8);  // a station record between
        t += records(static_cast<int>(k), ep[k]);
    }
    return t;
}

class ClkTest : public ::testing::Test {
protected:
    qtest::TempDir dir;
    GNSSpClk clk;
    void Load(const std::string& text) {
        clk.SetFile(dir.write("c.clk", text).c_str());
        clk.ReadFile();
    }
};

TEST_F(ClkTest, ReadsHeaderListAndRecords) {
    std::vector<std::string> ids = {"G01", "R05", "E11", "C20", "J01", "S20", "G20", "G03", "G04",
                                    "G05", "G06", "G07", "G08", "G09", "G10", "G11", "G12"};
    Load(File(ids, Epochs(6), [](int k, const mjd& t) {
        // S20 belongs to no numbered system: its value must not reach GPS 20
        return AS("G20", t, 2e-5L + k * 1e-9L) + AS("S20", t, -7e-4L) + AS("R05", t, -3.5e-5L) +
               AS("G31", t, 1e-3L);
    }));
    EXPECT_EQ(clk.type, 'C');
    EXPECT_FLOAT_EQ(clk.version, 3.0f);
    EXPECT_EQ(clk.GetNSatList(), 17);
    EXPECT_EQ(clk.GetNEpoch(), 6);
    const short expect[] = {1, 105, 211, 320, 501, -1, 20, 3};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(clk.satList(k), expect[k]) << ids[k];
    EXPECT_EQ(clk.satList(16), 12);
    EXPECT_EQ(clk.satIx(105), 1);
    EXPECT_EQ(clk.satIx(20), 6);
    EXPECT_EQ(clk.satIx(31), -1);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.interval), 300.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.intervalUnit), 5.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.Lfact[0]), -750.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.Lfact[3]), 750.0);
    EXPECT_EQ(clk.epoch(2), At(9, 55, 0));
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.SatClk(3, 6)), 2.0e-5 + 3e-9);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.SatClk(3, 1)), -3.5e-5);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.SatClk(3, 0)), 999.999);  // G01 has no records
}

TEST_F(ClkTest, CubicIsReproducedAndNodesReturnTheirValues) {
    Load(File({"G07"}, Epochs(8), [](int, const mjd& t) { return AS("G07", t, CubicAt(t)); }));
    const short prn = 7;
    long double dt = 0;
    // 10:02:30 with the index at 10:00: window 09:55 .. 10:10, x = 7.5 min
    clk.SetEpochIndex(At(10, 2, 30));
    EXPECT_EQ(clk.GetEpochIx(), 3);
    clk.GetSatelliteClock(prn, At(10, 2, 30), dt);
    EXPECT_TRUE(clk.DTisOK);
    EXPECT_EQ(clk.IxI[0], 2);
    EXPECT_EQ(clk.IxI[3], 5);
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.DX), 7.5);
    EXPECT_NEAR(static_cast<double>(dt), static_cast<double>(CubicAt(At(10, 2, 30))), 1e-18);
    // first and last windows, and on the nodes
    for (const mjd& t : {At(9, 45, 0), At(9, 46, 12.5), At(10, 15, 0), At(10, 17, 59), At(10, 20, 0)}) {
        clk.SetEpochIndex(t);
        clk.GetSatelliteClock(prn, t, dt);
        EXPECT_TRUE(clk.DTisOK);
        EXPECT_NEAR(static_cast<double>(dt), static_cast<double>(CubicAt(t)), 1e-18) << t.GetSecond();
    }
}

TEST_F(ClkTest, GapInTheEpochsKeepsTheTrueNodes) {
    // last spacing 600 s, the others 300 s
    std::vector<mjd> ep = Epochs(6);
    ep.push_back(At(10, 20, 0));
    Load(File({"G07"}, ep, [](int, const mjd& t) { return AS("G07", t, CubicAt(t)); }));
    EXPECT_DOUBLE_EQ(static_cast<double>(clk.interval), 300.0);
    long double dt = 0;
    const mjd t = At(10, 13, 0);
    clk.SetEpochIndex(t);
    clk.GetSatelliteClock(7, t, dt);
    EXPECT_TRUE(clk.DTisOK);
    EXPECT_NEAR(static_cast<double>(dt), static_cast<double>(CubicAt(t)), 1e-18);
}

TEST_F(ClkTest, EpochIndexFullAndHinted) {
    Load(File({"G07"}, Epochs(8), [](int, const mjd& t) { return AS("G07", t, CubicAt(t)); }));
    // 09:45 .. 10:20, indices 0 .. 7
    struct Case {
        mjd t;
        long hint;
        long full, hinted;
    };
    const Case cases[] = {
        {At(10, 17, 0), 3, 6, 6},   // forward walk from 10:00 to 10:15
        {At(9, 50, 0), 6, 1, 1},    // backward walk, on a node
        {At(10, 2, 0), 3, 3, 3},    // inside the hinted interval
        {At(10, 20, 0), 2, 7, 7},   // the last epoch itself
        {At(10, 21, 0), 2, 6, 7},   // after the last epoch
        {At(9, 44, 0), 5, 0, 0},    // before the first epoch
        {At(10, 7, 0), 999, 4, 4},  // hint out of range
        {At(10, 7, 0), -3, 4, 4},
    };
    for (const Case& c : cases) {
        clk.SetEpochIndex(c.t);
        EXPECT_EQ(clk.GetEpochIx(), c.full) << c.t.GetSecond();
        clk.SetEpochIndex(c.t, c.hint);
        EXPECT_EQ(clk.GetEpochIx(), c.hinted) << c.t.GetSecond();
    }
}

TEST_F(ClkTest, EpochOutsideTheFileWarnsOncePerSatelliteAndSide) {
    // 09:45 .. 10:20; E11 listed, R05 listed without records, G09 not listed.
    Load(File({"G07", "E11", "R05"}, Epochs(8),
              [](int, const mjd& t) { return AS("G07", t, CubicAt(t)) + AS("E11", t, CubicAt(t)); }));
    const auto warn = [](const char* side, const char* at) {
        return std::string("\n#### Quorel: Warning -> RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL ") +
               side + " [" + at + "] ####\n     Continuing Quorel ... \n\n";
    };
    const qtest::RunResult r = qtest::RunChild([&] {
        long double dt = 0;
        const auto ask = [&](const mjd& t) {
            for (short prn : {7, 9, 105, 211}) clk.GetSatelliteClock(prn, t, dt);
        };
        clk.SetEpochIndex(At(9, 40, 0));  // 300 s before: no warning
        ask(At(9, 40, 0));
        // Every epoch of every iteration sets the index anew and asks the
        // satellites again.
        for (int iter = 0; iter < 3; ++iter) {
            clk.SetEpochIndex(At(9, 39, 59));  // 301 s before
            ask(At(9, 39, 59));
            clk.SetEpochIndex(At(9, 39, 30), clk.GetEpochIx());
            ask(At(9, 39, 30));
            clk.SetEpochIndex(At(10, 0, 0), clk.GetEpochIx());  // inside
            ask(At(10, 0, 0));
            clk.SetEpochIndex(At(10, 26, 0), clk.GetEpochIx());
            ask(At(10, 26, 0));
        }
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, warn("(<-300s)", "G07 2010-07-01 09:39:59.0") + warn("(<-300s)", "R05 2010-07-01 09:39:59.0") +
                         warn("(<-300s)", "E11 2010-07-01 09:39:59.0") + warn("(>300s)", "G07 2010-07-01 10:26:00.0") +
                         warn("(>300s)", "R05 2010-07-01 10:26:00.0") + warn("(>300s)", "E11 2010-07-01 10:26:00.0"));
}

TEST_F(ClkTest, EpochBeyondTheToleranceHasNoClock) {
    // 09:45 .. 10:20: within 300 s of either end the cubic of the end window
    // serves, beyond it there is no clock.
    Load(File({"G07"}, Epochs(8), [](int, const mjd& t) { return AS("G07", t, CubicAt(t)); }));
    const struct {
        mjd t;
        bool ok;
    } cases[] = {{At(9, 40, 0), true}, {At(10, 25, 0), true}, {At(9, 39, 59), false}, {At(10, 25, 1), false},
                 {At(23, 0, 0), false}};
    const qtest::RunResult r = qtest::RunChild([&] {
        bool all = true;
        for (const auto& c : cases) {
            long double dt = 7.0L;
            all = all && clk.Serves(c.t) == c.ok;
            clk.SetEpochIndex(c.t);
            clk.GetSatelliteClock(7, c.t, dt);
            all = all && clk.DTisOK == c.ok && (c.ok ? std::fabs(dt - CubicAt(c.t)) < 1e-15L : dt == 7.0L);
            clk.SetEpochIndex(c.t, 3);
            clk.GetSatelliteClock(7, c.t, dt);
            all = all && clk.DTisOK == c.ok;
        }
        std::exit(all ? 0 : 3);
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ClkTest, MissingValuesAndUnknownSatellites) {
    // G08 has no record at 10:00 (index 3)
    Load(File({"G07", "G08"}, Epochs(8), [](int k, const mjd& t) {
        return AS("G07", t, CubicAt(t)) + (k == 3 ? "" : AS("G08", t, CubicAt(t)));
    }));
    long double dt = 12.0L;
    clk.SetEpochIndex(At(9, 56, 0));  // window 09:50 .. 10:05
    clk.GetSatelliteClock(8, At(9, 56, 0), dt);
    EXPECT_FALSE(clk.DTisOK);
    EXPECT_EQ(dt, 12.0L);
    clk.SetEpochIndex(At(10, 12, 0));  // window 10:05 .. 10:20
    clk.GetSatelliteClock(8, At(10, 12, 0), dt);
    EXPECT_TRUE(clk.DTisOK);
    for (short prn : {9, 207, -5, 700, 32000}) {
        dt = 12.0L;
        clk.GetSatelliteClock(prn, At(10, 12, 0), dt);
        EXPECT_FALSE(clk.DTisOK) << prn;
        EXPECT_EQ(dt, 12.0L);
    }
}

// Memory follows the records, not epochs x listed satellites: 999 listed
// satellites and 40,000 epochs of 30 s with one record each read in 256 MB
// of address space (a table of every epoch and listed satellite would take
// 640 MB), and the records interpolate.
TEST(ClkMemory, ManyListedSatellitesAndEpochsWithFewRecords) {
    std::vector<std::string> ids;
    for (char sys : {'G', 'R', 'E', 'C', 'J'})
        for (int n = 1; n <= 99; ++n) ids.push_back(sys + std::string(n < 10 ? "0" : "") + std::to_string(n));
    for (char sys : {'S', 'I', 'L', 'H', 'K', 'M'})
        for (int n = 1; n <= 99 && ids.size() < 999; ++n)
            ids.push_back(sys + std::string(n < 10 ? "0" : "") + std::to_string(n));
    const int nEpochs = 40000;
    std::vector<mjd> ep;
    for (int k = 0; k < nEpochs; ++k) {
        mjd t = At(0, 0, 0);
        t += 30.0L * k;
        ep.push_back(t);
    }
    std::string text = Header(ids);
    for (int k = 0; k < nEpochs; ++k) text += AS("G07", ep[k], 1e-5L + 1e-12L * k);
    qtest::TempDir dir;
    const std::string path = dir.write("many.clk", text);
    const qtest::RunResult r = qtest::RunChild([&] {
        if (!qtest::kAddressSanitizer) {  // it reserves more address space than any such limit
            const rlimit lim{std::size_t{256} << 20, std::size_t{256} << 20};
            setrlimit(RLIMIT_AS, &lim);
        }
        GNSSpClk clk;
        clk.SetFile(path.c_str());
        clk.ReadFile();
        mjd t = ep[20000];
        t += 45.0L;
        long double dt = 0;
        clk.SetEpochIndex(t);
        clk.GetSatelliteClock(7, t, dt);
        std::printf("%d %ld %d %.3Lf\n", clk.GetNSatList(), clk.GetNEpoch(), clk.DTisOK ? 1 : 0,
                    (dt - 1e-5L) * 1e12L);
        clk.GetSatelliteClock(1, t, dt);
        std::printf("%d\n", clk.DTisOK ? 1 : 0);
    });
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // 45 s after epoch 20000: 20001.5 ps above 10 us; G01 has no record
    EXPECT_EQ(r.out, "999 40000 1 20001.500\n0\n");
}

TEST_F(ClkTest, Version304NameField) {
    std::string t = Header({"G07"}, "     3.04");
    for (const mjd& e : Epochs(5)) t += AS("G07", e, CubicAt(e), 9);
    Load(t);
    EXPECT_EQ(clk.GetNEpoch(), 5);
    long double dt = 0;
    clk.SetEpochIndex(At(9, 52, 0));
    clk.GetSatelliteClock(7, At(9, 52, 0), dt);
    EXPECT_NEAR(static_cast<double>(dt), static_cast<double>(CubicAt(At(9, 52, 0))), 1e-18);
}

TEST(ClkErrors, MalformedFilesGiveFrames) {
    // A field's message reads "RINEX CLOCK FILE <path>, LINE <line>,
    // <message>!", a message of the file's structure "RINEX CLOCK FILE
    // <path>, LINE <line>: <message>" (line 0: no line); the header of one
    // satellite has 7 lines.
    struct Case {
        const char* name;
        std::string text;
        const char* message;
        long line;
        bool field = true;
    };
    const std::vector<mjd> ep = Epochs(5);
    auto body = [&](const std::vector<mjd>& e) {
        std::string t;
        for (const mjd& x : e) t += AS("G07", x, 1e-4L);
        return t;
    };
    // the five records with the text at column c of record k replaced
    auto changed = [&](int k, std::size_t c, const std::string& text) {
        std::string t = body(ep);
        std::size_t p = 0;
        for (int i = 0; i < k; ++i) p = t.find('\n', p) + 1;
        return Header({"G07"}) + t.replace(p + c, text.size(), text);
    };
    std::string notC = Header({"G07"});
    notC[20] = 'O';
    std::string badClock = Header({"G07"}) + body(ep);
    badClock.replace(badClock.rfind("1.000000000000e-04"), 18, "1.0000000000x0e-04");
    std::string badList = Header({"G07"}) + body(ep);
    badList.replace(badList.find("G07 "), 4, "G00 ");
    std::string badCount = Header({"G07"}) + body(ep);
    badCount.replace(badCount.find("     1"), 6, "   abc");
    const Case cases[] = {
        {"type", notC + body(ep), "RINEX CLOCK FILE IS NOT IN RINEX CLOCK FORMAT - RINEX TYPE IS NOT 'C'", 1, false},
        {"no end of header", Header({"G07"}).substr(0, 300), "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER)", 0,
         false},
        {"empty file", "", "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER)", 0, false},
        {"epoch again later", Header({"G07"}) + body({ep[0], ep[1], ep[2], ep[1], ep[3]}),
         "EPOCHS DO NOT INCREASE (RECORD LINE 4)", 11, false},
        {"decreasing epoch", Header({"G07"}) + body({ep[0], ep[2], ep[1], ep[3]}),
         "EPOCHS DO NOT INCREASE (RECORD LINE 3)", 10, false},
        {"three epochs", Header({"G07"}) + body({ep[0], ep[1], ep[2]}),
         "3 SATELLITE CLOCK EPOCHS, AT LEAST 4 ARE NEEDED", 0, false},
        {"bad clock", badClock, "CLOCK BIAS: NOT A NUMBER [1.0000000000x0e-04]", 12},
        {"non-finite clock", changed(2, 40, "                nan"), "CLOCK BIAS: NOT A NUMBER [nan]", 10},
        {"bad month", changed(0, 13, "13"), "EPOCH: NOT A VALID DATE [2010 13 01 09 45  0.000000]", 8},
        {"second 60", changed(1, 22, "49 60.000000"), "EPOCH: NOT A VALID DATE [2010 07 01 09 49 60.000000]", 9},
        {"negative year", changed(3, 8, "-201"), "EPOCH: NOT A VALID DATE [-201 07 01 10 00  0.000000]", 11},
        {"satellite 00", changed(4, 3, "G00"), "SATELLITE: OUT OF RANGE [00]", 12},
        {"letter in the satellite", changed(4, 3, "G0x"), "SATELLITE: NOT A NUMBER [0x]", 12},
        {"satellite 00 in the list", badList, "PRN LIST: OUT OF RANGE [00]", 5},
        {"letters in the count", badCount, "# OF SOLN SATS: NOT A NUMBER [abc]", 4},
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        const std::string path = dir.write("bad.clk", c.text);
        const qtest::RunResult r = qtest::RunChild([&] {
            GNSSpClk k;
            k.SetFile(path.c_str());
            k.ReadFile();
        });
        const std::string where = "RINEX CLOCK FILE " + path + (c.line > 0 ? ", LINE " + std::to_string(c.line) : "");
        const std::string msg = c.field ? where + ", " + c.message + "!" : where + ": " + c.message;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.err, qtest::ErrorFrame(msg)) << c.name;
    }
    const qtest::RunResult r = qtest::RunChild([] {
        GNSSpClk k;
        k.SetFile("/nonexistent/c.clk");
        k.ReadFile();
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("RINEX CLOCK FILE CAN NOT BE OPENED"), std::string::npos);
}

TEST(ClkRobust, TheSmallValidFixtureReadsAndInterpolates) {
    // robust/clock.clk: G05, R07, E11 every 5 min from 2024-06-24 00:00,
    // each a straight line (G05 1.25e-4 s + 2e-10 s per minute, R07 -4.5e-5 s
    // - 1e-10 s per minute), with station records between.
    const std::string path = qtest::DataPath("robust/clock.clk");
    const qtest::RunResult r = qtest::RunChild([&] {
        GNSSpClk k;
        k.SetFile(path.c_str());
        k.ReadFile();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out + r.err, "");
    GNSSpClk k;
    k.SetFile(path.c_str());
    k.ReadFile();
    EXPECT_EQ(k.GetNEpoch(), 7);
    EXPECT_EQ(k.GetNSatList(), 3);
    const mjd t(60485, 750.0L);  // 00:12:30
    long double dt = 0;
    k.SetEpochIndex(t);
    k.GetSatelliteClock(5, t, dt);
    ASSERT_TRUE(k.DTisOK);
    EXPECT_NEAR(static_cast<double>(dt), 1.250025e-4, 1e-17);
    k.GetSatelliteClock(107, t, dt);
    ASSERT_TRUE(k.DTisOK);
    EXPECT_NEAR(static_cast<double>(dt), -4.500125e-5, 1e-17);
}

TEST_F(ClkTest, ImplausibleBiasesAreLeftOutWithOneWarningPerSatellite) {
    // G07 has 0.5 s at 09:55 and 10:00 (lines 15 and 18: 7 header lines,
    // then a station record, G07 and G08 per epoch); G08 stays in range.
    const std::string text = File({"G07", "G08"}, Epochs(8), [](int k, const mjd& t) {
        return AS("G07", t, k == 2 || k == 3 ? 0.5L : CubicAt(t)) + AS("G08", t, CubicAt(t));
    });
    const std::string path = dir.write("c.clk", text);
    const qtest::RunResult r = qtest::RunChild([&] {
        clk.SetFile(path.c_str());
        clk.ReadFile();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, qtest::WarningFrame("RINEX CLOCK FILE " + path + ", LINE 15, CLOCK BIAS OF G07: OUT OF RANGE, " +
                                         "LEFT OUT (NO FURTHER WARNING FOR THIS SATELLITE)!"));
    testing::internal::CaptureStderr();
    clk.SetFile(path.c_str());
    clk.ReadFile();
    testing::internal::GetCapturedStderr();
    long double dt = 0;
    clk.SetEpochIndex(At(9, 56, 0));  // window 09:50 .. 10:05
    clk.GetSatelliteClock(7, At(9, 56, 0), dt);
    EXPECT_FALSE(clk.DTisOK);
    clk.GetSatelliteClock(8, At(9, 56, 0), dt);
    EXPECT_TRUE(clk.DTisOK);
    EXPECT_NEAR(static_cast<double>(dt), static_cast<double>(CubicAt(At(9, 56, 0))), 1e-18);
}

}  // namespace
