#include "GNSS/GLNbEph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const long double kC = 299792458.0L;  // speed of light [m/s]

const char* const kParName[GLNbEphData::NPAR] = {"TAUN", "GAMMAN", "TK", "X0", "XD0", "XDDS", "HEALTH", "Y0",
                                                  "YD0", "YDDS", "FRQNUM", "Z0", "ZD0", "ZDDS", "AGE"};

// Fields that may be left blank (read as 0): message time, health and age.
bool Optional(int j) { return j == GLNbEphData::TK || j == GLNbEphData::HEALTH || j == GLNbEphData::AGE; }

}  // namespace

// ---------------------------------------------------------------------------
GLNbEphHeader::GLNbEphHeader() : version(0), TauC(0), leaps(0) {
    type[0] = pgm[0] = runby[0] = date[0] = '\0';
}

int GLNbEphHeader::Read(std::istream& in, unsigned long& nlines) {
    std::string line;
    nlines = 0;
    while (prgfield::ReadTextLine(in, line)) {
        ++nlines;
        if (line.size() > bEphRead::MaxHeaderLine) return bEphRead::HEADER_LONG_LINE;
        if (line.find("END OF HEADER") != std::string::npos) return bEphRead::HEADER_OK;
        if (line.find("RINEX VERSION / TYPE") != std::string::npos) {
            version = static_cast<float>(bEphRead::ColReal(line, 0, 9));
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
            TauC = bEphRead::MantExp(line, 20, 16, 37);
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
    mjdo.Resize(rows, 1);
    data.Resize(rows, NPAR, 0.0L);
}

void GLNbEphData::ReadRecords(std::istream& in, unsigned long firstLine, const char* file) {
    std::string lines[4];
    unsigned long lineNo = firstLine;
    long k = 0;
    while (prgfield::ReadTextLine(in, lines[0])) {
        ++lineNo;
        if (prgfield::IsBlankLine(lines[0])) continue;
        const unsigned long first = lineNo;
        for (int j = 1; j < 4; ++j) {
            if (!prgfield::ReadTextLine(in, lines[j]))
                GLNbEphDataError((bEphRead::LineText(file, first) + "RECORD CUT SHORT BY THE END OF THE FILE!").c_str());
            ++lineNo;
        }
        if (k >= nsatall) GLNbEphDataError((bEphRead::LineText(file, first) + "MORE RECORDS THAN COUNTED!").c_str());

        int s, y, m, d, h, mi;
        double sec;
        std::size_t pstart;
        if (!bEphRead::ReadFirstLine(lines[0], s, y, m, d, h, mi, sec, pstart) || s < 1 || s > 99)
            GLNbEphDataError((bEphRead::LineText(file, first) + "SATELLITE SLOT OR EPOCH NOT READABLE!").c_str());

        for (int j = 0; j < NPAR; ++j) {
            const int ln = (j < 3) ? 0 : 1 + (j - 3) / 4;
            const std::size_t col = (j < 3) ? pstart + 19 * j : 3 + 19 * ((j - 3) % 4);
            long double v;
            const int st = bEphRead::ReadField(lines[ln], col, 19, v);
            if (st == bEphRead::FIELD_BAD || (st == bEphRead::FIELD_BLANK && !Optional(j))) {
                const std::string what = std::string("PARAMETER ") + kParName[j] + " IN COLUMNS " +
                                         std::to_string(col + 1) + "-" + std::to_string(col + 19) +
                                         (st == bEphRead::FIELD_BAD ? " NOT READABLE!" : " MISSING!");
                GLNbEphDataError((bEphRead::LineText(file, first + ln) + what).c_str());
            }
            data(k, j) = v;
        }

        if (sec > 0.01) {
            char text[128];
            std::snprintf(text, sizeof text, "GLONASS EPHEMERIS DATA: SATELLITE R%02d EPOCH SECONDS %5.1lf [NOT FULL MINUTES]",
                          s, sec);
            ProgramWarning("Quorel", text);
        }
        sat(k) = static_cast<short>(s);
        // UTC epoch of the record to GPS time.
        mjd t = ymdhms2mjd(ymdhms(y, m, d, h, mi, sec));
        t += static_cast<long double>(LeapSecond(t));
        mjdo(k) = t;
        ++k;
    }
    if (k == 0) GLNbEphDataError("NUMBER OF RECORDS not set!");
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

void GLNbEphData::SetSatList() { bEphRead::SortedDistinct(sat, satList); }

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
      tmp(6, 1, 0.0L) {
    navig[0] = '\0';
}

void GLNbEph::SetFile(const char* path) { CopyFileName(navig, path, sizeof navig); }

void GLNbEph::CountNav() {
    std::ifstream in;
    bEphRead::OpenWithHeader(in, navig, rhead, GLNbEphError);
    nsatall = bEphRead::CountRecords(in, 4);
}

void GLNbEph::ReadFile() {
    CountNav();
    rdata.SetNRecords(nsatall);
    std::ifstream in;
    const unsigned long nhead = bEphRead::OpenWithHeader(in, navig, rhead, GLNbEphError);
    rdata.ReadRecords(in, nhead, navig);
    nsatall = rdata.nsatall;
}

long GLNbEph::GetDataIndex(unsigned short st, const mjd& t0) {
    long best = -1;
    long double bestd = 0;
    const long n = rdata.sat.NRow();
    for (long k = 0; k < n; ++k) {
        if (rdata.sat(k) != static_cast<short>(st)) continue;
        const long double d = std::fabs(t0 - rdata.mjdo(k));
        if (best < 0 || d < bestd - 1e-9L ||
            (d <= bestd + 1e-9L && (rdata.mjdo(k) - rdata.mjdo(best)) < -1e-9L)) {
            best = k;
            bestd = d;
        }
    }
    if (best < 0) {
        char text[96];
        std::snprintf(text, sizeof text, "SAT: R%02d IS NOT LISTED IN GLONASS NAVIGATION FILE!!!", static_cast<int>(st));
        GLNbEphError(text);
    }
    return best;
}

void GLNbEph::DiffEqTwoBody(const matrix<long double>& x, long double ax, long double ay, long double az,
                            matrix<long double>& y) const {
    y.Resize(6, 1);
    const long double px = x(0), py = x(1), pz = x(2);
    const long double vx = x(3), vy = x(4), vz = x(5);
    const long double r2 = px * px + py * py + pz * pz;
    const long double r = std::sqrt(r2);
    const long double mu_r2 = GMz / r2;
    const long double q = 5 * pz * pz / r2;
    // GLONASS ICD A.3.1.2, equations of motion in the rotating PZ-90 frame:
    // central term, second zonal harmonic 1.5 C20 (mu / r^2) (aE / r)^2 (x / r),
    // centrifugal and Coriolis terms, luni-solar accelerations.
    const long double j2 = 1.5L * C20 * mu_r2 * (aE / r) * (aE / r) / r;
    const long double w2 = OMEGAz * OMEGAz;
    y(0) = vx;
    y(1) = vy;
    y(2) = vz;
    y(3) = -mu_r2 * px / r + j2 * px * (1 - q) + w2 * px + 2 * OMEGAz * vy + ax;
    y(4) = -mu_r2 * py / r + j2 * py * (1 - q) + w2 * py - 2 * OMEGAz * vx + ay;
    y(5) = -mu_r2 * pz / r + j2 * pz * (3 - q) + az;
}

void GLNbEph::CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos, xyzt& vel,
                              int warning) {
    const long k = GetDataIndex(st, tindex);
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
    Xp(0) = x0;
    Xp(1) = y0;
    Xp(2) = z0;
    Xp(3) = vx0;
    Xp(4) = vy0;
    Xp(5) = vz0;

    // Classical fourth-order Runge-Kutta from tb to t0 in steps of
    // diffinterval; the last step is shortened so that the integration ends
    // on t0, however many steps that takes.
    const long double step = std::fabs(diffinterval);
    if (!(step >= 1e-3L)) GLNbEphError("INTEGRATION STEP NOT VALID!");
    const long double sgn = (dt < 0) ? -1.0L : 1.0L;
    long double done = 0;  // integrated interval [s]
    for (;;) {
        const long double rem = dt - done;
        long double h = sgn * step;
        if (std::fabs(rem) < std::fabs(h)) h = rem;
        if (std::fabs(h) < 1e-8L) break;
        DiffEqTwoBody(Xp, asx, asy, asz, D1);
        for (int i = 0; i < 6; ++i) tmp(i) = Xp(i) + D1(i) * h / 2;
        DiffEqTwoBody(tmp, asx, asy, asz, D2);
        for (int i = 0; i < 6; ++i) tmp(i) = Xp(i) + D2(i) * h / 2;
        DiffEqTwoBody(tmp, asx, asy, asz, D3);
        for (int i = 0; i < 6; ++i) tmp(i) = Xp(i) + D3(i) * h;
        DiffEqTwoBody(tmp, asx, asy, asz, D4);
        for (int i = 0; i < 6; ++i) Xp(i) += D1(i) * h / 6 + D2(i) * h / 3 + D3(i) * h / 3 + D4(i) * h / 6;
        done += h;
    }

    vel.Set(Xp(3), Xp(4), Xp(5), 0);
    // Periodic relativistic clock term 2 (r.v) / c^2, removed from the clock.
    Relativity = 2 * (Xp(0) * Xp(3) + Xp(1) * Xp(4) + Xp(2) * Xp(5)) / (kC * kC);
    pos.Set(Xp(0), Xp(1), Xp(2), clk - Relativity);
}

long double GLNbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, xyzt& vsat, int warning) {
    long double delta = -0.075L;  // transmission minus reception [s]
    long double stop = 1;
    long double rho = 0;
    int cnt = 0;
    while (stop > 1e-5L) {
        ephr = eph;
        ephr += delta;
        CalcSatPosition(sati, ephr, tindex, psat, vsat, warning);
        // Receiver in the Earth-fixed frame of the transmission epoch.
        const long double a = -delta * OMEGAz;
        ps.Set(prec.x * std::cos(a) - prec.y * std::sin(a), prec.x * std::sin(a) + prec.y * std::cos(a), prec.z);
        rho = (ps - psat).GetLength();
        stop = std::fabs(delta * kC + rho);
        delta = -rho / kC;
        ++cnt;
        if (cnt > 500) {
            GLNbEphWarning("GLNbEph::CalcSatPosition():      TO MANY ITERATIONS: > 500!!");
            break;
        }
    }
    return rho;
}

long double GLNbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, xyzt& vsat, const gnssobs& P, int warning) {
    const long double tau = P.obs / kC;
    ephr = eph;
    ephr += -tau;
    CalcSatPosition(sati, ephr, tindex, psat, vsat, warning);
    const long double a = tau * OMEGAz;
    ps.Set(prec.x * std::cos(a) - prec.y * std::sin(a), prec.x * std::sin(a) + prec.y * std::cos(a), prec.z);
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
