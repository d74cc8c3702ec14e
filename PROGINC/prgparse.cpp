// Parsers of option values: the value starts at a character position of the
// command-line argument.
#include "PROGINC/prgutil.h"

#include <cerrno>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The value of the argument from position npos ("" when npos is outside it).
const char* ValueAt(const char* arg, int npos) {
    if (arg == nullptr || npos < 0) return "";
    const std::size_t len = std::strlen(arg);
    if (static_cast<std::size_t>(npos) > len) return "";
    return arg + npos;
}

[[noreturn]] void OutOfRange(const char* value) {
    ProgramError("Quorel", (std::string("NUMBER OUT OF RANGE: ") + value).c_str());
}

// Decimal number in double precision; end receives the first character that
// does not belong to it (text itself when there are no digits, value 0).
double ReadDouble(const char* text, const char** end) {
    char* e = nullptr;
    errno = 0;
    const double x = std::strtod(text, &e);
    if (errno == ERANGE && std::fabs(x) == HUGE_VAL) OutOfRange(text);
    if (end) *end = e;
    return x;
}

// Decimal integer; end as for ReadDouble. False when it lies beyond int.
bool ScanInt(const char* text, int& v, const char** end) {
    char* e = nullptr;
    errno = 0;
    const long x = std::strtol(text, &e, 10);
    if (end) *end = e;
    if (errno == ERANGE || x > INT_MAX || x < INT_MIN) return false;
    v = static_cast<int>(x);
    return true;
}

// Decimal integer in the range of int; as ReadDouble.
int ReadInt(const char* text, const char** end) {
    int v = 0;
    if (!ScanInt(text, v, end)) OutOfRange(text);
    return v;
}

// Fields "%d:%d:%Lf" of v in seconds; reading stops at the first field that
// is missing. A sign before the hours applies to the whole value (-0:30 is
// -1800 s); a field that begins with a sign of its own is not read, so
// reading stops before it. Returns the end of the text read (v when no field
// was read); bad receives the field whose hours or minutes lie beyond int
// (nullptr when none does).
const char* ScanHMS(const char* v, long double& seconds, const char*& bad) {
    long double hms[3] = {0.0L, 0.0L, 0.0L};
    const bool negative = *v == '-';
    const char* p = v;
    bad = nullptr;
    for (int k = 0; k < 3; ++k) {
        const char* f = k == 0 && (negative || *v == '+') ? v + 1 : p;
        if (k > 0) {
            if (*f != ':') break;
            ++f;
        }
        if (*f == '+' || *f == '-') break;
        const char* e = f;
        if (k < 2) {
            int n = 0;
            if (!ScanInt(f, n, &e)) {
                bad = f;
                break;
            }
            hms[k] = n;
        } else {
            char* ee = nullptr;
            hms[k] = std::strtold(f, &ee);
            e = ee;
        }
        if (e == f) break;
        p = e;
    }
    const long double s = hms[0] * 3600.0L + hms[1] * 60.0L + hms[2];
    seconds = negative ? 0.0L - s : s;  // -0 reads as 0
    return p;
}

// Single precision of a double: false for values from FLT_MAX + half a unit
// in the last place on, which round to infinity.
bool ToFloat(double d, long double& v) {
    const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (std::isfinite(d) && std::fabs(d) >= limit) return false;
    v = static_cast<long double>(static_cast<float>(d));
    return true;
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// The start of a whole value: the text after its leading blanks and tabs,
// nullptr when the text holds a NUL, is blank, begins with other white space
// or with a hexadecimal number, which the decimal values do not allow.
const char* WholeStart(const std::string& text) {
    if (text.find('\0') != std::string::npos) return nullptr;
    const char* s = SkipBlanks(text.c_str());
    if (*s == '\0' || std::isspace(static_cast<unsigned char>(*s))) return nullptr;
    const char* d = (*s == '+' || *s == '-') ? s + 1 : s;
    if (d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) return nullptr;
    return s;
}

// True when nothing but blanks and tabs follows p.
bool OnlyBlanksAfter(const char* p) { return *SkipBlanks(p) == '\0'; }

void CopyValue(char* dst, const char* src, std::size_t dstSize) {
    if (dst == nullptr || dstSize == 0) return;
    const std::size_t len = std::strlen(src);
    if (len + 1 > dstSize) {
        const std::string msg = "OPTION VALUE TOO LONG (MORE THAN " + std::to_string(dstSize - 1) +
                                " CHARACTERS): " + src;
        ProgramError("Quorel", msg.c_str());
    }
    std::memcpy(dst, src, len + 1);
}

// Two numbers: a run of digits and points, one separator character, the rest.
void ParseTwoNumbers(const char* argi, long double& a, long double& b, int npos) {
    const char* v = ValueAt(argi, npos);
    const std::size_t run = std::strspn(v, "0123456789.");
    a = run > 0 ? ReadDouble(std::string(v, run).c_str(), nullptr) : 0.0;
    const char* rest = v + run;
    if (*rest) ++rest;
    b = ReadDouble(rest, nullptr);
}

}  // namespace

void ParseFileName(const char* argi, char* file, int npos, std::size_t fileSize) {
    CopyFileName(file, ValueAt(argi, npos), fileSize);
}

void GetFileName(const char* arg, char* file, bool& isFile, bool verbose, int npos,
                 const char* printString, std::size_t fileSize) {
    ParseFileName(arg, file, npos, fileSize);
    isFile = true;
    if (verbose) std::cerr << (printString ? printString : "") << file << "!" << std::endl;
}

long double ParseFloat(const char* argi, int npos) {
    const char* v = ValueAt(argi, npos);
    long double f = 0.0L;
    if (!ToFloat(ReadDouble(v, nullptr), f)) OutOfRange(v);
    return f;
}

double ParseDouble(const char* argi, int npos) { return ReadDouble(ValueAt(argi, npos), nullptr); }

int ParseInteger(const char* argi, int npos) { return ReadInt(ValueAt(argi, npos), nullptr); }

long double ParseHMS(const char* argi, int npos) {
    const char* v = ValueAt(argi, npos);
    long double seconds = 0.0L;
    const char* bad = nullptr;
    const char* p = ScanHMS(v, seconds, bad);
    if (bad) OutOfRange(bad);
    // Only the h:m:s text itself is measured; what follows it (",d00:30:00",
    // station words) is no part of this value.
    if (p - v > 31) {
        ProgramError("Quorel", "TIME VALUE LONGER THAN 31 CHARACTERS [ use h:m:s ]: " + std::string(v, p));
    }
    return seconds;
}

WholeValue DoubleWhole(const std::string& text, double& v) {
    const char* s = WholeStart(text);
    if (!s) return WholeValue::NotANumber;
    char* e = nullptr;
    errno = 0;
    const double x = std::strtod(s, &e);
    if (e == s || !OnlyBlanksAfter(e)) return WholeValue::NotANumber;
    if (errno == ERANGE && std::fabs(x) == HUGE_VAL) return WholeValue::OutOfRange;
    v = x;
    return WholeValue::Ok;
}

WholeValue FloatWhole(const std::string& text, long double& v) {
    double d = 0.0;
    const WholeValue st = DoubleWhole(text, d);
    if (st != WholeValue::Ok) return st;
    return ToFloat(d, v) ? WholeValue::Ok : WholeValue::OutOfRange;
}

WholeValue IntegerWhole(const std::string& text, int& v) {
    const char* s = WholeStart(text);
    if (!s) return WholeValue::NotANumber;
    const char* e = s;
    int n = 0;
    const bool inRange = ScanInt(s, n, &e);
    if (e == s || !OnlyBlanksAfter(e)) return WholeValue::NotANumber;
    if (!inRange) return WholeValue::OutOfRange;
    v = n;
    return WholeValue::Ok;
}

WholeValue HMSWhole(const std::string& text, long double& v) {
    // No field of an h:m:s text is hexadecimal, and no blank stands between its fields.
    const char* s = WholeStart(text);
    if (!s || text.find_first_of("xX") != std::string::npos) return WholeValue::NotANumber;
    const std::size_t last = text.find_last_not_of(" \t");
    if (text.find_first_of(" \t", static_cast<std::size_t>(s - text.c_str())) < last) return WholeValue::NotANumber;
    long double seconds = 0.0L;
    const char* bad = nullptr;
    const char* e = ScanHMS(s, seconds, bad);
    if (bad) return WholeValue::OutOfRange;
    if (e == s || !OnlyBlanksAfter(e)) return WholeValue::NotANumber;
    v = seconds;
    return WholeValue::Ok;
}

void ParseString(const char* argi, char* str, char c, std::size_t strSize) {
    if (str == nullptr || strSize == 0) return;
    const char* p = (argi != nullptr && c != '\0') ? std::strchr(argi, c) : nullptr;
    CopyValue(str, p ? p + 1 : "", strSize);
}

void ParseSigPpm(const char* argi, long double& sig, long double& ppm, int npos) {
    ParseTwoNumbers(argi, sig, ppm, npos);
}

void ParseIncXY(const char* argi, long double& incx, long double& incy, int npos) {
    ParseTwoNumbers(argi, incx, incy, npos);
}

void Parse1DNodes(const char* argi, long double& n1, long double& n2, long double& n3, int npos) {
    const char* p = ValueAt(argi, npos);
    long double* out[3] = {&n1, &n2, &n3};
    for (int k = 0; k < 3; ++k) {
        const char* e = p;
        *out[k] = ReadDouble(p, &e);
        p = e;
        if (*p) ++p;  // one separator character
    }
}

void ParsePrintOpt(const char* argi, int& width, int& ndec, int npos) {
    const char* p = ValueAt(argi, npos);
    const char* e = p;
    width = ReadInt(p, &e);
    p = e;
    if (*p) ++p;
    ndec = ReadInt(p, nullptr);
}

int CountListOfNums(const char* argi, int npos) {
    const char* p = ValueAt(argi, npos);
    int n = 0;
    while (*p) {
        char* e = nullptr;
        std::strtod(p, &e);
        if (e == p) {
            ++p;  // not a number: a separator
            continue;
        }
        ++n;
        p = e;
    }
    return n;
}
