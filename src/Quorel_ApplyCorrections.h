// Per-observation geometry and model corrections.
#pragma once

#include "GNSS/neu.h"
#include "GNSS/xyz.h"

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
// SunMag [m]). Satellite positions are computed at each receiver's signal
// epoch (base: epoch - clkErB, rover: epoch + dtR_B - clkErR); the broadcast
// record is chosen once per record by the base's signal epoch.
// The model tables (sized with zeros; a model switched off leaves its table
// at 0) get the range terms of the solid Earth tide, pole tide and ocean
// loading (SETIDE, PTIDE, OTIDE [m], each station at its own signal epoch),
// the slant troposphere delay TROP [m] with the wet and gradient mapping
// factors MFTROP, MFGRAD, and the ionospheric delay ION [m] (every
// ionosphere model at the base's signal epoch). The ocean loading leaves the
// standard output fixed with 14 decimals.
void CalculateAE(QuorelC& qc);

// Range term [m] of a station displacement d (Earth-fixed [m]): d projected
// on the direction from the satellite sat to the receiver rec (both
// Earth-fixed [m]), d . (rec - sat) / rho with the range rho [m]; a rho of 0
// or below is replaced by |rec - sat|.
long double StationRangeTerm(const xyz& d, const xyz& rec, const xyz& sat, long double rho);

// The same for a local displacement d (north, east, up [m]) with the
// satellite's elevation e and azimuth a [rad]:
// -(dn cos e cos a + de cos e sin a + du sin e).
long double LocalRangeTerm(const neu& d, long double e, long double a);

// Gradient mapping factors north = cos a / (sin e tan e + 0.0032) and east =
// sin a / (sin e tan e + 0.0032); e, a [rad].
void GradientFactors(long double e, long double a, long double& north, long double& east);

// Mapping factor of a vertical ionospheric delay to elevation e [rad], thin
// layer at H = 450 km over R = 6371 km: 1 / cos z' with
// z' = asin(cos e R / (R + H)).
long double FerwinMapping(long double e);

// Relativistic path range term [m] of one receiver: 2GM/c^2 ln((rs + rr +
// rho) / (rs + rr - rho)) with the satellite's and the receiver's geocentric
// distances rs, rr [m] and the range rho [m].
long double RelativisticRange(long double rs, long double rr, long double rho);

// COS(Z) weight of a single difference from the elevations eB, eR [rad] at
// base and rover: 2 sin^2 eB sin^2 eR / (sin^2 eB + sin^2 eR); 0 when both
// sines are 0.
long double ElevationWeight(long double eB, long double eR);
