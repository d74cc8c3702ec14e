// Static least-squares solution of the single differences: observation model
// and misclosures (computed minus observed) of every observation type, the
// misclosure limit test, the normal equations with the receiver clock
// difference of every epoch eliminated epoch by epoch, the troposphere
// constraint, the iterations and the variances of unit weight.
//
// Design rows have 20 slots (coefficient, unknown index; index -1 = slot not
// used). The coefficients are the negative partial derivatives of the
// computed single difference; the epoch clock has the coefficient -1 and no
// slot. The solution of the normal equations is the correction to add to
// every unknown.
#pragma once

#include <deque>
#include <vector>

#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "matrix/matrix.h"

class QuorelC;

// Number of slots of a design row.
constexpr int NDesignSlots = 20;

// Iterated static solution, at most MaxIter iterations (at least one). Call
// after SetUnknowns; a second call starts from the estimates and flags the
// first one left. After every iteration the stored misclosures of the values
// it used (fc1 ... fl3) are the residuals of the corrected estimates, epoch
// clocks included. Ends the run with an error frame when a model term,
// satellite state, misclosure or weight that would enter the normal equations
// is not a finite number, when a station's start position is not within
// 6000-7000 km of the Earth's centre, or when the solution diverges (a
// correction that is not finite, or the rover more than 100 km from its
// a-priori position).
void ProcStatic(QuorelC& qc);

// itro = the first k with TI(k) <= ieph < TI(k + 1), or -1 when none is.
void GetTropoIndex(mjd& ieph, matrix<mjd>& TI, long& itro);

// k = the first position 0 .. nsat - 1 of prnList holding prn and ixdcb =
// ixbSAT(k); when prn is not in the list ixdcb = -1 and k = nsat.
void GetIndexSatDCB(short& prn, matrix<short>& prnList, matrix<long>& ixbSAT, long& nsat,
                    long& ixdcb, long& k);

// Adds one observation of epoch ieph: design row B / iB (NDesignSlots slots),
// misclosure f [m], weight p. N, t: non-clock normal matrix (both triangles)
// and right-hand side; N21 (E x NUnk), N22 (E x 1), t2 (E x 1): the epoch
// clock's cross terms, diagonal and right-hand side.
void SetCRDNormalSystem(matrix<long double>& N, matrix<long double>& t, long double* B, long double& f,
                        long double& p, long* iB, matrix<long double>& N21, matrix<long double>& N22,
                        matrix<long double>& t2, long& ieph);

// Adds the elimination terms of epoch ieph to N (upper triangle, i <= j) and
// t: N(i, j) += N21(ieph, i) N21(ieph, j) / N22(ieph), t(i) += N21(ieph, i)
// t2(ieph) / N22(ieph) for i, j < nunk; nothing when |N22(ieph)| <= 1e-12.
// The reduced system is then (Nc - N, tc - t).
void SetElimNormalSystem(matrix<long double>& N, matrix<long double>& t, matrix<long double>& N21,
                         matrix<long double>& N22, matrix<long double>& t2, long& ieph, long& nunk);

// nxx = sum_j N21(ieph, j) x(j); nx = sum_j (sum_i N21(ieph, i) Qxx(i, j))
// N21(ieph, j), over i, j < n.
void N21QxxN22(matrix<long double> N21, matrix<long double> Qxx, matrix<long double> x, long& ieph,
               long& n, long double& nx, long double& nxx);

// Accumulation and elimination of the epoch clocks as in SetCRDNormalSystem
// and SetElimNormalSystem, with each epoch's cross terms N21 kept as a short
// list of (unknown, value) pairs: time and memory grow with the number of
// observations, not with epochs x unknowns. Nc, tc, Nt, tt are row-major
// arrays of nu x nu and nu elements; call Add for the observations of epoch
// e, then Close(e), epochs in increasing order starting after Clear.
class EpochClockElimination {
public:
    EpochClockElimination(long nunk, long neph);
    // Zeroes the epoch terms and forgets the stored cross terms.
    void Clear();
    // One observation of epoch e: design row B / iB, misclosure f [m], weight p.
    void Add(long double* nc, long double* tc, long nu, const long double* B, const long* iB, long double f,
             long double p, long e);
    // Elimination terms of epoch e into nt (upper triangle) and tt.
    void Close(long double* nt, long double* tt, long nu, long e);
    // sum_i N21(e, i) x(i) over the stored cross terms of epoch e.
    long double Dot(long e, const matrix<long double>& x) const;
    // The stored cross terms of epoch e: unknowns in ix, values N21(e, ix) in v.
    void Terms(long e, std::vector<long>& ix, std::vector<long double>& v) const;

    std::vector<long double> N22, t2;  // per epoch: clock diagonal and right-hand side

private:
    std::vector<long double> row;  // cross terms of the open epoch, nu
    std::vector<char> used;        // the unknown has a cross term in the open epoch
    std::vector<long> list;        // unknowns of the open epoch
    std::vector<long> start;       // first stored pair of each epoch, E + 1
    // Stored pairs (unknown, value), in blocks: they grow without copying.
    std::deque<long> idx;
    std::deque<long double> val;
};

// Redundancy numbers r = 1 - p a'Qa of the observations of an adjustment
// whose epoch clocks (coefficient -1) were eliminated by an
// EpochClockElimination, a the whole design row with the epoch clock and Q the
// inverse of the whole normal matrix. With the clock eliminated,
//   a'Qa = b'Qxx b + 1/N22(e),  b = a_x + N21(e, .)/N22(e),
// Qxx the inverse of the reduced normal matrix; an epoch that was not
// eliminated (|N22| <= 1e-12) has no clock terms. The numbers of all
// observations add up to the redundancy of the adjustment.
class EpochRedundancy {
public:
    // Q: row-major array of the reduced inverse, leading dimension ld, of
    // which the first nu rows and columns are used; it must outlive the object.
    EpochRedundancy(const long double* Q, long ld, long nu);
    // Epoch e of clk, whose terms must be those of the solve that gave Q;
    // call before Number for the observations of that epoch.
    void SetEpoch(const EpochClockElimination& clk, long e);
    // Redundancy number of one observation of the epoch: design row B / iB
    // (NDesignSlots slots, index -1 = not used) without the clock, weight p.
    long double Number(const long double* B, const long* iB, long double p) const;

private:
    const long double* Q_;
    long ld_;
    std::vector<long double> h_;  // Qxx g over the epoch's unknowns, g = N21(e, .)/N22(e); 0 elsewhere
    std::vector<long> ix_;        // the epoch's unknowns
    std::vector<long double> g_;  // g over them
    long double gQg_ = 0.0L;      // g'Qxx g + 1/N22(e)
};

// Constraints of the static solution: the code-bias zero-sum constraints
// and, with -ts and troposphere estimation at the base, one per base zenith
// node (a pseudo-observation of its a-priori value, or with -ts0 a hold).
long StaticConstraints(const QuorelC& qc);

// Redundancy of the static solution: used observations less the estimated
// unknowns and epoch clocks, with the constraints and the undetermined
// unknowns given back.
long StaticRedundancy(const QuorelC& qc);

// True when unknown ix (an index 0 or more) was determined by the last
// static iteration (IsUnkOK); false for -1 and any index beyond the table.
bool UnknownDetermined(const QuorelC& qc, long ix);

// True when the static solution determined all three rover coordinates
// (ixX, ixY, ixZ). Call after ProcStatic.
bool RoverDetermined(const QuorelC& qc);

// Ends the run with an error frame (exit code 1) when the static solution
// left any rover coordinate undetermined: the frame names the coordinates and
// says how many observations it used, in how many epochs, and the most
// satellites it used in one epoch. Call after PrintStatic, which reports what
// the solution has and writes no result file in that case.
void RequireRoverSolution(const QuorelC& qc);

// Cofactors of the rover coordinates in north, east, up (3 x 3; times the
// variance of unit weight s0apost they give [m^2]) at the rover's a-priori
// position, from the first three rows and columns of QxxAll (zero where
// QxxAll is smaller). Call after ProcStatic.
matrix<long double> RoverLocalCofactors(const QuorelC& qc);

// True when the troposphere model (-tm) gave a delay to any observation (a
// model without its data, VMF1 without a site file, gives none). Call after
// ApplyCorrections.
bool TroposphereModelGaveDelays(const QuorelC& qc);

// Largest height [m] by which the static solution may move the rover from its
// a-priori position before WarnAprioriHeight speaks: a model's zenith delay
// changes by about 0.3 mm per metre of height, which moves the estimated
// height by about 1.7 mm per metre of a-priori height error (1 mm at 0.5 m).
constexpr long double AprioriHeightLimit = 0.5L;

// Standard deviations of the estimated height that the height correction
// must exceed too before WarnAprioriHeight speaks: a correction within
// them says more about the solution than about the a-priori height.
constexpr long double AprioriHeightSigmas = 3.0L;

// With a troposphere model (-tm) that gave delays, warns once (standard
// error) when the static solution puts the rover marker more than
// AprioriHeightLimit and more than AprioriHeightSigmas standard deviations of
// the estimated height from its a-priori height: the model delays were
// computed once, at the a-priori positions, and keep the height error in the
// estimate. The warning names the a-priori and the estimated position
// (Earth-centred X, Y, Z [m]) and the height difference, and says to run
// again with the estimate in an a-priori coordinate file (-ac). Nothing else
// changes. Call after RequireRoverSolution.
void WarnAprioriHeight(const QuorelC& qc);

// Arcs of the arc table (AmbSat, AmbIndex) split by satellite, so that the
// lookup of a record's arc scans only the arcs of its satellite. Find gives
// the answer of GetAmbIndex on the whole table: the first row < namb of the
// satellite whose epoch span holds ieph, or -1.
class ArcLookup {
public:
    void Build(QuorelC& qc, long namb);
    long Find(short prn, long ieph);

private:
    std::vector<std::vector<long>> rows;
    std::vector<matrix<long>> AI;
    std::vector<matrix<short>> AP;
};

// Epoch clock corrections after a solve with the non-clock corrections x:
// an epoch whose clock weight N22 is below 1e-5 gets dtAll = 0 and is not
// counted; every other epoch adds (t2 - N21 x) / N22 to dtAll [m], counts in
// nclk and takes t2^2 / N22 off vtpv.
void UpdateEpochClocks(const EpochClockElimination& clk, const matrix<long double>& x, matrix<long double>& dtAll,
                       long& nclk, long double& vtpv);

// Satellite state of prn (system sys: 0 GPS, 1 GLONASS, 2 Galileo) seen from
// the receiver rcv [m] at its reception epoch t: position [m] and clock [s] at
// transmission in st, geometric range [m] in rho. Broadcast orbits choose
// their record by tB (the base's reception epoch) for both receivers. With
// precise orbits the position and clock status are those of this call; with
// a precise clock file (isPclk) its value minus the orbit's relativistic term
// replaces the orbit file's clock where the file has the satellite (the clock
// object's epoch index must be set). Returns false when the satellite is not
// available from this receiver.
bool SatelliteState(QuorelC& qc, short prn, int sys, const mjd& t, const mjd& tB, const xyz& rcv, xyzt& st,
                    long double& rho);
