// One antenna record of an ANTEX calibration file: phase-centre offsets and
// phase-centre variations of the carriers the program uses (GPS L1/L2,
// GLONASS L1/L2, Galileo E1/E5b), for a receiver antenna or a satellite
// antenna, with its validity interval.
//
// File format: ANTEX, The Antenna Exchange Format, versions 1.3 and 1.4
// (M. Rothacher, R. Schmid, IGS Central Bureau). Columns below are 1-based
// as in the format description.
//
// Units: angles in degrees, offsets and variations in metres (the file gives
// millimetres); the interpolation is done in double precision.
#pragma once

#include <fstream>
#include <string>

#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "PROGINC/prgfield.h"
#include "matrix/matrix.h"

namespace antexns {
// Carrier selectors.
constexpr short FREQ1G = 0;  // GPS L1
constexpr short FREQ2G = 1;  // GPS L2
constexpr short FREQ1R = 2;  // GLONASS L1
constexpr short FREQ2R = 3;  // GLONASS L2
constexpr short FREQ1E = 4;  // Galileo E1
constexpr short FREQ7E = 5;  // Galileo E5b

constexpr short NO = 0;
constexpr short YES = 1;

// Grid cell marks of an angle outside the grid.
constexpr long IX_OUT_BELOW = -1;
constexpr long IX_OUT_ABOVE = 99999;

// Switches on the antenna-name length check and the not-found warnings of
// the lookups (YES at start).
extern short PrintWarns;

// Largest offset of a carrier [mm] and largest variation [mm] the reader
// accepts. Published calibrations stay below 3.5 m (satellite offsets) and
// 0.1 m (variations); anything beyond these is a damaged file.
constexpr double MAX_OFFSET_MM = 10000.0;
constexpr double MAX_VARIATION_MM = 1000.0;

// True when the line carries the COMMENT label (its text is never parsed).
bool IsComment(const std::string& line);
}  // namespace antexns

// Antenna kinds of AntennaPCV::PCVType, from the TYPE / SERIAL NO text.
namespace SATTYPENS {
enum : short {
    RECEIVER = 0,  // receiver antennas and any antenna not named below
    BLOCK_I = 1,
    BLOCK_II = 2,
    BLOCK_IIA = 3,
    BLOCK_IIR = 4,
    BLOCK_IIRA = 5,
    BLOCK_IIRB = 6,
    BLOCK_IIRM = 7,
    BLOCK_IIF = 8,
    BLOCK_IIIA = 9,
    GLONASS = 10,
    GLONASS_M = 11,
    GLONASS_K = 12,
    GLONASS_K1 = 13,
    GALILEO = 14,
    BLOCK_UNKNOWN = 15,    // GPS satellite of a block not named above ("BLOCK IIIF")
    GLONASS_UNKNOWN = 16,  // GLONASS satellite of a type not named above ("GLONASS-K2")
    OTHER_SYSTEM = 17      // satellite of BeiDou, QZSS, IRNSS or SBAS
};

// Kind of the TYPE / SERIAL NO line: the block texts of columns 1-11, then
// "GALILEO", "BLOCK" and "GLONASS" anywhere in the line, then a type that
// begins with "BEIDOU", "QZSS", "IRNSS" or "SBAS"; RECEIVER otherwise.
short KindOfLine(const std::string& line);

inline bool IsGPS(short kind) { return (kind >= BLOCK_I && kind <= BLOCK_IIIA) || kind == BLOCK_UNKNOWN; }
inline bool IsGLONASS(short kind) { return (kind >= GLONASS && kind <= GLONASS_K1) || kind == GLONASS_UNKNOWN; }
inline bool IsDefined(short kind) { return kind >= RECEIVER && kind <= OTHER_SYSTEM; }
}  // namespace SATTYPENS

class AntennaPCV {
public:
    short SatID;              // 0: receiver; satellite number (PRN, 100 + slot, 200 + PRN)
    char AntennaName[21];     // columns 1-20 of TYPE / SERIAL NO (type and radome, blanks kept)
    char AntennaSerial[21];   // columns 21-40 (serial number or satellite code, blanks kept)
    short PCVType;            // SATTYPENS value, -1 while no TYPE / SERIAL NO line was read
    double dazi;              // azimuth step [deg] (0: no azimuth dependence)
    double zen1, zen2, dzen;  // first and last zenith (nadir) angle and step [deg]
    long nZen, nAzi;          // zenith nodes, azimuth rows (0..360 degrees)
    int nFreq;                // number of frequencies stated by the record
    long ixZen, ixAzm;        // grid cell of the last lookup (IX_OUT_BELOW / IX_OUT_ABOVE outside)
    bool hasAzimuthPCV;       // dazi > 0.0001
    mjd ValidFrom, ValidTo;   // validity interval
    // Offsets per carrier [m] (north, east, up; satellites: body x, y, z).
    neu PC_G01, PC_G02, PC_R01, PC_R02, PC_E01, PC_E07;
    // Variations without azimuth dependence, nZen x 1 [m].
    matrix<double> PVZEN_G01, PVZEN_G02, PVZEN_R01, PVZEN_R02, PVZEN_E01, PVZEN_E07;
    // Variations by azimuth row and zenith column, nAzi x nZen [m].
    matrix<double> PVAZI_G01, PVAZI_G02, PVAZI_R01, PVAZI_R02, PVAZI_E01, PVAZI_E07;

    // Empty record valid from MJD 44250 (1980-01-12) to MJD 85000 (2091-08-07).
    AntennaPCV();

    // Reads one record; the stream stands after its START OF ANTENNA line and
    // is left after the END OF ANTENNA line. A receiver record gets its
    // missing carriers filled (G02 from G01, R01 from G01, R02 from G02,
    // E01 from G01, E07 from G02). A carrier block without a positive zenith
    // step, without its NORTH / EAST / UP line or with an incomplete grid
    // line, a DAZI or ZEN1 / ZEN2 / DZEN line after the frequency blocks, and
    // a record without END OF ANTENNA end the run with an error frame naming
    // the antenna. A field that holds no number, a date that
    // does not exist, angles outside 0-360 (DAZI) or 0-180 degrees (ZEN1,
    // ZEN2, DZEN), an offset beyond MAX_OFFSET_MM or a variation beyond
    // MAX_VARIATION_MM end the run with an error frame naming the file, the
    // line and the field. The satellite number (SatID) is set only for a
    // satellite antenna.
    void ReadFile(std::ifstream& in);
    // The same with a line buffer of the caller (reused between records).
    void ReadFile(std::ifstream& in, std::string& line);
    // The same; at names the file and holds the number of the line read last
    // (the START OF ANTENNA line), and counts every line read.
    void ReadFile(std::ifstream& in, std::string& line, prgfield::FieldAt& at);

    // Variations [m] at zenith (nadir) angle zen [deg] and azimuth azm [deg]
    // (azm is used only when the record has azimuth tables). Computed by
    // kind: a receiver all six carriers, a GPS satellite g1 and g2, a GLONASS
    // satellite r1 and r2 (blocks not named in SATTYPENS included), a Galileo
    // satellite e1 and e7; the others are 0, as is a carrier the record
    // holds no table of (the first lookup of such a record warns on the
    // standard output, naming the antenna). Sets the grid cell (SetIX) first.
    void GetAntennaPCV(double zen, double azm, double& g1, double& g2, double& r1, double& r2,
                       double& e1, double& e7);

    // Grid cell of zenith angle zen [deg] (ixZen).
    void SetIX(double zen);
    // Grid cell of zenith angle zen and azimuth azm [deg] (ixZen, ixAzm).
    void SetIX(double zen, double azm);

    // True when the record holds this carrier's variations (2 or more nodes).
    static bool HasCarrier(const matrix<double>& pvzen) { return pvzen.NRow() >= 2; }

private:
    double InterpolateZen(const matrix<double>& v, double zen) const;
    double InterpolateAzi(const matrix<double>& m, double zen, double azm) const;
    void SetType(const std::string& line, const prgfield::FieldAt& at);
    void ReadAngles(const std::string& line, const prgfield::FieldAt& at);
    void ReadValidity(const std::string& line, const prgfield::FieldAt& at);
    void ReadCarrier(std::ifstream& in, std::string& line, prgfield::FieldAt& at, neu& pc,
                     matrix<double>& pvzen, matrix<double>& pvazi, const char* carrier);
    void ReadAzimuthRows(std::ifstream& in, std::string& line, prgfield::FieldAt& at,
                         matrix<double>& pvazi, const std::string& car);
    void FillMissingCarriers();
    // True when the carrier's table matches the grid (nZen nodes; nAzi x nZen
    // with azimuth dependence), so that every cell of a lookup exists.
    bool Fits(const matrix<double>& pvzen, const matrix<double>& pvazi) const;
    void WarnMissingCarriers();
    std::string Id() const;  // ">type<" and, when there is one, " >serial<"
    // Ends the run: "<where at>: CORRUPTED - ANTENNA <Id()>: <what>!", on
    // the line of at, or (AtEnd) where the file ends before what it needs.
    [[noreturn]] void Corrupted(const prgfield::FieldAt& at, const std::string& what) const;
    [[noreturn]] void CorruptedAtEnd(const prgfield::FieldAt& at, const std::string& what) const;

    bool warnedMissing = false;  // the missing carriers were named
    bool g02FromG01 = false;     // a receiver's G02 was filled from its G01
};
