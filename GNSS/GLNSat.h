// GLONASS frequency-channel list: the channel number of each slot over
// validity intervals.
//
// Format (columns from 0): lines that are empty or begin with '#' or a blank
// are skipped; every other line is one record: slot from column 1; start
// year, month, day from columns 10, 15, 18, hour and minute from 21, 24,
// seconds from 27; end year, month, day from 31, 36, 39, hour and minute from
// 42, 45, seconds from 48 (a blank column 31 leaves the end open,
// 2099-12-31 23:59:59); channel number from column 51. Epochs are on the time
// scale of the observations. A record's column 0 is 'R' (or 'r') and its
// slot the whole number that follows, up to column 9 ("R03", "R 3", "R3");
// each number fills its field: slot 1-99, dates of the years 1980-2100 that
// exist, an end not before the start, channel a whole number -7..13;
// anything else ends the run with a frame naming the file, the line and the
// field. Two records of one slot whose intervals overlap (both ends
// included) with different channels end the run naming the slot and both
// lines; overlapping records of the same channel are harmless.
#pragma once

#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"
#include "matrix/matrix.h"

class GLNSat {
public:
    // Columns of eph.
    enum { FROM = 0, TO = 1 };

    GLNSat();

    // Stores the path (at most 255 characters); a file that can't be opened
    // for reading (or a FIFO, a socket, a folder) ends the run with
    // "GLONASS FREQUENCY CHANNEL FILE DOES NOT EXIST [path]!".
    void SetFile(const char* path);
    // CountGNSSats, then ReadGLNFreqChan. A record field outside the limits
    // above ends the run with an error frame naming the file, the line and
    // the field; two records that give one slot two channels at one epoch
    // end it naming both lines.
    void ReadFile();
    // Opens the file, counts the records and sizes sat, eph and FreqChannel.
    void CountGNSSats();
    // Second pass: reads the counted records in file order, then tests them
    // for contradictions.
    void ReadGLNFreqChan();

    // Channel number of satellite satprn (100 + slot) at epoch seph: the
    // first record of that satellite whose interval contains seph (both ends
    // included); 0 when there is none. Sets GetIsGLNSat().
    long double GetFreqNum(short satprn, const mjd& seph);
    // True when the last GetFreqNum found the satellite.
    bool GetIsGLNSat() const { return IsGLNSat; }

    long GetNSat() const { return nsat; }
    // Satellite number, interval end (FROM/TO) and channel of record i.
    short GetSat(long i) const { return sat(i); }
    mjd GetEph(long i, int col) const { return eph(i, col); }
    long double GetChannel(long i) const { return FreqChannel(i); }
    // Line of the file (from 1) that holds record i.
    long GetLine(long i) const { return recLine(i); }

private:
    char file[256];
    bool IsGLNSat;
    long nsat;
    matrix<short> sat;
    matrix<mjd> eph;
    matrix<long double> FreqChannel;
    ymdhms dm;
    mjd lastEph;
    matrix<long> recLine;  // line (from 1) of each record

    // Ends the run when two records of one slot with different channels
    // share an epoch; the records must have been read.
    void TestContradictions() const;
    // The error frame for records earlier and later (in file order): the
    // later line, the slot, both channels and the earlier line.
    [[noreturn]] void Contradiction(long earlier, long later) const;
};
