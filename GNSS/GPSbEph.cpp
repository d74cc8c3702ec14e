#include "GNSS/GPSbEph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <vector>

#include "GNSS/Azimut.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const long double kC = 299792458.0L;  // speed of light [m/s]

const double kAny = std::numeric_limits<double>::max();  // any finite value
const double kAngle = 100.0;  // angles [rad]: the message carries +-pi; other writers may add whole turns

// Rules of the record parameters, in column order. The ranges are those the
// GPS and Galileo navigation messages can carry (IS-GPS-200 tables 20-I and
// 20-III, Galileo OS SIS ICD tables 57 and 60), the wider of the two, with a
// margin; sqrt(A) spans the semi-major axes of navigation satellite orbits
// (10,000 to 50,000 km). The status and information fields (CODL2 on) may be
// blank and need only be numbers.
const bEphRead::ParamRule kRule[GPSbEphData::NPAR] = {
    {"A0", -0.1, 0.1, false},              // message: +-0.0625 s
    {"A1", -3e-8, 3e-8, false},            // message: +-1.5e-8 s/s
    {"A2", -1e-14, 1e-14, false},          // message: +-3.6e-15 s/s^2
    {"IODE", -kAny, kAny, false},
    {"CRS", -2000.0, 2000.0, false},       // message: +-1024 m
    {"DN", -3e-8, 3e-8, false},            // message: +-1.2e-8 rad/s
    {"M0", -kAngle, kAngle, false},
    {"CUC", -1e-4, 1e-4, false},           // message: +-6.1e-5 rad
    {"E", 0.0, 0.5, false},                // message: [0, 0.5)
    {"CUS", -1e-4, 1e-4, false},
    {"AS", 3162.2776, 7071.0679, false},   // sqrt(1e7 m) to sqrt(5e7 m)
    {"TOE", 0.0, 604800.0, false},         // seconds of the week
    {"CIC", -1e-4, 1e-4, false},
    {"OMEGA", -kAngle, kAngle, false},
    {"CIS", -1e-4, 1e-4, false},
    {"I0", -kAngle, kAngle, false},
    {"CRC", -2000.0, 2000.0, false},
    {"W", -kAngle, kAngle, false},
    {"OMEGADOT", -1e-5, 1e-5, false},      // message: +-3.0e-6 rad/s
    {"IDOT", -1e-8, 1e-8, false},          // message: +-2.9e-9 rad/s
    {"CODL2", -kAny, kAny, true},
    {"GPSW", -kAny, kAny, true},
    {"L2P", -kAny, kAny, true},
    {"SVACC", -kAny, kAny, true},
    {"SVHEALTH", -kAny, kAny, true},
    {"TGD", -kAny, kAny, true},
    {"IODC", -kAny, kAny, true},
    {"TODD", -kAny, kAny, true}};

}  // namespace

// ---------------------------------------------------------------------------
namespace bEphRead {

long CountRecords(std::istream& in, int linesPerRecord, prgfield::FieldAt at) {
    // A non-blank line begins a record.
    std::string line;
    long n = 0;
    while (prgfield::ReadTextLine(in, line, at)) {
        if (prgfield::IsBlankLine(line)) continue;
        ++n;
        for (int j = 1; j < linesPerRecord; ++j)
            if (!prgfield::ReadTextLine(in, line, at)) break;
    }
    return n;
}

void SortedDistinct(const matrix<short>& sat, matrix<short>& list) {
    std::vector<short> v;
    for (int i = 0; i < sat.NRow(); ++i) v.push_back(sat(i));
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    list.Resize(static_cast<int>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) list(static_cast<long>(i)) = v[i];
}

int ReadField(const std::string& line, std::size_t pos, std::size_t len, long double& v) {
    v = 0;
    const std::string f = prgfield::FieldText(line, pos, len);
    std::size_t i = f.find_first_not_of(" \t");
    if (i == std::string::npos) return FIELD_BLANK;
    const std::size_t end = f.find_last_not_of(" \t") + 1;
    std::string num;
    if (f[i] == '+' || f[i] == '-') num += f[i++];
    std::size_t ndig = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(f[i]))) { num += f[i++]; ++ndig; }
    if (i < end && f[i] == '.') {
        num += f[i++];
        while (i < end && std::isdigit(static_cast<unsigned char>(f[i]))) { num += f[i++]; ++ndig; }
    }
    if (ndig == 0) return FIELD_BAD;
    if (i < end && (f[i] == 'D' || f[i] == 'd' || f[i] == 'E' || f[i] == 'e')) {
        num += 'E';
        ++i;
        if (i < end && (f[i] == '+' || f[i] == '-')) num += f[i++];
        std::size_t nexp = 0;
        while (i < end && std::isdigit(static_cast<unsigned char>(f[i]))) { num += f[i++]; ++nexp; }
        if (nexp == 0) return FIELD_BAD;
    }
    if (i != end) return FIELD_BAD;
    const double d = std::strtod(num.c_str(), nullptr);
    if (!std::isfinite(d)) return FIELD_BAD;
    v = d;
    return FIELD_OK;
}

namespace {

// Next blank-separated item of the line from p on: its text (up to the next
// blank) and the end of its digits (with one decimal point when point is set).
struct Item {
    std::string text;
    const char* end = nullptr;  // just after the digits read
    bool digits = false;        // the item begins with digits only as asked
};

Item NextItem(const char*& p, bool point) {
    while (*p == ' ' || *p == '\t') ++p;
    Item it;
    const char* q = p;
    std::size_t ndig = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) { ++q; ++ndig; }
    if (point && *q == '.') {
        ++q;
        while (std::isdigit(static_cast<unsigned char>(*q))) { ++q; ++ndig; }
    }
    it.end = q;
    // An integer item must end at a blank; the seconds may run into the first field.
    it.digits = ndig > 0 && (point || *q == ' ' || *q == '\t');
    const char* e = p;
    while (*e != '\0' && *e != ' ' && *e != '\t') ++e;
    it.text.assign(p, point && it.digits ? q : e);
    p = it.digits ? q : e;
    return it;
}

}  // namespace

std::string ParameterField(const char* name, std::size_t col) {
    return std::string("PARAMETER ") + name + " (COLUMNS " + std::to_string(col + 1) + "-" +
           std::to_string(col + kParamWidth) + ")";
}

long double CheckedParameter(const std::string& line, std::size_t col, const ParamRule& rule,
                             const prgfield::FieldAt& at) {
    long double v = 0;
    const int st = ReadField(line, col, kParamWidth, v);
    if ((st == FIELD_OK && v >= rule.lo && v <= rule.hi) || (st == FIELD_BLANK && rule.blankOk)) return v;
    prgfield::FieldError(at, ParameterField(rule.name, col),
                         (st == FIELD_OK ? "OUT OF RANGE " : "NOT A NUMBER ") +
                             prgfield::Shown(prgfield::FieldText(line, col, kParamWidth)));
}

FirstLine ReadFirstLine(const std::string& line, int maxSat, const prgfield::FieldAt& at) {
    static const char* const kName[7] = {"SATELLITE NUMBER", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECONDS"};
    const char* b = line.c_str();
    const char* p = b;
    // Six whole numbers, then the seconds.
    Item it[7];
    long item[6] = {0, 0, 0, 0, 0, 0};
    for (int j = 0; j < 7; ++j) {
        it[j] = NextItem(p, j == 6);
        if (!it[j].digits) prgfield::FieldError(at, kName[j], "NOT A NUMBER " + prgfield::Shown(it[j].text));
        // Nine digits at most are kept: more is out of range anyway.
        if (j < 6) item[j] = it[j].text.size() > 9 ? 1000000000L : std::strtol(it[j].text.c_str(), nullptr, 10);
    }

    FirstLine f;
    f.s = std::strtod(it[6].text.c_str(), nullptr);
    f.pstart = static_cast<std::size_t>(it[6].end - b);
    long y = item[1];
    if (y <= 99) y += (y > 79) ? 1900 : 2000;
    const long m = item[2];
    // The items are reported in line order, so the day is tested only with a
    // valid year and month.
    const bool ok[7] = {item[0] >= 1 && item[0] <= maxSat,
                        y >= 1980 && y <= 2199,
                        m >= 1 && m <= 12,
                        ValidCalendarDate(y, m, item[3], 0, 0, 0.0L),
                        item[4] <= 23,
                        item[5] <= 59,
                        f.s < 60.0};
    for (int j = 0; j < 7; ++j)
        if (!ok[j]) prgfield::FieldError(at, kName[j], "OUT OF RANGE " + prgfield::Shown(it[j].text));
    f.sat = static_cast<int>(item[0]);
    f.y = static_cast<int>(y);
    f.m = static_cast<int>(m);
    f.d = static_cast<int>(item[3]);
    f.h = static_cast<int>(item[4]);
    f.mi = static_cast<int>(item[5]);
    return f;
}

long double ColReal(const std::string& line, std::size_t pos, std::size_t len) {
    const std::string f = prgfield::FieldText(line, pos, len);
    return std::strtod(f.c_str(), nullptr);
}

long ColInt(const std::string& line, std::size_t pos, std::size_t len) {
    const std::string f = prgfield::FieldText(line, pos, len);
    return std::strtol(f.c_str(), nullptr, 10);
}

void ColText(const std::string& line, std::size_t pos, std::size_t len, char* out, std::size_t n) {
    std::string f = prgfield::FieldText(line, pos, len);
    const std::size_t b = f.find_first_not_of(" \t");
    if (b == std::string::npos) {
        f.clear();
    } else {
        const std::size_t e = f.find_last_not_of(" \t");
        f = f.substr(b, e - b + 1);
    }
    std::snprintf(out, n, "%s", f.c_str());
}

long double MantExp(const std::string& line, std::size_t mpos, std::size_t mlen, std::size_t epos) {
    return ColReal(line, mpos, mlen) * std::pow(10.0L, static_cast<long double>(ColInt(line, epos, 3)));
}

xyz RotatedReceiver(const xyz& prec, long double delta, long double omega) {
    const long double a = -delta * omega;
    xyz r;
    r.Set(prec.x * std::cos(a) - prec.y * std::sin(a), prec.x * std::sin(a) + prec.y * std::cos(a), prec.z);
    return r;
}

void RecordIndex::Build(const matrix<short>& sat, const matrix<mjd>& mjdo) {
    sats.clear();
    const long n = sat.NRow();
    for (long k = 0; k < n; ++k) {
        const short s = sat(k);
        if (s < 0) continue;  // never asked for: the satellite number is unsigned
        if (static_cast<std::size_t>(s) >= sats.size()) sats.resize(static_cast<std::size_t>(s) + 1);
        sats[static_cast<std::size_t>(s)].rows.push_back(k);
    }
    for (Satellite& s : sats) {
        s.spaced = mjdo.NRow() == n;
        for (std::size_t j = 1; j < s.rows.size() && s.spaced; ++j)
            s.spaced = mjdo(s.rows[j]) - mjdo(s.rows[j - 1]) >= 1.0L;
    }
    built = n;
}

const RecordIndex::Satellite& RecordIndex::Of(unsigned short st) const {
    static const Satellite none;
    // The search compares the record's number as a short.
    const short s = static_cast<short>(st);
    if (s < 0 || static_cast<std::size_t>(s) >= sats.size()) return none;
    return sats[static_cast<std::size_t>(s)];
}

void RecordIndex::Clear() {
    sats.clear();
    built = -1;
}

namespace {

// The search of NearestRecord over rows[first, last).
long Nearest(const matrix<mjd>& mjdo, const std::vector<long>& rows, std::size_t first, std::size_t last,
             const mjd& t0) {
    long best = -1;
    long double dist = 0;
    for (std::size_t j = first; j < last; ++j) {
        const long k = rows[j];
        const long double d = std::fabs(t0 - mjdo(k));
        if (best < 0 || d < dist - 1e-9L || (d <= dist + 1e-9L && (mjdo(k) - mjdo(best)) < -1e-9L)) {
            best = k;
            dist = d;
        }
    }
    return best;
}

}  // namespace

long NearestRecord(const matrix<mjd>& mjdo, const std::vector<long>& rows, const mjd& t0) {
    return Nearest(mjdo, rows, 0, rows.size(), t0);
}

long NearestRecord(const matrix<mjd>& mjdo, const RecordIndex::Satellite& s, const mjd& t0) {
    const std::size_t n = s.rows.size();
    if (!s.spaced || n < 5) return Nearest(mjdo, s.rows, 0, n, t0);
    // With epochs a second or more apart the distances fall by more than the
    // tolerance up to the first epoch after t0 and rise after it: the search
    // over the two rows on each side of it chooses what the whole search does.
    std::size_t lo = 0, hi = n;  // first row after t0 in [lo, hi]
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (t0 - mjdo(s.rows[mid]) < 0.0L)
            hi = mid;
        else
            lo = mid + 1;
    }
    return Nearest(mjdo, s.rows, lo < 2 ? 0 : lo - 2, std::min(n, lo + 2), t0);
}

void OpenError(const char* navig) {
    ProgramError("Quorel", std::string(kKind) + " " + navig + " CAN NOT BE OPENED" + NotRegularWords(navig) + "!");
}

void HeaderError(const char* navig, int status, unsigned long nlines) {
    const prgfield::FieldAt at{kKind, navig, static_cast<long>(nlines)};
    if (status == HEADER_LONG_LINE)
        prgfield::FieldError(at, "HEADER LINE", "LONGER THAN " + std::to_string(MaxHeaderLine) + " CHARACTERS");
    if (status == HEADER_NO_VERSION) NoVersionError(at);
    prgfield::FileError(at, "END OF HEADER NOT FOUND!");
}

float Rinex2Version(const std::string& line, const prgfield::FieldAt& at) {
    static const char* const kField = "RINEX VERSION (COLUMNS 1-9)";
    long double v = 0;
    if (!prgfield::RealWhole(prgfield::FieldText(line, 0, 9), v))
        prgfield::FieldError(at, kField, "NOT A NUMBER", line, 0, 9);
    if (v < 2.0L || v >= 3.0L) prgfield::FieldError(at, kField, "NOT A RINEX 2 VERSION", line, 0, 9);
    return static_cast<float>(v);
}

char NavFileType(const std::string& line) {
    const std::string t = prgfield::FieldText(line, 20, 20);
    const std::size_t b = t.find_first_not_of(" \t");
    return b == std::string::npos ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[b])));
}

void CheckNavFileType(const std::string& line, const prgfield::FieldAt& at, const char* system, bool glonass) {
    const char type = NavFileType(line);
    // A blank field says nothing about the kind: every reader takes it.
    const bool ok = type == ' ' || (glonass ? type == 'G' : (type != 'G' && type != 'O'));
    if (!ok)
        prgfield::FieldError(at, "FILE TYPE (COLUMNS 21-40)",
                             std::string("NOT A ") + system + " NAVIGATION FILE", line, 20, 40);
}

void NoVersionError(const prgfield::FieldAt& at) {
    prgfield::FieldError(at, "RINEX VERSION / TYPE", "NO SUCH LINE BEFORE END OF HEADER");
}

void NoRecordsError(const char* navig) {
    prgfield::FileError(prgfield::FieldAt{kKind, navig, 0}, "HAS NO RECORDS!");
}

}  // namespace bEphRead

// ---------------------------------------------------------------------------
GPSbEphHeader::GPSbEphHeader() : version(0), a0(0), a1(0), T(0), W(0), leaps(0), system("GPS") {
    type[0] = pgm[0] = runby[0] = date[0] = '\0';
    for (int i = 0; i < 4; ++i) alfa[i] = beta[i] = 0;
}

int GPSbEphHeader::Read(std::istream& in, unsigned long& nlines, const char* file) {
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
            bEphRead::CheckNavFileType(line, at, system, false);
            versionRead = true;
            bEphRead::ColText(line, 20, 19, type, sizeof type);
        } else if (line.find("PGM / RUN BY / DATE") != std::string::npos) {
            bEphRead::ColText(line, 0, 20, pgm, sizeof pgm);
            bEphRead::ColText(line, 20, 20, runby, sizeof runby);
            bEphRead::ColText(line, 40, 20, date, sizeof date);
        } else if (line.find("ION ALPHA") != std::string::npos) {
            for (int i = 0; i < 4; ++i) alfa[i] = bEphRead::MantExp(line, 2 + 12 * i, 8, 11 + 12 * i);
        } else if (line.find("ION BETA") != std::string::npos) {
            for (int i = 0; i < 4; ++i) beta[i] = bEphRead::MantExp(line, 2 + 12 * i, 8, 11 + 12 * i);
        } else if (line.find("DELTA-UTC: A0,A1,T,W") != std::string::npos) {
            a0 = bEphRead::MantExp(line, 3, 15, 19);
            a1 = bEphRead::MantExp(line, 22, 15, 38);
            T = bEphRead::ColInt(line, 41, 9);
            W = bEphRead::ColInt(line, 50, 9);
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

void GPSbEphHeader::GLNbEphHeaderWarning(const char* text) {
    std::cout << "\n#### GPSbEphHeader: Warning -> " << text << " ####\n"
              << "     Continuing GPSbEphHeader ... \n";
}

// ---------------------------------------------------------------------------
GPSbEphData::GPSbEphData() : nsatall(0) {}

void GPSbEphData::SetNRecords(unsigned long n) {
    if (n == 0) GPSbEphDataError("NUMBER OF RECORDS not set!");
    nsatall = n;
    const int rows = static_cast<int>(n);
    sat.Resize(rows, 1, 0);
    index.Clear();
    mjdo.Resize(rows, 1);
    data.Resize(rows, NPAR, 0.0L);
}

void GPSbEphData::ReadRecords(std::istream& in, unsigned long firstLine, const char* file) {
    std::string lines[8];
    prgfield::FieldAt src{bEphRead::kKind, file, static_cast<long>(firstLine)};
    unsigned long k = 0;
    prgfield::FieldAt at{bEphRead::kKind, file, 0};
    while (prgfield::ReadTextLine(in, lines[0], src)) {
        if (prgfield::IsBlankLine(lines[0])) continue;
        const unsigned long first = static_cast<unsigned long>(src.line);
        at.line = static_cast<long>(first);
        for (int j = 1; j < 8; ++j)
            if (!prgfield::ReadTextLine(in, lines[j], src))
                prgfield::FieldError(at, "RECORD", "CUT SHORT BY THE END OF THE FILE");
        // The file changed between the counting and the reading pass.
        if (k >= nsatall) prgfield::FieldError(at, "RECORD", "MORE RECORDS THAN COUNTED");

        const bEphRead::FirstLine f = bEphRead::ReadFirstLine(lines[0], 999, at);
        for (int j = 0; j < NPAR; ++j) {
            // Three fields after the epoch on the first line, then four per line from column 3.
            const int ln = (j < 3) ? 0 : 1 + (j - 3) / 4;
            const std::size_t col = (j < 3) ? f.pstart + 19 * j : 3 + 19 * ((j - 3) % 4);
            at.line = static_cast<long>(first + ln);
            data(k, j) = bEphRead::CheckedParameter(lines[ln], col, kRule[j], at);
        }
        sat(k) = static_cast<short>(f.sat);
        mjdo(k) = ymdhms2mjd(ymdhms(f.y, f.m, f.d, f.h, f.mi, f.s));
        ++k;
    }
    if (k == 0) bEphRead::NoRecordsError(file);
    if (k < nsatall) {
        // Keep only the records that were read.
        matrix<short> s2(static_cast<int>(k), 1);
        matrix<mjd> t2(static_cast<int>(k), 1);
        matrix<long double> d2(static_cast<int>(k), NPAR);
        for (unsigned long i = 0; i < k; ++i) {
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

void GPSbEphData::SetSatList() {
    bEphRead::SortedDistinct(sat, satList);
    IndexRecords();
}

void GPSbEphData::IndexRecords() { index.Build(sat, mjdo); }

const std::vector<long>& GPSbEphData::RowsOf(unsigned short st) {
    if (!IsIndexed()) IndexRecords();
    return IndexedRowsOf(st);
}

void GPSbEphData::GPSbEphDataError(const char* text) {
    std::cout << "\n#### GPSbEphData: Error -> " << text << " ####\n"
              << "     Exiting GPSbEphData ... \n";
    std::cout.flush();
    std::exit(1);
}

void GPSbEphData::GPSbEphDataWarning(const char* text) {
    std::cout << "\n#### GPSbEphData: Warning -> " << text << " ####\n"
              << "     Continuing GPSbEphData ... \n";
}

// ---------------------------------------------------------------------------
GPSbEph::GPSbEph()
    : Relativity(0), nsatall(0), GMz(3.986005e14L), OMEGAz(7.2921151467e-5L), RelK(-4.442807633e-10L) {
    navig[0] = '\0';
}

void GPSbEph::SetFile(const char* path) { CopyFileName(navig, path, sizeof navig); }

void GPSbEph::CountNav() {
    std::ifstream in;
    const unsigned long nhead = bEphRead::OpenWithHeader(in, navig, ghead);
    nsatall = bEphRead::CountRecords(in, 8, {bEphRead::kKind, navig, static_cast<long>(nhead)});
}

void GPSbEph::ReadFile() {
    prgfield::ReadingFile reading(bEphRead::kKind, navig);
    CountNav();
    if (nsatall == 0) bEphRead::NoRecordsError(navig);
    gdata.SetNRecords(nsatall);
    std::ifstream in;
    const unsigned long nhead = bEphRead::OpenWithHeader(in, navig, ghead);
    gdata.ReadRecords(in, nhead, navig);
    nsatall = gdata.nsatall;
}

unsigned long GPSbEph::GetDataIndex(unsigned short st, const mjd& t0) {
    if (!gdata.IsIndexed()) gdata.IndexRecords();
    const long best = FindRecord(st, t0);
    if (best < 0) {
        char text[96];
        std::snprintf(text, sizeof text, "SAT: G%02d IS NOT LISTED IN GPS NAVIGATION FILE!!!", static_cast<int>(st));
        GPSbEphError(text);
    }
    return static_cast<unsigned long>(best);
}

void GPSbEph::CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos,
                              long double* tgdout, int w, int izpis) {
    (void)izpis;
    SatPositionOfRecord(st, GetDataIndex(st, tindex), t0, pos, tgdout, w);
}

void GPSbEph::SatPositionOfRecord(unsigned short st, unsigned long k, const mjd& t0, xyzt& pos,
                                  long double* tgdout, int w) {
    long double rel = 0;
    OrbitOfRecord(st, k, t0, t0, pos, rel, tgdout, w, nullptr);
    Relativity = -rel;
}

bool GPSbEph::OrbitOfRecord(unsigned short st, unsigned long k, const mjd& t0, const mjd& tshown, xyzt& pos,
                            long double& rel, long double* tgdout, int w, OrbitNotes* notes) const {
    const matrix<long double>& D = gdata.data;
    const long double sqrtA = D(k, GPSbEphData::AS);
    const long double A = sqrtA * sqrtA;
    const long double e = D(k, GPSbEphData::E);
    if (!(sqrtA > 0) || !(e >= 0 && e < 1)) {
        if (notes != nullptr) return false;
        char text[128];
        std::snprintf(text, sizeof text, "SAT: G%02d ORBIT PARAMETERS NOT VALID (SQRT(A) <= 0 OR E NOT IN [0, 1))!",
                      static_cast<int>(st));
        GPSbEphError(text);
    }

    // Time from the clock reference epoch toc of the record [s].
    const long double tk = t0 - gdata.mjdo(k);
    // IS-GPS-200 20.3.3.4.3: tk lies within half a week (week crossovers
    // accounted for); a record farther from the epoch can't serve it.
    if (!(std::fabs(tk) <= kHalfWeek)) {
        if (notes != nullptr) return false;
        SpanError(st, t0, gdata.mjdo(k), tk);
    }
    if (std::fabs(tk) > 8000.0L) {
        if (notes == nullptr)
            WarnFar(st, tshown);
        else if (notes->nFar++ == 0)
            notes->farEpoch = tshown;
    }
    if (w != 0 && std::fabs(tk) > 7200.0L) {
        if (notes != nullptr) return false;
        const ymdhms c = mjd2ymdhms(t0);
        char text[160];
        std::snprintf(text, sizeof text, "SAT: G%02d [%4d-%02d-%02d %02d:%02d:%04.1lf] -> DT = %5.2lf h PARAMETER TO BIG [>2h]",
                      static_cast<int>(st), c.GetYear(), c.GetMonth(), c.GetDay(), c.GetHour(), c.GetMinute(),
                      static_cast<double>(c.GetSecond()), static_cast<double>(tk / 3600.0L));
        GPSbEphWarning(text);
    }

    // IS-GPS-200 table 20-IV: corrected mean motion n = sqrt(mu / A^3) + dn, mean anomaly Mk = M0 + n tk.
    const long double n = std::sqrt(GMz / A) / A + D(k, GPSbEphData::DN);
    const long double M = D(k, GPSbEphData::M0) + n * tk;

    // Table 20-IV, Kepler's equation Mk = Ek - e sin Ek, solved by fixed-point iteration.
    long double Ek = 0, dE = 1;
    int it = 1;
    while (dE > 1e-14L) {
        const long double En = M + e * std::sin(Ek);
        dE = std::fabs(En - Ek);
        Ek = En;
        ++it;
        if (it > 100) {
            if (notes != nullptr) return false;
            GPSbEphError("TO MANY ITERATIONS (E)");
        }
    }
    const long double sinE = std::sin(Ek);
    const long double cosE = std::cos(Ek);

    // IS-GPS-200 20.3.3.3.3.1: clock polynomial plus relativistic term F e sqrt(A) sin E.
    rel = RelK * e * sqrtA * sinE;
    const long double dt = D(k, GPSbEphData::A0) + D(k, GPSbEphData::A1) * tk + D(k, GPSbEphData::A2) * tk * tk + rel;
    if (tgdout != nullptr) *tgdout = D(k, GPSbEphData::TGD);

    // Table 20-IV, true anomaly vk and argument of latitude PHIk = vk + omega.
    const long double v = Azimuth(0, 0, std::sqrt(1 - e * e) * sinE, cosE - e);
    const long double phi = v + D(k, GPSbEphData::W);

    // Table 20-IV, second harmonic perturbations and corrected u, r, i.
    const long double s2 = std::sin(2 * phi), c2 = std::cos(2 * phi);
    const long double du = D(k, GPSbEphData::CUS) * s2 + D(k, GPSbEphData::CUC) * c2;
    const long double dr = D(k, GPSbEphData::CRS) * s2 + D(k, GPSbEphData::CRC) * c2;
    const long double di = D(k, GPSbEphData::CIS) * s2 + D(k, GPSbEphData::CIC) * c2;
    const long double u = phi + du;
    const long double r = A * (1 - e * cosE) + dr;
    const long double i = D(k, GPSbEphData::I0) + di + D(k, GPSbEphData::IDOT) * tk;

    // Table 20-IV, corrected longitude of the ascending node (time counted from toc).
    const long double Om = D(k, GPSbEphData::OMEGA) + (D(k, GPSbEphData::OMEGADOT) - OMEGAz) * tk -
                           OMEGAz * D(k, GPSbEphData::TOE);

    // Table 20-IV, position in the orbital plane and Earth-fixed coordinates.
    const long double xp = r * std::cos(u), yp = r * std::sin(u);
    const long double cO = std::cos(Om), sO = std::sin(Om), ci = std::cos(i), si = std::sin(i);
    pos.Set(xp * cO - yp * ci * sO, xp * sO + yp * ci * cO, yp * si, dt);
    return true;
}

bool GPSbEph::LightTime(unsigned short sati, unsigned long k, const mjd& eph, const xyz& prec, xyzt& psat,
                        long double* tgd, int w, LightTimeState& lt, OrbitNotes* notes) const {
    long double delta = -0.075L;  // transmission minus reception [s]
    long double stop = 1;
    long double rho = 0;
    int cnt = 0;
    while (stop > 1e-5L) {
        if (!LightTimePass(sati, k, eph, prec, delta, psat, tgd, w, lt, notes)) return false;
        rho = lt.rho;
        stop = std::fabs(delta * kC + rho);
        lt.delta = delta;
        delta = -rho / kC;
        ++cnt;
        if (cnt > 10) {
            if (notes != nullptr) {
                notes->tooMany = true;
                notes->tooManyEpoch = eph;
            } else {
                WarnTooMany(sati, eph);
            }
            break;
        }
    }
    return true;
}

bool GPSbEph::LightTimePass(unsigned short sati, unsigned long k, const mjd& eph, const xyz& prec,
                            long double delta, xyzt& psat, long double* tgd, int w, LightTimeState& lt,
                            OrbitNotes* notes) const {
    lt.ephr = eph;
    lt.ephr += delta;
    if (!OrbitOfRecord(sati, k, lt.ephr, eph, psat, lt.rel, tgd, w, notes)) return false;
    lt.ps = bEphRead::RotatedReceiver(prec, delta, OMEGAz);
    lt.rho = (lt.ps - psat).GetLength();
    return true;
}

long double GPSbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, long double* tgd, int w, int iz) {
    (void)iz;
    LightTimeState lt;
    // Every pass uses the record chosen by tindex.
    const unsigned long k = GetDataIndex(sati, tindex);
    LightTime(sati, k, eph, prec, psat, tgd, w, lt, nullptr);
    ephr = lt.ephr;
    ps = lt.ps;
    Relativity = -lt.rel;
    return lt.rho;
}

long double GPSbEph::RangeAt(const xyz& prec, long double delta, const xyzt& psat) const {
    return (bEphRead::RotatedReceiver(prec, delta, OMEGAz) - psat).GetLength();
}

long GPSbEph::FindRecord(unsigned short st, const mjd& t0) const {
    if (!gdata.IsIndexed()) return -1;
    return bEphRead::NearestRecord(gdata.mjdo, gdata.Indexed(st), t0);
}

void GPSbEph::PrintNotes(unsigned short sati, const OrbitNotes& notes) const {
    if (notes.nFar > 0) WarnFar(sati, notes.farEpoch);
    if (notes.tooMany) WarnTooMany(sati, notes.tooManyEpoch);
}

void GPSbEph::WarnFar(unsigned short st, const mjd& t0) const {
    const std::string text =
        "GPS BROADCAST EPHEMERIS: CALCULATION EPOCH NOT IN VALID INTERVAL (2H) WITH RESPECT TO EPOCHS OF DATA!";
    if (warned.First(text + SatelliteText(st))) ProgramWarning("Quorel", text + WarnAt(st, t0));
}

void GPSbEph::WarnTooMany(unsigned short sati, const mjd& eph) const {
    const std::string text = "GPSbEph::CalcSatPosition():      TO MANY ITERATIONS: > 10!!";
    if (warned.First(text + SatelliteText(sati))) GPSbEphWarning((text + WarnAt(sati, eph)).c_str());
}

long double GPSbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, const gnssobs& P, long double* tgd, int w, int iz) {
    const long double tau = P.obs / kC;
    ephr = eph;
    ephr += -tau;
    CalcSatPosition(sati, ephr, tindex, psat, tgd, w, iz);
    ps = bEphRead::RotatedReceiver(prec, -tau, OMEGAz);
    return (ps - psat).GetLength();
}

void GPSbEph::PrintParameter(const char* pars, long double par) {
    const std::ios_base::fmtflags f = std::cout.flags();
    const std::streamsize p = std::cout.precision();
    std::cout << "GPSbEph:: " << std::setw(10) << pars << ": " << std::setw(30) << std::scientific
              << std::setprecision(15) << par << '\n';
    std::cout.flags(f);
    std::cout.precision(p);
}

void GPSbEph::SpanError(unsigned short st, const mjd& t0, const mjd& rec, long double tk) const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "BROADCAST ORBIT OF %s AT %s: %.0Lf S FROM ITS RECORD OF %s, BEYOND HALF A WEEK (%.0Lf S) - THE "
                  "NAVIGATION FILE DOES NOT COVER THE OBSERVATIONS!",
                  SatelliteText(st).c_str(), EpochText(t0).c_str(), tk, EpochText(rec).c_str(), kHalfWeek);
    prgfield::FileError(prgfield::FieldAt{bEphRead::kKind, navig, 0}, text);
}

void GPSbEph::GPSbEphError(const char* text) {
    std::cout << "\n**** GPSbEph: Error -> " << text << " ****\n"
              << "     Exiting GPSbEph ... \n";
    std::cout.flush();
    std::exit(1);
}

void GPSbEph::GPSbEphWarning(const char* text) {
    std::cout << "\n#### GPSbEph: Warning -> " << text << " ####\n"
              << "     Continuing GPSbEph ... \n";
}
