// ANTEX antenna calibration file held in memory: one AntennaPCV record per
// antenna (receiver antennas and GPS, GLONASS and Galileo satellite
// antennas; satellites of other systems are kept, but never selected). One
// record is selected at a time, a receiver antenna by type, serial and date
// or a satellite by number and date, and the getters answer for the
// selected record. A GPS or GLONASS satellite type that SATTYPENS does not
// name (a block launched later) is read as a satellite of its system of an
// unknown block, with one warning per type.
//
// File format: ANTEX, The Antenna Exchange Format, versions 1.3 and 1.4
// (M. Rothacher, R. Schmid, IGS Central Bureau).
//
// Units: angles in degrees, offsets and variations in metres.
// Call order: SetFile, ReadFile, then any number of selections and getters.
#pragma once

#include "GNSS/AntennaPCV.h"
#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "matrix/matrix.h"
#include "PROGINC/prgutil.h"

class antex {
public:
    char antfile[512];  // path
    float version;      // format version (header)
    char satsystem;     // satellite system letter of the header
    char pvctype;       // 'A' absolute, 'R' relative (PCV TYPE / REFANT)
    long nAntenna;      // antenna records
    long nGPSSat, nGLNSat, nGALSat;  // GPS, GLONASS and Galileo satellite antennas
    long nOtherSat;     // satellite antennas of BeiDou, QZSS, IRNSS and SBAS
    long nRec;          // receiver antennas
    long IxAnt;         // selected record, -1 for none
    matrix<AntennaPCV> AT_PCV;  // records in file order, nAntenna x 1

    antex();

    // Stores the path (at most 511 characters); a file that does not exist
    // (or a FIFO, a socket, a folder) ends the run with
    // "ANTEX FILE DOES NOT EXISTS [path]!".
    void SetFile(const char* path);

    // Reads the whole file in two passes: the first counts the records (and
    // warns once for every satellite type of an unknown block), the second
    // reads them. A file that can't be opened, has no END OF HEADER, or ends
    // before the START OF ANTENNA of a counted record ends the run with an
    // error frame, as do the record errors of AntennaPCV::ReadFile.
    void ReadFile();

    // Selects the first receiver antenna whose 20-character type (radome
    // included) occurs in name, one without a serial (the type mean) before
    // others; no validity test. Records without a type and satellite
    // antennas are never selected. With antexns::PrintWarns: a name of other
    // than 20 characters ends the run; nothing found draws a warning on the
    // standard output, once per run for each name.
    void SetAntenna(const char* name);
    // As SetAntenna(name), taking the first match in file order; the
    // record's 20-character serial must also occur in serial, or serial
    // must give the record's serial without its blanks. No warning when
    // nothing is found.
    void SetAntenna(const char* name, const char* serial);
    // As SetAntenna(name, serial), and the record's validity interval must
    // hold epoch. No warning when nothing is found.
    void SetAntenna(const char* name, const char* serial, const mjd& epoch);

    // Selects the first record of satellite number (PRN, 100 + slot,
    // 200 + PRN) whose validity interval holds epoch; with
    // antexns::PrintWarns nothing found draws a warning on the standard
    // output, once per run for each satellite (the lookups of every epoch
    // and of both receivers ask again).
    void SetSatellite(const short& number, const mjd& epoch);

    // Offset [m] of carrier (antexns::FREQ1G .. FREQ7E) of the selected
    // record; 0 without a selection. Another carrier value draws a warning
    // on the standard output (once per run) and gives 0.
    void GetAntennaOffset(neu& offset, short carrier);

    // Variations [m] of the six carriers at zenith (nadir) angle zen [deg]
    // and azimuth azm [deg] for the selected record (see
    // AntennaPCV::GetAntennaPCV); all 0 without a selection.
    void GetAntennaPCV(double zen, double azm, double& g1, double& g2, double& r1, double& r2,
                       double& e1, double& e7);

    // True when a record is selected and it is of block IIR, IIR-A, IIR-B or IIR-M.
    bool IsBlockIIR() const;

    long GetAtxIndex() const { return IxAnt; }
    long GetNGPSSat() const { return nGPSSat; }
    long GetNGLNSat() const { return nGLNSat; }
    long GetNRec() const { return nRec; }

private:
    WarnOnce warned;  // lookup warnings said so far

    void NameCheck(const char* name) const;
    bool NameMatches(const AntennaPCV& rec, const char* name) const;
    bool SerialMatches(const AntennaPCV& rec, const char* serial) const;
};
