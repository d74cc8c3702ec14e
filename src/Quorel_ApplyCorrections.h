// Per-observation geometry and model corrections.
#pragma once

#include <vector>

#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "matrix/matrix.h"

class QuorelC;

// Satellite geometry, tides, relativity, troposphere, ionosphere and weight
// of every observation: SetGlonassFrequency, then CalculateAE. Call after
// GetReceiverProperties (needs the antenna reference points and the marker
// distances).
void ApplyCorrections(QuorelC& qc);

// Fills the GLONASS per-slot frequency tables (GLONASSc) for every GLONASS
// satellite of the observation file, from the frequency-channel list or,
// without one, from the GLONASS navigation file (the first record of the
// slot with a channel of -7 to 13), at the first epoch of the file; a
// satellite that the list lacks takes its channel from the navigation file
// when one is given. A GLONASS satellite left without a wavelength (no
// channel found, or a number outside the 32 slot rows) has its L1 and L2
// phases nulled with one warning (when GLONASS is processed), so no later
// step divides by its zero wavelength; its codes stay. A satellite missing
// from the GLONASS navigation file is named by the warning of
// LeaveOutRecordsWithoutOrbit only.
void SetGlonassFrequency(QuorelC& qc);

// Records that the broadcast orbits can't serve, one flag per record (1:
// left out): every record of a satellite that its navigation file lacks
// (one warning per satellite, "SATELLITE G05 NOT LISTED IN GPS NAVIGATION
// FILE - NOT USING ITS OBSERVATIONS!"), and every GPS or Galileo record whose
// nearest navigation record (chosen by the base's signal epoch, as the
// orbits choose it) has an SV health other than 0 (one warning per
// satellite and navigation record, naming the first and last epoch it
// served). Their observation values are nulled; CalculateAE gives them no
// satellite position. Call after ReadFiles and SetGlonassFrequency.
std::vector<unsigned char> LeaveOutRecordsWithoutOrbit(QuorelC& qc);

// Sizes and fills the per-observation tables of qc (ELV, AZM, WGHT, REL2,
// SAT_DIST, SAT_POS, OKSAT [rad, m]) and the Sun per epoch (posSunUnit,
// SunMag [m]). Satellite positions are computed at each receiver's signal
// epoch (base: epoch - clkErB, rover: epoch + dtR_B - clkErR); the broadcast
// record is chosen once per record by the base's signal epoch. Records left
// out by LeaveOutRecordsWithoutOrbit (called here first) get no position.
// The model tables (sized with zeros only when their model fills them; a
// model switched off leaves its table empty, read as 0 by ModelTable) get
// the range terms of the solid Earth tide, pole tide and ocean loading
// (SETIDE, PTIDE, OTIDE [m], each station at its own signal epoch), the
// slant troposphere delay TROP [m] with the wet and gradient mapping factors
// MFTROP, MFGRAD, and the ionospheric delay ION [m] (every ionosphere model
// at the base's signal epoch). The broadcast states of SAT_POS keep the
// travel time of their last light-time pass in SAT_DELAY and the receiver
// positions in GeomPos_BASE, GeomPos_ROVER, from which the estimation takes
// them. The ocean loading leaves the standard output fixed with 14 decimals.
void CalculateAE(QuorelC& qc);

// Element (k, c) of a model table of CalculateAE; 0 when the table is empty
// (its model is off).
inline long double ModelTable(const matrix<long double>& table, long k, int c)
{
    return table.NRow() > k ? table(k, c) : 0.0L;
}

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
