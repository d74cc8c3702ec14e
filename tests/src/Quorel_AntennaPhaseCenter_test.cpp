// Antenna phase-centre corrections: receiver offsets and variations of one
// record against hand values with the report text, cancellation of equal
// antennas, the receiver carrier fill, satellite variations and offsets with
// broadcast and precise orbits, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GNSS/GNSSconst.h"
#include "GNSS/LinComb.h"
#include "src/Quorel_AntennaPhaseCenter.h"
#include "tests/GNSS/AntexFixture.h"
#include "tests/src/RecordTablesFixture.h"
#include "testutil.h"

namespace {

using namespace atxfix;
using H = PhsDiffHeader;

const long double kPi = 3.141592653589793L;
const long double kDeg = kPi / 180.0L;
const char* kTrm = "TRM59800.00     NONE";
const char* kLei = "LEIAR25.R3      LEIT";
const char* kSerial = "12345               ";

// TRM59800.00 with serial 12345: G01 and G02 offsets [mm], variations over
// zenith 0..90 by 30 degrees. RECV_G1 has only G01. G05 is a block IIR-M
// satellite with nadir 0..14 by 7 degrees.
const std::string kAtx =
    Header() +
    Start() + Type(kTrm, "12345") + Dazi(0.0) + Zen(0.0, 90.0, 30.0) +
    Freq("G01", 2.0, -3.0, 60.0, {0, -2, -4, -6}) + Freq("G02", 1.0, 2.0, 70.0, {0, -1, -3, -5}) + End() +
    Start() + Type("RECV_G1             ", "") + Dazi(0.0) + Zen(0.0, 90.0, 30.0) +
    Freq("G01", 4.0, 5.0, 80.0, {0, -6, -12, -18}) + End() +
    Start() + Type("BLOCK IIR-M", "G05") + Dazi(0.0) + Zen(0.0, 14.0, 7.0) +
    Freq("G01", 100.0, -50.0, 2000.0, {10, 0, -10}) + Freq("G02", 100.0, -50.0, 2000.0, {20, 10, 0}) + End();

struct AtxRun {
    qtest::TempDir dir;
    std::unique_ptr<qtest::TestQuorel> qc = std::make_unique<qtest::TestQuorel>();

    AtxRun(const recfix::Epochs& epochs, const char* baseAnt, const char* roverAnt)
    {
        recfix::Fill(*qc, epochs, {H::C1, H::P1, H::P2, H::C2, H::C5, H::C7, H::L1, H::L2, H::L5, H::L7});
        std::snprintf(qc->sdh.anttype[0], 21, "%s", baseAnt);
        std::snprintf(qc->sdh.anttype[1], 21, "%s", roverAnt);
        std::snprintf(qc->sdh.antserial[0], 21, "%s", kSerial);
        std::snprintf(qc->sdh.antserial[1], 21, "%s", "67890");
        qc->isAtx = qc->isGPS = qc->isGLN = qc->isGAL = true;
        qc->isGPSnav = qc->isGLNnav = qc->isGALnav = true;
        qc->atx.SetFile(dir.write("t.atx", kAtx).c_str());
        qc->atx.ReadFile();
    }
    PhsDiffData& d() { return qc->sdd; }
};

std::string Sub(const std::string& t, char c, int nb)
{
    const std::string pad(nb, ' ');
    return pad + t + "\n" + pad + std::string(t.size(), c) + "\n\n";
}

// Silent run of the step (reports swallowed).
void Apply(QuorelC& qc)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ApplyATXVal(qc);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

TEST(ApplyATXVal, ReceiverOffsetAndVariationOfOneRecordWithReport)
{
    AtxRun r({{43200.0, {5}}}, kTrm, kLei);
    QuorelC& qc = *r.qc;
    qc.ELV(0, 0) = qc.ELV(0, 1) = 45.0L * kDeg;
    qc.AZM(0, 0) = qc.AZM(0, 1) = 90.0L * kDeg;  // line of sight: east and up

    const auto res = qtest::RunChild([&] { ApplyATXVal(qc); });
    EXPECT_EQ(res.exitCode, 0);

    Apply(qc);
    const long double s = std::sqrt(0.5L);
    const long double c1 = -0.003L - (-0.003L + 0.060L) * s;  // w1 at zenith 45 deg minus o1 . e
    const long double c2 = -0.002L - (0.002L + 0.070L) * s;
    PhsDiffData& d = r.d();
    EXPECT_NEAR(static_cast<double>(d.L1(0).obs), static_cast<double>(recfix::kL1 + c1 / GPSc::lamb1), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.C1(0).obs), static_cast<double>(recfix::kC1 + c1), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.P1(0).obs), static_cast<double>(recfix::kP1 + c1), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L2(0).obs), static_cast<double>(recfix::kL2 + c2 / GPSc::lamb2), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.P2(0).obs), static_cast<double>(recfix::kP2 + c2), 1e-9);
    // Columns that are never corrected.
    EXPECT_EQ(d.C2(0).obs, recfix::kC2);
    EXPECT_EQ(d.C5(0).obs, recfix::kC5);
    EXPECT_EQ(d.L5(0).obs, recfix::kL5);
    EXPECT_EQ(d.C7(0).obs, recfix::kC7);
    EXPECT_EQ(d.L7(0).obs, recfix::kL7);

    const std::string g = "    2.00   -3.00   60.00 /     1.00    2.00   70.00\n";
    const std::string expectOut =
        Sub("ANTENNA PHASE CENTER PARAMETERS (OFFSET, VARIATIONS):", '=', 0) +
        Sub("GNSS ANTENNA ON BASE STATION: BASE", '-', 2) +
        "  GNSS antenna match criterium: TYPE and SERIAL and DATE VALIDITY\n"
        "  GNSS antenna phase center offset    : TRM59800.00     NONE [12345               ]\n"
        "     GPS carriers [L1/L2]    [NEU][mm]:" + g +
        "     GLONASS carriers [L1/L2][NEU][mm]:" + g +
        "     GALILEO carriers [L1/L7][NEU][mm]:" + g +
        "  Reduction to Antenna Reference Point (ARP)!\n\n"
        "  GNSS satellite phase center offset  : All satellites OK\n\n" +
        Sub("GNSS ANTENNA ON ROVER STATION: ROVER", '-', 2) +
        WarnFrame("ANTENNA: LEIAR25.R3      LEIT NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO "
                  "ZERO!") +
        "  GNSS antenna match criterium: TYPE [and DATE VALIDITY]\n"
        "  GNSS antenna phase center offset    : LEIAR25.R3      LEIT [67890]\n"
        "   NOT FOUND IN ANTEX FILE -> SETTING ALL PARAMETERS TO 0.0\n\n"
        "  GNSS satellite phase center offset  : All satellites OK\n\n\n";
    EXPECT_EQ(res.out, expectOut);
    EXPECT_EQ(res.err, WarnFrame("RECEIVER ANTENNA -LEIAR25.R3      LEIT- NOT FOUND IN ANTEX FILE - NO OFFSET AND "
                                 "VARIATIONS APPLED!"));
}

TEST(ApplyATXVal, VerboseLinesAndNeuSettingsLeftInMillimetres)
{
    AtxRun r({{0.0, {5}}}, kTrm, kTrm);
    r.qc->verbose = true;
    const auto res = qtest::RunChild([&] {
        ApplyATXVal(*r.qc);
        std::exit(neuns::NDecNE == 2 && neuns::NDecU == 2 && neuns::Unit == 1000 && neuns::WidthNE == 8 &&
                          neuns::WidthU == 8
                      ? 0
                      : 3);
    });
    EXPECT_EQ(res.exitCode, 0);
    const std::string p = "Quorel::ApplyATXVal(): ";
    EXPECT_EQ(res.err, p + "ANTENNA PHASE CENTER PARAMETERS (OFFSET, VARIATIONS) - BASE RECEIVER!!\n" + p +
                           "          Receiver antenna phase offset and variations\n" + p +
                           "          Satellite antenna phase variations\n" + p +
                           "ANTENNA PHASE CENTER PARAMETERS (OFFSET, VARIATIONS) - ROVER RECEIVER!!\n" + p +
                           "          Receiver antenna phase offset and variations\n" + p +
                           "          Satellite antenna phase variations\n");
}

TEST(ApplyATXVal, SameAntennaAtEqualGeometryCancelsInTheDifference)
{
    GLONASSc::SetFrequency(1.0L, 0);  // slot 1
    AtxRun r({{0.0, {5, 101, 211}}, {30.0, {5, 101, 211}}}, kTrm, kTrm);
    QuorelC& qc = *r.qc;
    for (long k = 0; k < 6; ++k) {
        qc.ELV(k, 0) = qc.ELV(k, 1) = (20.0L + 10 * k) * kDeg;
        qc.AZM(k, 0) = qc.AZM(k, 1) = (40.0L * k) * kDeg;
    }
    Apply(qc);
    for (long k = 0; k < 6; ++k) {
        EXPECT_NEAR(static_cast<double>(r.d().L1(k).obs), static_cast<double>(recfix::kL1), 1e-9) << k;
        EXPECT_NEAR(static_cast<double>(r.d().C1(k).obs), static_cast<double>(recfix::kC1), 1e-9) << k;
        EXPECT_NEAR(static_cast<double>(r.d().L2(k).obs), static_cast<double>(recfix::kL2), 1e-9) << k;
        EXPECT_NEAR(static_cast<double>(r.d().L7(k).obs), static_cast<double>(recfix::kL7), 1e-9) << k;
        EXPECT_NEAR(static_cast<double>(r.d().C7(k).obs), static_cast<double>(recfix::kC7), 1e-9) << k;
    }
}

TEST(ApplyATXVal, FirstCarrierOnlyCalibrationServesBothCarriersOfEverySystem)
{
    GLONASSc::SetFrequency(1.0L, 0);  // slot 1 known, slot 2 (row 1) never set
    AtxRun r({{0.0, {101, 102, 211}}}, "RECV_G1             ", kLei);
    QuorelC& qc = *r.qc;
    for (long k = 0; k < 3; ++k) {
        qc.ELV(k, 0) = 90.0L * kDeg;  // zenith: the line of sight is up only
        qc.AZM(k, 0) = 0.0L;
    }
    Apply(qc);
    const long double c = 0.0L - 0.080L;  // G01 variation at zenith 0 minus the up offset
    PhsDiffData& d = r.d();
    // GLONASS slot 1: R01 and R02 both from G01.
    EXPECT_NEAR(static_cast<double>(d.L1(0).obs), static_cast<double>(recfix::kL1 + c / GLONASSc::lamb(0, 0)), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L2(0).obs), static_cast<double>(recfix::kL2 + c / GLONASSc::lamb(0, 1)), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.P2(0).obs), static_cast<double>(recfix::kP2 + c), 1e-9);
    // GLONASS slot 2 without a frequency channel: codes corrected, phases kept.
    EXPECT_EQ(d.L1(1).obs, recfix::kL1);
    EXPECT_EQ(d.L2(1).obs, recfix::kL2);
    EXPECT_NEAR(static_cast<double>(d.C1(1).obs), static_cast<double>(recfix::kC1 + c), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.P2(1).obs), static_cast<double>(recfix::kP2 + c), 1e-9);
    // Galileo: E01 and E07 from G01, second carrier on L7/C7, L2/P2 untouched.
    EXPECT_NEAR(static_cast<double>(d.L1(2).obs), static_cast<double>(recfix::kL1 + c / GALILEOc::lamb1), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L7(2).obs), static_cast<double>(recfix::kL7 + c / GALILEOc::lamb2), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.C7(2).obs), static_cast<double>(recfix::kC7 + c), 1e-9);
    EXPECT_EQ(d.L2(2).obs, recfix::kL2);
    EXPECT_EQ(d.P2(2).obs, recfix::kP2);
}

TEST(ApplyATXVal, SatelliteVariationAlwaysAndOffsetOnlyWithPreciseOrbits)
{
    // Satellite on the X axis, Sun far along +Y: body X = +Y, Y = -Z, Z = -X.
    // Receiver antennas not in the file, so only the satellite terms act.
    const long double R = 6378137.0L, S = 26000000.0L;
    const xyz rec(R, 1000000.0L, 500000.0L);
    // Offset (x 0.1, y -0.05, z 2.0) m in the body frame = (-2.0, 0.1, 0.05) Earth-fixed.
    const long double len = std::sqrt((S - R) * (S - R) + 1e12L + 2.5e11L);
    const long double p = (2.0L * (S - R) + 0.1L * 1e6L + 0.05L * 5e5L) / len;

    struct Case {
        int col;
        bool nav;
    };
    for (const Case cs : {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}}) {
        AtxRun r({{0.0, {5}}}, "UNKNOWN1        NONE", "UNKNOWN2        NONE");
        QuorelC& qc = *r.qc;
        qc.isGPSnav = cs.nav;
        qc.isPEph = !cs.nav;
        qc.RecPosFC_BASE = qc.RecPosFC_ROVER = rec;
        qc.RecMag_BASE = qc.RecMag_ROVER = R;
        qc.posSunUnit(0) = xyz(0, 1, 0);
        qc.SunMag(0) = 1e20L;
        qc.SAT_POS(0, cs.col) = xyzt(S, 0, 0, 0);
        qc.SAT_DIST(0, cs.col) = S;
        // Nadir 3.5 deg: halfway between the first two nodes.
        qc.ELV(0, cs.col) = std::acos(std::sin(3.5L * kDeg) * S / R);
        Apply(qc);

        const long double pp = cs.nav ? 0.0L : p;
        const long double sg = cs.col == 0 ? 1.0L : -1.0L;  // base: w - p, rover: p - w
        const long double c1 = sg * (0.005L - pp), c2 = sg * (0.015L - pp);
        PhsDiffData& d = r.d();
        const std::string tag = "col " + std::to_string(cs.col) + (cs.nav ? " nav" : " precise");
        EXPECT_NEAR(static_cast<double>(d.L1(0).obs), static_cast<double>(recfix::kL1 + c1 / GPSc::lamb1), 1e-9) << tag;
        EXPECT_NEAR(static_cast<double>(d.C1(0).obs), static_cast<double>(recfix::kC1 + c1), 1e-9) << tag;
        EXPECT_NEAR(static_cast<double>(d.L2(0).obs), static_cast<double>(recfix::kL2 + c2 / GPSc::lamb2), 1e-9) << tag;
        EXPECT_NEAR(static_cast<double>(d.P2(0).obs), static_cast<double>(recfix::kP2 + c2), 1e-9) << tag;
        // GPS ionosphere-free and wide-lane factors loaded (wide-lane in the rover pass).
        EXPECT_EQ(GLC::LCion1, static_cast<long double>(2.54572778016316)) << tag;
        if (cs.col == 1) {
            EXPECT_EQ(GLC::LCwl1, static_cast<long double>(4.529411764705882)) << tag;
        }
    }
}

TEST(ApplyATXVal, SatelliteWithoutCalibrationIsListedAndNadirIsBounded)
{
    AtxRun r({{43200.0, {5, 7}}}, kTrm, kTrm);
    QuorelC& qc = *r.qc;
    mjdns::PrintFormat = mjdns::MJDSEC;
    mjdns::NDecSecond = 1;
    // G05 with a satellite distance below the receiver's: the nadir sine is
    // held at 1, so the last node (nadir 14) applies, not a NaN.
    qc.SAT_POS(0, 0) = xyzt(5000000.0L, 0, 0, 0);
    qc.SAT_DIST(0, 0) = 5000000.0L;
    qc.RecMag_BASE = 6378137.0L;
    qc.SAT_POS(1, 0) = xyzt(26000000.0L, 0, 0, 0);
    qc.SAT_DIST(1, 0) = 26000000.0L;
    const auto res = qtest::RunChild([&] { ApplyATXVal(qc); });
    EXPECT_EQ(res.exitCode, 0);
    Apply(qc);
    // Receiver terms cancel (same antenna, equal zero elevations); the base
    // sees G05 with the nadir-14 variation of G01, -10 mm.
    EXPECT_NEAR(static_cast<double>(r.d().C1(0).obs), static_cast<double>(recfix::kC1 - 0.010L), 1e-9);
    EXPECT_NEAR(static_cast<double>(r.d().L1(0).obs), static_cast<double>(recfix::kL1 - 0.010L / GPSc::lamb1), 1e-9);
    EXPECT_NE(res.out.find("  GNSS satellite phase center offset  :" +
                           WarnFrame("SATELLITE: 7 NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO "
                                     "ZERO!") +
                           "\n    Satellite:    7    epoch:  60374 43200.0     -> NO PCV INFORMATION FOUND\n"),
              std::string::npos)
        << res.out;
    // The rover pass has no satellite positions: all satellites OK there.
    EXPECT_NE(res.out.find("  GNSS satellite phase center offset  : All satellites OK\n\n\n"), std::string::npos);
}

TEST(ApplyATXVal, RefusalsAndSwitchedOff)
{
    {
        AtxRun r({{0.0, {5}}}, kTrm, kTrm);
        r.qc->isAtx = false;
        const auto res = qtest::RunChild([&] { ApplyATXVal(*r.qc); });
        EXPECT_EQ(res.exitCode, 0);
        EXPECT_EQ(res.out, "");
        EXPECT_EQ(res.err, "");
    }
    {
        AtxRun r({{0.0, {5}}}, "TRM59800.00", kTrm);
        const auto res = qtest::RunChild([&] { ApplyATXVal(*r.qc); });
        EXPECT_EQ(res.exitCode, 1);
        EXPECT_NE(res.err.find(Frame("ANTENNA NAME MUST HAVE 20 CHARACTERS!")), std::string::npos);
    }
    {
        AtxRun r({{0.0, {5, 7}}}, kTrm, kTrm);
        r.qc->ELV.Resize(1, 2, 0.0L);  // one row for two records
        const auto res = qtest::RunChild([&] { ApplyATXVal(*r.qc); });
        EXPECT_EQ(res.exitCode, 1);
        EXPECT_EQ(res.err, Frame("ApplyATXVal(): OBSERVATION GEOMETRY TABLES DO NOT COVER ALL RECORDS!"));
        EXPECT_EQ(res.out, "");
    }
}

}  // namespace
