// End-to-end runs with an ANTEX file of the current style (blocks the type
// table does not name, satellites of other systems) on the equator fixture
// pair, and with damaged values that must end the run framed on the
// standard error also when the report goes to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::Contains;

const char* kIIIF = "GPS SATELLITE TYPE >BLOCK IIIF          < UNDETERMINED - READ AS GPS SATELLITE OF UNKNOWN BLOCK!";
const char* kK2 =
    "GLONASS SATELLITE TYPE >GLONASS-K2          < UNDETERMINED - READ AS GLONASS SATELLITE OF UNKNOWN BLOCK!";

struct AtxRun {
    qtest::TempDir dir;
    std::string sd = dir.write("equ.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string nav = dir.write("equ.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));

    qtest::RunResult With(const std::string& atxText, bool report = false) {
        const std::string atx = dir.write("cur.atx", atxText);
        std::vector<std::string> args = {"-r" + sd, "-eg" + nav, "-csG", "-xKIN", "-lC1", "-pv" + atx};
        if (report) args.push_back("-woreport.txt");
        return qtest::RunQuorel(args, dir.path());
    }
};

std::string Fixture() { return qtest::ReadAll(qtest::DataPath("robust/antex.atx")); }

}  // namespace

TEST(AntexRun, CurrentStyleFileIsUsed) {
    AtxRun run;
    const qtest::RunResult r = run.With(Fixture());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, qtest::WarningFrame(kIIIF) + qtest::WarningFrame(kK2));
    // LEIAR25.R3 LEIT (base): G01 1.5, 0.4, 160.9 mm and G02 0.6, 0.3, 158.5 mm
    // in the file, G02 serving GLONASS and Galileo L2/L7 too.
    EXPECT_TRUE(Contains(r.out, "  GNSS antenna phase center offset    : LEIAR25.R3      LEIT [12345]\n"
                                "     GPS carriers [L1/L2]    [NEU][mm]:    1.50    0.40  160.90 /     0.60    0.30  158.50\n"
                                "     GLONASS carriers [L1/L2][NEU][mm]:    1.50    0.40  160.90 /     0.60    0.30  158.50\n"))
        << r.out;
    // TRM59800.00 NONE (rover): its own R01 and E07 blocks.
    EXPECT_TRUE(Contains(r.out, "  GNSS antenna phase center offset    : TRM59800.00     NONE [67890]\n"
                                "     GPS carriers [L1/L2]    [NEU][mm]:    1.20   -0.50   66.40 /    -0.40    1.10   57.60\n"
                                "     GLONASS carriers [L1/L2][NEU][mm]:    1.00   -0.40   66.00 /    -0.30    1.00   57.00\n"
                                "     GALILEO carriers [L1/L7][NEU][mm]:    1.10   -0.60   66.20 /     0.10    0.40   61.50\n"))
        << r.out;
}

TEST(AntexRun, SatellitesMissingFromTheFileAreWarnedAboutOncePerSatellite) {
    // G02, G09, G14, G21 and G28 have no antenna in the file; each is looked
    // up at the three epochs from both receivers. G05 has its antenna.
    AtxRun run;
    const qtest::RunResult r = run.With(Fixture());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (int sat : {2, 9, 14, 21, 28}) {
        const std::string s = std::to_string(sat);
        EXPECT_EQ(qtest::CountOf(r.out, qtest::WarningFrame("SATELLITE: " + s +
                                                            " NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION "
                                                            "PARAMETERS TO ZERO!")),
                  1u)
            << sat;
        // The report still lists every observation without calibration.
        const std::string line = std::string("    Satellite: ") + (sat < 10 ? "   " : "  ") + s + "    epoch:  60374 ";
        EXPECT_EQ(qtest::CountOf(r.out, line), 6u) << sat;
    }
    EXPECT_EQ(qtest::CountOf(r.out, "Warning"), 5u) << r.out;
    EXPECT_FALSE(Contains(r.out, "SATELLITE: 5 NOT FOUND"));
    // The lookups warn on the standard output only.
    EXPECT_EQ(r.err, qtest::WarningFrame(kIIIF) + qtest::WarningFrame(kK2));
}

TEST(AntexRun, DamagedValuesEndTheRunOnTheStandardError) {
    // The receiver offset that moved the rover 4 km (TRM59800.00 NONE, G01)
    // and the year that reached the calendar's own frame (BLOCK IIR-M).
    struct Case {
        const char *from, *to, *field, *problem;
    };
    const Case cases[] = {
        {"      1.20     -0.50", "4294967296     -0.50", "G01 NORTH", "OUT OF RANGE [4294967296]"},
        {"  2009     8    17", " -2009     8    17", "VALID FROM",
         "NOT A VALID DATE [-2009     8    17     0     0    0.0000000]"},
    };
    for (const Case& c : cases) {
        std::string text = Fixture();
        const std::size_t p = text.find(c.from);
        ASSERT_NE(p, std::string::npos);
        text.replace(p, std::string(c.from).size(), c.to);
        const long line = 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(p), '\n'));
        AtxRun run;
        const qtest::RunResult r = run.With(text, true);
        EXPECT_EQ(r.exitCode, 1) << c.to;
        EXPECT_EQ(r.err, qtest::WarningFrame(kIIIF) + qtest::WarningFrame(kK2) +
                             qtest::ErrorFrame("ANTEX FILE " + run.dir.file("cur.atx") + ", LINE " +
                                               std::to_string(line) + ", " + c.field + ": " + c.problem + "!"))
            << c.to;
        const std::string report = qtest::ReadAll(run.dir.file("report.txt"));
        EXPECT_FALSE(Contains(report, "Error")) << report;
        EXPECT_FALSE(Contains(report, "ymdhms")) << report;
    }
}
