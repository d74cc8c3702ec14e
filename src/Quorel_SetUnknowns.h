// Vector of unknowns of the static solution: coordinates, inter-system
// biases, satellite code biases, troposphere zenith delay and gradient nodes
// and float ambiguities, with the zero-sum constraints on the code biases.
#pragma once

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class QuorelC;

// Lays out the vector of unknowns (indices 0 .. NUnk - 1 in the order
// coordinates, inter-system biases, code biases C1, P1, P2, Pc3, Pp3, base
// and rover zenith nodes, gradient nodes base E/N, rover E/N, ambiguities L1,
// L2, L3), sizes every member of the static and kinematic solutions and
// prints the table of unknowns. Call after the arc table is final and the
// geometry tables (ELV, OKSAT) exist.
void SetUnknowns(QuorelC& qc);

// Frees the observation and combination columns of qc.sdd that the
// estimation does not read (every column but those of the observation types
// in use: C1, P1, P2 and C7, L1, L2 and L7, PC3, PP3, L3); the pre-processing
// that read them is over. The header's presence flags stay as they were.
// SetUnknowns calls it before it sizes the members of the static solution.
void DropColumnsOfThePreprocessing(QuorelC& qc);

// Code-bias unknowns of every type and the per-system constraint flags. ix:
// the last index given so far; each new unknown takes ix + 1 and leaves it
// in ix. A satellite gets a code-bias unknown of a type after 3 records with
// a non-null value, a satellite position and an elevation above the mask at
// both receivers.
void SetUnknowns_SatDCB(QuorelC& qc, long& ix);

// Troposphere node epochs covering eS .. eE with the interval tI [s] and the
// shift tS [s] of the first node against the interval grid of eS's day. The
// last node is the first one later than eE (at least 2 nodes). An interval of
// 0 s or less, more than 1000 nodes, or nodes beyond the valid modified Julian
// days (0 .. 199999) end the run with a ProgramError frame.
void SetTropoIntervals(mjd& eS, mjd& eE, long double tI, long double tS,
                       matrix<mjd>& tropoEpochs, long& nTEpochs);

// Writes the code-bias constraint border (rows and columns NUnk ..) of NFin:
// 1 at every code-bias unknown of the constrained system. Call after NFin is
// sized.
void SetDCBConstraints(QuorelC& qc);
