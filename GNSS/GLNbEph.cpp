#include "GNSS/GLNbEph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const long double kC = 299792458.0L;  // speed of light [m/s]

const double kAny = std::numeric_limits<double>::max();  // any finite value

// Rules of the record parameters, in column order. The ranges are those the
// GLONASS navigation message can carry (GLONASS ICD edition 5.1, table 4.5)
// with a margin; positions near the GLONASS orbit (radius 25,510 km). The
// message time and health need only be numbers and may be blank, as may the
// age; the channel is checked apart (ValidChannel).
const bEphRead::ParamRule kRule[GLNbEphData::NPAR] = {
    {"TAUN", -0.01, 0.01, false},        // message: +-2^-9 s
    {"GAMMAN", -1e-8, 1e-8, false},      // message: +-9.3e-10
    {"TK", -kAny, kAny, true},
    {"X0", -30000.0, 30000.0, false},    // km
    {"XD0", -10.0, 10.0, false},         // km/s; message: +-8 km/s
    {"XDDS", -1e-7, 1e-7, false},        // km/s^2; message: +-1.4e-8 km/s^2
    {"HEALTH", -kAny, kAny, true},
    {"Y0", -30000.0, 30000.0, false},
    {"YD0", -10.0, 10.0, false},
    {"YDDS", -1e-7, 1e-7, false},
    {"FRQNUM", -kAny, kAny, false},
    {"Z0", -30000.0, 30000.0, false},
    {"ZD0", -10.0, 10.0, false},
    {"ZDDS", -1e-7, 1e-7, false},
    {"AGE", 0.0, 31.0, true}};           // days; message: 0-31

// Radius of the broadcast position [km]: the GLONASS orbit radius of
// 25,510 km (eccentricity below 0.01) within 5,000 km.
const long double kMinRadius = 20000.0L, kMaxRadius = 30000.0L;

// Largest correction to system time accepted [s] (GLONASS time is kept
// within 1 ms of UTC(SU)).
const long double kMaxTauC = 1e-3L;

}  // namespace

// ---------------------------------------------------------------------------
GLNbEphHeader::GLNbEphHeader() : version(0), TauC(0), leaps(0) {
    type[0] = pgm[0] = runby[0] = date[0] = '\0';
}

namespace {

// Correction to system time of a CORR TO SYSTEM TIME line: the mantissa in
// columns 20-35 times 10 to the integer in columns 37-39 (blank: 0). A
// mantissa that is not a number, a malformed exponent or a value beyond
// kMaxTauC ends the run naming the file and line.
long double CorrToSystemTime(const std::string& line, const prgfield::FieldAt& at) {
    long double mant = 0;
    long expo = 0;
    const std::string e = prgfield::FieldText(line, 37, 3);
    const bool ok = prgfield::RealWhole(prgfield::FieldText(line, 20, 16), mant) &&
                    (prgfield::IsBlankLine(e) || prgfield::IntWhole(e, expo));
    const std::string shown = prgfield::Shown(prgfield::FieldText(line, 20, 20));
    if (!ok) prgfield::FieldError(at, "TAUC (COLUMNS 21-40)", "NOT A NUMBER " + shown);
    const long double v = bEphRead::MantExp(line, 20, 16, 37);
    if (!(std::fabs(v) <= kMaxTauC)) prgfield::FieldError(at, "TAUC (COLUMNS 21-40)", "OUT OF RANGE " + shown);
    return v;
}

}  // namespace

int GLNbEphHeader::Read(std::istream& in, unsigned long& nlines, const char* file) {
    std::string line;
    nlines = 0;
    bool versionRead = false;
    prgfield::FieldAt src{bEphRead::kKind, file, 0};
    while (prgfield::ReadTextLine(in, line, src)) {
        nlines = static_cast<unsigned long>(src.line);
        if (line.size() > bEphRead::MaxHeaderLine) return bEphRead::HEADER_LONG_LINE;
        if (line.find("END OF HEADER") != std::string::npos)
            return versionRead ? bEphRead::HEADER_OK : bEphRead::HEADER_NO_VERSION;
        if (line.find("RINEX VERSION / TYPE") != std::string::npos) {
            const prgfield::FieldAt at{bEphRead::kKind, file, static_cast<long>(nlines)};
            version = bEphRead::Rinex2Version(line, at);
            bEphRead::CheckNavFileType(line, at, "GLONASS", true);
            versionRead = true;
            bEphRead::ColText(line, 20, 19, type, sizeof type);
        } else if (line.find("PGM / RUN BY / DATE") != std::string::npos) {
            bEphRead::ColText(line, 0, 20, pgm, sizeof pgm);
            bEphRead::ColText(line, 20, 20, runby, sizeof runby);
            bEphRead::ColText(line, 40, 20, date, sizeof date);
        } else if (line.find("CORR TO SYSTEM TIME") != std::string::npos) {
            int y = static_cast<int>(bEphRead::ColInt(line, 0, 6));
            const int m = static_cast<int>(bEphRead::ColInt(line, 6, 6));
            const int d = static_cast<int>(bEphRead::ColInt(line, 12, 6));
            if (y >= 0 && y <= 99) y += (y > 79) ? 1900 : 2000;
            if (ValidCalendarDate(y, m, d, 0, 0, 0.0L))
                RefTimeCorr.Set(y, m, d, 0, 0, 0);
            else
                GLNbEphHeaderWarning("CORR TO SYSTEM TIME: REFERENCE DATE NOT VALID");
            TauC = CorrToSystemTime(line, {bEphRead::kKind, file, static_cast<long>(nlines)});
        } else if (line.find("LEAP SECONDS") != std::string::npos) {
            leaps = static_cast<short>(bEphRead::ColInt(line, 0, 6));
        } else if (line.find("COMMENT") != std::string::npos) {
            // ignored
        } else {
            const std::string text = prgfield::FieldText(line, 60, std::string::npos) + " -> UNKNOWN HEADER LABEL";
            GLNbEphHeaderWarning(text.c_str());
        }
    }
    return bEphRead::HEADER_NO_END;
}

void GLNbEphHeader::GLNbEphHeaderWarning(const char* text) {
    std::cout << "\n#### GLNbEphHeader: Warning -> " << text << " ####\n"
              << "     Continuing GLNbEphHeader ... \n";
}

// ---------------------------------------------------------------------------
GLNbEphData::GLNbEphData() : nsatall(0) {}

void GLNbEphData::SetNRecords(long n) {
    if (n <= 0) GLNbEphDataError("NUMBER OF RECORDS not set!");
    nsatall = n;
    const int rows = static_cast<int>(n);
    sat.Resize(rows, 1, 0);
    index.Clear();
    mjdo.Resize(rows, 1);
    data.Resize(rows, NPAR, 0.0L);
}

namespace {

// Radius of the broadcast position of record k [km]; a radius outside
// [kMinRadius, kMaxRadius] ends the run naming the record's first line.
void CheckRadius(const matrix<long double>& d, long k, const prgfield::FieldAt& at) {
    const long double x = d(k, GLNbEphData::X0), y = d(k, GLNbEphData::Y0), z = d(k, GLNbEphData::Z0);
    const long double r = std::sqrt(x * x + y * y + z * z);
    if (r >= kMinRadius && r <= kMaxRadius) return;
    char text[64];
    std::snprintf(text, sizeof text, "OUT OF RANGE [%.3Lf KM]", r);
    prgfield::FieldError(at, "ORBIT RADIUS FROM X0, Y0, Z0", text);
}

}  // namespace

bool GLNbEphData::ValidChannel(long double k) { return k >= -7 && k <= 13 && k == std::floor(k); }

void GLNbEphData::ReadRecords(std::istream& in, unsigned long firstLine, const char* file) {
    std::string lines[4];
    prgfield::FieldAt src{bEphRead::kKind, file, static_cast<long>(firstLine)};
    long k = 0;
    prgfield::FieldAt at{bEphRead::kKind, file, 0};
    while (prgfield::ReadTextLine(in, lines[0], src)) {
        if (prgfield::IsBlankLine(lines[0])) continue;
        const unsigned long first = static_cast<unsigned long>(src.line);
        at.line = static_cast<long>(first);
        for (int j = 1; j < 4; ++j)
            if (!prgfield::ReadTextLine(in, lines[j], src))
                prgfield::FieldError(at, "RECORD", "CUT SHORT BY THE END OF THE FILE");
        // The file changed between the counting and the reading pass.
        if (k >= nsatall) prgfield::FieldError(at, "RECORD", "MORE RECORDS THAN COUNTED");

        const bEphRead::FirstLine f = bEphRead::ReadFirstLine(lines[0], 99, at);
        for (int j = 0; j < NPAR; ++j) {
            const int ln = (j < 3) ? 0 : 1 + (j - 3) / 4;
            const std::size_t col = (j < 3) ? f.pstart + 19 * j : 3 + 19 * ((j - 3) % 4);
            at.line = static_cast<long>(first + ln);
            data(k, j) = bEphRead::CheckedParameter(lines[ln], col, kRule[j], at);
            // Receivers write channels -7 to -2 as 249 to 254: the orbit of
            // such a record is used, its channel is not.
            if (j == FRQNUM && !ValidChannel(data(k, j)))
                prgfield::FieldWarning(at, bEphRead::ParameterField(kRule[j].name, col),
                                       "OUT OF RANGE " + prgfield::Shown(prgfield::FieldText(lines[ln], col, 19)) +
                                           " - CHANNEL NOT USED");
        }
        at.line = static_cast<long>(first);
        CheckRadius(data, k, at);

        if (f.s > 0.01) {
            char text[128];
            std::snprintf(text, sizeof text, "GLONASS EPHEMERIS DATA: SATELLITE R%02d EPOCH SECONDS %5.1lf [NOT FULL MINUTES]",
                          f.sat, f.s);
            ProgramWarning("Quorel", text);
        }
        sat(k) = static_cast<short>(f.sat);
        // UTC epoch of the record to GPS time.
        mjd t = ymdhms2mjd(ymdhms(f.y, f.m, f.d, f.h, f.mi, f.s));
        t += static_cast<long double>(LeapSecond(t));
        mjdo(k) = t;
        ++k;
    }
    if (k == 0) bEphRead::NoRecordsError(file);
    if (k < nsatall) {
        // Keep only the records that were read.
        matrix<short> s2(static_cast<int>(k), 1);
        matrix<mjd> t2(static_cast<int>(k), 1);
        matrix<long double> d2(static_cast<int>(k), NPAR);
        for (long i = 0; i < k; ++i) {
            s2(i) = sat(i);
            t2(i) = mjdo(i);
            for (int j = 0; j < NPAR; ++j) d2(i, j) = data(i, j);
        }
        sat = std::move(s2);
        mjdo = std::move(t2);
        data = std::move(d2);
        nsatall = k;
    }
    SetSatList();
}

void GLNbEphData::SetSatList() {
    bEphRead::SortedDistinct(sat, satList);
    IndexRecords();
}

const bEphRead::RecordIndex::Satellite& GLNbEphData::Indexed(unsigned short st) {
    if (!index.IsCurrent(sat)) IndexRecords();
    return index.Of(st);
}

void GLNbEphData::GLNbEphDataError(const char* text) {
    std::cout << "\n#### GLNbEphData: Error -> " << text << " ####\n"
              << "     Exiting GLNbEphData ... \n";
    std::cout.flush();
    std::exit(1);
}

void GLNbEphData::GLNbEphDataWarning(const char* text) {
    std::cout << "\n#### GLNbEphData: Warning -> " << text << " ####\n"
              << "     Continuing GLNbEphData ... \n";
}

// ---------------------------------------------------------------------------
GLNbEph::GLNbEph()
    : diffinterval(30.0L), nsatall(0), GMz(3.9860044e14L), OMEGAz(7.292115e-5L), aE(6378136.0L),
      C20(-1.08263e-3L), Relativity(0), x0(0), y0(0), z0(0), vx0(0), vy0(0), vz0(0), asx(0), asy(0), asz(0),
      Xp(6, 1, 0.0L), Yp(6, 1, 0.0L), D1(6, 1, 0.0L), D2(6, 1, 0.0L), D3(6, 1, 0.0L), D4(6, 1, 0.0L),
      tmp(6, 1, 0.0L), lastDelta(0), lastTooMany(false) {
    navig[0] = '\0';
}

void GLNbEph::SetFile(const char* path) { CopyFileName(navig, path, sizeof navig); }

void GLNbEph::CountNav() {
    std::ifstream in;
    const unsigned long nhead = bEphRead::OpenWithHeader(in, navig, rhead);
    nsatall = bEphRead::CountRecords(in, 4, {bEphRead::kKind, navig, static_cast<long>(nhead)});
}

void GLNbEph::ReadFile() {
    prgfield::ReadingFile reading(bEphRead::kKind, navig);
    ForgetStates();
    CountNav();
    if (nsatall <= 0) bEphRead::NoRecordsError(navig);
    rdata.SetNRecords(nsatall);
    std::ifstream in;
    const unsigned long nhead = bEphRead::OpenWithHeader(in, navig, rhead);
    rdata.ReadRecords(in, nhead, navig);
    nsatall = rdata.nsatall;
}

long GLNbEph::GetDataIndex(unsigned short st, const mjd& t0) {
    const long best = bEphRead::NearestRecord(rdata.mjdo, rdata.Indexed(st), t0);
    if (best < 0) {
        char text[96];
        std::snprintf(text, sizeof text, "SAT: R%02d IS NOT LISTED IN GLONASS NAVIGATION FILE!!!", static_cast<int>(st));
        GLNbEphError(text);
    }
    return best;
}

void GLNbEph::DiffEqTwoBody(const matrix<long double>& x, long double ax, long double ay, long double az,
                            matrix<long double>& y) const {
    long double xv[6], yv[6];
    for (int i = 0; i < 6; ++i) xv[i] = x(i);
    Derivative(xv, ax, ay, az, yv);
    y.Resize(6, 1);
    for (int i = 0; i < 6; ++i) y(i) = yv[i];
}

void GLNbEph::Derivative(const long double* x, long double ax, long double ay, long double az,
                         long double* y) const {
    const long double px = x[0], py = x[1], pz = x[2];
    const long double vx = x[3], vy = x[4], vz = x[5];
    const long double r2 = px * px + py * py + pz * pz;
    const long double r = std::sqrt(r2);
    const long double mu_r2 = GMz / r2;
    const long double q = 5 * pz * pz / r2;
    // GLONASS ICD A.3.1.2, equations of motion in the rotating PZ-90 frame:
    // central term, second zonal harmonic 1.5 C20 (mu / r^2) (aE / r)^2 (x / r),
    // centrifugal and Coriolis terms, luni-solar accelerations.
    const long double j2 = 1.5L * C20 * mu_r2 * (aE / r) * (aE / r) / r;
    const long double w2 = OMEGAz * OMEGAz;
    y[0] = vx;
    y[1] = vy;
    y[2] = vz;
    y[3] = -mu_r2 * px / r + j2 * px * (1 - q) + w2 * px + 2 * OMEGAz * vy + ax;
    y[4] = -mu_r2 * py / r + j2 * py * (1 - q) + w2 * py - 2 * OMEGAz * vx + ay;
    y[5] = -mu_r2 * pz / r + j2 * pz * (3 - q) + az;
}

void GLNbEph::RungeKuttaStep(long double* x, long double h) const {
    long double d1[6], d2[6], d3[6], d4[6], t[6];
    Derivative(x, asx, asy, asz, d1);
    for (int i = 0; i < 6; ++i) t[i] = x[i] + d1[i] * h / 2;
    Derivative(t, asx, asy, asz, d2);
    for (int i = 0; i < 6; ++i) t[i] = x[i] + d2[i] * h / 2;
    Derivative(t, asx, asy, asz, d3);
    for (int i = 0; i < 6; ++i) t[i] = x[i] + d3[i] * h;
    Derivative(t, asx, asy, asz, d4);
    for (int i = 0; i < 6; ++i) x[i] += d1[i] * h / 6 + d2[i] * h / 3 + d3[i] * h / 3 + d4[i] * h / 6;
}

namespace {

// Bytes of a long double that hold its value (the x87 extended format).
constexpr std::size_t kLdBytes = 10;

bool SameBits(const long double* a, const long double* b, int n) {
    for (int i = 0; i < n; ++i)
        if (std::memcmp(a + i, b + i, kLdBytes) != 0) return false;
    return true;
}

}  // namespace

GLNbEph::StateGrid& GLNbEph::GridOf(long k, long double h, const long double* x0) {
    const long rows = rdata.sat.NRow();
    if (gridRows != rows) {
        ForgetStates();
        grids.resize(2 * static_cast<std::size_t>(rows));
        gridRows = rows;
    }
    StateGrid& g = grids[2 * static_cast<std::size_t>(k) + (h < 0 ? 1 : 0)];
    long double start[9], constants[5] = {GMz, OMEGAz, aE, C20, h};
    for (int i = 0; i < 6; ++i) start[i] = x0[i];
    start[6] = asx;
    start[7] = asy;
    start[8] = asz;
    if (g.x.empty() || !SameBits(g.start, start, 9) || !SameBits(g.constants, constants, 5)) {
        std::copy(start, start + 9, g.start);
        std::copy(constants, constants + 5, g.constants);
        g.x.assign(x0, x0 + 6);
        g.done.assign(1, 0.0L);
    }
    return g;
}

void GLNbEph::Extend(StateGrid& g, long n) const {
    const long double h = g.constants[4];
    while (g.done.size() < static_cast<std::size_t>(n + 1)) {
        long double next[6];
        std::copy(g.x.end() - 6, g.x.end(), next);
        RungeKuttaStep(next, h);
        g.x.insert(g.x.end(), next, next + 6);
        g.done.push_back(g.done.back() + h);
    }
}

long GLNbEph::FullSteps(StateGrid& g, long double dt) {
    const long double h = g.constants[4];
    const long double step = std::fabs(h);
    long n = static_cast<long>(std::min(std::floor(std::fabs(dt) / step), static_cast<long double>(kMaxSteps)));
    if (n <= 0) return 0;
    Extend(g, n);
    // The integration takes the steps up to state n when step n - 1 still
    // left a full step towards dt (so did every earlier one: the intervals
    // grow towards dt) and, short of the last step, state n leaves less.
    const long double sgn = h < 0 ? -1.0L : 1.0L;
    if (!(sgn * (dt - g.done[n - 1]) >= step)) return 0;
    if (n < kMaxSteps && !(std::fabs(dt - g.done[n]) < step)) return 0;
    return n;
}

void GLNbEph::Integrate(long k, long double dt, long double sgn, long double step, long double* x) {
    const long double full = sgn * step;
    StateGrid& g = GridOf(k, full, x);
    // The full steps come from the kept states, the rest is stepped here as
    // the integration from the record steps it.
    const long n = FullSteps(g, dt);
    std::copy(g.x.begin() + 6 * n, g.x.begin() + 6 * (n + 1), x);
    long double done = g.done[static_cast<std::size_t>(n)];  // integrated interval [s]
    for (long i = n; i < kMaxSteps; ++i) {
        const long double rem = dt - done;
        long double h = full;
        if (std::fabs(rem) < std::fabs(h)) h = rem;
        if (std::fabs(h) < 1e-8L) break;
        RungeKuttaStep(x, h);
        done += h;
    }
}

long GLNbEph::KeptStates() const {
    long n = 0;
    for (const StateGrid& g : grids) n += static_cast<long>(g.done.size());
    return n;
}

void GLNbEph::ForgetStates() {
    std::vector<StateGrid>().swap(grids);
    gridRows = -1;
}

void GLNbEph::SpanError(unsigned short st, const mjd& t0, const mjd& rec, long double dt, long double limit) const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "GLONASS BROADCAST ORBIT OF R%02d AT %s: INTEGRATION SPAN OF %.0Lf S FROM ITS RECORD OF %s BEYOND "
                  "%.0Lf S - THE NAVIGATION FILE DOES NOT COVER THE OBSERVATIONS!",
                  static_cast<int>(st), EpochText(t0).c_str(), dt, EpochText(rec).c_str(), limit);
    prgfield::FileError(prgfield::FieldAt{bEphRead::kKind, navig, 0}, text);
}

void GLNbEph::StateError(unsigned short st, const mjd& t0) const {
    char text[160];
    std::snprintf(text, sizeof text, "GLONASS BROADCAST ORBIT OF R%02d AT %s: INTEGRATED STATE NOT FINITE!",
                  static_cast<int>(st), EpochText(t0).c_str());
    prgfield::FileError(prgfield::FieldAt{bEphRead::kKind, navig, 0}, text);
}

void GLNbEph::CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos, xyzt& vel,
                              int warning) {
    StateOfRecord(st, GetDataIndex(st, tindex), t0, pos, vel, warning);
}

void GLNbEph::StateOfRecord(unsigned short st, long k, const mjd& t0, xyzt& pos, xyzt& vel, int warning) {
    const matrix<long double>& D = rdata.data;
    mjd tb = rdata.mjdo(k);
    tb += rhead.TauC;
    const long double dt = t0 - tb;

    // Clock: -TauN - GammaN * dt + TauC.
    const long double clk = D(k, GLNbEphData::TAUN) - D(k, GLNbEphData::GAMMAN) * dt + rhead.TauC;

    if (warning != 0 && std::fabs(dt) > 960.0L) {
        const ymdhms c = mjd2ymdhms(t0);
        char text[160];
        std::snprintf(text, sizeof text, "SAT: G%02d [%4d-%02d-%02d %02d:%02d:%04.1lf] -> DT = %5.2lf' PARAMETER TO BIG [>16']",
                      static_cast<int>(st), c.GetYear(), c.GetMonth(), c.GetDay(), c.GetHour(), c.GetMinute(),
                      static_cast<double>(c.GetSecond()), static_cast<double>(dt / 60.0L));
        GLNbEphWarning(text);
    }

    // Broadcast state in metres.
    x0 = D(k, GLNbEphData::X0) * 1000;
    y0 = D(k, GLNbEphData::Y0) * 1000;
    z0 = D(k, GLNbEphData::Z0) * 1000;
    vx0 = D(k, GLNbEphData::XD0) * 1000;
    vy0 = D(k, GLNbEphData::YD0) * 1000;
    vz0 = D(k, GLNbEphData::ZD0) * 1000;
    asx = D(k, GLNbEphData::XDDS) * 1000;
    asy = D(k, GLNbEphData::YDDS) * 1000;
    asz = D(k, GLNbEphData::ZDDS) * 1000;
    if (std::sqrt(x0 * x0 + y0 * y0 + z0 * z0) < 1.0e6L) {
        char text[96];
        std::snprintf(text, sizeof text, "SAT: R%02d STATE VECTOR NOT VALID (POSITION NEAR THE GEOCENTRE)!",
                      static_cast<int>(st));
        GLNbEphError(text);
    }
    long double X[6] = {x0, y0, z0, vx0, vy0, vz0};

    // Classical fourth-order Runge-Kutta from tb to t0 in steps of
    // diffinterval; the last step is shortened so that the integration ends
    // on t0. A span of more than kMaxSteps steps lies far beyond the
    // record's validity (+-15 min): the run ends rather than extrapolate.
    const long double step = std::fabs(diffinterval);
    if (!(step >= 1e-3L)) GLNbEphError("INTEGRATION STEP NOT VALID!");
    if (!(std::fabs(dt) <= kMaxSteps * step)) SpanError(st, t0, rdata.mjdo(k), dt, kMaxSteps * step);
    const long double sgn = (dt < 0) ? -1.0L : 1.0L;
    Integrate(k, dt, sgn, step, X);
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(X[i])) StateError(st, t0);
        Xp(i) = X[i];
    }

    vel.Set(X[3], X[4], X[5], 0);
    // Periodic relativistic clock term 2 (r.v) / c^2, removed from the clock.
    Relativity = 2 * (X[0] * X[3] + X[1] * X[4] + X[2] * X[5]) / (kC * kC);
    pos.Set(X[0], X[1], X[2], clk - Relativity);
}

long double GLNbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, xyzt& vsat, int warning) {
    // Every pass uses the record chosen by tindex.
    return LightTime(sati, GetDataIndex(sati, tindex), eph, prec, psat, vsat, warning);
}

long double GLNbEph::LightTime(unsigned short sati, long k, const mjd& eph, const xyz& prec, xyzt& psat,
                               xyzt& vsat, int warning) {
    long double delta = -0.075L;  // transmission minus reception [s]
    long double stop = 1;
    long double rho = 0;
    int cnt = 0;
    lastTooMany = false;
    while (stop > 1e-5L) {
        ephr = eph;
        ephr += delta;
        StateOfRecord(sati, k, ephr, psat, vsat, warning);
        ps = bEphRead::RotatedReceiver(prec, delta, OMEGAz);
        rho = (ps - psat).GetLength();
        stop = std::fabs(delta * kC + rho);
        lastDelta = delta;
        delta = -rho / kC;
        ++cnt;
        if (cnt > 500) {
            const std::string text = "GLNbEph::CalcSatPosition():      TO MANY ITERATIONS: > 500!!";
            if (warned.First(text + SatelliteText(100 + sati)))
                GLNbEphWarning((text + WarnAt(100 + sati, eph)).c_str());
            lastTooMany = true;
            break;
        }
    }
    return rho;
}

long double GLNbEph::RangeAt(const xyz& prec, long double delta, const xyzt& psat) const {
    return (bEphRead::RotatedReceiver(prec, delta, OMEGAz) - psat).GetLength();
}

long double GLNbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, xyzt& vsat, const gnssobs& P, int warning) {
    const long double tau = P.obs / kC;
    ephr = eph;
    ephr += -tau;
    CalcSatPosition(sati, ephr, tindex, psat, vsat, warning);
    ps = bEphRead::RotatedReceiver(prec, -tau, OMEGAz);
    return (ps - psat).GetLength();
}

void GLNbEph::PrintParameter(const char* pars, long double par) {
    const std::ios_base::fmtflags f = std::cout.flags();
    const std::streamsize p = std::cout.precision();
    std::cout << "GLNbEph:: " << std::setw(10) << pars << ": " << std::setw(30) << std::scientific
              << std::setprecision(15) << par << '\n';
    std::cout.flags(f);
    std::cout.precision(p);
}

void GLNbEph::GLNbEphError(const char* text) {
    std::cout << "\n**** GLNbEph: Error -> " << text << " ****\n"
              << "     Exiting GLNbEph ... \n";
    std::cout.flush();
    std::exit(1);
}

void GLNbEph::GLNbEphWarning(const char* text) {
    std::cout << "\n#### GLNbEph: Warning -> " << text << " ####\n"
              << "     Continuing GLNbEph ... \n";
}
