// Dual-frequency linear combinations of GNSS observations and the one working
// coefficient set GLC they read.
//
// Ionosphere-free, geometry-free, wide-lane and narrow-lane combinations as in
// B. Hofmann-Wellenhof, H. Lichtenegger, E. Wasle, "GNSS - Global Navigation
// Satellite Systems", Springer 2008 (combinations of observables);
// Melbourne-Wuebbena: W. G. Melbourne, "The case for ranging in GPS-based
// geodetic systems" (1985) and G. Wuebbena, "Software developments for
// geodetic positioning with GPS using TI-4100 code and carrier measurements"
// (1985).
//
// Phase arguments (L) are in cycles, code arguments (P, C) in metres; every
// result is in metres. The functions load nothing: each caller loads the
// values of the satellite's system into GLC immediately before combining
// (LoadGPS, LoadGLONASS, LoadGALILEO or member by member). Nobody restores
// the set; it keeps what the last caller loaded.
#pragma once

#include "GNSS/gnssobs.h"

namespace GLC {
// Working set; start values are those of GPS L1/L2.
extern long double LCion1;  // f1^2/(f1^2 - f2^2)
extern long double LCion2;  // f2^2/(f1^2 - f2^2)
extern long double LCwl1;   // f1/(f1 - f2)
extern long double LCwl2;   // f2/(f1 - f2)
extern long double LCnl1;   // f1/(f1 + f2)
extern long double LCnl2;   // f2/(f1 + f2)
extern long double lamb1;   // first carrier wavelength, m
extern long double lamb2;   // second carrier wavelength, m
extern long double lamb5;   // L5 / E5a wavelength, m (never changed)
extern long double lamb3;   // GLONASS L3 wavelength, m (never changed)
extern long double lamb8;   // Galileo E5 wavelength, m (never changed)
extern long double alpha;   // (f1/f2)^2 of GPS (never changed)

// Load the eight working members (LCion1 ... LCnl2, lamb1, lamb2) with the
// values of one system. GLONASS takes the wavelengths of table row
// row = slot - 1 of GLONASSc::lamb (zero while the slot's channel is unknown);
// a row outside 0-31 ends the run with the matrix range frame. Galileo's
// second frequency is E5b.
void LoadGPS();
void LoadGLONASS(short row);
void LoadGALILEO();
}  // namespace GLC

// Ionosphere-free phase: (LCion1*lamb1)*L1 - (LCion2*lamb2)*L2.
long double GNSS_L3(const long double& L1, const long double& L2);
gnssobs GNSS_L3(const gnssobs& L1, const gnssobs& L2);
// Ionosphere-free code: P1*LCion1 - P2*LCion2.
long double GNSS_P3(const long double& P1, const long double& P2);
gnssobs GNSS_P3(const gnssobs& P1, const gnssobs& P2);
// GLONASS ionosphere-free code with the fixed factors 81/32 and 49/32.
long double GNSS_P3R(const long double& P1, const long double& P2);
// Geometry-free phase: L1*lamb1 - L2*lamb2.
long double GNSS_L4(const long double& L1, const long double& L2);
gnssobs GNSS_L4(const gnssobs& L1, const gnssobs& L2);
// Geometry-free code: P2 - P1.
long double GNSS_P4(const long double& P1, const long double& P2);
gnssobs GNSS_P4(const gnssobs& P1, const gnssobs& P2);
// Wide-lane phase: (LCwl1*lamb1)*L1 - (LCwl2*lamb2)*L2.
long double GNSS_L5(const long double& L1, const long double& L2);
gnssobs GNSS_L5(const gnssobs& L1, const gnssobs& L2);
// Wide-lane code: P1*LCwl1 - P2*LCwl2.
long double GNSS_P5(const long double& P1, const long double& P2);
gnssobs GNSS_P5(const gnssobs& P1, const gnssobs& P2);
// Narrow-lane phase: (LCnl1*lamb1)*L1 + (LCnl2*lamb2)*L2.
long double GNSS_NLL(const long double& L1, const long double& L2);
gnssobs GNSS_NLL(const gnssobs& L1, const gnssobs& L2);
// Narrow-lane code: P1*LCnl1 + P2*LCnl2.
long double GNSS_NLP(const long double& P1, const long double& P2);
gnssobs GNSS_NLP(const gnssobs& P1, const gnssobs& P2);
// Melbourne-Wuebbena: GNSS_L5(L1, L2) - GNSS_NLP(P1, P2).
long double GNSS_MW(const long double& L1, const long double& L2,
                    const long double& P1, const long double& P2);
gnssobs GNSS_MW(const gnssobs& L1, const gnssobs& L2,
                const gnssobs& P1, const gnssobs& P2);
// Code minus phase: C1 - L1*lamb1.
long double GNSS_CL1(const long double& C1, const long double& L1);
// Code-phase mean: C1/2 + (L1*lamb1)/2.
long double GNSS_CLI(const long double& C1, const long double& L1);
