#include "GNSS/GNSSpClk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"

namespace {

using prgfield::FieldError;

const char* const kProg = "Quorel";
const long double kNoValue = 999.999L;

const std::size_t kMaxLine = 98;     // characters of a line that are read
const long double kMaxBias = 0.1L;   // largest plausible satellite clock bias [s]
const long double kHuge = 1e300L;    // no limit but finiteness

// The number at the start of the text (leading blanks skipped); false when
// there is none.
bool LeadReal(const std::string& s, long double& v) {
    if (prgfield::IsBlankText(s)) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    v = std::strtold(b, &e);
    return e != b && std::isfinite(v);
}

// True for the system letters the program numbers.
bool NumberedSystem(char letter) { return SystemOffset(letter) >= 0; }

// Satellite number of a system letter and a number; -1 for a system the
// program does not number or a number outside 0..99.
short SatNumber(char letter, long n) {
    if (n < 0 || n > 99 || !NumberedSystem(letter)) return -1;
    return static_cast<short>(SystemOffset(letter) + n);
}

// The file ends before its header does.
const char* const kHeaderUnread = "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER)";

// The file can't be opened (a FIFO, a socket or a directory is not opened).
[[noreturn]] void CantOpen(const char* clkfile) {
    ProgramError(kProg, std::string("RINEX CLOCK FILE CAN NOT BE OPENED: ") + clkfile + NotRegularWords(clkfile));
}

}  // namespace

GNSSpClk::GNSSpClk()
    : type(' '),
      version(0),
      nepoch(0),
      nsat(0),
      interval(0),
      intervalUnit(0),
      nPtsInt(2),
      EpochIx(0),
      Lfact{0, 0, 0, 0},
      T{0, 0, 0, 0},
      DX(0),
      IxI{0, 0, 0, 0},
      DTisOK(true),
      col(0),
      lineNo(0),
      outside(0) {
    clkfile[0] = '\0';
    satIx.Resize(700, 1, -1);
}

void GNSSpClk::SetFile(const char* path) { CopyFileName(clkfile, path, sizeof clkfile); }

bool GNSSpClk::NextLine(std::FILE* f, std::string& s) {
    prgfield::FieldAt at = At();
    if (!prgfield::ReadTextLine(f, s, at)) return false;
    if (s.size() > kMaxLine) s.resize(kMaxLine);
    lineNo = at.line;
    return true;
}

void GNSSpClk::ReadFile() {
    prgfield::ReadingFile reading("RINEX CLOCK FILE", clkfile);
    std::FILE* f = OpenInputFile(clkfile, "rb");
    if (f == nullptr) CantOpen(clkfile);
    lineNo = 0;
    ReadFileHeader(f);
    CheckData(f);
    if (nepoch < 4)
        prgfield::FileError(At(), std::to_string(nepoch) + " SATELLITE CLOCK EPOCHS, AT LEAST 4 ARE NEEDED");
    epoch.Resize(static_cast<int>(nepoch));
    clocks.assign(static_cast<std::size_t>(nsat > 0 ? nsat : 0), Series());
    std::fclose(f);
    f = OpenInputFile(clkfile, "rb");
    if (f == nullptr) CantOpen(clkfile);
    lineNo = 0;
    ReadFileData(f);
    std::fclose(f);

    // interval: the smallest spacing of consecutive epochs
    interval = epoch(1) - epoch(0);
    for (long i = 2; i < nepoch; ++i) {
        const long double d = epoch(i) - epoch(i - 1);
        if (d < interval) interval = d;
    }
    intervalUnit = interval / 60.0L;
    const long double u3 = intervalUnit * intervalUnit * intervalUnit;
    Lfact[0] = -6.0L * u3;
    Lfact[1] = 2.0L * u3;
    Lfact[2] = -2.0L * u3;
    Lfact[3] = 6.0L * u3;
}

void GNSSpClk::ReadFileHeader(std::FILE* f) {
    std::string s;
    if (!NextLine(f, s)) prgfield::FileError(At(), kHeaderUnread);
    long double v = 0;
    version = LeadReal(s, v) ? static_cast<float>(v) : 0.0f;
    type = s.size() > 20 ? s[20] : ' ';
    if (type != 'C')
        prgfield::ReaderError(At(), "RINEX CLOCK FILE IS NOT IN RINEX CLOCK FORMAT - RINEX TYPE IS NOT 'C'");
    // version 3.04 widens the record name from 4 to 9 characters
    col = version > 3.035f ? 5 : 0;

    long nread = 0;  // identifiers of the satellite list read so far
    for (;;) {
        if (!NextLine(f, s)) prgfield::FileError(At(), kHeaderUnread);
        if (s.find("END OF HEADER") != std::string::npos) break;
        if (s.find("# OF SOLN SATS") != std::string::npos) {
            nsat = static_cast<short>(prgfield::IntField(s, 0, 6, 0, 999, At(), "# OF SOLN SATS"));
            if (nsat > 0) satList.Resize(nsat, 1, -1);
            nread = 0;
        } else if (s.find("PRN LIST") != std::string::npos) {
            ReadSatelliteList(s, nread);
        }
    }
    for (long i = 0; i < nsat; ++i) {
        const short nr = satList(i);
        if (nr >= 0 && nr < 700 && satIx(nr) < 0) satIx(nr) = static_cast<short>(i);
    }
}

// 15 identifiers of 4 characters (letter, number) of a PRN LIST line; nread
// counts the identifiers read so far.
void GNSSpClk::ReadSatelliteList(const std::string& s, long& nread) {
    for (int j = 0; j < 15 && nread < nsat; ++j) {
        const std::string id = prgfield::FieldText(s, 4 * j, 4);
        if (prgfield::IsBlankText(id)) break;
        // other systems may carry 3-digit numbers (S120); they get no number
        const bool numbered = NumberedSystem(id[0]);
        const long n = prgfield::IntField(s, 4 * j + 1, 4 * j + 4, numbered ? 1 : 0, numbered ? 99 : 999, At(),
                                          "PRN LIST");
        satList(nread++) = SatNumber(id[0], n);
    }
}

void GNSSpClk::CheckData(std::FILE* f) {
    // the records of one epoch stand together: every change of the epoch
    // text starts the next epoch
    nepoch = 0;
    std::string s, prev;
    while (NextLine(f, s)) {
        if (s.compare(0, 2, "AS") != 0) continue;
        const std::string t = prgfield::FieldText(s, 8 + col, 26);
        if (nepoch == 0 || t != prev) ++nepoch;
        prev = t;
    }
}

void GNSSpClk::ReadFileData(std::FILE* f) {
    std::string s;
    for (;;) {
        if (!NextLine(f, s)) prgfield::FileError(At(), "RINEX CLOCK FILE - UNSUCCESFUL READING (DATA-HEADER)");
        if (s.find("END OF HEADER") != std::string::npos) break;
    }
    const long firstRecordLine = lineNo + 1;
    long ix = -1;
    bool warnedList = false;
    std::vector<char> warnedClock(static_cast<std::size_t>(nsat > 0 ? nsat : 0), 0);
    std::string prev;
    while (NextLine(f, s)) {
        if (s.compare(0, 2, "AS") != 0) continue;
        const std::string t = prgfield::FieldText(s, 8 + col, 26);
        if (ix < 0 || t != prev) {
            ++ix;
            if (ix >= nepoch) prgfield::ReaderError(At(), "UNSUCCESFUL READING (DATA)");
            ReadEpoch(s, ix);
            if (ix > 0 && !(epoch(ix) - epoch(ix - 1) > 0.0L))
                prgfield::ReaderError(At(), "EPOCHS DO NOT INCREASE (RECORD LINE " +
                                                std::to_string(lineNo - firstRecordLine + 1) + ")");
            prev = t;
        }
        ReadRecord(s, ix, warnedList, warnedClock);
    }
}

// Epoch ix from the record line s: year, month, day, hour, minute (4, 3, 3,
// 3, 3 columns) and seconds (10 columns).
void GNSSpClk::ReadEpoch(const std::string& s, long ix) {
    long y = 0, mo = 0, d = 0, h = 0, mi = 0;
    long double sec = 0;
    const std::size_t c = 8 + col;
    if (!prgfield::IntWhole(prgfield::FieldText(s, c, 4), y) || !prgfield::IntWhole(prgfield::FieldText(s, c + 4, 3), mo) ||
        !prgfield::IntWhole(prgfield::FieldText(s, c + 7, 3), d) || !prgfield::IntWhole(prgfield::FieldText(s, c + 10, 3), h) ||
        !prgfield::IntWhole(prgfield::FieldText(s, c + 13, 3), mi) || !prgfield::RealWhole(prgfield::FieldText(s, c + 16, 10), sec) ||
        !ValidCalendarDate(y, mo, d, h, mi, sec))
        FieldError(At(), "EPOCH", "NOT A VALID DATE", s, c, c + 26);
    epoch(ix) = ymdhms2mjd(ymdhms(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
                                  static_cast<int>(h), static_cast<int>(mi), sec));
}

// Satellite and clock bias of the AS record s of epoch ix. Records of other
// systems are skipped, those of satellites missing from the header list too
// (one warning); a bias beyond kMaxBias is left out (one warning per satellite).
void GNSSpClk::ReadRecord(const std::string& s, long ix, bool& warnedList, std::vector<char>& warnedClock) {
    const char letter = s.size() > 3 ? s[3] : ' ';
    if (!NumberedSystem(letter)) return;  // a system without satellite numbers
    const long n = prgfield::IntField(s, 4, 7 + col, 1, 99, At(), "SATELLITE");
    const short c = satIx(SatNumber(letter, n));
    if (c < 0) {
        if (!warnedList) ProgramWarning(kProg, "RINEX CLOCK FILE - SATELLITES NOT IN THE HEADER LIST ARE SKIPPED");
        warnedList = true;
        return;
    }
    const long double bias = prgfield::RealField(s, 40 + col, 59 + col, -kHuge, kHuge, At(), "CLOCK BIAS");
    if (std::fabs(bias) > kMaxBias) {
        if (!warnedClock[c])
            prgfield::FieldWarning(At(), "CLOCK BIAS OF " + prgfield::FieldText(s, 3, 3),
                            "OUT OF RANGE, LEFT OUT (NO FURTHER WARNING FOR THIS SATELLITE)");
        warnedClock[c] = 1;
        return;
    }
    // Epochs come in increasing order: a second record of the satellite in
    // the same epoch replaces the first.
    Series& sr = clocks[static_cast<std::size_t>(c)];
    if (!sr.ix.empty() && sr.ix.back() == ix) {
        sr.bias.back() = bias;
    } else {
        sr.ix.push_back(ix);
        sr.bias.push_back(bias);
    }
}

long double GNSSpClk::SatClk(long i, long c) const {
    if (c < 0 || c >= static_cast<long>(clocks.size())) return kNoValue;
    const Series& sr = clocks[static_cast<std::size_t>(c)];
    const auto it = std::lower_bound(sr.ix.begin(), sr.ix.end(), i);
    if (it == sr.ix.end() || *it != i) return kNoValue;
    return sr.bias[static_cast<std::size_t>(it - sr.ix.begin())];
}

bool GNSSpClk::Window(long c, long w0, long double v[4]) const {
    const Series& sr = clocks[static_cast<std::size_t>(c)];
    const auto it = std::lower_bound(sr.ix.begin(), sr.ix.end(), w0);
    std::size_t k = static_cast<std::size_t>(it - sr.ix.begin());
    for (long j = 0; j < 4; ++j, ++k) {
        if (k >= sr.ix.size() || sr.ix[k] != w0 + j) return false;
        v[j] = sr.bias[k];
    }
    return true;
}

bool GNSSpClk::Serves(const mjd& t) const {
    if (nepoch < 1 || epoch.Length() < nepoch) return false;
    return !(epoch(0) - t > kOutside || t - epoch(nepoch - 1) > kOutside);
}

// The end rules of both searches: reph before the first epoch selects index
// 0, after the last epoch afterLast; more than 300 s outside is kept in
// outside and outsideEpoch. False when reph lies within the file.
bool GNSSpClk::EndRules(const mjd& reph, long afterLast) {
    outside = 0;
    if (nepoch < 1 || epoch.Length() < nepoch) {  // nothing read
        EpochIx = 0;
        return true;
    }
    if (reph < epoch(0)) {
        EpochIx = 0;
        if (epoch(0) - reph > kOutside) outside = -1;
    } else if (reph > epoch(nepoch - 1)) {
        EpochIx = afterLast;
        if (reph - epoch(nepoch - 1) > kOutside) outside = 1;
    } else {
        return false;
    }
    if (outside != 0) outsideEpoch = reph;
    return true;
}

void GNSSpClk::SetEpochIndex(const mjd& reph) {
    if (EndRules(reph, nepoch - 2)) return;
    for (long i = 0; i < nepoch - 1; ++i)
        if (epoch(i) <= reph && reph < epoch(i + 1)) {
            EpochIx = i;
            return;
        }
    EpochIx = nepoch - 1;
}

void GNSSpClk::SetEpochIndex(const mjd& reph, long EpochIxOld) {
    if (EndRules(reph, nepoch - 1)) return;
    long i = EpochIxOld;
    if (i < 0) i = 0;
    if (i > nepoch - 1) i = nepoch - 1;
    if (i < nepoch - 1 && epoch(i) <= reph && reph < epoch(i + 1)) {
        EpochIx = i;
        return;
    }
    if (reph < epoch(i)) {
        while (i > 0 && reph < epoch(i)) --i;
    } else {
        while (i < nepoch - 1 && epoch(i + 1) <= reph) ++i;
    }
    EpochIx = i;
}

void GNSSpClk::GetSatelliteClock(const short& prn, const mjd& reph, long double& dt) {
    DTisOK = false;
    if (prn < 0 || prn >= 700 || nepoch < 4) return;
    const short c = satIx(prn);
    if (c < 0) return;
    if (outside != 0) {
        // The static solution sets the index at every epoch of every
        // iteration: the warning is said once per satellite and side.
        const std::string text = std::string("RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL ") +
                                 (outside < 0 ? "(<-300s)" : "(>300s)");
        if (warned.First(text + SatelliteText(prn))) ProgramWarning(kProg, text + WarnAt(prn, outsideEpoch));
        return;  // extrapolated that far the cubic is no clock
    }

    // window of four epochs around EpochIx
    long w0;
    if (EpochIx <= 0)
        w0 = 0;
    else if (EpochIx < nepoch - 4)
        w0 = EpochIx - 1;
    else
        w0 = nepoch - 4;
    long double v[4];
    for (int k = 0; k < 4; ++k) IxI[k] = w0 + k;
    if (!Window(c, w0, v)) return;  // missing value

    // nodes in minutes from the window's first epoch; equally spaced nodes
    // use the stored denominators, a window over a gap its own
    const long double u = intervalUnit;
    long double x[4];
    bool equal = true;
    for (int k = 0; k < 4; ++k) {
        x[k] = (epoch(IxI[k]) - epoch(IxI[0])) / 60.0L;
        if (std::fabs(x[k] - k * u) > 1e-9L) equal = false;
    }
    DX = (reph - epoch(IxI[0])) / 60.0L;
    long double sum = 0.0L;
    for (int k = 0; k < 4; ++k) {
        long double num = 1.0L, den = 1.0L;
        for (int j = 0; j < 4; ++j) {
            if (j == k) continue;
            num *= DX - x[j];
            den *= x[k] - x[j];
        }
        T[k] = num;
        sum += num / (equal ? Lfact[k] : den) * v[k];
    }
    dt = sum;
    DTisOK = true;
}
