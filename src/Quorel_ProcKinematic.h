// Kinematic solution: epoch by epoch, the rover coordinates and one receiver
// clock difference per satellite system from the last static iteration's
// misclosures, design rows and weights, with its console table and GNUPlot
// file.
#pragma once

#include "matrix/matrix.h"

class QuorelC;

// With kinematic estimation (ifEstKin): one least-squares solution per epoch
// of dX, dY, dZ [m] and the GPS, GLONASS, Galileo clock differences [m] from
// the values the static solution used and did not exclude. Prints the table
// "KINEMATIC SOLUTION:" and, with isGNUPlotKin, writes the file gnuplotKin.
// An epoch with 3 or fewer observations, or whose normal matrix is singular,
// prints an empty line and no file row. Call after ProcStatic.
void ProcKinematic(QuorelC& qc);

// Adds one observation with the coordinate coefficients bx, by, bz, -1 at the
// clock index ixT (3, 4 or 5), misclosure f [m] and weight p to the upper
// triangle of the 6 x 6 normal matrix N, to t and to ff (+= f p f).
void SetNormalSystem(matrix<long double>& N, matrix<long double>& t, long double& bx, long double& by,
                     long double& bz, long double& f, long double& p, long double& ff, int& ixT);
