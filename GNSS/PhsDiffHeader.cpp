#include "GNSS/PhsDiffHeader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <istream>
#include <ostream>
#include <string>

#include "PROGINC/prgutil.h"

namespace {

const char* const kTypeNames[PhsDiffHeader::NTYPES] = {
    "C1", "P1", "P2", "L1", "L2", "C2", "S1", "S2", "D1", "D2", "C5", "L5", "D5",
    "S5", "C6", "L6", "D6", "S6", "C7", "L7", "D7", "S7", "C8", "L8", "D8", "S8"};

// Header labels in the order in which a line is tested for them.
enum Label { END_HEADER, MARKER_NAME, MARKER_NUMBER, RECEIVER_TYPE, ANTENNA_TYPE,
             ANTENNA_SERIAL, XYZ_POSITION, DELTA_NEU, TYPES_OF_OBS, DIFF_LEVEL, NLABELS };
const char* const kLabels[NLABELS] = {
    "END OF HEADER", "MARKER NAME", "MARKER NUMBER", "RECEIVER TYPE", "ANTENNA TYPE",
    "ANTENNA SERIAL", "XYZ POSITION", "DELTA N/E/U", "# & TYPES OF OBS", "DIFFERENCE LEVEL"};

// Integer from column col of the line, read over at most width characters
// (width < 0: to the first character that can't belong to it); 0 when the
// column lies beyond the line or holds no number. Values beyond the range
// of int are clamped.
long IntAt(const char* line, int len, int col, int width) {
    if (col < 0 || col >= len) return 0;
    char buf[32];
    int n = len - col;
    if (width >= 0 && n > width) n = width;
    if (n > static_cast<int>(sizeof(buf)) - 1) n = static_cast<int>(sizeof(buf)) - 1;
    std::memcpy(buf, line + col, static_cast<std::size_t>(n));
    buf[n] = '\0';
    long v = std::strtol(buf, nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return v;
}

// Real number starting at column col of the line; 0 beyond the line.
double RealAt(const char* line, int len, int col) {
    if (col < 0 || col >= len) return 0.0;
    return std::strtod(line + col, nullptr);
}

// Copies at most n characters of the line from column col (never beyond the
// line) into dst, cut to width characters, and terminates it.
void TextAt(const char* line, int len, int col, long n, char* dst, int width) {
    long avail = (col < len) ? len - col : 0;
    if (n > avail) n = avail;
    if (n > width) n = width;
    if (n < 0) n = 0;
    if (n > 0) std::memcpy(dst, line + col, static_cast<std::size_t>(n));
    dst[n] = '\0';
}

// Base and rover texts of a two-station line.
template <int W>
void ReadPair(const char* line, int len, char (&dst)[2][W]) {
    long n = IntAt(line, len, 17, 3);
    if (n < 0) n = 0;
    TextAt(line, len, 21, n, dst[PhsDiffHeader::BASE], W - 1);
    const int rcol = 21 + static_cast<int>(n);
    long m = IntAt(line, len, rcol, 3);
    if (m < 0) m = 0;
    TextAt(line, len, rcol + 4, m, dst[PhsDiffHeader::ROVER], W - 1);
}

template <int W>
void WritePair(std::ostream& os, const char* label, const char (&src)[2][W]) {
    os << std::left << std::setw(16) << label << std::right << ':';
    for (int k = 0; k < 2; ++k)
        os << std::setw(3) << std::strlen(src[k]) << ' ' << src[k];
    os << '\n';
}

}  // namespace

SdLine ReadSdLine(std::istream& is, char* buf, int size, int& len) {
    len = 0;
    buf[0] = '\0';
    is.getline(buf, size);
    const std::streamsize got = is.gcount();
    if (is.fail()) {
        if (got == 0) return SdLine::END;  // nothing left (a failed stream also ends here)
        return SdLine::TOOLONG;            // size-1 characters stored, no line end reached
    }
    len = static_cast<int>(std::strlen(buf));
    if (len > 0 && buf[len - 1] == '\r') buf[--len] = '\0';
    return SdLine::OK;
}

PhsDiffHeader::PhsDiffHeader()
    : HasObservations(false), IsValid(false), X0(2, 1), Dp(2, 1), nobs(0), diffLevel(1),
      interval(0.0f) {
    for (int k = 0; k < 2; ++k) {
        mname[k][0] = mnumber[k][0] = rectype[k][0] = anttype[k][0] = antserial[k][0] = '\0';
    }
    for (int t = 0; t < NTYPES; ++t) TypeFlag(t) = false;
    iPC1 = iPC3 = iPP3 = iL3 = iL4 = iMW = iPC4 = iPP4 = iLC5 = iCL1 = false;
}

bool& PhsDiffHeader::TypeFlag(int t) {
    bool* const flags[NTYPES] = {&iC1, &iP1, &iP2, &iL1, &iL2, &iC2, &iS1, &iS2, &iD1,
                                 &iD2, &iC5, &iL5, &iD5, &iS5, &iC6, &iL6, &iD6, &iS6,
                                 &iC7, &iL7, &iD7, &iS7, &iC8, &iL8, &iD8, &iS8};
    if (t < 0 || t >= NTYPES) ProgramError("Quorel", "UNKNOWN OBSERVATION TYPE CODE!");
    return *flags[t];
}

const char* PhsDiffHeader::TypeName(int t) {
    return (t >= 0 && t < NTYPES) ? kTypeNames[t] : "??";
}

void PhsDiffHeader::ParseLine(const char* line, int len) {
    int label = NLABELS;
    for (int k = 0; k < NLABELS; ++k) {
        if (std::strstr(line, kLabels[k]) != nullptr) {
            label = k;
            break;
        }
    }
    switch (label) {
        case END_HEADER:
            if (len > 14 && line[14] == '1') HasObservations = true;
            break;
        case MARKER_NAME: ReadPair(line, len, mname); break;
        case MARKER_NUMBER: ReadPair(line, len, mnumber); break;
        case RECEIVER_TYPE: ReadPair(line, len, rectype); break;
        case ANTENNA_TYPE: ReadPair(line, len, anttype); break;
        case ANTENNA_SERIAL: ReadPair(line, len, antserial); break;
        case XYZ_POSITION:
            X0(BASE).Set(RealAt(line, len, 17), RealAt(line, len, 31), RealAt(line, len, 45));
            X0(ROVER).Set(RealAt(line, len, 61), RealAt(line, len, 75), RealAt(line, len, 89));
            break;
        case DELTA_NEU:
            Dp(BASE).Set(RealAt(line, len, 17), RealAt(line, len, 29), RealAt(line, len, 41));
            Dp(ROVER).Set(RealAt(line, len, 53), RealAt(line, len, 65), RealAt(line, len, 77));
            break;
        case TYPES_OF_OBS: {
            const long n = IntAt(line, len, 17, -1);
            // Type k stands in columns 21+3k .. 23+3k; all of them on this line.
            if (n < 0 || (n > 0 && 21 + 3 * n > len)) {
                const std::string msg =
                    "# & TYPES OF OBS LINE CAN NOT HOLD THE ANNOUNCED NUMBER OF OBSERVATION TYPES (" +
                    std::to_string(n) + ")!";
                ProgramError("Quorel", msg.c_str());
            }
            nobs = static_cast<short>(n);
            obs.Resize(nobs, 1);
            for (int k = 0; k < nobs; ++k) {
                const char* f = line + 21 + 3 * k;
                obs(k) = UNKNOWN;
                if (f[0] != ' ') continue;
                for (int t = 0; t < NTYPES; ++t) {
                    if (f[1] == kTypeNames[t][0] && f[2] == kTypeNames[t][1]) {
                        obs(k) = static_cast<short>(t);
                        TypeFlag(t) = true;
                        break;
                    }
                }
            }
            break;
        }
        case DIFF_LEVEL: diffLevel = static_cast<short>(IntAt(line, len, 17, 6)); break;
        default: break;
    }
}

std::istream& operator>>(std::istream& is, PhsDiffHeader& h) {
    char line[PhsDiffHeader::MAXLINE + 1];
    int len = 0;
    SdLine st = ReadSdLine(is, line, sizeof(line), len);
    if (st == SdLine::TOOLONG)
        ProgramError("Quorel", "SINGLE DIFFERENCES FILE HEADER LINE LONGER THAN 510 CHARACTERS!");
    if (st == SdLine::END || (std::strstr(line, "SINGLE_DIFFERENCES") == nullptr &&
                              std::strstr(line, "DOUBLE_DIFFERENCES") == nullptr &&
                              std::strstr(line, "TRIPLE_DIFFERENCES") == nullptr))
        ProgramError("Quorel",
                     "OBSERVATION DIFFERENCE FILE IS NOT IN VALID FORMAT [1. LINE: "
                     "[SINGLE|DOUBLE|TRIPLE]_DIFFERENCES]!");
    h.IsValid = true;
    for (;;) {
        st = ReadSdLine(is, line, sizeof(line), len);
        if (st == SdLine::END)
            ProgramError("Quorel", "SINGLE DIFFERENCES FILE ENDS BEFORE END OF HEADER!");
        if (st == SdLine::TOOLONG)
            ProgramError("Quorel", "SINGLE DIFFERENCES FILE HEADER LINE LONGER THAN 510 CHARACTERS!");
        h.ParseLine(line, len);
        if (std::strstr(line, "END OF HEADER") != nullptr) break;
    }
    return is;
}

std::ostream& operator<<(std::ostream& os, const PhsDiffHeader& h) {
    const std::ios_base::fmtflags flags = os.flags();
    const std::streamsize prec = os.precision();
    const char* first = "SINGLE_DIFFERENCES";
    if (h.diffLevel == 2) first = "DOUBLE_DIFFERENCES";
    if (h.diffLevel == 3) first = "TRIPLE_DIFFERENCES";
    os << first << '\n';
    WritePair(os, "MARKER NAME", h.mname);
    WritePair(os, "MARKER NUMBER", h.mnumber);
    WritePair(os, "RECEIVER TYPE", h.rectype);
    WritePair(os, "ANTENNA TYPE", h.anttype);
    WritePair(os, "ANTENNA SERIAL", h.antserial);
    os << std::fixed << std::setprecision(4);
    os << "XYZ POSITION    :";
    for (int k = 0; k < 2; ++k) {
        const xyz& x = h.X0(k);
        if (k == PhsDiffHeader::ROVER) os << "  ";
        os << std::setw(14) << x.x << std::setw(14) << x.y << std::setw(14) << x.z;
    }
    os << '\n' << "DELTA N/E/U     :";
    for (int k = 0; k < 2; ++k) {
        const neu& d = h.Dp(k);
        os << std::setw(12) << d.n << std::setw(12) << d.e << std::setw(12) << d.u;
    }
    os << '\n' << "# & TYPES OF OBS:" << std::setw(4) << h.nobs;
    for (int k = 0; k < h.nobs; ++k) os << ' ' << PhsDiffHeader::TypeName(h.obs(k));
    os << '\n' << "DIFFERENCE LEVEL:" << std::setw(4) << h.diffLevel << '\n';
    os << "END OF HEADER " << (h.HasObservations ? '1' : '0') << '\n';
    os.flags(flags);
    os.precision(prec);
    return os;
}
