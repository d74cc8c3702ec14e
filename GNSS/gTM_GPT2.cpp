#include "GNSS/gTM_GPT2.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/gTM_Saastamoinen.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "funkcije/KotnePretvorbe.h"
#include "funkcije/sInterpolation.h"

namespace gpt2_grdns {
long double scale = 1.0L;
int Width = 10;
int NDec = 2;
}  // namespace gpt2_grdns

namespace {

const char* const PRG = "Quorel";
const char* const kKind = "GPT2 GRID FILE";
const long double PI = 3.141592653589793;
const int NCOL = 34;  // numbers of a grid line that the model uses

// The grid is corrupted: on the line of at, or in the whole file (line 0).
[[noreturn]] void GridError(const prgfield::FieldAt& at, const char* what)
{
    prgfield::ReaderError(at, std::string("GRID DATA FILE FOR GPT2 TROPOSHPERE MODEL CORRUPTED (") + what + ")!");
}

// The grid file can't be opened (a FIFO, a socket or a directory is not opened).
[[noreturn]] void CantOpen(const char* file)
{
    ProgramError(PRG, InputFrameText("GPT2 TROPOSPHERE MODEL FILE CAN NOT BE OPENED!", file));
}

// The same with the number of the data line k in the text; the file ending
// before a line that the grid needs is a fault of the whole file.
[[noreturn]] void LineError(const prgfield::FieldAt& at, bool read, const char* fmt, long k)
{
    char what[96];
    std::snprintf(what, sizeof what, fmt, k);
    GridError(read ? at : prgfield::FieldAt{at.kind, at.file, 0}, what);
}

// Name and limits of each number of a grid line that the model uses. The
// limits leave a wide margin around the ranges of the published grids (the
// 5-degree grid spans pressure 540..1023 hPa, temperature 231..304 K,
// humidity 0.1..17.6 g/kg, lapse rate -10..15 mK/m, undulation -103..79 m,
// orography up to 5180 m, ah 1.15..1.29 and aw 0.39..0.66 x 1e-3, and annual
// and semi-annual terms a few per cent of these).
struct Column {
    const char* name;
    double lo, hi;
};

const Column COLUMNS[NCOL] = {
    {"LATITUDE", -90, 90},           {"LONGITUDE", -180, 360},
    {"PRESSURE A0", 20000, 120000},  {"PRESSURE A1", -5000, 5000},
    {"PRESSURE B1", -5000, 5000},    {"PRESSURE A2", -5000, 5000},
    {"PRESSURE B2", -5000, 5000},    {"TEMPERATURE A0", 150, 350},
    {"TEMPERATURE A1", -60, 60},     {"TEMPERATURE B1", -60, 60},
    {"TEMPERATURE A2", -60, 60},     {"TEMPERATURE B2", -60, 60},
    {"HUMIDITY A0", 0, 50},          {"HUMIDITY A1", -30, 30},
    {"HUMIDITY B1", -30, 30},        {"HUMIDITY A2", -30, 30},
    {"HUMIDITY B2", -30, 30},        {"LAPSE RATE A0", -50, 50},
    {"LAPSE RATE A1", -50, 50},      {"LAPSE RATE B1", -50, 50},
    {"LAPSE RATE A2", -50, 50},      {"LAPSE RATE B2", -50, 50},
    {"GEOID UNDULATION", -200, 200}, {"OROGRAPHIC HEIGHT", -1000, 9000},
    {"AH A0", 0.5, 2.5},             {"AH A1", -0.5, 0.5},
    {"AH B1", -0.5, 0.5},            {"AH A2", -0.5, 0.5},
    {"AH B2", -0.5, 0.5},            {"AW A0", 0.1, 2.0},
    {"AW A1", -0.5, 0.5},            {"AW B1", -0.5, 0.5},
    {"AW A2", -0.5, 0.5},            {"AW B2", -0.5, 0.5},
};

// Where the numbers of data line k stand: the header is line 1 of the file.
prgfield::FieldAt DataLineAt(const char* file, long k)
{
    return prgfield::FieldAt{kKind, file, k + 1};
}

// The first n blank-separated tokens of a line; false when it has fewer.
bool Tokens(const std::string& line, int n, std::string* tok)
{
    std::istringstream ss(line);
    for (int k = 0; k < n; ++k)
        if (!(ss >> tok[k])) return false;
    return true;
}

// Latitude and longitude at the start of data line k; false when the line
// holds fewer than two numbers. A token that is not a whole number within
// its limits ends the run with the field error frame.
bool ReadPoint(const std::string& line, const char* file, long k, long double& F, long double& L)
{
    double f, l;
    if (std::sscanf(line.c_str(), "%lf %lf", &f, &l) != 2) return false;
    std::string tok[2];
    Tokens(line, 2, tok);
    const prgfield::FieldAt at = DataLineAt(file, k);
    F = tropns::CheckedReal(tok[0], COLUMNS[0].lo, COLUMNS[0].hi, at, COLUMNS[0].name);
    L = tropns::CheckedReal(tok[1], COLUMNS[1].lo, COLUMNS[1].hi, at, COLUMNS[1].name);
    return true;
}

// The first NCOL numbers of data line k; false when the line has fewer
// tokens. A token that is not a whole number within its limits ends the run
// with the field error frame.
bool ReadNumbers(const std::string& line, const char* file, long k, double* v)
{
    std::string tok[NCOL];
    if (!Tokens(line, NCOL, tok)) return false;
    const prgfield::FieldAt at = DataLineAt(file, k);
    for (int c = 0; c < NCOL; ++c)
        v[c] = tropns::CheckedReal(tok[c], COLUMNS[c].lo, COLUMNS[c].hi, at, COLUMNS[c].name);
    return true;
}

// Number of nodes from first to last at the given step; -1 when it can't be
// a count of at most limit nodes.
long NodeCount(long double range, long double step, long limit)
{
    if (!(step > 0.0L)) return -1;
    const long double q = range / step;
    if (!(q >= 0.0L) || q > static_cast<long double>(limit)) return -1;
    return std::lround(static_cast<double>(q)) + 1;
}

}  // namespace

long double& gpt2_grd::operator()(int k)
{
    if (k < 0 || k >= N) ProgramError(PRG, "GRD::OPERATOR() INPUT INDEX NOT IN RAGNE!");
    return V[k];
}

long double gpt2_grd::operator()(int k) const
{
    if (k < 0 || k >= N) ProgramError(PRG, "GRD::OPERATOR() INPUT INDEX NOT IN RAGNE!");
    return V[k];
}

long double gpt2_grd::Value(long double cos1, long double sin1, long double cos2, long double sin2) const
{
    return V[gTM_GPT2::A0] + V[gTM_GPT2::A1] * cos1 + V[gTM_GPT2::B1] * sin1 +
           V[gTM_GPT2::A2] * cos2 + V[gTM_GPT2::B2] * sin2;
}

std::istream& operator>>(std::istream& in, gpt2_grd& g)
{
    for (long k = 0; k < g.N; ++k) {
        double x;
        if (!(in >> x)) break;
        g.V[k] = x * gpt2_grdns::scale;
    }
    return in;
}

std::ostream& operator<<(std::ostream& out, const gpt2_grd& g)
{
    for (long k = 0; k < g.N; ++k)
        out << std::setw(gpt2_grdns::Width) << std::setprecision(gpt2_grdns::NDec)
            << g.V[k] * gpt2_grdns::scale;
    return out;
}

gTM_GPT2::gTM_GPT2()
    : nL(0), nF(0), nLine(0), minF(0.0L), maxF(0.0L), minL(0.0L), maxL(0.0L), dF(0.0L), dL(0.0L),
      gMean(9.80665L), dMtr(0.028965L), Rg(8.3143L), gPt(1.0L), F1(0.0L), F2(0.0L), L1(0.0L),
      L2(0.0L), ptF(0.0L), ptL(0.0L), pth(0.0L), IX{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, aH(0.0L),
      aW(0.0L), pS(0.0L), TS(0.0L), eS(0.0L), warnedLon(false)
{
    file[0] = '\0';
}

void gTM_GPT2::SetFile(const char* name)
{
    std::snprintf(file, sizeof file, "%s", name);
}

void gTM_GPT2::ReadFile()
{
    prgfield::ReadingFile reading(kKind, file);
    CheckData();
    pG.Resize(nF, nL);
    tG.Resize(nF, nL);
    qG.Resize(nF, nL);
    dtG.Resize(nF, nL);
    aWG.Resize(nF, nL);
    aHG.Resize(nF, nL);
    hN.Resize(nF, nL);
    hH.Resize(nF, nL);
    ReadData();
}

void gTM_GPT2::CheckData()
{
    nL = nF = nLine = 0;
    std::ifstream in = OpenInput(file);
    if (!in) CantOpen(file);
    std::string line;
    prgfield::FieldAt at{kKind, file, 0};
    if (!prgfield::ReadTextLine(in, line, at)) GridError(at, "READING HEADER");

    long double Fa, La, Fb, Lb;
    bool read = prgfield::ReadTextLine(in, line, at);
    if (!read || !ReadPoint(line, file, 1, Fa, La)) LineError(at, read, "READING %ld. DATA LINE", 1);
    read = prgfield::ReadTextLine(in, line, at);
    if (!read || !ReadPoint(line, file, 2, Fb, Lb)) LineError(at, read, "READING %ld. DATA LINE", 2);
    if (std::fabs(Fb - Fa) > 0.01L) GridError(at, "LATITUDE 1 - 2");
    if (La >= Lb) GridError(at, "LONGITUDE 1 <= LONGITUDE 2");

    minF = maxF = Fa;
    dF = 0.0L;
    minL = La;
    maxL = Lb;
    dL = Lb - La;
    long double Fp = Fb, Lp = Lb;
    long n = 2;

    while (prgfield::ReadTextLine(in, line, at)) {
        long double F, L;
        if (!ReadPoint(line, file, n + 1, F, L)) LineError(at, true, "READING %ld. DATA LINE", n + 1);
        if (std::fabs(F - Fp) < 0.001L) {  // same row
            if (L > Lp && std::fabs(dL - (L - Lp)) > 0.001L) dL = L - Lp;
            if (L < minL) minL = L;
            if (L > maxL) maxL = L;
        } else {  // new row
            if (std::fabs(dF - (Fp - F)) > 0.001L) dF = Fp - F;
            if (F < minF) minF = F;
            if (F > maxF) maxF = F;
        }
        Fp = F;
        Lp = L;
        ++n;
    }
    nLine = n;

    // Counts by rounding, so that a spacing not exact in binary can't lose a
    // node; a grid of one row has no latitude spacing.
    const long cL = NodeCount(maxL - minL, dL, nLine);
    const long cF = (maxF == minF) ? 1 : NodeCount(maxF - minF, dF, nLine);
    if (cL < 1 || cF < 1 || cL * cF != nLine) GridError(prgfield::FieldAt{kKind, file, 0}, "#LONGITUDE, #LATITUDE");
    nL = cL;
    nF = cF;
}

void gTM_GPT2::ReadData()
{
    std::ifstream in = OpenInput(file);
    if (!in) CantOpen(file);
    std::string line;
    prgfield::FieldAt at{kKind, file, 0};
    if (!prgfield::ReadTextLine(in, line, at)) GridError(at, "READING HEADER");

    std::vector<char> filled(static_cast<std::size_t>(nF * nL), 0);
    double v[NCOL];
    for (long k = 1; k <= nLine; ++k) {
        const bool read = prgfield::ReadTextLine(in, line, at);
        if (!read || !ReadNumbers(line, file, k, v)) LineError(at, read, "READING %ld. DATA LINE", k);

        // Each point goes to the node nearest to its coordinates, once.
        const long row = (nF == 1) ? 0 : std::lround(static_cast<double>((v[0] - minF) / dF));
        const long col = std::lround(static_cast<double>((v[1] - minL) / dL));
        if (row < 0 || row >= nF || col < 0 || col >= nL)
            LineError(at, true, "POINT OF %ld. DATA LINE NOT ON GRID", k);
        char& f = filled[static_cast<std::size_t>(row * nL + col)];
        if (f) LineError(at, true, "POINT OF %ld. DATA LINE TWICE IN GRID", k);
        f = 1;

        auto put = [&](gpt2_grd& g, int first, long double scale) {
            gpt2_grdns::scale = scale;
            for (int t = 0; t < 5; ++t) g.V[t] = v[first + t] * gpt2_grdns::scale;
        };
        put(pG(row, col), 2, 1.0L);
        put(tG(row, col), 7, 1.0L);
        put(qG(row, col), 12, 0.001L);
        put(dtG(row, col), 17, 0.001L);
        hN(row, col) = v[22];
        hH(row, col) = v[23];
        put(aHG(row, col), 24, 0.001L);
        put(aWG(row, col), 29, 0.001L);
    }
}

void gTM_GPT2::SetAtmParams(const flh& pos)
{
    if (!IsGridRead()) ProgramError(PRG, "GPT2 TROPOSPHERE MODEL GRID NOT READ!");

    ptF = rad2deg(pos.GetF());
    ptL = rad2deg(pos.GetL());
    pth = pos.GetH();
    gPt = tropns::GravityFactor(pos.GetF(), pth);

    // Rows: outside the grid the nearest row alone.
    long r1, r2;
    if (ptF < minF) {
        r1 = r2 = 0;
    } else if (ptF >= maxF) {
        r1 = r2 = nF - 1;
    } else {
        r1 = static_cast<long>(std::floor((ptF - minF) / dF));
        if (r1 > nF - 2) r1 = nF - 2;
        r2 = r1 + 1;
    }
    F1 = minF + dF * r1;
    F2 = minF + dF * r2;

    // Columns. A grid that goes round the Earth takes the station longitude
    // modulo 360 degrees; the cell between its last and first column closes
    // the circle. A regional grid uses its edge column for a station beyond
    // it and says so once.
    const bool global = nL * dL >= 360.0L - 0.001L;
    if (global) {
        while (ptL < minL) ptL += 360.0L;
        while (ptL >= minL + 360.0L) ptL -= 360.0L;
    }
    long c1, c2;
    if (ptL >= minL && (ptL < maxL || (!global && ptL <= maxL))) {
        c1 = static_cast<long>(std::floor((ptL - minL) / dL));
        if (c1 > nL - 2) c1 = nL - 2;
        if (c1 < 0) c1 = 0;
        c2 = c1 + 1;
        L1 = minL + dL * c1;
        L2 = minL + dL * c2;
    } else if (global) {
        c1 = nL - 1;
        c2 = 0;
        L1 = minL + dL * c1;
        L2 = L1 + dL;
    } else {
        c1 = c2 = (ptL < minL) ? 0 : nL - 1;
        L1 = L2 = minL + dL * c1;
        if (!warnedLon) {
            warnedLon = true;
            ProgramWarning(PRG, "STATION LONGITUDE OUTSIDE GPT2 GRID - USING ITS NEAREST GRID LONGITUDE!");
        }
    }

    IX[0][0] = r1; IX[0][1] = c1;
    IX[1][0] = r1; IX[1][1] = c2;
    IX[2][0] = r2; IX[2][1] = c2;
    IX[3][0] = r2; IX[3][1] = c1;
}

long double gTM_GPT2::GPT2Interpolate(const long double v[4]) const
{
    const long double w = (L2 == L1) ? 1.0L : SetP(ptL, L1, L2);
    const long double r1 = LinearInterpolate(w, v[0], 1.0L - w, v[1]);
    if (IX[0][0] == IX[3][0]) return r1;
    const long double r2 = LinearInterpolate(w, v[3], 1.0L - w, v[2]);
    const long double q = SetP(ptF, F1, F2);
    return LinearInterpolate(q, r1, 1.0L - q, r2);
}

void gTM_GPT2::GetZenithDelay(gTropDelay& td, const flh& pos, const mjd& epoch)
{
    (void)pos;  // the station of the last set-up
    if (!IsGridRead()) ProgramError(PRG, "GPT2 TROPOSPHERE MODEL GRID NOT READ!");

    const long double t = static_cast<long double>(epoch.GetMJDay()) - 51544.5L;
    const long double cos1 = std::cos(2.0L * PI * t / 365.25L);
    const long double cos2 = std::cos(4.0L * PI * t / 365.25L);
    const long double sin1 = std::sin(2.0L * PI * t / 365.25L);
    const long double sin2 = std::sin(4.0L * PI * t / 365.25L);

    long double p[4], T[4], Q[4], ah[4], aw[4];
    for (int k = 0; k < 4; ++k) {
        const long r = IX[k][0], c = IX[k][1];
        const long double hgt = pth - hN(r, c);  // orthometric height
        const long double redh = hgt - hH(r, c); // height above the grid node
        const long double T0 = tG(r, c).Value(cos1, sin1, cos2, sin2);
        const long double p0 = pG(r, c).Value(cos1, sin1, cos2, sin2);
        Q[k] = qG(r, c).Value(cos1, sin1, cos2, sin2);
        const long double dT = dtG(r, c).Value(cos1, sin1, cos2, sin2);
        T[k] = T0 + dT * redh - 273.15L;
        // Pressure reduced with the virtual temperature (exponential profile).
        const long double Tv = T0 * (1.0L + 0.6077L * Q[k]);
        const long double cc = gMean * dMtr / (Rg * Tv);
        p[k] = p0 * std::exp(-cc * redh) / 100.0L;
        ah[k] = aHG(r, c).Value(cos1, sin1, cos2, sin2);
        aw[k] = aWG(r, c).Value(cos1, sin1, cos2, sin2);
    }

    pS = GPT2Interpolate(p);
    TS = GPT2Interpolate(T);
    const long double q = GPT2Interpolate(Q);
    aH = GPT2Interpolate(ah);
    aW = GPT2Interpolate(aw);
    eS = q * pS / (0.622L + 0.378L * q);

    td.tdry = 0.002277L * pS / gPt;
    td.twet = 0.002277L * (1255.0L / (TS + 273.15L) + 0.05L) * eS / gPt;
}
