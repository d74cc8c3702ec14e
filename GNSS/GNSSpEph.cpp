#include "GNSS/GNSSpEph.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GNSS/GNSSconst.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"

namespace {

using prgfield::FieldError;

const char* const kProg = "Quorel";

// Ends the run naming the file and the line of at: the text of fmt, a
// printf format of at most two longs.
[[noreturn]] void Fail(const prgfield::FieldAt& at, const char* fmt, long a = 0, long b = 0) {
    char txt[200];
    std::snprintf(txt, sizeof txt, fmt, a, b);
    prgfield::ReaderError(at, txt);
}

// The same for a fault of the whole file.
[[noreturn]] void FailFile(const prgfield::FieldAt& at, const char* fmt, long a = 0, long b = 0) {
    Fail(prgfield::FieldAt{at.kind, at.file, 0}, fmt, a, b);
}

// Satellite id of three characters (letter, tens digit or blank, units
// digit): number in nr (-1 for another system) and a key unique per id
// (0 .. 25599). False when the digits are not digits or give 0.
bool ParseSatId(const std::string& id3, short& nr, int& key) {
    if (id3.size() < 3) return false;
    const char l = id3[0], t = id3[1], u = id3[2];
    if (!(t == ' ' || (t >= '0' && t <= '9')) || !(u >= '0' && u <= '9')) return false;
    const int n = (t == ' ' ? 0 : t - '0') * 10 + (u - '0');
    if (n == 0) return false;
    const int off = l == ' ' ? 0 : SystemOffset(l);  // a blank letter: old GPS-only files
    nr = static_cast<short>(off < 0 ? -1 : off + n);
    const unsigned char lk = static_cast<unsigned char>(l == ' ' ? 'G' : l);
    key = lk * 100 + n;
    return true;
}

// Missing position: all three components (almost) zero.
bool Missing(const xyzt& p) { return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) < 1.0L; }

// Missing clock: the format's 999999.999999 [us], allowing for its rounding.
bool NoClock(long double us) { return std::fabs(us - 999999.0L) < 2.0L; }

// Geocentric radius of a plausible satellite position [km]: well above the
// Earth's surface, well inside the Moon's orbit (GNSS orbits lie between
// 20,000 and 46,000 km).
const long double kMinRadiusKm = 6500.0L;
const long double kMaxRadiusKm = 100000.0L;
// Largest Earth-fixed speed of a satellite on a bound orbit between these
// radii [m/s]: the escape speed sqrt(2 GM / r) plus the frame's rotation
// omega r, at most 11.6 km/s (at 6,500 km).
const long double kMaxSpeed = 12000.0L;
const long double kGM = 3.986004418e14L;       // geocentric gravitational constant [m^3/s^2]
const long double kOmega = 7.2921151467e-5L;   // Earth rotation [rad/s]
// Largest satellite clock offset [us]: the broadcast clock terms of every
// system stay within 0.0625 s.
const long double kMaxClockUs = 100000.0L;
const long double kNoClockUs = 999999.999999L;  // the format's missing clock
const long double kHuge = 1e300L;               // no limit but finiteness

// Largest acceleration [m/s^2] of a satellite on a bound orbit at radius r
// [m] in the Earth-fixed frame: gravity GM / r^2, centrifugal omega^2 r and
// Coriolis 2 omega v, v at most the escape speed plus omega r.
long double MaxAcceleration(long double r) {
    const long double v = std::sqrt(2.0L * kGM / r) + kOmega * r;
    return kGM / (r * r) + kOmega * kOmega * r + 2.0L * kOmega * v;
}

// Largest k-th derivative [m/s^k] (k = 1, 2, 4) of an orbit whose radius
// lies between rMin and rMax [m] in the Earth-fixed frame. k = 1: the speed
// limit; k = 2: twice the largest acceleration at rMin (for the radius
// between the positions); k = 4: the fourth derivative of a circular orbit,
// at most r (n + omega)^4 with the mean motion n = sqrt(GM / r^3), five
// times at rMin and rMax for eccentric orbits (GNSS orbits reach a third).
long double OrbitBound(int k, long double rMin, long double rMax) {
    if (k == 1) return kMaxSpeed;
    if (k == 2) return 2.0L * MaxAcceleration(rMin);
    const long double w = std::sqrt(kGM / (rMin * rMin * rMin)) + kOmega;
    return 5.0L * rMax * w * w * w * w;
}

// Whether the positions p[0..k] at the epochs t[0..k] [s] (k <= 4) leave
// the orbit bound: k! times their k-th divided difference equals the k-th
// derivative at some epoch between them (componentwise, and for the length
// through the Peano kernel, which is positive). The rounding and noise of
// the positions (kNoise each) are allowed for.
bool OffOrbit(const xyzt* const p[], const long double t[], int k) {
    const long double kNoise = 0.1L;  // [m]
    long double f[5][3];
    long double rMin = p[0]->GetLength(), rMax = rMin, noise = 0.0L, fact = 1.0L;
    for (int m = 0; m <= k; ++m) {
        f[m][0] = p[m]->x;
        f[m][1] = p[m]->y;
        f[m][2] = p[m]->z;
        rMin = std::min(rMin, p[m]->GetLength());
        rMax = std::max(rMax, p[m]->GetLength());
        long double w = 1.0L;
        for (int j = 0; j <= k; ++j)
            if (j != m) w *= t[m] - t[j];
        noise += kNoise / std::fabs(w);
    }
    for (int m = 2; m <= k; ++m) fact *= m;
    for (int lvl = 1; lvl <= k; ++lvl)
        for (int m = 0; m + lvl <= k; ++m)
            for (int c = 0; c < 3; ++c) f[m][c] = (f[m + 1][c] - f[m][c]) / (t[m + lvl] - t[m]);
    const long double d = fact * std::sqrt(f[0][0] * f[0][0] + f[0][1] * f[0][1] + f[0][2] * f[0][2]);
    return d > OrbitBound(k, rMin, rMax) + fact * noise;
}

// Number of the 14-column field from col of a record line; false when the
// line ends before the field. A line that ends inside it, or a field that
// holds anything but one finite number, ends the run.
bool RecordValue(const std::string& s, std::size_t col, const prgfield::FieldAt& at, const std::string& field,
                 long double& v) {
    if (s.size() <= col || prgfield::IsBlankText(prgfield::FieldText(s, col, 14))) return false;
    if (s.size() < col + 14) FieldError(at, field, "LINE ENDS INSIDE THE FIELD");
    v = prgfield::RealField(s, col, col + 14, -kHuge, kHuge, at, field);
    return true;
}

const char* const kOnce = ", LEFT OUT (NO FURTHER WARNING FOR THIS SATELLITE)";

// The file can't be opened (a FIFO, a socket or a directory is not opened).
[[noreturn]] void CantOpen(const char* sp3file) {
    ProgramError(kProg, std::string("SP3 FILE CAN NOT BE OPENED: ") + sp3file + NotRegularWords(sp3file));
}

}  // namespace

// State of the record checks while reading.
struct GNSSpEph::Tracks {
    Tracks(const matrix<short>& satList, long nsat, long nepoch);
    std::vector<long> posOf;        // list position of every satellite number (0 .. 599)
    std::vector<char> seen;         // satellite already read in this epoch
    std::vector<long> line;         // line of every record (0: none)
    std::vector<char> leftOut;      // position of every record left out with its own warning
    std::vector<Given> clock;       // clock of every record: given, missing or out of range
    std::vector<long> epochLine;    // line of every epoch
    std::vector<std::string> ids;   // satellite id text of every list position ("" before its first record)
};

GNSSpEph::Tracks::Tracks(const matrix<short>& satList, long nsat, long nepoch)
    : posOf(600, -1),
      seen(nsat, 0),
      line(static_cast<std::size_t>(nepoch) * nsat, 0),
      leftOut(static_cast<std::size_t>(nepoch) * nsat, 0),
      clock(static_cast<std::size_t>(nepoch) * nsat, Given::None),
      epochLine(static_cast<std::size_t>(nepoch), 0),
      ids(nsat) {
    for (long k = 0; k < nsat; ++k)
        if (satList(k) >= 0 && satList(k) < 600) posOf[satList(k)] = k;
}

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
      nEpochLines(0),
      nPosLines(0),
      lineNo(0) {
    sp3file[0] = '\0';
}

void GNSSpEph::SetFile(const char* path) { CopyFileName(sp3file, path, sizeof sp3file); }

bool GNSSpEph::NextLine(std::FILE* f, std::string& s) {
    prgfield::FieldAt at = At();
    if (!prgfield::ReadTextLine(f, s, at)) return false;
    lineNo = at.line;
    return true;
}

void GNSSpEph::ReadFile() {
    prgfield::ReadingFile reading("SP3 FILE", sp3file);
    CountSomeLines();
    std::FILE* f = OpenInputFile(sp3file, "rb");
    if (f == nullptr) CantOpen(sp3file);
    lineNo = 0;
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
    nPosLines = 0;
    std::FILE* f = OpenInputFile(sp3file, "rb");
    if (f == nullptr) CantOpen(sp3file);
    std::string s;
    bool epochFound = false;
    lineNo = 0;
    while (NextLine(f, s)) {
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
            if (!s.empty() && s[0] == 'P') ++nPosLines;
        }
    }
    std::fclose(f);
    if (!epochFound) FailFile(At(), "NO EPOCH LINE ('*') FOUND");
}

// Line 1: version, position/velocity flag, number of epochs; line 2: epoch
// interval and first epoch as modified Julian day and day fraction.
void GNSSpEph::ReadFirstLines(std::FILE* f) {
    std::string s;
    if (!NextLine(f, s)) FailFile(At(), "UNSUCCESFUL READING (HEADER): FIRST LINE");
    if (s.size() < 3 || s[0] != '#') Fail(At(), "UNSUCCESFUL READING (HEADER): FIRST LINE");
    version = s[1];
    flag = s[2];
    nepoch = prgfield::IntField(s, 32, 39, 1, LONG_MAX / 4, At(), "NUMBER OF EPOCHS");

    if (!NextLine(f, s)) FailFile(At(), "UNSUCCESFUL READING (HEADER): SECOND LINE");
    if (s.compare(0, 2, "##") != 0) Fail(At(), "UNSUCCESFUL READING (HEADER): SECOND LINE");
    interval = prgfield::RealField(s, 23, 38, -kHuge, kHuge, At(), "EPOCH INTERVAL");
    if (!(interval > 0.0L)) Fail(At(), "EPOCH INTERVAL IS NOT POSITIVE");
    prgfield::RealField(s, 23, 38, 0.001L, 86400.0L, At(), "EPOCH INTERVAL");
    const long day = prgfield::IntField(s, 38, 44, 0, 199999, At(), "MODIFIED JULIAN DAY");
    const long double frac =
        prgfield::RealField(s, 44, 60, 0.0L, std::nextafter(1.0L, 0.0L), At(), "FRACTIONAL DAY");
    StartEpoch.Set(day, frac * 86400.0L);
}

void GNSSpEph::ReadFileHeader(std::FILE* f) {
    std::string s;
    ReadFirstLines(f);
    // The number of epochs stands on the first line.
    if (nepoch < 2 * nPtsPos)
        Fail(prgfield::FieldAt{At().kind, sp3file, 1},
             "%ld EPOCHS CAN NOT FILL THE INTERPOLATION WINDOW OF %ld EPOCHS", nepoch, 2 * nPtsPos);
    if (nEpochLines < nepoch)
        FailFile(At(), "FEWER EPOCHS (%ld) THAN ANNOUNCED IN THE HEADER (%ld)", nEpochLines, nepoch);
    if (nEpochLines > nepoch)
        FailFile(At(), "MORE EPOCHS (%ld) THAN ANNOUNCED IN THE HEADER (%ld)", nEpochLines, nepoch);

    // satellite list, accuracy lines, bases of the accuracy exponents,
    // remaining header lines up to the first epoch line
    long satLine = 0, sigLine = 0;
    bool basesRead = false;
    std::vector<int> keys;
    for (;;) {
        const int c = std::fgetc(f);
        if (c == EOF) FailFile(At(), "UNSUCCESFUL READING (HEADER)");
        std::ungetc(c, f);
        if (c == '*') break;
        NextLine(f, s);
        if (s.size() > 510) s.resize(510);
        if (s.size() >= 2 && s[0] == '+' && s[1] == ' ') {
            if (satLine == 0) {
                nsat = static_cast<short>(prgfield::IntField(s, 2, 6, 1, std::min<long>(17 * nSatListLines, SHRT_MAX),
                                                             At(), "NUMBER OF SATELLITES"));
                if (static_cast<long>(nepoch) * nsat > INT_MAX)
                    Fail(At(), "TOO MANY RECORDS");
                CheckRecordCount();
                satList.Resize(nsat, 1, 0);
                satListSig.Resize(nsat, 1, 0);
            }
            for (long j = 0; j < 17; ++j) {
                const long k = 17 * satLine + j;
                if (k >= nsat) break;
                short nr = 0;
                int key = 0;
                const std::string field = "SATELLITE " + std::to_string(k + 1) + " OF THE LIST";
                if (!ParseSatId(prgfield::FieldText(s, 9 + 3 * j, 3), nr, key))
                    FieldError(At(), field, "NOT A SATELLITE", s, 9 + 3 * j, 12 + 3 * j);
                for (int kk : keys)
                    if (kk == key) FieldError(At(), field, "LISTED TWICE", s, 9 + 3 * j, 12 + 3 * j);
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
        FailFile(At(), "UNSUCCESFUL READING (HEADER): SATELLITE LIST");
}

// The tables hold a record for every epoch and listed satellite; a record
// left out stays a missing position, but a header that announces more than
// twice the position records of the file is refused before they are sized.
void GNSSpEph::CheckRecordCount() const {
    const long announced = static_cast<long>(nepoch) * nsat;
    if (2 * nPosLines >= announced) return;
    char txt[200];
    std::snprintf(txt, sizeof txt,
                  "FEWER POSITION RECORDS (%ld) THAN HALF OF THE %ld ANNOUNCED IN THE HEADER (%ld EPOCHS x %d "
                  "SATELLITES)",
                  nPosLines, announced, nepoch, static_cast<int>(nsat));
    prgfield::ReaderError(At(), txt);
}

void GNSSpEph::ReadFileData(std::FILE* f) {
    Tracks tr(satList, nsat, nepoch);
    std::string s;
    long i = -1;
    mjd next = StartEpoch;
    while (NextLine(f, s)) {
        if (s.size() > 114) s.resize(114);
        if (s.compare(0, 3, "EOF") == 0) break;
        if (!s.empty() && s[0] == '*') {
            ++i;
            if (i >= nepoch) Fail(At(), "MORE EPOCHS THAN ANNOUNCED IN THE HEADER (%ld)", nepoch);
            ReadEpochLine(s, i, next);
            tr.epochLine[i] = lineNo;
            for (auto& c : tr.seen) c = 0;
            continue;
        }
        if (s.empty() || s[0] != 'P' || i < 0) continue;  // velocity, correlation and other lines
        ReadRecord(s, i, tr);
    }
    if (i + 1 < nepoch)
        FailFile(At(), "FEWER EPOCHS (%ld) THAN ANNOUNCED IN THE HEADER (%ld)", i + 1, nepoch);
    WarnMissing(tr);
    for (long j = 0; j < nsat; ++j) CheckOrbit(j, tr);
}

void GNSSpEph::ReadEpochLine(const std::string& s, long i, mjd& next) {
    long y = 0, mo = 0, d = 0, h = 0, mi = 0;
    long double sec = 0;
    if (!prgfield::IntWhole(prgfield::FieldText(s, 3, 4), y) || !prgfield::IntWhole(prgfield::FieldText(s, 7, 3), mo) ||
        !prgfield::IntWhole(prgfield::FieldText(s, 10, 3), d) || !prgfield::IntWhole(prgfield::FieldText(s, 13, 3), h) ||
        !prgfield::IntWhole(prgfield::FieldText(s, 16, 3), mi) || !prgfield::RealWhole(prgfield::FieldText(s, 19, 12), sec) ||
        !ValidCalendarDate(y, mo, d, h, mi, sec))
        FieldError(At(), "EPOCH", "NOT A VALID DATE", s, 1, 31);
    const mjd te = ymdhms2mjd(ymdhms(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
                                     static_cast<int>(h), static_cast<int>(mi), sec));
    if (std::fabs(te - next) > 1e-4L)
        Fail(At(), "EPOCH LINE %ld IS NOT FIRST EPOCH + %ld INTERVALS", i + 1, i);
    epoch(i) = next;
    next += interval;
    StartEpoch = next;
}

void GNSSpEph::ReadRecord(const std::string& s, long i, Tracks& tr) {
    short nr = 0;
    int key = 0;
    const std::string id = prgfield::FieldText(s, 1, 3);
    if (!ParseSatId(id, nr, key)) FieldError(At(), "SATELLITE", "NOT A SATELLITE", s, 1, 4);
    if (nr < 0) return;  // a system without satellite numbers: never asked for
    const long j = nr < 600 ? tr.posOf[nr] : -1;
    if (j < 0) FieldError(At(), "SATELLITE", "NOT IN THE HEADER LIST", s, 1, 4);
    if (tr.seen[j]) FieldError(At(), "SATELLITE", "TWICE IN THE EPOCH", s, 1, 4);
    tr.seen[j] = 1;
    tr.ids[j] = id;

    // x, y, z [km] and clock [us]
    long double x = 0, yv = 0, z = 0;
    if (!RecordValue(s, 4, At(), "X OF " + id, x)) FieldError(At(), "X OF " + id, "NOT A NUMBER", s, 4, 18);
    if (!RecordValue(s, 18, At(), "Y OF " + id, yv)) FieldError(At(), "Y OF " + id, "NOT A NUMBER", s, 18, 32);
    if (!RecordValue(s, 32, At(), "Z OF " + id, z)) FieldError(At(), "Z OF " + id, "NOT A NUMBER", s, 32, 46);
    // a clock left blank is missing; one out of range is left out
    long double clk = kNoClockUs;
    RecordValue(s, 46, At(), "CLOCK OF " + id, clk);
    const long ix = j + i * nsat;
    tr.clock[ix] = NoClock(clk) ? Given::Missing : std::fabs(clk) > kMaxClockUs ? Given::OutOfRange : Given::Value;
    if (tr.clock[ix] == Given::OutOfRange) clk = kNoClockUs;
    sat(ix) = nr;
    tr.line[ix] = lineNo;
    xyzt& p = sPos(ix);
    p.x = x * 1000.0L;
    p.y = yv * 1000.0L;
    p.z = z * 1000.0L;
    p.dt = clk * 1e-6L;
    if (s.size() > 60) {
        xyzt& sg = sPosSig(ix);
        if (NoClock(clk)) {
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
    if (Missing(p)) return;
    const long double r = std::sqrt(x * x + yv * yv + z * z);
    if (!(r >= kMinRadiusKm && r <= kMaxRadiusKm)) {
        char txt[120];
        std::snprintf(txt, sizeof txt, "RADIUS OF %.6Lg KM OUT OF RANGE, LEFT OUT", r);
        prgfield::FieldWarning(At(), "POSITION OF " + id, txt);
        p.Set(0.0L, 0.0L, 0.0L, p.dt);
        tr.leftOut[ix] = 1;
    }
}

// Positions and clocks that the file lacks: a position of a record written
// all zero or of no record, a clock written 999999.999999 or blank; and
// clocks out of range. Positions the reader left out have warnings of their
// own.
void GNSSpEph::WarnMissing(const Tracks& tr) const {
    WarnLacking("POSITION", [&](long ix) {
        if (tr.leftOut[ix]) return Given::None;
        return Missing(sPos(ix)) ? Given::Missing : Given::Value;
    }, tr);
    WarnLacking("CLOCK", [&](long ix) { return tr.clock[ix]; }, tr);
}

// The epochs at which every satellite that given judges lacks the value (a
// product's last epoch without clocks, say) are said in one warning; then
// each satellite of a numbered system that lacks it at another epoch, or
// has it out of range, at the first such epoch.
void GNSSpEph::WarnLacking(const char* what, const std::function<Given(long)>& given, const Tracks& tr) const {
    const std::vector<char> none = EpochsWithout(what, given, tr);
    for (long j = 0; j < nsat; ++j) {
        if (satList(j) < 0) continue;
        for (long i = 0; i < nepoch; ++i) {
            const long ix = j + i * nsat;
            const Given g = given(ix);
            if (none[static_cast<std::size_t>(i)] || g == Given::None || g == Given::Value) continue;
            const std::string id = tr.ids[j].empty() ? SatelliteText(satList(j)) : tr.ids[j];
            const std::string problem = g == Given::Missing ? "MISSING AT " + EpochText(epoch(i)) : "OUT OF RANGE";
            prgfield::FieldWarning(prgfield::FieldAt{"SP3 FILE", sp3file, tr.line[ix]}, std::string(what) + " OF " + id,
                                   problem + kOnce);
            break;
        }
    }
}

// Flags of the epochs at which every judged satellite lacks the value,
// said in one warning for the file.
std::vector<char> GNSSpEph::EpochsWithout(const char* what, const std::function<Given(long)>& given,
                                          const Tracks& tr) const {
    std::vector<char> none(static_cast<std::size_t>(nepoch), 0);
    long first = -1, last = -1, count = 0;
    for (long i = 0; i < nepoch; ++i) {
        long judged = 0, lacking = 0;
        for (long j = 0; j < nsat; ++j) {
            if (satList(j) < 0) continue;
            const Given g = given(j + i * nsat);
            judged += g != Given::None;
            lacking += g == Given::Missing;
        }
        if (judged == 0 || lacking < judged) continue;
        none[static_cast<std::size_t>(i)] = 1;
        if (first < 0) first = i;
        last = i;
        ++count;
    }
    if (count > 0) {
        const std::string when = count == 1 ? EpochText(epoch(first))
                                            : std::to_string(count) + " EPOCHS FROM " + EpochText(epoch(first)) +
                                                  " TO " + EpochText(epoch(last));
        prgfield::FieldWarning(prgfield::FieldAt{"SP3 FILE", sp3file, tr.epochLine[first]}, std::string(what) + "S",
                               "MISSING FOR EVERY SATELLITE AT " + when + ", LEFT OUT");
    }
    return none;
}

// Leaves out the positions of list position j that no orbit joins: every
// two, three and five consecutive positions whose first, second and fourth
// derivatives exceed the orbit bounds are left out together. One warning
// for every run of positions left out.
void GNSSpEph::CheckOrbit(long j, const Tracks& tr) {
    std::vector<long> ep;  // epochs with a position
    for (long i = 0; i < nepoch; ++i)
        if (!Missing(sPos(j + i * nsat))) ep.push_back(i);
    const std::size_t n = ep.size();
    std::vector<char> out(n, 0);
    const xyzt* p[5];
    long double t[5];
    for (int k : {1, 2, 4}) {
        for (std::size_t s = 0; s + k < n; ++s) {
            for (int m = 0; m <= k; ++m) {
                p[m] = &sPos(j + ep[s + m] * nsat);
                t[m] = ep[s + m] * interval;
            }
            if (OffOrbit(p, t, k))
                for (int m = 0; m <= k; ++m) out[s + m] = 1;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!out[k]) continue;
        std::size_t e = k;
        while (e + 1 < n && out[e + 1]) ++e;
        char txt[160];
        std::snprintf(txt, sizeof txt, "NOT ON ONE ORBIT WITH ITS NEIGHBOURS: %ld POSITIONS TO LINE %ld LEFT OUT",
                      static_cast<long>(e - k + 1), tr.line[j + ep[e] * nsat]);
        prgfield::FieldWarning(prgfield::FieldAt{"SP3 FILE", sp3file, tr.line[j + ep[k] * nsat]},
                               "POSITION OF " + tr.ids[j], txt);
        for (std::size_t m = k; m <= e; ++m) {
            xyzt& q = sPos(j + ep[m] * nsat);
            q.Set(0.0L, 0.0L, 0.0L, q.dt);
        }
        k = e;
    }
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

bool GNSSpEph::Serves(const mjd& t) const {
    if (nepoch <= 0 || epoch.Length() < nepoch) return false;
    return !(epoch(0) - t > kOutside || t - epoch(nepoch - 1) > kOutside);
}

mjd GNSSpEph::FirstTransmission(const mjd& ephCalc) {
    mjd t = ephCalc;
    t += kStartDelay;
    return t;
}

bool GNSSpEph::ServesReception(const mjd& ephCalc) const { return Serves(FirstTransmission(ephCalc)); }

// Every orbit of every epoch asks: the warning is said once per satellite.
bool GNSSpEph::CheckInterval(unsigned short sati, const mjd& t, const mjd& shown) {
    if (nepoch <= 0 || epoch.Length() < nepoch) return true;  // nothing read: no warning
    if (Serves(t)) return true;
    PSisOK = DTisOK = false;
    const std::string text = "CALCULATION EPOCH NOT IN EPOCH INTERVAL OF INPUT PRECISE ORBIT FILE!";
    if (warned.First(text + SatelliteText(sati))) ProgramWarning(kProg, text + WarnAt(sati, shown));
    return false;
}

long GNSSpEph::SatIndex(unsigned short sati) const {
    for (long k = 0; k < nsat; ++k)
        if (satList(k) >= 0 && static_cast<unsigned short>(satList(k)) == sati) return k;
    return -1;
}

void GNSSpEph::CalcSatPosition(unsigned short sati, const mjd& t, xyzt& psat, xyzt& vsat) {
    if (!CheckInterval(sati, t, t)) return;
    Interpolate(sati, t, psat, vsat);
}

void GNSSpEph::Interpolate(unsigned short sati, const mjd& t, xyzt& psat, xyzt& vsat) {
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
    // The observation is left out, or served for every pass, by its first
    // transmission epoch: the coverage test of the run asks the same.
    if (!CheckInterval(sati, FirstTransmission(ephCalc), ephCalc)) return -1.0L;
    long double delta = kStartDelay;  // travel time [s]
    long double stop = 1.0L, rho = 0.0L;
    PSisOK = DTisOK = true;
    int pass = 0;
    while (stop > 1e-5L) {
        ephr = ephCalc;
        ephr += delta;
        Interpolate(sati, ephr, p0, v0);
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
            const std::string text = "CalcSatPosition():      TO MANY ITERATIONS: > 10!!";
            if (warned.First(text + SatelliteText(sati))) ProgramWarning(kProg, text + WarnAt(sati, ephCalc));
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
    if (!CheckInterval(sati, ephr, ephCalc)) return -1.0L;
    Interpolate(sati, ephr, p0, v0);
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
