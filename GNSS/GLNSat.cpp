#include "GNSS/GLNSat.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::IntIn;
using prgfield::ReadDate;
using prgfield::ReadTextLine;
using prgfield::RealIn;

// Empty lines and lines beginning with '#' or a blank are not records.
bool IsRecord(const std::string& line) {
    return !line.empty() && line[0] != '#' && line[0] != ' ';
}

[[noreturn]] void RecordError(long lineNo) {
    const std::string msg = "GLONASS FREQUENCY CHANNEL FILE - RECORD IN LINE " +
                            std::to_string(lineNo) + " IS INCOMPLETE OR NOT VALID!";
    ProgramError("Quorel", msg.c_str());
}

constexpr std::size_t kChannelCol = 51;

}  // namespace

GLNSat::GLNSat() : IsGLNSat(false), nsat(0), lastEph(88068, 86399) { file[0] = '\0'; }

void GLNSat::SetFile(const char* path) {
    CopyFileName(file, path, sizeof(file));
    if (!FileExists(file)) ProgramError("Quorel", "GLONASS FREQUENCY CHANNEL FILE DOES NOT EXIST!");
}

void GLNSat::ReadFile() {
    CountGNSSats();
    ReadGLNFreqChan();
}

void GLNSat::CountGNSSats() {
    std::ifstream in(file);
    if (!in) ProgramError("Quorel", "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!");
    std::string line;
    nsat = 0;
    while (ReadTextLine(in, line))
        if (IsRecord(line)) ++nsat;
    if (nsat > 0) {
        sat.Resize(static_cast<int>(nsat), 1);
        eph.Resize(static_cast<int>(nsat), 2);
        FreqChannel.Resize(static_cast<int>(nsat), 1);
    }
}

void GLNSat::ReadGLNFreqChan() {
    std::ifstream in(file);
    if (!in) ProgramError("Quorel", "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!");
    static const std::size_t fromCol[6] = {10, 15, 18, 21, 24, 27};
    static const std::size_t toCol[6] = {31, 36, 39, 42, 45, 48};
    std::string line;
    long lineNo = 0;
    long i = 0;
    while (i < nsat && ReadTextLine(in, line)) {
        ++lineNo;
        if (!IsRecord(line)) continue;
        int slot = 0;
        long double channel = 0;
        if (!IntIn(line, 1, fromCol[0], slot) || !ReadDate(line, fromCol, toCol[0], dm) ||
            !RealIn(line, kChannelCol, line.size(), channel))
            RecordError(lineNo);
        sat(i) = static_cast<short>(100 + slot);
        eph(i, FROM) = ymdhms2mjd(dm);
        if (line[toCol[0]] == ' ') {
            eph(i, TO) = lastEph;
        } else {
            if (!ReadDate(line, toCol, kChannelCol, dm)) RecordError(lineNo);
            eph(i, TO) = ymdhms2mjd(dm);
        }
        FreqChannel(i) = channel;
        ++i;
    }
}

long double GLNSat::GetFreqNum(short satprn, const mjd& seph) {
    IsGLNSat = false;
    for (long i = 0; i < nsat; ++i) {
        if (sat(i) != satprn) continue;
        if (eph(i, FROM) <= seph && seph <= eph(i, TO)) {
            IsGLNSat = true;
            return FreqChannel(i);
        }
    }
    return 0;
}
