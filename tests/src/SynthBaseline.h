// Synthetic baseline data for the estimation tests and the benchmark:
// broadcast navigation files of a GPS, GLONASS and Galileo constellation,
// each system chosen by the options, and a single-differences file of a
// base and a rover at a known baseline, with receiver clock offsets in the
// epoch lines, a residual clock difference per epoch and integer
// ambiguities per satellite pass.
//
// GPS and Galileo: Keplerian elements (toc = toe, a record every 2 hours).
// GLONASS: 24 slots in 3 planes, each slot on its frequency channel
// (GlonassChannel), state vectors every 30 minutes (hh:15 and hh:45 UTC) as
// GLONASS navigation files carry them, integrated with the PZ-90 equations
// of motion.
//
// The observations are built so that code = (rhoR - rhoB) + (relR - relB)
// - c (dtsR - dtsB) + c (clkErR - clkErB) + X(epoch) [+ noise] and
// lambda * phase = the same + lambda * N (N an integer per pass), with the
// satellite states of the library's broadcast orbits at the reception epochs
// (base: epoch - clkErB, rover: epoch + dtR_B - clkErR; record chosen by the
// base's epoch). No troposphere, ionosphere or tides are in the data.
//
// Rover clock steps: from a step on, the rover clock is whole milliseconds
// further on than the epoch lines say. The codes follow it (c * 1 ms per
// millisecond); the phases follow it only with Options::phaseSteps, else
// they run on continuously. The reception epochs stay those above, so the
// data agree with the truth once the phases are made to follow the codes.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/GLNbEph.h"
#include "GNSS/GPSbEph.h"
#include "GNSS/SatAzimuthZenit.h"
#include "GNSS/elipsoid.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "src/Quorel_ApplyCorrections.h"

namespace synth {

// A step of the rover clock: from the first epoch at or after `at` seconds
// after Options::startSod the clock is `ms` milliseconds further on.
struct ClockStep {
    double at;
    int ms;
};

struct Options {
    double hours = 2.0;          // data span
    double interval = 30.0;      // s
    double startSod = 39600.0;   // 11:00:00 of 2024-03-05 (MJD 60374)
    bool galileo = false;        // add Galileo satellites 201-224 with C7/L7
    bool moving = false;         // rover moves on a circle of 1 m radius
    double codeNoise = 0.0;      // [m] amplitude of deterministic noise on codes
    double phaseNoise = 0.0;     // [m] on phases
    long blunderRecord = -1;     // record (0-based) whose C1 gets +blunder
    double blunder = 0.0;        // [m]
    double elevMin = 15.0;       // degrees, at both receivers
    int maxSats = 0;             // at most this many satellites per epoch (0: all in view)
    int maxPerSystem = 0;        // at most this many of each system per epoch (0: all in view)
    bool codeBias = false;       // GPS C1 carries the bias 0.1 * (prn % 5 - 2) m
    // Rover wet zenith delay [m] at nodes every tropoInterval s from startSod,
    // linear between them, mapped with 1 / sin(elevation at the a-priori
    // rover); empty: none.
    std::vector<long double> tropoRover;
    double tropoInterval = 3600.0;
    // ---- Systems and rover clock steps ----
    bool gps = true;                      // GPS satellites 1-24 with C1/P2/L1/L2
    bool glonass = false;                 // GLONASS slots 1-24 (101-124) with C1/P2/L1/L2
    std::vector<ClockStep> roverClockSteps;
    bool phaseSteps = false;              // the phases step with the codes
};

// C1 code bias of a GPS satellite with Options::codeBias [m].
inline long double CodeBias(int prn)
{
    return 0.1L * (prn % 5 - 2);
}

struct Truth {
    xyz base, rover;             // rover: the static position (centre of the circle)
    std::vector<xyz> roverAt;    // rover position of each epoch
    long nEpochs = 0, nRecords = 0;
};

inline const long double kC = 299792458.0L;
inline const long double kL1 = 0.19029367279836487L;
inline const long double kL2 = 0.24421021342456825L;
inline const long double kL7 = 0.2483493695843067L;

inline std::string Num19(long double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%19.12E", static_cast<double>(v));
    return b;
}

// One navigation record (RINEX 2, 8 lines).
inline std::string NavRecord(int prn, long sodToc, long double sqrtA, long double e, long double i0,
                             long double om0, long double w, long double m0, long double af0)
{
    const long sow = 2 * 86400 + sodToc;  // Tuesday 2024-03-05 in GPS week 2304
    char head[64];
    std::snprintf(head, sizeof head, "%2d 24  3  5 %2ld %2ld %4.1f", prn, sodToc / 3600, (sodToc % 3600) / 60,
                  static_cast<double>(sodToc % 60));
    std::string s = head + Num19(af0) + Num19(0) + Num19(0) + "\n";
    auto line = [&s](long double a, long double b, long double c, long double d) {
        s += "   " + Num19(a) + Num19(b) + Num19(c) + Num19(d) + "\n";
    };
    line(1, 0, 0, m0);
    line(0, e, 0, sqrtA);
    line(sow, 0, om0, 0);
    line(i0, 0, w, -8.0e-9L);
    line(0, 0, 2304, 0);
    line(2, 0, 0, 1);
    s += "   " + Num19(sow) + Num19(4) + "\n";
    return s;
}

inline std::string NavHeader()
{
    return "     2.10           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
           "synth               TEST                20240305 00:00:00UTCPGM / RUN BY / DATE\n"
           "                                                            END OF HEADER\n";
}

// Navigation file of nPlanes x perPlane satellites numbered from first, with
// records every 2 hours from 00:00 to 24:00.
inline std::string NavFile(int first, int nPlanes, int perPlane, long double sqrtA, long double incl)
{
    const long double pi = 3.141592653589793L;
    const long double GM = 3.986005e14L;
    const long double n0 = std::sqrt(GM) / (sqrtA * sqrtA * sqrtA);
    std::string s = NavHeader();
    for (int p = 0; p < nPlanes; ++p)
        for (int j = 0; j < perPlane; ++j) {
            const int prn = first + p * perPlane + j;
            const long double om0 = -pi + 2 * pi * p / nPlanes;
            const long double m00 = 2 * pi * j / perPlane + pi / 7 * p;
            for (long t = 0; t <= 86400; t += 7200) {
                const long sod = t == 86400 ? 86399 : t;
                long double m0 = std::fmod(m00 + n0 * (sod - 43200), 2 * pi);
                if (m0 > pi) m0 -= 2 * pi;
                if (m0 < -pi) m0 += 2 * pi;
                // The clock bias steps by (0.1 to 0.4) ns from record to record,
                // differently per satellite: a single difference that took its
                // two states from different records would jump.
                const long double af0 = 1e-5L * (prn % 7) + 1e-10L * (1 + prn % 4) * (t / 7200);
                s += NavRecord(prn, sod, sqrtA, 0.01L, incl, om0, 0.3L * p, m0, af0);
            }
        }
    return s;
}

// ---------------------------------------------------------------------------
// GLONASS

// Frequency channel of slot 1-24: antipodal slots of a plane (j and j + 4)
// share a channel, as in the real constellation.
inline int GlonassChannel(int slot)
{
    static const int k[24] = {1, -4, 5, 6, 1, -4, 5, 6, -2, -7, 0, -1, -2, -7, 0, -1, 4, -3, 3, 2, 4, -3, 3, 2};
    return slot >= 1 && slot <= 24 ? k[slot - 1] : 0;
}

// Carrier wavelengths [m] of a GLONASS channel: c / (1602 MHz + k 562.5 kHz)
// and c / (1246 MHz + k 437.5 kHz).
inline long double GlonassLambda1(int k)
{
    return 299792458.0L / (1602.0e6L + k * 562500.0L);
}
inline long double GlonassLambda2(int k)
{
    return 299792458.0L / (1246.0e6L + k * 437500.0L);
}

// PZ-90 equations of motion in the rotating Earth-fixed frame (GLONASS ICD
// 5.1, A.3.1.2) without luni-solar terms: derivative of (x, y, z, vx, vy, vz).
inline void GlonassDerivative(const long double* x, long double* d)
{
    const long double mu = 3.9860044e14L, w = 7.292115e-5L, ae = 6378136.0L, j2 = 1.08263e-3L;
    const long double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    const long double r = std::sqrt(r2);
    const long double c = mu / (r2 * r);
    const long double k = 1.5L * j2 * mu * ae * ae / (r2 * r2 * r);
    const long double q = 5.0L * x[2] * x[2] / r2;
    d[0] = x[3];
    d[1] = x[4];
    d[2] = x[5];
    d[3] = -c * x[0] - k * x[0] * (1.0L - q) + w * w * x[0] + 2.0L * w * x[4];
    d[4] = -c * x[1] - k * x[1] * (1.0L - q) + w * w * x[1] - 2.0L * w * x[3];
    d[5] = -c * x[2] - k * x[2] * (3.0L - q);
}

// Fourth-order Runge-Kutta over dt seconds in steps of at most 10 s.
inline void GlonassPropagate(long double* x, long double dt)
{
    const int n = static_cast<int>(std::ceil(std::fabs(dt) / 10.0L));
    const long double h = n > 0 ? dt / n : 0.0L;
    for (int i = 0; i < n; ++i) {
        long double k1[6], k2[6], k3[6], k4[6], y[6];
        GlonassDerivative(x, k1);
        for (int j = 0; j < 6; ++j) y[j] = x[j] + k1[j] * h / 2;
        GlonassDerivative(y, k2);
        for (int j = 0; j < 6; ++j) y[j] = x[j] + k2[j] * h / 2;
        GlonassDerivative(y, k3);
        for (int j = 0; j < 6; ++j) y[j] = x[j] + k3[j] * h;
        GlonassDerivative(y, k4);
        for (int j = 0; j < 6; ++j) x[j] += (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]) * h / 6;
    }
}

// Earth-fixed state [m, m/s] at 00:15:18 GPS time (00:15 UTC) of slot 1-24:
// circular orbits of 25510 km radius and 64.8 degrees inclination, 8 slots
// 45 degrees apart in each of 3 planes 120 degrees apart.
inline void GlonassInitialState(int slot, long double* x)
{
    const long double pi = 3.141592653589793L;
    const long double mu = 3.9860044e14L, w = 7.292115e-5L, a = 25510000.0L;
    const long double incl = 64.8L * pi / 180.0L;
    const int p = (slot - 1) / 8, j = (slot - 1) % 8;
    const long double om = 2 * pi * p / 3 + 0.3L, u = 2 * pi * j / 8 + pi / 12 * p;
    const long double v = std::sqrt(mu / a);
    const long double cu = std::cos(u), su = std::sin(u), co = std::cos(om), so = std::sin(om);
    const long double ci = std::cos(incl), si = std::sin(incl);
    x[0] = a * (cu * co - su * ci * so);
    x[1] = a * (cu * so + su * ci * co);
    x[2] = a * su * si;
    // Inertial velocity less the rotation of the frame: v - w x r.
    x[3] = v * (-su * co - cu * ci * so) + w * x[1];
    x[4] = v * (-su * so + cu * ci * co) - w * x[0];
    x[5] = v * cu * si;
}

// One GLONASS navigation record (RINEX 2, 4 lines) of slot at the UTC
// second of day sodUtc: state x [m, m/s], clock -TauN, +GammaN, channel k.
inline std::string GlonassNavRecord(int slot, long sodUtc, const long double* x, long double taun,
                                    long double gamman, int k)
{
    char head[64];
    std::snprintf(head, sizeof head, "%2d 24  3  5 %2ld %2ld %4.1f", slot, sodUtc / 3600, (sodUtc % 3600) / 60,
                  static_cast<double>(sodUtc % 60));
    std::string s = head + Num19(taun) + Num19(gamman) + Num19(sodUtc) + "\n";
    auto line = [&s](long double a, long double b, long double c, long double d) {
        s += "   " + Num19(a) + Num19(b) + Num19(c) + Num19(d) + "\n";
    };
    line(x[0] / 1000, x[3] / 1000, 0, 0);
    line(x[1] / 1000, x[4] / 1000, 0, k);
    line(x[2] / 1000, x[5] / 1000, 0, 0);
    return s;
}

// GLONASS navigation file of slots 1-24 with a record every 30 minutes from
// 00:15 to 23:45 UTC of 2024-03-05 (GPS - UTC = 18 s).
inline std::string GlonassNavFile()
{
    std::string s = "     2.10           G: GLONASS NAV DATA                     RINEX VERSION / TYPE\n"
                    "synth               TEST                20240305 00:00:00UTCPGM / RUN BY / DATE\n"
                    "  2024     3     5    0.000000000000D+00                    CORR TO SYSTEM TIME\n"
                    "    18                                                      LEAP SECONDS\n"
                    "                                                            END OF HEADER\n";
    for (int slot = 1; slot <= 24; ++slot) {
        long double x[6];
        GlonassInitialState(slot, x);
        for (int r = 0; r < 48; ++r) {
            if (r > 0) GlonassPropagate(x, 1800.0L);
            // The clock bias steps by (0.1 to 0.3) ns from record to record:
            // a single difference that took its two states from different
            // records would jump.
            const long double taun = 2e-5L * (slot % 5 - 2) + 1e-10L * (1 + slot % 3) * r;
            const long double gamman = 1e-12L * (slot % 3 - 1);
            s += GlonassNavRecord(slot, 900 + 1800L * r, x, taun, gamman, GlonassChannel(slot));
        }
    }
    return s;
}

// GLONASS frequency-channel list of slots 1-24 (open validity from 2024-01-01).
inline std::string GlonassChannelList()
{
    std::string s = "# slot   from                 to                  channel\n";
    for (int slot = 1; slot <= 24; ++slot) {
        char b[96];
        std::snprintf(b, sizeof b, "R%02d       2024 01 01 00 00 %4.1f%20s%3d\n", slot, 0.0, "", GlonassChannel(slot));
        s += b;
    }
    return s;
}

inline std::string Pad(const std::string& t, std::size_t n)
{
    std::string s = t;
    s.resize(n, ' ');
    return s;
}

// Deterministic noise in -1 .. 1.
inline long double Noise(unsigned long k)
{
    unsigned long x = k * 2654435761ul + 12345ul;
    x ^= x >> 13;
    x *= 0x5bd1e995ul;
    x ^= x >> 15;
    return static_cast<long double>(x % 20001ul) / 10000.0L - 1.0L;
}

// Orbit objects of the written navigation files; a null system is left out
// of the data.
struct Orbits {
    GPSbEph* gps = nullptr;
    GLNbEph* glonass = nullptr;
    GPSbEph* galileo = nullptr;
};

// Milliseconds by which the rover clock has stepped at sod.
inline int ClockStepMs(const Options& o, long double sod)
{
    int ms = 0;
    for (const ClockStep& c : o.roverClockSteps)
        if (sod - o.startSod >= c.at) ms += c.ms;
    return ms;
}

// Satellite state at the reception epoch t from receiver rcv (record chosen
// by tIndex) from the system's orbit object; the geometric range [m].
inline long double SatState(const Orbits& orb, int s, const mjd& t, const mjd& tIndex, const xyz& rcv, xyzt& st)
{
    if (s > 100 && s < 200) {
        xyzt vel;
        return orb.glonass->CalcSatPosition(static_cast<unsigned short>(s - 100), t, tIndex, rcv, st, vel, 0);
    }
    long double tgd = 0;
    GPSbEph& nav = s > 200 ? *orb.galileo : *orb.gps;
    return nav.CalcSatPosition(static_cast<unsigned short>(s), t, tIndex, rcv, st, &tgd, 0, 0);
}

// Carrier wavelengths [m] of the two phases of satellite s (Galileo: L1, L7).
inline void Wavelengths(int s, long double& l1, long double& l2)
{
    if (s > 100 && s < 200) {
        const int k = GlonassChannel(s - 100);
        l1 = GlonassLambda1(k);
        l2 = GlonassLambda2(k);
        return;
    }
    l1 = kL1;
    l2 = s > 200 ? kL7 : kL2;
}

// Writes the single-differences file of the systems of o that orb holds.
// aprioriRover is the rover position put into the header.
inline Truth SdFile(const std::string& path, const Orbits& orb, const Options& o, const xyz& aprioriRover)
{
    Truth tr;
    tr.base = xyz(4194423.4391L, 1162702.4957L, 4647245.2291L);
    tr.rover = xyz(4194423.4391L - 1500.1234L, 1162702.4957L + 2500.5678L, 4647245.2291L + 1200.9876L);
    elipsoid ell(elipsoidns::GRS80);
    const long double pi = 3.141592653589793L;
    const long double mask = o.elevMin * pi / 180.0L;

    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return tr;
    std::fprintf(f, "SINGLE_DIFFERENCES\n");
    std::fprintf(f, "MARKER NAME     :  4 BASE  5 ROVER\n");
    std::fprintf(f, "MARKER NUMBER   :  4 B001  4 R001\n");
    std::fprintf(f, "RECEIVER TYPE   :  3 RCV  3 RCV\n");
    std::fprintf(f, "ANTENNA TYPE    : 20 %s 20 %s\n", Pad("ANT", 20).c_str(), Pad("ANT", 20).c_str());
    std::fprintf(f, "XYZ POSITION    :%14.4f%14.4f%14.4f  %14.4f%14.4f%14.4f\n", static_cast<double>(tr.base.x),
                 static_cast<double>(tr.base.y), static_cast<double>(tr.base.z),
                 static_cast<double>(aprioriRover.x), static_cast<double>(aprioriRover.y),
                 static_cast<double>(aprioriRover.z));
    std::fprintf(f, "DELTA N/E/U     :%12.4f%12.4f%12.4f%12.4f%12.4f%12.4f\n", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    std::fprintf(f, "# & TYPES OF OBS:   6 C1 P2 L1 L2 C7 L7\n");
    std::fprintf(f, "END OF HEADER 1\n");

    std::vector<int> sats;
    if (o.gps && orb.gps != nullptr)
        for (int s = 1; s <= 24; ++s) sats.push_back(s);
    if (o.glonass && orb.glonass != nullptr)
        for (int s = 101; s <= 124; ++s) sats.push_back(s);
    if (o.galileo && orb.galileo != nullptr)
        for (int s = 201; s <= 224; ++s) sats.push_back(s);
    std::vector<int> pass(300, 0);
    std::vector<char> inView(300, 0);

    const long nEp = static_cast<long>(o.hours * 3600.0 / o.interval + 0.5);
    unsigned long noiseK = 1;
    std::vector<std::string> lines;
    for (long i = 0; i < nEp; ++i) {
        const long double sod = o.startSod + i * o.interval;
        const mjd t(60374, sod);
        // Receiver clock offsets [us], exactly representable in the file.
        const long double cB = 0.5L + 0.25L * (i % 8);
        const long double cR = -(1.0L + 0.125L * (i % 5));
        const long double dRB = 0.0L;
        mjd tB = t;
        tB += -cB * 1e-6L;
        mjd tR = t;
        tR += dRB * 1e-6L - cR * 1e-6L;
        const long double X = 2.5L + 0.002L * i;  // residual clock difference [m]
        // Rover clock steps [m]: in the codes, in the phases only with phaseSteps.
        const long double step = kC * 1e-3L * ClockStepMs(o, sod);
        xyz rov = tr.rover;
        if (o.moving) {
            const long double a = 2 * pi * i / 120.0L;
            rov.x += 1.0L * std::cos(a);
            rov.y += 1.0L * std::sin(a);
            rov.z += 0.4L * std::sin(a);
        }
        tr.roverAt.push_back(rov);
        lines.clear();
        std::vector<char> now(300, 0);
        int perSystem[3] = {0, 0, 0};
        for (int s : sats) {
            xyzt sB, sR;
            const long double rB = SatState(orb, s, tB, tB, tr.base, sB);
            const long double rR = SatState(orb, s, tR, tB, rov, sR);
            long double eB = 0, aB = 0, eR = 0, aR = 0;
            SatelliteAzimuthElevation(tr.base, sB, ell, &eB, &aB);
            SatelliteAzimuthElevation(rov, sR, ell, &eR, &aR);
            if (!(eB > mask && eR > mask)) continue;
            if (o.maxSats > 0 && static_cast<int>(lines.size()) >= o.maxSats) continue;
            const int sys = s / 100;
            if (o.maxPerSystem > 0 && perSystem[sys] >= o.maxPerSystem) continue;
            ++perSystem[sys];
            now[s] = 1;
            if (!inView[s]) ++pass[s];
            const long double magB = std::sqrt(sB.x * sB.x + sB.y * sB.y + sB.z * sB.z);
            const long double magR = std::sqrt(sR.x * sR.x + sR.y * sR.y + sR.z * sR.z);
            const long double relB = RelativisticRange(magB, std::sqrt(tr.base.x * tr.base.x + tr.base.y * tr.base.y +
                                                                       tr.base.z * tr.base.z),
                                                       rB);
            const long double relR = RelativisticRange(
                magR, std::sqrt(aprioriRover.x * aprioriRover.x + aprioriRover.y * aprioriRover.y +
                                aprioriRover.z * aprioriRover.z),
                rR);
            long double G = (rR - rB) + (relR - relB) - kC * (sR.dt - sB.dt) + kC * (cR - cB) * 1e-6L + X;
            if (!o.tropoRover.empty()) {
                const long double u = (sod - o.startSod) / o.tropoInterval;
                const std::size_t kn = static_cast<std::size_t>(u);
                const long double w2 = u - kn, w1 = 1.0L - w2;
                const long double z = o.tropoRover[kn] * w1 + (kn + 1 < o.tropoRover.size() ? o.tropoRover[kn + 1] : 0.0L) * w2;
                long double eA = 0, aA = 0;
                SatelliteAzimuthElevation(aprioriRover, sR, ell, &eA, &aA);
                G += z / std::sin(eA);
            }
            const long n1 = (s * 37 + pass[s] * 101) % 2001 - 1000;
            const long n2 = (s * 53 + pass[s] * 67) % 1999 - 999;
            const long k = tr.nRecords + static_cast<long>(lines.size());
            long double code = G + step + o.codeNoise * Noise(noiseK++);
            long double code2 = G + step + o.codeNoise * Noise(noiseK++);
            if (k == o.blunderRecord) code += o.blunder;
            if (o.codeBias && s < 100) code += CodeBias(s);
            const long double phStep = o.phaseSteps ? step : 0.0L;
            const long double ph1 = G + phStep + o.phaseNoise * Noise(noiseK++);
            const long double ph2 = G + phStep + o.phaseNoise * Noise(noiseK++);
            const bool isGal = s > 200;
            long double l1 = 0, l2 = 0;
            Wavelengths(s, l1, l2);
            char buf[200];
            const std::string blank(17, ' ');
            auto v = [](long double x) {
                char b[40];
                std::snprintf(b, sizeof b, "%17.7f", static_cast<double>(x));
                return std::string(b);
            };
            const std::string c1 = v(code), c2 = v(code2), L1 = v(ph1 / l1 + n1), L2 = v(ph2 / l2 + n2);
            std::snprintf(buf, sizeof buf, "%3d", s);
            std::string line = buf;
            if (isGal)
                line += c1 + blank + L1 + blank + c2 + L2;
            else
                line += c1 + c2 + L1 + L2;
            lines.push_back(line);
        }
        inView = now;
        std::fprintf(f, "%3ld %6d %.7f %.6f %.6f %.6f\n", static_cast<long>(lines.size()), 60374,
                     static_cast<double>(sod), static_cast<double>(dRB), static_cast<double>(cB),
                     static_cast<double>(cR));
        for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
        tr.nRecords += static_cast<long>(lines.size());
        ++tr.nEpochs;
    }
    std::fclose(f);
    return tr;
}

// The same with the GPS and Galileo orbit objects (gal unused without Galileo).
inline Truth SdFile(const std::string& path, GPSbEph& gps, GPSbEph& gal, const Options& o,
                    const xyz& aprioriRover)
{
    Orbits orb;
    orb.gps = &gps;
    orb.galileo = &gal;
    return SdFile(path, orb, o, aprioriRover);
}

// Navigation files of the systems of Options written into a directory and
// read into their orbit objects (a system not chosen has an empty path).
struct NavSet {
    std::string gpsFile, glonassFile, galileoFile;
    GPSbEph gps, galileo;
    GLNbEph glonass;

    void Write(const std::string& dir, const Options& o)
    {
        auto put = [&dir](const std::string& name, const std::string& text) {
            const std::string p = dir + "/" + name;
            std::FILE* f = std::fopen(p.c_str(), "w");
            if (f != nullptr) {
                std::fputs(text.c_str(), f);
                std::fclose(f);
            }
            return p;
        };
        if (o.gps) {
            gpsFile = put("synth.24n", NavFile(1, 6, 4, 5153.7L, 0.9599L));
            gps.SetFile(gpsFile.c_str());
            gps.ReadFile();
        }
        if (o.glonass) {
            glonassFile = put("synth.24g", GlonassNavFile());
            glonass.SetFile(glonassFile.c_str());
            glonass.ReadFile();
        }
        if (o.galileo) {
            galileoFile = put("synth.24l", NavFile(201, 3, 8, 5440.6L, 0.9774L));
            galileo.SetFile(galileoFile.c_str());
            galileo.ReadFile();
        }
    }

    Orbits orbits()
    {
        Orbits orb;
        if (!gpsFile.empty()) orb.gps = &gps;
        if (!glonassFile.empty()) orb.glonass = &glonass;
        if (!galileoFile.empty()) orb.galileo = &galileo;
        return orb;
    }

    // Navigation options of the program: -eg, -er, -ee.
    std::vector<std::string> Args() const
    {
        std::vector<std::string> a;
        if (!gpsFile.empty()) a.push_back("-eg" + gpsFile);
        if (!glonassFile.empty()) a.push_back("-er" + glonassFile);
        if (!galileoFile.empty()) a.push_back("-ee" + galileoFile);
        return a;
    }
};

}  // namespace synth
