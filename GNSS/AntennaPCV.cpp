#include "GNSS/AntennaPCV.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>

#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace antexns {
short PrintWarns = YES;

bool IsComment(const std::string& line) { return line.find("COMMENT") != std::string::npos; }
}  // namespace antexns

namespace {

// Largest grid the reader accepts in either direction (nodes), and largest
// azimuth table (values; a grid of 0.1 degrees in both angles has 650,000).
constexpr long kMaxNodes = 100000;
constexpr long kMaxGrid = 1000000;

using prgfield::HasLabel;

// Plain decimal "[-+]ddd.ddd" in [p, end): the digits as an integer divided
// by a power of ten, which is the correctly rounded value while both are
// exact doubles (at most 15 digits, at most 22 decimals). False for any
// other text, which is then left to strtod.
bool PlainDecimal(const char* p, const char* end, double& v, const char*& stop) {
    static const double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool neg = false;
    if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
    long long mant = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++digits > 15) return false;
            mant = mant * 10 + (*p - '0');
            if (point) ++decimals;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) return false;
    const double m = static_cast<double>(mant) / kPow10[decimals];
    v = neg ? -m : m;
    stop = p;
    return true;
}

// Number in the fixed-column field [col, col + width) (0-based col). A field
// past the end of the line, blank, or not starting with a number is absent
// (false); text after the number inside the field is tolerated unless strict.
bool FieldNum(const std::string& line, std::size_t col, std::size_t width, double& v,
              bool strict = false) {
    if (col >= line.size()) return false;
    const char* p = line.data() + col;
    const char* end = line.data() + std::min(line.size(), col + width);
    while (p < end && *p == ' ') ++p;
    if (p == end) return false;
    double d = 0;
    const char* stop = nullptr;
    if (!PlainDecimal(p, end, d, stop)) {
        char buf[64];
        const std::size_t n = std::min<std::size_t>(end - p, sizeof(buf) - 1);
        std::memcpy(buf, p, n);
        buf[n] = '\0';
        char* e = nullptr;
        d = std::strtod(buf, &e);
        if (e == buf) return false;
        stop = p + (e - buf);
    }
    if (strict) {
        for (const char* q = stop; q < end; ++q)
            if (*q != ' ') return false;
        if (!std::isfinite(d)) return false;
    }
    v = d;
    return true;
}

// The data columns of a label line: the text before its label.
std::string DataOf(const std::string& line, const char* label) {
    return line.substr(0, line.find(label));
}

// A field that is blank or lies beyond the end of the line.
bool FieldAbsent(const std::string& line, std::size_t col, std::size_t width) {
    return prgfield::FieldStart(line, col, col + width) == nullptr;
}

// Number of the field [col, col + width) within [lo, hi]; false (v
// unchanged) when the field is absent. Anything else in the field ends the
// run with the field error frame.
bool OptionalNum(const std::string& line, std::size_t col, std::size_t width, double lo, double hi,
                 const prgfield::FieldAt& at, const std::string& field, double& v) {
    if (FieldAbsent(line, col, width)) return false;
    double d = 0;
    if (!FieldNum(line, col, width, d, true)) prgfield::FieldError(at, field, "NOT A NUMBER", line, col, col + width);
    if (!(d >= lo && d <= hi)) prgfield::FieldError(at, field, "OUT OF RANGE", line, col, col + width);
    v = d;
    return true;
}

// A grid value [mm] that holds a number: refused beyond the variation limit
// (the field is named carrier + kind, e.g. "G01 NOAZI").
void CheckVariation(double v, const std::string& line, std::size_t col, const prgfield::FieldAt& at,
                    const std::string& carrier, const char* kind) {
    if (!(std::fabs(v) <= antexns::MAX_VARIATION_MM))
        prgfield::FieldError(at, carrier + kind, "OUT OF RANGE", line, col, col + 8);
}

// Field [col, col + 20) copied with its blanks; missing columns become blanks.
void Field20(const std::string& line, std::size_t col, char out[21]) {
    for (std::size_t k = 0; k < 20; ++k) {
        const std::size_t i = col + k;
        out[k] = (i < line.size() && line[i] != '\0') ? line[i] : ' ';
    }
    out[20] = '\0';
}

// Satellite block texts of columns 1-11 and their kinds.
struct BlockText {
    const char* text;
    short type;
};
constexpr BlockText kBlockTexts[] = {
    {"BLOCK I    ", SATTYPENS::BLOCK_I},     {"BLOCK II   ", SATTYPENS::BLOCK_II},
    {"BLOCK IIA  ", SATTYPENS::BLOCK_IIA},   {"BLOCK IIR  ", SATTYPENS::BLOCK_IIR},
    {"BLOCK IIR-A", SATTYPENS::BLOCK_IIRA},  {"BLOCK IIR-B", SATTYPENS::BLOCK_IIRB},
    {"BLOCK IIR-M", SATTYPENS::BLOCK_IIRM},  {"BLOCK IIF  ", SATTYPENS::BLOCK_IIF},
    {"BLOCK IIIA ", SATTYPENS::BLOCK_IIIA},  {"GLONASS    ", SATTYPENS::GLONASS},
    {"GLONASS-M  ", SATTYPENS::GLONASS_M},   {"GLONASS-K  ", SATTYPENS::GLONASS_K},
    {"GLONASS-K1 ", SATTYPENS::GLONASS_K1},
};

void CopyCarrier(neu& pcTo, matrix<double>& zenTo, matrix<double>& aziTo, const neu& pcFrom,
                 const matrix<double>& zenFrom, const matrix<double>& aziFrom, bool withAzi) {
    pcTo = pcFrom;
    zenTo = zenFrom;
    if (withAzi) aziTo = aziFrom;
}

}  // namespace

short SATTYPENS::KindOfLine(const std::string& line) {
    for (const BlockText& b : kBlockTexts)
        if (std::strncmp(line.c_str(), b.text, 11) == 0) return b.type;
    if (HasLabel(line, "GALILEO")) return GALILEO;
    // Blocks launched after the table was made: still satellites of their system.
    if (HasLabel(line, "BLOCK")) return BLOCK_UNKNOWN;
    if (HasLabel(line, "GLONASS")) return GLONASS_UNKNOWN;
    for (const char* sys : {"BEIDOU", "QZSS", "IRNSS", "SBAS"})
        if (line.compare(0, std::strlen(sys), sys) == 0) return OTHER_SYSTEM;
    return RECEIVER;
}

AntennaPCV::AntennaPCV()
    : SatID(0),
      PCVType(-1),
      dazi(0),
      zen1(0),
      zen2(0),
      dzen(0),
      nZen(0),
      nAzi(0),
      nFreq(0),
      ixZen(-1),
      ixAzm(-1),
      hasAzimuthPCV(false),
      ValidFrom(44250, 0.0L),
      ValidTo(85000, 0.0L) {
    AntennaName[0] = '\0';
    AntennaSerial[0] = '\0';
}

std::string AntennaPCV::Id() const {
    char name[21];
    char serial[21];
    std::strcpy(name, AntennaName);
    std::strcpy(serial, AntennaSerial);
    trim(name);
    trim(serial);
    std::string id = std::string(">") + name + "<";
    if (serial[0] != '\0') id += std::string(" >") + serial + "<";
    return id;
}

void AntennaPCV::Corrupted(const prgfield::FieldAt& at, const std::string& what) const {
    prgfield::ReaderError(at, "CORRUPTED - ANTENNA " + Id() + ": " + what + "!");
}

void AntennaPCV::CorruptedAtEnd(const prgfield::FieldAt& at, const std::string& what) const {
    Corrupted(prgfield::FieldAt{at.kind, at.file, 0}, what);
}

bool AntennaPCV::Fits(const matrix<double>& pvzen, const matrix<double>& pvazi) const {
    if (nZen < 1) return false;
    return hasAzimuthPCV ? pvazi.NRow() == nAzi && pvazi.NCol() == nZen : pvzen.NRow() == nZen;
}

void AntennaPCV::WarnMissingCarriers() {
    if (warnedMissing) return;
    warnedMissing = true;
    const bool rec = PCVType == SATTYPENS::RECEIVER;
    const bool gps = rec || SATTYPENS::IsGPS(PCVType);
    const bool gln = rec || SATTYPENS::IsGLONASS(PCVType);
    const bool gal = rec || PCVType == SATTYPENS::GALILEO;
    std::string missing;
    auto need = [&](bool used, const matrix<double>& z, const matrix<double>& a, const char* car) {
        if (used && !Fits(z, a)) missing += std::string(missing.empty() ? "" : ", ") + car;
    };
    need(gps, PVZEN_G01, PVAZI_G01, "G01");
    need(gps, PVZEN_G02, PVAZI_G02, "G02");
    need(gln, PVZEN_R01, PVAZI_R01, "R01");
    need(gln, PVZEN_R02, PVAZI_R02, "R02");
    need(gal, PVZEN_E01, PVAZI_E01, "E01");
    need(gal, PVZEN_E07, PVAZI_E07, "E07");
    if (!missing.empty())
        ProgramWarningCout("Quorel", "ANTENNA " + Id() + " HAS NO CALIBRATION OF " + missing +
                                         " IN ANTEX FILE - ITS VARIATIONS ARE TAKEN AS 0!");
    // A receiver calibrated on L1 alone gives L2 the L1 values: said, since
    // the L2 phase centre may lie centimetres away.
    if (g02FromG01)
        ProgramWarningCout("Quorel", "ANTENNA " + Id() +
                                         " HAS NO CALIBRATION OF G02 IN ANTEX FILE - THE OFFSET AND VARIATIONS OF "
                                         "G01 SERVE FOR IT!");
}

void AntennaPCV::SetType(const std::string& line, const prgfield::FieldAt& at) {
    Field20(line, 0, AntennaName);
    Field20(line, 20, AntennaSerial);
    PCVType = SATTYPENS::KindOfLine(line);

    // Satellite code in columns 21-23 of a satellite antenna: system letter
    // and PRN. A receiver's serial number never makes it a satellite.
    SatID = 0;
    if (PCVType == SATTYPENS::RECEIVER || line.size() <= 20) return;
    const char sys = line[20];
    if (sys != 'G' && sys != 'R' && sys != 'E') return;
    const long prn = prgfield::IntField(line, 21, 23, 1, 99, at, "SATELLITE CODE");
    SatID = static_cast<short>(sys == 'G' ? prn : sys == 'R' ? 100 + prn : 200 + prn);
}

void AntennaPCV::ReadAngles(const std::string& line, const prgfield::FieldAt& at) {
    if (HasLabel(line, "DAZI")) {
        OptionalNum(DataOf(line, "DAZI"), 2, 6, 0.0, 360.0, at, "DAZI", dazi);
        hasAzimuthPCV = dazi > 0.0001;
        return;
    }
    const std::string data = DataOf(line, "ZEN1 / ZEN2 / DZEN");
    OptionalNum(data, 2, 6, 0.0, 180.0, at, "ZEN1", zen1);
    OptionalNum(data, 8, 6, 0.0, 180.0, at, "ZEN2", zen2);
    OptionalNum(data, 14, 6, 0.0, 180.0, at, "DZEN", dzen);
}

void AntennaPCV::ReadValidity(const std::string& text, const prgfield::FieldAt& at) {
    const bool from = HasLabel(text, "VALID FROM");
    const char* field = from ? "VALID FROM" : "VALID UNTIL";
    const std::string line = DataOf(text, field);
    // year, month, day, hour, minute in 6 columns each, seconds in 13 (F13.7)
    long f[5];
    for (int k = 0; k < 5; ++k) {
        if (FieldAbsent(line, 6 * k, 6))
            Corrupted(at, from ? "VALID FROM LINE INCOMPLETE" : "VALID UNTIL LINE INCOMPLETE");
        if (!prgfield::IntWhole(prgfield::FieldText(line, 6 * k, 6), f[k]))
            prgfield::FieldError(at, field, "NOT A VALID DATE", line, 0, 43);
    }
    double sec = 0;
    if (!FieldAbsent(line, 30, 13) && !FieldNum(line, 30, 13, sec, true))
        prgfield::FieldError(at, field, "NOT A VALID DATE", line, 0, 43);
    if (!ValidCalendarDate(f[0], f[1], f[2], f[3], f[4], sec))
        prgfield::FieldError(at, field, "NOT A VALID DATE", line, 0, 43);
    const ymdhms date(static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]),
                      static_cast<int>(f[3]), static_cast<int>(f[4]), sec);
    (from ? ValidFrom : ValidTo) = ymdhms2mjd(date);
}

void AntennaPCV::ReadCarrier(std::ifstream& in, std::string& line, prgfield::FieldAt& at, neu& pc,
                             matrix<double>& pvzen, matrix<double>& pvazi, const char* carrier) {
    const std::string car = carrier;

    // Grid sizes: whole node counts, rounded so that a step written with few
    // decimals still spans the full range.
    if (!(dzen > 0.0) || !(zen2 >= zen1) || !std::isfinite(zen2 - zen1))
        Corrupted(at, car + " NEEDS ZEN1 / ZEN2 / DZEN WITH POSITIVE DZEN");
    const double zsteps = (zen2 - zen1) / dzen;
    if (!(zsteps < kMaxNodes)) Corrupted(at, car + " ZENITH GRID TOO LARGE");
    nZen = std::lround(zsteps) + 1;
    nAzi = 0;
    if (hasAzimuthPCV) {
        const double asteps = 360.0 / dazi;
        if (!(asteps < kMaxNodes)) Corrupted(at, car + " AZIMUTH GRID TOO LARGE");
        nAzi = std::lround(asteps) + 1;
        if (nAzi * nZen > kMaxGrid) Corrupted(at, car + " AZIMUTH GRID TOO LARGE");
    }

    // NORTH / EAST / UP [mm]
    if (!prgfield::ReadTextLine(in, line, at)) CorruptedAtEnd(at, car + " HAS NO NORTH / EAST / UP LINE");
    if (!HasLabel(line, "NORTH / EAST / UP")) Corrupted(at, car + " HAS NO NORTH / EAST / UP LINE");
    static const char* const kAxis[3] = {" NORTH", " EAST", " UP"};
    const std::string data = DataOf(line, "NORTH / EAST / UP");
    double neuMM[3];
    for (int k = 0; k < 3; ++k) {
        if (FieldAbsent(data, 10 * k, 10)) Corrupted(at, car + " NORTH / EAST / UP LINE INCOMPLETE");
        OptionalNum(data, 10 * k, 10, -antexns::MAX_OFFSET_MM, antexns::MAX_OFFSET_MM, at, car + kAxis[k],
                    neuMM[k]);
    }
    pc.Set(neuMM[0] / 1000.0, neuMM[1] / 1000.0, neuMM[2] / 1000.0);

    // NOAZI: nZen values of 8 columns from column 9 [mm]
    if (!prgfield::ReadTextLine(in, line, at)) CorruptedAtEnd(at, car + " HAS NO NOAZI LINE");
    if (line.size() < 8 || line.compare(3, 5, "NOAZI") != 0) Corrupted(at, car + " HAS NO NOAZI LINE");
    pvzen.Resize(static_cast<int>(nZen), 1);
    for (long k = 0; k < nZen; ++k) {
        double v = 0;
        if (!FieldNum(line, 8 + 8 * k, 8, v, true)) Corrupted(at, car + " NOAZI LINE INCOMPLETE");
        CheckVariation(v, line, 8 + 8 * k, at, car, " NOAZI");
        pvzen(k) = v / 1000.0;
    }

    if (hasAzimuthPCV) ReadAzimuthRows(in, line, at, pvazi, car);
}

// Azimuth rows 0, dazi, ..., 360: azimuth in columns 1-8, then the zenith
// values as in NOAZI [mm].
void AntennaPCV::ReadAzimuthRows(std::ifstream& in, std::string& line, prgfield::FieldAt& at,
                                 matrix<double>& pvazi, const std::string& car) {
    pvazi.Resize(static_cast<int>(nAzi), static_cast<int>(nZen));
    for (long i = 0; i < nAzi; ++i) {
        const double azi = i * dazi;
        double a = 0;
        const bool read = prgfield::ReadTextLine(in, line, at);
        bool ok = read && FieldNum(line, 0, 8, a, true) && std::fabs(a - azi) <= 0.05;
        for (long k = 0; ok && k < nZen; ++k) {
            double v = 0;
            ok = FieldNum(line, 8 + 8 * k, 8, v, true);
            if (ok) CheckVariation(v, line, 8 + 8 * k, at, car, " AZIMUTH ROW");
            pvazi(i, k) = v / 1000.0;
        }
        if (!ok) {
            char what[96];
            std::snprintf(what, sizeof(what), "%s AZIMUTH LINE %.1f INCOMPLETE", car.c_str(), azi);
            if (!read) CorruptedAtEnd(at, what);
            Corrupted(at, what);
        }
    }
}

void AntennaPCV::FillMissingCarriers() {
    const bool az = hasAzimuthPCV;
    g02FromG01 = !HasCarrier(PVZEN_G02) && HasCarrier(PVZEN_G01);
    if (!HasCarrier(PVZEN_G02)) CopyCarrier(PC_G02, PVZEN_G02, PVAZI_G02, PC_G01, PVZEN_G01, PVAZI_G01, az);
    if (!HasCarrier(PVZEN_R01)) CopyCarrier(PC_R01, PVZEN_R01, PVAZI_R01, PC_G01, PVZEN_G01, PVAZI_G01, az);
    if (!HasCarrier(PVZEN_R02)) CopyCarrier(PC_R02, PVZEN_R02, PVAZI_R02, PC_G02, PVZEN_G02, PVAZI_G02, az);
    if (!HasCarrier(PVZEN_E01)) CopyCarrier(PC_E01, PVZEN_E01, PVAZI_E01, PC_G01, PVZEN_G01, PVAZI_G01, az);
    if (!HasCarrier(PVZEN_E07)) CopyCarrier(PC_E07, PVZEN_E07, PVAZI_E07, PC_G02, PVZEN_G02, PVAZI_G02, az);
}

void AntennaPCV::ReadFile(std::ifstream& in) {
    std::string line;
    ReadFile(in, line);
}

void AntennaPCV::ReadFile(std::ifstream& in, std::string& line) {
    prgfield::FieldAt at{"ANTEX FILE", "", 0};
    ReadFile(in, line, at);
}

void AntennaPCV::ReadFile(std::ifstream& in, std::string& line, prgfield::FieldAt& at) {
    hasAzimuthPCV = false;
    bool ended = false;
    bool freqSeen = false;  // the grid lines stand before the frequency blocks
    while (prgfield::ReadTextLine(in, line, at)) {
        if (antexns::IsComment(line)) continue;
        if (HasLabel(line, "END OF ANTENNA")) {
            ended = true;
            break;
        }
        if (HasLabel(line, "START OF ANTENNA")) Corrupted(at, "END OF ANTENNA MISSING");

        if (HasLabel(line, "TYPE / SERIAL NO")) {
            SetType(line, at);
        } else if (HasLabel(line, "DAZI") || HasLabel(line, "ZEN1 / ZEN2 / DZEN")) {
            if (freqSeen)
                Corrupted(at, std::string(HasLabel(line, "DAZI") ? "DAZI" : "ZEN1 / ZEN2 / DZEN") +
                          " AFTER THE FREQUENCY BLOCKS");
            ReadAngles(line, at);
        } else if (HasLabel(line, "# OF FREQUENCIES")) {
            const std::string data = DataOf(line, "# OF FREQUENCIES");
            if (!FieldAbsent(data, 0, 6))
                nFreq = static_cast<int>(prgfield::IntField(data, 0, 6, 0, 99, at, "# OF FREQUENCIES"));
        } else if (HasLabel(line, "VALID FROM") || HasLabel(line, "VALID UNTIL")) {
            ReadValidity(line, at);
        } else if (HasLabel(line, "START OF FREQUENCY")) {
            freqSeen = true;
            const char sys = line.size() > 3 ? line[3] : ' ';
            const char dig = line.size() > 5 ? line[5] : ' ';
            if (sys == 'G' && dig == '1') ReadCarrier(in, line, at, PC_G01, PVZEN_G01, PVAZI_G01, "G01");
            else if (sys == 'G' && dig == '2') ReadCarrier(in, line, at, PC_G02, PVZEN_G02, PVAZI_G02, "G02");
            else if (sys == 'R' && dig == '1') ReadCarrier(in, line, at, PC_R01, PVZEN_R01, PVAZI_R01, "R01");
            else if (sys == 'R' && dig == '2') ReadCarrier(in, line, at, PC_R02, PVZEN_R02, PVAZI_R02, "R02");
            else if (sys == 'E' && dig == '1') ReadCarrier(in, line, at, PC_E01, PVZEN_E01, PVAZI_E01, "E01");
            else if (sys == 'E' && dig == '7') ReadCarrier(in, line, at, PC_E07, PVZEN_E07, PVAZI_E07, "E07");
            // other carriers: the block's lines carry no label handled here
        }
        // SINEX CODE, METH / BY / # / DATE, END OF FREQUENCY, RMS blocks: skipped
    }
    if (!ended) CorruptedAtEnd(at, "END OF ANTENNA MISSING");

    if (!SATTYPENS::IsDefined(PCVType))
        ProgramWarning("Quorel", "TYPE OF ANTENNA SENSOR NOT DEFINED [RECEIVER|GPS|GLONASS|GALILEO]!");
    if (PCVType == SATTYPENS::RECEIVER) FillMissingCarriers();
}

void AntennaPCV::SetIX(double zen) {
    // Written so that a NaN angle falls below the grid.
    if (!(zen >= zen1 + 0.001) || !(dzen > 0.0)) {
        ixZen = antexns::IX_OUT_BELOW;
    } else if (zen > zen2 - 0.001) {
        ixZen = antexns::IX_OUT_ABOVE;
    } else {
        ixZen = static_cast<long>((zen - zen1) / dzen);
        // A grid whose span is no whole multiple of the step has no node
        // past the last one: use the last node.
        if (ixZen >= nZen - 1) ixZen = antexns::IX_OUT_ABOVE;
    }
}

void AntennaPCV::SetIX(double zen, double azm) {
    SetIX(zen);
    if (!(azm >= 0.001) || !(dazi > 0.0)) {
        ixAzm = antexns::IX_OUT_BELOW;
    } else if (azm > 359.999) {
        ixAzm = antexns::IX_OUT_ABOVE;
    } else {
        ixAzm = static_cast<long>(azm / dazi);
        if (ixAzm >= nAzi - 1) ixAzm = antexns::IX_OUT_ABOVE;
    }
}

// Linear interpolation between the zenith nodes iz and iz + 1.
double AntennaPCV::InterpolateZen(const matrix<double>& v, double zen) const {
    const long iz = ixZen;
    if (iz == antexns::IX_OUT_BELOW) return v(0);
    if (iz == antexns::IX_OUT_ABOVE) return v(nZen - 1);
    const double f = (zen - zen1 - iz * dzen) / dzen;
    return v(iz) + f * (v(iz + 1) - v(iz));
}

// Bilinear interpolation in the cell (ia, iz) of the azimuth table; linear
// along the edge where one angle lies outside the grid.
double AntennaPCV::InterpolateAzi(const matrix<double>& m, double zen, double azm) const {
    const long iz = ixZen;
    const long ia = ixAzm;
    const long zLast = nZen - 1;
    const long aLast = nAzi - 1;
    const double f = (zen - zen1 - iz * dzen) / dzen;
    const double g = (azm - ia * dazi) / dazi;

    if (iz == antexns::IX_OUT_BELOW || iz == antexns::IX_OUT_ABOVE) {
        const long z = (iz == antexns::IX_OUT_BELOW) ? 0 : zLast;
        if (ia == antexns::IX_OUT_BELOW) return m(0, z);
        if (ia == antexns::IX_OUT_ABOVE) return m(aLast, z);
        return m(ia, z) + g * (m(ia + 1, z) - m(ia, z));
    }
    if (ia == antexns::IX_OUT_BELOW || ia == antexns::IX_OUT_ABOVE) {
        const long a = (ia == antexns::IX_OUT_BELOW) ? 0 : aLast;
        return m(a, iz) + f * (m(a, iz + 1) - m(a, iz));
    }
    const double m00 = m(ia, iz);
    const double m01 = m(ia, iz + 1);
    const double m10 = m(ia + 1, iz);
    const double m11 = m(ia + 1, iz + 1);
    return m00 + f * (m01 - m00) + g * (m10 - m00) + f * g * (m00 + m11 - m01 - m10);
}

void AntennaPCV::GetAntennaPCV(double zen, double azm, double& g1, double& g2, double& r1,
                               double& r2, double& e1, double& e7) {
    g1 = g2 = r1 = r2 = e1 = e7 = 0.0;
    if (!SATTYPENS::IsDefined(PCVType)) return;
    WarnMissingCarriers();

    if (hasAzimuthPCV) SetIX(zen, azm);
    else SetIX(zen);
    // A carrier without a table that fits the grid answers 0.
    auto pcv = [&](const matrix<double>& pvzen, const matrix<double>& pvazi) {
        if (!Fits(pvzen, pvazi)) return 0.0;
        return hasAzimuthPCV ? InterpolateAzi(pvazi, zen, azm) : InterpolateZen(pvzen, zen);
    };

    const bool rec = PCVType == SATTYPENS::RECEIVER;
    const bool gps = SATTYPENS::IsGPS(PCVType);
    const bool gln = SATTYPENS::IsGLONASS(PCVType);
    const bool gal = PCVType == SATTYPENS::GALILEO;
    if (rec || gps) {
        g1 = pcv(PVZEN_G01, PVAZI_G01);
        g2 = pcv(PVZEN_G02, PVAZI_G02);
    }
    if (rec || gln) {
        r1 = pcv(PVZEN_R01, PVAZI_R01);
        r2 = pcv(PVZEN_R02, PVAZI_R02);
    }
    if (rec || gal) {
        e1 = pcv(PVZEN_E01, PVAZI_E01);
        e7 = pcv(PVZEN_E07, PVAZI_E07);
    }
}
