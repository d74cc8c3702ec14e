// Kinematic solution: epoch by epoch, the rover coordinates and one receiver
// clock difference per satellite system from the last static iteration's
// misclosures, design rows and weights, with its console table and GNUPlot
// file.
#pragma once

#include "GNSS/g_lg.h"
#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "matrix/matrix.h"

class QuorelC;

// With kinematic estimation (ifEstKin): one least-squares solution per epoch
// of dX, dY, dZ [m] and the GPS, GLONASS, Galileo clock differences [m] from
// the values the static solution used and did not exclude. Prints the table
// "KINEMATIC SOLUTION:" and, with isGNUPlotKin, writes the file gnuplotKin.
// An epoch with 3 or fewer observations, or whose normal matrix is singular,
// prints an empty line and no file row. When no epoch has a solution the run
// ends with an error frame (exit code 1) before the table and the file are
// written. Call after ProcStatic.
void ProcKinematic(QuorelC& qc);

// Adds one observation with the coordinate coefficients bx, by, bz, -1 at the
// clock index ixT (3, 4 or 5), misclosure f [m] and weight p to the upper
// triangle of the 6 x 6 normal matrix N, to t and to ff (+= f p f).
void SetNormalSystem(matrix<long double>& N, matrix<long double>& t, long double& bx, long double& by,
                     long double& bz, long double& f, long double& p, long double& ff, int& ixT);

// Solution of one epoch.
struct KinematicEpoch {
    long nobs[4] = {0, 0, 0, 0};      // observations: all, GPS, GLONASS, Galileo
    long nsats = 0;                   // satellites with at least one of those observations
    xyz baseline;                     // Delta_RecPosEst + dX [m]
    long double dt[3] = {0, 0, 0};    // clock differences G, R, E [m] (0: system not processed)
    long double s0 = 0;               // sqrt of the variance of unit weight [m]
    long double sig[6] = {0, 0, 0, 0, 0, 0};  // sigmas of dX, dY, dZ, clocks G, R, E [m]
    long double sigClk[3] = {0, 0, 0};        // clock sigmas, 0 for a system not processed [m]
    neu dL;                           // dX in north, east, up at RecPosFCG_ROVER [m]
    long double sigL[3] = {0, 0, 0};  // sigmas of north, east, up [m]
    bool negativeSum = false;         // the weighted square sum was negative and taken as 0
};

// Solution of single epochs from the stored misclosures of the static
// solution, which are the residuals of its final estimates: the coordinate
// corrections refer to the final static position and the clock differences
// to the final static epoch clocks and inter-system biases.
class KinematicSolver {
public:
    // Takes the local frames of the rover (RecPosFCG_ROVER for the
    // corrections, RecPosEstG for their cofactors) from qc as they are now.
    explicit KinematicSolver(QuorelC& qc);
    // Solves epoch i whose records start at firstRec; false when the epoch
    // has no solution (3 or fewer observations, a singular normal matrix, or
    // fewer observations than determined unknowns). Overwrites Nc, tc,
    // QxxAll, NObs, NObsG, NObsR, NObsE, vtPv and s0apost.
    bool Solve(long i, long firstRec, KinematicEpoch& r);

private:
    QuorelC& qc;
    LocalFrame frameCrd, frameCov;
};
