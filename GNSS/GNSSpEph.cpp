#include "GNSS/GNSSpEph.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GNSS/GNSSconst.h"
#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"

namespace {

const char* const kProg = "Quorel";

[[noreturn]] void Fail(const char* fmt, long a = 0, long b = 0) {
    char txt[200];
    std::snprintf(txt, sizeof txt, fmt, a, b);
    ProgramError(kProg, txt);
}

[[noreturn]] void FailId(const char* fmt, const std::string& id, long a) {
    char txt[200];
    std::snprintf(txt, sizeof txt, fmt, id.c_str(), a);
    ProgramError(kProg, txt);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Offset of a system letter; -1 for a system the program does not number.
int SystemOffset(char c) {
    switch (c) {
        case 'G':
        case ' ': return 0;
        case 'R': return 100;
        case 'E': return 200;
        case 'C': return 300;
        case 'J': return 500;
        default: return -1;
    }
}

// Satellite id of three characters (letter, tens digit or blank, units
// digit): number in nr (-1 for another system) and a key unique per id
// (0 .. 25599). False when the digits are not digits.
bool ParseSatId(const std::string& id3, short& nr, int& key) {
    if (id3.size() < 3) return false;
    const char l = id3[0], t = id3[1], u = id3[2];
    if (!(t == ' ' || (t >= '0' && t <= '9')) || !(u >= '0' && u <= '9')) return false;
    const int n = (t == ' ' ? 0 : t - '0') * 10 + (u - '0');
    const int off = SystemOffset(l);
    nr = static_cast<short>(off < 0 ? -1 : off + n);
    const unsigned char lk = static_cast<unsigned char>(l == ' ' ? 'G' : l);
    key = lk * 100 + n;
    return true;
}

// Missing position: all three components (almost) zero.
bool Missing(const xyzt& p) { return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) < 1.0L; }

}  // namespace

GNSSpEph::GNSSpEph()
    : version(' '),
      flag(' '),
      nepoch(0),
      nSatListLines(0),
      nComments(0),
      nsat(0),
      interval(0),
      posBase(0),
      clkBase(0),
      nPtsPos(7),
      nPtsTime(2),
      OMEGAz(7.2921151467e-5L),
      Relativity(0),
      DTisOK(true),
      PSisOK(true),
      nEpochLines(0) {
    sp3file[0] = '\0';
}

void GNSSpEph::SetFile(const char* path) { CopyFileName(sp3file, path, sizeof sp3file); }

void GNSSpEph::ReadFile() {
    CountSomeLines();
    std::FILE* f = std::fopen(sp3file, "rb");
    if (f == nullptr) ProgramError(kProg, std::string("SP3 FILE CAN NOT BE OPENED: ") + sp3file);
    ReadFileHeader(f);
    const long n = static_cast<long>(nepoch) * nsat;
    epoch.Resize(static_cast<int>(nepoch));
    sat.Resize(static_cast<int>(n), 1, 0);
    sPos.Resize(static_cast<int>(n), 1, xyzt());
    sPosSig.Resize(static_cast<int>(n), 1, xyzt());
    ReadFileData(f);
    std::fclose(f);
    SetLfact();
}

void GNSSpEph::CountSomeLines() {
    nSatListLines = 0;
    nComments = 0;
    nEpochLines = 0;
    std::FILE* f = std::fopen(sp3file, "rb");
    if (f == nullptr) ProgramError(kProg, std::string("SP3 FILE CAN NOT BE OPENED: ") + sp3file);
    std::string s;
    bool epochFound = false;
    while (prgfield::ReadTextLine(f, s)) {
        if (s.size() > 510) s.resize(510);
        if (!epochFound) {
            if (!s.empty() && s[0] == '*') {
                epochFound = true;
                ++nEpochLines;
            } else if (s.size() >= 2 && s[0] == '+' && s[1] == ' ') {
                ++nSatListLines;
            } else if (s.compare(0, 2, "/*") == 0) {
                ++nComments;
            }
        } else {
            if (s.compare(0, 3, "EOF") == 0) break;
            if (!s.empty() && s[0] == '*') ++nEpochLines;
        }
    }
    std::fclose(f);
    if (!epochFound) ProgramError(kProg, "SP3 FILE - NO EPOCH LINE ('*') FOUND");
}

void GNSSpEph::ReadFileHeader(std::FILE* f) {
    std::string s;
    long v = 0;
    long double r = 0;

    // line 1: version, position/velocity flag, number of epochs
    if (!prgfield::ReadTextLine(f, s) || s.size() < 3 || s[0] != '#')
        ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): FIRST LINE");
    version = s[1];
    flag = s[2];
    if (!prgfield::IntWhole(prgfield::FieldText(s, 32, 7), v) || v <= 0)
        ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): NUMBER OF EPOCHS");
    nepoch = v;

    // line 2: interval, first epoch as modified Julian day and day fraction
    if (!prgfield::ReadTextLine(f, s) || s.compare(0, 2, "##") != 0)
        ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): SECOND LINE");
    if (!prgfield::RealWhole(prgfield::FieldText(s, 23, 15), r))
        ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): EPOCH INTERVAL");
    interval = r;
    long day = 0;
    long double frac = 0;
    if (!prgfield::IntWhole(prgfield::FieldText(s, 38, 6), day) || !prgfield::RealWhole(prgfield::FieldText(s, 44, 16), frac) || day < 0 ||
        day >= 200000 || !(frac >= 0.0L && frac < 1.0L))
        ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): FIRST EPOCH");
    StartEpoch.Set(day, frac * 86400.0L);

    if (!(interval > 0.0L)) ProgramError(kProg, "SP3 FILE - EPOCH INTERVAL IS NOT POSITIVE");
    if (nepoch < 2 * nPtsPos)
        Fail("SP3 FILE - %ld EPOCHS CAN NOT FILL THE INTERPOLATION WINDOW OF %ld EPOCHS", nepoch,
             2 * nPtsPos);
    if (nEpochLines < nepoch)
        Fail("SP3 FILE - FEWER EPOCHS (%ld) THAN ANNOUNCED IN THE HEADER (%ld)", nEpochLines, nepoch);
    if (nEpochLines > nepoch)
        Fail("SP3 FILE - MORE EPOCHS (%ld) THAN ANNOUNCED IN THE HEADER (%ld)", nEpochLines, nepoch);

    // satellite list, accuracy lines, bases of the accuracy exponents,
    // remaining header lines up to the first epoch line
    long satLine = 0, sigLine = 0;
    bool basesRead = false;
    std::vector<int> keys;
    for (;;) {
        const int c = std::fgetc(f);
        if (c == EOF) ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER)");
        std::ungetc(c, f);
        if (c == '*') break;
        prgfield::ReadTextLine(f, s);
        if (s.size() > 510) s.resize(510);
        if (s.size() >= 2 && s[0] == '+' && s[1] == ' ') {
            if (satLine == 0) {
                if (!prgfield::IntWhole(prgfield::FieldText(s, 2, 4), v) || v <= 0 || v > 17 * nSatListLines || v > SHRT_MAX)
                    ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): NUMBER OF SATELLITES");
                nsat = static_cast<short>(v);
                satList.Resize(nsat, 1, 0);
                satListSig.Resize(nsat, 1, 0);
                if (static_cast<long>(nepoch) * nsat > INT_MAX)
                    ProgramError(kProg, "SP3 FILE - TOO MANY RECORDS");
            }
            for (long j = 0; j < 17; ++j) {
                const long k = 17 * satLine + j;
                if (k >= nsat) break;
                short nr = 0;
                int key = 0;
                if (!ParseSatId(prgfield::FieldText(s, 9 + 3 * j, 3), nr, key))
                    Fail("SP3 FILE - UNSUCCESFUL READING (HEADER): SATELLITE %ld OF THE LIST", k + 1);
                for (int kk : keys)
                    if (kk == key)
                        Fail("SP3 FILE - SATELLITE %ld OF THE LIST IS LISTED TWICE", k + 1);
                keys.push_back(key);
                satList(k) = nr;
            }
            ++satLine;
        } else if (s.compare(0, 2, "++") == 0) {
            for (long j = 0; j < 17 && nsat > 0; ++j) {
                const long k = 17 * sigLine + j;
                if (k >= nsat) break;
                long e = 0;
                if (prgfield::IntWhole(prgfield::FieldText(s, 9 + 3 * j, 3), e) && e >= SHRT_MIN && e <= SHRT_MAX)
                    satListSig(k) = static_cast<short>(e);
            }
            ++sigLine;
        } else if (s.compare(0, 2, "%f") == 0 && !basesRead) {
            basesRead = true;
            if (!prgfield::RealWhole(prgfield::FieldText(s, 2, 11), posBase)) posBase = 0;
            if (!prgfield::RealWhole(prgfield::FieldText(s, 13, 13), clkBase)) clkBase = 0;
        }
    }
    if (nsat <= 0 || static_cast<long>(keys.size()) < nsat)
        ProgramError(kProg, "SP3 FILE - UNSUCCESFUL READING (HEADER): SATELLITE LIST");
}

void GNSSpEph::ReadFileData(std::FILE* f) {
    // list position of every satellite number (numbers run up to 599)
    std::vector<long> posOf(600, -1);
    for (long k = 0; k < nsat; ++k)
        if (satList(k) >= 0 && satList(k) < 600) posOf[satList(k)] = k;
    std::string s;
    long i = -1;
    std::vector<char> seen(static_cast<std::size_t>(nsat), 0);
    mjd next = StartEpoch;
    while (prgfield::ReadTextLine(f, s)) {
        if (s.size() > 114) s.resize(114);
        if (s.compare(0, 3, "EOF") == 0) break;
        if (!s.empty() && s[0] == '*') {
            ++i;
            if (i >= nepoch) Fail("SP3 FILE - MORE EPOCHS THAN ANNOUNCED IN THE HEADER (%ld)", nepoch);
            long y = 0, mo = 0, d = 0, h = 0, mi = 0;
            long double sec = 0;
            if (!prgfield::IntWhole(prgfield::FieldText(s, 3, 4), y) || !prgfield::IntWhole(prgfield::FieldText(s, 7, 3), mo) ||
                !prgfield::IntWhole(prgfield::FieldText(s, 10, 3), d) || !prgfield::IntWhole(prgfield::FieldText(s, 13, 3), h) ||
                !prgfield::IntWhole(prgfield::FieldText(s, 16, 3), mi) || !prgfield::RealWhole(prgfield::FieldText(s, 19, 12), sec) ||
                !ValidCalendarDate(y, mo, d, h, mi, sec))
                Fail("SP3 FILE - UNSUCCESFUL READING (DATA): EPOCH LINE %ld", i + 1);
            const mjd te = ymdhms2mjd(ymdhms(static_cast<int>(y), static_cast<int>(mo),
                                             static_cast<int>(d), static_cast<int>(h),
                                             static_cast<int>(mi), sec));
            if (std::fabs(te - next) > 1e-4L)
                Fail("SP3 FILE - EPOCH LINE %ld IS NOT FIRST EPOCH + %ld INTERVALS", i + 1, i);
            epoch(i) = next;
            next += interval;
            StartEpoch = next;
            for (auto& c : seen) c = 0;
            continue;
        }
        if (s.empty() || s[0] != 'P' || i < 0) continue;  // velocity, correlation and other lines

        short nr = 0;
        int key = 0;
        const std::string id = prgfield::FieldText(s, 1, 3);
        if (!ParseSatId(id, nr, key)) FailId("SP3 FILE - UNSUCCESFUL READING (DATA): SATELLITE '%s' AT EPOCH %ld", id, i + 1);
        if (nr < 0) continue;  // a system without satellite numbers: never asked for
        const long j = nr < 600 ? posOf[nr] : -1;
        if (j < 0) FailId("SP3 FILE - SATELLITE %s NOT IN THE HEADER LIST (EPOCH %ld)", id, i + 1);
        if (seen[j]) FailId("SP3 FILE - SATELLITE %s TWICE IN EPOCH %ld", id, i + 1);
        seen[j] = 1;

        long double x = 0, yv = 0, z = 0, clk = 0;
        // a line cut inside the coordinates or the clock is not a record
        const bool cut = s.size() < 46 || (s.size() < 60 && !IsBlank(prgfield::FieldText(s, 46, 14)));
        if (cut || !prgfield::RealWhole(prgfield::FieldText(s, 4, 14), x) || !prgfield::RealWhole(prgfield::FieldText(s, 18, 14), yv) ||
            !prgfield::RealWhole(prgfield::FieldText(s, 32, 14), z))
            FailId("SP3 FILE - UNSUCCESFUL READING (DATA): SATELLITE %s AT EPOCH %ld", id, i + 1);
        if (!prgfield::RealWhole(prgfield::FieldText(s, 46, 14), clk)) clk = 999999.999999L;  // no clock given
        const long ix = j + i * nsat;
        sat(ix) = nr;
        xyzt& p = sPos(ix);
        p.x = x * 1000.0L;
        p.y = yv * 1000.0L;
        p.z = z * 1000.0L;
        p.dt = clk * 1e-6L;
        if (s.size() > 60) {
            xyzt& sg = sPosSig(ix);
            if (std::fabs(clk - 999999.0L) < 2.0L) {
                p.dt = 999999.0L;
                sg = xyzt();
            } else {
                long e = 0;
                sg.x = prgfield::IntWhole(prgfield::FieldText(s, 61, 2), e) ? std::pow(posBase, static_cast<long double>(e)) * 0.001L : 0;
                sg.y = prgfield::IntWhole(prgfield::FieldText(s, 64, 2), e) ? std::pow(posBase, static_cast<long double>(e)) * 0.001L : 0;
                sg.z = prgfield::IntWhole(prgfield::FieldText(s, 67, 2), e) ? std::pow(posBase, static_cast<long double>(e)) * 0.001L : 0;
                sg.dt = prgfield::IntWhole(prgfield::FieldText(s, 70, 3), e) ? std::pow(clkBase, static_cast<long double>(e)) * 1e-12L : 0;
            }
        }
    }
    if (i + 1 < nepoch)
        Fail("SP3 FILE - FEWER EPOCHS (%ld) THAN ANNOUNCED IN THE HEADER (%ld)", i + 1, nepoch);
}

void GNSSpEph::SetLfact() {
    const int np = 2 * nPtsPos, nt = 2 * nPtsTime;
    Lfact.Resize(np, 1, 1.0L);
    LfactDT.Resize(nt, 1, 1.0L);
    // denominators of the Lagrange basis on equally spaced nodes [h]
    for (int i = 0; i < np; ++i)
        for (int j = 0; j < np; ++j)
            if (j != i) Lfact(i) *= (i - j) * interval / 3600.0L;
    for (int i = 0; i < nt; ++i)
        for (int j = 0; j < nt; ++j)
            if (j != i) LfactDT(i) *= (i - j) * interval / 3600.0L;
}

void GNSSpEph::CheckInterval(const mjd& t) const {
    if (nepoch <= 0 || epoch.Length() < nepoch) return;
    if (epoch(0) - t > 900.0L || t - epoch(nepoch - 1) > 900.0L)
        ProgramWarning(kProg, "CALCULATION EPOCH NOT IN EPOCH INTERVAL OF INPUT PRECISE ORBIT FILE!");
}

long GNSSpEph::SatIndex(unsigned short sati) const {
    for (long k = 0; k < nsat; ++k)
        if (satList(k) >= 0 && static_cast<unsigned short>(satList(k)) == sati) return k;
    return -1;
}

void GNSSpEph::CalcSatPosition(unsigned short sati, const mjd& t, xyzt& psat, xyzt& vsat) {
    CheckInterval(t);
    const int np = 2 * nPtsPos, nt = 2 * nPtsTime;
    if (nepoch < np || Lfact.Length() < np) {  // nothing read
        PSisOK = DTisOK = false;
        return;
    }
    long double q = (t - epoch(0)) / interval;
    if (q > nepoch + 10.0L) q = nepoch + 10.0L;
    if (q < -10.0L) q = -10.0L;
    const long n = static_cast<long>(q);  // truncated toward zero

    const long s = SatIndex(sati);
    if (s < 0) {
        PSisOK = DTisOK = false;
        return;
    }

    // position window of 14 epochs
    long first = n - (nPtsPos - 1), last = n + nPtsPos;
    if (first < 0) {
        first = 0;
        last = np - 1;
    }
    if (last >= nepoch) {
        last = nepoch - 1;
        first = nepoch - np;
    }
    long double h[14];
    for (int j = 0; j < np; ++j) {
        if (Missing(sPos(s + (first + j) * nsat))) {
            PSisOK = DTisOK = false;
            return;
        }
        h[j] = (t - epoch(first + j)) / 3600.0L;
    }
    long double px = 0, py = 0, pz = 0, vx = 0, vy = 0, vz = 0;
    for (int i = 0; i < np; ++i) {
        // basis polynomial w_i = prod_{j != i} h_j, derivative dw_i/dt [1/h]
        long double w = 1.0L, sumInv = 0.0L, wOther = 1.0L;
        int zeroAt = -1;
        for (int j = 0; j < np; ++j) {
            if (j == i) continue;
            w *= h[j];
            if (std::fabs(h[j]) <= 1e-10L)
                zeroAt = j;
            else
                sumInv += 1.0L / h[j];
        }
        if (zeroAt >= 0)
            for (int j = 0; j < np; ++j)
                if (j != i && j != zeroAt) wOther *= h[j];
        const long double dw = zeroAt >= 0 ? wOther : sumInv * w;
        const xyzt& p = sPos(s + (first + i) * nsat);
        const long double a = w / Lfact(i), b = dw / Lfact(i) / 3600.0L;
        px += p.x * a;
        py += p.y * a;
        pz += p.z * a;
        vx += p.x * b;
        vy += p.y * b;
        vz += p.z * b;
    }

    // clock window of 4 epochs
    first = n - (nPtsTime - 1);
    last = n + nPtsTime;
    if (first < 0) {
        first = 0;
        last = nt - 1;
    }
    if (last >= nepoch) {
        last = nepoch - 1;
        first = nepoch - nt;
    }
    long double clk = 0.0L;
    bool clkOK = true;
    for (int i = 0; i < nt; ++i) {
        const long double c = sPos(s + (first + i) * nsat).dt;
        if (std::fabs(c) > 0.9L) clkOK = false;
        long double w = 1.0L;
        for (int k = 0; k < nt; ++k)
            if (k != i) w *= (t - epoch(first + k)) / 3600.0L;
        clk += c * w / LfactDT(i);
    }
    DTisOK = clkOK;
    PSisOK = true;
    psat.Set(px, py, pz, clkOK ? clk : 0.0L);
    vsat.Set(vx, vy, vz, 0.0L);
}

long double GNSSpEph::CalcSatPosition(unsigned short sati, const mjd& ephCalc, const xyz& prec,
                                      xyzt& psat, xyzt& vsat) {
    const long double c = GPSc::c;
    CheckInterval(ephCalc);
    long double delta = -0.075L;  // travel time [s], start value
    long double stop = 1.0L, rho = 0.0L;
    PSisOK = DTisOK = true;
    int pass = 0;
    while (stop > 1e-5L) {
        ephr = ephCalc;
        ephr += delta;
        CalcSatPosition(sati, ephr, p0, v0);
        if (!PSisOK) return -1.0L;
        // receiver in the Earth-fixed frame of the transmission epoch
        const long double a = -delta * OMEGAz;
        const long double ca = std::cos(a), sa = std::sin(a);
        ps.Set(prec.x * ca - prec.y * sa, prec.x * sa + prec.y * ca, prec.z);
        const long double dx = ps.x - p0.x, dy = ps.y - p0.y, dz = ps.z - p0.z;
        rho = std::sqrt(dx * dx + dy * dy + dz * dz);
        stop = std::fabs(delta * c + rho);
        delta = -rho / c;
        ++pass;
        if (stop > 1e-5L && pass >= 11) {
            ProgramWarning(kProg, "CalcSatPosition():      TO MANY ITERATIONS: > 10!!");
            break;
        }
    }
    // periodic relativistic clock term 2 (r.v) / c^2
    Relativity = 2.0L * (p0.x * v0.x + p0.y * v0.y + p0.z * v0.z) / (c * c);
    psat = p0;
    psat.dt -= Relativity;
    vsat = v0;
    return rho;
}

long double GNSSpEph::CalcSatPosition(unsigned short sati, const mjd& ephCalc, const xyz& prec,
                                      const gnssobs& P, xyzt& psat, xyzt& vsat) {
    const long double c = GPSc::c;
    PSisOK = DTisOK = true;
    const long double tau = P.GetObs() / c;
    ephr = ephCalc;
    ephr += -tau;
    CalcSatPosition(sati, ephr, p0, v0);
    if (!PSisOK) return -1.0L;
    const long double a = tau * OMEGAz;
    const long double ca = std::cos(a), sa = std::sin(a);
    ps.Set(prec.x * ca - prec.y * sa, prec.x * sa + prec.y * ca, prec.z);
    const long double dx = ps.x - p0.x, dy = ps.y - p0.y, dz = ps.z - p0.z;
    const long double rho = std::sqrt(dx * dx + dy * dy + dz * dz);
    Relativity = 2.0L * (p0.x * v0.x + p0.y * v0.y + p0.z * v0.z) / (c * c);
    psat = p0;
    psat.dt -= Relativity;
    vsat = v0;
    return rho;
}
