// Reading of fixed-column text files: lines without their end-of-line mark
// and fields cut out of a line by column. Shared by the list and model file
// readers. Columns count from 0; a field [col, next) ends before column next.
#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>
#include <string>

namespace prgfield {

// True when the text holds nothing but blanks and tabs.
bool IsBlankText(const std::string& text);

// True when the line holds nothing but blanks, tabs and carriage returns.
bool IsBlankLine(const std::string& line);

// True when the label stands anywhere in the line.
bool HasLabel(const std::string& line, const char* label);

// len characters from column pos, fewer where the line ends first, "" when
// the line ends before pos.
std::string FieldText(const std::string& line, std::size_t pos, std::size_t len);

// The field without the blanks and tabs around it; "" when nothing else.
std::string Trimmed(const std::string& field);

// Copies the text into dst (size bytes, size >= 1): at most size-1
// characters, terminated, then trimmed of blanks on both sides.
void CopyTrimmed(const std::string& field, char* dst, std::size_t size);

// First character of the field [col, next) that is neither a blank nor a
// tab, as a pointer into line; nullptr when the field holds only blanks or
// the line ends before it.
const char* FieldStart(const std::string& line, std::size_t col, std::size_t next);

// The whole field as one number in decimal notation, blanks and tabs
// around it allowed: false when it is blank, holds anything besides the
// number (an embedded NUL character too), is written otherwise (hexadecimal,
// "inf", "nan"), or the number is not finite (the integer: beyond half the
// range of long).
bool RealWhole(const std::string& field, long double& v);
bool IntWhole(const std::string& field, long& v);
// The same in double precision (the value strtod gives), for the formats
// whose numbers are read as doubles.
bool RealWhole(const std::string& field, double& v);

// Where a value was read: the kind of file ("SP3 FILE"), its name and the
// line number (from 1). A reader fills one per line for the checks below.
struct FieldAt {
    const char* kind;
    std::string file;
    long line;
};

// Longest line (characters without the end-of-line mark) that the line
// readers take: far more than a line of any of the formats holds, trailing
// blanks included, and a bound on what an endless line or a file that is
// not text can make a reader store.
constexpr std::size_t kMaxLineLength = 4096;

// Next line of the stream without its end-of-line mark; the '\r' that ends a
// DOS line is dropped too. at.line counts the lines read: it is the line's
// number (from 1) afterwards. False at the end of the stream (a last line
// without its end-of-line mark counts); the stream's state then is that of
// istream::getline. A line of more than kMaxLineLength characters, or one
// that holds a NUL character, ends the run with the program's error frame
// after reading at most kMaxLineLength + 2 of its characters:
// "<kind> <file>, LINE <n>: LINE TOO LONG (MORE THAN 4096 CHARACTERS)!" or
// "<kind> <file>, LINE <n>: NOT A TEXT FILE (NUL CHARACTER)!".
bool ReadTextLine(std::istream& in, std::string& line, FieldAt& at);

// The same from a C stream.
bool ReadTextLine(std::FILE* f, std::string& line, FieldAt& at);

// Where the messages of a reader begin: "<kind> <file>, LINE <line>", or
// "<kind> <file>" with line 0, for a fault that no single line holds (a
// file that ends too early, counts that disagree).
std::string Where(const FieldAt& at);

// Ends the run with the program's error frame on the standard error:
// "<Where(at)>: <text>", the reader's own text as it stands.
[[noreturn]] void ReaderError(const FieldAt& at, const std::string& text);

// The same for a fault of the whole file, whatever line at names:
// "<kind> <file>: <text>".
[[noreturn]] void FileError(const FieldAt& at, const std::string& text);

// Ends the run with the program's error frame on the standard error:
// "<kind> <file>, LINE <line>, <field>: <problem>!".
[[noreturn]] void FieldError(const FieldAt& at, const std::string& field, const std::string& problem);

// The same with the field's text shown after the problem: "<problem> [text
// of the field [col, end) of line, trimmed]".
[[noreturn]] void FieldError(const FieldAt& at, const std::string& field, const std::string& problem,
                             const std::string& line, std::size_t col, std::size_t end);

// The same text in a warning frame, for a record that is left out.
void FieldWarning(const FieldAt& at, const std::string& field, const std::string& problem);

// A field as the messages show it: without the blanks and tabs around it,
// in brackets ("[]" for a blank field).
std::string Shown(const std::string& field);

// The field [col, end) as one whole finite number (RealWhole) within
// [lo, hi]; otherwise the run ends with FieldError: "NOT A NUMBER [text]"
// for a blank or malformed field, "OUT OF RANGE [text]" for a number
// outside the limits.
long double RealField(const std::string& line, std::size_t col, std::size_t end, long double lo,
                      long double hi, const FieldAt& at, const std::string& field);

// The same in double precision (RealWhole of a double).
double DoubleField(const std::string& line, std::size_t col, std::size_t end, long double lo, long double hi,
                   const FieldAt& at, const std::string& field);

// DoubleField, but 0 for a field that is blank or lies beyond the line.
double DoubleFieldOrZero(const std::string& line, std::size_t col, std::size_t end, long double lo, long double hi,
                         const FieldAt& at, const std::string& field);

// The same for a whole number (IntWhole).
long IntField(const std::string& line, std::size_t col, std::size_t end, long lo, long hi,
              const FieldAt& at, const std::string& field);

// Column just past the text that begins (after blanks and tabs) at col and
// runs to the next blank or tab or the line's end: the end of a field that
// reaches as far as its number. col itself when the line ends before it.
std::size_t WordEnd(const std::string& line, std::size_t col);

// The calendar fields of a date written in the fields [col[k], end[k])
// (year, month, day, hour, minute, seconds), each a whole number in its
// field: year within [yearLo, yearHi], month 1-12, day 1-31, hour 0-23,
// minute 0-59, seconds a real in [0, 60] (double precision). Otherwise the
// run ends with FieldError naming "<name> YEAR" ... "<name> SECOND". The
// caller tests the day of the month (ValidCalendarDate).
void DateFields(const std::string& line, const std::size_t col[6], const std::size_t end[6], int yearLo,
                int yearHi, const FieldAt& at, const std::string& name, int f[5], double& sec);

// Running out of memory. A failed allocation ends the run with the
// program's error frame on the standard error and exit code 1:
// "OUT OF MEMORY READING <kind> <file>!" while a reader's reading call holds
// a ReadingFile, else "OUT OF MEMORY!".
//
// The kind and name of the file being read are the one piece of state that
// the readers share: two pointers, set and restored only by the guard
// below, read only by the handler.

// Installs the handler of failed allocations (std::set_new_handler) that
// writes that frame and ends the run, and keeps a reserve block that the
// handler releases first, so that the frame itself can be written. Call once,
// at the start of main. operator new calls the handler before it would
// throw std::bad_alloc (std::vector, std::string), and new (std::nothrow)
// before it would return nullptr: the matrix and TEC frames of a failed
// allocation are then never reached.
void InstallOutOfMemoryFrame();

// Names the file that a reader reads while the guard lives; held by a
// reader's reading call (ReadFile) only. kind as the reader's messages name
// it ("SP3 FILE"), file its name; both must outlive the guard (a literal and
// the reader's own path buffer). An inner guard names its file until it
// ends, then the outer one is named again.
class ReadingFile {
public:
    ReadingFile(const char* kind, const char* file) noexcept;
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

private:
    const char* kind_;  // the guard's outer file
    const char* file_;
};

// The text of the frame for the present state, written into buf (size
// bytes) without allocating; cut to fit.
void OutOfMemoryText(char* buf, std::size_t size);

}  // namespace prgfield
