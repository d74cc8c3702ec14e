// Antenna phase-centre corrections.
//
// Reduces every single-difference observation to the antenna reference
// points of both receivers and to the satellites' centres of mass with the
// ANTEX calibrations (ANTEX, The Antenna Exchange Format, versions 1.3 and
// 1.4, M. Rothacher, R. Schmid, IGS Central Bureau); the satellite offsets act
// in the nominal yaw-attitude body frame of GNSSSatBasis (J. Kouba, "A Guide
// to Using International GNSS Service (IGS) Products", satellite antenna
// offsets).
#pragma once

class QuorelC;

// Corrects phases and codes for receiver and satellite antenna offsets and
// variations: C1, P1, L1 with the first carrier, P2, L2 (Galileo C7, L7) with
// the second; codes in metres, phases in cycles. Runs only with an ANTEX
// file (isAtx); call after ApplyCorrections, which fills ELV, AZM, SAT_DIST,
// SAT_POS, posSunUnit and SunMag, and before SetLinearCombinations. Writes
// its section of the report on the standard output. Tables that do not
// cover every record or epoch end the run through ProgramError.
void ApplyATXVal(QuorelC& qc);
