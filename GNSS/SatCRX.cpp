#include "GNSS/SatCRX.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

constexpr int kHeaderLines = 6;
const char* const kKind = "SATELLITE PROBLEM FILE";
const char* const kSatField = "SATELLITE NUMBER";

using prgfield::FieldAt;
using prgfield::ReadTextLine;

// Field columns: satellite, problem, action; start and end of validity
// (year, month, day, hour, minute, seconds), each field reaching the next.
// The end's seconds reach the first blank after column 70 (a remark may
// follow).
constexpr std::size_t kProblemCol = 14;
constexpr std::size_t kFromCol[6] = {32, 37, 40, 43, 46, 49};
constexpr std::size_t kFromEnd[6] = {37, 40, 43, 46, 49, 53};
constexpr std::size_t kToCol[6] = {53, 58, 61, 64, 67, 70};
// Plausibility limits: satellite numbers of the program's numbering (GPS
// 1-99, GLONASS 101-199, Galileo 201-299, further systems up to 699), dates
// of the GNSS era.
constexpr long kMaxSat = 699;
constexpr int kMinYear = 1980, kMaxYear = 2100;
// Characters of a line after the list's end that are kept to judge it:
// more than the fields up to the start of validity that the tests read.
constexpr std::size_t kTailWidth = 128;

// The list ends at a line shorter than 5 characters without its blanks.
bool EndsList(const std::string& line) {
    const std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return true;
    const std::size_t e = line.find_last_not_of(' ');
    return e - b + 1 < 5;
}

bool HoldsProblem(const std::string& line) {
    return line.size() > kProblemCol && line[kProblemCol] >= '1' && line[kProblemCol] <= '3';
}

bool IsComment(const std::string& line) { return !line.empty() && line[0] == '#'; }

// A record holds problem 1, 2 or 3 in column 14 and is no comment.
bool IsRecord(const std::string& line) { return !IsComment(line) && HoldsProblem(line); }

// Offset of a system letter in either case (SystemOffset); -1 for any
// other character.
int LetterOffset(char c) { return SystemOffset(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))); }

// The text is a satellite number: 1-699, a system letter before it allowed.
bool IsSatelliteText(const std::string& text) {
    const std::size_t d = !text.empty() && LetterOffset(text[0]) >= 0 ? 1 : 0;
    if (d == text.size()) return false;
    long v = 0;
    for (std::size_t k = d; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        if (v <= kMaxSat) v = 10 * v + (text[k] - '0');
    }
    return v >= 1 && v <= kMaxSat;
}

// The first field from column col (up to a blank or a tab) is a satellite
// number that ends before the problem's column.
bool BeginsWithSatellite(const std::string& line, std::size_t col) {
    const std::size_t b = line.find_first_not_of(" \t", col);
    if (b == std::string::npos) return false;
    const std::size_t e = line.find_first_of(" \t", b);
    const std::size_t end = e == std::string::npos ? line.size() : e;
    return end <= kProblemCol && IsSatelliteText(line.substr(b, end - b));
}

// The satellite field (columns 1-12) holds one whole number.
bool HoldsSatellite(const std::string& line) {
    long v = 0;
    return prgfield::IntWhole(prgfield::FieldText(line, 1, 12), v);
}

// The start fields hold a date that a record's reading would accept.
bool HoldsStart(const std::string& line) {
    const long lo[5] = {kMinYear, 1, 1, 0, 0}, hi[5] = {kMaxYear, 12, 31, 23, 59};
    long f[5];
    for (int k = 0; k < 5; ++k)
        if (!prgfield::IntWhole(prgfield::FieldText(line, kFromCol[k], kFromEnd[k] - kFromCol[k]), f[k]) ||
            f[k] < lo[k] || f[k] > hi[k])
            return false;
    double sec = 0;
    if (!prgfield::RealWhole(prgfield::FieldText(line, kFromCol[5], kFromEnd[5] - kFromCol[5]), sec) || sec < 0 ||
        sec > 60)
        return false;
    return ValidCalendarDate(f[0], f[1], f[2], f[3], f[4], sec);
}

// A line that a reader of the list would take for a record: its first field
// is a satellite number, or it holds a satellite and a start where a record
// has them.
bool LooksLikeRecord(const std::string& line) {
    return BeginsWithSatellite(line, 0) || (HoldsSatellite(line) && HoldsStart(line));
}

void Warn(const FieldAt& at, const std::string& text) {
    ProgramWarning("Quorel", prgfield::Where(at) + ": " + text);
}

// A header line with a problem in column 14 that looks like a record is
// probably a record of a list whose header is a line short.
void WarnOfHeaderRecord(const std::string& line, const FieldAt& at) {
    if (IsRecord(line) && LooksLikeRecord(line))
        Warn(at, "A HEADER LINE LAID OUT AS A RECORD - SKIPPED (THE FIRST " + std::to_string(kHeaderLines) +
                     " LINES ARE THE HEADER)!");
}

// A line of the list that is not read as a record: a record commented out
// with '#', or one that looks like a record but holds no problem 1, 2 or 3
// in column 14, is skipped with a warning; headings, rulers, remarks and
// other comments silently.
void WarnOfSkippedLine(const std::string& line, const FieldAt& at) {
    if (IsComment(line) && HoldsProblem(line)) {
        if (BeginsWithSatellite(line, 1)) Warn(at, "RECORD COMMENTED OUT WITH # IN COLUMN 0 - LINE SKIPPED!");
        return;
    }
    if (LooksLikeRecord(line))
        Warn(at, "NO PROBLEM 1, 2 OR 3 IN COLUMN 14 [" + prgfield::FieldText(line, kProblemCol, 1) +
                     "] - LINE SKIPPED!");
}

// Next line after the list's end, cut to kTailWidth characters; false at
// the end of the file or at a NUL character (what follows is no text).
// Those lines are only looked at: a long line is cut, not refused.
bool ReadTailLine(std::istream& in, std::string& line) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
        if (c == '\0') return false;
        any = true;
        if (line.size() < kTailWidth) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any || c == '\n';
}

// The list ended at line at.line; the first line after it that looks like
// a record (no comment) is named in one warning, as records there are not
// read.
void WarnOfLinesAfterEnd(std::istream& in, const FieldAt& at) {
    std::string line;
    for (long n = at.line + 1; ReadTailLine(in, line); ++n) {
        if (IsComment(line) || !LooksLikeRecord(line)) continue;
        Warn(at, "THE LIST ENDS HERE - LINE " + std::to_string(n) + " AND ANY LINE AFTER IT NOT READ!");
        return;
    }
}

// Column 0 lies before the satellite field and is not read; a system letter
// or a digit there means a satellite other than the one read from columns
// 1-12 (R24 would be read as 24, G24). G with a GPS number is read.
void CheckColumn0(const std::string& line, const FieldAt& at) {
    if (line.empty()) return;
    if (line[0] >= '0' && line[0] <= '9')
        prgfield::FieldError(at, kSatField, "NUMBER BEGINS BEFORE COLUMN 1", line, 0, 13);
    const int offset = LetterOffset(line[0]);
    if (offset < 0) return;
    long n = 0;
    const bool number = prgfield::IntWhole(prgfield::FieldText(line, 1, 12), n);
    if (offset == 0 && (!number || n < 100)) return;
    std::string problem = "SYSTEM LETTER IN COLUMN 0";
    if (number && n >= 1 && n <= 99) problem += " - WRITE THE PROGRAM'S NUMBER " + std::to_string(offset + n);
    prgfield::FieldError(at, kSatField, problem, line, 0, 13);
}

// Epoch of the date in the fields [col[k], end[k]); name labels the fields.
mjd ReadEpoch(const std::string& line, const std::size_t col[6], const std::size_t end[6], const FieldAt& at,
              const std::string& name) {
    return ymdhms2mjd(CheckedDate(line, col, end, kMinYear, kMaxYear, at, name));
}

// The end of validity written from column 53, not before from.
mjd ReadEnd(const std::string& line, const FieldAt& at, const mjd& from) {
    const std::size_t secEnd = line.find(' ', kToCol[5] + 1);
    const std::size_t toEnd[6] = {58, 61, 64, 67, 70, secEnd == std::string::npos ? line.size() : secEnd};
    const mjd to = ReadEpoch(line, kToCol, toEnd, at, "END OF VALIDITY");
    if (to < from)
        prgfield::FieldError(at, "END OF VALIDITY", "BEFORE THE START OF VALIDITY", line, kToCol[0], toEnd[5]);
    return to;
}

// The text from column b begins as a date does: a year of the GNSS era and
// a month after it ("2005 04 ..."), not a remark that begins with a number.
bool BeginsDate(const std::string& line, std::size_t b) {
    const std::size_t e = prgfield::WordEnd(line, b);
    long year = 0, month = 0;
    if (e - b != 4 || !prgfield::IntWhole(line.substr(b, 4), year) || year < kMinYear || year > kMaxYear)
        return false;
    const std::size_t m = line.find_first_not_of(" \t", e);
    if (m == std::string::npos) return false;
    return prgfield::IntWhole(line.substr(m, prgfield::WordEnd(line, m) - m), month) && month >= 1 && month <= 12;
}

// A record has an end when column 53 holds one. After a blank column 53 (a
// blank or a tab) a remark may follow, but not a date: that is an end
// written a column or more late, which the open record would pass over.
bool HasEnd(const std::string& line, const FieldAt& at) {
    if (!prgfield::IsBlankText(prgfield::FieldText(line, kToCol[0], 1))) return true;
    const std::size_t b = line.find_first_not_of(" \t", kToCol[0]);
    if (b != std::string::npos && BeginsDate(line, b))
        prgfield::FieldError(at, "END OF VALIDITY",
                             "COLUMN 53 BLANK BUT A YEAR AFTER IT - AN END BEGINS IN COLUMN 53", line, b,
                             line.size());
    return false;
}

}  // namespace

SatCRX::SatCRX() : nsat(0), lastEph(88068, 86399) { file[0] = '\0'; }

void SatCRX::SetFile(const char* path) {
    CopyFileName(file, path, sizeof(file));
    if (!FileExists(file)) ProgramError("Quorel", InputFrameText("SATELLITE PROBLEM FILE DOES NOT EXIST!", file));
}

void SatCRX::ReadFile() {
    prgfield::ReadingFile reading(kKind, file);
    CountGNSSats();
    ReadSatProblems();
}

void SatCRX::CountGNSSats() {
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("SATELLITE PROBLEM FILE CAN NOT BE OPENED!", file));
    std::string line;
    FieldAt at{kKind, file, 0};
    nsat = 0;
    for (int k = 0; k < kHeaderLines && ReadTextLine(in, line, at); ++k) WarnOfHeaderRecord(line, at);
    while (ReadTextLine(in, line, at)) {
        if (EndsList(line)) {
            WarnOfLinesAfterEnd(in, at);
            break;
        }
        if (IsRecord(line))
            ++nsat;
        else
            WarnOfSkippedLine(line, at);
    }
    if (nsat > 0) {
        sat.Resize(static_cast<int>(nsat), 1);
        eph.Resize(static_cast<int>(nsat), 2);
        TypAct.Resize(static_cast<int>(nsat), 2);
    }
}

void SatCRX::ReadSatProblems() {
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("SATELLITE PROBLEM FILE CAN NOT BE OPENED!", file));
    std::string line;
    FieldAt at{kKind, file, 0};
    for (int k = 0; k < kHeaderLines; ++k)
        if (!ReadTextLine(in, line, at)) break;
    long i = 0;
    while (i < nsat && ReadTextLine(in, line, at)) {
        if (EndsList(line)) break;
        if (!IsRecord(line)) continue;
        ReadRecord(line, at, i);
        ++i;
    }
}

void SatCRX::ReadRecord(const std::string& line, const FieldAt& at, long i) {
    CheckColumn0(line, at);
    sat(i) = static_cast<short>(prgfield::IntField(line, 1, 13, 1, kMaxSat, at, kSatField));
    TypAct(i, PROBLEM) = static_cast<short>(prgfield::IntField(line, 13, 21, 0, 99, at, "PROBLEM"));
    TypAct(i, ACTION) = static_cast<short>(prgfield::IntField(line, 21, 32, -9999, 9999, at, "ACTION"));
    eph(i, FROM) = ReadEpoch(line, kFromCol, kFromEnd, at, "START OF VALIDITY");
    eph(i, TO) = HasEnd(line, at) ? ReadEnd(line, at, eph(i, FROM)) : lastEph;
}

void SatCRX::GetSatelliteProblem(short prn, const mjd& meph, short& problem,
                                 short& action) const {
    problem = 0;
    action = 0;
    for (long i = 0; i < nsat; ++i) {
        if (sat(i) != prn) continue;
        if (eph(i, FROM) <= meph && meph <= eph(i, TO)) {
            problem = TypAct(i, PROBLEM);
            action = TypAct(i, ACTION);
            return;
        }
    }
}
