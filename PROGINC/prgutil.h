// Program utilities shared by every module: error and warning frames that
// carry the program's name, the console layout of the report (title block,
// section titles, character rows), the date text and run timer, in-place
// functions on terminated character strings, small file helpers and the
// parsers of option values.
//
// All functions are free functions without state, except the title fields of
// namespace POut and the run timer prgutil::ctm; WarnOnce holds the memory of
// the warnings an object has said.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

// ---------------------------------------------------------------------------
// Title fields printed by ProgramTitle (filled by the settings report before
// the title is printed).
namespace POut {
extern char ProgramName[128];
extern char ProgramDescription[128];
extern char Release[64];
}  // namespace POut

// ---------------------------------------------------------------------------
// Wall clock and processor-time timer.
class CppCas {
public:
    std::time_t rawtime;   // calendar time read by the constructor / Ascii()
    std::clock_t startUra; // processor-clock mark at Start()
    std::clock_t stopUra;  // processor-clock mark at Stop()
    std::tm* timeinfo;     // broken-down local time of rawtime (points to an own copy)
    bool casTece;          // timer running
    char ascii[25];        // date text "YYYY-MM-DD  hh:mm:ss"

    // Reads the current time once.
    CppCas();
    CppCas(const CppCas& other);
    CppCas& operator=(const CppCas& other);

    // Reads the current time again, converts it to local time and returns
    // "%4d-%02d-%02d  %02d:%02d:%02d" (e.g. "2024-03-05  14:07:09").
    const char* Ascii();

    // Fields of the local time read last (month 1-12, day 1-31).
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // Processor-time timer: Start() marks the start, Stop() the end and
    // returns the elapsed processor time in seconds; Seconds() gives the
    // elapsed time (up to now while the timer runs).
    void Start();
    double Stop();
    double Seconds() const;

    // Busy wait of the given number of whole seconds (wall clock).
    static void Wait(int seconds);

    // Writes the date text of t into out (at most 24 characters and the
    // terminator; fields out of their usual range still never overrun).
    static void FormatDate(const std::tm& t, char out[25]);

private:
    std::tm tmbuf_;
    void ReadNow();
};

namespace prgutil {
// Run timer, constructed at start-up.
extern CppCas ctm;
}  // namespace prgutil

// ---------------------------------------------------------------------------
// Messages. prog is the program name ("Quorel") or the label of the caller.

// Standard error: empty line, "**** prog: Error -> error ****",
// "     Exiting prog ... ", empty line; then ends the process with exit code 1.
[[noreturn]] void ProgramError(const char* prog, const char* error);
[[noreturn]] void ProgramError(const std::string& prog, const std::string& error);

// Standard error: empty line, "#### prog: Warning -> warn ####",
// "     Continuing prog ... ", empty line; returns.
void ProgramWarning(const char* prog, const char* warn);
void ProgramWarning(const std::string& prog, const std::string& warn);

// The same two frames on the standard output.
[[noreturn]] void ProgramErrorCout(const char* prog, const char* error);
[[noreturn]] void ProgramErrorCout(const std::string& prog, const std::string& error);
void ProgramWarningCout(const char* prog, const char* warn);
void ProgramWarningCout(const std::string& prog, const std::string& warn);

// Memory of the warnings that one object has said, for warnings its callers
// would repeat for every epoch, record or iteration: the object says each
// warning once per run. key names what the warning concerns (its text
// without the epoch, with the satellite, station or file it names), so that
// warnings about another satellite, station or file are each said once too.
class WarnOnce {
public:
    // True the first time key is met (the caller then warns), false after.
    bool First(const std::string& key);

private:
    std::set<std::string> said;
};

// Standard error, left-adjusted: pgm in a field of 10, "::", fun in a field
// of 15, ":", prt, line end. Leaves the standard error left-adjusted.
void ProgramCerrPrint(const char* pgm, const char* fun, const char* prt);

// ---------------------------------------------------------------------------
// Console layout (standard output).

// nblank blanks (when nblank > 0), then, when n > 0, n copies of chr and a
// line end; with n <= 0 no line end. The stream's fill is a blank afterwards.
void PrintChar(char chr, int n, int nblank = 0);
// n copies of chr (nothing when n <= 0), no line end.
void PrintCharNoEndl(char chr, int n);
// As PrintChar with no blanks, into the stream out.
void PrintChar(char chr, int n, std::ostream& out);

// Title block with the POut fields and the current date; switches the
// standard output to fixed notation for the rest of the run.
void ProgramTitle();
// The title block with a given date text in place of the current one.
void ProgramTitle(const char* date);

// nblak blanks + 110 '=', nblak blanks + title, nblak blanks + 110 '=', empty line.
void ProgramSubTitle(const char* subtitle, int nblak = 0);
// nblak blanks + title, nblak blanks + '=' row as long as the title, empty line.
void ProgramSubSubTitle(const char* subtitle, int nblak = 0);
// As ProgramSubSubTitle with '-'.
void ProgramSubSubSubTitle(const char* subtitle, int nblak = 0);
// '=' row, title, '=' row (blanks before the two rows only), empty line.
void ProgramSubSubTitleOver(const char* subtitle, int nblak = 0);

// Start and end of a program run with the timer prgutil::ctm.
// StartProg: starts the timer; verbose: empty line and "Quorel" + line on the
// standard error.
void StartProg(bool verbose, const char* line);
// EndProg: stops the timer; PrintCout: closing subtitle with the elapsed
// seconds on the standard output; verbose: closing line and two empty lines
// on the standard error.
void EndProg(bool verbose, bool PrintCout);

// ---------------------------------------------------------------------------
// Character strings, in place on terminated character arrays. Destination
// buffers must hold the result and its terminator.

// At most dol characters of str1 from position pos into str2 (stops at the
// terminator); str2 is terminated. pos at or beyond the end gives "".
void substr(const char* str1, int pos, int dol, char* str2);
// The tail of str1 from position pos into str2 ("" when pos is at or beyond the end).
void substr(const char* str1, int pos, char* str2);
// Removes trailing blanks.
void trimr(char* niz);
// Removes leading blanks (shifts the text left).
void triml(char* niz);
// trimr, then triml.
void trim(char* niz);
// Index of the last c in str, -1 when absent.
int indexLast(const char* str, char c);
// Fill str with nx copies of c and terminate it (nothing but the terminator when nx <= 0).
void strcopy(char* str, char c, int nx);
char* strng(char* str, char c, int nx);
// Number of words separated by white space.
int cwords(const char* niz);
// The iw-th word (from 1) into wrd; "" when there are fewer words.
// wrd must hold strlen(niz) + 1 characters.
void gword(const char* niz, int iw, char* wrd);
// Replaces every orig by rep (in the first n characters, never past the terminator).
void creplace(char* niz, char orig, char rep);
void creplace(char* niz, char orig, char rep, int n);
// Replaces every occurrence of ssOrig by ssRep (searching again from the
// start after each replacement) when both have the same non-zero length and
// differ; otherwise nothing.
void sreplace(char* nizOrig, const char* ssOrig, const char* ssRep);

// Copies the file name src into the buffer dst of dstSize characters; a name
// that does not fit (more than dstSize - 1 characters) ends the run with an
// error frame instead of being cut.
void CopyFileName(char* dst, const char* src, std::size_t dstSize);

// ---------------------------------------------------------------------------
// Files. Only the backslash separates directories.

// True when f names a FIFO, a socket or a directory. Inputs must be regular
// files (or devices): such a path is refused before it is opened, since
// opening a FIFO without a writer waits for ever and a pipe can be read only
// once while the readers read their file twice. Decided by stat, which never
// blocks.
bool NotRegularFile(const char* f);
// True when f is a file that can be opened for reading: never a FIFO, a
// socket or a directory (NotRegularFile), which are not opened at all.
bool FileExists(const char* f);
// An input opened for reading, once: a name that is empty or NotRegularFile
// is not opened at all. When it is not opened, or can't be, the stream is
// left closed with its failbit set (so `!in` holds), or nullptr is returned.
std::ifstream OpenInput(const char* f, std::ios::openmode mode = std::ios::in);
std::FILE* OpenInputFile(const char* f, const char* mode);

// The frame text of a file that can't be opened or read: text with " [f]"
// right after its words "CAN NOT BE OPENED", "CAN NOT BE READ" or "DOES NOT
// EXIST(S)", or before its final "!" when it has none of them
// ("ANTEX FILE CAN NOT BE OPENED!" gives "ANTEX FILE CAN NOT BE OPENED [f]!").
std::string FileFrameText(const std::string& text, const char* f);
// " - NOT A REGULAR FILE" when f is NotRegularFile, "" otherwise.
std::string NotRegularWords(const char* f);
// FileFrameText of an input, with NotRegularWords(f) after the bracket
// ("... CAN NOT BE OPENED [f] - NOT A REGULAR FILE!" for a FIFO).
std::string InputFrameText(const std::string& text, const char* f);
// Removes the file; true also when it did not exist.
bool RemFile(const char* file);
// Part after the last backslash (the whole name when there is none).
void GetBasename(const char* file, char* bname);
// Part before the last backslash ("" when there is none).
void GetDirname(const char* file, char* dname);

// ---------------------------------------------------------------------------
// Option values. The value starts at character position npos of the
// argument; a position beyond the end gives an empty value.

// The tail of the argument into file (a buffer of fileSize characters); a
// value longer than fileSize - 1 ends the run with an error frame.
void ParseFileName(const char* argi, char* file, int npos, std::size_t fileSize = 512);
// ParseFileName, then sets isFile; verbose: printString + name + "!" and a
// line end on the standard error.
void GetFileName(const char* arg, char* file, bool& isFile, bool verbose, int npos,
                 const char* printString, std::size_t fileSize = 512);

// Decimal text converted in double precision, then rounded to single
// precision (0.1 gives 0.100000001490116...). No digits give 0.
long double ParseFloat(const char* argi, int npos);
// Decimal text in double precision. No digits give 0.
double ParseDouble(const char* argi, int npos);
// Decimal integer. No digits give 0.
int ParseInteger(const char* argi, int npos);
// "h:m:s" in seconds (h*3600 + m*60 + s); fields not given count as 0. A
// sign before the hours applies to the whole value (-1:30:00 is -5400 s).
// Reading stops after the seconds (or at the first field not given, or one
// that carries a sign of its own: 1:-30 reads as 1 hour); the
// h:m:s text read may have at most 31 characters (longer: error frame).
long double ParseHMS(const char* argi, int npos);

// Whole option values: the text must be one number in the notation of the
// parser above of the same kind and nothing else; blanks and tabs may stand
// around it, not inside it. Hexadecimal notation and a blank text are not
// numbers. A number beyond the range of the type (float for FloatWhole,
// which rounds through single precision as ParseFloat; double; int; the
// hours and minutes of HMSWhole as int) gives OutOfRange. v is set only
// with Ok. "nan" and "inf" are numbers here; the callers test the range.
enum class WholeValue { Ok, NotANumber, OutOfRange };
WholeValue FloatWhole(const std::string& text, long double& v);
WholeValue DoubleWhole(const std::string& text, double& v);
WholeValue IntegerWhole(const std::string& text, int& v);
// "h", "h:m" or "h:m:s" in seconds (h*3600 + m*60 + s), as ParseHMS reads
// it: a sign before the hours signs the whole value; a sign before the
// minutes or seconds is NotANumber.
WholeValue HMSWhole(const std::string& text, long double& v);

// Text after the first c of the argument into str (a buffer of strSize
// characters; "" when c is absent).
void ParseString(const char* argi, char* str, char c, std::size_t strSize = 256);
// Two numbers: a run of digits and points, one separator, the rest
// (e.g. "3.0,1.5").
void ParseSigPpm(const char* argi, long double& sig, long double& ppm, int npos);
void ParseIncXY(const char* argi, long double& incx, long double& incy, int npos);
// Three numbers separated by single characters (e.g. "0.0/10.0/0.5").
void Parse1DNodes(const char* argi, long double& n1, long double& n2, long double& n3, int npos);
// Two integers separated by one character, e.g. "12.4": width 12, decimals 4.
void ParsePrintOpt(const char* argi, int& width, int& ndec, int npos);
// Number of numbers in a separated list (e.g. "1,2.5,3" gives 3).
int CountListOfNums(const char* argi, int npos);
