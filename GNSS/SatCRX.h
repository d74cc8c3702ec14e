// Satellite problem list: records that declare, for one satellite and a
// validity interval, that its phase, its code or both are bad.
//
// Format (columns from 0): 6 header lines, then one line per record; a line
// is a record when column 14 holds '1', '2' or '3' and column 0 no '#'. The
// list ends at the first line shorter than 5 characters after trimming
// blanks. Fields: satellite number from column 1 (GPS 1-99, GLONASS
// 101-199, Galileo 201-299), problem from column 13, action from column 21,
// start year/month/day/hour/minute from columns 32, 37, 40, 43, 46 and
// seconds from 49, end from columns 53, 58, 61, 64, 67 and 70. A blank or
// missing end (column 53) leaves the interval open to 2099-12-31 23:59:59;
// an end that is begun must be complete and not before the start. Epochs
// are on the time scale of the observations.
// Column 0 holds no part of the number: a blank or a mark other than '#'
// there is passed over, and G (or g) before a GPS number 1-99; another
// system letter (R, E, C, J, either case), G before a number of 100 or more,
// or a digit there ends the run, as the number read from column 1 would name
// another satellite.
// Each number fills its field: satellite 1-699, problem 0-99, action
// -9999..9999, dates of the years 1980-2100 that exist; anything else ends
// the run with a frame naming the file, the line and the field.
// Lines that look like records ("record-like": the first field a satellite
// number 1-699, a system letter before it allowed, before column 14; or a
// satellite in columns 1-12 and a start date where a record has them) but
// are not read as records are skipped with a warning naming the file and the
// line: a header line with a problem in column 14, a list line without
// problem 1, 2 or 3 in column 14, a record commented out with '#' in column
// 0. After the line that ends the list, the first record-like line (comments
// aside) is named in one warning. Other lines (headings, rulers, remarks,
// '#' comments) are skipped silently.
#pragma once

#include <string>

#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/prgfield.h"
#include "matrix/matrix.h"

namespace scrxns {
// Problem codes.
enum : short { BAD_PHASE = 1, BAD_CODE = 2, BAD_PHASE_CODE = 3 };
}  // namespace scrxns

class SatCRX {
public:
    // Columns of eph and TypAct.
    enum { FROM = 0, TO = 1 };
    enum { PROBLEM = 0, ACTION = 1 };

    SatCRX();

    // Stores the path (at most 255 characters); a file that can't be opened
    // for reading (or a FIFO, a socket, a folder) ends the run with
    // "SATELLITE PROBLEM FILE DOES NOT EXIST [path]!".
    void SetFile(const char* path);
    // CountGNSSats, then ReadSatProblems. A record field outside the limits
    // above ends the run with an error frame naming the file, the line and
    // the field.
    void ReadFile();
    // Opens the file, counts the records and sizes sat, eph and TypAct;
    // says the warnings above, each once.
    void CountGNSSats();
    // Second pass: reads the counted records; checks column 0 and the
    // fields of each.
    void ReadSatProblems();

    long GetNSat() const { return nsat; }
    // Satellite number, interval end (FROM/TO) and problem/action (PROBLEM/ACTION) of record i.
    short GetSat(long i) const { return sat(i); }
    mjd GetEph(long i, int col) const { return eph(i, col); }
    short GetTypAct(long i, int col) const { return TypAct(i, col); }

    // Problem and action of the first record of satellite prn whose interval
    // contains meph (both ends included); both 0 when there is none.
    void GetSatelliteProblem(short prn, const mjd& meph, short& problem, short& action) const;

private:
    // Fields of record i from its line.
    void ReadRecord(const std::string& line, const prgfield::FieldAt& at, long i);

    char file[256];
    long nsat;
    matrix<short> sat;
    matrix<mjd> eph;
    matrix<short> TypAct;
    ymdhms dm;
    mjd lastEph;
};
