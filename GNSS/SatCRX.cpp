#include "GNSS/SatCRX.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

constexpr int kHeaderLines = 6;

using prgfield::IntIn;
using prgfield::ReadDate;
using prgfield::ReadTextLine;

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

[[noreturn]] void RecordError(long lineNo) {
    const std::string msg = "SATELLITE PROBLEM FILE - RECORD IN LINE " + std::to_string(lineNo) +
                            " IS INCOMPLETE OR NOT VALID!";
    ProgramError("Quorel", msg.c_str());
}

}  // namespace

SatCRX::SatCRX() : nsat(0), lastEph(88068, 86399) { file[0] = '\0'; }

void SatCRX::SetFile(const char* path) {
    CopyFileName(file, path, sizeof(file));
    if (!FileExists(file)) ProgramError("Quorel", "SATELLITE PROBLEM FILE DOES NOT EXIST!");
}

void SatCRX::ReadFile() {
    CountGNSSats();
    ReadSatProblems();
}

void SatCRX::CountGNSSats() {
    std::ifstream in(file);
    if (!in) ProgramError("Quorel", "SATELLITE PROBLEM FILE CAN NOT BE OPENED!");
    std::string line;
    nsat = 0;
    for (int k = 0; k < kHeaderLines; ++k)
        if (!ReadTextLine(in, line)) break;
    while (ReadTextLine(in, line) && !EndsList(line))
        if (IsRecord(line)) ++nsat;
    if (nsat > 0) {
        sat.Resize(static_cast<int>(nsat), 1);
        eph.Resize(static_cast<int>(nsat), 2);
        TypAct.Resize(static_cast<int>(nsat), 2);
    }
}

void SatCRX::ReadSatProblems() {
    std::ifstream in(file);
    if (!in) ProgramError("Quorel", "SATELLITE PROBLEM FILE CAN NOT BE OPENED!");
    std::string line;
    long lineNo = 0;
    for (int k = 0; k < kHeaderLines; ++k) {
        if (!ReadTextLine(in, line)) break;
        ++lineNo;
    }
    static const std::size_t fromCol[6] = {32, 37, 40, 43, 46, 49};
    static const std::size_t toCol[6] = {53, 58, 61, 64, 67, 70};
    long i = 0;
    while (i < nsat && ReadTextLine(in, line)) {
        ++lineNo;
        if (EndsList(line)) break;
        if (!IsRecord(line)) continue;
        int prn = 0, problem = 0, action = 0;
        if (!IntIn(line, 1, 13, prn) || !IntIn(line, 13, 21, problem) ||
            !IntIn(line, 21, 32, action) || !ReadDate(line, fromCol, toCol[0], dm))
            RecordError(lineNo);
        sat(i) = static_cast<short>(prn);
        TypAct(i, PROBLEM) = static_cast<short>(problem);
        TypAct(i, ACTION) = static_cast<short>(action);
        eph(i, FROM) = ymdhms2mjd(dm);
        if (line.size() <= toCol[0] || line[toCol[0]] == ' ') {
            eph(i, TO) = lastEph;
        } else {
            if (!ReadDate(line, toCol, line.size(), dm)) RecordError(lineNo);
            eph(i, TO) = ymdhms2mjd(dm);
        }
        ++i;
    }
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
