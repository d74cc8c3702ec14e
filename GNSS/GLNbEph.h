// GLONASS broadcast orbits from RINEX 2 navigation files.
//
// GLNbEph reads a GLONASS navigation file in the RINEX 2 layout (header,
// then records of 4 lines) and computes the Earth-fixed position, velocity
// and clock correction of a satellite by numerical integration of the
// broadcast state vector: the PZ-90 equations of motion in the rotating
// Earth-fixed frame of the GLONASS Interface Control Document (edition 5.1,
// appendix A.3.1.2: central field with the second zonal harmonic,
// centrifugal and Coriolis terms, constant luni-solar accelerations) with
// the classical fourth-order Runge-Kutta method, and the light-time
// iteration from a receiver. Record epochs (UTC) are converted to GPS time
// with LeapSecond when read.
//
// The integration from a record always passes through the same states, one
// every step of diffinterval from the record's epoch (forwards or
// backwards): the object keeps these states per record and direction as
// they are first computed, so that a later position needs only the steps
// beyond the kept ones and the last, shorter step - the same operations on
// the same numbers, so bit for bit the same results as integrating from the
// record each time.
//
// The integration ends on the requested epoch; a span of more than
// kMaxSteps steps (30030 s), far beyond a record's validity, and a state
// that is not finite end the run with the program's error frame. Record
// fields are read within their columns as for the GPS layout and checked
// against plausible ranges; what file content gets wrong ends the run with
// the program's error frame on the standard error naming file, line and
// field (a frequency channel outside -7..13 is only warned about and not
// used).
//
// Frames of the classes go to the standard output and are left to
// programming errors; errors exit with code 1.
#pragma once

#include <iosfwd>
#include <vector>

#include "GNSS/GPSbEph.h"
#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "GNSS/ymdhms.h"
#include "matrix/matrix.h"

// Header of a GLONASS navigation file.
class GLNbEphHeader {
public:
    float version;        // RINEX version
    char type[20];        // file type text
    char pgm[21];         // program
    char runby[21];       // agency
    char date[21];        // creation date text
    long double TauC;     // correction to system time [s]
    ymdhms RefTimeCorr;   // reference date of TauC
    short leaps;          // leap seconds [s]

    GLNbEphHeader();

    // Reads header lines up to and including END OF HEADER; nlines counts the
    // lines read. Returns a bEphRead::HEADER_* code; the caller frames the
    // error. Unknown labels give the header warning. The version must be
    // RINEX 2 (bEphRead::Rinex2Version), the file type G
    // (bEphRead::CheckNavFileType) and TauC a number of at most 1 ms, else
    // the run ends naming file (for the messages) and line.
    int Read(std::istream& in, unsigned long& nlines, const char* file = "");

    // Standard output: empty line, "#### GLNbEphHeader: Warning -> " + text +
    // " ####", "     Continuing GLNbEphHeader ... ".
    static void GLNbEphHeaderWarning(const char* text);
};

// Records of a GLONASS navigation file.
class GLNbEphData {
public:
    // Columns of data (units as in the file: s, km, km/s, km/s^2, days).
    enum : int {
        TAUN = 0, GAMMAN, TK, X0, XD0, XDDS, HEALTH, Y0, YD0, YDDS, FRQNUM, Z0, ZD0, ZDDS, AGE,
        NPAR = 15
    };

    long nsatall;             // number of records
    matrix<mjd> mjdo;         // record epoch, GPS time, nsatall x 1
    matrix<short> sat;        // slot of each record, file order
    matrix<short> satList;    // distinct slots, ascending
    matrix<long double> data; // nsatall x 15 parameters

    GLNbEphData();

    // Sizes sat, mjdo (n x 1) and data (n x 15); n <= 0 ends with the error
    // "NUMBER OF RECORDS not set!".
    void SetNRecords(long n);
    // Reads every record after the header (line numbers in messages continue
    // from firstLine), converts the epochs from UTC to GPS time and forms
    // satList. Call SetNRecords first with the counted number; blank lines
    // are skipped. A record that can't be read, or holds a value outside its
    // plausible range, ends the run with the program's error frame naming
    // file, line and field; a channel that is not ValidChannel is kept with
    // a warning (the record's orbit is used, its channel is not).
    void ReadRecords(std::istream& in, unsigned long firstLine, const char* file);
    // Forms satList from sat (ascending, distinct) and the rows of each slot
    // (IndexRecords).
    void SetSatList();
    // Lists the rows of every slot in file order; the record search reads
    // only these. Rebuilt by SetSatList and whenever the number of rows of
    // sat changed since.
    void IndexRecords() { index.Build(sat, mjdo); }
    // Rows of slot st in file order (empty when it has none); builds the list
    // first when it is not current.
    const std::vector<long>& RowsOf(unsigned short st) { return Indexed(st).rows; }
    // The index entry of slot st; builds the list first when it is not current.
    const bEphRead::RecordIndex::Satellite& Indexed(unsigned short st);
    // True for a frequency channel number the system has: a whole number
    // from -7 to 13.
    static bool ValidChannel(long double k);

    [[noreturn]] static void GLNbEphDataError(const char* text);
    static void GLNbEphDataWarning(const char* text);

private:
    bEphRead::RecordIndex index;  // rows per slot
};

class GLNbEph {
public:
    char navig[512];            // navigation file path
    long double diffinterval;   // integration step, 30 s
    GLNbEphHeader rhead;
    GLNbEphData rdata;
    long nsatall;               // records counted
    long double GMz;            // 3.9860044e14 m^3/s^2 (PZ-90)
    long double OMEGAz;         // 7.292115e-5 rad/s, Earth rotation
    long double aE;             // 6378136 m, equatorial radius
    long double C20;            // -1.08263e-3, second zonal harmonic
    long double Relativity;     // 2 (r.v) / c^2 of the last computation [s]
    // State of the record in metres: position [m], velocity [m/s],
    // luni-solar acceleration [m/s^2].
    long double x0, y0, z0, vx0, vy0, vz0, asx, asy, asz;
    // Integration vectors (6 x 1): Xp holds the state of the last
    // computation; the integration itself works on local arrays, so Yp, D1 to
    // D4 and tmp are not used.
    matrix<long double> Xp, Yp, D1, D2, D3, D4, tmp;
    xyzt p0;                    // work values
    xyzt v0;
    xyz ps;                     // rotated receiver position of the last light-time pass [m]
    mjd ephr;                   // transmission epoch of the current light-time pass (GPS time)
    long double lastDelta;      // transmission minus reception epoch of the last light-time pass [s]
    bool lastTooMany;           // the last light-time iteration stopped after 501 passes (warned)

    GLNbEph();

    // Stores the path (at most 511 characters).
    void SetFile(const char* path);
    // Counts the records, sizes the store and reads header and records.
    void ReadFile();
    // Opens the file, reads the header and counts the records into nsatall.
    void CountNav();
    // Number of records.
    long GetNSat() const { return nsatall; }

    // Position, velocity and clock at transmission time with the light-time
    // iteration. sati: slot (satellite number - 100); eph: reception epoch
    // (GPS time); tindex: epoch that chooses the record; prec: Earth-fixed
    // receiver position [m]; warning: switch of the 16-minute class warning.
    // Outputs: psat = position [m] in the Earth-fixed frame of the
    // transmission epoch and clock correction [s] (relativistic term
    // applied); vsat = velocity [m/s], fourth term 0. Returns the geometric
    // range [m].
    long double CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                xyzt& psat, xyzt& vsat, int warning);
    // Position, velocity and clock at epoch t0 (GPS time), no light time.
    // A record whose position lies within 1000 km of the geocentre ends with
    // the GLNbEph error frame; t0 more than kMaxSteps integration steps from
    // the record, or a state that is not finite, ends the run with the
    // program's error frame naming the satellite and the epoch.
    void CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos, xyzt& vel,
                         int warning);
    // The light-time CalcSatPosition with the record k that GetDataIndex chose
    // for the slot: the same numbers, members and messages. An iteration
    // that stops after 501 passes warns with the satellite and the reception
    // epoch appended, once per run for each slot.
    long double LightTime(unsigned short sati, long k, const mjd& eph, const xyz& prec, xyzt& psat, xyzt& vsat,
                          int warning);
    // Geometric range [m] of the satellite state psat [m] (the result of a
    // light-time solution for the receiver prec [m]) from the receiver turned
    // with the Earth by the travel time delta [s] of its last pass
    // (lastDelta): the range the solution returned, bit for bit.
    long double RangeAt(const xyz& prec, long double delta, const xyzt& psat) const;
    // With a code observation P [m]: state at eph - P/c once, receiver rotated
    // by OMEGAz * P/c about Z; returns the distance [m].
    long double CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                xyzt& psat, xyzt& vsat, const gnssobs& P, int warning);

    // Index of the record of slot st nearest to t0 (a tie takes the earlier
    // epoch, equal epochs the earlier record in the file). Ends with
    // "SAT: R%02d IS NOT LISTED IN GLONASS NAVIGATION FILE!!!" when the slot
    // has no record.
    long GetDataIndex(unsigned short st, const mjd& t0);

    // Derivative y (6 x 1) of the state x = (x, y, z, vx, vy, vz) [m, m/s]
    // with the luni-solar accelerations ax, ay, az [m/s^2].
    void DiffEqTwoBody(const matrix<long double>& x, long double ax, long double ay, long double az,
                       matrix<long double>& y) const;

    // Standard output: "GLNbEph:: ", pars in width 10, ": ", par in width 30,
    // scientific with 15 digits, line end.
    static void PrintParameter(const char* pars, long double par);

    [[noreturn]] static void GLNbEphError(const char* text);
    static void GLNbEphWarning(const char* text);

    // Most integration steps of one position (30030 s at 30 s).
    static constexpr long kMaxSteps = 1001;

    // Drops the kept integration states and frees their memory (ReadFile
    // does so too; a changed record, constant or step leaves the states of
    // the record unused).
    void ForgetStates();
    // Number of integration states kept (all records and directions).
    long KeptStates() const;

private:
    // States of the integration from one record in one direction: state n
    // is the record's state after n steps of h.
    struct StateGrid {
        long double start[9] = {};  // record state [m, m/s] and luni-solar accelerations [m/s^2]
        long double constants[5] = {};  // GMz, OMEGAz, aE, C20 and the step h [s] they were computed with
        std::vector<long double> x;     // 6 values per state, state 0 first
        std::vector<long double> done;  // interval integrated to each state [s]: the sum of its steps
    };
    std::vector<StateGrid> grids;  // two per record: forwards, backwards
    long gridRows = -1;            // records when grids was sized
    WarnOnce warned;               // iteration warnings said so far

    // CalcSatPosition without light time from record k (chosen for slot st).
    void StateOfRecord(unsigned short st, long k, const mjd& t0, xyzt& pos, xyzt& vel, int warning);
    // Derivative y of the state x (6 values each, DiffEqTwoBody's units).
    void Derivative(const long double* x, long double ax, long double ay, long double az, long double* y) const;
    // One classical fourth-order Runge-Kutta step of h [s] of the state x
    // (6 values) with the luni-solar accelerations asx, asy, asz.
    void RungeKuttaStep(long double* x, long double h) const;
    // Integrates the state x (6 values, on entry the state of record k at
    // its epoch) over dt [s] in steps of sgn * step, the last one shortened
    // to end on dt, at most kMaxSteps steps; the full steps come from the
    // states kept for the record.
    void Integrate(long k, long double dt, long double sgn, long double step, long double* x);
    // The kept states of record k for steps of h starting from x0 (the
    // record's state); emptied when they were computed from other numbers.
    StateGrid& GridOf(long k, long double h, const long double* x0);
    // Kept states of g up to state n, computed where missing.
    void Extend(StateGrid& g, long n) const;
    // Full steps of g.constants[4] the integration to dt [s] takes before its
    // last, shorter step (states up to it kept in g); 0 when that can't be
    // told from the kept intervals, so that the caller steps from the record.
    long FullSteps(StateGrid& g, long double dt);
    // Error frames naming the file: epoch t0 lies dt [s] from the record
    // epoch rec, beyond limit [s]; the integrated state of slot st is not
    // finite.
    [[noreturn]] void SpanError(unsigned short st, const mjd& t0, const mjd& rec, long double dt,
                                long double limit) const;
    [[noreturn]] void StateError(unsigned short st, const mjd& t0) const;
};
