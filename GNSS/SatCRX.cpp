#include "GNSS/SatCRX.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

constexpr int kHeaderLines = 6;
const char* const kKind = "SATELLITE PROBLEM FILE";

using prgfield::FieldAt;
using prgfield::ReadTextLine;

// Field columns: satellite, problem, action; start and end of validity
// (year, month, day, hour, minute, seconds), each field reaching the next.
// The end's seconds reach the first blank after column 70 (a remark may
// follow).
constexpr std::size_t kFromCol[6] = {32, 37, 40, 43, 46, 49};
constexpr std::size_t kFromEnd[6] = {37, 40, 43, 46, 49, 53};
constexpr std::size_t kToCol[6] = {53, 58, 61, 64, 67, 70};
// Plausibility limits: satellite numbers of the program's numbering (GPS
// 1-99, GLONASS 101-199, Galileo 201-299, further systems up to 699), dates
// of the GNSS era.
constexpr long kMaxSat = 699;
constexpr int kMinYear = 1980, kMaxYear = 2100;

// The list ends at a line shorter than 5 characters without its blanks.
bool EndsList(const std::string& line) {
    const std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return true;
    const std::size_t e = line.find_last_not_of(' ');
    return e - b + 1 < 5;
}

bool IsRecord(const std::string& line) {
    return line.size() > 14 && (line[14] == '1' || line[14] == '2' || line[14] == '3');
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

// A line that is laid out as a record (a satellite and a start) but whose
// column 14 holds no problem 1, 2 or 3 is skipped with a warning; headings,
// rulers and remarks are skipped silently.
void WarnIfLikeRecord(const std::string& line, const FieldAt& at) {
    if (!HoldsSatellite(line) || !HoldsStart(line)) return;
    ProgramWarning("Quorel", prgfield::Where(at) + ": NO PROBLEM 1, 2 OR 3 IN COLUMN 14 [" +
                                 prgfield::FieldText(line, 14, 1) + "] - LINE SKIPPED!");
}

// Epoch of the date in the fields [col[k], end[k]); name labels the fields.
mjd ReadEpoch(const std::string& line, const std::size_t col[6], const std::size_t end[6], const FieldAt& at,
              const std::string& name) {
    return ymdhms2mjd(CheckedDate(line, col, end, kMinYear, kMaxYear, at, name));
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
    for (int k = 0; k < kHeaderLines; ++k)
        if (!ReadTextLine(in, line, at)) break;
    while (ReadTextLine(in, line, at) && !EndsList(line)) {
        if (IsRecord(line))
            ++nsat;
        else
            WarnIfLikeRecord(line, at);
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
    sat(i) = static_cast<short>(prgfield::IntField(line, 1, 13, 1, kMaxSat, at, "SATELLITE NUMBER"));
    TypAct(i, PROBLEM) = static_cast<short>(prgfield::IntField(line, 13, 21, 0, 99, at, "PROBLEM"));
    TypAct(i, ACTION) = static_cast<short>(prgfield::IntField(line, 21, 32, -9999, 9999, at, "ACTION"));
    eph(i, FROM) = ReadEpoch(line, kFromCol, kFromEnd, at, "START OF VALIDITY");
    if (line.size() <= kToCol[0] || line[kToCol[0]] == ' ') {
        eph(i, TO) = lastEph;
        return;
    }
    const std::size_t secEnd = line.find(' ', kToCol[5] + 1);
    const std::size_t toEnd[6] = {58, 61, 64, 67, 70, secEnd == std::string::npos ? line.size() : secEnd};
    eph(i, TO) = ReadEpoch(line, kToCol, toEnd, at, "END OF VALIDITY");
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
