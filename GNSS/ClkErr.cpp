#include "GNSS/ClkErr.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::ReadTextLine;

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

ClkErr::ClkErr() : nepoch(0), RefSystem(' ') { clkfile[0] = '\0'; }

void ClkErr::SetFile(const char* path) { CopyFileName(clkfile, path, sizeof(clkfile)); }

void ClkErr::ReadFile() {
    CountClkData();
    if (nepoch > 0) {
        epoch.Resize(static_cast<int>(nepoch), 1);
        CErr.Resize(static_cast<int>(nepoch), 1);
    }
    ReadFileData();
}

void ClkErr::CountClkData() {
    std::ifstream in(clkfile);
    if (!in) ProgramError("Quorel", "CLOCK ERROR FILE CAN NOT BE OPENED!");
    std::string line;
    if (!ReadTextLine(in, line) || line.find("CLOCK ERROR FILE:") == std::string::npos)
        ProgramError("Quorel", "Line 1 of clock file is not >CLOCK ERROR FILE:< line!");
    if (!ReadTextLine(in, line) || line.find("CLOCK REF. SYS. :") == std::string::npos)
        ProgramError("Quorel", "Line 2 of clock file is not >CLOCK REF. SYS. :< line!");
    RefSystem = line.size() > 18 ? line[18] : ' ';
    nepoch = 0;
    while (ReadTextLine(in, line))
        if (!IsBlank(line)) ++nepoch;
}

void ClkErr::ReadFileData() {
    std::ifstream in(clkfile);
    if (!in) ProgramError("Quorel", "CLOCK ERROR FILE CAN NOT BE OPENED!");
    std::string line;
    ReadTextLine(in, line);
    ReadTextLine(in, line);
    long lineNo = 2;
    long i = 0;
    while (i < nepoch && ReadTextLine(in, line)) {
        ++lineNo;
        if (IsBlank(line)) continue;
        int day = 0;
        double sec = 0, err = 0;
        if (std::sscanf(line.c_str(), "%d %lf %lf", &day, &sec, &err) != 3) {
            const std::string msg =
                "CLOCK ERROR FILE - LINE " + std::to_string(lineNo) + " IS NOT VALID!";
            ProgramError("Quorel", msg.c_str());
        }
        epoch(i) = mjd(day, sec);  // an impossible epoch ends with the epoch's frame
        CErr(i) = static_cast<long double>(err) * 1e-6L;
        ++i;
    }
}
