#include "GNSS/PhsDiffHeader.h"

#include <climits>
#include <cstdio>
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

using prgfield::FieldAt;
using prgfield::FieldText;

// Limits of the header values: a marker lies on or near the Earth (between
// 6300 and 6500 km from the geocentre, which holds every station and
// aircraft) unless its position is not given (0, 0, 0); an antenna stands
// within 100 m of its marker.
constexpr long double kMinGeocentric = 6.3e6L;  // [m]
constexpr long double kMaxGeocentric = 6.5e6L;  // [m]
constexpr long double kMaxEcc = 100.0L;         // [m]

// Text length in the field [col, col + width): 0 when it is blank or lies
// beyond the line; a field that is not a whole number 0..999 ends the run.
long LengthIn(const std::string& line, std::size_t col, std::size_t width, const FieldAt& at,
              const std::string& name) {
    const std::string f = FieldText(line, col, width);
    if (prgfield::IsBlankText(f)) return 0;
    return prgfield::IntField(line, col, col + width, 0, 999, at, name);
}

// The integer word that begins (after blanks) at column col; a blank or
// malformed word ends the run.
long IntWord(const std::string& line, std::size_t col, const FieldAt& at, const std::string& name) {
    return prgfield::IntField(line, col, prgfield::WordEnd(line, col), LONG_MIN, LONG_MAX, at, name);
}

// Copies at most n characters of the line from column col (never beyond the
// line) into dst, cut to width characters, and terminates it.
void TextAt(const std::string& line, long col, long n, char* dst, int width) {
    const long len = static_cast<long>(line.size());
    long avail = (col < len) ? len - col : 0;
    if (n > avail) n = avail;
    if (n > width) n = width;
    if (n < 0) n = 0;
    if (n > 0) std::memcpy(dst, line.data() + col, static_cast<std::size_t>(n));
    dst[n] = '\0';
}

// A two-station line whose text lengths disagree with its texts: a length
// not followed by its blank, or text after the rover text. Read as it
// stands, it would shift the rover text (or cut either) without a word.
void TestLengths(const std::string& line, std::size_t rcol, std::size_t end, const FieldAt& at,
                 const std::string& label) {
    const bool blanks = prgfield::IsBlankText(FieldText(line, 20, 1)) &&
                        prgfield::IsBlankText(FieldText(line, rcol + 3, 1)) &&
                        prgfield::IsBlankText(FieldText(line, end, std::string::npos));
    if (!blanks)
        prgfield::FieldError(at, label, "TEXT LENGTHS DISAGREE WITH THE TEXTS (A BLANK AFTER EACH LENGTH, NOTHING "
                                        "AFTER THE ROVER TEXT)",
                             line, 17, line.size());
}

// The END OF HEADER line says that epochs follow: the digit 1 in column
// 14, as written, or as the first character after the label and a colon
// wherever a user put them (" END OF HEADER 1", "END OF HEADER   :   1").
bool SaysObservations(const std::string& line) {
    const std::size_t label = line.find("END OF HEADER");
    const std::size_t p = line.find_first_not_of(" \t:", label + 13);
    return (line.size() > 14 && line[14] == '1') || (p != std::string::npos && line[p] == '1');
}

// Base and rover texts of a two-station line.
template <int W>
void ReadPair(const std::string& line, const FieldAt& at, const char* label, char (&dst)[2][W]) {
    const std::string name = std::string(label) + " LENGTH";
    const long n = LengthIn(line, 17, 3, at, name + " BASE");
    TextAt(line, 21, n, dst[PhsDiffHeader::BASE], W - 1);
    const std::size_t rcol = 21 + static_cast<std::size_t>(n);
    const long m = LengthIn(line, rcol, 3, at, name + " ROVER");
    TextAt(line, static_cast<long>(rcol) + 4, m, dst[PhsDiffHeader::ROVER], W - 1);
    TestLengths(line, rcol, rcol + 4 + static_cast<std::size_t>(m), at, label);
}

// Three numbers of one station from the columns c[0..2], the last reaching
// to c[3]; each within +-lim. The fields are named label and the axis letter
// (axes "XYZ" or "NEU").
void ReadTriple(const std::string& line, const std::size_t c[4], long double lim, const FieldAt& at,
                const std::string& label, const char* axes, long double v[3]) {
    for (int k = 0; k < 3; ++k)
        v[k] = prgfield::DoubleFieldOrZero(line, c[k], c[k + 1], -lim, lim, at, label + " " + axes[k]);
}

// A marker position that is given (not 0, 0, 0) must lie near the Earth.
void TestPosition(const xyz& p, const FieldAt& at, const std::string& field) {
    if (p.x == 0.0L && p.y == 0.0L && p.z == 0.0L) return;
    const long double r = p.GetLength();
    if (r >= kMinGeocentric && r <= kMaxGeocentric) return;
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.3Lf", r);
    prgfield::FieldError(at, field, std::string("OUT OF RANGE [GEOCENTRIC DISTANCE ") + buf + " m]");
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
    // The length is what was read, less the line end: a NUL character inside
    // the line stays part of it (and never valid in a field), so that what
    // follows it is not lost unseen.
    len = static_cast<int>(got) - (is.eof() ? 0 : 1);
    if (len > 0 && buf[len - 1] == '\r') buf[--len] = '\0';
    return len > size - 2 ? SdLine::TOOLONG : SdLine::OK;
}

SdLine ReadSdLine(std::istream& is, char* buf, int size, int& len, SdSource& src) {
    const SdLine st = ReadSdLine(is, buf, size, len);
    if (st != SdLine::END) ++src.line;
    return st;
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

void PhsDiffHeader::ParseLine(const char* text, int len, const SdSource& src) {
    int label = NLABELS;
    for (int k = 0; k < NLABELS; ++k) {
        if (std::strstr(text, kLabels[k]) != nullptr) {
            label = k;
            break;
        }
    }
    if (label == NLABELS) return;
    const std::string line(text, static_cast<std::size_t>(len));
    const FieldAt at = src.At();
    static const std::size_t kXyz[2][4] = {{17, 31, 45, 61}, {61, 75, 89, std::string::npos}};
    static const std::size_t kNeu[2][4] = {{17, 29, 41, 53}, {53, 65, 77, std::string::npos}};
    static const char* const kStation[2] = {"BASE", "ROVER"};
    long double v[3];
    switch (label) {
        case END_HEADER:
            HasObservations = SaysObservations(line);
            break;
        case MARKER_NAME: ReadPair(line, at, kLabels[label], mname); break;
        case MARKER_NUMBER: ReadPair(line, at, kLabels[label], mnumber); break;
        case RECEIVER_TYPE: ReadPair(line, at, kLabels[label], rectype); break;
        case ANTENNA_TYPE: ReadPair(line, at, kLabels[label], anttype); break;
        case ANTENNA_SERIAL: ReadPair(line, at, kLabels[label], antserial); break;
        case XYZ_POSITION:
            for (int k = 0; k < 2; ++k) {
                const std::string field = std::string("XYZ POSITION ") + kStation[k];
                ReadTriple(line, kXyz[k], kMaxGeocentric, at, field, "XYZ", v);
                X0(k).Set(v[0], v[1], v[2]);
                TestPosition(X0(k), at, field);
            }
            break;
        case DELTA_NEU:
            for (int k = 0; k < 2; ++k) {
                ReadTriple(line, kNeu[k], kMaxEcc, at, std::string("DELTA N/E/U ") + kStation[k], "NEU", v);
                Dp(k).Set(v[0], v[1], v[2]);
            }
            break;
        case TYPES_OF_OBS: ReadTypes(line, at); break;
        case DIFF_LEVEL: {
            const long level = IntWord(line, 17, at, "DIFFERENCE LEVEL");
            if (level < 1 || level > 3)
                prgfield::FieldError(at, "DIFFERENCE LEVEL", "OUT OF RANGE [" + std::to_string(level) + "]");
            diffLevel = static_cast<short>(level);
            break;
        }
        default: break;
    }
}

void PhsDiffHeader::ReadTypes(const std::string& line, const FieldAt& at) {
    const long n = IntWord(line, 17, at, "# & TYPES OF OBS");
    const long len = static_cast<long>(line.size());
    // Type k stands in columns 21+3k .. 23+3k; all of them on this line.
    if (n < 0 || (n > 0 && n > (len - 21) / 3)) {
        prgfield::ReaderError(at, "# & TYPES OF OBS LINE CAN NOT HOLD THE ANNOUNCED NUMBER OF OBSERVATION TYPES (" +
                                      std::to_string(n) + ")!");
    }
    nobs = static_cast<short>(n);
    obs.Resize(nobs, 1);
    for (int k = 0; k < nobs; ++k) {
        const char* f = line.c_str() + 21 + 3 * k;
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
}

std::istream& PhsDiffHeader::Read(std::istream& is, SdSource& src) {
    char line[PhsDiffHeader::MAXLINE + 2];  // and a carriage return
    int len = 0;
    // An empty file has no first line to name.
    SdLine st = ReadSdLine(is, line, sizeof(line), len, src);
    if (st == SdLine::TOOLONG) prgfield::ReaderError(src.At(), "HEADER LINE LONGER THAN 510 CHARACTERS!");
    if (st == SdLine::END || (std::strstr(line, "SINGLE_DIFFERENCES") == nullptr &&
                              std::strstr(line, "DOUBLE_DIFFERENCES") == nullptr &&
                              std::strstr(line, "TRIPLE_DIFFERENCES") == nullptr))
        prgfield::ReaderError(src.At(),
                              "OBSERVATION DIFFERENCE FILE IS NOT IN VALID FORMAT [1. LINE: "
                              "[SINGLE|DOUBLE|TRIPLE]_DIFFERENCES]!");
    IsValid = true;
    for (;;) {
        // The end of the file is a fault of no single line.
        st = ReadSdLine(is, line, sizeof(line), len, src);
        if (st == SdLine::END) prgfield::FileError(src.At(), "ENDS BEFORE END OF HEADER!");
        if (st == SdLine::TOOLONG) prgfield::ReaderError(src.At(), "HEADER LINE LONGER THAN 510 CHARACTERS!");
        ParseLine(line, len, src);
        if (std::strstr(line, "END OF HEADER") != nullptr) break;
    }
    return is;
}

std::istream& operator>>(std::istream& is, PhsDiffHeader& h) {
    SdSource src{"[STREAM]", 0};
    return h.Read(is, src);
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
