#include "GNSS/myDCB.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const char* const kProg = "Quorel";
const char* const kKind = "Ferwin DCB FILE";

// Plausible limits: a modified Julian day of 1901-2199; code biases and
// their RMS of at most 1000 (ns: 300 m), the RMS not negative.
const long kMinDay = kFirstMJD, kMaxDay = kLastMJD;
const long double kMaxBias = 1000;

// The four values of a receiver or satellite line (columns 10, 21, 32, 43;
// the last reaches to the next blank): P1-C1 bias and RMS, P2-C1 bias and RMS.
void FourValues(const std::string& line, const prgfield::FieldAt& at, long double v[4]) {
    const std::size_t col[5] = {10, 21, 32, 43, prgfield::WordEnd(line, 43)};
    const char* const name[4] = {"P1-C1", "P1-C1 RMS", "P2-C1", "P2-C1 RMS"};
    for (int k = 0; k < 4; ++k)
        v[k] = prgfield::RealField(line, col[k], col[k + 1], k % 2 == 0 ? -kMaxBias : 0, kMaxBias, at, name[k]);
}

void NotListed(short satn) {
    char text[128];
    std::snprintf(text, sizeof text, "SATELLITE: %02d NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES!", satn);
    ProgramWarning(kProg, text);
}

}  // namespace

myDCB::myDCB() : nsat(0), recP1C1(0), recP2C1(0), recP1C1rms(0), recP2C1rms(0) { file[0] = '\0'; }

void myDCB::SetFile(const char* name) { CopyFileName(file, name, sizeof file); }

void myDCB::ReadFile() {
    prgfield::ReadingFile reading(kKind, file);
    std::string line;
    // First pass: satellite lines and the reference epoch.
    long count = 0;
    {
        std::ifstream in = OpenInput(file);
        if (!in) ProgramError(kProg, InputFrameText("Ferwin DCB FILE CAN NOT BE READ!", file));
        prgfield::FieldAt at{kKind, file, 0};
        while (prgfield::ReadTextLine(in, line, at)) {
            if (!line.empty() && line[0] == 'S') ++count;
            if (line.find("#REFERECNE EPOCH:") != std::string::npos) {
                const long day = prgfield::IntField(line, 18, 24, kMinDay, kMaxDay, at, "REFERENCE MJD");
                const long double sec = prgfield::RealField(line, 24, prgfield::WordEnd(line, 24), 0,
                                                            std::nextafter(86400.0L, 0.0L), at,
                                                            "REFERENCE SECONDS OF DAY");
                RefEpoch = mjd(day, sec);
            }
        }
    }
    if (count > 32767) prgfield::FileError(prgfield::FieldAt{kKind, file, 0}, "HAS TOO MANY SATELLITE LINES!");
    nsat = static_cast<short>(count);
    sat.Resize(nsat, 1, 0);
    VAL.Resize(nsat, 2, 0.0L);
    RMS.Resize(nsat, 2, 0.0L);

    // Second pass: receiver line (the last one wins) and satellite lines.
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError(kProg, InputFrameText("Ferwin DCB FILE CAN NOT BE READ!", file));
    int i = 0;
    prgfield::FieldAt at{kKind, file, 0};
    while (prgfield::ReadTextLine(in, line, at)) {
        if (line.empty()) continue;
        long double v[4];
        if (line[0] == 'R') {
            FourValues(line, at, v);
            recP1C1 = v[0];
            recP1C1rms = v[1];
            recP2C1 = v[2];
            recP2C1rms = v[3];
        } else if (line[0] == 'S' && i < nsat) {
            const long prn = prgfield::IntField(line, 7, 10, 1, 99, at, "PRN");
            const char sys = line.size() > 6 ? line[6] : ' ';
            const long base = sys == 'R' ? 100 : (sys == 'E' ? 200 : 0);
            sat(i) = static_cast<short>(base + prn);
            FourValues(line, at, v);
            VAL(i, 0) = v[0];
            RMS(i, 0) = v[1];
            VAL(i, 1) = v[2];
            RMS(i, 1) = v[3];
            ++i;
        }
    }
}

long myDCB::Find(short satn) const {
    for (int i = 0; i < nsat; ++i)
        if (sat(i) == satn) return i;
    return -1;
}

void myDCB::GetDCB(short satn, long double& p1c1, long double& p1c1rms, long double& p2c1,
                   long double& p2c1rms) {
    const long i = Find(satn);
    if (i < 0) {
        p1c1 = p1c1rms = p2c1 = p2c1rms = 0;
        NotListed(satn);
        return;
    }
    p1c1 = VAL(i, 0);
    p1c1rms = RMS(i, 0);
    p2c1 = VAL(i, 1);
    p2c1rms = RMS(i, 1);
}

void myDCB::GetDCBRMS(short satn, long double& p1c1rms, long double& p2c1rms) {
    const long i = Find(satn);
    if (i < 0) {
        p1c1rms = p2c1rms = 0;
        NotListed(satn);
        return;
    }
    p1c1rms = RMS(i, 0);
    p2c1rms = RMS(i, 1);
}

void myDCB::GetDCBVAL(short satn, long double& p1c1, long double& p2c1) {
    const long i = Find(satn);
    if (i < 0) {
        p1c1 = p2c1 = 0;
        NotListed(satn);
        return;
    }
    p1c1 = VAL(i, 0);
    p2c1 = VAL(i, 1);
}
