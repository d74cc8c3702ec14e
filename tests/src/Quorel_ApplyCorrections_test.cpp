// Observation geometry: elevations, azimuths, relativistic term and weights
// of a record against hand values, skipped records, the choice of the
// navigation record, and the GLONASS frequency channels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/SatAzimuthZenit.h"
#include "src/Quorel_ApplyCorrections.h"
#include "src/Quorel_GetInitPos.h"
#include "src/Quorel_ReadFiles.h"
#include "tests/GNSS/PhsDiffFixture.h"
#include "tests/src/QuorelTestObject.h"
#include "sp3text.h"
#include "testutil.h"

namespace {

const long double kPi = 3.141592653589793L;
const long double R = 6378137.0L;
const long double kGM = 3.986005e14L;          // GPS value of the broadcast orbit
const long double kOmegaE = 7.2921151467e-5L;  // Earth rotation of the broadcast orbit
const long double kC = 299792458.0L;
const long double k2GMc2 = 0.008870056078235343L;

std::string WarningFrame(const std::string& text)
{
    return "\n#### Quorel: Warning -> " + text + " ####\n     Continuing Quorel ... \n\n";
}

std::string XyzLine(long double bx, long double by, long double bz, long double rx, long double ry, long double rz)
{
    char b[160];
    std::snprintf(b, sizeof b, "XYZ POSITION    :%14.4Lf%14.4Lf%14.4Lf  %14.4Lf%14.4Lf%14.4Lf\n", bx, by, bz, rx, ry,
                  rz);
    return b;
}

struct Epoch {
    double sec;                     // seconds of the day (60374, 2024-03-05, unless SdText is told another)
    double dt, clkB, clkR;          // [us]
    std::vector<int> sats;
};

// Single-differences file with zero eccentricities and C1, L1, L2 values,
// epochs on modified Julian day day.
std::string SdText(const std::string& xyzLine, const std::vector<Epoch>& epochs, long day = 60374)
{
    std::string s = "SINGLE_DIFFERENCES\n";
    s += sdfix::Pair("MARKER NAME", "BASE", "ROVER");
    s += xyzLine;
    s += sdfix::Types({"C1", "L1", "L2"});
    s += "END OF HEADER 1\n";
    for (const Epoch& e : epochs) {
        s += sdfix::Epoch(static_cast<int>(e.sats.size()), day, e.sec, e.dt, e.clkB, e.clkR);
        for (int sat : e.sats) s += sdfix::Rec(sat, {sdfix::F(20000000.0), sdfix::F(1000.0), sdfix::F(2000.0)});
    }
    return s;
}

// Reads the file (GPS, and GLONASS when gln), places the receivers; the
// reports are swallowed.
std::unique_ptr<qtest::TestQuorel> Prepare(const std::string& sd, const std::string& gpsNav, bool gln = false)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = !gln;
    qc->isGLN = gln;
    qc->isSDfile = true;
    std::snprintf(qc->sdfile, sizeof qc->sdfile, "%s", sd.c_str());
    if (!gpsNav.empty()) {
        qc->isGPSnav = true;
        std::snprintf(qc->gnavfile, sizeof qc->gnavfile, "%s", gpsNav.c_str());
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SetFiles(*qc);
    ReadFiles(*qc);
    if (!gln) GetReceiverProperties(*qc);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return qc;
}

// Hand geometry of the fixture orbit: circular (A = 5153.6^2 m), equatorial,
// over longitude 0 at 12:00:00 GPS time. Seen from a receiver on the equator
// at longitude lam, the signal leaves tau = rho / c earlier, when the
// satellite stood at longitude (n - omegaE)(-tau) in the Earth-fixed frame of
// that moment; in that frame the receiver, at reception, stands at longitude
// lam + omegaE tau (the range is taken there, the angles from lam).
struct Hand {
    long double e, a, rho, dist;
};
Hand HandGeometry(long double lam)
{
    const long double A = 5153.6L * 5153.6L;
    const long double n = std::sqrt(kGM / (A * A * A));
    const long double px = R * std::cos(lam), py = R * std::sin(lam);
    long double phi = 0, rho = 0;
    for (int i = 0; i < 5; ++i) {
        const long double lr = lam + kOmegaE * rho / kC;
        rho = std::hypot(A * std::cos(phi) - R * std::cos(lr), A * std::sin(phi) - R * std::sin(lr));
        phi = -(n - kOmegaE) * rho / kC;
    }
    const long double dx = A * std::cos(phi) - px, dy = A * std::sin(phi) - py;
    const long double d = std::hypot(dx, dy);
    const long double up = (dx * std::cos(lam) + dy * std::sin(lam)) / d;
    const long double east = -dx * std::sin(lam) + dy * std::cos(lam);
    Hand h;
    h.e = std::asin(up);
    h.a = east < 0 ? 3 * kPi / 2 : kPi / 2;  // the satellite is due west or east: no north component
    h.rho = rho;
    h.dist = A;
    return h;
}

TEST(CalculateAE, OneRecordAgainstHandValues)
{
    qtest::TempDir dir;
    // Base on the equator at longitude 0, rover at longitude 30 degrees.
    const long double rx = 5523628.6708L, ry = 3189068.5L;
    const std::string sd = dir.write("a.sdf", SdText(XyzLine(R, 0, 0, rx, ry, 0), {{43200, 0, 0, 0, {5, 205, 305}}}));
    auto qc = Prepare(sd, qtest::DataPath("inputs_zenith.24n"));
    testing::internal::CaptureStdout();
    ApplyCorrections(*qc);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "MODELING GNSS BIASES:\n=====================\n\n  Relativistic path range effect\n"
                   "  Elevation dependent observation weighting\n\n\n");

    const Hand b = HandGeometry(0), r = HandGeometry(std::atan2(ry, rx));
    ASSERT_EQ(qc->ELV.NRow(), 3);
    ASSERT_TRUE(qc->OKSAT(0));
    EXPECT_NEAR(static_cast<double>(qc->ELV(0, 0)), static_cast<double>(b.e), 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->ELV(0, 1)), static_cast<double>(r.e), 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->ELV(0, 1)), 0.8964, 1e-3);  // about 51.4 degrees
    EXPECT_NEAR(static_cast<double>(qc->AZM(0, 0)), static_cast<double>(b.a), 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->AZM(0, 1)), static_cast<double>(r.a), 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->SAT_DIST(0, 0)), static_cast<double>(b.dist), 1e-6);
    EXPECT_NEAR(static_cast<double>(qc->SAT_DIST(0, 1)), static_cast<double>(r.dist), 1e-6);
    // REL2 = 2GM/c^2 ln((rs + rr + rho) / (rs + rr - rho)); for the base
    // nearly ln(A / R).
    const long double relB = k2GMc2 * std::log((b.dist + R + b.rho) / (b.dist + R - b.rho));
    const long double relR = k2GMc2 * std::log((r.dist + R + r.rho) / (r.dist + R - r.rho));
    EXPECT_NEAR(static_cast<double>(qc->REL2(0, 0)), static_cast<double>(relB), 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->REL2(0, 1)), static_cast<double>(relR), 1e-9);
    EXPECT_NEAR(static_cast<double>(qc->REL2(0, 0)), 0.0126533, 1e-7);
    const long double sB = std::sin(b.e) * std::sin(b.e), sR = std::sin(r.e) * std::sin(r.e);
    EXPECT_NEAR(static_cast<double>(qc->WGHT(0)), static_cast<double>(2 * sB * sR / (sB + sR)), 1e-9);
    // The satellite clock of a circular orbit with A0 = 0 is 0.
    EXPECT_NEAR(static_cast<double>(qc->SAT_POS(0, 0).dt), 0.0, 1e-15);

    // Galileo while only GPS is processed, and number 305: no position.
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(qc->OKSAT(k));
        EXPECT_EQ(qc->ELV(k, 0), 0.0L);
        EXPECT_EQ(qc->ELV(k, 1), 0.0L);
        EXPECT_EQ(qc->AZM(k, 0), 0.0L);
        EXPECT_EQ(qc->WGHT(k), 1.0L);
        EXPECT_EQ(qc->REL2(k, 1), 0.0L);
        EXPECT_EQ(qc->SAT_DIST(k, 0), 0.0L);
        EXPECT_EQ(qc->SAT_POS(k, 1).x, 0.0L);
    }
    // Model tables of models that are off stay empty and read as 0; the Sun
    // per epoch about 1 AU away.
    EXPECT_EQ(qc->MFGRAD.NRow(), 0);
    EXPECT_EQ(qc->TROP.NRow(), 0);
    EXPECT_EQ(ModelTable(qc->TROP, 0, 1), 0.0L);
    ASSERT_EQ(qc->SunMag.NRow(), 1);
    EXPECT_NEAR(static_cast<double>(qc->SunMag(0)), 1.486e11, 0.01e11);  // early March
    EXPECT_NEAR(static_cast<double>(qc->posSunUnit(0).GetLength()), 1.0, 1e-12);
}

TEST(CalculateAE, ElevationWeight)
{
    const struct {
        long double eB, eR, w;
    } cases[] = {
        {kPi / 2, kPi / 2, 1.0L},                     // zenith at both receivers
        {kPi / 6, kPi / 6, 0.25L},                    // equal elevations: sin^2(e)
        {kPi / 2, kPi / 6, 2 * 0.25L / 1.25L},        // 2 * 1 * 1/4 / (1 + 1/4)
        {0, 0, 0},                                    // both on the horizon: no 0/0
        {0, kPi / 4, 0},
    };
    for (const auto& c : cases) {
        const long double w = ElevationWeight(c.eB, c.eR);
        EXPECT_TRUE(std::isfinite(w));
        EXPECT_NEAR(static_cast<double>(w), static_cast<double>(c.w), 1e-15) << static_cast<double>(c.eB);
    }
}

// Navigation text with records of satellite 5 at the given hours of
// 2024-03-05 (Tuesday, week 2304), each with its own node longitude.
std::string NavText(const std::vector<std::pair<int, double>>& records)
{
    const auto D19 = [](double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%19.12E", v);
        std::string s(b);
        s[s.find('E')] = 'D';
        return s;
    };
    const auto H = [](std::string c, const std::string& l) {
        c.resize(60, ' ');
        return c + l + "\n";
    };
    std::string t = H("     2.10           N: GPS NAV DATA", "RINEX VERSION / TYPE") + H("", "END OF HEADER");
    for (const auto& rec : records) {
        double p[28] = {};
        p[3] = 1;
        p[10] = 5153.6;
        p[11] = 2 * 86400 + rec.first * 3600;
        p[13] = rec.second;
        p[15] = 0.95;
        p[21] = 2304;
        p[27] = p[11];
        char b[64];
        std::snprintf(b, sizeof b, " 5 24  3  5%3d  0  0.0", rec.first);
        t += b + D19(p[0]) + D19(p[1]) + D19(p[2]) + "\n";
        for (int l = 0; l < 6; ++l) {
            t += "   ";
            for (int k = 0; k < 4; ++k) t += D19(p[3 + 4 * l + k]);
            t += "\n";
        }
        t += "   " + D19(p[27]) + D19(4.0) + "\n";
    }
    return t;
}

TEST(CalculateAE, BothReceiversUseTheRecordOfTheBaseEpoch)
{
    // Records at 00:00 and 02:00 whose orbits differ by 0.3 rad in the node.
    // At 01:00:00 with receiver clocks of +0.5 ms (base) and -0.5 ms (rover)
    // the base's signal epoch lies before and the rover's after the midpoint.
    qtest::TempDir dir;
    const std::string nav = dir.write("a.24n", NavText({{0, 1.0}, {2, 1.3}}));
    const std::string sd = dir.write(
        "a.sdf", SdText(XyzLine(4194423.4391L, 1162702.4957L, 4647245.2291L, 4194420.1L, 1162710.2L, 4647250.3L),
                        {{3600, 0, 500.0, -500.0, {5}}, {3630, 0, -500.0, 500.0, {5}}}));
    auto qc = Prepare(sd, nav);
    testing::internal::CaptureStdout();
    CalculateAE(*qc);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(qc->OKSAT(0));
    // Same record: the two positions differ only by about 1 ms of motion.
    for (int k : {0, 1}) {
        const xyz d = xyz(qc->SAT_POS(k, 1).x, qc->SAT_POS(k, 1).y, qc->SAT_POS(k, 1).z) -
                      xyz(qc->SAT_POS(k, 0).x, qc->SAT_POS(k, 0).y, qc->SAT_POS(k, 0).z);
        EXPECT_LT(static_cast<double>(d.GetLength()), 20.0) << k;
    }
}

TEST(CalculateAE, UnhealthyRecordsAndMissingSatellitesAreLeftOut)
{
    // Real records of G17 on 2010-07-02 (excerpt of the IGS broadcast file):
    // the unhealthy 15:59:28 record is the nearest for 14:59:44 to 15:59:44.
    // G05 is not in the file. Epochs every 10 min from 14:00 to 16:30.
    qtest::TempDir dir;
    std::vector<Epoch> eps;
    for (int m = 0; m <= 150; m += 10) eps.push_back({50400.0 + 60 * m, 0, 0, 0, {5, 17}});
    const std::string sd = dir.write(
        "a.sdf", SdText(XyzLine(4194423.4391L, 1162702.4957L, 4647245.2291L, 4194420.1L, 1162710.2L, 4647250.3L), eps,
                        55379));
    auto qc = Prepare(sd, qtest::DataPath("brdc1830_G17.10n"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CalculateAE(*qc);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, WarningFrame("SATELLITE G05 NOT LISTED IN GPS NAVIGATION FILE - NOT USING ITS OBSERVATIONS!") +
                       WarningFrame("SATELLITE G17: BROADCAST RECORD OF 2010-07-02 15:59:28.0 IS UNHEALTHY (SV HEALTH "
                                    "63) - NOT USING ITS OBSERVATIONS FROM 2010-07-02 15:00:00.0 TO 2010-07-02 "
                                    "15:50:00.0 [6 EPOCHS]!"));
    const PhsDiffData& d = qc->sdd;
    ASSERT_EQ(d.nobs, 32);
    for (long k = 0; k < d.nobs; ++k) {
        SCOPED_TRACE(k);
        const long i = k / 2;  // epoch: 14:00 + 10 min * i
        const bool out = d.sat(k) == 5 || (i >= 6 && i <= 11);
        EXPECT_EQ(qc->OKSAT(k), !out);
        EXPECT_EQ(d.C1(k).IsNull(), out);
        EXPECT_EQ(d.L1(k).IsNull(), out);
        EXPECT_EQ(d.L2(k).IsNull(), out);
        if (out) {
            EXPECT_EQ(qc->ELV(k, 0), 0.0L);
            EXPECT_EQ(qc->AZM(k, 1), 0.0L);
            EXPECT_EQ(qc->SAT_DIST(k, 0), 0.0L);
        } else {
            EXPECT_GT(qc->SAT_DIST(k, 0), 2.6e7L);  // a GPS orbit radius
        }
    }
}

TEST(CalculateAE, OrbitsOfManyEpochsAreThoseOfSingleCalls)
{
    // 400 epochs 45 s apart (00:00 to 04:59:15) with receiver clocks that
    // change from epoch to epoch; records at 00:00 and 02:00. Epochs later
    // than 8000 s after 02:00 owe the validity warnings of every pass.
    qtest::TempDir dir;
    const std::string nav = dir.write("a.24n", NavText({{0, 1.0}, {2, 1.3}}));
    std::vector<Epoch> eps;
    for (int i = 0; i < 400; ++i) eps.push_back({45.0 * i, 0.1 * (i % 7), 300.0 + i, -200.0 - 2.0 * i, {5}});
    const std::string sd = dir.write(
        "a.sdf", SdText(XyzLine(4194423.4391L, 1162702.4957L, 4647245.2291L, 4194420.1L, 1162710.2L, 4647250.3L), eps));
    auto qc = Prepare(sd, nav);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CalculateAE(*qc);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(qc->sdd.nobs, 400);

    // The same calls one by one on a fresh object, in record order.
    GPSbEph g;
    g.SetFile(nav.c_str());
    g.ReadFile();
    testing::internal::CaptureStderr();
    for (long k = 0; k < 400; ++k) {
        mjd tB = qc->sdd.epoch(k);
        tB += -qc->sdd.clkErB(k);
        mjd tR = qc->sdd.epoch(k);
        tR += qc->sdd.dtR_B(k) - qc->sdd.clkErR(k);
        xyzt pB, pR;
        long double tgd = 0;
        const long double rB = g.CalcSatPosition(5, tB, tB, qc->RecPosFC_BASE, pB, &tgd, 0, 0);
        const long double rR = g.CalcSatPosition(5, tR, tB, qc->RecPosFC_ROVER, pR, &tgd, 0, 0);
        ASSERT_TRUE(qc->OKSAT(k));
        const xyzt* want[2] = {&pB, &pR};
        const xyz* sta[2] = {&qc->RecPosFC_BASE, &qc->RecPosFC_ROVER};
        for (int c = 0; c < 2; ++c) {
            long double e = 0, a = 0;
            SatelliteAzimuthElevation(*sta[c], *want[c], qc->eGPS, &e, &a);
            EXPECT_EQ(qc->ELV(k, c), e) << k;
            EXPECT_EQ(qc->AZM(k, c), a) << k;
            EXPECT_EQ(qc->SAT_POS(k, c).x, want[c]->x) << k;
            EXPECT_EQ(qc->SAT_POS(k, c).y, want[c]->y) << k;
            EXPECT_EQ(qc->SAT_POS(k, c).z, want[c]->z) << k;
            EXPECT_EQ(qc->SAT_POS(k, c).dt, want[c]->dt) << k;
        }
        // The ranges enter the relativistic terms.
        EXPECT_EQ(qc->REL2(k, 0), RelativisticRange(pB.GetLength(), qc->RecMag_BASE, rB)) << k;
        EXPECT_EQ(qc->REL2(k, 1), RelativisticRange(pR.GetLength(), qc->RecMag_ROVER, rR)) << k;
    }
    const std::string want = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, want);
    EXPECT_NE(want.find("NOT IN VALID INTERVAL"), std::string::npos);
}

// SP3-c file of 2010-07-01 with 30 epochs 900 s apart: G01 at every epoch,
// G02 without a record at epoch 25. Both satellites stand still in the
// Earth-fixed frame.
std::string Sp3Text()
{
    std::string t;
    char b[200];
    std::snprintf(b, sizeof b, "#cP%4d %2d %2d %2d %2d %11.8f %7d ORBIT IGS05 HLM  IGS\n", 2010, 7, 1, 0, 0, 0.0, 30);
    t += b;
    std::snprintf(b, sizeof b, "## %4d %15.8f %14.8f %5d %15.13f\n", 1590, 345600.0, 900.0, 55378, 0.0);
    t += b;
    for (int l = 0; l < 5; ++l) {
        t += l == 0 ? "+    2   G01G02" : "+        ";
        for (int j = l == 0 ? 2 : 0; j < 17; ++j) t += "  0";
        t += "\n";
    }
    for (int l = 0; l < 5; ++l) {
        t += "++       ";
        for (int j = 0; j < 17; ++j) t += l == 0 && j < 2 ? "  2" : "  0";
        t += "\n";
    }
    t += qtest::kSp3GpsDescriptors;
    t += "/* TEST ORBIT                                              \n";
    for (int i = 0; i < 30; ++i) {
        const int s = 900 * i;
        std::snprintf(b, sizeof b, "*  %4d %2d %2d %2d %2d %11.8f\n", 2010, 7, 1, s / 3600, (s / 60) % 60, 0.0);
        t += b;
        t += "PG01  15000.000000   5000.000000  20000.000000     10.000000\n";
        if (i != 25) t += "PG02  14000.000000  -6000.000000  21000.000000     20.000000\n";
    }
    return t + "EOF\n";
}

TEST(CalculateAE, PreciseOrbitNeedsBothReceiversCalls)
{
    // Epochs of 2010-07-01; the rover's observation time is shifted by
    // dtR_B = +-9000 s, so one receiver's interpolation window reaches the
    // missing record of G02 at epoch 25 (22500 s) and the other's does not.
    qtest::TempDir dir;
    std::string sd = "SINGLE_DIFFERENCES\n" + sdfix::Pair("MARKER NAME", "BASE", "ROVER") +
                     XyzLine(4194423.4391L, 1162702.4957L, 4647245.2291L, 4194420.1L, 1162710.2L, 4647250.3L) +
                     sdfix::Types({"C1"}) + "END OF HEADER 1\n";
    for (const auto& e : std::vector<std::pair<double, double>>{{9450, 9000e6}, {9460, 0}, {17550, -9000e6}}) {
        char b[160];
        std::snprintf(b, sizeof b, "  2  55378 %13.7f %.3f 0.000 0.000\n", e.first, e.second);
        sd += b;
        sd += sdfix::Rec(1, {sdfix::F(1.0)}) + sdfix::Rec(2, {sdfix::F(1.0)});
    }
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = qc->isSDfile = qc->isPEph = true;
    std::snprintf(qc->sdfile, sizeof qc->sdfile, "%s", dir.write("p.sdf", sd).c_str());
    std::snprintf(qc->sp3file, sizeof qc->sp3file, "%s", dir.write("p.sp3", Sp3Text()).c_str());
    SetFiles(*qc);
    ReadFiles(*qc);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GetReceiverProperties(*qc);
    CalculateAE(*qc);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(qc->OKSAT.NRow(), 6);
    // G01 everywhere; G02 only where neither window meets epoch 25.
    const bool expected[6] = {true, false, true, true, true, false};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(qc->OKSAT(k), expected[k]);
        if (!expected[k]) {
            EXPECT_EQ(qc->ELV(k, 0), 0.0L);
            EXPECT_EQ(qc->ELV(k, 1), 0.0L);
            EXPECT_EQ(qc->SAT_POS(k, 0).x, 0.0L);
            EXPECT_EQ(qc->WGHT(k), 1.0L);
        } else {
            EXPECT_GT(qc->ELV(k, 0), 0.0L);
            EXPECT_GT(qc->SAT_DIST(k, 1), 2.5e7L);
        }
    }
}

// GLONASS frequency-channel list line: slot, validity start, open end, channel.
std::string ChannelRec(int slot, int channel)
{
    char b[128];
    std::snprintf(b, sizeof b, "R%02d       %-21s%-20s%3d\n", slot, "2024 01 01 00 00  0.0", "", channel);
    return b;
}

void ResetGlonassTables()
{
    GLONASSc::freq.Resize(32, 2, 0.0L);
    GLONASSc::lamb.Resize(32, 2, 0.0L);
    GLONASSc::lambWL.Resize(32, 1, 0.0L);
    GLONASSc::lambNL.Resize(32, 1, 0.0L);
    GLONASSc::alphaG.Resize(32, 2, 0.0L);
}

struct GlnRun {
    std::string out, err;
    std::unique_ptr<qtest::TestQuorel> qc;
};

GlnRun RunChannels(const qtest::TempDir& dir, const std::vector<int>& sats, const std::string& list,
                   const std::string& nav)
{
    ResetGlonassTables();
    const std::string sd =
        dir.write("g.sdf", SdText(XyzLine(R, 0, 0, R, 10, 0), {{0, 0, 0, 0, sats}, {30, 0, 0, 0, sats}}));
    GlnRun g;
    g.qc = Prepare(sd, "", true);
    if (!list.empty()) {
        g.qc->isGLNfrch = true;
        std::snprintf(g.qc->glnfreqch, sizeof g.qc->glnfreqch, "%s", list.c_str());
        g.qc->glnfc.SetFile(list.c_str());
        g.qc->glnfc.ReadFile();
    }
    if (!nav.empty()) {
        g.qc->isGLNnav = true;
        std::snprintf(g.qc->rnavfile, sizeof g.qc->rnavfile, "%s", nav.c_str());
        testing::internal::CaptureStderr();
        g.qc->glnnav.SetFile(nav.c_str());
        g.qc->glnnav.ReadFile();
        testing::internal::GetCapturedStderr();
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SetGlonassFrequency(*g.qc);
    g.err = testing::internal::GetCapturedStderr();
    g.out = testing::internal::GetCapturedStdout();
    return g;
}

const long double kF1 = 1602e6L, kDf1 = 562500.0L;

TEST(SetGlonassFrequency, ChannelListWinsOverTheNavigationFile)
{
    // 103 takes the list's channel, not the file's, and the contradiction
    // is warned of; 107, which the list lacks, takes the navigation file's
    // with a warning.
    qtest::TempDir dir;
    const std::string list = dir.write("gln.frq", "# channels\n" + ChannelRec(3, 1) + ChannelRec(9, -7));
    const std::string nav = qtest::DataPath("inputs_glonass.24g");  // slot 3: -4, slot 7: 5
    const GlnRun g = RunChannels(dir, {103, 107}, list, nav);
    EXPECT_EQ(g.out, "SETTING GLONASS FREQUENCY CHANNEL:\n==================================\n\n"
                     "  GLONASS frequency channel source    : GLONASS frequency channel file [" + list + "]\n"
                     "    Satellite:  103    f. channel:        1.0\n"
                     "    Satellite:  107    f. channel:        5.0\n\n\n");
    EXPECT_EQ(g.err, WarningFrame("GLONASS SATELLITE 103 HAS FREQ. CHANNEL k = 1 IN GLONASS FREQUENCY CHANNEL FILE BUT "
                                  "k = -4 IN GLONASS BROADCAST EPHEMERIS FILE - USING k = 1 OF THE CHANNEL FILE!") +
                         WarningFrame("GLONASS SATELLITE 107 NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE - USING FREQ. "
                                      "CHANNEL k = 5 OF GLONASS BROADCAST EPHEMERIS FILE!"));
    EXPECT_EQ(GLONASSc::freq(2, 0), kF1 + kDf1);      // slot 3, channel 1
    EXPECT_EQ(GLONASSc::freq(6, 0), kF1 + 5 * kDf1);  // slot 7, channel 5
    EXPECT_EQ(GLONASSc::freq(8, 0), 0.0L);            // slot 9 is not in the data
    for (long k = 0; k < g.qc->sdd.nobs; ++k) EXPECT_EQ(g.qc->sdd.L1(k).obs, 1000.0L) << k;
}

TEST(SetGlonassFrequency, ChannelListThatAgreesWithTheNavigationFileIsSilent)
{
    // A lost sign (-4 written 4) is warned of; the list's channels that the
    // file confirms, and a satellite of the list that the file lacks, are not.
    qtest::TempDir dir;
    const std::string nav = qtest::DataPath("inputs_glonass.24g");  // slot 3: -4, slot 7: 5
    const std::string agree = dir.write("agree.frq", ChannelRec(3, -4) + ChannelRec(7, 5) + ChannelRec(9, 2));
    const GlnRun g = RunChannels(dir, {103, 107, 109}, agree, nav);
    EXPECT_EQ(g.err, "");

    const std::string sign = dir.write("sign.frq", ChannelRec(3, 4) + ChannelRec(7, 5));
    const GlnRun h = RunChannels(dir, {103, 107}, sign, nav);
    EXPECT_EQ(h.err, WarningFrame("GLONASS SATELLITE 103 HAS FREQ. CHANNEL k = 4 IN GLONASS FREQUENCY CHANNEL FILE BUT "
                                  "k = -4 IN GLONASS BROADCAST EPHEMERIS FILE - USING k = 4 OF THE CHANNEL FILE!"));
    EXPECT_EQ(GLONASSc::freq(2, 0), kF1 + 4 * kDf1);  // the list's channel is used
}

TEST(SetGlonassFrequency, SatelliteWithoutAnyChannelKeepsToItsCodes)
{
    // The list lacks 107 and no navigation file is given: no channel 0 (the
    // wrong wavelength), its phases are left out and its row stays empty.
    qtest::TempDir dir;
    const std::string list = dir.write("gln.frq", "# channels\n" + ChannelRec(3, 1));
    const GlnRun g = RunChannels(dir, {103, 107}, list, "");
    EXPECT_EQ(g.out, "SETTING GLONASS FREQUENCY CHANNEL:\n==================================\n\n"
                     "  GLONASS frequency channel source    : GLONASS frequency channel file [" + list + "]\n"
                     "    Satellite:  103    f. channel:        1.0\n"
                     "    Satellite:  107    f. channel:  NOT FOUND -> CODES ONLY\n\n\n");
    EXPECT_EQ(g.err, WarningFrame("GLONASS SATELLITE 107 NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE - NOT USING ITS "
                                  "PHASE OBSERVATIONS!"));
    const PhsDiffData& d = g.qc->sdd;
    for (long k = 0; k < d.nobs; ++k) {
        EXPECT_EQ(d.L1(k).IsNull(), d.sat(k) == 107) << k;
        EXPECT_EQ(d.L2(k).IsNull(), d.sat(k) == 107) << k;
        EXPECT_EQ(d.C1(k).obs, 20000000.0L) << k;
    }
    EXPECT_EQ(GLONASSc::lamb(6, 0), 0.0L);

    // A row that held a channel before is emptied.
    GLONASSc::SetFrequency(3, 6);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SetGlonassFrequency(*g.qc);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(GLONASSc::freq(6, 0), 0.0L);
    EXPECT_EQ(GLONASSc::lamb(6, 1), 0.0L);
    EXPECT_EQ(GLONASSc::alphaG(6, 1), 0.0L);
    EXPECT_EQ(GLONASSc::lambWL(6, 0), 0.0L);
    EXPECT_EQ(GLONASSc::lambNL(6, 0), 0.0L);
}

TEST(SetGlonassFrequency, NavigationFileGivesTheFirstValidChannelOfEachSlot)
{
    // Slot 9 is not in the file: its records are left out for want of an
    // orbit (named by that warning), it gets no channel.
    qtest::TempDir dir;
    const std::string nav = qtest::DataPath("inputs_glonass.24g");  // slot 3: -4 then 2, slot 7: 5
    const GlnRun g = RunChannels(dir, {103, 107, 109}, "", nav);
    EXPECT_EQ(g.out, "SETTING GLONASS FREQUENCY CHANNEL:\n==================================\n\n"
                     "  GLONASS frequency channel source    : GLONASS broadcast navigation file [" + nav + "]\n"
                     "    Satellite:    3    f. channel:       -4.0\n"
                     "    Satellite:    7    f. channel:        5.0\n"
                     "    Satellite:    9    f. channel:  NOT FOUND -> NO ORBIT\n\n\n");
    EXPECT_EQ(g.err, "");
    EXPECT_EQ(GLONASSc::freq(2, 0), kF1 - 4 * kDf1);
    EXPECT_EQ(GLONASSc::freq(6, 1), 1246e6L + 5 * 437500.0L);
    EXPECT_EQ(GLONASSc::freq(8, 0), 0.0L);
    for (long k = 0; k < g.qc->sdd.nobs; ++k) EXPECT_EQ(g.qc->sdd.L1(k).IsNull(), g.qc->sdd.sat(k) == 109) << k;

    // Channels outside -7..13 (written as 249-254 by some receivers) are passed over.
    std::string text = qtest::ReadAll(nav);
    const std::string first = "0.000000000000D+00-4.000000000000D+00";
    text.replace(text.find(first), first.size(), "0.000000000000D+00 2.540000000000D+02");
    const std::string seven = "0.000000000000D+00 5.000000000000D+00";
    text.replace(text.find(seven), seven.size(), "0.000000000000D+00 2.490000000000D+02");
    const std::string odd = dir.write("odd.24g", text);
    const GlnRun h = RunChannels(dir, {103, 107}, "", odd);
    EXPECT_EQ(h.out, "SETTING GLONASS FREQUENCY CHANNEL:\n==================================\n\n"
                     "  GLONASS frequency channel source    : GLONASS broadcast navigation file [" + odd + "]\n"
                     "    Satellite:    3    f. channel:        2.0\n"
                     "    Satellite:    7    f. channel:  NOT FOUND -> CODES ONLY\n\n\n");
    EXPECT_EQ(h.err, WarningFrame("GLONASS SATELLITE 107 HAS NO VALID FREQ. CHANNEL IN GLONASS BROADCAST EPHEMERIS "
                                  "FILE - NOT USING ITS PHASE OBSERVATIONS!"));
    EXPECT_EQ(GLONASSc::freq(2, 0), kF1 + 2 * kDf1);
    EXPECT_EQ(GLONASSc::freq(6, 0), 0.0L);
}

TEST(ApplyCorrections, GlonassSlotMissingFromTheNavigationFileIsNamedOnce)
{
    // Slot 9 is not in the file: one warning, its records get no position
    // and no channel; slot 3 is computed.
    qtest::TempDir dir;
    ResetGlonassTables();
    const std::string sd = dir.write(
        "g.sdf", SdText(XyzLine(R, 0, 0, R, 10, 0), {{43200, 0, 0, 0, {103, 109}}, {43230, 0, 0, 0, {103, 109}}}));
    auto qc = Prepare(sd, "", true);
    GetReceiverProperties(*qc);
    qc->isGLNnav = true;
    const std::string nav = qtest::DataPath("inputs_glonass.24g");
    std::snprintf(qc->rnavfile, sizeof qc->rnavfile, "%s", nav.c_str());
    qc->glnnav.SetFile(nav.c_str());
    qc->glnnav.ReadFile();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ApplyCorrections(*qc);
    const std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, WarningFrame("SATELLITE R09 NOT LISTED IN GLONASS NAVIGATION FILE - NOT USING ITS OBSERVATIONS!"));
    const PhsDiffData& d = qc->sdd;
    for (long k = 0; k < d.nobs; ++k) {
        EXPECT_EQ(qc->OKSAT(k), d.sat(k) == 103) << k;
        EXPECT_EQ(d.C1(k).IsNull(), d.sat(k) == 109) << k;
    }
    EXPECT_EQ(GLONASSc::freq(8, 0), 0.0L);
}

TEST(SetGlonassFrequency, WithoutChannelSourceThePhasesAreLeftOut)
{
    qtest::TempDir dir;
    const GlnRun g = RunChannels(dir, {103, 140}, "", "");
    EXPECT_EQ(g.out, "");
    EXPECT_EQ(g.err, WarningFrame("GLONASS SATELLITE 103 HAS NO FREQUENCY CHANNEL (NO CHANNEL SOURCE OR SLOT OUTSIDE "
                                  "1-32) - NOT USING ITS PHASE OBSERVATIONS!") +
                         WarningFrame("GLONASS SATELLITE 140 HAS NO FREQUENCY CHANNEL (NO CHANNEL SOURCE OR SLOT "
                                      "OUTSIDE 1-32) - NOT USING ITS PHASE OBSERVATIONS!"));
    for (int r = 0; r < 32; ++r) EXPECT_EQ(GLONASSc::lamb(r, 0), 0.0L) << r;
    const PhsDiffData& d = g.qc->sdd;
    for (long k = 0; k < d.nobs; ++k) {
        EXPECT_TRUE(d.L1(k).IsNull()) << k;
        EXPECT_TRUE(d.L2(k).IsNull()) << k;
        EXPECT_EQ(d.C1(k).obs, 20000000.0L) << k;  // codes stay
    }
}

TEST(SetGlonassFrequency, SlotBeyondTheTablesDoesNotIndexPastThem)
{
    qtest::TempDir dir;
    const std::string list = dir.write("gln.frq", "# channels\n" + ChannelRec(3, 1) + ChannelRec(40, 2));
    const GlnRun g = RunChannels(dir, {103, 140}, list, "");
    EXPECT_EQ(GLONASSc::freq(2, 0), kF1 + kDf1);
    EXPECT_EQ(g.err, WarningFrame("GLONASS SATELLITE 140 HAS NO FREQUENCY CHANNEL (NO CHANNEL SOURCE OR SLOT OUTSIDE "
                                  "1-32) - NOT USING ITS PHASE OBSERVATIONS!"));
    const PhsDiffData& d = g.qc->sdd;
    for (long k = 0; k < d.nobs; ++k) EXPECT_EQ(d.L1(k).IsNull(), d.sat(k) == 140) << k;
}

}  // namespace
