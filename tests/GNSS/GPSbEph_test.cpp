#include "GNSS/GPSbEph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "tests/GNSS/NavRecordField.h"
#include "testutil.h"

namespace {

const long double kGM = 3.986005e14L;
const long double kOmegaE = 7.2921151467e-5L;
const long double kF = -4.442807633e-10L;
const long double kC = 299792458.0L;
const long double kPi = 3.141592653589793L;

// One parameter as a RINEX D19.12 field.
std::string D19(long double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%19.12E", static_cast<double>(v));
    std::string s(b);
    s[s.find('E')] = 'D';
    return s;
}

// The value a D19.12 field holds after writing v.
long double RT(long double v) {
    std::string s = D19(v);
    s[s.find('D')] = 'E';
    return std::strtod(s.c_str(), nullptr);
}

std::string HLine(const std::string& content, const std::string& label) {
    std::string s = content;
    s.resize(60, ' ');
    return s + label + "\n";
}

std::string Header() {
    return HLine("     2.10           N: GPS NAV DATA", "RINEX VERSION / TYPE") +
           HLine("handmade            TEST                20240101 00:00:00UTC", "PGM / RUN BY / DATE") +
           HLine("", "END OF HEADER");
}

struct Rec {
    int sat = 5;
    int y = 2024, m = 3, d = 5, h = 12, mi = 0;
    double s = 0;
    long double p[GPSbEphData::NPAR] = {};
};

// A record written as RINEX 2 writes it: the epoch (I2,5I3,F5.1) and three
// fields, then seven lines of "   " and up to four fields.
std::string RecordText(const Rec& r) {
    char b[64];
    std::snprintf(b, sizeof b, "%2d %02d%3d%3d%3d%3d%5.1f", r.sat, r.y % 100, r.m, r.d, r.h, r.mi, r.s);
    std::string t = b + D19(r.p[0]) + D19(r.p[1]) + D19(r.p[2]) + "\n";
    for (int l = 0; l < 6; ++l) {
        t += "   ";
        for (int k = 0; k < 4; ++k) t += D19(r.p[3 + 4 * l + k]);
        t += "\n";
    }
    t += "   " + D19(r.p[27]) + D19(4.0) + "\n";
    return t;
}

// A healthy circular orbit record with A = 26560 km.
Rec Circular() {
    Rec r;
    r.p[GPSbEphData::AS] = 5153.64L;
    r.p[GPSbEphData::I0] = 0.95L;
    r.p[GPSbEphData::GPSW] = 2304;
    r.p[GPSbEphData::TODD] = 86400;
    return r;
}

mjd At(int h, int mi, long double s) { return ymdhms2mjd(ymdhms(2024, 3, 5, h, mi, s)); }

struct NavFile {
    qtest::TempDir dir;
    std::string path;
    explicit NavFile(const std::string& text) { path = dir.write("nav.24n", text); }
};

void Load(GPSbEph& g, const std::string& path) {
    g.SetFile(path.c_str());
    g.ReadFile();
}

// ---------------------------------------------------------------------------
// Orbit and clock at an epoch against closed-form values of special orbits.

TEST(GPSbEphOrbit, SpecialOrbitsMatchClosedForm) {
    struct Case {
        const char* name;
        Rec rec;
        long double tk;              // t0 - toc [s]
        long double x, y, z, clk;    // expected [m], [s]
        long double rel;             // expected Relativity [s]
    };
    std::vector<Case> cases;

    {  // At perigee epoch: the harmonic corrections at 2 phi = 0 are CUC, CRC and CIC.
        Rec r = Circular();
        r.p[GPSbEphData::A0] = 1.5e-4L;
        r.p[GPSbEphData::CUC] = 1e-6L;
        r.p[GPSbEphData::CRC] = 100;
        r.p[GPSbEphData::CIC] = 2e-6L;
        const long double A = RT(5153.64L) * RT(5153.64L), rr = A + 100, u = 1e-6L, i = RT(0.95L) + 2e-6L;
        cases.push_back({"corrections", r, 0, rr * std::cos(u), rr * std::sin(u) * std::cos(i),
                         rr * std::sin(u) * std::sin(i), RT(1.5e-4L), 0});
    }
    {  // A quarter revolution later: u = pi/2, node and inclination move with time.
        Rec r = Circular();
        r.p[GPSbEphData::A0] = 1e-4L;
        r.p[GPSbEphData::A1] = 1e-11L;
        r.p[GPSbEphData::A2] = 1e-18L;
        r.p[GPSbEphData::OMEGA] = 1.0L;
        r.p[GPSbEphData::OMEGADOT] = -8e-9L;
        r.p[GPSbEphData::TOE] = 216000;
        r.p[GPSbEphData::IDOT] = 1e-10L;
        const long double A = RT(5153.64L) * RT(5153.64L);
        const long double n = std::sqrt(kGM / (A * A * A));
        const long double tk = (kPi / 2) / n;
        const long double Om = 1.0L + (RT(-8e-9L) - kOmegaE) * tk - kOmegaE * 216000;
        const long double i = RT(0.95L) + RT(1e-10L) * tk;
        const long double clk = RT(1e-4L) + RT(1e-11L) * tk + RT(1e-18L) * tk * tk;
        cases.push_back({"quarter", r, tk, -A * std::cos(i) * std::sin(Om), A * std::cos(i) * std::cos(Om),
                         A * std::sin(i), clk, 0});
    }
    {  // Eccentric orbit at E = pi/2: r = A, true anomaly atan2(sqrt(1-e^2), -e).
        Rec r = Circular();
        const long double e = 0.1L;
        r.p[GPSbEphData::E] = e;
        r.p[GPSbEphData::M0] = kPi / 2 - e;
        r.p[GPSbEphData::W] = 0.3L;
        r.p[GPSbEphData::I0] = 0.5L;
        r.p[GPSbEphData::A0] = -2e-5L;
        const long double sqrtA = RT(5153.64L), A = sqrtA * sqrtA;
        // M0 as written differs from pi/2 - e by < 1e-12; E moves by the same order.
        const long double u = std::atan2(std::sqrt(1 - e * e), -e) + 0.3L;
        const long double rel = kF * e * sqrtA;
        cases.push_back({"eccentric", r, 0, A * std::cos(u), A * std::sin(u) * std::cos(0.5L),
                         A * std::sin(u) * std::sin(0.5L), RT(-2e-5L) + rel, -rel});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavFile f(Header() + RecordText(c.rec));
        GPSbEph g;
        Load(g, f.path);
        const mjd toc = At(12, 0, 0);
        mjd t0 = toc;
        t0 += c.tk;
        xyzt p;
        long double tgd = -1;
        g.CalcSatPosition(5, t0, toc, p, &tgd, 0, 0);
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(c.x), 2e-4);
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(c.y), 2e-4);
        EXPECT_NEAR(static_cast<double>(p.z), static_cast<double>(c.z), 2e-4);
        EXPECT_NEAR(static_cast<double>(p.dt), static_cast<double>(c.clk), 1e-16);
        EXPECT_NEAR(static_cast<double>(g.Relativity), static_cast<double>(c.rel), 1e-16);
        EXPECT_EQ(tgd, 0);
    }
}

TEST(GPSbEphOrbit, OrbitsThatCanNotBeComputedEndWithFrames) {
    // The reader refuses such records; the class frames remain for orbits
    // that the program itself sets.
    const struct {
        long double as, e, m0;
        const char* msg;
    } cases[] = {
        {5153.64L, 0.99L, 0.05L, "TO MANY ITERATIONS (E)"},  // fixed point too slow near e = 1
        {0, 0, 0, "SAT: G05 ORBIT PARAMETERS NOT VALID (SQRT(A) <= 0 OR E NOT IN [0, 1))!"},
        {5153.64L, 1.2L, 0, "SAT: G05 ORBIT PARAMETERS NOT VALID (SQRT(A) <= 0 OR E NOT IN [0, 1))!"},
    };
    NavFile f(Header() + RecordText(Circular()));
    for (const auto& c : cases) {
        const qtest::RunResult res = qtest::RunChild([&] {
            GPSbEph g;
            Load(g, f.path);
            g.gdata.data(0, GPSbEphData::AS) = c.as;
            g.gdata.data(0, GPSbEphData::E) = c.e;
            g.gdata.data(0, GPSbEphData::M0) = c.m0;
            xyzt p;
            g.CalcSatPosition(5, At(12, 0, 0), At(12, 0, 0), p, nullptr, 0, 0);
        });
        EXPECT_EQ(res.exitCode, 1);
        EXPECT_EQ(res.out, std::string("\n**** GPSbEph: Error -> ") + c.msg + " ****\n     Exiting GPSbEph ... \n");
    }
}

TEST(GPSbEphOrbit, ValidIntervalWarningAbove8000sOncePerSatelliteAndErrorBeyondHalfAWeek) {
    NavFile f(Header() + RecordText(Circular()));
    const auto warn = [](const std::string& at) {
        return "\n#### Quorel: Warning -> GPS BROADCAST EPHEMERIS: CALCULATION EPOCH NOT IN VALID INTERVAL (2H) WITH "
               "RESPECT TO EPOCHS OF DATA! [G05 " +
               at + "] ####\n     Continuing Quorel ... \n\n";
    };
    // Record toc 2024-03-05 12:00:00.
    const struct {
        long double tk;
        const char* at;  // epoch named by the warning, "" for none
    } cases[] = {{8000, ""},
                 {-8000, ""},
                 {8000.5L, "2024-03-05 14:13:20.5"},
                 {-8000.5L, "2024-03-05 09:46:39.5"},
                 {302400, "2024-03-09 00:00:00.0"},
                 {-302400, "2024-03-02 00:00:00.0"}};
    for (const auto& c : cases) {
        const qtest::RunResult res = qtest::RunChild([&] {
            GPSbEph g;
            Load(g, f.path);
            mjd t = At(12, 0, 0);
            t += c.tk;
            xyzt p;
            g.CalcSatPosition(5, t, t, p, nullptr, 0, 0);
            // Every later call of the satellite, on either side, is left unsaid.
            g.CalcSatPosition(5, t, t, p, nullptr, 0, 0);
            g.CalcSatPosition(5, At(2, 0, 0), At(2, 0, 0), p, nullptr, 0, 0);
        });
        EXPECT_EQ(res.exitCode, 0);
        EXPECT_EQ(res.err, *c.at ? warn(c.at) : warn("2024-03-05 02:00:00.0")) << static_cast<double>(c.tk);
    }

    // Beyond half a week (IS-GPS-200 20.3.3.4.3) the record can't serve:
    // the run ends, also from the silent form's caller.
    const qtest::RunResult far = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, f.path);
        mjd t = At(12, 0, 0);
        t += 302401.0L;
        xyzt p;
        GPSbEph::LightTimeState st;
        GPSbEph::OrbitNotes notes;
        std::printf("%d", g.LightTime(5, 0, t, xyz(), p, nullptr, 0, st, &notes));
        std::fflush(stdout);
        g.CalcSatPosition(5, t, t, p, nullptr, 0, 0);
    });
    EXPECT_EQ(far.exitCode, 1);
    EXPECT_EQ(far.out, "0");
    EXPECT_EQ(far.err, "\n**** Quorel: Error -> NAVIGATION FILE " + f.path +
                           ": BROADCAST ORBIT OF G05 AT 2024-03-09 00:00:01.0: 302401 S FROM ITS "
                       "RECORD OF 2024-03-05 12:00:00.0, BEYOND HALF A WEEK (302400 S) - THE NAVIGATION FILE DOES NOT "
                       "COVER THE OBSERVATIONS! ****\n     Exiting Quorel ... \n\n");
}

TEST(GPSbEphOrbit, ClassWarningAboveTwoHoursWithSwitch) {
    NavFile f(Header() + RecordText(Circular()));
    const qtest::RunResult res = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, f.path);
        xyzt p;
        g.CalcSatPosition(5, At(14, 10, 0), At(14, 10, 0), p, nullptr, 1, 0);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_NE(res.out.find("\n#### GPSbEph: Warning -> SAT: G05 [2024-03-05 14:10:00.0] -> DT =  2.17 h "
                           "PARAMETER TO BIG [>2h] ####\n     Continuing GPSbEph ... \n"),
              std::string::npos)
        << res.out;
    EXPECT_EQ(res.err, "");
}

// ---------------------------------------------------------------------------
// Record choice.

TEST(GPSbEphRecords, NearestRecordOfTheSatellite) {
    Rec a = Circular();  // sat 5, 12:00
    a.p[GPSbEphData::A0] = 1e-4L;
    Rec other = Circular();
    other.sat = 7;
    other.h = 13;
    Rec b = Circular();  // sat 5, 14:00
    b.h = 14;
    b.p[GPSbEphData::A0] = 2e-4L;
    Rec sick = Circular();  // sat 5, 14:30, flagged unhealthy
    sick.h = 14;
    sick.mi = 30;
    sick.p[GPSbEphData::SVHEALTH] = 63;
    Rec early = Circular();  // sat 5, 08:00, out of order at the end of the file
    early.h = 8;
    Rec lone = Circular();  // sat 9 has only an unhealthy record
    lone.sat = 9;
    lone.p[GPSbEphData::SVHEALTH] = 1;
    NavFile f(Header() + RecordText(a) + RecordText(other) + RecordText(b) + RecordText(sick) +
              RecordText(early) + RecordText(lone));
    GPSbEph g;
    Load(g, f.path);
    ASSERT_EQ(g.GetNSat(), 6u);
    ASSERT_EQ(g.gdata.satList.NRow(), 3);
    EXPECT_EQ(g.gdata.satList(0), 5);
    EXPECT_EQ(g.gdata.satList(1), 7);
    EXPECT_EQ(g.gdata.satList(2), 9);

    const struct {
        int sat;
        mjd t;
        unsigned long idx;
    } cases[] = {
        {5, At(13, 0, 0), 0},   // tie between 12:00 and 14:00: the earlier
        {5, At(13, 0, 1), 2},   // one second later: 14:00
        {5, At(11, 0, 0), 0},   // 12:00 is nearer than 08:00
        {5, At(15, 30, 0), 3},  // after every record: the last one
        {5, At(9, 0, 0), 4},    // nearest is the out-of-order 08:00 record
        {5, At(14, 20, 0), 3},  // the nearest record, whatever its health
        {5, At(14, 14, 59), 2}, // 14:00 is nearer than the unhealthy 14:30
        {7, At(2, 0, 0), 1},
        {9, At(12, 0, 0), 5},   // the only record, unhealthy
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.GetDataIndex(static_cast<unsigned short>(c.sat), c.t), c.idx);
        EXPECT_EQ(g.FindRecord(static_cast<unsigned short>(c.sat), c.t), static_cast<long>(c.idx));
    }
    EXPECT_EQ(g.FindRecord(6, At(12, 0, 0)), -1);  // no record: no frame, the caller decides

    // The chosen record decides the clock (A1 = A2 = 0, e = 0: clock = A0).
    xyzt p;
    g.CalcSatPosition(5, At(13, 0, 1), At(13, 0, 1), p, nullptr, 0, 0);
    EXPECT_NEAR(static_cast<double>(p.dt), 2e-4, 1e-18);
    g.CalcSatPosition(5, At(13, 0, 0), At(13, 0, 0), p, nullptr, 0, 0);
    EXPECT_NEAR(static_cast<double>(p.dt), 1e-4, 1e-18);
}

TEST(GPSbEphRecords, BisectionOfSpacedRecordsChoosesWhatTheWholeSearchChooses) {
    // Satellite 3: 13 records two hours apart (spaced, searched by bisection);
    // satellite 4: the same with a record repeated (not spaced).
    matrix<short> sat(27, 1);
    matrix<mjd> mjdo(27, 1);
    for (int j = 0; j < 13; ++j) {
        sat(j) = 3;
        mjdo(j) = mjd(60374, 0.0L);
        mjdo(j) += 7200.0L * j;
        sat(13 + j) = 4;
        mjdo(13 + j) = mjdo(j);
    }
    sat(26) = 4;
    mjdo(26) = mjdo(18);
    bEphRead::RecordIndex index;
    index.Build(sat, mjdo);
    ASSERT_TRUE(index.Of(3).spaced);
    ASSERT_FALSE(index.Of(4).spaced);
    EXPECT_TRUE(index.Of(5).rows.empty());
    int n = 0;
    for (unsigned short s : {3, 4})
        for (long double t = -9000.0L; t <= 96000.0L; t += 900.0L)
            for (long double d : {0.0L, 1e-10L, -1e-10L, 3600.0L, 3599.999L}) {
                mjd t0(60374, 0.0L);
                t0 += t + d;
                EXPECT_EQ(bEphRead::NearestRecord(mjdo, index.Of(s), t0), bEphRead::NearestRecord(mjdo, index.Rows(s), t0))
                    << s << " " << static_cast<double>(t + d);
                ++n;
            }
    EXPECT_EQ(n, 2 * 117 * 5);
}

TEST(GPSbEphRecords, GalileoNumbersAreSearchedInFull) {
    Rec r = Circular();
    r.sat = 211;
    r.p[GPSbEphData::A0] = 3e-5L;
    NavFile f(Header() + RecordText(r));
    GPSbEph g;
    Load(g, f.path);
    ASSERT_EQ(g.gdata.sat(0), 211);
    EXPECT_NEAR(static_cast<double>(g.gdata.data(0, GPSbEphData::A0)), 3e-5, 1e-18);
    EXPECT_EQ(g.GetDataIndex(211, At(12, 0, 0)), 0u);

    const qtest::RunResult res = qtest::RunChild([&] {
        GPSbEph h;
        Load(h, f.path);
        xyzt p;
        h.CalcSatPosition(11, At(12, 0, 0), At(12, 0, 0), xyz(), p, nullptr, 0, 0);
    });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.out,
              "\n**** GPSbEph: Error -> SAT: G11 IS NOT LISTED IN GPS NAVIGATION FILE!!! ****\n"
              "     Exiting GPSbEph ... \n");
}

// ---------------------------------------------------------------------------
// Light time.

TEST(GPSbEphLightTime, ReceiverAtCentreSeesTheRadius) {
    NavFile f(Header() + RecordText(Circular()));
    GPSbEph g;
    Load(g, f.path);
    const long double A = RT(5153.64L) * RT(5153.64L);
    const mjd eph = At(12, 10, 0);
    xyzt p;
    const long double rho = g.CalcSatPosition(5, eph, eph, xyz(0, 0, 0), p, nullptr, 0, 0);
    EXPECT_NEAR(static_cast<double>(rho), static_cast<double>(A), 1e-5);
    // The transmission epoch is the reception epoch minus the travel time.
    EXPECT_NEAR(static_cast<double>(g.ephr - eph), static_cast<double>(-A / kC), 1e-9);
    mjd tt = eph;
    tt += -A / kC;
    xyzt q;
    g.CalcSatPosition(5, tt, eph, q, nullptr, 0, 0);
    EXPECT_NEAR(static_cast<double>((p - q).GetLength()), 0.0, 1e-4);
}

TEST(GPSbEphLightTime, RangeSolvesTheLightTimeEquation) {
    Rec r = Circular();
    r.p[GPSbEphData::OMEGA] = 0.7L;
    r.p[GPSbEphData::M0] = 0.4L;
    NavFile f(Header() + RecordText(r));
    GPSbEph g;
    Load(g, f.path);
    const xyz rec(4000000.0L, 1500000.0L, 4700000.0L);
    const mjd eph = At(12, 20, 0);
    xyzt p;
    long double tgd;
    const long double rho = g.CalcSatPosition(5, eph, eph, rec, p, &tgd, 0, 0);
    const long double tau = rho / kC;
    // Satellite at eph - tau; receiver turned with the Earth by omega * tau.
    mjd tt = eph;
    tt += -tau;
    xyzt q;
    g.CalcSatPosition(5, tt, eph, q, nullptr, 0, 0);
    const long double a = kOmegaE * tau;
    const xyz rr(rec.x * std::cos(a) - rec.y * std::sin(a), rec.x * std::sin(a) + rec.y * std::cos(a), rec.z);
    EXPECT_NEAR(static_cast<double>((p - q).GetLength()), 0.0, 1e-3);
    EXPECT_NEAR(static_cast<double>((rr - q).GetLength()), static_cast<double>(rho), 1e-4);
    EXPECT_GT(rho, 1.9e7L);
    EXPECT_LT(rho, 2.7e7L);
}

TEST(GPSbEphLightTime, SilentFormGivesTheSameBitsOnSeveralThreads) {
    Rec r = Circular();
    r.p[GPSbEphData::E] = 0.02L;
    r.p[GPSbEphData::M0] = 2.5L;
    r.p[GPSbEphData::OMEGA] = -1.1L;
    r.p[GPSbEphData::A0] = 3e-5L;
    r.p[GPSbEphData::A1] = 1e-12L;
    NavFile f(Header() + RecordText(r));
    GPSbEph g;
    Load(g, f.path);
    const xyz rec(4194423.4391L, 1162702.4957L, 4647245.2291L);
    // Epochs from 09:30 to 14:24, 7 minutes apart: before 09:46:40 and after
    // 14:13:20 (8000 s from toc) every pass owes a warning.
    std::vector<mjd> eps;
    for (int m = 0; m < 300; m += 7) eps.push_back(At(9 + (30 + m) / 60, (30 + m) % 60, 0.25L));
    const long k = g.FindRecord(5, At(12, 0, 0));
    ASSERT_EQ(k, 0);
    std::vector<xyzt> pos(eps.size());
    std::vector<GPSbEph::LightTimeState> st(eps.size());
    std::vector<GPSbEph::OrbitNotes> notes(eps.size());
    std::vector<std::thread> pool;
    for (int t = 0; t < 3; ++t)
        pool.emplace_back([&, t] {
            for (std::size_t j = t; j < eps.size(); j += 3) {
                long double tgd = 0;
                EXPECT_TRUE(g.LightTime(5, 0, eps[j], rec, pos[j], &tgd, 0, st[j], &notes[j]));
            }
        });
    for (std::thread& t : pool) t.join();
    int far = 0;
    std::string allPrinted;
    for (std::size_t j = 0; j < eps.size(); ++j) {
        xyzt p;
        std::string printed;
        // The child starts with the warnings g has said so far, as g does.
        const qtest::RunResult res = qtest::RunChild([&] { g.PrintNotes(5, notes[j]); });
        testing::internal::CaptureStderr();
        const long double rho = g.CalcSatPosition(5, eps[j], eps[j], rec, p, nullptr, 0, 0);
        printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(res.err, printed) << j;
        allPrinted += printed;
        far += notes[j].nFar > 0;
        // Bit for bit the numbers and the end state of CalcSatPosition.
        EXPECT_EQ(st[j].rho, rho);
        EXPECT_EQ(pos[j].x, p.x);
        EXPECT_EQ(pos[j].y, p.y);
        EXPECT_EQ(pos[j].z, p.z);
        EXPECT_EQ(pos[j].dt, p.dt);
        EXPECT_EQ(-st[j].rel, g.Relativity);
        EXPECT_EQ(st[j].ps.x, g.ps.x);
        EXPECT_EQ(st[j].ps.y, g.ps.y);
        EXPECT_EQ(st[j].ephr.GetMJDay(), g.ephr.GetMJDay());
        EXPECT_EQ(st[j].ephr.GetSecond(), g.ephr.GetSecond());
    }
    EXPECT_EQ(far, 5);  // 09:30, 09:37, 09:44, 14:17, 14:24
    // Said once, naming the first of them by its reception epoch (09:30:00.25).
    EXPECT_EQ(allPrinted, "\n#### Quorel: Warning -> GPS BROADCAST EPHEMERIS: CALCULATION EPOCH NOT IN VALID INTERVAL "
                          "(2H) WITH RESPECT TO EPOCHS OF DATA! [G05 2024-03-05 09:30:00.3] ####\n     Continuing "
                          "Quorel ... \n\n");
}

TEST(GPSbEphLightTime, ValidIntervalWarningNamesTheReceptionEpoch) {
    // Record of 12:00; a signal received at midnight, 43200 s later, left the
    // satellite at 23:59:59.93: the warning names the observation's epoch.
    NavFile f(Header() + RecordText(Circular()));
    const xyz rec(4194423.4391L, 1162702.4957L, 4647245.2291L);
    mjd t = At(0, 0, 0);
    t += 86400.0L;
    const std::string want = "\n#### Quorel: Warning -> GPS BROADCAST EPHEMERIS: CALCULATION EPOCH NOT IN VALID "
                             "INTERVAL (2H) WITH RESPECT TO EPOCHS OF DATA! [G05 2024-03-06 00:00:00.0] ####\n"
                             "     Continuing Quorel ... \n\n";
    const qtest::RunResult loud = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, f.path);
        xyzt p;
        g.CalcSatPosition(5, t, t, rec, p, nullptr, 0, 0);
    });
    EXPECT_EQ(loud.err, want);
    const qtest::RunResult silent = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, f.path);
        xyzt p;
        GPSbEph::LightTimeState lt;
        GPSbEph::OrbitNotes notes;
        g.LightTime(5, 0, t, rec, p, nullptr, 0, lt, &notes);
        g.PrintNotes(5, notes);
    });
    EXPECT_EQ(silent.err, want);
}

TEST(GPSbEphLightTime, RangeFromTheLastPassIsTheSolutionsRange) {
    // The estimation takes a kept state's range from the travel time of its
    // last pass: it must be the solution's range bit for bit, for receivers
    // near and far and epochs over the record's span.
    NavFile f(Header() + RecordText(Circular()));
    GPSbEph g;
    Load(g, f.path);
    const xyz recs[] = {xyz(4194423.4391L, 1162702.4957L, 4647245.2291L), xyz(-3978242.4348L, 3382841.1715L, 3649902.7667L),
                        xyz(0, 0, 6356752.3141L)};
    int n = 0;
    for (const xyz& rec : recs)
        for (int m = 0; m <= 120; m += 7) {
            const mjd t = At(11 + m / 60, m % 60, 0.25L);
            GPSbEph::LightTimeState lt;
            GPSbEph::OrbitNotes notes;
            xyzt p, q;
            ASSERT_TRUE(g.LightTime(5, 0, t, rec, p, nullptr, 0, lt, &notes));
            EXPECT_EQ(g.RangeAt(rec, lt.delta, p), lt.rho) << m;
            EXPECT_EQ(g.CalcSatPosition(5, t, t, rec, q, nullptr, 0, 0), lt.rho) << m;
            EXPECT_EQ(q.x, p.x) << m;
            EXPECT_NE(lt.delta, 0.0L);
            ++n;
        }
    EXPECT_EQ(n, 3 * 18);
}

TEST(GPSbEphLightTime, SilentFormReportsWhatWouldEndTheRun) {
    Rec slow = Circular();
    slow.sat = 6;
    slow.p[GPSbEphData::M0] = 0.05L;
    NavFile f(Header() + RecordText(Circular()) + RecordText(slow) + RecordText(Circular()));
    const qtest::RunResult res = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, f.path);
        // Orbits the reader refuses, set by the program itself.
        g.gdata.data(0, GPSbEphData::E) = 1.2L;
        g.gdata.data(1, GPSbEphData::E) = 0.99L;
        xyzt p;
        GPSbEph::LightTimeState st;
        GPSbEph::OrbitNotes notes;
        const mjd t = At(12, 0, 0);
        // Invalid orbit, Kepler iteration that does not converge, 2-hour switch beyond 2 hours.
        std::printf("%d%d", g.LightTime(5, 0, t, xyz(), p, nullptr, 0, st, &notes),
                    g.LightTime(6, 1, t, xyz(), p, nullptr, 0, st, &notes));
        mjd late = t;
        late += 7300.0L;
        std::printf("%d%d", g.LightTime(5, 2, late, xyz(), p, nullptr, 1, st, &notes),
                    g.LightTime(5, 2, late, xyz(), p, nullptr, 0, st, &notes));
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, "0001");
    EXPECT_EQ(res.err, "");
}

TEST(GPSbEphLightTime, ReceiverTurnsEastByTheTravelTimeInTheTransmissionFrame) {
    // Shared by the GPS-layout and GLONASS orbits. Transmission 0.075 s
    // before reception: in the Earth-fixed frame of the transmission epoch
    // the receiver lies further east by omega * 0.075 s, at the same radius
    // and height along Z.
    const long double omega = 7.2921151467e-5L, r = 6.4e6L;
    const long double a = 0.075L * omega;  // 5.5e-6 rad: 35 m along the equator
    const xyz p = bEphRead::RotatedReceiver(xyz(r, 0, 1.0e6L), -0.075L, omega);
    EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(r * a), 1e-6);
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(r - r * a * a / 2), 1e-6);
    EXPECT_EQ(p.z, 1.0e6L);
    // No travel time, no turn.
    const xyz q = bEphRead::RotatedReceiver(xyz(r, 2.0e6L, 1.0e6L), 0.0L, omega);
    EXPECT_EQ(q.x, r);
    EXPECT_EQ(q.y, 2.0e6L);
}

TEST(GPSbEphLightTime, CodeObservationGivesTheTravelTime) {
    NavFile f(Header() + RecordText(Circular()));
    GPSbEph g;
    Load(g, f.path);
    const xyz rec(4000000.0L, 1500000.0L, 4700000.0L);
    const mjd eph = At(12, 20, 0);
    xyzt p, q;
    const long double rho = g.CalcSatPosition(5, eph, eph, rec, p, nullptr, 0, 0);
    gnssobs P;
    P = rho + 300.0L;  // a code with 1 us of clocks: the travel time it gives is used once
    const long double d = g.CalcSatPosition(5, eph, eph, rec, q, P, nullptr, 0, 0);
    mjd tt = eph;
    tt += -(rho + 300.0L) / kC;
    EXPECT_NEAR(static_cast<double>(g.ephr - tt), 0.0, 1e-9);
    // About 3.9 km/s along the orbit during 1 us more of travel: centimetres.
    EXPECT_NEAR(static_cast<double>(d), static_cast<double>(rho), 0.05);
    EXPECT_GT((p - q).GetLength(), 1e-3L);
}

TEST(GPSbEphPrint, ParameterLine) {
    const qtest::RunResult res = qtest::RunChild([] { GPSbEph::PrintParameter("AS", 5153.64L); });
    EXPECT_EQ(res.out, "GPSbEph::         AS:          5.153640000000000e+03\n");
}

// ---------------------------------------------------------------------------
// Reading real-world layouts and broken files.

TEST(GPSbEphReader, HeaderValuesAndUnknownLabelWarnedInBothPasses) {
    const std::string text =
        HLine("     2.10           N: GPS NAV DATA", "RINEX VERSION / TYPE") +
        HLine("teqc  2002Mar14     GSI, JAPAN          20050404 06:03:21UTC", "PGM / RUN BY / DATE") +
        HLine("a comment", "COMMENT") +
        HLine("    1.1180D-08  1.4900D-08 -5.9600D-08 -5.9600D-08", "ION ALPHA") +
        HLine("    8.8060D+04  1.6380D+04 -1.9660D+05 -1.3110D+05", "ION BETA") +
        HLine("   -2.793967723850D-09-5.329070518200D-15    61440     1061", "DELTA-UTC: A0,A1,T,W") +
        HLine("    13", "LEAP SECONDS") + HLine("something", "ODD LABEL") + HLine("", "END OF HEADER") +
        RecordText(Circular());
    NavFile f(text);
    const qtest::RunResult res = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, f.path);
        const GPSbEphHeader& h = g.ghead;
        const bool ok = std::fabs(h.version - 2.10f) < 1e-6f && std::string(h.type) == "N: GPS NAV DATA" &&
                        std::string(h.pgm) == "teqc  2002Mar14" && std::string(h.runby) == "GSI, JAPAN" &&
                        std::string(h.date) == "20050404 06:03:21UTC" &&
                        std::fabs(static_cast<double>(h.alfa[0] - 1.118e-8L)) < 1e-20 &&
                        std::fabs(static_cast<double>(h.alfa[3] + 5.96e-8L)) < 1e-20 &&
                        std::fabs(static_cast<double>(h.beta[2] + 1.966e5L)) < 1e-9 &&
                        std::fabs(static_cast<double>(h.a0 + 2.79396772385e-9L)) < 1e-21 &&
                        std::fabs(static_cast<double>(h.a1 + 5.3290705182e-15L)) < 1e-27 && h.T == 61440 &&
                        h.W == 1061 && h.leaps == 13;
        std::exit(ok ? 0 : 3);
    });
    EXPECT_EQ(res.exitCode, 0);
    const std::string warn =
        "\n#### GPSbEphHeader: Warning -> ODD LABEL -> UNKNOWN HEADER LABEL ####\n     Continuing GPSbEphHeader ... \n";
    EXPECT_EQ(res.out, warn + warn);
}

TEST(GPSbEphReader, FieldsAreReadWithinTheirColumns) {
    // Glued negative fields, an exponent with 'E', a plain number without
    // exponent, blank information fields and a short last line must leave
    // every other parameter in its column.
    std::string t = Header();
    t += " 3 05  4  2  0  0  0.0-9.673088788990D-05 3.069544618480E-12 0.0\n";
    t += "    8.300000000000D+01 1.968750000000D+01 5.376652456590D-09 2.471116819930D+00\n";
    t += "    1.018866896630D-06 6.735791102980D-03 7.564201951030D-06 5.153730749130D+03\n";
    t += "    5.184000000000D+05-1.005828380580D-07 5.354931929380D-01-6.519258022310D-08\n";
    t += "    9.274337998890D-01 2.158750000000D+02 6.038989687590D-01-8.278916219240D-09\n";
    t += "   -1.525063547670D-10                    1.316000000000D+03\n";
    t += "    0.000000000000D+00 0.000000000000D+00-4.190951585770D-09                   \n";
    t += "    5.112180000000D+05\n";
    t += "\n";  // trailing blank line: no record
    NavFile f(t);
    GPSbEph g;
    Load(g, f.path);
    ASSERT_EQ(g.GetNSat(), 1u);
    const matrix<long double>& d = g.gdata.data;
    EXPECT_EQ(g.gdata.sat(0), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::A0)), -9.673088788990e-05);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::A1)), 3.069544618480e-12);
    EXPECT_EQ(d(0, GPSbEphData::A2), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::IODE)), 83);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::AS)), 5.153730749130e+03);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::CIC)), -1.005828380580e-07);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::IDOT)), -1.525063547670e-10);
    EXPECT_EQ(d(0, GPSbEphData::CODL2), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::GPSW)), 1316);
    EXPECT_EQ(d(0, GPSbEphData::L2P), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::TGD)), -4.190951585770e-09);
    EXPECT_EQ(d(0, GPSbEphData::IODC), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d(0, GPSbEphData::TODD)), 5.112180000000e+05);
    // 2005-04-02 00:00:00 is MJD 53462.
    EXPECT_EQ(g.gdata.mjdo(0).GetMJDay(), 53462u);
    EXPECT_EQ(g.gdata.mjdo(0).GetSecond(), 0);
}

// The record text with the 19 columns of parameter j replaced by field.
std::string WithField(const Rec& r, int j, const std::string& field) {
    return qtest::WithNavField(RecordText(r), j, field);
}

// Runs the reader on text in a child: the program's error frame on the
// standard error must end the run, no class frame on the standard output.
void ExpectReadError(const std::string& text, const std::string& says, const char* path = nullptr) {
    NavFile f(text);
    const std::string file = path != nullptr ? path : f.path;
    const qtest::RunResult res = qtest::RunChild([&] {
        GPSbEph g;
        Load(g, file);
    });
    std::string msg = says;
    const std::size_t ph = msg.find("{path}");
    if (ph != std::string::npos) msg.replace(ph, 6, file);
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.out.find("Error"), std::string::npos) << res.out;  // no class frame
    EXPECT_EQ(res.err, "\n**** Quorel: Error -> " + msg + " ****\n     Exiting Quorel ... \n\n");
}

TEST(GPSbEphReader, BrokenFilesEndWithTheProgramFrame) {
    const std::string good = RecordText(Circular());
    const std::size_t nl1 = good.find('\n') + 1;  // start of the second line
    const std::size_t l3 = good.find('\n', nl1) + 1;
    std::string letterSat = good;
    letterSat[1] = 'X';
    const std::string cut = good.substr(0, l3);  // first two lines only
    const std::string longLine = std::string(120, 'x') + "COMMENT\n";
    const struct {
        const char* name;
        std::string text;
        const char* says;  // {path}: the file
    } cases[] = {
        {"blank orbit field", Header() + WithField(Circular(), GPSbEphData::CUS, std::string(19, ' ')),
         "NAVIGATION FILE {path}, LINE 6, PARAMETER CUS (COLUMNS 42-60): NOT A NUMBER []!"},
        {"malformed field", Header() + WithField(Circular(), GPSbEphData::CUS, "  1.00000000000X-06"),
         "NAVIGATION FILE {path}, LINE 6, PARAMETER CUS (COLUMNS 42-60): NOT A NUMBER [1.00000000000X-06]!"},
        {"cut short", Header() + good + cut, "NAVIGATION FILE {path}, LINE 12, RECORD: CUT SHORT BY THE END OF THE FILE!"},
        {"trailing word", Header() + good + "EOF\n",
         "NAVIGATION FILE {path}, LINE 12, RECORD: CUT SHORT BY THE END OF THE FILE!"},
        {"bad first line", Header() + letterSat, "NAVIGATION FILE {path}, LINE 4, SATELLITE NUMBER: NOT A NUMBER [X]!"},
        {"no records", Header() + "\n", "NAVIGATION FILE {path}: HAS NO RECORDS!"},
        {"no end of header", Header().substr(0, 162) + good, "NAVIGATION FILE {path}: END OF HEADER NOT FOUND!"},
        {"long header line", longLine + Header() + good,
         "NAVIGATION FILE {path}, LINE 1, HEADER LINE: LONGER THAN 99 CHARACTERS!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectReadError(c.text, c.says);
    }
    SCOPED_TRACE("missing file");
    ExpectReadError("", "NAVIGATION FILE {path} CAN NOT BE OPENED!", "/nonexistent/dir/nav.24n");
}

// The header with the version field (columns 1-9) written as version.
std::string HeaderOfVersion(const char* version) {
    char b[16];
    std::snprintf(b, sizeof b, "%9s", version);
    return Header().replace(0, 9, b);
}

TEST(GPSbEphReader, OnlyRinex2IsRead) {
    const std::string good = RecordText(Circular());
    const struct {
        const char* version;
        const char* says;  // after "NAVIGATION FILE {path}, LINE 1, RINEX VERSION (COLUMNS 1-9): "
    } refused[] = {
        {"3.04", "NOT A RINEX 2 VERSION [3.04]!"}, {"4.01", "NOT A RINEX 2 VERSION [4.01]!"},
        {"3", "NOT A RINEX 2 VERSION [3]!"},       {"1.99", "NOT A RINEX 2 VERSION [1.99]!"},
        {"", "NOT A NUMBER []!"},                  {"2.1O", "NOT A NUMBER [2.1O]!"},
        {"2.10 x", "NOT A NUMBER [2.10 x]!"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.version);
        ExpectReadError(HeaderOfVersion(c.version) + good,
                        std::string("NAVIGATION FILE {path}, LINE 1, RINEX VERSION (COLUMNS 1-9): ") + c.says);
    }
    // A header without its version line is no RINEX 2 file either.
    const std::string noVersion = Header().substr(81);
    ExpectReadError(noVersion + good,
                    "NAVIGATION FILE {path}, LINE 2, RINEX VERSION / TYPE: NO SUCH LINE BEFORE END OF HEADER!");

    const struct {
        const char* version;
        float value;
    } read[] = {{"2", 2.0f}, {"2.01", 2.01f}, {"2.10", 2.10f}, {"2.11", 2.11f}, {"2.12", 2.12f}};
    for (const auto& c : read) {
        NavFile f(HeaderOfVersion(c.version) + good);
        GPSbEph g;
        Load(g, f.path);
        EXPECT_EQ(g.ghead.version, c.value) << c.version;
        EXPECT_EQ(g.GetNSat(), 1u) << c.version;
    }
}

// The header with the type field (from column 21) written as type.
std::string HeaderOfType(const std::string& type) {
    return HLine("     2.10           " + type, "RINEX VERSION / TYPE") + Header().substr(81);
}

TEST(GPSbEphReader, GlonassAndObservationFilesAreRefusedByTheirType) {
    const std::string good = RecordText(Circular());
    // GPS, Galileo and mixed files, however their writers spell the type,
    // and a blank type, by the GPS and the Galileo reader.
    for (const char* system : {"GPS", "GALILEO"})
        for (const char* type : {"N: GPS NAV DATA", "NAVIGATION DATA", "N: GALILEO NAV DATA", "E: GALILEO NAV DATA",
                                 "L: GALILEO NAV DATA", "M: MIXED", "n", ""}) {
            NavFile f(HeaderOfType(type) + good);
            GPSbEph g;
            g.ghead.system = system;
            Load(g, f.path);
            EXPECT_EQ(g.GetNSat(), 1u) << system << " reader, " << type;
        }
    // The type letter is the first character written in columns 21-40:
    // some writers start it a column late.
    const struct {
        const char* type;
        const char* system;  // named by the reader
        const char* shown;
    } refused[] = {
        {"G: GLONASS NAV DATA", "GPS", "G: GLONASS NAV DATA"},
        {" GLONASS NAV DATA", "GPS", "GLONASS NAV DATA"},
        {"OBSERVATION DATA    G (GPS)", "GPS", "OBSERVATION DATA"},
        {"G: GLONASS NAV DATA", "GALILEO", "G: GLONASS NAV DATA"},
        {"O", "GALILEO", "O"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.system) + " reader, " + c.type);
        NavFile f(HeaderOfType(c.type) + good);
        const qtest::RunResult res = qtest::RunChild([&] {
            GPSbEph g;
            g.ghead.system = c.system;
            Load(g, f.path);
        });
        EXPECT_EQ(res.exitCode, 1);
        EXPECT_EQ(res.err, "\n**** Quorel: Error -> NAVIGATION FILE " + f.path +
                               ", LINE 1, FILE TYPE (COLUMNS 21-40): NOT A " + c.system + " NAVIGATION FILE [" +
                               c.shown + "]! ****\n     Exiting Quorel ... \n\n");
    }
}

TEST(GPSbEphReader, ImplausibleValuesAreRefusedWhereTheyAreRead) {
    const struct {
        int par;
        const char* field;  // the 19 columns
        const char* says;   // after "NAVIGATION FILE {path}, "
    } cases[] = {
        {GPSbEphData::W, "1.000000000000D+308", "LINE 8, PARAMETER W (COLUMNS 42-60): OUT OF RANGE [1.000000000000D+308]!"},
        {GPSbEphData::A1, "-2.147483649000D+09", "LINE 4, PARAMETER A1 (COLUMNS 42-60): OUT OF RANGE [-2.147483649000D+09]!"},
        {GPSbEphData::A1, " 1.000000000000D-02", "LINE 4, PARAMETER A1 (COLUMNS 42-60): OUT OF RANGE [1.000000000000D-02]!"},
        {GPSbEphData::A0, " 2.000000000000D-01", "LINE 4, PARAMETER A0 (COLUMNS 23-41): OUT OF RANGE [2.000000000000D-01]!"},
        {GPSbEphData::A2, " 1.000000000000D-10", "LINE 4, PARAMETER A2 (COLUMNS 61-79): OUT OF RANGE [1.000000000000D-10]!"},
        {GPSbEphData::AS, " 5.153640000000D+02", "LINE 6, PARAMETER AS (COLUMNS 61-79): OUT OF RANGE [5.153640000000D+02]!"},
        {GPSbEphData::E, " 6.000000000000D-01", "LINE 6, PARAMETER E (COLUMNS 23-41): OUT OF RANGE [6.000000000000D-01]!"},
        {GPSbEphData::E, "-1.000000000000D-03", "LINE 6, PARAMETER E (COLUMNS 23-41): OUT OF RANGE [-1.000000000000D-03]!"},
        {GPSbEphData::CRS, "            1.#QNAN", "LINE 5, PARAMETER CRS (COLUMNS 23-41): NOT A NUMBER [1.#QNAN]!"},
        {GPSbEphData::CRS, "                inf", "LINE 5, PARAMETER CRS (COLUMNS 23-41): NOT A NUMBER [inf]!"},
        {GPSbEphData::CRS, "  1.0000000000D+999", "LINE 5, PARAMETER CRS (COLUMNS 23-41): NOT A NUMBER [1.0000000000D+999]!"},
        {GPSbEphData::TOE, "-1.000000000000D+00", "LINE 7, PARAMETER TOE (COLUMNS 4-22): OUT OF RANGE [-1.000000000000D+00]!"},
        {GPSbEphData::SVHEALTH, "                abc", "LINE 10, PARAMETER SVHEALTH (COLUMNS 23-41): NOT A NUMBER [abc]!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ExpectReadError(Header() + WithField(Circular(), c.par, std::string(c.field).substr(0, 19)),
                        std::string("NAVIGATION FILE {path}, ") + c.says);
    }

    // The epoch of the first line, item by item.
    const struct {
        const char* line;  // the 22 characters before the first field
        const char* says;
    } epochs[] = {
        {" 0 24  3  5 12  0  0.0", "LINE 4, SATELLITE NUMBER: OUT OF RANGE [0]!"},
        {" 5 24 13  5 12  0  0.0", "LINE 4, MONTH: OUT OF RANGE [13]!"},
        {" 5 23  2 29 12  0  0.0", "LINE 4, DAY: OUT OF RANGE [29]!"},
        {" 5 24  3  5 24  0  0.0", "LINE 4, HOUR: OUT OF RANGE [24]!"},
        {" 5 24  3  5 12 60  0.0", "LINE 4, MINUTE: OUT OF RANGE [60]!"},
        {" 5 24  3  5 12  0 60.0", "LINE 4, SECONDS: OUT OF RANGE [60.0]!"},
        {" 5 24  3  5 12  0 -5.0", "LINE 4, SECONDS: NOT A NUMBER [-5.0]!"},
        {" 5 1979 3 5 12  0  0.0", "LINE 4, YEAR: OUT OF RANGE [1979]!"},
        {" 5 24  3  5 12", "LINE 4, HOUR: NOT A NUMBER [12]!"},  // the line ends after the hour
    };
    for (const auto& c : epochs) {
        SCOPED_TRACE(c.says);
        std::string t = RecordText(Circular());
        const std::string line = c.line;
        t.replace(0, line.size() < 22 ? t.find('\n') : 22, line);
        ExpectReadError(Header() + t, std::string("NAVIGATION FILE {path}, ") + c.says);
    }
}

TEST(GPSbEphReader, DosLineEndsAndTheLimitsThemselvesAreRead) {
    // Values on the limits are read; CRLF line ends change nothing.
    Rec r = Circular();
    r.p[GPSbEphData::E] = 0.5L;
    r.p[GPSbEphData::A0] = -0.1L;
    r.p[GPSbEphData::W] = -100.0L;
    std::string t = Header() + RecordText(r);
    std::string dos;
    for (char ch : t) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    NavFile f(dos);
    GPSbEph g;
    Load(g, f.path);
    ASSERT_EQ(g.GetNSat(), 1u);
    EXPECT_EQ(g.gdata.data(0, GPSbEphData::E), 0.5L);
    EXPECT_EQ(g.gdata.data(0, GPSbEphData::A0), RT(-0.1L));  // the double value of the field
    EXPECT_EQ(g.gdata.data(0, GPSbEphData::W), -100.0L);
    EXPECT_EQ(g.gdata.data(0, GPSbEphData::AS), RT(5153.64L));
}

TEST(GPSbEphReader, NoRecordsGivesTheStoreFrame) {
    const qtest::RunResult res = qtest::RunChild([] {
        GPSbEphData d;
        d.SetNRecords(0);
    });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.out, "\n#### GPSbEphData: Error -> NUMBER OF RECORDS not set! ####\n     Exiting GPSbEphData ... \n");
}

// ---------------------------------------------------------------------------
// Real broadcast records against the precise orbits (excerpts of the IGS
// files of 2010-07-01 and 07-02, see the comments in the fixtures).

struct PreciseEpoch {
    mjd t;
    long double x, y, z;  // [m]
};

// The epochs and positions of an SP3 excerpt.
std::vector<PreciseEpoch> ReadSp3Excerpt(const std::string& path) {
    std::vector<PreciseEpoch> v;
    std::istringstream in(qtest::ReadAll(path));
    std::string line;
    mjd t;
    while (std::getline(in, line)) {
        if (line[0] == '*') {
            int y, m, d, h, mi;
            double s;
            std::sscanf(line.c_str() + 1, "%d %d %d %d %d %lf", &y, &m, &d, &h, &mi, &s);
            t = ymdhms2mjd(ymdhms(y, m, d, h, mi, s));
        } else if (line[0] == 'P') {
            double x, y, z;
            std::sscanf(line.c_str() + 4, "%lf %lf %lf", &x, &y, &z);
            v.push_back({t, x * 1000.0L, y * 1000.0L, z * 1000.0L});
        }
    }
    return v;
}

// For each precise epoch: the chosen record's epoch (hh:mm:ss), its SV
// health and the distance of its orbit from the precise one [m].
struct Choice {
    std::string rec;
    long double health, dist;
};
std::vector<Choice> Choices(GPSbEph& g, unsigned short sat, const std::vector<PreciseEpoch>& sp3) {
    std::vector<Choice> v;
    for (const PreciseEpoch& e : sp3) {
        const unsigned long k = g.GetDataIndex(sat, e.t);
        xyzt p;
        g.CalcSatPosition(sat, e.t, e.t, p, nullptr, 0, 0);
        const ymdhms c = mjd2ymdhms(g.gdata.mjdo(k));
        char b[16];
        std::snprintf(b, sizeof b, "%02d:%02d:%02.0f", c.GetHour(), c.GetMinute(), static_cast<double>(c.GetSecond()));
        v.push_back({b, g.gdata.data(k, GPSbEphData::SVHEALTH),
                     std::sqrt((p.x - e.x) * (p.x - e.x) + (p.y - e.y) * (p.y - e.y) + (p.z - e.z) * (p.z - e.z))});
    }
    return v;
}

TEST(GPSbEphRealData, G17UnhealthyRecordIsTheNearestAndCarriesAForeignOrbit) {
    // 2010-07-02: the 15:59:28 record of G17 is flagged unhealthy (63) and
    // its orbit is another satellite's. By the nearest rule it serves 15:00
    // and 15:30, the epochs the run leaves out; every healthy record agrees
    // with the precise orbit within a few metres (the broadcast orbit
    // refers to the antenna, the precise one to the centre of mass).
    GPSbEph g;
    Load(g, qtest::DataPath("brdc1830_G17.10n"));
    ASSERT_EQ(g.GetNSat(), 14u);
    const std::vector<PreciseEpoch> sp3 = ReadSp3Excerpt(qtest::DataPath("igs15905_G17.sp3"));
    ASSERT_EQ(sp3.size(), 6u);  // 14:00 to 16:30 every 30 min
    const std::vector<Choice> c = Choices(g, 17, sp3);
    const char* const rec[6] = {"14:00:00", "14:00:00", "15:59:28", "15:59:28", "16:00:00", "16:00:00"};
    for (std::size_t j = 0; j < c.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(c[j].rec, rec[j]);
        if (c[j].health == 0) {
            EXPECT_LT(c[j].dist, 5.0L);
        } else {
            EXPECT_EQ(c[j].health, 63);
            EXPECT_GT(c[j].dist, 1e7L);
        }
    }
}

TEST(GPSbEphRealData, G01HealthyRecordServesOneHourOnly) {
    // 2010-07-01: every G01 record is flagged unhealthy (63) and agrees with
    // the precise orbit, except the healthy 06:00 record, which carries a
    // foreign orbit. By the nearest rule it serves 06:00 to 07:00 (from
    // 05:59:52, after the 05:59:44 record), not 04:00 to 08:00.
    GPSbEph g;
    Load(g, qtest::DataPath("brdc1820_G01.10n"));
    ASSERT_EQ(g.GetNSat(), 14u);
    const std::vector<PreciseEpoch> sp3 = ReadSp3Excerpt(qtest::DataPath("igs15904_G01.sp3"));
    ASSERT_EQ(sp3.size(), 11u);  // 03:00 to 08:00 every 30 min
    const std::vector<Choice> c = Choices(g, 1, sp3);
    const char* const rec[11] = {"03:59:44", "03:59:44", "04:00:00", "04:00:00", "05:59:44", "05:59:44",
                                 "06:00:00", "06:00:00", "06:00:00", "08:00:00", "08:00:00"};
    for (std::size_t j = 0; j < c.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(c[j].rec, rec[j]);
        if (c[j].rec == "06:00:00") {
            EXPECT_EQ(c[j].health, 0);
            EXPECT_GT(c[j].dist, 1e7L);
        } else {
            EXPECT_EQ(c[j].health, 63);
            EXPECT_LT(c[j].dist, 10.0L);
        }
    }
}

TEST(GPSbEphReader, RobustnessFixturesAreValid) {
    // The small files the robustness test mutates: GPS (real records) and
    // Galileo in the GPS layout; their orbits lie at the systems' radii.
    GPSbEph gps, gal;
    Load(gps, qtest::DataPath("robust/gps.nav"));
    Load(gal, qtest::DataPath("robust/galileo.nav"));
    ASSERT_EQ(gps.GetNSat(), 2u);
    ASSERT_EQ(gal.GetNSat(), 3u);
    EXPECT_EQ(gal.gdata.satList(1), 212);
    xyzt p;
    gps.CalcSatPosition(17, ymdhms2mjd(ymdhms(2010, 7, 2, 1, 0, 0)), ymdhms2mjd(ymdhms(2010, 7, 2, 1, 0, 0)), p,
                        nullptr, 0, 0);
    EXPECT_NEAR(static_cast<double>(p.GetLength()), 26.56e6, 0.2e6);
    gal.CalcSatPosition(212, At(12, 30, 0), At(12, 30, 0), p, nullptr, 0, 0);
    EXPECT_NEAR(static_cast<double>(p.GetLength()), 29.6e6, 0.1e6);
}

}  // namespace
