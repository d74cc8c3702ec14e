// Model terms of the observation pass: solid Earth tide, pole tide, ocean
// loading, troposphere and the three ionosphere models, each record against
// the model classes called by hand, the switches, and the projection helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GNSS/xyz_flh.h"
#include "src/Quorel_ApplyCorrections.h"
#include "src/Quorel_GetInitPos.h"
#include "src/Quorel_ReadFiles.h"
#include "tests/GNSS/PhsDiffFixture.h"
#include "tests/src/ModelFilesFixture.h"
#include "tests/src/QuorelTestObject.h"
#include "testutil.h"

namespace {

using namespace modelfix;

const long double kPi = 3.141592653589793L;
const long double kDeg = kPi / 180;

// ---- projection helpers ------------------------------------------------------

TEST(ModelTerms, StationDisplacementAsRangeTerm)
{
    const long double R = 6378137.0L, rho = 20200000.0L;
    const xyz rec(R, 0, 0), zenithSat(R + rho, 0, 0);
    // A station 1 cm higher, the satellite at its zenith: the range shrinks by 1 cm.
    EXPECT_NEAR(static_cast<double>(StationRangeTerm(xyz(0.01L, 0, 0), rec, zenithSat, rho)), -0.01, 1e-15);
    EXPECT_NEAR(static_cast<double>(LocalRangeTerm(neu(0, 0, 0.01L), kPi / 2, 0)), -0.01, 1e-15);
    // Unknown range: the distance of the two points serves.
    EXPECT_NEAR(static_cast<double>(StationRangeTerm(xyz(0.01L, 0, 0), rec, zenithSat, 0)), -0.01, 1e-15);
    EXPECT_EQ(StationRangeTerm(xyz(0.01L, 0, 0), rec, rec, 0), 0.0L);
    // Satellite in the east-west plane at 45 degrees: an eastward shift of
    // 2 cm towards it shortens the range by 2 cm x cos 45.
    const long double s = rho / std::sqrt(2.0L);
    EXPECT_NEAR(static_cast<double>(StationRangeTerm(xyz(0, 0.02L, 0), rec, xyz(R + s, s, 0), rho)),
                -0.02 / std::sqrt(2.0), 1e-12);

    const struct {
        neu d;
        long double e, a, term;
    } local[] = {
        {neu(0.01L, 0, 0), 0, 0, -0.01L},                       // north, satellite due north on the horizon
        {neu(0, 0.01L, 0), 0, kPi / 2, -0.01L},                 // east, satellite due east
        {neu(0.01L, 0, 0), 0, kPi / 2, 0},                      // north shift, satellite due east
        {neu(0, 0, 0.01L), kPi / 6, 1.0L, -0.005L},             // up, elevation 30 degrees: sin e
        {neu(0.02L, 0, 0), kPi / 3, kPi, 0.01L},                // north shift, satellite south at 60 degrees
    };
    for (const auto& c : local)
        EXPECT_NEAR(static_cast<double>(LocalRangeTerm(c.d, c.e, c.a)), static_cast<double>(c.term), 1e-15)
            << static_cast<double>(c.e) << " " << static_cast<double>(c.a);
}

TEST(ModelTerms, GradientFactorsAndFerwinMapping)
{
    long double n = 0, e = 0;
    // 30 degrees: sin e tan e + 0.0032 = 0.5 / sqrt(3) + 0.0032 = 0.291875.
    GradientFactors(30 * kDeg, 0, n, e);
    EXPECT_NEAR(static_cast<double>(1 / n), 0.2919, 5e-5);
    EXPECT_NEAR(static_cast<double>(n), 1 / (0.5 / std::sqrt(3.0) + 0.0032), 1e-12);
    EXPECT_NEAR(static_cast<double>(e), 0.0, 1e-15);
    GradientFactors(30 * kDeg, kPi / 2, n, e);
    EXPECT_NEAR(static_cast<double>(n), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(e), 1 / (0.5 / std::sqrt(3.0) + 0.0032), 1e-12);
    // Towards the zenith both factors vanish; on the horizon they stay finite.
    GradientFactors(kPi / 2, kPi / 4, n, e);
    EXPECT_LT(std::fabs(static_cast<double>(n)), 1e-12);
    EXPECT_LT(std::fabs(static_cast<double>(e)), 1e-12);
    GradientFactors(0, 0, n, e);
    EXPECT_NEAR(static_cast<double>(n), 1 / 0.0032, 1e-9);

    // Thin layer 450 km over 6371 km: 1 at the zenith, and on the horizon
    // 1 / cos(asin(6371 / 6821)) = 6821 / sqrt(450 x 13192).
    EXPECT_NEAR(static_cast<double>(FerwinMapping(kPi / 2)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(FerwinMapping(0)), 6821.0 / std::sqrt(450.0 * 13192.0), 1e-12);
    EXPECT_NEAR(static_cast<double>(FerwinMapping(0)), 2.79953, 1e-5);
}

// ---- the pass ------------------------------------------------------------------

std::string XyzLine(const xyz& b, const xyz& r)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "XYZ POSITION    :%14.4Lf%14.4Lf%14.4Lf  %14.4Lf%14.4Lf%14.4Lf\n", b.x, b.y, b.z,
                  r.x, r.y, r.z);
    return buf;
}

// Base at 5 N 0 E, rover at 5 N 30 E (heights 0); the GPS satellite 5 of
// the navigation fixture stands over 0 E on the equator at 12:00. Epoch 0 at
// 12:00:00 without clock terms; epoch 1 at 12:00:30 with the rover's time
// 10 s later (dtR_B) and a Galileo record that is not processed.
// Signal epochs: base 43200 / 43230 s, rover 43200 / 43240 s.
const long double kSecB[2] = {43200, 43230}, kSecR[2] = {43200, 43240};

std::string SdText()
{
    const elipsoid grs(elipsoidns::GRS80);
    const xyz b = flh2xyz(flh(5 * kDeg, 0, 0), grs), r = flh2xyz(flh(5 * kDeg, 30 * kDeg, 0), grs);
    std::string s = "SINGLE_DIFFERENCES\n" + sdfix::Pair("MARKER NAME", "BASE", "ROVER") + XyzLine(b, r) +
                    sdfix::Types({"C1", "L1"}) + "END OF HEADER 1\n";
    s += sdfix::Epoch(1, 60374, 43200.0) + sdfix::Rec(5, {sdfix::F(2e7), sdfix::F(1000.0)});
    s += sdfix::Epoch(2, 60374, 43230.0, 10e6) + sdfix::Rec(5, {sdfix::F(2e7), sdfix::F(1000.0)}) +
         sdfix::Rec(205, {sdfix::F(2e7), sdfix::F(1000.0)});
    return s;
}

struct Pass {
    qtest::TempDir dir;
    std::unique_ptr<qtest::TestQuorel> qc;
    std::string out, err;
};

// Reads the observation and navigation fixtures with GPS processed, lets
// setup switch models on (file names are written into dir), then runs
// SetFiles, ReadFiles, the positions and the pass.
std::unique_ptr<Pass> RunPass(const std::function<void(Pass&)>& setup)
{
    auto p = std::make_unique<Pass>();
    p->qc = std::make_unique<qtest::TestQuorel>();
    QuorelC& qc = *p->qc;
    qc.isGPS = qc.isSDfile = qc.isGPSnav = true;
    std::snprintf(qc.sdfile, sizeof qc.sdfile, "%s", p->dir.write("m.sdf", SdText()).c_str());
    std::snprintf(qc.gnavfile, sizeof qc.gnavfile, "%s", qtest::DataPath("inputs_zenith.24n").c_str());
    setup(*p);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SetFiles(qc);
    ReadFiles(qc);
    GetReceiverProperties(qc);
    std::cout << "<PASS>";
    CalculateAE(qc);
    p->err = testing::internal::GetCapturedStderr();
    p->out = testing::internal::GetCapturedStdout();
    p->out = p->out.substr(p->out.find("<PASS>") + 6);
    return p;
}

void SetName(char* buf, const std::string& path) { std::snprintf(buf, QuorelC::FileNameSize, "%s", path.c_str()); }

// Rows of the processed GPS records and of the skipped Galileo record.
const int kGps[2] = {0, 1};
const int kGal = 2;

mjd SignalEpoch(int epoch, int c) { return mjd(60374, c == 0 ? kSecB[epoch] : kSecR[epoch]); }

const flh& GeodeticPos(const QuorelC& qc, int c) { return c == 0 ? qc.RecPosFCG_BASE : qc.RecPosFCG_ROVER; }

// The local displacement projected by hand on the direction from the
// satellite to the receiver.
long double Projected(const neu& d, long double e, long double a)
{
    return -(d.n * std::cos(e) * std::cos(a) + d.e * std::cos(e) * std::sin(a) + d.u * std::sin(e));
}

void ExpectTablesZeroExcept(const QuorelC& qc, int row, const std::vector<const matrix<long double>*>& except)
{
    const matrix<long double>* tables[] = {&qc.SETIDE, &qc.PTIDE, &qc.OTIDE, &qc.TROP, &qc.MFTROP, &qc.MFGRAD, &qc.ION};
    const char* names[] = {"SETIDE", "PTIDE", "OTIDE", "TROP", "MFTROP", "MFGRAD", "ION"};
    for (int t = 0; t < 7; ++t) {
        bool skip = false;
        for (const auto* e : except) skip = skip || e == tables[t];
        if (skip) continue;
        for (int c = 0; c < (t == 5 ? 4 : 2); ++c) EXPECT_EQ(ModelTable(*tables[t], row, c), 0.0L) << names[t] << " " << row;
    }
}

TEST(ModelCorrections, ModelsOffLeaveTheTablesAtZero)
{
    auto p = RunPass([](Pass&) {});
    const QuorelC& qc = *p->qc;
    ASSERT_TRUE(qc.OKSAT(0));
    ASSERT_TRUE(qc.OKSAT(1));
    for (int k = 0; k < 3; ++k) ExpectTablesZeroExcept(qc, k, {});
    // Empty, so that they take no memory.
    for (const auto* t : {&qc.SETIDE, &qc.PTIDE, &qc.OTIDE, &qc.TROP, &qc.MFTROP, &qc.MFGRAD, &qc.ION})
        EXPECT_EQ(t->NRow(), 0);
    EXPECT_EQ(p->out, "MODELING GNSS BIASES:\n=====================\n\n  Relativistic path range effect\n"
                      "  Elevation dependent observation weighting\n\n\n");
}

TEST(ModelCorrections, TidesAtEachStationsSignalEpoch)
{
    auto p = RunPass([](Pass& p) {
        QuorelC& qc = *p.qc;
        qc.isSolidTide = qc.isPTide = qc.isOTide = true;
        SetName(qc.ptidefile, p.dir.write("t.erp", ErpText()));
        SetName(qc.otidefile, p.dir.write("t.blq", BlqText()));
    });
    const QuorelC& qc = *p->qc;
    EXPECT_EQ(p->out.rfind("MODELING GNSS BIASES:\n=====================\n\n  Solid Earth tide\n  Pole tide\n"
                           "  Ocean tide loading\n  Relativistic path range effect\n",
                           0),
              0u);
    // The rover is not in the BLQ file: one warning for the run, no loading.
    const std::string warn = "STATION NAME -ROVER- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO ZERO!";
    std::size_t n = 0;
    for (std::size_t at = p->err.find(warn); at != std::string::npos; at = p->err.find(warn, at + 1)) ++n;
    EXPECT_EQ(n, 1u) << p->err;

    PoleTide pt;
    pt.SetFile(qc.ptidefile);
    pt.ReadFile();
    OceanTideLoading otl;
    otl.SetFile(qc.otidefile);
    otl.ReadFile();
    LuniSolarPosition lsp;
    for (int i : kGps) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(qc.OKSAT(i));
        // Sun and Moon at the base's signal epoch for both stations.
        mjd tB = SignalEpoch(i, 0);
        xyz sun, moon;
        long double sunR = 0, moonR = 0;
        lsp.SunPosition(tB, sun, sunR);
        lsp.MoonPosition(tB, moon, moonR);
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            mjd t = SignalEpoch(i, c);
            const long double e = qc.ELV(i, c), a = qc.AZM(i, c);
            // Solid tide: Earth-fixed displacement on the unit vector from
            // the satellite to the receiver.
            SolidEarthTide set;
            xyz unit = c == 0 ? qc.RecPosUnit_BASE : qc.RecPosUnit_ROVER;
            long double mag = c == 0 ? qc.RecMag_BASE : qc.RecMag_ROVER;
            set.SetSunPosition(sun, sunR);
            set.SetMoonPosition(moon, moonR);
            set.SetStaPosition(unit, mag);
            xyz d;
            set.GetDisplacement(t, d);
            const xyz rec = c == 0 ? qc.RecPosFC_BASE : qc.RecPosFC_ROVER;
            const xyz los = rec - xyz(qc.SAT_POS(i, c).x, qc.SAT_POS(i, c).y, qc.SAT_POS(i, c).z);
            const long double st = (d.x * los.x + d.y * los.y + d.z * los.z) / los.GetLength();
            // The pass divides by the range of the orbit call, taken to the
            // receiver rotated by the light time: 1e-6 of the distance.
            EXPECT_NEAR(static_cast<double>(qc.SETIDE(i, c)), static_cast<double>(st), 1e-7);
            EXPECT_GT(std::fabs(static_cast<double>(st)), 1e-3);  // a real tide, not a zero
            // Pole tide.
            neu dp;
            pt.SetCalcEpoch(t);
            pt.SetMeanPole();
            pt.GetPoleTide(t, GeodeticPos(qc, c), dp);
            EXPECT_NEAR(static_cast<double>(qc.PTIDE(i, c)), static_cast<double>(Projected(dp, e, a)), 1e-12);
            EXPECT_GT(std::fabs(static_cast<double>(qc.PTIDE(i, c))), 1e-5);
        }
        // Ocean loading of the base; the rover's stays 0.
        neu dl;
        otl.SetStation("BASE");
        otl.GetDisplacement(tB, dl);
        EXPECT_NEAR(static_cast<double>(qc.OTIDE(i, 0)), static_cast<double>(Projected(dl, qc.ELV(i, 0), qc.AZM(i, 0))),
                    1e-12);
        EXPECT_GT(std::fabs(static_cast<double>(qc.OTIDE(i, 0))), 1e-4);
        EXPECT_EQ(qc.OTIDE(i, 1), 0.0L);
        ExpectTablesZeroExcept(qc, i, {&qc.SETIDE, &qc.PTIDE, &qc.OTIDE});
    }
    // The rover's solid tide of epoch 1 belongs to its own signal epoch,
    // 10 s after the base's: the base's epoch would give another value.
    {
        SolidEarthTide set;
        mjd tB = SignalEpoch(1, 0);
        xyz sun, moon, unit = qc.RecPosUnit_ROVER, d;
        long double sunR = 0, moonR = 0, mag = qc.RecMag_ROVER;
        lsp.SunPosition(tB, sun, sunR);
        lsp.MoonPosition(tB, moon, moonR);
        set.SetSunPosition(sun, sunR);
        set.SetMoonPosition(moon, moonR);
        set.SetStaPosition(unit, mag);
        set.GetDisplacement(tB, d);
        const xyz los = qc.RecPosFC_ROVER - xyz(qc.SAT_POS(1, 1).x, qc.SAT_POS(1, 1).y, qc.SAT_POS(1, 1).z);
        const long double atB = (d.x * los.x + d.y * los.y + d.z * los.z) / los.GetLength();
        EXPECT_GT(std::fabs(static_cast<double>(qc.SETIDE(1, 1) - atB)), 1e-6);
    }
    ExpectTablesZeroExcept(qc, kGal, {});
}

TEST(ModelCorrections, TroposphereDelayAndMappingFactors)
{
    struct Case {
        const char* name;
        bool est, grad, outEph;
    };
    const Case cases[] = {
        {"model only", false, false, false},
        {"model and -oT", false, false, true},
        {"estimation", true, false, false},
        {"estimation with gradients", true, true, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        auto p = RunPass([&](Pass& p) {
            QuorelC& qc = *p.qc;
            qc.isTrpModel = true;
            qc.TrpModel = gTMns::SAASTAMOINEN;
            qc.TrpMappFun = gTMns::NIELL;
            qc.ifEstTropo = cs.est;
            qc.ifEstTropoGrad = cs.grad;
            qc.isOutTropEphFile = cs.outEph;
        });
        const QuorelC& qc = *p->qc;
        EXPECT_NE(p->out.find("  Troposphere modelling/estimation\n"), std::string::npos);
        for (int i : kGps) {
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(c));
                const long double e = qc.ELV(i, c), a = qc.AZM(i, c);
                const flh pos = GeodeticPos(qc, c);
                const mjd t = SignalEpoch(i, c);
                gTropModel tm;
                gTropDelay td;
                tm.SetTropModel(gTMns::SAASTAMOINEN);
                tm.SetMappFunction(gTMns::NIELL);
                tm.SetAtmParams(pos);
                tm.GetZenithDelay(td, pos, t);
                tm.GetMappFunction(td, pos, t, e);
                const long double dry = td.tdry * td.mfdry, wet = td.twet * td.mfwet;
                ASSERT_GT(dry, 2.0L);  // slant hydrostatic delay of a station at sea level
                ASSERT_GT(wet, 0.01L);
                EXPECT_NEAR(static_cast<double>(qc.TROP(i, c)), static_cast<double>(cs.est ? dry : dry + wet), 1e-12);
                const long double mf = cs.est || cs.outEph ? td.mfwet : 0.0L;
                EXPECT_NEAR(static_cast<double>(ModelTable(qc.MFTROP, i, c)), static_cast<double>(mf), 1e-12);
                const long double den = std::sin(e) * std::tan(e) + 0.0032L;
                EXPECT_NEAR(static_cast<double>(ModelTable(qc.MFGRAD, i, 2 * c)),
                            cs.grad ? static_cast<double>(std::cos(a) / den) : 0.0, 1e-12);
                EXPECT_NEAR(static_cast<double>(ModelTable(qc.MFGRAD, i, 2 * c + 1)),
                            cs.grad ? static_cast<double>(std::sin(a) / den) : 0.0, 1e-12);
            }
            ExpectTablesZeroExcept(qc, i, {&qc.TROP, &qc.MFTROP, &qc.MFGRAD});
        }
        ExpectTablesZeroExcept(qc, kGal, {});
        // The wet and gradient factors take memory only when something reads them.
        EXPECT_EQ(qc.MFTROP.NRow() > 0, cs.est || cs.outEph);
        EXPECT_EQ(qc.MFGRAD.NRow() > 0, cs.grad);
    }
}

TEST(ModelCorrections, IonosphereModelsAtTheBaseSignalEpoch)
{
    struct Case {
        const char* name;
        int model;  // 0 Klobuchar, 1 IONEX, 2 Ferwin
    };
    for (const Case cs : {Case{"Klobuchar", 0}, Case{"IONEX", 1}, Case{"Ferwin", 2}}) {
        SCOPED_TRACE(cs.name);
        auto p = RunPass([&](Pass& p) {
            QuorelC& qc = *p.qc;
            if (cs.model == 0) {
                qc.isKlob = true;
                SetName(qc.ionkfile, p.dir.write("k.24n", KlobucharText()));
            } else if (cs.model == 1) {
                qc.isIonx = true;
                qc.IonexUnit = ionexns::DIST;
                SetName(qc.ionxfile, p.dir.write("i.24i", IonexText()));
            } else {
                qc.isMyion = true;
                SetName(qc.myionfile, p.dir.write("f.ion", FerwinText()));
            }
        });
        const QuorelC& qc = *p->qc;
        EXPECT_NE(p->out.find("  Ionosphere modelling\n"), std::string::npos);

        IonKlobuchar klob;
        if (cs.model == 0) {
            std::ifstream in(qc.ionkfile);
            in >> klob;
        }
        IONEXHeader ih;
        IONEXData id(ih);
        IONEX ix(ih, id);
        if (cs.model == 1) {
            ix.SetFile(qc.ionxfile);
            ix.ReadFile();
        }
        // e^2 of GRS80.
        const long double e2 = 0.00669438002290L;
        for (int i : kGps) {
            const long double sod = kSecB[i];  // the base's, for both stations
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(c));
                const flh pos = GeodeticPos(qc, c);
                const long double e = qc.ELV(i, c), a = qc.AZM(i, c);
                long double expected = 0;
                if (cs.model == 0) {
                    expected = klob.CalcIonDelay(static_cast<double>(pos.f / kDeg), static_cast<double>(pos.l / kDeg),
                                                 static_cast<double>(e / kDeg), static_cast<double>(a / kDeg),
                                                 static_cast<double>(sod));
                    // The rover's own epoch, 10 s later, would differ.
                    if (i == 1 && c == 1) {
                        EXPECT_GT(std::fabs(static_cast<double>(qc.ION(i, c)) -
                                            klob.CalcIonDelay(static_cast<double>(pos.f / kDeg),
                                                              static_cast<double>(pos.l / kDeg),
                                                              static_cast<double>(e / kDeg),
                                                              static_cast<double>(a / kDeg), 43240.0)),
                                  1e-6);
                    }
                } else if (cs.model == 1) {
                    // Geocentric latitude of 5 N: atan((1 - e^2) tan 5) = 4.96670 degrees.
                    const long double beta = std::atan((1 - e2) * std::tan(pos.f)) / kDeg;
                    EXPECT_NEAR(static_cast<double>(beta), 4.96670, 1e-5);
                    int type = qc.IonexProc;
                    expected = ix.CalcIonDelay(sod, beta, pos.l / kDeg, e / kDeg, ionexns::DIST, type, 0);
                } else {
                    // 2 m + 0.36 m/h over the base's 0 or 30 s, mapped to the line of sight.
                    const long double vertical = 2.0L + 0.36L * (sod - 43200) / 3600;
                    expected = vertical / std::cos(std::asin(std::cos(e) * 6371 / 6821));
                }
                ASSERT_GT(expected, 0.1L);
                EXPECT_NEAR(static_cast<double>(qc.ION(i, c)), static_cast<double>(expected), 1e-9);
            }
            ExpectTablesZeroExcept(qc, i, {&qc.ION});
        }
        ExpectTablesZeroExcept(qc, kGal, {});
    }
}

}  // namespace
