#include "GNSS/GNSSpEph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frames.h"
#include "sp3text.h"
#include "testutil.h"

namespace {

const long double kC = 299792458.0L;
const long double kOmega = 7.2921151467e-5L;
const int kStartMjd = 55378;  // 2010-07-01 00:00:00

// Coordinate text of F14.6 km from a whole number of millimetres.
std::string Km(long long mm) {
    const bool neg = mm < 0;
    const unsigned long long a = neg ? -mm : mm;
    char body[40];
    std::snprintf(body, sizeof body, "%s%llu.%06llu", neg ? "-" : "", a / 1000000ULL, a % 1000000ULL);
    char out[40];
    std::snprintf(out, sizeof out, "%14s", body);
    return out;
}

std::string Us(double us) {
    char out[40];
    std::snprintf(out, sizeof out, "%14.6f", us);
    return out;
}

// Record line of one satellite at epoch i; "" = no record.
using RecordFn = std::function<std::string(int i, const std::string& id)>;

struct Sp3Opt {
    int nepochHeader = 16;    // epochs announced by line 1
    int nepochWritten = 16;   // epoch blocks written
    double interval = 900.0;  // seconds
    // epoch line time of block i in seconds after the start
    std::function<double(int)> epochSec;
};

// SP3-c position file in the published column layout.
std::string Sp3(const std::vector<std::string>& ids, const Sp3Opt& o, const RecordFn& rec) {
    std::string t;
    char buf[200];
    std::snprintf(buf, sizeof buf, "#cP%4d %2d %2d %2d %2d %11.8f %7d ORBIT IGS05 HLM  IGS\n", 2010, 7, 1, 0,
                  0, 0.0, o.nepochHeader);
    t += buf;
    std::snprintf(buf, sizeof buf, "## %4d %15.8f %14.8f %5d %15.13f\n", 1590, 345600.0, o.interval, kStartMjd,
                  0.0);
    t += buf;
    const int nl = std::max<int>(5, (static_cast<int>(ids.size()) + 16) / 17);
    for (int l = 0; l < nl; ++l) {
        if (l == 0)
            std::snprintf(buf, sizeof buf, "+  %3d   ", static_cast<int>(ids.size()));
        else
            std::snprintf(buf, sizeof buf, "+        ");
        t += buf;
        for (int j = 0; j < 17; ++j) {
            const size_t k = 17 * l + j;
            t += k < ids.size() ? ids[k] : "  0";
        }
        t += "\n";
    }
    for (int l = 0; l < nl; ++l) {
        t += "++       ";
        for (int j = 0; j < 17; ++j) t += 17 * l + j < static_cast<int>(ids.size()) ? "  2" : "  0";
        t += "\n";
    }
    t += qtest::kSp3GpsDescriptors;
    t += "/* TEST ORBIT                                              \n";
    t += "/* SECOND COMMENT                                          \n";
    for (int i = 0; i < o.nepochWritten; ++i) {
        const double sec = o.epochSec ? o.epochSec(i) : i * o.interval;
        const int s = static_cast<int>(sec);
        std::snprintf(buf, sizeof buf, "*  %4d %2d %2d %2d %2d %11.8f\n", 2010, 7, 1, s / 3600, (s / 60) % 60,
                      sec - 60.0 * (s / 60));
        t += buf;
        for (const std::string& id : ids) {
            const std::string line = rec(i, id);
            if (!line.empty()) t += line + "\n";
        }
    }
    t += "EOF\n";
    return t;
}

std::string PLine(const std::string& id, long long x, long long y, long long z, double clkUs,
                  const std::string& tail = "") {
    return "P" + id + Km(x) + Km(y) + Km(z) + Us(clkUs) + tail;
}

// Degree-13 polynomials of the epoch number tau (millimetres), integral at
// every epoch (a product of 13 consecutive integers is a multiple of 13!);
// derivatives by the product rule. The positions stay within 15 km of a
// point 26,900 km from the geocentre and bend no more than an orbit.
long double ProdPoly(long double tau, int m0) {
    long double p = 1;
    for (int m = m0; m < m0 + 13; ++m) p *= tau - m;
    return p;
}
long double ProdPolyDer(long double tau, int m0) {
    long double s = 0;
    for (int k = m0; k < m0 + 13; ++k) {
        long double p = 1;
        for (int m = m0; m < m0 + 13; ++m)
            if (m != k) p *= tau - m;
        s += p;
    }
    return s;
}
const long double kScale = 1e6L / 6227020800.0L;  // 1 km / 13!
long double Xmm(long double tau) { return 20000000000.0L + ProdPoly(tau, 1) * 1e6L / 6227020800.0L; }
long double Ymm(long double tau) { return -15000000000.0L - ProdPoly(tau, 2) * 1e6L / 6227020800.0L; }
long double Zmm(long double tau) { return 10000000000.0L + 123 * tau * tau * tau - 45 * tau * tau + 7 * tau; }
long double Xder(long double tau) { return ProdPolyDer(tau, 1) * kScale; }
long double Yder(long double tau) { return -ProdPolyDer(tau, 2) * kScale; }
long double Zder(long double tau) { return 369 * tau * tau - 90 * tau + 7; }
// clock [us]: cubic
long double ClkUs(long double tau) { return 100 + 0.5L * tau - 0.25L * tau * tau + 0.125L * tau * tau * tau; }

std::string PolyRecord(int i, const std::string& id) {
    return PLine(id, static_cast<long long>(Xmm(i)), static_cast<long long>(Ymm(i)),
                 static_cast<long long>(Zmm(i)), static_cast<double>(ClkUs(i)));
}

mjd At(long double sec) {
    mjd t(kStartMjd, 0.0L);
    t += sec;
    return t;
}

class Sp3Test : public ::testing::Test {
protected:
    qtest::TempDir dir;
    GNSSpEph eph;
    void Load(const std::string& text) {
        eph.SetFile(dir.write("orb.sp3", text).c_str());
        eph.ReadFile();
    }
};

TEST_F(Sp3Test, ReadsHeaderAndSatelliteIds) {
    const std::vector<std::string> ids = {"R05", "E11", "C20", "J01", "G07", " 08", "S20", "G20"};
    Load(Sp3(ids, Sp3Opt(), PolyRecord));
    EXPECT_EQ(eph.version, 'c');
    EXPECT_EQ(eph.flag, 'P');
    EXPECT_EQ(eph.GetNEpoch(), 16);
    EXPECT_EQ(eph.GetNSatList(), 8);
    EXPECT_EQ(eph.nSatListLines, 5);
    EXPECT_EQ(eph.nComments, 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(eph.interval), 900.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(eph.posBase), 1.25);
    EXPECT_DOUBLE_EQ(static_cast<double>(eph.clkBase), 1.025);
    // S20 belongs to no numbered system: it must not become GPS 20
    const short expect[] = {105, 211, 320, 501, 7, 8, -1, 20};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(eph.satList(k), expect[k]) << ids[k];
    EXPECT_EQ(eph.satListSig(0), 2);
    // the start epoch ends one interval after the last epoch
    EXPECT_NEAR(static_cast<double>(eph.StartEpoch - At(0)), 16 * 900.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(eph.epoch(15) - At(0)), 15 * 900.0, 1e-6);
    // Lagrange denominators on 15-min nodes [h]: prod_{j != 0} (0 - j)/4 = 13!/4^13 (odd sign)
    EXPECT_NEAR(static_cast<double>(eph.Lfact(0)), -6227020800.0 / 67108864.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(eph.LfactDT(1)), 2.0 / 64.0, 1e-15);
}

TEST_F(Sp3Test, LagrangeReproducesDegree13PolynomialAndItsVelocity) {
    Load(Sp3({"G01"}, Sp3Opt(), PolyRecord));
    // epoch numbers: before the file, inside, on a node, in the end window
    for (long double tau : {-0.4L, 0.3L, 4.0L, 5.0L, 7.5L, 9.25L, 13.0L, 14.7L, 15.0L}) {
        xyzt p, v;
        eph.CalcSatPosition(1, At(tau * 900.0L), p, v);
        ASSERT_TRUE(eph.PSisOK);
        ASSERT_TRUE(eph.DTisOK);
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(Xmm(tau) / 1000), 1e-5) << (double)tau;
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(Ymm(tau) / 1000), 1e-5) << (double)tau;
        EXPECT_NEAR(static_cast<double>(p.z), static_cast<double>(Zmm(tau) / 1000), 1e-5) << (double)tau;
        // mm per epoch -> m/s
        EXPECT_NEAR(static_cast<double>(v.x), static_cast<double>(Xder(tau) / 1000 / 900), 1e-7) << (double)tau;
        EXPECT_NEAR(static_cast<double>(v.y), static_cast<double>(Yder(tau) / 1000 / 900), 1e-7) << (double)tau;
        EXPECT_NEAR(static_cast<double>(v.z), static_cast<double>(Zder(tau) / 1000 / 900), 1e-7) << (double)tau;
        EXPECT_NEAR(static_cast<double>(p.dt), static_cast<double>(ClkUs(tau) * 1e-6L), 1e-16) << (double)tau;
        EXPECT_EQ(v.dt, 0.0L);
    }
}

TEST_F(Sp3Test, WindowFollowsTheEpochNumber) {
    // G02 follows the polynomial except at the last epoch (10 km off in x):
    // a window that reaches epoch 15 carries the bump times the Lagrange
    // basis of its last node, prod_{j=0..12} (6.1 - j) / 13! at 8.1.
    Load(Sp3({"G02"}, Sp3Opt(), [](int i, const std::string& id) {
        const long long bump = i == 15 ? 10000000LL : 0;  // 10 km
        return PLine(id, static_cast<long long>(Xmm(i)) + bump, static_cast<long long>(Ymm(i)),
                     static_cast<long long>(Zmm(i)), 100.0);
    }));
    xyzt p, v;
    eph.CalcSatPosition(2, At(7.9L * 900), p, v);  // n = 7: window 1 .. 14
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(Xmm(7.9L) / 1000), 1e-5);
    eph.CalcSatPosition(2, At(8.1L * 900), p, v);  // n = 8: window 2 .. 15
    long double basis = 1;
    for (int j = 0; j <= 12; ++j) basis *= (6.1L - j) / (j + 1);
    EXPECT_NEAR(static_cast<double>(p.x - Xmm(8.1L) / 1000), static_cast<double>(1e4L * basis), 1e-5);
    EXPECT_GT(static_cast<double>(1e4L * basis), 0.08);
}

TEST_F(Sp3Test, RecordsAreStoredBySatelliteNotByLinePosition) {
    // epoch 6 lists the satellites in reverse order; R03 is 1000 km further in x
    std::vector<std::string> ids = {"G01", "R03"};
    std::string text = Sp3(ids, Sp3Opt(), [](int i, const std::string& id) {
        const std::string other = id == "G01" ? "R03" : "G01";
        const std::string use = i == 6 ? other : id;
        const long long off = use == "R03" ? 1000000000 : 0;
        return PLine(use, static_cast<long long>(Xmm(i)) + off, static_cast<long long>(Ymm(i)),
                     static_cast<long long>(Zmm(i)), 100.0);
    });
    Load(text);
    xyzt p, v;
    eph.CalcSatPosition(1, At(6 * 900), p, v);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(Xmm(6) / 1000), 1e-5);
    eph.CalcSatPosition(103, At(6 * 900), p, v);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(Xmm(6) / 1000 + 1000000), 1e-5);
}

TEST_F(Sp3Test, MissingPositionOrClockInTheWindow) {
    // G01: zero position at epoch 3; G02: no record at epoch 3;
    // G03: missing clock (999999.999999) at epoch 3; velocity lines skipped
    Sp3Opt o;
    o.nepochHeader = o.nepochWritten = 20;
    testing::internal::CaptureStderr();
    Load(Sp3({"G01", "G02", "G03"}, o, [](int i, const std::string& id) -> std::string {
        if (i == 3 && id == "G01") return PLine(id, 0, 0, 0, 999999.999999);
        if (i == 3 && id == "G02") return "";
        const long long km = 1000000;  // mm
        const std::string l = PLine(id, 20000 * km + i * km, -15000 * km, 10000 * km - i * km,
                                    i == 3 ? 999999.999999 : 100.0, "  7  6  8 110");
        return l + "\nV" + id + "  12345.678901  12345.678901  12345.678901      0.000000";
    }));
    // Epoch 3 (00:45) begins at line 21 + 3 * 7 = 42: G01 at 43, G03 at 44.
    // G02 has no line to name; neither record of the epoch has a clock,
    // which one warning names.
    const std::string at = "SP3 FILE " + std::string(eph.sp3file);
    const std::string once = ", LEFT OUT (NO FURTHER WARNING FOR THIS SATELLITE)!";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              qtest::WarningFrame(at + ", LINE 43, POSITION OF G01: MISSING AT 2010-07-01 00:45:00.0" + once) +
                  qtest::WarningFrame(at + ", POSITION OF G02: MISSING AT 2010-07-01 00:45:00.0" + once) +
                  qtest::WarningFrame(at + ", LINE 42, CLOCKS: MISSING FOR EVERY SATELLITE AT 2010-07-01 00:45:00.0, "
                                           "LEFT OUT!"));
    const xyz rec(4000000, 1000000, 4800000);
    for (unsigned short prn : {1, 2}) {
        xyzt p(1, 2, 3, 4), v(5, 6, 7, 8);
        eph.Relativity = 42;
        EXPECT_EQ(eph.CalcSatPosition(prn, At(2.5L * 900), rec, p, v), -1.0L);
        EXPECT_FALSE(eph.PSisOK);
        EXPECT_FALSE(eph.DTisOK);
        EXPECT_EQ(p, xyzt(1, 2, 3, 4));
        EXPECT_EQ(v, xyzt(5, 6, 7, 8));
        EXPECT_EQ(eph.Relativity, 42.0L);
        // the window of epoch 12.5 (6 .. 19) lies clear of epoch 3
        EXPECT_GT(eph.CalcSatPosition(prn, At(12.5L * 900), rec, p, v), 0.0L);
        EXPECT_TRUE(eph.PSisOK);
    }
    xyzt p, v;
    eph.CalcSatPosition(3, At(2.5L * 900), p, v);
    EXPECT_TRUE(eph.PSisOK);
    EXPECT_FALSE(eph.DTisOK);
    eph.CalcSatPosition(3, At(6.5L * 900), p, v);  // clock window 5 .. 8
    EXPECT_TRUE(eph.DTisOK);
    EXPECT_NEAR(static_cast<double>(p.dt), 100e-6, 1e-16);
    // accuracy exponents: 1.25^7 mm, 1.25^6 mm, 1.25^8 mm, 1.025^110 ps
    const xyzt& sg = eph.sPosSig(2 + 5 * 3);
    EXPECT_NEAR(static_cast<double>(sg.x), std::pow(1.25, 7) * 0.001, 1e-15);
    EXPECT_NEAR(static_cast<double>(sg.y), std::pow(1.25, 6) * 0.001, 1e-15);
    EXPECT_NEAR(static_cast<double>(sg.z), std::pow(1.25, 8) * 0.001, 1e-15);
    EXPECT_NEAR(static_cast<double>(sg.dt), std::pow(1.025, 110) * 1e-12, 1e-22);
    // a missing clock carries no accuracy
    EXPECT_EQ(eph.sPosSig(2 + 3 * 3), xyzt());
    // a satellite not in the list
    EXPECT_EQ(eph.CalcSatPosition(9, At(900), rec, p, v), -1.0L);
    EXPECT_FALSE(eph.PSisOK);
}

// The tables are sized by the header once the file holds at least half of
// the records it announces: a listed satellite without any record is read
// as missing, and one record fewer than half ends the run (Sp3Errors).
TEST_F(Sp3Test, HalfOfTheAnnouncedRecordsIsEnoughToSizeTheTables) {
    Load(Sp3({"G01", "G02"}, Sp3Opt(), [](int i, const std::string& id) {
        return id == "G01" ? PolyRecord(i, id) : std::string();
    }));
    EXPECT_EQ(eph.GetNSatList(), 2);
    EXPECT_EQ(eph.GetNEpoch(), 16);
    xyzt p, v;
    eph.CalcSatPosition(1, At(5 * 900), p, v);
    EXPECT_TRUE(eph.PSisOK);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(Xmm(5)) * 1e-3, 1e-6);
    eph.CalcSatPosition(2, At(5 * 900), p, v);
    EXPECT_FALSE(eph.PSisOK);
}

TEST_F(Sp3Test, LightTimeSolvesTheSignalPath) {
    Load(Sp3({"G01"}, Sp3Opt(), PolyRecord));
    const xyz rec(4194423.0, 1162702.0, 4647245.0);
    const mjd t = At(6.37L * 900);
    xyzt p, v;
    const long double rho = eph.CalcSatPosition(1, t, rec, p, v);
    ASSERT_TRUE(eph.PSisOK);
    // position at the transmission epoch t - rho/c
    const long double tau = rho / kC;
    mjd tt = t;
    tt += -tau;
    xyzt q, w;
    eph.CalcSatPosition(1, tt, q, w);
    // receiver turned by the Earth's rotation during the travel time
    const long double a = tau * kOmega;
    const xyz r(rec.x * std::cos(a) - rec.y * std::sin(a), rec.x * std::sin(a) + rec.y * std::cos(a), rec.z);
    const long double dist = (r - xyz(q.x, q.y, q.z)).GetLength();
    EXPECT_NEAR(static_cast<double>(rho), static_cast<double>(dist), 1e-4);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(q.x), 1e-3);
    const long double rel = 2 * (q.x * w.x + q.y * w.y + q.z * w.z) / (kC * kC);
    EXPECT_NEAR(static_cast<double>(eph.Relativity), static_cast<double>(rel), 1e-15);
    EXPECT_NEAR(static_cast<double>(p.dt), static_cast<double>(q.dt - rel), 1e-15);

    // one computation at t - P/c
    gnssobs P;
    P = rho;
    xyzt p2, v2;
    const long double rho2 = eph.CalcSatPosition(1, t, rec, P, p2, v2);
    EXPECT_NEAR(static_cast<double>(rho2), static_cast<double>(rho), 1e-4);
}

TEST_F(Sp3Test, EpochFarOutsideTheFileWarns) {
    Load(Sp3({"G01"}, Sp3Opt(), PolyRecord));
    const qtest::RunResult in = qtest::RunChild([&] {
        xyzt p, v;
        eph.CalcSatPosition(1, At(-899), p, v);
        eph.CalcSatPosition(1, At(15 * 900 + 899), p, v);
    });
    EXPECT_EQ(in.err, "");
    // Once per satellite, whatever the epoch and the form of the call.
    const qtest::RunResult out = qtest::RunChild([&] {
        xyzt p, v;
        const xyz rec(6378137.0L, 0, 0);
        for (int k = 0; k < 3; ++k) {
            eph.CalcSatPosition(1, At(-901 - 30 * k), p, v);
            eph.CalcSatPosition(1, At(-901 - 30 * k), rec, p, v);
            eph.CalcSatPosition(2, At(16 * 900 + 1 + 30 * k), rec, p, v);
        }
    });
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.err,
              "\n#### Quorel: Warning -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF INPUT PRECISE ORBIT FILE! "
              "[G01 2010-06-30 23:44:59.0] ####\n     Continuing Quorel ... \n\n"
              "\n#### Quorel: Warning -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF INPUT PRECISE ORBIT FILE! "
              "[G02 2010-07-01 04:00:01.0] ####\n     Continuing Quorel ... \n\n");
}

TEST_F(Sp3Test, EpochBeyondTheToleranceHasNoPosition) {
    // 16 epochs 00:00 .. 03:45. Within 900 s of either end the orbit is
    // extrapolated; beyond it, however far, there is no position (the
    // 14-point polynomial would give one that is metres to light-years off).
    Load(Sp3({"G01"}, Sp3Opt(), PolyRecord));
    const xyz rec(6378137.0L, 0, 0);
    EXPECT_TRUE(eph.Serves(At(-900)));
    EXPECT_TRUE(eph.Serves(At(15 * 900 + 900)));
    EXPECT_FALSE(eph.Serves(At(-900.5L)));
    EXPECT_FALSE(eph.Serves(At(15 * 900 + 900.5L)));
    const qtest::RunResult r = qtest::RunChild([&] {
        xyzt p, v;
        bool ok = true;
        for (long double sec : {-899.0L, 15 * 900 + 899.0L}) {
            const long double rho = eph.CalcSatPosition(1, At(sec), rec, p, v);
            ok = ok && rho > 0 && std::isfinite(rho) && eph.PSisOK;
        }
        // Five years before the file, one day after it.
        for (long double sec : {-901.0L, -5 * 365.25L * 86400, 15 * 900 + 901.0L, 15 * 900 + 86400.0L}) {
            p.Set(1, 2, 3, 4);
            const long double rho = eph.CalcSatPosition(1, At(sec), rec, p, v);
            ok = ok && rho == -1.0L && !eph.PSisOK && !eph.DTisOK && p.x == 1 && p.dt == 4;
            eph.CalcSatPosition(1, At(sec), p, v);
            ok = ok && !eph.PSisOK && p.x == 1;
        }
        std::exit(ok ? 0 : 3);
    });
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Sp3Test, LightTimeIsAdmittedByItsFirstTransmissionEpoch) {
    // 16 epochs 00:00 .. 03:45. The file admits or refuses a light-time
    // computation by its first transmission epoch, 0.075 s before the
    // reception epoch, and refuses none of its later passes, wherever
    // their travel time takes them. Only a refused computation warns,
    // naming the reception epoch.
    Load(Sp3({"G01"}, Sp3Opt(), PolyRecord));
    const xyz far(-6378137.0L, 0, 0);                        // 31,900 km from G01: 0.106 s
    const xyz near(13000000.0L, -10000000.0L, 6000000.0L);  // 9,600 km: 0.032 s
    const long double end = 15 * 900 + 900;                  // 900 s after the last epoch
    const struct {
        const char* name;
        long double sec;  // reception epoch
        const xyz* rec;
        const char* warnedAt;  // "" when served
    } cases[] = {
        {"first transmission 899.975 s after the file", end + 0.05L, &far, ""},
        {"first 899.995 s after, the last 900.038 s", end + 0.07L, &near, ""},
        {"first 900.005 s after", end + 0.08L, &near, "2010-07-01 04:00:00.1"},
        {"first 899.995 s before, the last 900.026 s", -900 + 0.08L, &far, ""},
        {"first 900.005 s before", -900 + 0.07L, &far, "2010-06-30 23:45:00.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool served = *c.warnedAt == '\0';
        const qtest::RunResult r = qtest::RunChild([&] {
            xyzt p, v;
            const long double rho = eph.CalcSatPosition(1, At(c.sec), *c.rec, p, v);
            const bool ok = served ? rho > 0 && eph.PSisOK && std::isfinite(p.x) : rho == -1.0L && !eph.PSisOK;
            std::exit(ok ? 0 : 3);
        });
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, served ? "" : qtest::WarningFrame(std::string("CALCULATION EPOCH NOT IN EPOCH INTERVAL OF "
                                                                     "INPUT PRECISE ORBIT FILE! [G01 ") +
                                                         c.warnedAt + "]"));
    }
    // The cases of a last pass outside the file have one.
    xyzt p, v;
    eph.CalcSatPosition(1, At(end + 0.07L), near, p, v);
    EXPECT_FALSE(eph.Serves(eph.ephr));
    eph.CalcSatPosition(1, At(-900 + 0.08L), far, p, v);
    EXPECT_FALSE(eph.Serves(eph.ephr));
    EXPECT_TRUE(eph.ServesReception(At(end + 0.075L)));
    EXPECT_FALSE(eph.ServesReception(At(-900 + 0.074L)));
}

// Malformed files end with an error frame and exit code 1. A field's
// message is written as "SP3 FILE <path>, LINE <line>, <message>!", one of
// the file's structure as "SP3 FILE <path>, LINE <line>: <message>" (line
// 0: "SP3 FILE <path>: <message>"). Lines of the fixture: 20 header lines,
// then per epoch i (from 0) the epoch line 21 + i (1 + satellites) and the
// records after it.
struct BadCase {
    const char* name;
    std::function<std::string()> text;
    const char* message;
    long line = 0;
    bool field = true;
};

std::string WithEpochSec(std::function<double(int)> f, int nHeader, int nWritten) {
    Sp3Opt o;
    o.nepochHeader = nHeader;
    o.nepochWritten = nWritten;
    o.epochSec = std::move(f);
    return Sp3({"G01", "G02"}, o, PolyRecord);
}

// The polynomial file of G01 with the text at the given column of the
// record line of epoch i replaced.
std::string G01With(int i, std::size_t col, const std::string& text) {
    return Sp3({"G01"}, Sp3Opt(), [=](int k, const std::string& id) {
        std::string l = PolyRecord(k, id);
        if (k == i) l.replace(col, text.size(), text);
        return l;
    });
}

// The polynomial file of G01 with header line n (from 1) changed.
std::string HeaderWith(int n, std::size_t col, const std::string& text) {
    std::string t = Sp3({"G01"}, Sp3Opt(), PolyRecord);
    std::size_t p = 0;
    for (int k = 1; k < n; ++k) p = t.find('\n', p) + 1;
    t.replace(p + col, text.size(), text);
    return t;
}

TEST(Sp3Errors, MalformedFilesGiveFrames) {
    const BadCase cases[] = {
        {"missing epoch", [] { return WithEpochSec([](int i) { return (i < 5 ? i : i + 1) * 900.0; }, 15, 15); },
         "EPOCH LINE 6 IS NOT FIRST EPOCH + 5 INTERVALS", 36, false},
        {"fewer epochs", [] { return WithEpochSec(nullptr, 16, 15); },
         "FEWER EPOCHS (15) THAN ANNOUNCED IN THE HEADER (16)", 0, false},
        {"more epochs", [] { return WithEpochSec(nullptr, 14, 15); },
         "MORE EPOCHS (15) THAN ANNOUNCED IN THE HEADER (14)", 0, false},
        {"short file", [] { return WithEpochSec(nullptr, 13, 13); },
         "13 EPOCHS CAN NOT FILL THE INTERPOLATION WINDOW OF 14 EPOCHS", 1, false},
        {"zero interval",
         [] {
             Sp3Opt o;
             o.interval = 0;
             return Sp3({"G01"}, o, PolyRecord);
         },
         "EPOCH INTERVAL IS NOT POSITIVE", 2, false},
        {"no epoch line", [] { return std::string("#cP2010  7  1  0  0  0.00000000      96 ORBIT\n## 1590\n"); },
         "NO EPOCH LINE ('*') FOUND", 0, false},
        {"unlisted satellite",
         [] {
             return Sp3({"G01"}, Sp3Opt(), [](int i, const std::string& id) {
                 return PolyRecord(i, i == 4 ? "G09" : id);
             });
         },
         "SATELLITE: NOT IN THE HEADER LIST [G09]", 30},
        {"satellite twice",
         [] {
             return Sp3({"G01", "G02"}, Sp3Opt(), [](int i, const std::string& id) {
                 return PolyRecord(i, i == 2 ? "G01" : id);
             });
         },
         "SATELLITE: TWICE IN THE EPOCH [G01]", 29},
        {"bad coordinate",
         [] {
             return Sp3({"G01"}, Sp3Opt(), [](int i, const std::string& id) {
                 return i == 7 ? "P" + id + "  12x45.000000" : PolyRecord(i, id);
             });
         },
         "X OF G01: NOT A NUMBER [12x45.000000]", 36},
        {"record cut inside z",
         [] {
             std::string t = Sp3({"G01"}, Sp3Opt(), PolyRecord);
             const size_t last = t.rfind("\nPG01");
             return t.substr(0, last + 41);
         },
         "Z OF G01: LINE ENDS INSIDE THE FIELD", 52},
        {"bad epoch line",
         [] {
             std::string t = Sp3({"G01"}, Sp3Opt(), PolyRecord);
             t.replace(t.find("*  2010  7  1  0 15"), 19, "*  2010 13  1  0 15");
             return t;
         },
         "EPOCH: NOT A VALID DATE [2010 13  1  0 15  0.00000000]", 23},
        {"epoch second 60",
         [] {
             std::string t = Sp3({"G01"}, Sp3Opt(), PolyRecord);
             t.replace(t.find("*  2010  7  1  0 15  0.00000000"), 31, "*  2010  7  1  0 14 60.00000000");
             return t;
         },
         "EPOCH: NOT A VALID DATE [2010  7  1  0 14 60.00000000]", 23},
        {"non-finite coordinate", [] { return G01With(3, 32, "           nan"); }, "Z OF G01: NOT A NUMBER [nan]", 28},
        {"letters in the clock", [] { return G01With(3, 46, "        abc   "); }, "CLOCK OF G01: NOT A NUMBER [abc]",
         28},
        {"satellite 00", [] { return G01With(3, 1, "G00"); }, "SATELLITE: NOT A SATELLITE [G00]", 28},
        {"satellite 00 in the list", [] { return HeaderWith(3, 9, "G00"); },
         "SATELLITE 1 OF THE LIST: NOT A SATELLITE [G00]", 3},
        {"interval of a year", [] { return HeaderWith(2, 24, "31536000.00000"); },
         "EPOCH INTERVAL: OUT OF RANGE [31536000.00000]", 2},
        {"letters in the number of epochs", [] { return HeaderWith(1, 32, "     1x"); },
         "NUMBER OF EPOCHS: NOT A NUMBER [1x]", 1},
        // Three listed satellites, records of one: 16 of the 48 that the
        // header announces, fewer than half; named at the satellite count.
        {"header announces more records than the file holds",
         [] {
             return Sp3({"G01", "G02", "G03"}, Sp3Opt(), [](int i, const std::string& id) {
                 return id == "G01" ? PolyRecord(i, id) : std::string();
             });
         },
         "FEWER POSITION RECORDS (16) THAN HALF OF THE 48 ANNOUNCED IN THE HEADER (16 EPOCHS x 3 SATELLITES)", 3,
         false},
    };
    for (const BadCase& c : cases) {
        qtest::TempDir dir;
        const std::string path = dir.write("bad.sp3", c.text());
        const qtest::RunResult r = qtest::RunChild([&] {
            GNSSpEph e;
            e.SetFile(path.c_str());
            e.ReadFile();
        });
        const std::string where = "SP3 FILE " + path + (c.line > 0 ? ", LINE " + std::to_string(c.line) : "");
        const std::string msg = c.field ? where + ", " + c.message + "!" : where + ": " + c.message;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.err, std::string("\n**** Quorel: Error -> ") + msg + " ****\n     Exiting Quorel ... \n\n")
            << c.name;
    }
    const qtest::RunResult r = qtest::RunChild([] {
        GNSSpEph e;
        e.SetFile("/nonexistent/orb.sp3");
        e.ReadFile();
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("SP3 FILE CAN NOT BE OPENED: /nonexistent/orb.sp3"), std::string::npos);
}

// Record of epoch i: 20,000 km + 1 km per epoch in x, 10,000 km - 1 km per
// epoch in z, clock 100 us.
std::string MovingRecord(int i, const std::string& id) {
    const long long km = 1000000;  // mm
    return PLine(id, 20000 * km + i * km, -15000 * km, 10000 * km - i * km, 100.0);
}

// G01 and G02 moving so; the record of G01 at epoch bad (0-based) is
// replaced by what badRecord gives.
std::string Moving(int nEpochs, int bad, const std::function<std::string(const std::string&)>& badRecord) {
    Sp3Opt o;
    o.nepochHeader = o.nepochWritten = nEpochs;
    return Sp3({"G01", "G02"}, o, [=](int i, const std::string& id) {
        return i == bad && id == "G01" ? badRecord(id) : MovingRecord(i, id);
    });
}

TEST_F(Sp3Test, ImpossiblePositionsAndClocksAreLeftOutWithAWarning) {
    // G01 at epoch 7 (line 21 + 7 * 3 + 1 = 43): 20,000 km further in x;
    // from epoch 6 the jump is |(20001, 0, -1)| km in 900 s, to epoch 8
    // |(-19999, 0, -1)| km: no orbit moves 22 km/s. Fourth differences of
    // 20,000 km and more also flag every five positions around it (the most
    // an orbit at 26,900 km bends is 210 km in 4 steps of 900 s): epochs 3
    // to 11 (lines 31 to 55) are left out.
    const long long km = 1000000;  // mm
    std::string text = Moving(30, 7, [&](const std::string& id) {
        return PLine(id, 40007 * km, -15000 * km, 9993 * km, 100.0);
    });
    const std::string path = dir.write("jump.sp3", text);
    qtest::RunResult r = qtest::RunChild([&] {
        eph.SetFile(path.c_str());
        eph.ReadFile();
    });
    EXPECT_EQ(r.exitCode, 0);
    const std::string at = "SP3 FILE " + path + ", LINE ";
    EXPECT_EQ(r.err, qtest::WarningFrame(at + "31, POSITION OF G01: NOT ON ONE ORBIT WITH ITS NEIGHBOURS: 9 POSITIONS TO "
                                              "LINE 55 LEFT OUT!"));
    testing::internal::CaptureStderr();
    eph.SetFile(path.c_str());
    eph.ReadFile();
    testing::internal::GetCapturedStderr();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(eph.sPos(0 + 2 * i).GetLength() < 1.0L, i >= 3 && i <= 11) << i;
    const xyz rec(4000000, 1000000, 4800000);
    xyzt p, v;
    EXPECT_EQ(eph.CalcSatPosition(1, At(7.5L * 900), rec, p, v), -1.0L);  // no orbit near the jump
    EXPECT_GT(eph.CalcSatPosition(2, At(7.5L * 900), rec, p, v), 0.0L);   // G02 is not touched
    EXPECT_GT(eph.CalcSatPosition(1, At(20.5L * 900), rec, p, v), 0.0L);  // window 14 .. 27

    // A coordinate of 6.8e45 km: only that position is left out; its
    // neighbours, 2 epochs apart, are consistent.
    text = Moving(20, 7, [&](const std::string& id) {
        return "P" + id + "  -6758.299E42" + Km(-15000 * km) + Km(3000 * km) + Us(100.0);
    });
    const std::string path2 = dir.write("radius.sp3", text);
    r = qtest::RunChild([&] {
        eph.SetFile(path2.c_str());
        eph.ReadFile();
        if (!(eph.sPos(2 * 7).GetLength() < 1.0L) || eph.sPos(2 * 6).GetLength() < 1.0L ||
            eph.sPos(2 * 8).GetLength() < 1.0L)
            std::_Exit(3);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, qtest::WarningFrame("SP3 FILE " + path2 +
                                         ", LINE 43, POSITION OF G01: RADIUS OF 6.7583e+45 KM OUT OF RANGE, LEFT OUT!"));

    // Two records of E11 swapped in the small valid file (epochs 7 and 8,
    // lines 52 and 56): the orbit turns back and forth by 2,800 km, fourth
    // differences of 18 to 186 times what an orbit at 29,600 km allows in
    // the five positions that hold one of them: epochs 3 to 12 (lines 36 to
    // 72) are left out.
    std::string valid = qtest::ReadAll(qtest::DataPath("robust/sp3.sp3"));
    std::vector<std::string> lines;
    for (std::size_t b = 0, e; (e = valid.find('\n', b)) != std::string::npos; b = e + 1)
        lines.push_back(valid.substr(b, e - b));
    std::swap(lines[51], lines[55]);
    text.clear();
    for (const std::string& l : lines) text += l + "\n";
    const std::string path4 = dir.write("swap.sp3", text);
    r = qtest::RunChild([&] {
        eph.SetFile(path4.c_str());
        eph.ReadFile();
        for (int i = 0; i < 16; ++i)
            if ((eph.sPos(2 + 3 * i).GetLength() < 1.0L) != (i >= 3 && i <= 12) || eph.sPos(3 * i).GetLength() < 1.0L)
                std::_Exit(10 + i);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, qtest::WarningFrame("SP3 FILE " + path4 + ", LINE 59, CLOCK OF R07: MISSING AT 2024-06-24 02:15:00.0, LEFT OUT (NO FURTHER " +
                                         "WARNING FOR THIS SATELLITE)!") +
                         qtest::WarningFrame("SP3 FILE " + path4 + ", LINE 36, POSITION OF E11: NOT ON ONE ORBIT WITH " +
                                             "ITS NEIGHBOURS: 10 POSITIONS TO LINE 72 LEFT OUT!"));

    // A clock of 0.5 s at epochs 3 and 4: left out, one warning for the satellite.
    Sp3Opt o;
    o.nepochHeader = o.nepochWritten = 20;
    text = Sp3({"G01"}, o, [&](int i, const std::string& id) {
        return PLine(id, 20000 * km + i * km, -15000 * km, 10000 * km - i * km, i == 3 || i == 4 ? 500000.0 : 100.0);
    });
    const std::string path3 = dir.write("clock.sp3", text);
    r = qtest::RunChild([&] {
        eph.SetFile(path3.c_str());
        eph.ReadFile();
        xyzt ps, vs;
        eph.CalcSatPosition(1, At(3.5L * 900), ps, vs);
        if (!eph.PSisOK || eph.DTisOK) std::_Exit(3);
        eph.CalcSatPosition(1, At(12.5L * 900), ps, vs);
        if (!eph.DTisOK) std::_Exit(4);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, qtest::WarningFrame("SP3 FILE " + path3 + ", LINE 28, CLOCK OF G01: OUT OF RANGE, LEFT OUT (NO " +
                                         "FURTHER WARNING FOR THIS SATELLITE)!"));
}

// Missing values are left out as before, with one warning per satellite
// for its positions and one for its clocks; epochs at which every
// satellite lacks the value are said in one warning. The fixture: G01 and a second
// satellite as in Moving over 20 epochs of 15 min from 2010-07-01 00:00,
// with the records that the row changes (a record "" is none). With every
// record there, epoch i begins at line 21 + 3 i, G01 at 22 + 3 i.
TEST(Sp3Missing, MissingPositionsAndClocksAreWarnedOncePerSatellite) {
    using Change = std::function<std::string(int i, const std::string& id, const std::string& usual)>;
    const long long km = 1000000;  // mm
    const std::string blank(14, ' ');
    const std::string once = ", LEFT OUT (NO FURTHER WARNING FOR THIS SATELLITE)";
    const struct {
        const char* name;
        const char* second;  // id of the second satellite
        Change change;
        std::vector<std::string> warnings;  // after "SP3 FILE <path>"
    } cases[] = {
        {"intact", "G02", [](int, const std::string&, const std::string& u) { return u; }, {}},
        {"no record, then a zero position: the first, named by the file alone", "G02",
         [](int i, const std::string& id, const std::string& u) {
             if (id != "G01") return u;
             return i == 4 ? std::string() : i == 9 ? PLine(id, 0, 0, 0, 100.0) : u;
         },
         {", POSITION OF G01: MISSING AT 2010-07-01 01:00:00.0" + once}},
        {"a zero position, then no record: the first, named by its line", "G02",
         [](int i, const std::string& id, const std::string& u) {
             if (id != "G01") return u;
             return i == 2 ? PLine(id, 0, 0, 0, 100.0) : i == 5 ? std::string() : u;
         },
         {", LINE 28, POSITION OF G01: MISSING AT 2010-07-01 00:30:00.0" + once}},
        {"each satellite in list order", "G02",
         [](int i, const std::string& id, const std::string& u) {
             if (id == "G01" && i == 6) return std::string();
             return id == "G02" && i == 1 ? PLine(id, 0, 0, 0, 100.0) : u;
         },
         {", POSITION OF G01: MISSING AT 2010-07-01 01:30:00.0" + once,
          ", LINE 26, POSITION OF G02: MISSING AT 2010-07-01 00:15:00.0" + once}},
        {"a satellite without any record, named from the header list", "R05",
         [](int, const std::string& id, const std::string& u) { return id == "R05" ? std::string() : u; },
         {", POSITION OF R05: MISSING AT 2010-07-01 00:00:00.0" + once}},
        // 1 km from the geocentre: left out with its own warning
        {"a position left out as out of range is not missing; a later gap is", "G02",
         [=](int i, const std::string& id, const std::string& u) {
             if (id != "G01") return u;
             return i == 3 ? PLine(id, km, 0, 0, 100.0) : i == 8 ? std::string() : u;
         },
         {", LINE 31, POSITION OF G01: RADIUS OF 1 KM OUT OF RANGE, LEFT OUT",
          ", POSITION OF G01: MISSING AT 2010-07-01 02:00:00.0" + once}},
        {"a missing clock, then a blank one and one out of range: the first", "G02",
         [=](int i, const std::string& id, const std::string& u) {
             if (id != "G01") return u;
             if (i == 4) return u.substr(0, 46) + blank;
             return i == 2 ? u.substr(0, 46) + Us(999999.999999) : i == 6 ? u.substr(0, 46) + Us(500000.0) : u;
         },
         {", LINE 28, CLOCK OF G01: MISSING AT 2010-07-01 00:30:00.0" + once}},
        {"a clock out of range, then a missing one: the first", "G02",
         [](int i, const std::string& id, const std::string& u) {
             if (id != "G01") return u;
             return i == 3 ? u.substr(0, 46) + Us(500000.0) : i == 5 ? u.substr(0, 46) + Us(999999.999999) : u;
         },
         {", LINE 31, CLOCK OF G01: OUT OF RANGE" + once}},
        {"a line ending before the clock, a blank clock field", "G02",
         [=](int i, const std::string& id, const std::string& u) {
             if (id == "G01" && i == 5) return u.substr(0, 46);
             return id == "G02" && i == 7 ? u.substr(0, 46) + blank : u;
         },
         {", LINE 37, CLOCK OF G01: MISSING AT 2010-07-01 01:15:00.0" + once,
          ", LINE 44, CLOCK OF G02: MISSING AT 2010-07-01 01:45:00.0" + once}},
        // A product's last epoch without clocks: one warning, not one per
        // satellite; a satellite's missing clock at another epoch is still said.
        {"the last epoch without any clock, and one clock more", "G02",
         [](int i, const std::string& id, const std::string& u) {
             if (i == 19 || (i == 4 && id == "G02")) return u.substr(0, 46) + Us(999999.999999);
             return u;
         },
         {", LINE 78, CLOCKS: MISSING FOR EVERY SATELLITE AT 2010-07-01 04:45:00.0, LEFT OUT",
          ", LINE 35, CLOCK OF G02: MISSING AT 2010-07-01 01:00:00.0" + once}},
        {"no position of any satellite at two epochs", "G02",
         [](int i, const std::string&, const std::string& u) { return i == 7 || i == 12 ? std::string() : u; },
         {", LINE 42, POSITIONS: MISSING FOR EVERY SATELLITE AT 2 EPOCHS FROM 2010-07-01 01:45:00.0 TO "
          "2010-07-01 03:00:00.0, LEFT OUT"}},
    };
    Sp3Opt o;
    o.nepochHeader = o.nepochWritten = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qtest::TempDir dir;
        const std::string path = dir.write("gaps.sp3", Sp3({"G01", c.second}, o, [&](int i, const std::string& id) {
            return c.change(i, id, MovingRecord(i, id));
        }));
        const qtest::RunResult r = qtest::RunChild([&] {
            GNSSpEph e;
            e.SetFile(path.c_str());
            e.ReadFile();
        });
        std::string expected;
        for (const std::string& w : c.warnings) expected += qtest::WarningFrame("SP3 FILE " + path + w + "!");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, expected);
    }
}

TEST(Sp3Robust, TheSmallValidFixtureReadsAndInterpolatesItsOrbit) {
    // robust/sp3.sp3: circular orbits of G05, R07 and E11 every 15 min on
    // 2024-06-24; R07 has no clock at epoch 9 (line 59), the one warning.
    // G05 at 01:52:30 from the
    // orbit's own formula (radius 26,560 km, inclination 55 deg, node 10
    // deg, argument of latitude 40 deg at 00:00, Earth rotation removed).
    const qtest::RunResult r = qtest::RunChild([] {
        GNSSpEph e;
        e.SetFile(qtest::DataPath("robust/sp3.sp3").c_str());
        e.ReadFile();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out + r.err, qtest::WarningFrame("SP3 FILE " + qtest::DataPath("robust/sp3.sp3") +
                                                 ", LINE 59, CLOCK OF R07: MISSING AT 2024-06-24 02:15:00.0, LEFT OUT (NO FURTHER WARNING "
                                                 "FOR THIS SATELLITE)!"));
    GNSSpEph e;
    e.SetFile(qtest::DataPath("robust/sp3.sp3").c_str());
    e.ReadFile();
    ASSERT_EQ(e.GetNEpoch(), 16);
    EXPECT_EQ(e.satList(0), 5);
    EXPECT_EQ(e.satList(1), 107);
    EXPECT_EQ(e.satList(2), 211);
    xyzt p, v;
    mjd t(60485, 0.0L);
    t += 6750.0L;
    e.CalcSatPosition(5, t, p, v);
    ASSERT_TRUE(e.PSisOK);
    EXPECT_NEAR(static_cast<double>(p.x), 1912249.7096, 0.01);
    EXPECT_NEAR(static_cast<double>(p.y), 15307613.7584, 0.01);
    EXPECT_NEAR(static_cast<double>(p.z), 21620681.3508, 0.01);
    t = mjd(60485, 9 * 900.0L);
    e.CalcSatPosition(107, t, p, v);
    EXPECT_TRUE(e.PSisOK);
    EXPECT_FALSE(e.DTisOK);
}

// Antenna calibration double with the lookup interface the offset shift uses.
struct AtxDouble {
    long ix = -1;
    std::vector<short> carriers;
    void SetSatellite(short& number, mjd&) { ix = (number == 1 || number == 103) ? 0 : -1; }
    long GetAtxIndex() const { return ix; }
    void GetAntennaOffset(neu& o, short carrier) {
        carriers.push_back(carrier);
        o = neu(0, 0, 1.5);  // 1.5 m towards the Earth
    }
};

TEST_F(Sp3Test, AntennaOffsetShiftsAlongTheBodyAxes) {
    Load(Sp3({"G01", "R03", "E05", "G04"}, Sp3Opt(), PolyRecord));
    const xyzt before = eph.sPos(0 + 4 * 5);
    AtxDouble atx;
    const qtest::RunResult r = qtest::RunChild([&] { eph.ApplyAntennaOffset(atx, true); });
    EXPECT_EQ(r.err,
              "\n#### Quorel: Warning -> SATELLITE PHASE CENTER OFFSET NOT FOUND IN ANTEX FILE: PRN:   4 ####\n"
              "     Continuing Quorel ... \n\n");
    eph.ApplyAntennaOffset(atx, false);
    EXPECT_EQ(atx.carriers, (std::vector<short>{0, 2}));
    // an offset along the body Z axis moves the satellite 1.5 m towards the centre
    const xyzt& g = eph.sPos(0 + 4 * 5);
    EXPECT_NEAR(static_cast<double>(before.GetLength() - g.GetLength()), 1.5, 1e-6);
    EXPECT_NEAR(static_cast<double>(eph.sPos(1 + 4 * 5).GetLength() - before.GetLength()), -1.5, 1e-6);
    EXPECT_EQ(eph.sPos(2 + 4 * 5), before);  // Galileo unchanged
    EXPECT_EQ(eph.sPos(3 + 4 * 5), before);  // no calibration
}

}  // namespace
