// GPS and Galileo broadcast orbits from RINEX 2 navigation files.
//
// GPSbEph reads a navigation file in the RINEX 2 GPS layout (header, then
// records of 8 lines) and computes the Earth-fixed satellite position and the
// satellite clock correction with the broadcast ephemeris algorithm of the
// GPS interface document IS-GPS-200 (section 20.3.3.4.3, table 20-IV,
// user algorithm for ephemeris determination; section 20.3.3.3.3.1, satellite
// clock correction with the relativistic term), with a light-time iteration
// from the receiver. The Galileo navigation file has the same layout; its
// records carry the satellite numbers 201-299 (200 + PRN).
//
// Fields of the records are read within their columns (D19.12, three on the
// first line after the epoch, four on each following line starting in
// column 3) and checked against plausible ranges; a field that can't be read
// or lies outside its range, a record cut short and a header without END OF
// HEADER end the run with the program's error frame on the standard error,
// naming the file, the line and the field.
//
// Frames of the classes go to the standard output and are left to
// programming errors; errors exit with code 1.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "matrix/matrix.h"

// Helpers shared by the broadcast-orbit readers (GPS and GLONASS layouts).
// What file content can get wrong ends the run with the program's error
// frame on the standard error naming the file, the line and the field
// (prgfield::FieldError); the class frames are left to programming errors.
namespace bEphRead {
// Longest header line accepted (characters without the line end).
constexpr std::size_t MaxHeaderLine = 99;
// Kind of file named in the messages.
constexpr const char* kKind = "NAVIGATION FILE";

// Lines are read with prgfield::ReadTextLine, blank lines found with
// prgfield::IsBlankLine and columns cut with prgfield::FieldText.

// Number of records of linesPerRecord lines from the stream's position on:
// a non-blank line begins a record; blank lines between records are skipped.
// at names the file and counts its lines (at.line: the lines read before).
long CountRecords(std::istream& in, int linesPerRecord, prgfield::FieldAt at);
// Distinct satellite numbers of sat, ascending, into list.
void SortedDistinct(const matrix<short>& sat, matrix<short>& list);

// Result of ReadField.
enum : int { FIELD_OK = 0, FIELD_BLANK = 1, FIELD_BAD = 2 };
// Number written in columns [pos, pos + len) of the line: optional sign,
// digits with an optional decimal point, optional exponent after D, d, E or
// e. Blanks around it are allowed; columns past the end of the line count as
// blank. FIELD_BLANK leaves v = 0; FIELD_BAD is anything else, a number that
// is not finite in double precision included (v = 0).
int ReadField(const std::string& line, std::size_t pos, std::size_t len, long double& v);

// Rule of one record parameter: its name in messages, the plausible range
// [lo, hi] (units of the file; double values, as the fields are read in
// double precision) and whether a blank field is read as 0.
struct ParamRule {
    const char* name;
    double lo, hi;
    bool blankOk;
};
// Width of a parameter field (D19.12).
constexpr std::size_t kParamWidth = 19;
// Field named in messages: "PARAMETER <name> (COLUMNS <col+1>-<col+19>)".
std::string ParameterField(const char* name, std::size_t col);
// The parameter in the 19 columns from col of the line, by the rule; a
// refused field ends the run with FieldError at at: "NOT A NUMBER [text]"
// (blank where not allowed, malformed, not finite) or "OUT OF RANGE [text]".
long double CheckedParameter(const std::string& line, std::size_t col, const ParamRule& rule,
                             const prgfield::FieldAt& at);

// Items of the first line of a record.
struct FirstLine {
    int sat = 0;                          // satellite number (slot for GLONASS)
    int y = 0, m = 0, d = 0, h = 0, mi = 0;  // epoch; two-digit years completed
    double s = 0;                         // seconds
    std::size_t pstart = 0;               // column just after the seconds: the first parameter field
};
// First line of a record: satellite number, epoch as year, month, day, hour,
// minute (unsigned integers) and seconds (digits with an optional decimal
// point), blank-separated. A two-digit year above 79 becomes 19xx, otherwise
// 20xx. A missing or malformed item, a satellite number outside 1-maxSat,
// a year outside 1980-2199 or a month, day, hour, minute or second that the
// calendar doesn't have ends the run with FieldError at at, naming the item.
FirstLine ReadFirstLine(const std::string& line, int maxSat, const prgfield::FieldAt& at);

// Lenient conversions of header columns (blank or garbage gives 0).
long double ColReal(const std::string& line, std::size_t pos, std::size_t len);
long ColInt(const std::string& line, std::size_t pos, std::size_t len);
// Trimmed columns [pos, pos + len) into the terminated buffer out of n characters.
void ColText(const std::string& line, std::size_t pos, std::size_t len, char* out, std::size_t n);
// Mantissa in [mpos, mpos + mlen) times 10 to the integer in [epos, epos + 3).
long double MantExp(const std::string& line, std::size_t mpos, std::size_t mlen, std::size_t epos);

// Receiver position prec [m] in the Earth-fixed frame of the transmission
// epoch: turned with the Earth (rotation rate omega [rad/s]) by -delta [s]
// about Z.
xyz RotatedReceiver(const xyz& prec, long double delta, long double omega);

// Rows of every satellite number (slot for GLONASS) of a record store, in
// file order, so that the record search reads only the rows of one
// satellite. Build it after reading (sat and the record epochs mjdo); it is
// current while the number of rows of the store's satellite column is the
// one it was built for.
class RecordIndex {
public:
    // The rows of one satellite, and whether their epochs rise by at least a
    // second from row to row (as navigation files write them), so that the
    // nearest one can be found by bisection.
    struct Satellite {
        std::vector<long> rows;
        bool spaced = false;
    };
    void Build(const matrix<short>& sat, const matrix<mjd>& mjdo);
    bool IsCurrent(const matrix<short>& sat) const { return built == sat.NRow(); }
    // Rows of number st (compared as a short); none when it has none.
    const Satellite& Of(unsigned short st) const;
    const std::vector<long>& Rows(unsigned short st) const { return Of(st).rows; }
    // Forgets the rows (not current for any store).
    void Clear();

private:
    std::vector<Satellite> sats;  // per satellite number
    long built = -1;              // rows of sat when built, -1: none
};

// The record of rows (file order, one satellite) nearest to t0 in mjdo: a
// tie takes the earlier epoch, equal epochs the earlier row. -1 when rows is
// empty.
long NearestRecord(const matrix<mjd>& mjdo, const std::vector<long>& rows, const mjd& t0);
// The same for the rows of one satellite of a RecordIndex (bisection when
// they are spaced).
long NearestRecord(const matrix<mjd>& mjdo, const RecordIndex::Satellite& s, const mjd& t0);

// Header lines: 0 when END OF HEADER was read, else one of these codes.
enum : int { HEADER_OK = 0, HEADER_NO_END = 1, HEADER_LONG_LINE = 2, HEADER_NO_VERSION = 3 };

// Format version of a "RINEX VERSION / TYPE" line (columns 1-9). The
// navigation readers (GPS and Galileo, GLONASS, Klobuchar coefficients)
// read the RINEX 2 layout only: a version from 2 up to (not including) 3.
// A blank field, one that is not one number, or another version ends the
// run with FieldError at at, showing the version found.
float Rinex2Version(const std::string& line, const prgfield::FieldAt& at);
// File type of a "RINEX VERSION / TYPE" line: the first character written
// in columns 21-40 (' ' when they are blank). A GLONASS navigation file says
// G, an observation file O; GPS files say N, Galileo files N, E or L, mixed
// files M.
char NavFileType(const std::string& line);
// The file type must suit the reader: the GLONASS reader (glonass set) takes
// G only; the GPS and Galileo readers take any type but G and O. Every reader
// takes a blank type field, which says nothing about the kind. Another
// type ends the run with FieldError at at, naming the reader's system:
// "FILE TYPE (COLUMNS 21-40): NOT A <system> NAVIGATION FILE [columns 21-40]".
void CheckNavFileType(const std::string& line, const prgfield::FieldAt& at, const char* system, bool glonass);
// Ends the run: the header of the file at.file has no "RINEX VERSION / TYPE"
// line before its END OF HEADER line at.line.
[[noreturn]] void NoVersionError(const prgfield::FieldAt& at);

// Ends the run: the navigation file can't be opened, its header lacks END
// OF HEADER or the version line (HEADER_NO_VERSION; END OF HEADER at line
// nlines) or has a line longer than MaxHeaderLine (line nlines), or it
// holds no record.
[[noreturn]] void OpenError(const char* navig);
[[noreturn]] void HeaderError(const char* navig, int status, unsigned long nlines);
[[noreturn]] void NoRecordsError(const char* navig);

// Opens the navigation file navig into in and reads its header with
// head.Read(in, nlines, navig); a file that can't be opened and a header
// that can't be read end the run (OpenError, HeaderError). Returns the
// number of header lines.
template <class Header>
unsigned long OpenWithHeader(std::ifstream& in, const char* navig, Header& head) {
    if (!NotRegularFile(navig)) in.open(navig);  // never a FIFO
    if (!in.is_open()) OpenError(navig);
    unsigned long nlines = 0;
    const int st = head.Read(in, nlines, navig);
    if (st != HEADER_OK) HeaderError(navig, st, nlines);
    return nlines;
}
}  // namespace bEphRead

// Header of a GPS or Galileo navigation file (read but not used by the run).
class GPSbEphHeader {
public:
    float version;        // RINEX version
    char type[20];        // file type text
    char pgm[21];         // program
    char runby[21];       // agency
    char date[21];        // creation date text
    long double a0;       // UTC parameter A0 [s]
    long double a1;       // UTC parameter A1 [s/s]
    long T;               // reference time of the UTC parameters [s of week]
    long W;               // reference week of the UTC parameters
    short leaps;          // leap seconds [s]
    long double alfa[4];  // ionosphere alpha coefficients [s, s/sc, s/sc^2, s/sc^3]
    long double beta[4];  // ionosphere beta coefficients [s, s/sc, s/sc^2, s/sc^3]
    const char* system;   // system of the reader's file, named when its type is refused: "GPS" or "GALILEO"

    GPSbEphHeader();

    // Reads header lines up to and including END OF HEADER; nlines counts the
    // lines read. Returns a bEphRead::HEADER_* code; the caller frames the
    // error. Unknown labels give the header warning. A version other than
    // RINEX 2 and a GLONASS or observation file end the run naming the file
    // (bEphRead::Rinex2Version, bEphRead::CheckNavFileType); the other
    // values are not used by the run and are read leniently (file: the name,
    // for the messages).
    int Read(std::istream& in, unsigned long& nlines, const char* file = "");

    // Standard output: empty line, "#### GPSbEphHeader: Warning -> " + text +
    // " ####", "     Continuing GPSbEphHeader ... ".
    static void GLNbEphHeaderWarning(const char* text);
};

// Records of a GPS or Galileo navigation file.
class GPSbEphData {
public:
    // Columns of data.
    enum : int {
        A0 = 0, A1, A2, IODE, CRS, DN, M0, CUC, E, CUS, AS, TOE, CIC, OMEGA, CIS, I0,
        CRC, W, OMEGADOT, IDOT, CODL2, GPSW, L2P, SVACC, SVHEALTH, TGD, IODC, TODD,
        NPAR = 28
    };

    unsigned long nsatall;    // number of records
    matrix<mjd> mjdo;         // record epoch (toc), GPS time, nsatall x 1
    matrix<short> sat;        // satellite number of each record, file order
    matrix<short> satList;    // distinct satellite numbers, ascending
    matrix<long double> data; // nsatall x 28 parameters (units in the enumeration table)

    GPSbEphData();

    // Sizes sat, mjdo (n x 1) and data (n x 28); n = 0 ends with the error
    // "NUMBER OF RECORDS not set!".
    void SetNRecords(unsigned long n);
    // Reads every record after the header (line numbers in messages continue
    // from firstLine) and forms satList. Call SetNRecords first with the
    // counted number; blank lines between records are skipped. A record that
    // can't be read, or holds a value outside its plausible range, ends the
    // run with the program's error frame naming file, line and field.
    void ReadRecords(std::istream& in, unsigned long firstLine, const char* file);
    // Forms satList from sat (ascending, distinct) and the rows of each
    // satellite (IndexRecords).
    void SetSatList();
    // Lists the rows of every satellite number in file order; the record
    // search reads only these. Rebuilt by SetSatList and whenever the number
    // of rows of sat changed since.
    void IndexRecords();
    // Rows of satellite st in file order (empty when it has none); builds the
    // list first when it is not current.
    const std::vector<long>& RowsOf(unsigned short st);
    // True when the rows of every satellite are listed for the current sat.
    bool IsIndexed() const { return index.IsCurrent(sat); }
    // RowsOf without building the list (call only when IsIndexed()).
    const std::vector<long>& IndexedRowsOf(unsigned short st) const { return index.Rows(st); }
    // The index entry of satellite st (call only when IsIndexed()).
    const bEphRead::RecordIndex::Satellite& Indexed(unsigned short st) const { return index.Of(st); }

    [[noreturn]] static void GPSbEphDataError(const char* text);
    static void GPSbEphDataWarning(const char* text);

private:
    bEphRead::RecordIndex index;  // rows per satellite number
};

class GPSbEph {
public:
    char navig[512];            // navigation file path
    GPSbEphHeader ghead;
    GPSbEphData gdata;
    long double Relativity;     // relativistic clock term of the last orbit [s]
    unsigned long nsatall;      // records counted
    long double GMz;            // 3.986005e14 m^3/s^2
    long double OMEGAz;         // 7.2921151467e-5 rad/s, Earth rotation
    long double RelK;           // -4.442807633e-10 s/m^0.5, relativistic constant F
    xyzt p0;                    // work values
    xyzt v0;
    xyz ps;                     // rotated receiver position of the last light-time pass [m]
    mjd ephr;                   // transmission epoch of the current light-time pass (GPS time)

    GPSbEph();

    // Stores the path (at most 511 characters).
    void SetFile(const char* path);
    // Counts the records, sizes the store and reads header and records.
    void ReadFile();
    // Opens the file, reads the header and counts the records into nsatall.
    void CountNav();
    // Number of records.
    unsigned long GetNSat() const { return nsatall; }

    // Position and clock at transmission time with the light-time iteration.
    // sati: satellite number as in the file (1-99 GPS, 201-299 Galileo);
    // eph: reception epoch (GPS time); tindex: epoch that chooses the record;
    // prec: Earth-fixed receiver position [m].
    // Outputs: psat = satellite position [m] in the Earth-fixed frame of the
    // transmission epoch and clock correction [s] (relativistic term
    // included, group delay not applied); *tgd = the record's TGD [s] (when
    // tgd is not null). w: switch of the 2-hour class warning; iz: unused.
    // Returns the geometric range [m] between the rotated receiver and the
    // satellite.
    long double CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                xyzt& psat, long double* tgd, int w, int iz);
    // Orbit and clock at epoch t0 (GPS time), no light time; record chosen
    // with tindex. Outputs as above. t0 more than half a week (302400 s)
    // from the record's epoch ends the run with the program's error frame.
    void CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos,
                         long double* tgdout, int w, int izpis);
    // With a code observation P [m]: orbit at eph - P/c once, receiver rotated
    // by OMEGAz * P/c about Z; returns the distance [m].
    long double CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                xyzt& psat, const gnssobs& P, long double* tgd, int w, int iz);

    // Index of the record of satellite st nearest to t0 (a tie takes the
    // earlier epoch, equal epochs the earlier record in the file), whatever
    // its SV health (the run leaves out what an unhealthy record serves).
    // Ends with "SAT: G%02d IS NOT LISTED IN GPS NAVIGATION FILE!!!" when the
    // satellite has no record.
    unsigned long GetDataIndex(unsigned short st, const mjd& t0);

    // Standard output: "GPSbEph:: ", pars in width 10, ": ", par in width 30,
    // scientific with 15 digits, line end.
    static void PrintParameter(const char* pars, long double par);

    [[noreturn]] static void GPSbEphError(const char* text);
    static void GPSbEphWarning(const char* text);

    // Orbits of many observations at once: the functions below change no
    // member of the object and print nothing, so they may be called in any
    // order once the records are read (and gdata.IndexRecords done). Their
    // numbers are those of CalcSatPosition, bit for bit.

    // Messages a computation owes: the caller prints them with PrintNotes in
    // the place where CalcSatPosition would have printed them.
    struct OrbitNotes {
        int nFar = 0;          // epochs more than 8000 s from the record's toc
        mjd farEpoch;          // the first of them (reception epoch of a light-time solution)
        bool tooMany = false;  // light-time iteration stopped after 11 passes
        mjd tooManyEpoch;      // its reception epoch
    };
    // State of a light-time solution when it ends.
    struct LightTimeState {
        mjd ephr;              // transmission epoch of the last pass (GPS time)
        xyz ps;                // rotated receiver position of the last pass [m]
        long double rel = 0;   // relativistic clock term of the last pass [s]
        long double rho = 0;   // geometric range [m]
        long double delta = 0; // transmission minus reception epoch of the last pass [s]
    };
    // Record that GetDataIndex(st, t0) chooses, -1 when the satellite has no
    // record or the record list is not current (gdata.IsIndexed() false).
    long FindRecord(unsigned short st, const mjd& t0) const;
    // Light-time solution from record k (as the light-time CalcSatPosition
    // after GetDataIndex). With notes null it prints its warnings and ends the
    // run on errors as CalcSatPosition does; with notes set it prints nothing,
    // counts the warnings into *notes and returns false where
    // CalcSatPosition would end the run (or print the 2-hour class warning,
    // w != 0); then the caller must use CalcSatPosition for this observation.
    bool LightTime(unsigned short sati, unsigned long k, const mjd& eph, const xyz& prec, xyzt& psat,
                   long double* tgd, int w, LightTimeState& lt, OrbitNotes* notes) const;
    // Prints the warnings of notes of satellite sati as CalcSatPosition
    // prints them. Each warning names the satellite and the epoch and is
    // said once per run for each satellite, here and in CalcSatPosition
    // together (every observation of every iteration asks again). The
    // printing paths share that memory: call them from one thread.
    void PrintNotes(unsigned short sati, const OrbitNotes& notes) const;

    // Geometric range [m] of the satellite state psat [m] (the result of a
    // light-time solution for the receiver prec [m]) from the receiver turned
    // with the Earth by the travel time delta [s] of its last pass: the range
    // the solution returned, bit for bit.
    long double RangeAt(const xyz& prec, long double delta, const xyzt& psat) const;

    // Largest time from the record's epoch an orbit is computed for [s].
    static constexpr long double kHalfWeek = 302400.0L;

private:
    mutable WarnOnce warned;  // warnings said so far (written by the printing paths only)

    // The 2-hour warning and the iteration warning, naming the satellite and
    // the epoch asked for (the reception epoch of a light-time solution), once
    // per satellite.
    void WarnFar(unsigned short st, const mjd& t0) const;
    void WarnTooMany(unsigned short sati, const mjd& eph) const;

    // One pass of the light-time iteration at eph + delta: psat, and lt
    // (ephr, ps, rel, rho). notes as for LightTime.
    bool LightTimePass(unsigned short sati, unsigned long k, const mjd& eph, const xyz& prec, long double delta,
                       xyzt& psat, long double* tgd, int w, LightTimeState& lt, OrbitNotes* notes) const;
    // Orbit and clock at t0 from record k of satellite st (the body of the
    // epoch form of CalcSatPosition, after the record is chosen).
    void SatPositionOfRecord(unsigned short st, unsigned long k, const mjd& t0, xyzt& pos, long double* tgdout,
                             int w);
    // Ends the run naming the file: epoch t0 lies tk [s] from the record
    // epoch rec of satellite st, more than half a week.
    [[noreturn]] void SpanError(unsigned short st, const mjd& t0, const mjd& rec, long double tk) const;
    // The orbit itself at t0; rel receives the relativistic term [s]
    // (Relativity is its negative). tshown: the epoch the 2-hour warning
    // names, t0 itself or, in a light-time pass, the reception epoch. notes
    // as for LightTime; an epoch more than half a week from the record ends
    // the run (SpanError).
    bool OrbitOfRecord(unsigned short st, unsigned long k, const mjd& t0, const mjd& tshown, xyzt& pos,
                       long double& rel, long double* tgdout, int w, OrbitNotes* notes) const;
};
