// Connection of ambiguity arcs and cycle-slip repair.
//
// Two consecutive arcs of one satellite less than 300 s apart are tested for
// a cycle slip between them: the jump of the Melbourne-Wuebbena combination
// gives the wide-lane slip, a quadratic fit of the geometry-free phase L4
// with a jump gives, with the wide-lane slip, the L2 slip. When both round
// clearly to integers the slips are removed from the later arc's phases and
// the two arcs become one row of the arc table (see Quorel_SetAmbiguities.h).
#pragma once

#include "matrix/matrix.h"

class QuorelC;

// Connects ambiguity arcs and repairs the cycle slips between them. Call
// right after SetAmbiguities; does nothing (but set the fixed flag of the
// standard error) unless a phase type is used and CorrAmbig is set.
void ConAmbiguities(QuorelC& qc);

// Jump of the Melbourne-Wuebbena combination from arc iamb-1 to arc iamb,
// dMW, and its standard deviation sdMW, in wide-lane cycles of wavelength
// lWL [m]. False (dMW = sdMW = 0) when the jump can't be formed: fewer than
// two MW values on a side, no positive weight sum or no wide-lane wavelength.
bool GetMWCSlip(QuorelC& gc, long iamb, long double lWL, long double& dMW, long double& sdMW);
// Jump of L4 from arc iamb-1 to arc iamb, dL4, and its standard deviation
// sdL4, in metres, from a fit of a quadratic in time plus a jump over the
// last 10 epochs of the earlier arc and the first 10 values of the later.
// False (dL4 = sdL4 = 0) with no value on a side, with 4 values or fewer in
// all, or with a singular normal matrix (which also gives a warning).
bool GetL4CSlip(QuorelC& gc, long iamb, long double& dL4, long double& sdL4);
// Removes the integer slips dL1, dL2 [cycles] from the phases and the
// combination columns (L3, L4, MW) of arc iamb and gives it the a-priori
// values of arc iamb-1. Loads the satellite's system into GLC and leaves it
// there. A GLONASS satellite without a known channel (or outside the
// per-slot tables) is left unchanged.
void RepairAmb(QuorelC& gc, long iamb, long double dL1, long double dL2);
// Merges every arc i with isFixAmb(i) set into the row of its predecessor
// (end epoch and count taken over); every phase type's arc count becomes the
// new number of rows. isFixAmb(0) counts as false.
void ConAmbIntervals(QuorelC& gc, matrix<bool>& isFixAmb);
