// End-to-end runs of the reading and pre-processing steps on the fixture
// pair: a base on the equator at longitude 0 and a rover 0.1 degree east
// (11131.9434 m along Y, 9.7145 m shorter in X), six GPS satellites.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::RunQuorel;
using qtest::RunResult;

using qtest::Contains;
using qtest::EndsWith;
using qtest::ErrorFrame;
using qtest::WarningFrame;

struct Files {
    qtest::TempDir dir;
    std::string sdText = qtest::ReadAll(qtest::DataPath("inputs_equator.sdf"));
    std::string sd = dir.write("equ.sdf", sdText);
    std::string nav = dir.write("equ.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    std::string glnNav = dir.write("equ.24g", qtest::ReadAll(qtest::DataPath("inputs_glonass.24g")));
};

TEST(Inputs, ReceiversPositionsBaselineAndClockScreening)
{
    Files f;
    const RunResult r = RunQuorel({"-r" + f.sd, "-eg" + f.nav, "-csG", "-xKIN", "-lC1"}, f.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(Contains(r.err, "Error"));
    const std::string& o = r.out;
    EXPECT_TRUE(Contains(o, "GETTING BASE AND ROVER RECEIVER PROPERTIES:\n"
                            "===========================================\n\n"
                            "  MARKER NAME / MARKER NUMBER         : BASE - EQU0 / 10001M001     ROVER: EQU1 / 10002M001\n"
                            "  GNSS antenna type                   : BASE - LEIAR25.R3      LEIT     ROVER: TRM59800.00   "
                            "  NONE\n"
                            "  GNSS receiver type                  : BASE - LEICA GR30     ROVER: TRIMBLE NETR9\n\n"
                            "  GNSS observation data interval      :   0: 1: 0.0  [60.0 s]\n"))
        << o;
    // Markers from the header; the rover at 0.1 degree (6') east.
    EXPECT_TRUE(Contains(o, "  A-priori station coordinates        :\n  -------------------------------------\n"
                            "              CARTESIAN COORDINATES   : \n"
                            "                               EQU0   :     6378137.0000          0.0000          0.0000\n"
                            "                               EQU1   :     6378127.2855      11131.9434          0.0000\n"));
    EXPECT_TRUE(Contains(o, "                               EQU1   :    0  0  0.00000   0  6  0.00000"));
    // Baseline: (-9.7145, 11131.9434, 0), length sqrt(9.7145^2 + 11131.9434^2).
    EXPECT_TRUE(Contains(o, "  A-priori BASELINE components        :\n  -------------------------------------\n"
                            "        Physical stabilization        :          -9.7145      11131.9434          0.0000\n"
                            "       Antenna reference point        :          -9.7145      11131.9434          0.0000\n\n"
                            "  A-priori BASELINE length            :\n  -------------------------------------\n"
                            "        Physical stabilization        :       11131.9476 m\n"
                            "       Antenna reference point        :       11131.9476 m\n\n"));
    // Unit vector (cos 0.1 deg, sin 0.1 deg, 0) with 10 decimals.
    EXPECT_TRUE(Contains(o, "                               EQU1   :     0.9999984769    0.0017453284    0.0000000000\n"
                            "         RECEIVER DISTANCE FROM ORIGIN: \n"
                            "                               EQU0   :    6378137.0 m \n"
                            "                               EQU1   :    6378137.0 m \n\n\n"));
    EXPECT_TRUE(Contains(o, "MODELING GNSS BIASES:\n=====================\n\n  Relativistic path range effect\n"
                            "  Elevation dependent observation weighting\n\n\n"));
    // Every epoch has all six satellites above the mask at both receivers.
    EXPECT_TRUE(Contains(o, "Epoch-by-epoch screening:\n-------------------------\n\n"
                            "  # of ALL EPOCHS IN RINEX FILE:                  3\n"
                            "    # of GPS EPOCHS            :                  3\n"
                            "    # of ALL GNSS OK EPOCHS    :                  3\n"
                            "  # of EXCEEDED F VALUES :          0\n"
                            "  # of ESTIMATED OUTLIERS:          0\n\n"));
}

TEST(Inputs, NoSystemWithDataEndsTheRun)
{
    // GLONASS asked for, but the file holds GPS only.
    Files f;
    const RunResult r = RunQuorel({"-r" + f.sd, "-er" + f.glnNav, "-csR", "-xKIN", "-lC1"}, f.dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(EndsWith(r.err, WarningFrame("NO OR NOT ENOUGH GLONASS DATA IN SINGLE DIFFERENCES FILE - NOT USING "
                                             "GLONASS OBSERVATIONS IN PROCESSING!") +
                                    ErrorFrame("SINGLE DIFFERENCES FILE " + f.sd +
                                               ": NO OR NOT ENOUGH GNSS (G|R|E) DATA IN RINEX FILE - PROBLEMATIC "
                                               "RINEX FILE!")))
        << r.err;
    EXPECT_FALSE(Contains(r.out, "PREPROCESSING OF PHASE/CODE GNSS DATA:"));
}

TEST(Inputs, MarkerWithoutPositionEndsTheRun)
{
    Files f;
    std::string text = f.sdText;
    const std::string::size_type p = text.find("XYZ POSITION    :");
    ASSERT_NE(p, std::string::npos);
    // Rover position zero: X, Y and Z fields from column 61 on.
    const std::string::size_type e = text.find('\n', p);
    text.replace(p + 61, e - (p + 61), "        0.0000        0.0000        0.0000");
    const std::string sd = f.dir.write("zero.sdf", text);
    const RunResult r = RunQuorel({"-r" + sd, "-eg" + f.nav, "-csG", "-xKIN", "-lC1"}, f.dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("SINGLE DIFFERENCES FILE " + sd +
                                ": ROVER STATION EQU1 HAS NO A-PRIORI POSITION (NO XYZ POSITION IN SINGLE "
                                "DIFFERENCES FILE AND NO APRIORI COORDINATE FILE ENTRY)!"));
    EXPECT_FALSE(Contains(r.out, "MODELING GNSS BIASES:"));
}

// The text of a navigation fixture with its version (columns 1-9 of the
// first line) written as version.
std::string WithVersion(const std::string& fixture, const char* version)
{
    char field[16];
    std::snprintf(field, sizeof field, "%9s", version);
    return qtest::ReadAll(qtest::DataPath(fixture)).replace(0, 9, field);
}

TEST(Inputs, NavigationReadersTakeRinex2Only)
{
    // The synthetic constellation's run, each reader in turn given a copy
    // of its fixture with another version.
    struct Reader {
        const char* option;
        const char* fixture;
        const char* kind;
    };
    const Reader readers[] = {{"-eg", "robust/synth.24n", "NAVIGATION FILE"},
                              {"-er", "robust/synth.24g", "NAVIGATION FILE"},
                              {"-ee", "robust/synth.24l", "NAVIGATION FILE"},
                              {"-ik", "robust/klobuchar.nav", "KLOBUCHAR NAVIGATION FILE"}};
    for (const Reader& rd : readers) {
        for (const char* version : {"3.04", "2.11", "2.10"}) {
            qtest::TempDir dir;
            const std::string file = dir.write("nav.rnx", WithVersion(rd.fixture, version));
            std::vector<std::string> args = {"-r" + qtest::DataPath("robust/synth.sdf"), "-csG,R,E", "-lC1,L1", "-xSTA"};
            for (const Reader& other : readers) {
                if (&other == &rd)
                    args.push_back(other.option + file);
                else if (other.option != std::string("-ik"))
                    args.push_back(other.option + qtest::DataPath(other.fixture));
            }
            const RunResult r = RunQuorel(args, dir.path());
            if (version[0] == '2') {
                EXPECT_EQ(r.exitCode, 0) << rd.option << " " << version << r.err;
                continue;
            }
            EXPECT_EQ(r.exitCode, 1) << rd.option;
            EXPECT_TRUE(EndsWith(r.err, ErrorFrame(std::string(rd.kind) + " " + file +
                                                   ", LINE 1, RINEX VERSION (COLUMNS 1-9): NOT A RINEX 2 VERSION "
                                                   "[3.04]!")))
                << rd.option << r.err;
        }
    }
}

TEST(Inputs, KlobucharFileInTheProgramsFrames)
{
    Files f;
    const std::string text = qtest::ReadAll(qtest::DataPath("robust/klobuchar.nav"));
    const std::size_t end = text.find("END OF HEADER");
    ASSERT_NE(end, std::string::npos);
    const std::size_t line = text.rfind('\n', end) + 1;
    std::string odd = text;
    odd.insert(line, std::string(60, ' ') + "ODD LABEL\n");
    const std::string oddFile = f.dir.write("odd.24n", odd);
    const std::vector<std::string> base = {"-r" + f.sd, "-eg" + f.nav, "-csG", "-xKIN", "-lC1"};

    // The unknown label warns once, on the standard error.
    std::vector<std::string> args = base;
    args.push_back("-ik" + oddFile);
    RunResult r = RunQuorel(args, f.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "\n#### IonKlobuchar: Warning -> ODD LABEL -> UNKNOWN HEADER LABEL ####\n"
                     "     Continuing IonKlobuchar ... \n\n");
    EXPECT_FALSE(Contains(r.out, "IonKlobuchar"));

    // An observation file given as Klobuchar file ends the run naming it.
    std::string obs = text;
    obs.replace(20, 16, "OBSERVATION DATA");
    const std::string obsFile = f.dir.write("obs.24o", obs);
    args = base;
    args.push_back("-ik" + obsFile);
    r = RunQuorel(args, f.dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("KLOBUCHAR NAVIGATION FILE " + obsFile +
                                ", LINE 1, FILE TYPE (COLUMNS 21-39): FILE VERSION IS NOT \"NAVIGATION DATA\" "
                                "[OBSERVATION DATA]!"));
    EXPECT_FALSE(Contains(r.out, "MODELING GNSS BIASES:"));
}

}  // namespace
