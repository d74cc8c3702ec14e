#include "GNSS/ClkErr.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::FieldAt;
using prgfield::ReadTextLine;

const char* const kKind = "CLOCK ERROR FILE";

// Plausibility limits: epochs of the GNSS era (GPS time begins at MJD 44244,
// 1980-01-06; the program's lists end at MJD 88068, 2099-12-31), seconds of
// a day, and a receiver clock error of at most a second (receivers are
// steered to within a millisecond).
constexpr long kMinMJD = 44244, kMaxMJD = 88068;
constexpr long double kMaxClkErr = 1e6L;  // [us]

// Columns [b, e) of the first n blank-separated words of the line; false
// when it has fewer.
bool Words(const std::string& line, int n, std::size_t b[], std::size_t e[]) {
    std::size_t p = 0;
    for (int k = 0; k < n; ++k) {
        p = line.find_first_not_of(" \t", p);
        if (p == std::string::npos) return false;
        b[k] = p;
        p = line.find_first_of(" \t", p);
        if (p == std::string::npos) p = line.size();
        e[k] = p;
    }
    return true;
}

}  // namespace

ClkErr::ClkErr() : nepoch(0), RefSystem(' ') { clkfile[0] = '\0'; }

void ClkErr::SetFile(const char* path) { CopyFileName(clkfile, path, sizeof(clkfile)); }

void ClkErr::ReadFile() {
    prgfield::ReadingFile reading(kKind, clkfile);
    CountClkData();
    if (nepoch > 0) {
        epoch.Resize(static_cast<int>(nepoch), 1);
        CErr.Resize(static_cast<int>(nepoch), 1);
    }
    ReadFileData();
}

void ClkErr::CountClkData() {
    std::ifstream in = OpenInput(clkfile);
    if (!in) ProgramError("Quorel", InputFrameText("CLOCK ERROR FILE CAN NOT BE OPENED!", clkfile));
    std::string line;
    FieldAt at{kKind, clkfile, 0};
    static const char* const kLine1 = "Line 1 of clock file is not >CLOCK ERROR FILE:< line!";
    static const char* const kLine2 = "Line 2 of clock file is not >CLOCK REF. SYS. :< line!";
    if (!ReadTextLine(in, line, at)) prgfield::FileError(at, kLine1);
    if (line.find("CLOCK ERROR FILE:") == std::string::npos) prgfield::ReaderError(at, kLine1);
    if (!ReadTextLine(in, line, at)) prgfield::FileError(at, kLine2);
    if (line.find("CLOCK REF. SYS. :") == std::string::npos) prgfield::ReaderError(at, kLine2);
    RefSystem = line.size() > 18 ? line[18] : ' ';
    nepoch = 0;
    while (ReadTextLine(in, line, at))
        if (!prgfield::IsBlankText(line)) ++nepoch;
}

void ClkErr::ReadFileData() {
    std::ifstream in = OpenInput(clkfile);
    if (!in) ProgramError("Quorel", InputFrameText("CLOCK ERROR FILE CAN NOT BE OPENED!", clkfile));
    std::string line;
    FieldAt at{kKind, clkfile, 0};
    ReadTextLine(in, line, at);
    ReadTextLine(in, line, at);
    long i = 0;
    while (i < nepoch && ReadTextLine(in, line, at)) {
        if (prgfield::IsBlankText(line)) continue;
        std::size_t b[3], e[3];
        if (!Words(line, 3, b, e)) prgfield::ReaderError(at, "LINE IS NOT VALID!");
        const long day = prgfield::IntField(line, b[0], e[0], kMinMJD, kMaxMJD, at, "MJD");
        const double sec =
            prgfield::DoubleField(line, b[1], e[1], 0.0L, std::nextafter(86400.0L, 0.0L), at, "SECOND OF DAY");
        const double err = prgfield::DoubleField(line, b[2], e[2], -kMaxClkErr, kMaxClkErr, at, "CLOCK ERROR");
        epoch(i) = mjd(day, sec);
        CErr(i) = static_cast<long double>(err) * 1e-6L;
        ++i;
    }
}
