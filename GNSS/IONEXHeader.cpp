#include "GNSS/IONEXHeader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::CopyTrimmed;
using prgfield::FieldText;
using prgfield::HasLabel;

// Number that begins (after blanks) at a column from col up to, not
// including, column next; false when there is none.
bool NumberAt(const std::string& line, std::size_t col, std::size_t next, double& v) {
    const char* s = prgfield::FieldStart(line, col, next);
    if (s == nullptr) return false;
    char* end = nullptr;
    v = std::strtod(s, &end);
    return end != s;
}

mjd ParseEpoch(const std::string& line) {
    const int y = std::atoi(FieldText(line, 0, 6).c_str());
    const int m = std::atoi(FieldText(line, 6, 6).c_str());
    const int d = std::atoi(FieldText(line, 12, 6).c_str());
    const int h = std::atoi(FieldText(line, 18, 6).c_str());
    const int mi = std::atoi(FieldText(line, 24, 6).c_str());
    const long double s = std::atof(FieldText(line, 30, 15).c_str());
    return ymdhms2mjd(ymdhms(y, m, d, h, mi, s));
}

void Parse3(const std::string& line, double& a, double& b, double& c) {
    a = std::atof(FieldText(line, 2, 6).c_str());
    b = std::atof(FieldText(line, 8, 6).c_str());
    c = std::atof(FieldText(line, 14, 6).c_str());
}

bool ReadLine(std::istream& is, std::string& line) {
    if (!std::getline(is, line)) return false;
    if (line.size() > 120) line.resize(120);  // header lines are read up to 120 characters
    return true;
}

[[noreturn]] void EndOfFile() {
    ProgramError("Quorel", "IONEX FILE ENDS BEFORE \"END OF HEADER\"!!");
}

// One line of the code-bias block into entry i.
void ParseSatBias(const std::string& line, IONEXHeader& h, int i, long lineNo) {
    const char sys = line.size() > 3 ? line[3] : ' ';
    const unsigned short prn = static_cast<unsigned short>(std::atoi(FieldText(line, 4, 2).c_str()));
    if (sys == 'G' || sys == ' ') h.Sat(i) = prn;
    else if (sys == 'R') h.Sat(i) = static_cast<unsigned short>(100 + prn);
    else if (sys == 'E') h.Sat(i) = static_cast<unsigned short>(200 + prn);
    double bias = 0, rms = 0;
    if (!NumberAt(line, 6, 16, bias) || !NumberAt(line, 16, 60, rms)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "IONEX CODE BIAS LINE WITHOUT BIAS AND RMS [header line %ld]!", lineNo);
        ProgramError("Quorel", text);
    }
    h.SatDCB(i, 0) = bias * 1e-9;
    h.SatDCB(i, 1) = rms * 1e-9;
}

}  // namespace

IONEXHeader::IONEXHeader()
    : version(0), interval(0), nMaps(0), nStats(0), nSat(0), MapDim(0), ElevCutOff(0),
      BaseR(0), hgt1(0), hgt2(0), dhgt(0), lat1(0), lat2(0), dlat(0), lon1(0), lon2(0),
      dlon(0), exponent(-1) {
    type[0] = pgm[0] = runby[0] = date[0] = MapFun[0] = ObsUsed[0] = '\0';
}

double IONEXHeader::GetDCB(unsigned short sat) const {
    for (int i = 0; i < Sat.NRow(); ++i)
        if (Sat(i) == sat) return SatDCB(i, 0);
    return 0.0;
}

std::istream& operator>>(std::istream& is, IONEXHeader& h) {
    std::string line;
    long lineNo = 0;
    bool biasBlock = false;
    while (true) {
        if (!ReadLine(is, line)) EndOfFile();
        ++lineNo;
        if (HasLabel(line, "DIFFERENTIAL CODE BIASES")) { biasBlock = true; break; }
        // A file without the code-bias block ends its header here.
        if (HasLabel(line, "END OF HEADER")) break;
        if (HasLabel(line, "IONEX VERSION / TYPE")) {
            h.version = static_cast<float>(std::atof(FieldText(line, 0, 9).c_str()));
            CopyTrimmed(FieldText(line, 20, 19), h.type, sizeof h.type);
            if (std::strstr(h.type, "IONOSPHERE MAPS") == nullptr)
                ProgramError("Quorel", "FILE VERSION IS NOT \"IONOSPHERE MAPS\"!!");
        } else if (HasLabel(line, "PGM / RUN BY / DATE")) {
            CopyTrimmed(FieldText(line, 0, 20), h.pgm, sizeof h.pgm);
            CopyTrimmed(FieldText(line, 20, 20), h.runby, sizeof h.runby);
            CopyTrimmed(FieldText(line, 40, 20), h.date, sizeof h.date);
        } else if (HasLabel(line, "EPOCH OF FIRST MAP")) {
            h.firstEph = ParseEpoch(line);
        } else if (HasLabel(line, "EPOCH OF LAST MAP")) {
            h.lastEph = ParseEpoch(line);
        } else if (HasLabel(line, "INTERVAL")) {
            h.interval = std::atoi(line.c_str());
        } else if (HasLabel(line, "# OF MAPS IN FILE")) {
            h.nMaps = std::atoi(line.c_str());
        } else if (HasLabel(line, "MAPPING FUNCTION")) {
            CopyTrimmed(FieldText(line, 2, 4), h.MapFun, sizeof h.MapFun);
        } else if (HasLabel(line, "ELEVATION CUTOFF")) {
            h.ElevCutOff = static_cast<float>(std::atof(line.c_str()));
        } else if (HasLabel(line, "# OF STATIONS") || HasLabel(line, "# OF SATELLITES")) {
            continue;
        } else if (HasLabel(line, "BASE RADIUS")) {
            h.BaseR = std::atof(line.c_str());
        } else if (HasLabel(line, "MAP DIMENSION")) {
            h.MapDim = static_cast<short>(std::atoi(line.c_str()));
        } else if (HasLabel(line, "HGT1 / HGT2 / DHGT")) {
            Parse3(line, h.hgt1, h.hgt2, h.dhgt);
        } else if (HasLabel(line, "LAT1 / LAT2 / DLAT")) {
            Parse3(line, h.lat1, h.lat2, h.dlat);
        } else if (HasLabel(line, "LON1 / LON2 / DLON")) {
            Parse3(line, h.lon1, h.lon2, h.dlon);
        } else if (HasLabel(line, "EXPONENT")) {
            h.exponent = std::atoi(line.c_str());
        } else if (HasLabel(line, "OBSERVABLES USED")) {
            CopyTrimmed(FieldText(line, 0, 60), h.ObsUsed, sizeof h.ObsUsed);
        } else if (HasLabel(line, "COMMENT") || HasLabel(line, "DESCRIPTION")) {
            continue;
        } else {
            ProgramWarning("IONEXHeader", FieldText(line, 60, std::string::npos) + " -> UNKNOWN HEADER LABEL");
        }
    }

    // A header without "IONEX VERSION / TYPE" is no IONEX file either.
    if (std::strstr(h.type, "IONOSPHERE MAPS") == nullptr)
        ProgramError("Quorel", "FILE VERSION IS NOT \"IONOSPHERE MAPS\"!!");

    const int n = biasBlock ? h.nSat : 0;
    h.Sat.Resize(n, 1, 0);
    h.SatDCB.Resize(n, 2, 0.0);
    if (!biasBlock) return is;

    // The satellite lines of the block in order; the station lines and any
    // other line of the block are passed over up to "END OF HEADER".
    int isat = 0;
    while (true) {
        if (!ReadLine(is, line)) EndOfFile();
        ++lineNo;
        if (HasLabel(line, "END OF HEADER")) break;
        if (HasLabel(line, "PRN / BIAS / RMS") && isat < n) ParseSatBias(line, h, isat++, lineNo);
    }
    return is;
}
