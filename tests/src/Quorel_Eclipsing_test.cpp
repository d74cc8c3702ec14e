// Phase wind-up of simple geometries (satellite overhead, Sun direction
// turning the satellite body), its arcs and report, the block IIR reversal;
// eclipse detection at known Sun-satellite-Earth angles, nulling of the
// phases, seasons and their report.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GNSS/GNSSconst.h"
#include "src/Quorel_Eclipsing.h"
#include "tests/GNSS/AntexFixture.h"
#include "tests/src/RecordTablesFixture.h"
#include "testutil.h"

namespace {

using H = PhsDiffHeader;

const long double kPi = 3.141592653589793L;
const long double kDeg = kPi / 180.0L;
const long double kSat = 26000000.0L;

std::string Sub(const std::string& t, char c, int nb)
{
    const std::string pad(nb, ' ');
    return pad + t + "\n" + pad + std::string(t.size(), c) + "\n\n";
}

void Silent(void (*step)(QuorelC&), QuorelC& qc)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    step(qc);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

std::unique_ptr<qtest::TestQuorel> NewRun(const recfix::Epochs& e, const std::set<int>& types)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    recfix::Fill(*qc, e, types, true);
    qc->isGPS = qc->isGLN = qc->isGAL = true;
    qc->ifL1 = qc->ifL2 = qc->ifL3 = true;
    mjdns::PrintFormat = mjdns::MJDSEC;
    mjdns::NDecSecond = 1;
    return qc;
}

// Base on the equator at longitude 0 with the satellite overhead at +X.
void BaseOnEquator(QuorelC& qc)
{
    qc.RecPosFC_BASE = xyz(6378137.0L, 0, 0);
    qc.RecPosFCG_BASE = flh(0, 0, 0);
    for (long k = 0; k < qc.sdd.GetNObs(); ++k) qc.SAT_POS(k, 0) = xyzt(kSat, 0, 0, 0);
}

// ------------------------------------------------------------------------
// Phase wind-up

// Overhead satellite at the equator, Sun far in the Y-Z plane at angle phi
// from +Y: the body X axis lies at phi in that plane, so the wind-up is
// -1/4 + phi / 360 cycles (modulo 1). At the pole with the satellite
// overhead on +Z, a Sun along (1, 1, 0) gives -3/8 cycle.
TEST(PhaseWindUp, OverheadSatelliteAtBaseAndRoverCorrectsTheDifference)
{
    GLONASSc::SetFrequency(1.0L, 0);  // slot 1, channel 1
    auto qc = NewRun({{0.0, {5, 7, 101, 211}}}, {H::L1, H::L2, H::L7});
    BaseOnEquator(*qc);
    qc->RecPosFC_ROVER = xyz(0, 0, 6356752.0L);
    qc->RecPosFCG_ROVER = flh(kPi / 2, 0, 0);
    for (long k = 0; k < 4; ++k) {
        qc->SAT_POS(k, 1) = xyzt(0, 0, kSat, 0);
        qc->OKSAT(k) = true;
    }
    const long double r3 = std::sqrt(1.0L / 3.0L);
    qc->posSunUnit(0) = xyz(r3, r3, r3);  // base: phi 45 deg -> -1/8; rover -> -3/8
    qc->SunMag(0) = 1e20L;
    qc->sdd.L2(1) = 0.0L;  // a null L2 stays null
    qc->isPhaseWindUp = true;
    Silent(PhaseWindUp, *qc);

    const long double dw = -0.125L + 0.375L;  // base minus rover
    const PhsDiffData& d = qc->sdd;
    for (long k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<double>(d.L1(k).obs), static_cast<double>(recfix::kL1 + dw), 1e-9) << k;
    EXPECT_NEAR(static_cast<double>(d.L2(0).obs), static_cast<double>(recfix::kL2 + dw), 1e-9);
    EXPECT_EQ(d.L2(1).obs, 0.0L);
    EXPECT_NEAR(static_cast<double>(d.L2(2).obs), static_cast<double>(recfix::kL2 + dw), 1e-9);
    EXPECT_EQ(d.L2(3).obs, recfix::kL2);  // Galileo: L7 instead
    EXPECT_NEAR(static_cast<double>(d.L7(3).obs), static_cast<double>(recfix::kL7 + dw), 1e-9);
    EXPECT_EQ(d.L7(0).obs, recfix::kL7);

    // L3 in metres with each system's factors and wavelengths.
    const long double gps = 2.54572778016316 * 0.19029367279836487 - 1.5457277801631601 * 0.24421021342456825;
    const long double gal = 2.421977124183006 * 0.19029367279836487 - 1.4219771241830066 * 0.2483493695843067;
    const long double l1r = 299792458.0L / (1602e6L + 562500.0L), l2r = 299792458.0L / (1246e6L + 437500.0L);
    const long double gln = 2.53125L * l1r - 1.53125L * l2r;
    EXPECT_NEAR(static_cast<double>(d.L3(0).obs), static_cast<double>(recfix::kL3 + dw * gps), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L3(1).obs), static_cast<double>(recfix::kL3 + dw * gps), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L3(2).obs), static_cast<double>(recfix::kL3 + dw * gln), 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L3(3).obs), static_cast<double>(recfix::kL3 + dw * gal), 1e-9);
    // Untouched combinations.
    EXPECT_EQ(d.L4(0).obs, recfix::kL4);
    EXPECT_EQ(d.MW(0).obs, recfix::kMW);
}

TEST(PhaseWindUp, ArcsAcrossGapsAndContinuityWithReport)
{
    // Base and rover at the same place: equal wind-up, differences unchanged.
    const recfix::Epochs e = {{0.0, {5}}, {1800.0, {5}}, {3601.0, {5}}, {3631.0, {5}}};
    auto qc = NewRun(e, {H::L1, H::L2});
    BaseOnEquator(*qc);
    qc->RecPosFC_ROVER = qc->RecPosFC_BASE;
    qc->RecPosFCG_ROVER = qc->RecPosFCG_BASE;
    const double phi[] = {45.0, 150.0, 250.0, 300.0};  // w: -1/8, 1/6, 4/9, 7/12 (raw -5/12)
    for (long i = 0; i < 4; ++i) {
        qc->SAT_POS(i, 1) = qc->SAT_POS(i, 0);
        qc->OKSAT(i) = true;
        qc->posSunUnit(i) = xyz(0, std::cos(phi[i] * kDeg), std::sin(phi[i] * kDeg));
        qc->SunMag(i) = 1e20L;
    }
    qc->isPhaseWindUp = true;
    qc->verbose = true;
    const auto res = qtest::RunChild([&] { PhaseWindUp(*qc); });
    EXPECT_EQ(res.exitCode, 0);

    const std::string head =
        "      ID   PRN       START EPOCH         END EPOCH     MIN[cy]   MAX[cy]\n"
        "   ---------------------------------------------------------------------\n";
    const std::string arcs =
        "       1   G 5     60374     0.0     60374  1800.0     -0.1250    0.1667\n"
        "                   60374  3601.0     60374  3631.0      0.4444    0.5833\n"
        "   ---------------------------------------------------------------------\n\n";
    EXPECT_EQ(res.out, Sub("APPLYING PHASE WIND-UP BIAS:", '=', 0) +
                           Sub("PHASE WIND-UP BIAS FOR BASE STATION: BASE", '-', 2) + head + arcs +
                           Sub("PHASE WIND-UP BIAS FOR ROVER STATION: ROVER", '-', 2) + head + arcs);
    EXPECT_EQ(res.err, "Quorel::PhaseWindUp(): APPLYING PHASE WIND-UP BIAS!\n");

    Silent(PhaseWindUp, *qc);
    for (long k = 0; k < 4; ++k) {
        EXPECT_NEAR(static_cast<double>(qc->sdd.L1(k).obs), static_cast<double>(recfix::kL1), 1e-9);
        EXPECT_NEAR(static_cast<double>(qc->sdd.L3(k).obs), static_cast<double>(recfix::kL3), 1e-9);
    }
}

TEST(PhaseWindUp, BlockIIRReversalOnlyWithAntex)
{
    using namespace atxfix;
    const std::string atx = Header() + Start() + Type("BLOCK IIR-M", "G05") + Dazi(0.0) + Zen(0.0, 14.0, 7.0) +
                            Freq("G01", 0, 0, 0, {0, 0, 0}) + Freq("G02", 0, 0, 0, {0, 0, 0}) + End();
    qtest::TempDir dir;
    for (bool withAtx : {false, true}) {
        auto qc = NewRun({{0.0, {5, 8}}}, {H::L1});
        BaseOnEquator(*qc);
        qc->RecPosFC_ROVER = qc->RecPosFC_BASE;
        qc->RecPosFCG_ROVER = qc->RecPosFCG_BASE;
        for (long k = 0; k < 2; ++k) {
            qc->SAT_POS(k, 1) = qc->SAT_POS(k, 0);
            qc->OKSAT(k) = true;
        }
        qc->posSunUnit(0) = xyz(0, std::sqrt(0.5L), std::sqrt(0.5L));  // phi 45 deg
        qc->SunMag(0) = 1e20L;
        qc->atx.SetFile(dir.write("iir.atx", atx).c_str());
        qc->atx.ReadFile();
        qc->isAtx = withAtx;
        qc->isPhaseWindUp = true;
        const auto res = qtest::RunChild([&] { PhaseWindUp(*qc); });
        EXPECT_EQ(res.exitCode, 0);
        // Reversed X and Y axes add half a cycle: -1/8 becomes 3/8. G08
        // (not in the file) is never reversed; the empty line separates it.
        const std::string g05 = withAtx ? "      0.3750    0.3750\n" : "     -0.1250   -0.1250\n";
        EXPECT_NE(res.out.find("       1   G 5     60374     0.0     60374     0.0" + g05), std::string::npos)
            << res.out;
        EXPECT_NE(res.out.find("\n       2   G 8     60374     0.0     60374     0.0     -0.1250   -0.1250\n"),
                  std::string::npos)
            << res.out;
    }
}

TEST(PhaseWindUp, SwitchedOffAndTablesThatDoNotCoverTheRecords)
{
    auto qc = NewRun({{0.0, {5, 7}}}, {H::L1});
    qc->OKSAT(0) = qc->OKSAT(1) = true;
    struct Case {
        bool wu, l1, l2, l3;
    };
    for (const Case c : {Case{false, true, true, true}, Case{true, false, false, false}}) {
        qc->isPhaseWindUp = c.wu;
        qc->ifL1 = c.l1;
        qc->ifL2 = c.l2;
        qc->ifL3 = c.l3;
        const auto res = qtest::RunChild([&] { PhaseWindUp(*qc); });
        EXPECT_EQ(res.exitCode, 0);
        EXPECT_EQ(res.out + res.err, "");
    }
    qc->isPhaseWindUp = qc->ifL1 = true;
    qc->OKSAT.Resize(1, 1, true);
    const auto res = qtest::RunChild([&] { PhaseWindUp(*qc); });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.err, atxfix::Frame("PhaseWindUp(): OBSERVATION GEOMETRY TABLES DO NOT COVER ALL RECORDS!"));
}

// ------------------------------------------------------------------------
// Eclipsing satellites

TEST(GetEclipsing, SeasonsNullingAndReport)
{
    // G03 and E11 at +X, R05 at -X, G07 at +Y; the Sun along +X: G03, R05
    // and E11 see the Sun and the Earth in one line, G07 at 90 degrees.
    const recfix::Epochs e = {{0.0, {3, 7, 105}}, {900.0, {3, 7}}, {1801.0, {3, 7, 211}}, {2000.0, {3}}};
    auto qc = NewRun(e, {H::C1, H::P2, H::L1, H::L2});
    const long n = qc->sdd.GetNObs();
    for (long k = 0; k < n; ++k) {
        const short s = qc->sdd.sat(k);
        qc->SAT_POS(k, 0) = s == 7 ? xyzt(0, kSat, 0, 0) : s == 105 ? xyzt(-kSat, 0, 0, 0) : xyzt(kSat, 0, 0, 0);
        qc->OKSAT(k) = k != n - 1;  // the last G03 record has no position
    }
    qc->isEcclipsing = true;
    qc->verbose = true;
    const auto res = qtest::RunChild([&] { GetEclipsing(*qc); });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, Sub("SETTING ECLIPSING SEASONS FOR SATELLITES:", '=', 0) +
                           "  Minimum Sun-Earth angle at satellite:   14.0\n\n" +
                           Sub("ECLIPSING SATELLITE AND ECLIPSING SEASONS:", '-', 2) +
                           "      ID   PRN       START EPOCH         END EPOCH  #ECLIPSING OBS\n"
                           "   ---------------------------------------------------------------\n"
                           "       1   G 3     60374     0.0     60374   900.0\n"
                           "                   60374  1801.0     60374  1801.0               3\n"
                           "       2   R 5     60374     0.0     60374     0.0               1\n"
                           "       3   E11     60374  1801.0     60374  1801.0               1\n"
                           "   ---------------------------------------------------------------\n\n\n");
    EXPECT_EQ(res.err, "Quorel::GetEclipsing(): SETTING ECLIPSING SEASONS FOR SATELLITES!\n"
                       "Quorel::GetEclipsing():         #Eclipsing Satellites: 3\n");

    Silent(GetEclipsing, *qc);
    const PhsDiffData& d = qc->sdd;
    for (long k = 0; k < n; ++k) {
        const short s = d.sat(k);
        const bool ecl = s != 7 && k != n - 1;
        const std::string tag = "record " + std::to_string(k);
        EXPECT_EQ(d.L1(k).obs, ecl ? 0.0L : recfix::kL1) << tag;
        EXPECT_EQ(d.L3(k).obs, ecl ? 0.0L : recfix::kL3) << tag;
        EXPECT_EQ(d.L4(k).obs, ecl ? 0.0L : recfix::kL4) << tag;
        EXPECT_EQ(d.MW(k).obs, ecl ? 0.0L : recfix::kMW) << tag;
        // Galileo has no L2; without L7 in the header its L2 stays.
        EXPECT_EQ(d.L2(k).obs, ecl && s != 211 ? 0.0L : recfix::kL2) << tag;
        EXPECT_EQ(d.C1(k).obs, recfix::kC1) << tag;
        EXPECT_EQ(d.P2(k).obs, recfix::kP2) << tag;
    }
    EXPECT_EQ(qc->NEclipsSat, 3);
    EXPECT_EQ(qc->EclipsSat(0), 3);
    EXPECT_EQ(qc->EclipsSat(1), 105);
    EXPECT_EQ(qc->EclipsSat(2), 211);
    EXPECT_EQ(qc->EclipsNObs(0), 3);
    EXPECT_EQ(qc->EclipsNObs(1), 1);
    EXPECT_EQ(qc->EclipsNObs(2), 1);
}

TEST(GetEclipsing, AngleAgainstTheThreshold)
{
    // Satellite at +X, Sun far at angle beta from +X in the X-Y plane: the
    // folded angle between the directions to the Sun and to the Earth is
    // beta below 90 degrees and 180 - beta above.
    struct Case {
        double beta;
        bool eclipsing;
    };
    for (const Case c : {Case{13.99, true}, Case{14.01, false}, Case{166.01, true}, Case{165.99, false},
                         Case{0.0, true}, Case{90.0, false}}) {
        auto qc = NewRun({{0.0, {5}}}, {H::L1});
        qc->SAT_POS(0, 0) = xyzt(kSat, 0, 0, 0);
        qc->OKSAT(0) = true;
        qc->posSunUnit(0) = xyz(std::cos(c.beta * kDeg), std::sin(c.beta * kDeg), 0);
        qc->SunMag(0) = 1e20L;
        qc->isEcclipsing = true;
        Silent(GetEclipsing, *qc);
        EXPECT_EQ(qc->sdd.L1(0).obs, c.eclipsing ? 0.0L : recfix::kL1) << c.beta;
    }
    // An epoch without a Sun position eclipses nothing.
    {
        auto qc = NewRun({{0.0, {5}}}, {H::L1});
        qc->SAT_POS(0, 0) = xyzt(kSat, 0, 0, 0);
        qc->OKSAT(0) = true;
        qc->posSunUnit(0) = xyz(0, 0, 0);
        qc->isEcclipsing = true;
        Silent(GetEclipsing, *qc);
        EXPECT_EQ(qc->sdd.L1(0).obs, recfix::kL1);
        EXPECT_EQ(qc->NEclipsSat, 0);
    }
    // The comparison is strict: the Sun exactly perpendicular, threshold 90 deg.
    for (bool above : {false, true}) {
        auto qc = NewRun({{0.0, {5}}}, {H::L1});
        qc->SAT_POS(0, 0) = xyzt(kSat, 0, 0, 0);
        qc->OKSAT(0) = true;
        qc->posSunUnit(0) = xyz(kSat, 1e7L, 0);  // Sun - satellite = (0, 1e7, 0)
        qc->SunMag(0) = 1.0L;
        qc->satEclipsThres = std::acos(0.0L);
        if (above) qc->satEclipsThres = std::nextafter(qc->satEclipsThres, 10.0L);
        qc->isEcclipsing = true;
        Silent(GetEclipsing, *qc);
        EXPECT_EQ(qc->sdd.L1(0).obs, above ? 0.0L : recfix::kL1);
    }
}

TEST(GetEclipsing, NothingEclipsingPrintsOnlyTheHead)
{
    auto qc = NewRun({{0.0, {5}}}, {H::L1});
    qc->SAT_POS(0, 0) = xyzt(0, kSat, 0, 0);
    qc->OKSAT(0) = true;
    qc->isEcclipsing = true;
    const auto res = qtest::RunChild([&] { GetEclipsing(*qc); });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, Sub("SETTING ECLIPSING SEASONS FOR SATELLITES:", '=', 0) +
                           "  Minimum Sun-Earth angle at satellite:   14.0\n\n" +
                           Sub("ECLIPSING SATELLITE AND ECLIPSING SEASONS:", '-', 2));
    Silent(GetEclipsing, *qc);
    EXPECT_EQ(qc->NEclipsSat, 0);

    qc->isEcclipsing = false;
    const auto off = qtest::RunChild([&] { GetEclipsing(*qc); });
    EXPECT_EQ(off.out + off.err, "");
}

TEST(GetEclipsing, MoreThanOneHundredEclipsingSatellites)
{
    std::vector<short> sats;
    for (short s = 1; s <= 99; ++s) sats.push_back(s);
    sats.push_back(101);
    sats.push_back(102);
    auto qc = NewRun({{0.0, sats}}, {H::L1});
    for (long k = 0; k < qc->sdd.GetNObs(); ++k) {
        qc->SAT_POS(k, 0) = xyzt(kSat, 0, 0, 0);
        qc->OKSAT(k) = true;
    }
    qc->isEcclipsing = true;
    Silent(GetEclipsing, *qc);
    ASSERT_EQ(qc->NEclipsSat, 101);
    ASSERT_GE(qc->EclipsSat.Length(), 101);
    EXPECT_EQ(qc->EclipsSat(0), 1);
    EXPECT_EQ(qc->EclipsSat(99), 101);
    EXPECT_EQ(qc->EclipsSat(100), 102);
    EXPECT_EQ(qc->EclipsNObs(100), 1);
}

}  // namespace
