#include "GNSS/DCB.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const char* const kProg = "Quorel";
const char* const kHeadEnd = "PRN / STATION NAME";
const char* const kKind = "DCB FILE";

// Plausible code biases: a satellite's differential code bias stays within
// some tens of nanoseconds; 1000 ns (300 m) bounds bias and RMS.
const long double kMaxBias = 1000;

void NotListed(const char* form, short satn) {
    char text[128];
    std::snprintf(text, sizeof text, form, satn);
    ProgramWarning(kProg, text);
}

}  // namespace

bool IsDCBSatLine(const char* line) {
    if (line[0] != 'G' && line[0] != 'R') return false;
    if (!std::isdigit(static_cast<unsigned char>(line[1]))) return false;
    if (!std::isdigit(static_cast<unsigned char>(line[2]))) return false;
    return line[3] != '\0' && std::isspace(static_cast<unsigned char>(line[3]));
}

DCB::DCB() : nsat(0) { file[0] = '\0'; }

void DCB::SetFile(const char* name) { CopyFileName(file, name, sizeof file); }

void DCB::ParseValidDate() {
    const long n = static_cast<long>(std::strlen(file));
    // Year digits at n-8, n-7 and month digits at n-6, n-5 ("...YYMM.DCB");
    // four further from the end with "_ALL" ("...YYMM_ALL.DCB").
    const long back = std::strstr(file, "_ALL") != nullptr ? 12 : 8;
    bool ok = n >= back;
    int yy = 0, mm = 0;
    if (ok) {
        const char* p = file + (n - back);
        for (int k = 0; k < 4; ++k)
            if (!std::isdigit(static_cast<unsigned char>(p[k]))) ok = false;
        if (ok) {
            yy = (p[0] - '0') * 10 + (p[1] - '0');
            mm = (p[2] - '0') * 10 + (p[3] - '0');
            ok = mm >= 1 && mm <= 12;
        }
    }
    if (!ok) {
        StartEpoch = mjd(44250, 0.0L);
        EndEpoch = mjd(85000, 0.0L);
        return;
    }
    const int year = yy > 78 ? 1900 + yy : 2000 + yy;
    StartEpoch = ymdhms2mjd(ymdhms(year, mm, 1, 0, 0, 0.0L));
    mjd end = mm == 12 ? ymdhms2mjd(ymdhms(year + 1, 1, 1, 0, 0, 0.0L))
                       : ymdhms2mjd(ymdhms(year, mm + 1, 1, 0, 0, 0.0L));
    end += -0.001L;
    EndEpoch = end;
}

void DCB::ReadFile() {
    prgfield::ReadingFile reading(kKind, file);
    ParseValidDate();
    std::string line;
    // First pass: count the satellite lines after the header.
    long count = 0;
    {
        std::ifstream in = OpenInput(file);
        if (!in) ProgramError(kProg, InputFrameText("DCB FILE CAN NOT BE READ!", file));
        bool body = false;
        prgfield::FieldAt at{kKind, file, 0};
        while (prgfield::ReadTextLine(in, line, at)) {
            if (!body) body = line.find(kHeadEnd) != std::string::npos;
            else if (IsDCBSatLine(line.c_str())) ++count;
        }
    }
    if (count > 32767) prgfield::FileError(prgfield::FieldAt{kKind, file, 0}, "HAS TOO MANY SATELLITE LINES!");
    nsat = static_cast<short>(count);
    sat.Resize(nsat, 1, 0);
    VAL.Resize(nsat, 1, 0.0L);
    RMS.Resize(nsat, 1, 0.0L);
    if (nsat == 0) return;

    // Second pass: the satellite lines in order.
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError(kProg, InputFrameText("DCB FILE CAN NOT BE READ!", file));
    bool body = false;
    int i = 0;
    prgfield::FieldAt at{kKind, file, 0};
    while (i < nsat && prgfield::ReadTextLine(in, line, at)) {
        if (!body) {
            body = line.find(kHeadEnd) != std::string::npos;
            continue;
        }
        if (!IsDCBSatLine(line.c_str())) continue;
        const short prn = static_cast<short>(prgfield::IntField(line, 1, 3, 1, 99, at, "PRN"));
        sat(i) = line[0] == 'R' ? static_cast<short>(100 + prn) : prn;
        const long double bias = prgfield::RealField(line, 26, 38, -kMaxBias, kMaxBias, at, "BIAS");
        const long double rms = prgfield::RealField(line, 38, prgfield::WordEnd(line, 38), 0, kMaxBias, at, "RMS");
        VAL(i) = bias * 1e-9L;
        RMS(i) = rms * 1e-9L;
        ++i;
    }
    if (i < nsat) ProgramError(kProg, std::string("DCB FILE CAN NOT BE READ [") + file + "]!");
}

long DCB::Find(short satn) const {
    for (int i = 0; i < nsat; ++i)
        if (sat(i) == satn) return i;
    return -1;
}

void DCB::GetDCB(short satn, long double& val, long double& rms) {
    const long i = Find(satn);
    if (i < 0) {
        val = rms = 0;
        NotListed("SATELLITE: %02d NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES!", satn);
        return;
    }
    val = VAL(i);
    rms = RMS(i);
}

long double DCB::GetDCBRMS(short satn) {
    const long i = Find(satn);
    if (i < 0) {
        NotListed("SATELLITE: %02d NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES FOR RMS!", satn);
        return 0;
    }
    return RMS(i);
}

long double DCB::GetDCBVAL(short satn) {
    const long i = Find(satn);
    if (i < 0) {
        NotListed("SATELLITE: %02d NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES FOR VAL!", satn);
        return 0;
    }
    return VAL(i);
}
