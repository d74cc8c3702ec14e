#include "GNSS/IONEXHeader.h"

#include <cmath>
#include <cstring>
#include <istream>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::CopyTrimmed;
using prgfield::DoubleField;
using prgfield::FieldAt;
using prgfield::FieldText;
using prgfield::HasLabel;
using prgfield::IntField;

// Next header line of the file h.source; h.headLines counts the lines.
bool ReadLine(std::istream& is, std::string& line, IONEXHeader& h) {
    FieldAt at{"IONEX FILE", h.source, h.headLines};
    if (!prgfield::ReadTextLine(is, line, at)) return false;
    h.headLines = at.line;
    if (line.size() > 120) line.resize(120);  // header lines are read up to 120 characters
    return true;
}

// The file of h, for a fault of the whole file.
FieldAt FileOf(const IONEXHeader& h) { return FieldAt{"IONEX FILE", h.source, 0}; }

[[noreturn]] void EndOfFile(const IONEXHeader& h) {
    prgfield::ReaderError(FileOf(h), "ENDS BEFORE \"END OF HEADER\"!!");
}

const char* const kNotMaps = "FILE VERSION IS NOT \"IONOSPHERE MAPS\"!!";

// The value that stands before the label of the line (the label is found
// anywhere in the line): an integer, or a real in double precision.
long IntBefore(const std::string& line, const char* label, long lo, long hi, const FieldAt& at) {
    return IntField(line, 0, line.find(label), lo, hi, at, label);
}
double RealBefore(const std::string& line, const char* label, double lo, double hi, const FieldAt& at) {
    return DoubleField(line, 0, line.find(label), lo, hi, at, label);
}

// Three numbers of a grid definition "A / B / DX" in columns 2-7, 8-13 and
// 14-19: first and last value within [lo, hi], the step within +-step.
void Parse3(const std::string& line, const char* const name[3], double lo, double hi, double step,
            const FieldAt& at, double& a, double& b, double& c) {
    a = DoubleField(line, 2, 8, lo, hi, at, name[0]);
    b = DoubleField(line, 8, 14, lo, hi, at, name[1]);
    c = DoubleField(line, 14, 20, -step, step, at, name[2]);
}

const char* const kHgt[3] = {"HGT1", "HGT2", "DHGT"};
const char* const kLat[3] = {"LAT1", "LAT2", "DLAT"};
const char* const kLon[3] = {"LON1", "LON2", "DLON"};

// One line of the code-bias block into entry i: system letter, PRN 1-99,
// bias and RMS in nanoseconds (|bias| and RMS at most 1000 ns).
void ParseSatBias(const std::string& line, IONEXHeader& h, int i, const FieldAt& at) {
    const char sys = line.size() > 3 ? line[3] : ' ';
    const unsigned short prn = static_cast<unsigned short>(IntField(line, 4, 6, 1, 99, at, "PRN"));
    if (sys == 'G' || sys == ' ') h.Sat(i) = prn;
    else if (sys == 'R') h.Sat(i) = static_cast<unsigned short>(100 + prn);
    else if (sys == 'E') h.Sat(i) = static_cast<unsigned short>(200 + prn);
    const double bias = DoubleField(line, 6, 16, -1000, 1000, at, "BIAS");
    const double rms = DoubleField(line, 16, 26, 0, 1000, at, "RMS");
    h.SatDCB(i, 0) = bias * 1e-9;
    h.SatDCB(i, 1) = rms * 1e-9;
}

// One labelled line of the header part before the code-bias block.
void ParseLabel(const std::string& line, IONEXHeader& h, const FieldAt& at) {
    if (HasLabel(line, "IONEX VERSION / TYPE")) {
        CopyTrimmed(FieldText(line, 20, 19), h.type, sizeof h.type);
        if (std::strstr(h.type, "IONOSPHERE MAPS") == nullptr) prgfield::ReaderError(at, kNotMaps);
        h.version = static_cast<float>(DoubleField(line, 0, 9, 1, 9, at, "FORMAT VERSION"));
    } else if (HasLabel(line, "PGM / RUN BY / DATE")) {
        CopyTrimmed(FieldText(line, 0, 20), h.pgm, sizeof h.pgm);
        CopyTrimmed(FieldText(line, 20, 20), h.runby, sizeof h.runby);
        CopyTrimmed(FieldText(line, 40, 20), h.date, sizeof h.date);
    } else if (HasLabel(line, "EPOCH OF FIRST MAP")) {
        h.firstEph = IonexEpoch(line, at, "EPOCH OF FIRST MAP");
    } else if (HasLabel(line, "EPOCH OF LAST MAP")) {
        h.lastEph = IonexEpoch(line, at, "EPOCH OF LAST MAP");
    } else if (HasLabel(line, "INTERVAL")) {
        h.interval = static_cast<int>(IntBefore(line, "INTERVAL", 0, 86400, at));
    } else if (HasLabel(line, "# OF MAPS IN FILE")) {
        h.nMaps = static_cast<int>(IntBefore(line, "# OF MAPS IN FILE", 0, 10000, at));
    } else if (HasLabel(line, "MAPPING FUNCTION")) {
        CopyTrimmed(FieldText(line, 2, 4), h.MapFun, sizeof h.MapFun);
    } else if (HasLabel(line, "ELEVATION CUTOFF")) {
        h.ElevCutOff = static_cast<float>(RealBefore(line, "ELEVATION CUTOFF", 0, 90, at));
    } else if (HasLabel(line, "# OF STATIONS") || HasLabel(line, "# OF SATELLITES")) {
        return;
    } else if (HasLabel(line, "BASE RADIUS")) {
        h.BaseR = RealBefore(line, "BASE RADIUS", 6000, 7000, at);
    } else if (HasLabel(line, "MAP DIMENSION")) {
        h.MapDim = static_cast<short>(IntBefore(line, "MAP DIMENSION", 2, 3, at));
    } else if (HasLabel(line, "HGT1 / HGT2 / DHGT")) {
        Parse3(line, kHgt, 0, 20000, 20000, at, h.hgt1, h.hgt2, h.dhgt);
    } else if (HasLabel(line, "LAT1 / LAT2 / DLAT")) {
        Parse3(line, kLat, -90, 90, 180, at, h.lat1, h.lat2, h.dlat);
    } else if (HasLabel(line, "LON1 / LON2 / DLON")) {
        Parse3(line, kLon, -360, 360, 360, at, h.lon1, h.lon2, h.dlon);
    } else if (HasLabel(line, "EXPONENT")) {
        h.exponent = static_cast<int>(IntBefore(line, "EXPONENT", -9, 9, at));
    } else if (HasLabel(line, "OBSERVABLES USED")) {
        CopyTrimmed(FieldText(line, 0, 60), h.ObsUsed, sizeof h.ObsUsed);
    } else if (HasLabel(line, "COMMENT") || HasLabel(line, "DESCRIPTION")) {
        return;
    } else {
        ProgramWarning("IONEXHeader", FieldText(line, 60, std::string::npos) + " -> UNKNOWN HEADER LABEL");
    }
}

}  // namespace

mjd IonexEpoch(const std::string& line, const prgfield::FieldAt& at, const std::string& what) {
    long y = IntField(line, 0, 6, 0, 9999, at, what + " YEAR");
    if (y <= 99) y += y > 79 ? 1900 : 2000;
    const long m = IntField(line, 6, 12, 1, 12, at, what + " MONTH");
    const long d = IntField(line, 12, 18, 1, 31, at, what + " DAY");
    const long hh = IntField(line, 18, 24, 0, 23, at, what + " HOUR");
    const long mi = IntField(line, 24, 30, 0, 59, at, what + " MINUTE");
    const long double s = DoubleField(line, 30, 45, 0, std::nextafter(60.0, 0.0), at, what + " SECOND");
    if (!ValidCalendarDate(y, m, 1, hh, mi, s))
        prgfield::FieldError(at, what + " YEAR", "OUT OF RANGE [" + std::to_string(y) + "]");
    if (!ValidCalendarDate(y, m, d, hh, mi, s))
        prgfield::FieldError(at, what + " DAY", "OUT OF RANGE [" + std::to_string(d) + "]");
    return ymdhms2mjd(ymdhms(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                             static_cast<int>(hh), static_cast<int>(mi), s));
}

IONEXHeader::IONEXHeader()
    : version(0), interval(0), nMaps(0), nStats(0), nSat(0), MapDim(0), ElevCutOff(0),
      BaseR(0), hgt1(0), hgt2(0), dhgt(0), lat1(0), lat2(0), dlat(0), lon1(0), lon2(0),
      dlon(0), exponent(-1), headLines(0) {
    type[0] = pgm[0] = runby[0] = date[0] = MapFun[0] = ObsUsed[0] = '\0';
}

double IONEXHeader::GetDCB(unsigned short sat) const {
    for (int i = 0; i < Sat.NRow(); ++i)
        if (Sat(i) == sat) return SatDCB(i, 0);
    return 0.0;
}

std::istream& operator>>(std::istream& is, IONEXHeader& h) {
    std::string line;
    h.headLines = 0;
    bool biasBlock = false;
    while (true) {
        if (!ReadLine(is, line, h)) EndOfFile(h);
        if (HasLabel(line, "DIFFERENTIAL CODE BIASES")) { biasBlock = true; break; }
        // A file without the code-bias block ends its header here.
        if (HasLabel(line, "END OF HEADER")) break;
        ParseLabel(line, h, FieldAt{"IONEX FILE", h.source, h.headLines});
    }

    // A header without "IONEX VERSION / TYPE" is no IONEX file either.
    if (std::strstr(h.type, "IONOSPHERE MAPS") == nullptr) prgfield::ReaderError(FileOf(h), kNotMaps);

    const int n = biasBlock ? h.nSat : 0;
    h.Sat.Resize(n, 1, 0);
    h.SatDCB.Resize(n, 2, 0.0);
    if (!biasBlock) return is;

    // The satellite lines of the block in order; the station lines and any
    // other line of the block are passed over up to "END OF HEADER".
    int isat = 0;
    while (true) {
        if (!ReadLine(is, line, h)) EndOfFile(h);
        if (HasLabel(line, "END OF HEADER")) break;
        if (HasLabel(line, "PRN / BIAS / RMS") && isat < n)
            ParseSatBias(line, h, isat++, FieldAt{"IONEX FILE", h.source, h.headLines});
    }
    return is;
}
