// Synthetic baseline data for the estimation tests and the benchmark:
// broadcast navigation files of a GPS (and optionally Galileo) constellation
// with known Keplerian elements (toc = toe, a record every 2 hours), and a
// single-differences file of a base and a rover at a known baseline, with
// receiver clock offsets in the epoch lines, a residual clock difference per
// epoch and integer ambiguities per satellite pass.
//
// The observations are built so that code = (rhoR - rhoB) + (relR - relB)
// - c (dtsR - dtsB) + c (clkErR - clkErB) + X(epoch) [+ noise] and
// lambda * phase = the same + lambda * N (N an integer per pass), with the
// satellite states of the library's broadcast orbits at the reception epochs
// (base: epoch - clkErB, rover: epoch + dtR_B - clkErR; record chosen by the
// base's epoch). No troposphere, ionosphere or tides are in the data.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/GPSbEph.h"
#include "GNSS/SatAzimuthZenit.h"
#include "GNSS/elipsoid.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "src/Quorel_ApplyCorrections.h"

namespace synth {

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
    bool codeBias = false;       // GPS C1 carries the bias 0.1 * (prn % 5 - 2) m
    // Rover wet zenith delay [m] at nodes every tropoInterval s from startSod,
    // linear between them, mapped with 1 / sin(elevation at the a-priori
    // rover); empty: none.
    std::vector<long double> tropoRover;
    double tropoInterval = 3600.0;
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

// Writes the single-differences file; gps and gal are the orbit objects of
// the written navigation files (gal unused without Galileo). aprioriRover is
// the rover position put into the header.
inline Truth SdFile(const std::string& path, GPSbEph& gps, GPSbEph& gal, const Options& o,
                    const xyz& aprioriRover)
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
    for (int s = 1; s <= 24; ++s) sats.push_back(s);
    if (o.galileo)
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
        for (int s : sats) {
            GPSbEph& nav = s > 200 ? gal : gps;
            xyzt sB, sR;
            long double tgd = 0;
            const long double rB = nav.CalcSatPosition(static_cast<unsigned short>(s), tB, tB, tr.base, sB, &tgd, 0, 0);
            const long double rR = nav.CalcSatPosition(static_cast<unsigned short>(s), tR, tB, rov, sR, &tgd, 0, 0);
            long double eB = 0, aB = 0, eR = 0, aR = 0;
            SatelliteAzimuthElevation(tr.base, sB, ell, &eB, &aB);
            SatelliteAzimuthElevation(rov, sR, ell, &eR, &aR);
            if (!(eB > mask && eR > mask)) continue;
            if (o.maxSats > 0 && static_cast<int>(lines.size()) >= o.maxSats) continue;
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
            long double code = G + o.codeNoise * Noise(noiseK++);
            long double code2 = G + o.codeNoise * Noise(noiseK++);
            if (k == o.blunderRecord) code += o.blunder;
            if (o.codeBias && s < 100) code += CodeBias(s);
            const long double ph1 = G + o.phaseNoise * Noise(noiseK++);
            const long double ph2 = G + o.phaseNoise * Noise(noiseK++);
            const bool isGal = s > 200;
            const long double l2 = isGal ? kL7 : kL2;
            char buf[200];
            const std::string blank(17, ' ');
            auto v = [](long double x) {
                char b[40];
                std::snprintf(b, sizeof b, "%17.7f", static_cast<double>(x));
                return std::string(b);
            };
            const std::string c1 = v(code), c2 = v(code2), L1 = v(ph1 / kL1 + n1), L2 = v(ph2 / l2 + n2);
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

}  // namespace synth
