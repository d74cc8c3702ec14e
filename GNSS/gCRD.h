// A-priori station coordinates: a text file of station records with
// positions, velocities and reference epochs, scanned at every lookup (no
// coordinates stay in memory), plus readers of whole lists and constraint
// blocks and a writer of the same format.
//
// Record layout (columns from 0): 1-3 record number (column 3 not blank),
// 5-24 marker name, 26-85 marker number, X/Y/Z [m] from columns 87, 102, 117,
// velocities [m/year] from columns 132, 142, 152, reference epoch
// "YYYY-MM-DD HH:MM:SS" from column 163. Leading lines beginning with '#' are
// comments; the list ends at the end of the file, an empty line or a line
// whose column 3 is blank. A record shorter than 161 characters has zero
// velocities, one shorter than 182 characters the reference epoch
// 2005-01-01 00:00:00. The run's lookup prefers a record of the marker name
// itself to one whose name only begins with it, and warns of a name that
// stands on several records. Each number read fills its field (blank
// velocities read 0): a position within 6300-6500 km of the geocentre,
// velocities within 1 m/yr, a reference epoch of the years 1950-2100;
// anything else ends the run with a frame naming the file, the line and the
// field.
#pragma once

#include <fstream>
#include <functional>
#include <string>

#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "matrix/matrix.h"

class gCRD {
public:
    gCRD();

    // Stores the path (at most 255 characters); a file that can't be opened
    // for reading (or a FIFO, a socket, a folder) ends the run with
    // "COORDINATE FILE DOES NOT EXIST [path]!".
    void SetFile(const char* path);

    // Position [m] of the station at epoch eph, the record moved by its
    // velocity over the decimal years from its reference epoch to eph. The
    // records that match have a number field that is empty or equals
    // mnumber and reach Z; of them, the first whose name field is mname
    // itself, or, when there is none, the first whose name begins with mname
    // (with a warning naming that record and its line). Where mname itself
    // stands on two or more such records the first is used, with a warning
    // naming the station and the lines. Each warning is said once per run.
    // An empty mname matches nothing. (0, 0, 0) when the station is not
    // listed; IsSite() tells whether it was found. This is the lookup of the
    // run.
    xyz GetCRD(const char* mname, const char* mnumber, const mjd& eph);
    // As above; vel receives the record's velocity [m/year] (0 when not
    // found).
    xyz GetCRD(const char* mname, const char* mnumber, const mjd& eph, xyz& vel);
    // Stored position [m] of the first record whose name field begins with
    // mname and whose line is longer than 130 characters, without propagation.
    xyz GetCRD(const char* mname);

    // True when the last lookup found the station.
    bool IsSite() const { return IsSiteB; }

    // Reads every record: names (columns 5-24 trimmed), positions [m],
    // velocities [m/year] and reference epochs. Returns the count. A record
    // too short for X, Y, Z ends the run with an error frame naming its line.
    long ReadCRDs(matrix<std::string>& PT, matrix<xyz>& pos, matrix<xyz>& vel, matrix<mjd>& eph);
    long ReadCRDs_Count();
    void ReadCRDs_Read(matrix<std::string>& PT, matrix<xyz>& pos, matrix<xyz>& vel,
                       matrix<mjd>& eph);

    // Constraint blocks: the records after the first comment line that
    // contains conStr, up to the next comment line, an empty line, a line
    // whose column 3 is blank or the end of the file. Each returns the count
    // (0 when conStr is not found); a record too short for its fields ends
    // the run with an error frame naming its line.
    // Absolute: name (columns 5-24), SIG n x 3 standard deviations [m] from
    // columns 26, 41, 56; a value below 1e-10 becomes 1e-5.
    long ReadABSConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr);
    // Relative: PT n x 2 names (columns 5-24, 26-45), SIG n x 3 standard
    // deviations [m] from columns 47, 62, 77; below 1e-10 becomes 1e-7.
    long ReadRELConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr);
    // Height difference: PT n x 2 names, SIG n x 1 from column 47 [m].
    long ReadDHConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr);
    // North/east difference: PT n x 2 names, SIG n x 2 from columns 47, 62 [m].
    long ReadDNEConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr);
    // Fixed stations: names (columns 5-24).
    long ReadFixedStat(matrix<std::string>& PT, const char* conStr);

    // Writer of this format: OpenOutputFile writes the two header lines,
    // PrintGPoint one record (position [m], velocity [m/year], epoch t),
    // CloseOutputFile closes the file. Call in this order.
    void OpenOutputFile(const char* path);
    void PrintGPoint(const char* mname, const char* mnumber, const xyz& pos, const xyz& vel,
                     const mjd& t);
    void CloseOutputFile();

private:
    char file[256];
    bool IsSiteB;
    std::ofstream CRDOutput;
    long icrd;
    ymdhms dm;
    WarnOnce warned;  // lookup warnings said so far

    // A record line and its number in the file (from 1; 0: none).
    struct Candidate {
        std::string text;
        long lineNo = 0;
    };
    // Warning: name stands on count records, first and second the first two
    // lines; the first is used.
    void WarnRepeated(const std::string& name, long first, long second, long count);
    // Warning: no record of name itself; used is the one whose name begins
    // with it.
    void WarnLongerName(const std::string& name, const Candidate& used);

    // Warning: no record of name in the list, but one after the line that
    // ends it.
    void WarnListedAfterEnd(const std::string& name);

    // Calls visit with each record line of the list (after the leading
    // comments, up to its end) whose name begins with name, and where that
    // line stands, until visit returns false; with pastEnd, the lines after
    // the list's end instead. Returns the number of the line that ends the
    // list (0: the file's end, or visit stopped inside the list).
    long ScanRecords(const std::string& name,
                     const std::function<bool(const std::string&, const prgfield::FieldAt&)>& visit,
                     bool pastEnd = false) const;
    // Stored position [m] of the first record whose name begins with mname,
    // without propagation; vel its velocity [m/year].
    xyz Lookup(const char* mname, xyz& vel);
    long ReadConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr,
                   int nname, int nsig, const int* sigCol, long double minSig);
    void TestFileSet() const;
};
