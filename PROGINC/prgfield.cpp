#include "PROGINC/prgfield.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PROGINC/prgutil.h"

namespace prgfield {

std::string Trimmed(const std::string& field) {
    const std::size_t b = field.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return field.substr(b, field.find_last_not_of(" \t") + 1 - b);
}

namespace {

// Moves i past the digits that stand at s[i]; their number.
std::size_t SkipDigits(const std::string& s, std::size_t& i) {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
}

void SkipSign(const std::string& s, std::size_t& i) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
}

// True when s is nothing but a number in decimal notation: a sign, digits
// (for a real with at most one point among or after them) and, for a real,
// an exponent with its own sign and digits. Hexadecimal numbers, "inf",
// "nan" and anything behind an embedded NUL character are not.
bool IsDecimal(const std::string& s, bool real) {
    std::size_t i = 0;
    SkipSign(s, i);
    std::size_t digits = SkipDigits(s, i);
    if (real && i < s.size() && s[i] == '.') {
        ++i;
        digits += SkipDigits(s, i);
    }
    if (digits == 0) return false;
    if (real && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        SkipSign(s, i);
        if (SkipDigits(s, i) == 0) return false;
    }
    return i == s.size();
}

}  // namespace

bool RealWhole(const std::string& field, long double& v) {
    const std::string s = Trimmed(field);
    if (!IsDecimal(s, true)) return false;
    v = std::strtold(s.c_str(), nullptr);
    return std::isfinite(v);
}

bool RealWhole(const std::string& field, double& v) {
    const std::string s = Trimmed(field);
    if (!IsDecimal(s, true)) return false;
    v = std::strtod(s.c_str(), nullptr);
    return std::isfinite(v);
}

bool IntWhole(const std::string& field, long& v) {
    const std::string s = Trimmed(field);
    if (!IsDecimal(s, false)) return false;
    v = std::strtol(s.c_str(), nullptr, 10);
    return v > LONG_MIN / 2 && v < LONG_MAX / 2;
}

bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

bool HasLabel(const std::string& line, const char* label) {
    return line.find(label) != std::string::npos;
}

std::string FieldText(const std::string& line, std::size_t pos, std::size_t len) {
    if (pos >= line.size()) return std::string();
    return line.substr(pos, len);
}

void CopyTrimmed(const std::string& field, char* dst, std::size_t size) {
    const std::size_t n = field.size() < size - 1 ? field.size() : size - 1;
    std::memcpy(dst, field.data(), n);
    dst[n] = '\0';
    trim(dst);
}

const char* FieldStart(const std::string& line, std::size_t col, std::size_t next) {
    std::size_t p = col;
    while (p < line.size() && p < next && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p >= line.size() || p >= next) return nullptr;
    return line.c_str() + p;
}

std::string Where(const FieldAt& at) {
    const std::string file = std::string(at.kind) + " " + at.file;
    return at.line > 0 ? file + ", LINE " + std::to_string(at.line) : file;
}

void ReaderError(const FieldAt& at, const std::string& text) { ProgramError("Quorel", Where(at) + ": " + text); }

void FileError(const FieldAt& at, const std::string& text) { ReaderError(FieldAt{at.kind, at.file, 0}, text); }

namespace {

std::string ErrorText(const FieldAt& at, const std::string& field, const std::string& problem) {
    return Where(at) + ", " + field + ": " + problem + "!";
}

[[noreturn]] void LineError(const FieldAt& at, const std::string& problem) { ReaderError(at, problem + "!"); }

[[noreturn]] void LineTooLong(const FieldAt& at) {
    LineError(at, "LINE TOO LONG (MORE THAN " + std::to_string(kMaxLineLength) + " CHARACTERS)");
}

// Room for a line read: the bound, the '\r' of a DOS line end and one
// character more, which tells a line beyond the bound, and the 3 bytes of a
// byte-order mark before the first line.
constexpr std::size_t kLineBuffer = kMaxLineLength + 2 + 3;

// The n characters at s, read up to the line end (whole) or cut off when the
// buffer was full, as line number at.line: stored in line without the '\r'
// of a DOS line end, or refused.
void StoreLine(const char* s, std::size_t n, bool whole, std::string& line, const FieldAt& at) {
    if (std::memchr(s, '\0', n) != nullptr) LineError(at, "NOT A TEXT FILE (NUL CHARACTER)");
    // The UTF-8 byte-order mark that some editors write before a text is no
    // part of the first line: left in, it would shift the line's columns.
    if (at.line == 1 && n >= 3 && std::memcmp(s, "\xEF\xBB\xBF", 3) == 0) {
        s += 3;
        n -= 3;
    }
    if (n > 0 && s[n - 1] == '\r' && whole) --n;
    if (n > kMaxLineLength || !whole) LineTooLong(at);
    line.assign(s, n);
}

}  // namespace

bool ReadTextLine(std::istream& in, std::string& line, FieldAt& at) {
    char buf[kLineBuffer];
    in.getline(buf, kLineBuffer);
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    line.clear();
    if (got == 0) return false;  // end of the stream, or a failed stream
    ++at.line;
    // got counts the line end when one was read: not at the end of the
    // stream, nor when the buffer filled first (fail).
    const bool whole = !in.fail();
    StoreLine(buf, whole && !in.eof() ? got - 1 : got, whole, line, at);
    return true;
}

bool ReadTextLine(std::FILE* f, std::string& line, FieldAt& at) {
    char buf[kLineBuffer];
    std::size_t n = 0;
    int c = EOF;
    while (n < kLineBuffer && (c = std::getc(f)) != EOF && c != '\n') buf[n++] = static_cast<char>(c);
    line.clear();
    if (n == 0 && c == EOF) return false;
    ++at.line;
    StoreLine(buf, n, n < kLineBuffer, line, at);
    return true;
}

std::string Shown(const std::string& field) { return "[" + Trimmed(field) + "]"; }

void FieldError(const FieldAt& at, const std::string& field, const std::string& problem) {
    ProgramError("Quorel", ErrorText(at, field, problem));
}

void FieldError(const FieldAt& at, const std::string& field, const std::string& problem, const std::string& line,
                std::size_t col, std::size_t end) {
    FieldError(at, field, problem + " " + Shown(FieldText(line, col, end - col)));
}

void FieldWarning(const FieldAt& at, const std::string& field, const std::string& problem) {
    ProgramWarning("Quorel", ErrorText(at, field, problem));
}

namespace {

// The field [col, end) through the whole-number test of its type, then its
// limits; the frame names the field otherwise.
template <class T, class Whole, class Limit>
T CheckedNumber(const std::string& line, std::size_t col, std::size_t end, Limit lo, Limit hi, const FieldAt& at,
                const std::string& field, Whole whole) {
    const std::string text = FieldText(line, col, end - col);
    T v = 0;
    if (!whole(text, v)) FieldError(at, field, "NOT A NUMBER " + Shown(text));
    if (v < lo || v > hi) FieldError(at, field, "OUT OF RANGE " + Shown(text));
    return v;
}

}  // namespace

long double RealField(const std::string& line, std::size_t col, std::size_t end, long double lo,
                      long double hi, const FieldAt& at, const std::string& field) {
    return CheckedNumber<long double>(line, col, end, lo, hi, at, field,
                                      [](const std::string& f, long double& v) { return RealWhole(f, v); });
}

double DoubleField(const std::string& line, std::size_t col, std::size_t end, long double lo, long double hi,
                   const FieldAt& at, const std::string& field) {
    return CheckedNumber<double>(line, col, end, lo, hi, at, field,
                                 [](const std::string& f, double& v) { return RealWhole(f, v); });
}

double DoubleFieldOrZero(const std::string& line, std::size_t col, std::size_t end, long double lo, long double hi,
                         const FieldAt& at, const std::string& field) {
    if (Trimmed(FieldText(line, col, end - col)).empty()) return 0.0;
    return DoubleField(line, col, end, lo, hi, at, field);
}

long IntField(const std::string& line, std::size_t col, std::size_t end, long lo, long hi, const FieldAt& at,
              const std::string& field) {
    return CheckedNumber<long>(line, col, end, lo, hi, at, field,
                               [](const std::string& f, long& v) { return IntWhole(f, v); });
}

std::size_t WordEnd(const std::string& line, std::size_t col) {
    std::size_t p = col;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
    return p;
}

void DateFields(const std::string& line, const std::size_t col[6], const std::size_t end[6], int yearLo,
                int yearHi, const FieldAt& at, const std::string& name, int f[5], double& sec) {
    static const char* const kPart[6] = {" YEAR", " MONTH", " DAY", " HOUR", " MINUTE", " SECOND"};
    const long lo[5] = {yearLo, 1, 1, 0, 0}, hi[5] = {yearHi, 12, 31, 23, 59};
    for (int k = 0; k < 5; ++k)
        f[k] = static_cast<int>(IntField(line, col[k], end[k], lo[k], hi[k], at, name + kPart[k]));
    sec = DoubleField(line, col[5], end[5], 0.0L, 60.0L, at, name + kPart[5]);
}

namespace {

// What the run reads and does, for the frame of a failed allocation; set
// and restored by ReadingFile only.
struct MemoryState {
    const char* kind = nullptr;  // kind of the file being read ("SP3 FILE")
    const char* file = nullptr;  // its name
};
MemoryState memoryState;

// Room the frame needs: its text, the standard error's writing and exit.
constexpr std::size_t kReserveBytes = 256 * 1024;
char* reserve = nullptr;
bool inHandler = false;

void OutOfMemory() {
    delete[] reserve;
    reserve = nullptr;
    if (inHandler) {
        // The frame itself found no memory: its fixed text, straight to the
        // process's standard error (also when -we redirects the stream).
        std::fputs("\n**** Quorel: Error -> OUT OF MEMORY! ****\n     Exiting Quorel ... \n\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    inHandler = true;
    static char text[1024];
    OutOfMemoryText(text, sizeof text);
    ProgramError("Quorel", text);
}

}  // namespace

void InstallOutOfMemoryFrame() {
    std::set_new_handler(OutOfMemory);
    // Without room for the reserve the handler ends the run at once.
    if (reserve == nullptr) reserve = new (std::nothrow) char[kReserveBytes];
}

ReadingFile::ReadingFile(const char* kind, const char* file) noexcept
    : kind_(memoryState.kind), file_(memoryState.file) {
    memoryState.kind = kind;
    memoryState.file = file;
}

ReadingFile::~ReadingFile() {
    memoryState.kind = kind_;
    memoryState.file = file_;
}

void OutOfMemoryText(char* buf, std::size_t size) {
    const MemoryState& m = memoryState;
    if (m.kind != nullptr && m.file != nullptr)
        std::snprintf(buf, size, "OUT OF MEMORY READING %s %s!", m.kind, m.file);
    else
        std::snprintf(buf, size, "OUT OF MEMORY!");
}

}  // namespace prgfield
