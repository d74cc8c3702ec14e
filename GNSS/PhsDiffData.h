// Records of the single-differences observation file: per epoch its time
// and receiver clock terms, per record (one satellite at one epoch) its
// satellite number and one value per stored observation type.
//
// Record layout (after END OF HEADER, only for difference level 1; lines of
// at most 1022 characters):
//   epoch line:  n  MJD  SOD  dtR_B  clkErB  clkErR   (blank-separated; n the
//                number of record lines that follow, clock terms in microseconds)
//   record line: satellite number in columns 0-2, then the value of header
//                type k in the 17 characters from column 3+17k ("*.***" or no
//                number: null)
// Blank lines between epochs are skipped. Stored columns are C1, P1, P2, L1,
// L2, C2, C5, L5, C7, L7, C8, L8 (gnssobs) and D1, D2 (gnssobsshort); the
// values of the other types are skipped.
//
// Records stay in file order: epoch e owns the nsat(e) records that follow
// those of the earlier epochs. The processing steps change values in place.
#pragma once

#include <iosfwd>

#include "GNSS/PhsDiffHeader.h"
#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class PhsDiffData {
public:
    long neph;  // number of epochs
    long nobs;  // number of records (all satellites of all epochs)

    matrix<mjd> epoch;     // epoch of each epoch line (GPS time), neph x 1
    matrix<short> nsat;    // records of each epoch, neph x 1
    matrix<short> sat;     // satellite number of each record, nobs x 1
    matrix<short> satList; // distinct satellite numbers (without 0), ascending

    // Observation columns, nobs x 1 when the header lists the type; codes in
    // metres, phases in cycles.
    matrix<gnssobs> C1, P1, P2, L1, L2, C5, L5, C2, C7, L7, C8, L8;
    matrix<gnssobsshort> D1, D2;
    // Combination columns [m], empty after reading; formed by the combination step.
    matrix<gnssobs> PC1, PC3, PP3, L3, L4, MW, PC4, PP4, LC5, CL1;

    // Per epoch [s]: offset of the rover's observation time from the epoch,
    // base and rover receiver clock offsets. Reception times: base epoch -
    // clkErB, rover epoch + dtR_B - clkErR.
    matrix<long double> dtR_B, clkErB, clkErR;

    char AmbFile[512];  // path of the scratch arc file

    PhsDiffHeader& rhead;

    // Empty tables, neph = nobs = 0.
    explicit PhsDiffData(PhsDiffHeader& head);
    PhsDiffData(const PhsDiffData&) = delete;
    PhsDiffData& operator=(const PhsDiffData&) = delete;

    // Numbers of epochs and records that the reader will fill.
    void SetNRecords(long ne, long ns) { neph = ne; nobs = ns; }
    // Sizes the epoch tables (neph > 0), sat and the column of every stored
    // header type (nobs > 0); all values null. Counts beyond the matrix
    // range end the run through ProgramError.
    void SetData();

    long GetNEpoch() const { return neph; }
    long GetNObs() const { return nobs; }
    long GetNSat() const { return satList.Length(); }
    short GetSat(long i) const { return satList(i); }
    mjd GetMJD(long i) const { return epoch(i); }

    // True when satList holds a satellite of the system and its records are
    // more than 10 % of all records: GPS 1-99, GLONASS 101-199, Galileo
    // 201-299, BeiDou 301-399.
    bool HasGPSObs() const;
    bool HasGLONASSObs() const;
    bool HasGALILEOObs() const;
    bool HasBDSObs() const;

    // Reads neph epochs with nobs records from a stream positioned after the
    // header (sizes the store first, then fills it without further
    // allocation), builds satList and sets the header's interval (smallest
    // epoch spacing; 0 with fewer than two epochs). Nothing is read when the
    // header announces no records. Errors end the run through ProgramError:
    // difference level other than 1, an epoch line that isn't six numbers,
    // records beyond the counted ones, the end of the stream before the
    // counted records, a line longer than 1022 characters, epochs out of order.
    friend std::istream& operator>>(std::istream& is, PhsDiffData& d);
    // Writes the records in the layout above (values in width 17, seconds of
    // the epoch with 7 decimals, clock terms in microseconds).
    friend std::ostream& operator<<(std::ostream& os, const PhsDiffData& d);

private:
    // Share test of one system: satellite numbers lo..hi.
    bool HasSystemObs(int lo, int hi) const;
};

// Longest record or epoch line (characters, without the line end).
constexpr int SD_MAXLINE = 1022;

// Fields of one epoch line.
struct SdEpochLine {
    long n;            // number of record lines that follow
    long day;          // modified Julian day
    double sec;        // seconds of day
    double dtR_B;      // [us]
    double clkErB;     // [us]
    double clkErR;     // [us]
};

// Parses an epoch line of six blank-separated numbers (integer, integer,
// four finite reals); false when it holds fewer than six numbers or a field
// is not a number of its kind.
bool ParseSdEpochLine(const char* line, int len, SdEpochLine& ep);
// As ParseSdEpochLine, but a line that doesn't parse or announces a record
// count outside 0..32767 ends the run through ProgramError; iepoch (from 0)
// names the epoch in the message.
void ReadSdEpochLine(const char* line, int len, long iepoch, SdEpochLine& ep);
// True when the line holds only blanks and tabs.
bool IsBlankSdLine(const char* line, int len);
