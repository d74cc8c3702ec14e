// Records of the single-differences observation file: per epoch its time
// and receiver clock terms, per record (one satellite at one epoch) its
// satellite number and one value per stored observation type.
//
// Record layout (after END OF HEADER, only for difference level 1; lines of
// at most 1022 characters):
//   epoch line:  n  MJD  SOD  dtR_B  clkErB  clkErR   (blank-separated; n the
//                number of record lines that follow, clock terms in microseconds)
//   record line: satellite number in columns 0-2, then the value of header
//                type k in the 17 characters from column 3+17k (blank or
//                "*.***": null; otherwise one whole number)
// Blank lines between epochs are skipped. Stored columns are C1, P1, P2, L1,
// L2, C2, C5, L5, C7, L7, C8, L8 (gnssobs) and D1, D2 (gnssobsshort); the
// values of the other types are skipped.
//
// Records stay in file order: epoch e owns the nsat(e) records that follow
// those of the earlier epochs. The processing steps change values in place.
#pragma once

#include <iosfwd>
#include <vector>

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
    // Reception times of epoch i (GPS time): the base's epoch - clkErB, the
    // rover's epoch + dtR_B - clkErR.
    mjd BaseReception(long i) const;
    mjd RoverReception(long i) const;

    // True when satList holds a satellite of the system and its records are
    // more than 10 % of all records: GPS 1-99, GLONASS 101-199, Galileo
    // 201-299, BeiDou 301-399.
    bool HasGPSObs() const;
    bool HasGLONASSObs() const;
    bool HasGALILEOObs() const;
    bool HasBDSObs() const;

    // Reads neph epochs with nobs records from a stream positioned after the
    // header (sizes the store first, then fills it without further
    // allocation), builds satList and sets the header's interval (the usual
    // epoch spacing, UsualSpacing; 0 with fewer than two epochs). Nothing is
    // read when the header announces no records. Errors end the run through
    // ProgramError: difference level other than 1, an epoch line that
    // ReadSdEpochLine refuses, records beyond the counted ones, the end of
    // the stream before the counted records, a line longer than 1022
    // characters, an epoch that is not later than the one before it, and a
    // record field that is not what it should be: the satellite number a
    // whole number 0..699 (blank: 0), each stored value blank, all '*'
    // (null) or a whole finite number within its limit (codes 1e8 m, phases
    // 2e10 cycles, Dopplers 1e5 Hz). A stream read names the file "[STREAM]"
    // and counts lines from the first after the header.
    friend std::istream& operator>>(std::istream& is, PhsDiffData& d);
    // The same, naming src.file and counting the lines read in src.line
    // (call after PhsDiffHeader::Read with the same src).
    std::istream& Read(std::istream& is, SdSource& src);
    // Writes the records in the layout above (values in width 17, seconds of
    // the epoch with 7 decimals, clock terms in microseconds).
    friend std::ostream& operator<<(std::ostream& os, const PhsDiffData& d);

    // ---- Processing of the records (combination step and ambiguity arcs) ----
    // Call order within a run: CorrMSJumps, SetLC_PC3, SetLC_PP3, SetLC_L3,
    // SetLC_L4, SetLC_MW, then SetAmbFile, ScreenL4Linear, ScreenMW. A column
    // that the file does not have counts as null in every method. GPS 1-99,
    // GLONASS 100-199 (table row = number - 101; a number outside the per-slot
    // tables counts as a slot without a known frequency channel), Galileo
    // 201-299 (200-299 in SetLC_MW).

    // Finds epochs at which the receiver clock difference jumped by whole
    // milliseconds (codes jump, phases don't) and adds the running sum of the
    // jumps [m] to the phases [cycles] of every system from the jump epoch
    // on, the jump epoch included: L1 and L2 of GPS and GLONASS (not of a
    // slot without a known channel), L1 and L7 of Galileo. The test compares
    // C1, P2, L1, L2 (Galileo C1, C7, L1, L7). nMSJumps: number of epochs
    // with a jump. Sets the fixed flag of the standard output.
    void CorrMSJumps(long& nMSJumps);
    // Ionosphere-free code [m] from C1 (SetLC_PC3) or P1 (SetLC_PP3) with P2,
    // Galileo with C7; sets iPC3 / iPP3. Loads LCion1, LCion2 into GLC.
    void SetLC_PC3();
    void SetLC_PP3();
    // Ionosphere-free phase [m] from L1, L2 (Galileo L7); sets iL3.
    void SetLC_L3();
    // Geometry-free phase [m] from L1, L2 (Galileo L7); sets iL4. A GPS or
    // GLONASS value below 1e-4 m in magnitude is stored as 0.0005 m.
    void SetLC_L4();
    // Melbourne-Wuebbena [m] from L1, L2 (L7), the first code (C1 when UseC1,
    // else P1) and P2 (C7); sets iMW, or clears it when the header lacks the
    // types (the column is then left alone).
    void SetLC_MW(bool UseC1);
    // C1 minus phase L1 in metres; sets iCL1.
    void SetLC_CL1();
    // Wide-lane phase [m] from L1, L2; sets iLC5.
    void SetLC_L5();

    // Path of the scratch arc file (at most 511 characters; longer paths end
    // the run through ProgramError). The screens write and read the file by
    // this name: the caller gives a file of the run's own (the ambiguity step
    // creates one with CreateScratchFile).
    void SetAmbFile(const char* name);
    // Cuts every satellite's L4 record into arcs and writes them to AmbFile
    // (created or truncated). Elev: elevations [rad], one row per record,
    // column 0 base, column 1 rover; MinElev [rad]; MinObsAmb: least number
    // of epochs of an arc; dL40, ddL4 [m]; MaxTimeGap [s]. NAmbAll receives
    // the number of arcs written. Without an L4 column the file stays empty.
    void ScreenL4Linear(matrix<long double>& Elev, long double MinElev, long MinObsAmb,
                        long double dL40, long double ddL4, long double MaxTimeGap,
                        long& NAmbAll);
    // From epoch iS (first record ioS) on, the first epoch in which prn has a
    // non-null L4 above the mask me [rad] at both receivers; sets iS, ioS.
    bool FirstSatObsL4(short& prn, long& iS, long& ioS, matrix<long double>& E,
                       long double& me);
    // Last epoch iL (first record ioL) of the run of prn that starts at iS:
    // the run ends before an epoch without a usable L4 of prn or after an
    // epoch spacing above MaxDt [s].
    void LastSatObsL4(short& prn, long& iS, long& ioS, long& iL, long& ioL,
                      matrix<long double>& E, long double& me, long double& MaxDt);
    // Moves iS/ioS to the first epoch (up to iL - 2) whose three-epoch L4
    // window is smooth; false (iS unchanged) when none is.
    bool FindContStart(short& prn, long& iS, long& ioS, long& iL, long double& dVL4Max,
                       long double& dL4Max);
    // End iAL (first record ioAL) of the slip-free part of the arc starting at
    // iS; true when an L4 second difference above dAL4Max [m] ended it.
    bool FindCSlipL4(short& prn, long& iS, long& ioS, long& iL, long& iAL, long& ioAL,
                     long double& dAL4Max);
    // Reads the NAmbAll arcs of AmbFile, copies the arcs whose MW scatter is
    // at most RMS [m], re-splits the others at wide-lane jumps and rewrites
    // the file; NAmbAll receives the number written. Without an MW column the
    // arcs pass unchanged.
    void ScreenMW(long double RMS, long MinObsAmb, long& NAmbAll);
    // Simple screens (not used by the run): a new arc where the time since
    // the previous value exceeds MaxTimeGap [s] or the L4 change exceeds
    // dL40 + ddL4*sqrt(|dt - 1|) [m] (ScreenL4); on CL1 of GPS and GLONASS
    // with the jump limit lam1Mult*lambda1 and the gap limit
    // intMult*interval + 0.7 s (ScreenCL1). Both write arcs of at least
    // MinObsAmb values to AmbFile and return their number.
    long ScreenL4(matrix<long double>& Elev, long double MinElev, long MinObsAmb,
                  long double dL40, long double ddL4, long double MaxTimeGap);
    long ScreenCL1(matrix<long double>& Elev, long double MinElev, long MinObsAmb,
                   long double lam1Mult, long double intMult);

private:
    // satList from the epochs in which each satellite number was listed
    // (entry i: 0 when number i never was).
    void SetSatList(const std::vector<long>& listedIn);
    // The header's interval from the epochs (the reader has refused epochs
    // that do not advance).
    void SetInterval();
    // Share test of one system: satellite numbers lo..hi.
    bool HasSystemObs(int lo, int hi) const;
};

// One record of the scratch arc file: 18 bytes, little-endian, no padding:
// satellite (int16), start epoch, first record of the start epoch, end epoch
// (inclusive), count (int32 each). Epochs and records count from 0.
struct AmbArcRecord {
    short sat = 0;
    long start = 0;
    long firstRec = 0;
    long end = 0;
    long count = 0;
};
constexpr int AMBARC_RECSIZE = 18;

// Byte image of one record (buf holds AMBARC_RECSIZE bytes), and back.
void PackAmbArc(const AmbArcRecord& a, unsigned char* buf);
AmbArcRecord UnpackAmbArc(const unsigned char* buf);
// Writes all records to the file name (created or truncated); reads the n
// records that the writer reported. A file that can't be opened, written or
// closed, or that holds fewer than n records, ends the run through
// ProgramError naming the file.
void WriteAmbFile(const char* name, const std::vector<AmbArcRecord>& arcs);
std::vector<AmbArcRecord> ReadAmbFile(const char* name, long n);

// The spacing [s] that most of the given spacings [s] keep: spacings within
// 1e-6 s of a group's smallest count as one, the largest group wins (a tie
// to the smaller spacing) and its smallest member is returned; 0 for none.
long double UsualSpacing(std::vector<long double> spacing);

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
// four reals; text after the sixth is ignored). src names the file and the
// line; iepoch (from 0) the epoch. Ends the run through ProgramError on a
// line with fewer than six numbers, a record count outside 0..32767, a word
// that is not a finite number of its kind, or a value outside its limits:
// MJD 44244..88068 (1980-01-06 .. 2099-12-31), SOD in [0, 86400), |dtR_B|
// up to 8.64e10 us (a day), |clkErB| and |clkErR| up to 1e6 us (a second).
void ReadSdEpochLine(const char* line, int len, long iepoch, const SdSource& src, SdEpochLine& ep);
// Ends the run with the error frame "<where>: <what> (EPOCH <iepoch + 1>)!"
// for a fault of epoch iepoch (from 0) that the line at holds.
[[noreturn]] void SdEpochError(const prgfield::FieldAt& at, const char* what, long iepoch);
// True when the line holds only blanks and tabs.
bool IsBlankSdLine(const char* line, int len);
