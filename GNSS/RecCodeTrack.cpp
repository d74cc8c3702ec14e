#include "GNSS/RecCodeTrack.h"

#include <fstream>
#include <string>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::ReadTextLine;

const char* const kKind = "RECEIVER LIST FILE";

// The two-character code type in columns 29-30 ("" on a shorter line).
std::string CodeType(const std::string& line) {
    return line.size() >= 31 ? line.substr(29, 2) : std::string();
}

[[noreturn]] void CantOpen(const char* file) {
    ProgramError("Quorel", InputFrameText("RECEIVER LIST FILE CAN NOT BE OPENED (CODE TRACKING TECHNIQUE)!", file));
}

}  // namespace

RecCodeTrack::RecCodeTrack() { file[0] = '\0'; }

void RecCodeTrack::SetFile(const char* path) {
    CopyFileName(file, path, sizeof(file));
    if (!FileExists(file)) CantOpen(file);
}

short RecCodeTrack::GetRecCodeTrack(const char* rnxRec) {
    const std::string name = rnxRec ? rnxRec : "";
    std::ifstream in = OpenInput(file);
    if (!in) CantOpen(file);

    std::string line;
    prgfield::FieldAt at{kKind, file, 0};
    bool found = false;
    while (!name.empty() && ReadTextLine(in, line, at))
        if (line.find(name) != std::string::npos) {
            found = true;
            break;
        }
    if (!found) {
        ProgramWarning("Quorel", "RECEIVER: " + name +
                                     " NOT LISTED IN RECEIVER TYPES LIST - SETTING CODE TRACKING "
                                     "TO P1P2 VALUE!");
        return P1P2;
    }

    const int nfreq = (line.size() > 23 && line[23] >= '0' && line[23] <= '9') ? line[23] - '0' : 0;
    const std::string first = CodeType(line);
    std::string second;
    if (nfreq == 2 && ReadTextLine(in, line, at)) second = CodeType(line);

    if (first == "C1" && second == "P2") return C1P2;
    if (first == "P1" && second == "P2") return P1P2;
    if (first == "C1" && second == "X2") return C1X2;
    ProgramWarning("Quorel", "RECEIVER: " + name +
                                 " DETERMINATION OF CODE TRACKING NOT SUCCESFUL - SETTING TO P1P2 "
                                 "VALUE!");
    return P1P2;
}

bool RecCodeTrack::CheckRecName(const char* rnxRec) { return GetRecType(rnxRec); }

bool RecCodeTrack::GetRecType(const char* receiver) {
    const std::string name = receiver ? receiver : "";
    if (name.empty()) return false;
    std::ifstream in = OpenInput(file);
    if (!in) CantOpen(file);
    std::string line;
    prgfield::FieldAt at{kKind, file, 0};
    while (ReadTextLine(in, line, at))
        if (line.find(name) != std::string::npos) return true;
    return false;
}
