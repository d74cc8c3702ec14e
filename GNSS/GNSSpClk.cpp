#include "GNSS/GNSSpClk.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"

namespace {

const char* const kProg = "Quorel";
const long double kNoValue = 999.999L;

// One line without its line end, cut to maxLen characters; false at the end
// of the file.
bool GetLine(std::FILE* f, std::string& s, std::size_t maxLen) {
    if (!prgfield::ReadTextLine(f, s)) return false;
    if (s.size() > maxLen) s.resize(maxLen);
    return true;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The number at the start of the text (leading blanks skipped); false when
// there is none.
bool LeadReal(const std::string& s, long double& v) {
    if (IsBlank(s)) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    v = std::strtold(b, &e);
    return e != b && std::isfinite(v);
}

// The integer at the start of the text; false when there is none.
bool LeadInt(const std::string& s, long& v) {
    const char* b = s.c_str();
    char* e = nullptr;
    v = std::strtol(b, &e, 10);
    return e != b && v > LONG_MIN / 2 && v < LONG_MAX / 2;
}

// Satellite number of a system letter and a number; -1 for a system the
// program does not number or a number outside 0..99.
short SatNumber(char letter, long n) {
    if (n < 0 || n > 99) return -1;
    switch (letter) {
        case 'G': return static_cast<short>(n);
        case 'R': return static_cast<short>(100 + n);
        case 'E': return static_cast<short>(200 + n);
        case 'C': return static_cast<short>(300 + n);
        case 'J': return static_cast<short>(500 + n);
        default: return -1;
    }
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
      col(0) {
    clkfile[0] = '\0';
    satIx.Resize(700, 1, -1);
}

void GNSSpClk::SetFile(const char* path) { CopyFileName(clkfile, path, sizeof clkfile); }

void GNSSpClk::ReadFile() {
    std::FILE* f = std::fopen(clkfile, "rb");
    if (f == nullptr) ProgramError(kProg, std::string("RINEX CLOCK FILE CAN NOT BE OPENED: ") + clkfile);
    ReadFileHeader(f);
    CheckData(f);
    if (nepoch < 4) {
        char txt[160];
        std::snprintf(txt, sizeof txt,
                      "RINEX CLOCK FILE - %ld SATELLITE CLOCK EPOCHS, AT LEAST 4 ARE NEEDED", nepoch);
        ProgramError(kProg, txt);
    }
    epoch.Resize(static_cast<int>(nepoch));
    SatClk.Resize(static_cast<int>(nepoch), nsat, kNoValue);
    std::fclose(f);
    f = std::fopen(clkfile, "rb");
    if (f == nullptr) ProgramError(kProg, std::string("RINEX CLOCK FILE CAN NOT BE OPENED: ") + clkfile);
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
    if (!GetLine(f, s, 98)) ProgramError(kProg, "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER)");
    long double v = 0;
    version = LeadReal(s, v) ? static_cast<float>(v) : 0.0f;
    type = s.size() > 20 ? s[20] : ' ';
    if (type != 'C')
        ProgramError(kProg, "RINEX CLOCK FILE IS NOT IN RINEX CLOCK FORMAT - RINEX TYPE IS NOT 'C'");
    // version 3.04 widens the record name from 4 to 9 characters
    col = version > 3.035f ? 5 : 0;

    long nread = 0;  // identifiers of the satellite list read so far
    for (;;) {
        if (!GetLine(f, s, 98)) ProgramError(kProg, "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER)");
        if (s.find("END OF HEADER") != std::string::npos) break;
        if (s.find("# OF SOLN SATS") != std::string::npos) {
            long n = 0;
            if (!LeadInt(s, n) || n < 0 || n > 999)
                ProgramError(kProg, "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER): # OF SOLN SATS");
            nsat = static_cast<short>(n);
            if (nsat > 0) satList.Resize(nsat, 1, -1);
            nread = 0;
        } else if (s.find("PRN LIST") != std::string::npos) {
            // 15 identifiers of 4 characters: letter, number
            for (int j = 0; j < 15 && nread < nsat; ++j) {
                const std::string id = prgfield::FieldText(s, 4 * j, 4);
                if (IsBlank(id)) break;
                long n = 0;
                if (!prgfield::IntWhole(prgfield::FieldText(id, 1, 3), n))
                    ProgramError(kProg, "RINEX CLOCK FILE - UNSUCCESFUL READING (HEADER): PRN LIST");
                satList(nread++) = SatNumber(id[0], n);
            }
        }
    }
    for (long i = 0; i < nsat; ++i) {
        const short nr = satList(i);
        if (nr >= 0 && nr < 700 && satIx(nr) < 0) satIx(nr) = static_cast<short>(i);
    }
}

void GNSSpClk::CheckData(std::FILE* f) {
    // the records of one epoch stand together: every change of the epoch
    // text starts the next epoch
    nepoch = 0;
    std::string s, prev;
    while (GetLine(f, s, 98)) {
        if (s.compare(0, 2, "AS") != 0) continue;
        const std::string t = prgfield::FieldText(s, 8 + col, 26);
        if (nepoch == 0 || t != prev) ++nepoch;
        prev = t;
    }
}

void GNSSpClk::ReadFileData(std::FILE* f) {
    std::string s;
    for (;;) {
        if (!GetLine(f, s, 98)) ProgramError(kProg, "RINEX CLOCK FILE - UNSUCCESFUL READING (DATA-HEADER)");
        if (s.find("END OF HEADER") != std::string::npos) break;
    }
    long ix = -1;
    long line = 0;
    bool warned = false;
    std::string prev;
    char txt[160];
    while (GetLine(f, s, 98)) {
        ++line;
        if (s.compare(0, 2, "AS") != 0) continue;
        const std::string t = prgfield::FieldText(s, 8 + col, 26);
        if (ix < 0 || t != prev) {
            ++ix;
            if (ix >= nepoch) ProgramError(kProg, "RINEX CLOCK FILE - UNSUCCESFUL READING (DATA)");
            long y = 0, mo = 0, d = 0, h = 0, mi = 0;
            long double sec = 0;
            if (!prgfield::IntWhole(prgfield::FieldText(s, 8 + col, 4), y) || !prgfield::IntWhole(prgfield::FieldText(s, 13 + col, 2), mo) ||
                !prgfield::IntWhole(prgfield::FieldText(s, 16 + col, 2), d) || !prgfield::IntWhole(prgfield::FieldText(s, 19 + col, 2), h) ||
                !prgfield::IntWhole(prgfield::FieldText(s, 22 + col, 2), mi) || !LeadReal(prgfield::FieldText(s, 25 + col, 9), sec) ||
                !ValidCalendarDate(y, mo, d, h, mi, sec)) {
                std::snprintf(txt, sizeof txt,
                              "RINEX CLOCK FILE - UNSUCCESFUL READING (DATA): EPOCH OF RECORD LINE %ld", line);
                ProgramError(kProg, txt);
            }
            epoch(ix) = ymdhms2mjd(ymdhms(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
                                          static_cast<int>(h), static_cast<int>(mi), sec));
            if (ix > 0 && !(epoch(ix) - epoch(ix - 1) > 0.0L)) {
                std::snprintf(txt, sizeof txt,
                              "RINEX CLOCK FILE - EPOCHS DO NOT INCREASE (RECORD LINE %ld)", line);
                ProgramError(kProg, txt);
            }
            prev = t;
        }
        long n = 0;
        const char letter = s.size() > 3 ? s[3] : ' ';
        if (!LeadInt(prgfield::FieldText(s, 4, 2 + col), n)) {
            std::snprintf(txt, sizeof txt,
                          "RINEX CLOCK FILE - UNSUCCESFUL READING (DATA): SATELLITE OF RECORD LINE %ld", line);
            ProgramError(kProg, txt);
        }
        const short nr = SatNumber(letter, n);
        if (nr < 0) continue;  // a system without satellite numbers
        const short c = satIx(nr);
        if (c < 0) {
            if (!warned)
                ProgramWarning(kProg, "RINEX CLOCK FILE - SATELLITES NOT IN THE HEADER LIST ARE SKIPPED");
            warned = true;
            continue;
        }
        long double bias = 0;
        if (!prgfield::RealWhole(prgfield::FieldText(s, 40 + col, 19), bias)) {
            std::snprintf(txt, sizeof txt,
                          "RINEX CLOCK FILE - UNSUCCESFUL READING (DATA): CLOCK OF RECORD LINE %ld", line);
            ProgramError(kProg, txt);
        }
        SatClk(ix, c) = bias;
    }
}

void GNSSpClk::SetEpochIndex(const mjd& reph) {
    if (nepoch < 1 || epoch.Length() < nepoch) {  // nothing read
        EpochIx = 0;
        return;
    }
    if (reph < epoch(0)) {
        EpochIx = 0;
        if (epoch(0) - reph > 300.0L)
            ProgramWarning(kProg, "RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<-300s)");
        return;
    }
    if (reph > epoch(nepoch - 1)) {
        EpochIx = nepoch - 2;
        if (reph - epoch(nepoch - 1) > 300.0L)
            ProgramWarning(kProg, "RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>300s)");
        return;
    }
    for (long i = 0; i < nepoch - 1; ++i)
        if (epoch(i) <= reph && reph < epoch(i + 1)) {
            EpochIx = i;
            return;
        }
    EpochIx = nepoch - 1;
}

void GNSSpClk::SetEpochIndex(const mjd& reph, long EpochIxOld) {
    if (nepoch < 1 || epoch.Length() < nepoch) {  // nothing read
        EpochIx = 0;
        return;
    }
    if (reph < epoch(0)) {
        EpochIx = 0;
        if (epoch(0) - reph > 300.0L)
            ProgramWarning(kProg, "RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<-300s)");
        return;
    }
    if (reph > epoch(nepoch - 1)) {
        EpochIx = nepoch - 1;
        if (reph - epoch(nepoch - 1) > 300.0L)
            ProgramWarning(kProg, "RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>300s)");
        return;
    }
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

    // window of four epochs around EpochIx
    long w0;
    if (EpochIx <= 0)
        w0 = 0;
    else if (EpochIx < nepoch - 4)
        w0 = EpochIx - 1;
    else
        w0 = nepoch - 4;
    for (int k = 0; k < 4; ++k) {
        IxI[k] = w0 + k;
        if (SatClk(IxI[k], c) > 999.0L) return;  // missing value
    }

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
        sum += num / (equal ? Lfact[k] : den) * SatClk(IxI[k], c);
    }
    dt = sum;
    DTisOK = true;
}
