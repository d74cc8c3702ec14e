#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "GNSS/myIono.h"
#include "frames.h"
#include "testutil.h"

namespace {

// One record: day from column 0, seconds from 8, value from 16, RMS from 30,
// rate from 39 and rate RMS from 55.
std::string Rec(long day, double sec, double val, double rms, bool linear = false, double rate = 0,
                double rrms = 0) {
    char b[160];
    std::snprintf(b, sizeof b, "%-5ld   %7.1f %13.4f %8.4f", day, sec, val, rms);
    std::string s = b;
    if (linear) {
        std::snprintf(b, sizeof b, " %15.6f %10.6f", rate, rrms);
        s += b;
    }
    return s + "\n";
}

// The record line with text written over it from column col on.
std::string Put(std::string line, std::size_t col, const std::string& text) {
    line.pop_back();  // '\n'
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    return line.replace(col, text.size(), text) + "\n";
}

const char* const kWarnLinFirst =
    "IONO INDEX SET TO ZERO (0) - INPUT EPOCH PRIOR TO FIRST IONO EPOCH (<900s)";
const char* const kWarnLinLast =
    "IONO INDEX SET TO LAST (neph-1) - INPUT EPOCH LATER THAN LAST IONO EPOCH (>INTERVAL+900s)";
const char* const kWarnEpFirst =
    "IONO INDEX SET TO ZERO (0) - INPUT EPOCH PRIOR TO FIRST IONO EPOCH (<3*INTERVALs)";

// The warning with the first epoch it concerns.
std::string Warning(const char* text, const char* at) {
    return std::string("\n#### Quorel: Warning -> ") + text + " [" + at + "] ####\n     Continuing Quorel ... \n\n";
}

class MyIonoTest : public ::testing::Test {
protected:
    qtest::TempDir dir;
    myIono Read(const std::string& text) {
        myIono m;
        m.SetFile(dir.write("ion.txt", text).c_str());
        m.ReadFile();
        return m;
    }
    // Hourly LINEAR records at 1, 2 and 3 h with values 1, 2, 3 and rates
    // 0.5, 1, -1 per hour; comments and blank lines between them.
    std::string Linear() {
        return "FERWIN IONO - LINEAR MODEL\n# day  sec  value  rms  rate  rms\n" +
               Rec(55000, 3600, 1.0, 0.1, true, 0.5, 0.01) + "\n# comment\n" +
               Rec(55000, 7200, 2.0, 0.1, true, 1.0, 0.01) + "   \n" +
               Rec(55000, 10800, 3.0, 0.1, true, -1.0, 0.01);
    }
    // EPOCH BY EPOCH records every 300 s with values 10, 11, 12.
    std::string Epoch() {
        return "EPOCH BY EPOCH\n" + Rec(55000, 0, 10, 0.1) + "#\n" + Rec(55000, 300, 11, 0.1) +
               Rec(55000, 600, 12, 0.1);
    }
};

TEST_F(MyIonoTest, LinearRecordsAndDelay) {
    myIono m = Read(Linear());
    EXPECT_EQ(m.neph, 3);
    EXPECT_EQ(m.myIonoType, myIonons::LINEAR);
    EXPECT_EQ(m.interval, 3600);
    long double d = -1;
    struct Case { long double sec; long ix; double delay; };
    const Case cases[] = {
        {3000, 0, 1.0 - 600.0 / 3600 * 0.5},  // 600 s before the first record: extrapolated back
        {3600, 0, 1.0},
        {7200, 1, 2.0},                       // a record's own epoch starts its interval
        {9000, 1, 2.5},
        {10800 + 1800, 2, 2.5},               // after the last, within interval + 900 s
    };
    for (const Case& c : cases) {
        m.SetIonoIndex(mjd(55000, c.sec));
        EXPECT_EQ(m.GetIonoIndex(), c.ix) << static_cast<double>(c.sec);
        m.GetIonoDelay(mjd(55000, c.sec), d);
        EXPECT_NEAR(static_cast<double>(d), c.delay, 1e-15) << static_cast<double>(c.sec);
    }
    // Search from a previous index, forwards and backwards.
    m.SetIonoIndex(mjd(55000, 10000), 0);
    EXPECT_EQ(m.GetIonoIndex(), 1);
    m.SetIonoIndex(mjd(55000, 3700), 2);
    EXPECT_EQ(m.GetIonoIndex(), 0);
    m.SetIonoIndex(mjd(55000, 11000), 1);
    EXPECT_EQ(m.GetIonoIndex(), 2);
}

TEST_F(MyIonoTest, LinearWarningsOutsideTheRecords) {
    const std::string text = Linear();
    auto r = qtest::RunChild([&] {
        myIono m = Read(text);
        m.SetIonoIndex(mjd(55000, 3000));          // 600 s before: quiet
        // Every epoch sets the index: each side is said once, at its first epoch.
        for (int k = 0; k < 3; ++k) {
            m.SetIonoIndex(mjd(55000, 2600 - 30 * k));  // 1000 s before and more
            m.SetIonoIndex(mjd(55000, 10800 + 4400));  // within 3600 + 900 s: quiet
            m.SetIonoIndex(mjd(55000, 10800 + 4600 + 30 * k), 2);
        }
        std::printf("%ld\n", m.GetIonoIndex());
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "2\n");
    EXPECT_EQ(r.err, Warning(kWarnLinFirst, "2009-06-18 00:43:20.0") + Warning(kWarnLinLast, "2009-06-18 04:16:40.0"));
}

TEST_F(MyIonoTest, EpochRecordsNearestLaterOnTie) {
    myIono m = Read(Epoch());
    EXPECT_EQ(m.myIonoType, myIonons::EPOCH);
    EXPECT_EQ(m.interval, 300);
    // Observations every 30 s: the nearer record, the later one on a tie,
    // by the full search and by the search from the previous index.
    long prev = -1;
    for (int s = 0; s <= 600; s += 30) {
        const long expect = (s + 150) / 300;
        m.SetIonoIndex(mjd(55000, s));
        EXPECT_EQ(m.GetIonoIndex(), expect) << s;
        if (prev >= 0) {
            m.SetIonoIndex(mjd(55000, s), prev);
            EXPECT_EQ(m.GetIonoIndex(), expect) << s;
        }
        prev = m.GetIonoIndex();
    }
    // Within 0.1 s of a record, and searching backwards with a tie.
    m.SetIonoIndex(mjd(55000, 299.95L), 0);
    EXPECT_EQ(m.GetIonoIndex(), 1);
    m.SetIonoIndex(mjd(55000, 150), 2);
    EXPECT_EQ(m.GetIonoIndex(), 1);
    m.SetIonoIndex(mjd(55000, 140), 2);
    EXPECT_EQ(m.GetIonoIndex(), 0);
    long double d = 0;
    m.GetIonoDelay(mjd(55000, 140), d);
    EXPECT_EQ(d, 10);
}

TEST_F(MyIonoTest, EpochWarningBeyondThreeIntervals) {
    const std::string text = Epoch();
    auto r = qtest::RunChild([&] {
        myIono m = Read(text);
        m.SetIonoIndex(mjd(54999, 86400 - 800));  // 800 s before: quiet
        m.SetIonoIndex(mjd(54999, 86400 - 1000), 0);
        std::printf("%ld\n", m.GetIonoIndex());
    });
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(r.err, Warning(kWarnEpFirst, "2009-06-17 23:43:20.0"));
}

TEST_F(MyIonoTest, SingleRecord) {
    const std::string text = "LINEAR\n" + Rec(55000, 3600, 1.0, 0.1, true, 0.5, 0.01);
    auto r = qtest::RunChild([&] {
        myIono m = Read(text);
        long double d = 0;
        m.SetIonoIndex(mjd(55000, 4200));
        m.GetIonoDelay(mjd(55000, 4200), d);
        std::printf("%ld %.4f %.4f\n", m.neph, static_cast<double>(m.interval), static_cast<double>(d));
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1 0.0000 1.0833\n");
    EXPECT_EQ(r.err, "");
}

// Extrapolated over days (a file of another day, a damaged date), a delay
// leaves the 100 m that every record keeps: the run ends there.
TEST_F(MyIonoTest, ExtrapolationBeyondPlausibleDelaysEndsWithFrame) {
    const std::string text = "LINEAR\n" + Rec(55000, 3600, 1.0, 0.1, true, 0.5, 0.01);
    const std::string path = dir.file("ion.txt");
    auto delayAt = [&](long day) {
        return qtest::RunChild([&] {
            myIono m = Read(text);
            long double d = 0;
            m.SetIonoIndex(mjd(day, 3600));
            m.GetIonoDelay(mjd(day, 3600), d);
            std::printf("%.1f\n", static_cast<double>(d));
        });
    };
    const qtest::RunResult near = delayAt(55008);  // 1 + 192 h x 0.5 m/h
    EXPECT_EQ(near.exitCode, 0);
    EXPECT_EQ(near.out, "97.0\n");
    EXPECT_EQ(near.err, Warning(kWarnLinLast, "2009-06-26 01:00:00.0"));
    const qtest::RunResult far = delayAt(55010);  // 1 + 240 h x 0.5 m/h
    EXPECT_EQ(far.exitCode, 1);
    EXPECT_EQ(far.out, "");
    EXPECT_EQ(far.err, Warning(kWarnLinLast, "2009-06-28 01:00:00.0") +
                           qtest::ErrorFrame("myIONO FILE " + path +
                                             ": DELAY EXTRAPOLATED 240.0 h FROM RECORD 1 OUT OF RANGE [121.0 m]!"));
    const qtest::RunResult before = delayAt(54990);  // 1 - 240 h x 0.5 m/h
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_TRUE(qtest::EndsWith(before.err, qtest::ErrorFrame("myIONO FILE " + path +
                                                              ": DELAY EXTRAPOLATED -240.0 h FROM RECORD 1 OUT OF "
                                                              "RANGE [-119.0 m]!")));
}

// The frames name the file ({file}) and the line that holds the fault.
TEST_F(MyIonoTest, MalformedFilesEndWithErrorFrame) {
    struct Case { std::string text; std::string error; };
    const Case cases[] = {
        {"", "myIONO FILE CAN NOT BE READ [{file}]!"},
        {"SOMETHING ELSE\n" + Rec(55000, 0, 1, 0.1),
         "myIONO FILE {file}, LINE 1: TYPE UNKNOWN - NEITHER \"LINEAR\" NOR \"EPOCH BY EPOCH\"!"},
        {"LINEAR\n# only a comment\n\n", "myIONO FILE {file}: HOLDS NO RECORDS!"},
        {"LINEAR\n" + Rec(55000, 0, 1, 0.1), "myIONO FILE {file}, LINE 2, RATE: NOT A NUMBER []!"},
        {"EPOCH BY EPOCH\n" + Rec(55000, 0, 1, 0.1) + "#\n" + Rec(55000, 0, 2, 0.1),
         "myIONO FILE {file}, LINE 4: EPOCHS NOT INCREASING!"},
        {"EPOCH BY EPOCH\n" + Rec(55000, 300, 1, 0.1) + Rec(55000, 0, 2, 0.1),
         "myIONO FILE {file}, LINE 3: EPOCHS NOT INCREASING!"},
        {"EPOCH BY EPOCH\n55000      300.0\n", "myIONO FILE {file}, LINE 2, VALUE: NOT A NUMBER []!"},
        {"EPOCH BY EPOCH\n55000      300.0         abc    0.1\n",
         "myIONO FILE {file}, LINE 2, VALUE: NOT A NUMBER [abc]!"},
    };
    for (const Case& c : cases) {
        std::string error = c.error;
        if (error.find("{file}") != std::string::npos) error.replace(error.find("{file}"), 6, dir.file("ion.txt"));
        auto r = qtest::RunChild([&] { Read(c.text); });
        EXPECT_EQ(r.exitCode, 1) << error;
        EXPECT_NE(r.err.find("**** Quorel: Error -> " + error + " ****"), std::string::npos) << error << "\n" << r.err;
    }
    // A delay before any record was selected: the matrix frame.
    const std::string text = Epoch();
    auto r = qtest::RunChild([&] {
        myIono m = Read(text);
        long double d = 0;
        m.GetIonoDelay(mjd(55000, 0), d);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("MATRIX::ERROR:"), std::string::npos);
}

// Damaged records: every number fills its field and lies within its limits
// (vertical delay and RMS 100 m, rate and its RMS 100 m/h, a calendar day of
// 1901-2199, a second of the day).
TEST_F(MyIonoTest, DamagedRecordsEndWithFrameNamingLineAndField) {
    const std::string head = "LINEAR\n# day  sec  value  rms  rate  rms\n";
    const std::string good = Rec(55000, 3600, 1.0, 0.1, true, 0.5, 0.01);
    struct Case { std::string record, error; };
    const Case cases[] = {
        {Put(good, 39, "    -99999999999"), "RATE: OUT OF RANGE [-99999999999]"},
        {Rec(55000, 3600, 1.0, 0.1, true, 100.5, 0.01), "RATE: OUT OF RANGE [100.500000]"},
        {Rec(55000, 3600, 100.5, 0.1, true, 0.5, 0.01), "VALUE: OUT OF RANGE [100.5000]"},
        {Rec(55000, 3600, 1.0, -0.1, true, 0.5, 0.01), "RMS: OUT OF RANGE [-0.1000]"},
        {Rec(55000, 86400, 1.0, 0.1, true, 0.5, 0.01), "SECONDS OF DAY: OUT OF RANGE [86400.0]"},
        {Rec(-5, 3600, 1.0, 0.1, true, 0.5, 0.01), "MJD: OUT OF RANGE [-5]"},
        {Put(good, 23, "1.#QNAN"), "VALUE: NOT A NUMBER [1.#QNAN]"},
        {Put(good, 23, "    inf"), "VALUE: NOT A NUMBER [inf]"},
        {Put(good, 0, "55000.5"), "MJD: NOT A NUMBER [55000.5]"},
        {Put(good, 64, "x"), "RATE RMS: NOT A NUMBER [0.01000x]"},
    };
    for (const Case& c : cases) {
        auto r = qtest::RunChild([&] { Read(head + good + c.record); });
        EXPECT_EQ(r.exitCode, 1) << c.record;
        EXPECT_EQ(r.err, qtest::ErrorFrame("myIONO FILE " + dir.file("ion.txt") + ", LINE 4, " + c.error + "!"))
            << c.record;
    }
    // Limits themselves, and more columns after the last number read, are accepted.
    myIono m = Read(head + Rec(55000, 3600, -100, 100, true, -100, 100) + "\n" +
                    Put(Rec(55000, 7200, 100, 0, true, 100, 0), 66, " more text"));
    EXPECT_EQ(m.VAL(1, 1), 100);
    myIono e = Read("EPOCH BY EPOCH\n" + Put(Rec(55000, 0, 10, 0.1), 38, "  0.5 12.0"));
    EXPECT_EQ(e.RMS(0, 0), 0.1L);
}

TEST_F(MyIonoTest, DosLineEndsReadAsUnixOnes) {
    std::string dos;
    for (char c : Linear()) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    myIono a = Read(Linear());
    myIono b = Read(dos);
    ASSERT_EQ(b.neph, 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(a.VAL(i, k), b.VAL(i, k));
            EXPECT_EQ(a.RMS(i, k), b.RMS(i, k));
        }
}

// The small valid file that the robustness test mutates: hourly LINEAR records.
TEST(MyIonoRobustFixture, Reads) {
    myIono m;
    m.SetFile(qtest::DataPath("robust/ferwin.ion").c_str());
    m.ReadFile();
    EXPECT_EQ(m.neph, 5);
    EXPECT_EQ(m.interval, 3600);
    const mjd t(60374, 45000);
    m.SetIonoIndex(t);
    long double d = 0;
    m.GetIonoDelay(t, d);
    EXPECT_NEAR(static_cast<double>(d), 2.5312 + 0.5 * 0.3612, 1e-15);
}

}  // namespace
