// Phase wind-up and eclipsing satellites.
//
// Phase wind-up after J. T. Wu, S. C. Wu, G. A. Hajj, W. I. Bertiger,
// S. M. Lichten, "Effects of antenna orientation on GPS carrier phase",
// Manuscripta Geodaetica 18 (1993), dipole model in the form of J. Kouba,
// "A Guide to Using International GNSS Service (IGS) Products" (phase
// wind-up correction); satellite axes in the nominal yaw attitude of
// GNSSSatBasis.
#pragma once

class QuorelC;

// Corrects the phases for the phase wind-up of both receivers: L1, L2 (L7
// for Galileo) in cycles, L3 in metres; the single difference gets the base's
// wind-up minus the rover's. Runs only with -wu and a phase type in use;
// call after ConAmbiguities (the arcs are fixed) and before GetEclipsing.
// Reads OKSAT, SAT_POS, posSunUnit, SunMag and the receiver positions;
// prints the table of wind-up arcs on the standard output. Tables that do
// not cover every record or epoch end the run through ProgramError.
void PhaseWindUp(QuorelC& qc);

// Nulls the phase columns (L1, L2 or L7, L3, L4, MW) of every record whose
// satellite sees the Sun and the Earth's centre within satEclipsThres [rad]
// of one line, and lists the eclipsing seasons per satellite (EclipsSat,
// EclipsNObs, NEclipsSat). Runs only with -cc and a phase type in use; call
// after PhaseWindUp and before SetUnknowns.
void GetEclipsing(QuorelC& qc);
