#include "GNSS/GLNbEph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GNSS/TimeConverse.h"
#include "tests/GNSS/NavRecordField.h"
#include "testutil.h"

namespace {

const long double kC = 299792458.0L;

std::string D19(long double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%19.12E", static_cast<double>(v));
    std::string s(b);
    s[s.find('E')] = 'D';
    return s;
}

std::string HLine(const std::string& content, const std::string& label) {
    std::string s = content;
    s.resize(60, ' ');
    return s + label + "\n";
}

std::string Header(long double tauC = 0) {
    char b[40];
    std::snprintf(b, sizeof b, "%6d%6d%6d   ", 2024, 3, 5);
    return HLine("     2.10           G: GLONASS NAV DATA", "RINEX VERSION / TYPE") +
           HLine("handmade            TEST                20240305 00:00:00UTC", "PGM / RUN BY / DATE") +
           HLine(b + D19(tauC), "CORR TO SYSTEM TIME") + HLine("    18", "LEAP SECONDS") +
           HLine("", "END OF HEADER");
}

struct Rec {
    int slot = 3;
    int y = 2024, m = 3, d = 5, h = 12, mi = 0;
    double s = 0;
    long double p[GLNbEphData::NPAR] = {};
};

// A record as RINEX 2 writes it: I2,5I3,F5.1,3D19.12 and three lines 3X,4D19.12.
std::string RecordText(const Rec& r) {
    char b[64];
    std::snprintf(b, sizeof b, "%2d %02d%3d%3d%3d%3d%5.1f", r.slot, r.y % 100, r.m, r.d, r.h, r.mi, r.s);
    std::string t = b + D19(r.p[0]) + D19(r.p[1]) + D19(r.p[2]) + "\n";
    for (int l = 0; l < 3; ++l) {
        t += "   ";
        for (int k = 0; k < 4; ++k) t += D19(r.p[3 + 4 * l + k]);
        t += "\n";
    }
    return t;
}

// A state near the GLONASS orbit [km, km/s, km/s^2].
Rec State() {
    Rec r;
    r.p[GLNbEphData::X0] = 12000.5L;
    r.p[GLNbEphData::Y0] = -14000.25L;
    r.p[GLNbEphData::Z0] = 16500.125L;
    r.p[GLNbEphData::XD0] = 2.0L;
    r.p[GLNbEphData::YD0] = 3.0L;
    r.p[GLNbEphData::ZD0] = 1.0L;
    r.p[GLNbEphData::XDDS] = 2.8e-9L;
    r.p[GLNbEphData::YDDS] = -1.9e-9L;
    r.p[GLNbEphData::ZDDS] = 9.3e-10L;
    r.p[GLNbEphData::FRQNUM] = -7;
    return r;
}

// Reference integration of the PZ-90 equations of motion in the rotating
// frame, written with J2 = -C20 in the ICD form, by Runge-Kutta 4 with a
// small step.
struct RefState {
    long double v[6];
};

void RefDeriv(const long double* s, const long double* acc, long double* ds) {
    const long double mu = 3.9860044e14L, ae = 6378136.0L, J2 = 1.08263e-3L, w = 7.292115e-5L;
    const long double r = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    const long double r5 = r * r * r * r * r;
    const long double k = 1.5L * J2 * mu * ae * ae / r5;
    const long double zz = 5 * s[2] * s[2] / (r * r);
    ds[0] = s[3];
    ds[1] = s[4];
    ds[2] = s[5];
    ds[3] = -mu * s[0] / (r * r * r) - k * s[0] * (1 - zz) + w * w * s[0] + 2 * w * s[4] + acc[0];
    ds[4] = -mu * s[1] / (r * r * r) - k * s[1] * (1 - zz) + w * w * s[1] - 2 * w * s[3] + acc[1];
    ds[5] = -mu * s[2] / (r * r * r) - k * s[2] * (3 - zz) + acc[2];
}

RefState Reference(const Rec& rec, long double dt, long double step) {
    RefState st;
    const long double* p = rec.p;
    long double s[6] = {p[GLNbEphData::X0] * 1000, p[GLNbEphData::Y0] * 1000, p[GLNbEphData::Z0] * 1000,
                        p[GLNbEphData::XD0] * 1000, p[GLNbEphData::YD0] * 1000, p[GLNbEphData::ZD0] * 1000};
    const long double acc[3] = {p[GLNbEphData::XDDS] * 1000, p[GLNbEphData::YDDS] * 1000,
                                p[GLNbEphData::ZDDS] * 1000};
    const long n = std::lround(std::fabs(dt) / step);
    const long double h = dt / n;
    for (long i = 0; i < n; ++i) {
        long double k1[6], k2[6], k3[6], k4[6], t[6];
        RefDeriv(s, acc, k1);
        for (int j = 0; j < 6; ++j) t[j] = s[j] + 0.5L * h * k1[j];
        RefDeriv(t, acc, k2);
        for (int j = 0; j < 6; ++j) t[j] = s[j] + 0.5L * h * k2[j];
        RefDeriv(t, acc, k3);
        for (int j = 0; j < 6; ++j) t[j] = s[j] + h * k3[j];
        RefDeriv(t, acc, k4);
        for (int j = 0; j < 6; ++j) s[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
    }
    for (int j = 0; j < 6; ++j) st.v[j] = s[j];
    return st;
}

struct NavFile {
    qtest::TempDir dir;
    std::string path;
    explicit NavFile(const std::string& text) { path = dir.write("nav.24g", text); }
};

void Load(GLNbEph& g, const std::string& path) {
    g.SetFile(path.c_str());
    g.ReadFile();
}

// 2024-03-05 12:00:00 UTC = 12:00:18 GPS time.
mjd RecordEpochGps() { return ymdhms2mjd(ymdhms(2024, 3, 5, 12, 0, 18)); }

// ---------------------------------------------------------------------------

TEST(GLNbEphOrbit, BroadcastStateAtTheReferenceEpoch) {
    const Rec r = State();
    NavFile f(Header() + RecordText(r));
    GLNbEph g;
    Load(g, f.path);
    xyzt p, v;
    g.CalcSatPosition(3, RecordEpochGps(), RecordEpochGps(), p, v, 0);
    EXPECT_EQ(p.x, 12000500.0L);
    EXPECT_EQ(p.y, -14000250.0L);
    EXPECT_EQ(p.z, 16500125.0L);
    EXPECT_EQ(v.x, 2000.0L);
    EXPECT_EQ(v.y, 3000.0L);
    EXPECT_EQ(v.z, 1000.0L);
    EXPECT_EQ(v.dt, 0);
}

TEST(GLNbEphOrbit, IntegrationMatchesFineStepReference) {
    const Rec r = State();
    NavFile f(Header() + RecordText(r));
    GLNbEph g;
    Load(g, f.path);
    const struct {
        long double dt;    // from the record epoch [s]
        double tolPos;     // [m]
        double tolVel;     // [m/s]
    } cases[] = {{45, 1e-4, 1e-7}, {-45, 1e-4, 1e-7}, {600, 1e-3, 1e-6}, {-600, 1e-3, 1e-6},
                 {8 * 3600, 0.5, 5e-4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.dt));
        mjd t = RecordEpochGps();
        t += c.dt;
        xyzt p, v;
        g.CalcSatPosition(3, t, t, p, v, 0);
        const RefState ref = Reference(r, c.dt, 0.5L);
        EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(ref.v[0]), c.tolPos);
        EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(ref.v[1]), c.tolPos);
        EXPECT_NEAR(static_cast<double>(p.z), static_cast<double>(ref.v[2]), c.tolPos);
        EXPECT_NEAR(static_cast<double>(v.x), static_cast<double>(ref.v[3]), c.tolVel);
        EXPECT_NEAR(static_cast<double>(v.y), static_cast<double>(ref.v[4]), c.tolVel);
        EXPECT_NEAR(static_cast<double>(v.z), static_cast<double>(ref.v[5]), c.tolVel);
    }
}

TEST(GLNbEphOrbit, IntegrationSpanIsBoundedByItsSteps) {
    // 1001 steps of 30 s (30030 s) are integrated to the epoch; one second
    // more, or a state that is not finite, ends the run naming the satellite.
    const Rec r = State();
    NavFile f(Header() + RecordText(r));
    const qtest::RunResult within = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        mjd t = RecordEpochGps();
        t += -30030.0L;
        xyzt p, v;
        g.CalcSatPosition(3, t, t, p, v, 0);
        const RefState ref = Reference(r, -30030.0L, 1.0L);
        const long double d = std::sqrt((p.x - ref.v[0]) * (p.x - ref.v[0]) + (p.y - ref.v[1]) * (p.y - ref.v[1]) +
                                        (p.z - ref.v[2]) * (p.z - ref.v[2]));
        std::exit(d < 0.5L ? 0 : 3);
    });
    EXPECT_EQ(within.exitCode, 0);
    EXPECT_EQ(within.out, "");
    EXPECT_EQ(within.err, "");

    const qtest::RunResult beyond = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        mjd t = RecordEpochGps();
        t += 30031.0L;
        xyzt p, v;
        g.CalcSatPosition(3, t, t, xyz(6378137.0L, 0, 0), p, v, 0);
    });
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_EQ(beyond.out, "");
    EXPECT_EQ(beyond.err,
              "\n**** Quorel: Error -> NAVIGATION FILE " + f.path +
                  ": GLONASS BROADCAST ORBIT OF R03 AT 2024-03-05 20:20:48.9: INTEGRATION SPAN OF "
              "30031 S FROM ITS RECORD OF 2024-03-05 12:00:18.0 BEYOND 30030 S - THE NAVIGATION FILE DOES NOT COVER THE "
              "OBSERVATIONS! ****\n     Exiting Quorel ... \n\n");

    const qtest::RunResult diverged = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        g.rdata.data(0, GLNbEphData::XD0) = std::nanl("");  // what the reader never lets through
        mjd t = RecordEpochGps();
        t += 600.0L;
        xyzt p, v;
        g.CalcSatPosition(3, t, t, p, v, 0);
    });
    EXPECT_EQ(diverged.exitCode, 1);
    EXPECT_EQ(diverged.err,
              "\n**** Quorel: Error -> NAVIGATION FILE " + f.path +
                  ": GLONASS BROADCAST ORBIT OF R03 AT 2024-03-05 12:10:18.0: INTEGRATED STATE NOT "
              "FINITE! ****\n     Exiting Quorel ... \n\n");
}

TEST(GLNbEphOrbit, ClockTermAndRelativity) {
    const struct {
        long double tauC;
    } cases[] = {{0}, {2e-6L}};
    for (const auto& c : cases) {
        Rec r = State();
        r.p[GLNbEphData::TAUN] = 1e-4L;
        r.p[GLNbEphData::GAMMAN] = 1e-12L;
        NavFile f(Header(c.tauC) + RecordText(r));
        GLNbEph g;
        Load(g, f.path);
        // dt counts from the record epoch plus TauC.
        mjd t = RecordEpochGps();
        t += 600.0L + c.tauC;
        xyzt p, v;
        g.CalcSatPosition(3, t, t, p, v, 0);
        const long double rel = 2 * (p.x * v.x + p.y * v.y + p.z * v.z) / (kC * kC);
        EXPECT_NEAR(static_cast<double>(g.Relativity), static_cast<double>(rel), 1e-20);
        EXPECT_NEAR(static_cast<double>(p.dt + g.Relativity), static_cast<double>(1e-4L - 6e-10L + c.tauC), 1e-17);
    }
}

TEST(GLNbEphOrbit, SixteenMinuteWarningWithSwitch) {
    NavFile f(Header() + RecordText(State()));
    const qtest::RunResult res = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        mjd t = RecordEpochGps();
        t += 990.0L;  // 12:16:48 GPS
        xyzt p, v;
        g.CalcSatPosition(3, t, t, p, v, 0);
        g.CalcSatPosition(3, t, t, p, v, 1);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out,
              "\n#### GLNbEph: Warning -> SAT: G03 [2024-03-05 12:16:48.0] -> DT = 16.50' PARAMETER TO BIG [>16'] ####\n"
              "     Continuing GLNbEph ... \n");
}

TEST(GLNbEphLightTime, RangeSolvesTheLightTimeEquation) {
    const Rec r = State();
    NavFile f(Header() + RecordText(r));
    GLNbEph g;
    Load(g, f.path);
    const xyz rec(3000000.0L, -3500000.0L, 4300000.0L);
    mjd eph = RecordEpochGps();
    eph += 120.0L;
    xyzt p, v;
    const long double rho = g.CalcSatPosition(3, eph, eph, rec, p, v, 0);
    const long double tau = rho / kC;
    mjd tt = eph;
    tt += -tau;
    xyzt q, w;
    g.CalcSatPosition(3, tt, eph, q, w, 0);
    const long double a = 7.292115e-5L * tau;
    const xyz rr(rec.x * std::cos(a) - rec.y * std::sin(a), rec.x * std::sin(a) + rec.y * std::cos(a), rec.z);
    EXPECT_NEAR(static_cast<double>((p - q).GetLength()), 0.0, 1e-3);
    EXPECT_NEAR(static_cast<double>((rr - q).GetLength()), static_cast<double>(rho), 1e-4);
    EXPECT_GT(rho, 1.5e7L);
}

TEST(GLNbEphLightTime, RangeFromTheLastPassIsTheSolutionsRange) {
    // The estimation takes a kept state's range from the travel time of the
    // solution's last pass (lastDelta): the solution's range bit for bit.
    NavFile f(Header() + RecordText(State()));
    GLNbEph g;
    Load(g, f.path);
    const xyz recs[] = {xyz(4194423.4391L, 1162702.4957L, 4647245.2291L), xyz(6378137.0L, 0, 0)};
    for (const xyz& rec : recs)
        for (long double dt = -890; dt <= 890; dt += 123.25L) {
            mjd t = RecordEpochGps();
            t += dt;
            xyzt p, v;
            const long double rho = g.CalcSatPosition(3, t, t, rec, p, v, 0);
            EXPECT_FALSE(g.lastTooMany);
            EXPECT_LT(g.lastDelta, -0.05L);
            EXPECT_EQ(g.RangeAt(rec, g.lastDelta, p), rho) << static_cast<double>(dt);
        }
}

TEST(GLNbEphLightTime, CodeObservationAndParameterLine) {
    NavFile f(Header() + RecordText(State()));
    GLNbEph g;
    Load(g, f.path);
    const xyz rec(3000000.0L, -3500000.0L, 4300000.0L);
    mjd eph = RecordEpochGps();
    eph += 120.0L;
    xyzt p, v, q, w;
    const long double rho = g.CalcSatPosition(3, eph, eph, rec, p, v, 0);
    gnssobs P;
    P = rho;
    const long double d = g.CalcSatPosition(3, eph, eph, rec, q, w, P, 0);
    EXPECT_NEAR(static_cast<double>(d), static_cast<double>(rho), 1e-4);
    EXPECT_NEAR(static_cast<double>((p - q).GetLength()), 0.0, 1e-3);

    const qtest::RunResult res = qtest::RunChild([] { GLNbEph::PrintParameter("TAUN", -1.5e-4L); });
    EXPECT_EQ(res.out, "GLNbEph::       TAUN:         -1.500000000000000e-04\n");
}

// ---------------------------------------------------------------------------

TEST(GLNbEphReader, EpochsToGpsTimeAndHeaderValues) {
    Rec a = State();
    Rec b = State();
    b.slot = 14;
    b.y = 2005;
    b.m = 4;
    b.d = 2;
    b.h = 0;
    b.mi = 15;
    b.s = 30;
    std::string text = HLine("     2.10           G: GLONASS NAV DATA", "RINEX VERSION / TYPE") +
                       HLine("  2012    10    30    1.597218215466D-07", "CORR TO SYSTEM TIME") +
                       HLine("    16", "LEAP SECONDS") + HLine("", "ION ALPHA") + HLine("", "END OF HEADER") +
                       RecordText(b) + RecordText(a) + "\n\n";
    NavFile f(text);
    const qtest::RunResult res = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        const GLNbEphHeader& h = g.rhead;
        const GLNbEphData& d = g.rdata;
        const bool ok =
            std::fabs(static_cast<double>(h.TauC - 1.597218215466e-7L)) < 1e-20 && h.RefTimeCorr.GetYear() == 2012 &&
            h.RefTimeCorr.GetMonth() == 10 && h.RefTimeCorr.GetDay() == 30 && h.leaps == 16 &&
            std::string(h.type) == "G: GLONASS NAV DATA" && g.GetNSat() == 2 && d.nsatall == 2 &&
            d.satList.NRow() == 2 && d.satList(0) == 3 && d.satList(1) == 14 &&
            // 2005: GPS - UTC = 13 s; 2024: 18 s.
            d.mjdo(0).GetMJDay() == 53462u && d.mjdo(0).GetSecond() == 930 + 13 &&
            d.mjdo(1).GetSecond() == 43200 + 18 && d.data(1, GLNbEphData::FRQNUM) == -7;
        std::exit(ok ? 0 : 3);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.err,
              "\n#### Quorel: Warning -> GLONASS EPHEMERIS DATA: SATELLITE R14 EPOCH SECONDS  30.0 [NOT FULL MINUTES] "
              "####\n     Continuing Quorel ... \n\n");
    const std::string warn =
        "\n#### GLNbEphHeader: Warning -> ION ALPHA -> UNKNOWN HEADER LABEL ####\n     Continuing GLNbEphHeader ... \n";
    EXPECT_EQ(res.out, warn + warn);
}

TEST(GLNbEphReader, TypeLetterWrittenAColumnLateOrBlankIsRead) {
    // Old writers put "GLONASS NAV DATA" from column 22; blank columns 21-40
    // say nothing about the kind, so the records are read as the GPS and
    // Galileo readers read theirs.
    for (const std::string& type : {std::string(" GLONASS NAV DATA  "), std::string(19, ' ')}) {
        SCOPED_TRACE("[" + type + "]");
        NavFile f(Header().replace(20, 19, type) + RecordText(State()));
        const qtest::RunResult res = qtest::RunChild([&] {
            GLNbEph g;
            Load(g, f.path);
            std::exit(g.GetNSat() == 1 ? 0 : 3);
        });
        EXPECT_EQ(res.exitCode, 0);
        EXPECT_EQ(res.err, "");
    }
}

// The record text with the 19 columns of parameter j replaced by field.
std::string WithField(const Rec& r, int j, const std::string& field) {
    return qtest::WithNavField(RecordText(r), j, field);
}

TEST(GLNbEphReader, BrokenAndImplausibleFilesEndWithTheProgramFrame) {
    const std::string good = RecordText(State());
    const std::size_t l2 = good.find('\n') + 1;
    const std::size_t l3 = good.find('\n', l2) + 1;
    Rec low = State();
    low.p[GLNbEphData::X0] = low.p[GLNbEphData::Y0] = low.p[GLNbEphData::Z0] = 11000;  // 19,053 km
    std::string badTauC = Header();
    badTauC.replace(badTauC.find("CORR TO") - 40, 19, " 1.0000000000000D+0");  // 1 s
    const struct {
        const char* name;
        std::string text;
        const char* says;  // {path}: the file
    } cases[] = {
        {"malformed field", Header() + WithField(State(), GLNbEphData::X0, " 1.2.3000000000D+04"),
         "NAVIGATION FILE {path}, LINE 7, PARAMETER X0 (COLUMNS 4-22): NOT A NUMBER [1.2.3000000000D+04]!"},
        {"blank channel", Header() + WithField(State(), GLNbEphData::FRQNUM, std::string(19, ' ')),
         "NAVIGATION FILE {path}, LINE 8, PARAMETER FRQNUM (COLUMNS 61-79): NOT A NUMBER []!"},
        {"velocity of 1e70 km/s", Header() + WithField(State(), GLNbEphData::YD0, " 1.000000000000D+70"),
         "NAVIGATION FILE {path}, LINE 8, PARAMETER YD0 (COLUMNS 23-41): OUT OF RANGE [1.000000000000D+70]!"},
        {"acceleration", Header() + WithField(State(), GLNbEphData::ZDDS, " 1.000000000000D-03"),
         "NAVIGATION FILE {path}, LINE 9, PARAMETER ZDDS (COLUMNS 42-60): OUT OF RANGE [1.000000000000D-03]!"},
        {"position", Header() + WithField(State(), GLNbEphData::Z0, "-3.000100000000D+04"),
         "NAVIGATION FILE {path}, LINE 9, PARAMETER Z0 (COLUMNS 4-22): OUT OF RANGE [-3.000100000000D+04]!"},
        {"clock bias", Header() + WithField(State(), GLNbEphData::TAUN, " 5.000000000000D-01"),
         "NAVIGATION FILE {path}, LINE 6, PARAMETER TAUN (COLUMNS 23-41): OUT OF RANGE [5.000000000000D-01]!"},
        {"frequency bias", Header() + WithField(State(), GLNbEphData::GAMMAN, "                nan"),
         "NAVIGATION FILE {path}, LINE 6, PARAMETER GAMMAN (COLUMNS 42-60): NOT A NUMBER [nan]!"},
        {"age", Header() + WithField(State(), GLNbEphData::AGE, " 4.000000000000D+01"),
         "NAVIGATION FILE {path}, LINE 9, PARAMETER AGE (COLUMNS 61-79): OUT OF RANGE [4.000000000000D+01]!"},
        {"orbit radius", Header() + RecordText(low),
         "NAVIGATION FILE {path}, LINE 6, ORBIT RADIUS FROM X0, Y0, Z0: OUT OF RANGE [19052.559 KM]!"},
        {"slot", Header() + "X" + good.substr(1), "NAVIGATION FILE {path}, LINE 6, SATELLITE NUMBER: NOT A NUMBER [X3]!"},
        {"day", Header() + good.substr(0, 9) + "32" + good.substr(11),
         "NAVIGATION FILE {path}, LINE 6, DAY: OUT OF RANGE [32]!"},
        {"correction to system time", badTauC + good,
         "NAVIGATION FILE {path}, LINE 3, TAUC (COLUMNS 21-40): OUT OF RANGE [1.0000000000000D+00]!"},
        {"cut short", Header() + good + good.substr(0, l3),
         "NAVIGATION FILE {path}, LINE 10, RECORD: CUT SHORT BY THE END OF THE FILE!"},
        {"no records", Header() + "   \n", "NAVIGATION FILE {path}: HAS NO RECORDS!"},
        {"no end of header", HLine("     2.10           G: GLONASS NAV DATA", "RINEX VERSION / TYPE"),
         "NAVIGATION FILE {path}: END OF HEADER NOT FOUND!"},
        {"RINEX 3", Header().replace(0, 9, "     3.05") + good,
         "NAVIGATION FILE {path}, LINE 1, RINEX VERSION (COLUMNS 1-9): NOT A RINEX 2 VERSION [3.05]!"},
        {"no version line", Header().substr(81) + good,
         "NAVIGATION FILE {path}, LINE 4, RINEX VERSION / TYPE: NO SUCH LINE BEFORE END OF HEADER!"},
        // The GLONASS reader takes type G only.
        {"GPS file", Header().replace(20, 19, "N: GPS NAV DATA    ") + good,
         "NAVIGATION FILE {path}, LINE 1, FILE TYPE (COLUMNS 21-40): NOT A GLONASS NAVIGATION FILE [N: GPS NAV DATA]!"},
        {"old GPS file", Header().replace(20, 19, "NAVIGATION DATA    ") + good,
         "NAVIGATION FILE {path}, LINE 1, FILE TYPE (COLUMNS 21-40): NOT A GLONASS NAVIGATION FILE [NAVIGATION DATA]!"},
        {"observation file", Header().replace(20, 19, "OBSERVATION DATA   ") + good,
         "NAVIGATION FILE {path}, LINE 1, FILE TYPE (COLUMNS 21-40): NOT A GLONASS NAVIGATION FILE [OBSERVATION "
         "DATA]!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavFile f(c.text);
        std::string msg = c.says;
        const std::size_t ph = msg.find("{path}");
        if (ph != std::string::npos) msg.replace(ph, 6, f.path);
        const qtest::RunResult res = qtest::RunChild([&] {
            GLNbEph g;
            Load(g, f.path);
        });
        EXPECT_EQ(res.exitCode, 1);
        EXPECT_EQ(res.out, "");
        EXPECT_EQ(res.err, "\n**** Quorel: Error -> " + msg + " ****\n     Exiting Quorel ... \n\n");
    }
}

TEST(GLNbEphReader, ChannelOutsideTheSystemIsWarnedAndNotUsed) {
    // Receivers write channel -2 as 254: the record is read (its orbit
    // serves), with a warning naming the field.
    Rec r = State();
    r.p[GLNbEphData::FRQNUM] = 254;
    Rec half = State();
    half.slot = 4;
    half.p[GLNbEphData::FRQNUM] = 1.5L;
    NavFile f(Header() + RecordText(r) + RecordText(half));
    const qtest::RunResult res = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        std::exit(g.GetNSat() == 2 && g.rdata.data(0, GLNbEphData::FRQNUM) == 254 ? 0 : 3);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, "");
    EXPECT_EQ(res.err, "\n#### Quorel: Warning -> NAVIGATION FILE " + f.path +
                           ", LINE 8, PARAMETER FRQNUM (COLUMNS 61-79): OUT OF RANGE [2.540000000000D+02] - CHANNEL NOT "
                           "USED! ####\n     Continuing Quorel ... \n\n"
                           "\n#### Quorel: Warning -> NAVIGATION FILE " + f.path +
                           ", LINE 12, PARAMETER FRQNUM (COLUMNS 61-79): OUT OF RANGE [1.500000000000D+00] - CHANNEL NOT "
                           "USED! ####\n     Continuing Quorel ... \n\n");
    EXPECT_TRUE(GLNbEphData::ValidChannel(-7));
    EXPECT_TRUE(GLNbEphData::ValidChannel(13));
    EXPECT_FALSE(GLNbEphData::ValidChannel(-8));
    EXPECT_FALSE(GLNbEphData::ValidChannel(14));
}

TEST(GLNbEphOrbit, ProgrammingErrorsKeepTheClassFrames) {
    Rec zero = State();
    zero.slot = 4;
    NavFile fz(Header() + RecordText(zero));
    const qtest::RunResult rz = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, fz.path);
        // A state the reader refuses, set by the program itself.
        g.rdata.data(0, GLNbEphData::X0) = g.rdata.data(0, GLNbEphData::Y0) = g.rdata.data(0, GLNbEphData::Z0) = 0;
        xyzt p, v;
        g.CalcSatPosition(4, RecordEpochGps(), RecordEpochGps(), xyz(), p, v, 0);
    });
    EXPECT_EQ(rz.exitCode, 1);
    EXPECT_EQ(rz.out,
              "\n**** GLNbEph: Error -> SAT: R04 STATE VECTOR NOT VALID (POSITION NEAR THE GEOCENTRE)! ****\n"
              "     Exiting GLNbEph ... \n");

    // The run leaves out satellites the file lacks; a direct call ends here.
    NavFile f(Header() + RecordText(State()));
    const qtest::RunResult res = qtest::RunChild([&] {
        GLNbEph g;
        Load(g, f.path);
        xyzt p, v;
        g.CalcSatPosition(105, RecordEpochGps(), RecordEpochGps(), xyz(), p, v, 0);
    });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.out,
              "\n**** GLNbEph: Error -> SAT: R105 IS NOT LISTED IN GLONASS NAVIGATION FILE!!! ****\n"
              "     Exiting GLNbEph ... \n");
}

// The epoch dt [s] after the record's; its distance from the record as the
// orbit takes it (a difference of epochs) in *span.
mjd EpochAfterRecord(long double dt, long double* span) {
    mjd t = RecordEpochGps();
    t += dt;
    *span = t - RecordEpochGps();
    return t;
}

// The integration of CalcSatPosition done here step by step from the record
// with the class's own derivative: steps of diffinterval towards dt, the
// last one shortened to end on dt.
RefState PlainIntegration(const GLNbEph& g, long k, long double dt) {
    const matrix<long double>& d = g.rdata.data;
    matrix<long double> x(6, 1), t(6, 1), d1, d2, d3, d4;
    const int col[6] = {GLNbEphData::X0, GLNbEphData::Y0, GLNbEphData::Z0,
                        GLNbEphData::XD0, GLNbEphData::YD0, GLNbEphData::ZD0};
    for (int i = 0; i < 6; ++i) x(i) = d(k, col[i]) * 1000;
    const long double ax = d(k, GLNbEphData::XDDS) * 1000, ay = d(k, GLNbEphData::YDDS) * 1000,
                      az = d(k, GLNbEphData::ZDDS) * 1000;
    const long double full = (dt < 0 ? -1.0L : 1.0L) * g.diffinterval;
    long double done = 0;
    for (;;) {
        long double h = full;
        if (std::fabs(dt - done) < std::fabs(h)) h = dt - done;
        if (std::fabs(h) < 1e-8L) break;
        g.DiffEqTwoBody(x, ax, ay, az, d1);
        for (int i = 0; i < 6; ++i) t(i) = x(i) + d1(i) * h / 2;
        g.DiffEqTwoBody(t, ax, ay, az, d2);
        for (int i = 0; i < 6; ++i) t(i) = x(i) + d2(i) * h / 2;
        g.DiffEqTwoBody(t, ax, ay, az, d3);
        for (int i = 0; i < 6; ++i) t(i) = x(i) + d3(i) * h;
        g.DiffEqTwoBody(t, ax, ay, az, d4);
        for (int i = 0; i < 6; ++i) x(i) += d1(i) * h / 6 + d2(i) * h / 3 + d3(i) * h / 3 + d4(i) * h / 6;
        done += h;
    }
    RefState s;
    for (int i = 0; i < 6; ++i) s.v[i] = x(i);
    return s;
}

// Position and velocity of slot 3 at dt [s] from the record epoch.
RefState Computed(GLNbEph& g, long double dt) {
    long double span = 0;
    const mjd t = EpochAfterRecord(dt, &span);
    xyzt p, v;
    g.CalcSatPosition(3, t, t, p, v, 0);
    return RefState{{p.x, p.y, p.z, v.x, v.y, v.z}};
}

// The plain integration of record 0 to the epoch of Computed.
RefState Plain(const GLNbEph& g, long double dt) {
    long double span = 0;
    EpochAfterRecord(dt, &span);
    return PlainIntegration(g, 0, span);
}

void ExpectSame(const RefState& a, const RefState& b) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.v[i], b.v[i]) << "component " << i;
}

TEST(GLNbEphOrbit, KeptStatesGiveTheNumbersOfThePlainIntegration) {
    NavFile f(Header() + RecordText(State()));
    GLNbEph warm;
    Load(warm, f.path);
    // Far epochs first, so that nearer ones find their states kept; on the
    // grid, between its points, just short of a point, in both directions.
    const long double dts[] = {900.5L, 45, 30, 0, 899.9999999L, 7, -45, -30.000001L, -600, -600.25L, 1e-9L, 60};
    for (const long double dt : dts) {
        SCOPED_TRACE(static_cast<double>(dt));
        const RefState kept = Computed(warm, dt);
        ExpectSame(kept, Plain(warm, dt));
        GLNbEph fresh;
        Load(fresh, f.path);
        ExpectSame(kept, Computed(fresh, dt));
    }
    EXPECT_EQ(warm.KeptStates(), 31 + 21);  // 0..30 steps forwards, 0..20 backwards

    // A changed record, step or constant: the kept states are not used.
    warm.rdata.data(0, GLNbEphData::X0) += 0.5L;
    ExpectSame(Computed(warm, 600), Plain(warm, 600));
    warm.diffinterval = 20;
    ExpectSame(Computed(warm, 610), Plain(warm, 610));
    // A step that no sum of steps meets exactly.
    warm.diffinterval = 0.7L;
    for (const long double dt : {61.6L, -61.6L, 63.0L, 0.7L, -700.35L})
        ExpectSame(Computed(warm, dt), Plain(warm, dt));
    warm.C20 = -1.08e-3L;
    ExpectSame(Computed(warm, 610), Plain(warm, 610));
    warm.ForgetStates();
    EXPECT_EQ(warm.KeptStates(), 0);
}

TEST(GLNbEphOrbit, RecordOfTheSlotNearestToTheEpoch) {
    // Records of slots 3 and 5 interleaved: slot 3 at 12:00, 12:30, 13:00 UTC.
    const int order[][3] = {{5, 12, 30}, {3, 12, 0}, {3, 13, 0}, {5, 12, 0}, {3, 12, 30}};
    std::string text = Header();
    for (const auto& o : order) {
        Rec r = State();
        r.slot = o[0];
        r.h = o[1];
        r.mi = o[2];
        text += RecordText(r);
    }
    NavFile f(text);
    GLNbEph g;
    Load(g, f.path);
    const struct {
        int h, mi, s;  // GPS time (UTC + 18 s)
        unsigned short slot;
        long rec;
    } cases[] = {{11, 0, 0, 3, 1},  {12, 15, 18, 3, 1}, {12, 15, 19, 3, 4}, {12, 45, 18, 3, 4},
                 {12, 45, 19, 3, 2}, {14, 0, 0, 3, 2},  {12, 14, 0, 5, 3},  {12, 20, 0, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h * 10000 + c.mi * 100 + c.s);
        EXPECT_EQ(g.GetDataIndex(c.slot, ymdhms2mjd(ymdhms(2024, 3, 5, c.h, c.mi, c.s))), c.rec);
    }
}

TEST(GLNbEphReader, RobustnessFixtureIsValid) {
    // The small file the robustness test mutates (real records).
    GLNbEph g;
    Load(g, qtest::DataPath("robust/glonass.nav"));
    ASSERT_EQ(g.GetNSat(), 2);
    mjd t = g.rdata.mjdo(1);
    t += 600.0L;
    xyzt p, v;
    g.CalcSatPosition(4, t, t, p, v, 0);
    EXPECT_NEAR(static_cast<double>(p.GetLength()), 25.5e6, 0.1e6);
}

}  // namespace
