// A-priori receiver positions: header positions, the coordinate file with
// velocities at the middle epoch, antenna eccentricities and the report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "src/Quorel_GetInitPos.h"
#include "src/Quorel_ReadFiles.h"
#include "tests/GNSS/PhsDiffFixture.h"
#include "tests/src/QuorelTestObject.h"
#include "frames.h"
#include "testutil.h"

namespace {

const long double R = 6378137.0L;

using qtest::ErrorFrame;
using qtest::WarningFrame;

// Header with the given marker lines; one GPS record per epoch.
std::string SdText(const std::string& xyzLine, const std::string& neuLine, const std::vector<std::pair<long, double>>& epochs)
{
    std::string s = "SINGLE_DIFFERENCES\n";
    s += sdfix::Pair("MARKER NAME", "BASE", "ROVER");
    s += sdfix::Pair("MARKER NUMBER", "11001M001", "11002M001");
    s += sdfix::Pair("RECEIVER TYPE", "LEICA GR30", "TRIMBLE NETR9");
    s += sdfix::Pair("ANTENNA TYPE", "LEIAR25.R3      LEIT", "TRM59800.00     NONE");
    s += xyzLine + neuLine + sdfix::Types({"C1"}) + "END OF HEADER 1\n";
    for (const auto& e : epochs) s += sdfix::Epoch(1, e.first, e.second) + sdfix::Rec(5, {sdfix::F(1.0)});
    return s;
}

std::string XyzLine(long double bx, long double by, long double bz, long double rx, long double ry, long double rz)
{
    char b[160];
    std::snprintf(b, sizeof b, "XYZ POSITION    :%14.4Lf%14.4Lf%14.4Lf  %14.4Lf%14.4Lf%14.4Lf\n", bx, by, bz, rx, ry, rz);
    return b;
}

std::string NeuLine(double bn, double be, double bu, double rn, double re, double ru)
{
    char b[160];
    std::snprintf(b, sizeof b, "DELTA N/E/U     :%12.4f%12.4f%12.4f%12.4f%12.4f%12.4f\n", bn, be, bu, rn, re, ru);
    return b;
}

// Reads the file into a fresh object (GPS only) and runs the step with the
// report captured into out.
std::unique_ptr<qtest::TestQuorel> ReadAndPlace(const std::string& sdPath, const std::string& crdPath, std::string& out,
                                                std::string& err)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = true;
    qc->isSDfile = true;
    std::snprintf(qc->sdfile, sizeof qc->sdfile, "%s", sdPath.c_str());
    if (!crdPath.empty()) {
        qc->isAprCrd = true;
        std::snprintf(qc->aprcrdfile, sizeof qc->aprcrdfile, "%s", crdPath.c_str());
    }
    SetFiles(*qc);
    ReadFiles(*qc);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GetReceiverProperties(*qc);
    err = testing::internal::GetCapturedStderr();
    out = testing::internal::GetCapturedStdout();
    return qc;
}

void ExpectXyz(const xyz& p, long double x, long double y, long double z, long double tol)
{
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(x), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(y), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(p.z), static_cast<double>(z), static_cast<double>(tol));
}

TEST(GetReceiverProperties, HeaderPositionsWithEccentricities)
{
    // Base on the equator at longitude 0, rover at longitude 90 E: the local
    // axes are then Earth-fixed axes (base: N = +Z, E = +Y, U = +X; rover:
    // N = +Z, E = -X, U = +Y).
    qtest::TempDir dir;
    const std::string sd = dir.write("a.sdf", SdText(XyzLine(R, 0, 0, 0, R, 0), NeuLine(0.1, 0.2, 1.5, 0.01, -0.02, 0.1234),
                                                     {{60374, 0.0}, {60374, 86370.0}}));
    std::string out, err;
    auto qc = ReadAndPlace(sd, "", out, err);
    EXPECT_EQ(err, "");
    ExpectXyz(qc->RecPos0_BASE, R, 0, 0, 1e-9L);
    ExpectXyz(qc->RecPos0_ROVER, 0, R, 0, 1e-9L);
    ExpectXyz(qc->RecPosFC_BASE, R + 1.5L, 0.2L, 0.1L, 1e-9L);
    ExpectXyz(qc->RecPosFC_ROVER, 0.02L, R + 0.1234L, 0.01L, 1e-9L);
    ExpectXyz(qc->Delta_RecPos0, -R, R, 0, 1e-9L);
    ExpectXyz(qc->Delta_RecPosEst, -R, R, 0, 1e-9L);
    ExpectXyz(qc->Delta_RecPosFC, 0.02L - R - 1.5L, R + 0.1234L - 0.2L, 0.01L - 0.1L, 1e-9L);
    EXPECT_NEAR(static_cast<double>(qc->RecPosFCG_BASE.h), 1.5, 1e-8);
    EXPECT_NEAR(static_cast<double>(qc->RecPos0G_ROVER.l), 3.141592653589793 / 2, 1e-15);
    ExpectXyz(qc->RecPosUnit_ROVER, 0, 1, 0, 1e-15L);
    EXPECT_NEAR(static_cast<double>(qc->RecMag_BASE), 6378137.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->RecPosEccLG_ROVER.u), 0.1234, 1e-12);

    // The report: receivers, the data span of 86370 s, the eccentricities
    // and the baseline length sqrt(2) R.
    EXPECT_NE(out.find("GETTING BASE AND ROVER RECEIVER PROPERTIES:\n"
                       "===========================================\n\n"
                       "  MARKER NAME / MARKER NUMBER         : BASE - BASE / 11001M001     ROVER: ROVER / 11002M001\n"
                       "  GNSS antenna type                   : BASE - LEIAR25.R3      LEIT     ROVER: TRM59800.00     "
                       "NONE\n"
                       "  GNSS receiver type                  : BASE - LEICA GR30     ROVER: TRIMBLE NETR9\n\n"
                       "  GNSS observation data interval      :  23:59:30.0  [86370.0 s]\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  S.D. header eccentricity [NEU]     :\n  -------------------------------------\n"
                       "                               BASE   :"),
              std::string::npos);
    EXPECT_NE(out.find("        Physical stabilization        :     9020047.8481 m\n"), std::string::npos) << out;
    EXPECT_NE(out.find("                              ROVER   :     0.0000000000    1.0000000000    0.0000000000\n"),
              std::string::npos);
    EXPECT_NE(out.find("                               BASE   :    6378137.0 m \n"), std::string::npos);
    EXPECT_TRUE(out.size() >= 4 && out.compare(out.size() - 4, 4, " \n\n\n") == 0);
    // Print settings left for the rest of the run.
    EXPECT_EQ(flhns::Unit, flhns::DMSV);
    EXPECT_EQ(flhns::NDecFL, 5);
    EXPECT_EQ(flhns::WidthFL, 16);
    EXPECT_EQ(flhns::WidthH, 12);
    EXPECT_EQ(xyzns::Width, 16);
    EXPECT_EQ(xyzns::NDec, 10);
}

TEST(GetReceiverProperties, SpanWithShortMinutesIsBlankPadded)
{
    qtest::TempDir dir;
    const std::string sd =
        dir.write("a.sdf", SdText(XyzLine(R, 0, 0, 0, R, 0), NeuLine(0, 0, 0, 0, 0, 0), {{60374, 0.0}, {60374, 3905.5}}));
    std::string out, err;
    auto qc = ReadAndPlace(sd, "", out, err);
    EXPECT_NE(out.find("  GNSS observation data interval      :   1: 5: 5.5  [3905.5 s]\n"), std::string::npos) << out;
    // Zero eccentricities: reference points are the markers.
    ExpectXyz(qc->RecPosFC_ROVER, 0, R, 0, 1e-9L);
    ExpectXyz(qc->Delta_RecPosFC, -R, R, 0, 1e-9L);
}

// Spans just below a full minute or hour print as that minute or hour (one
// decimal), never with 60 seconds or 60 minutes.
TEST(GetReceiverProperties, SpanRoundedToAFullMinuteCarries)
{
    const struct {
        double last;
        const char* line;
    } cases[] = {
        {3599.97, "  GNSS observation data interval      :   1: 0: 0.0  [3600.0 s]\n"},
        {3569.999, "  GNSS observation data interval      :   0:59:30.0  [3570.0 s]\n"},
        {86399.96, "  GNSS observation data interval      :  24: 0: 0.0  [86400.0 s]\n"},
    };
    for (const auto& c : cases) {
        qtest::TempDir dir;
        const std::string sd = dir.write(
            "a.sdf", SdText(XyzLine(R, 0, 0, 0, R, 0), NeuLine(0, 0, 0, 0, 0, 0), {{60374, 0.0}, {60374, c.last}}));
        std::string out, err;
        auto qc = ReadAndPlace(sd, "", out, err);
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
}

// Coordinate file line: number, name, marker number, position, velocity, epoch.
std::string CrdRec(int id, const char* name, double x, double y, double z, double vx, double vy, double vz,
                   const char* date)
{
    char b[400];
    std::snprintf(b, sizeof b, "%4d %-20s %-60s%15.4f%15.4f%15.4f%10.4f%10.4f%10.4f  %s\n", id, name, "", x, y, z, vx, vy,
                  vz, date);
    return b;
}

TEST(GetReceiverProperties, CoordinateFileAtTheMiddleEpochWithVelocities)
{
    // Epochs on 2023-12-31, 2024-01-01, 2024-01-02 and 2024-01-03: the middle
    // one rounded down is 2024-01-01, exactly one year after the reference
    // epoch of the file, so the position moves by one year's velocity.
    const long d0 = 60309;  // 2023-12-31
    ASSERT_EQ(ymdhms2mjd(ymdhms(2023, 12, 31, 0, 0, 0)).GetMJDay(), static_cast<unsigned>(d0));
    qtest::TempDir dir;
    const std::string sd = dir.write(
        "a.sdf", SdText(XyzLine(R, 0, 0, 0, R, 0), NeuLine(0, 0, 1.0, 0, 0, 0), {{d0, 0}, {d0 + 1, 0}, {d0 + 2, 0}, {d0 + 3, 0}}));
    const std::string crd = dir.write(
        "a.crd", "# a-priori coordinates\n# ----\n" +
                     CrdRec(1, "BASE", 4194423.4391, 1162702.4957, 4647245.2291, 0.0365, -0.0146, 0.0112,
                            "2023-01-01 00:00:00") +
                     CrdRec(2, "OTHER", 1, 2, 3, 0, 0, 0, "2023-01-01 00:00:00"));
    std::string out, err;
    auto qc = ReadAndPlace(sd, crd, out, err);
    // Base from the file, the rover (not listed) from the header, one warning.
    ExpectXyz(qc->RecPos0_BASE, 4194423.4391L + 0.0365L, 1162702.4957L - 0.0146L, 4647245.2291L + 0.0112L, 1e-6L);
    ExpectXyz(qc->RecPos0_ROVER, 0, R, 0, 1e-9L);
    EXPECT_EQ(err, WarningFrame("ROVER SITE NAME NOT LISTED IN APRIORI COORDINATE FILE - USING VALUES FROM SINGLE "
                                "DIFFERENCES FILE!"));
    // The eccentricity of the base (1 m up) is added along its ellipsoidal normal.
    const flh g = qc->RecPos0G_BASE;
    ExpectXyz(qc->RecPosFC_BASE - qc->RecPos0_BASE, std::cos(g.f) * std::cos(g.l), std::cos(g.f) * std::sin(g.l),
              std::sin(g.f), 1e-9L);
}

TEST(GetReceiverProperties, MarkerWithoutPositionEndsTheRun)
{
    qtest::TempDir dir;
    const std::string sd =
        dir.write("a.sdf", SdText(XyzLine(R, 0, 0, 0, 0, 0), NeuLine(0, 0, 0, 0, 0, 0), {{60374, 0.0}, {60374, 30.0}}));
    const std::string crd = dir.write("a.crd", "# a-priori coordinates\n# ----\n" +
                                                   CrdRec(1, "OTHER", 1, 2, 3, 0, 0, 0, "2023-01-01 00:00:00"));
    const qtest::RunResult r = qtest::RunChild([&] {
        qtest::TestQuorel qc;
        qc.isGPS = qc.isSDfile = qc.isAprCrd = true;
        std::snprintf(qc.sdfile, sizeof qc.sdfile, "%s", sd.c_str());
        std::snprintf(qc.aprcrdfile, sizeof qc.aprcrdfile, "%s", crd.c_str());
        SetFiles(qc);
        ReadFiles(qc);
        GetReceiverProperties(qc);
    });
    EXPECT_EQ(r.exitCode, 1);
    const std::string frame = ErrorFrame(
        "SINGLE DIFFERENCES FILE " + sd +
        ": ROVER STATION ROVER HAS NO A-PRIORI POSITION (NO XYZ POSITION IN SINGLE DIFFERENCES FILE AND NO APRIORI "
        "COORDINATE FILE ENTRY)!");
    EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), frame.size())), frame) << r.err;
}

}  // namespace
