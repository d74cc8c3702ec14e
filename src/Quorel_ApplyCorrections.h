// Per-observation geometry and model corrections.
#pragma once

class QuorelC;

// Satellite geometry, tides, relativity, troposphere, ionosphere and weight
// of every observation: SetGlonassFrequency, then CalculateAE. Call after
// GetReceiverProperties (needs the antenna reference points and the marker
// distances).
void ApplyCorrections(QuorelC& qc);

// Fills the GLONASS per-slot frequency tables (GLONASSc) for every GLONASS
// satellite of the observation file, from the frequency-channel list or,
// without one, from the GLONASS navigation file, at the first epoch of the
// file. A GLONASS satellite left without a wavelength (no channel source, or
// a number outside the 32 slot rows) has its L1 and L2 phases nulled with
// one warning (when GLONASS is processed), so no later step divides by its
// zero wavelength; its codes stay.
void SetGlonassFrequency(QuorelC& qc);

// Sizes and fills the per-observation tables of qc (ELV, AZM, WGHT, REL2,
// SAT_DIST, SAT_POS, OKSAT [rad, m]) and the Sun per epoch (posSunUnit,
// SunMag [m]); the model tables are sized with zeros. Satellite positions
// are computed at each receiver's signal epoch (base: epoch - clkErB, rover:
// epoch + dtR_B - clkErR); the broadcast record is chosen once per record
// by the base's signal epoch.
void CalculateAE(QuorelC& qc);

// Relativistic path range term [m] of one receiver: 2GM/c^2 ln((rs + rr +
// rho) / (rs + rr - rho)) with the satellite's and the receiver's geocentric
// distances rs, rr [m] and the range rho [m].
long double RelativisticRange(long double rs, long double rr, long double rho);

// COS(Z) weight of a single difference from the elevations eB, eR [rad] at
// base and rover: 2 sin^2 eB sin^2 eR / (sin^2 eB + sin^2 eR); 0 when both
// sines are 0.
long double ElevationWeight(long double eB, long double eR);
