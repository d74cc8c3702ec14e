// Physical constants of GPS, GLONASS and Galileo and the GLONASS per-slot
// frequency tables.
//
// Carrier frequencies: IS-GPS-200 and IS-GPS-705 (GPS L1, L2, L5), GLONASS
// ICD edition 5.1 (FDMA L1/L2 with channel spacing 562.5 kHz / 437.5 kHz,
// CDMA L3), Galileo OS SIS ICD issue 2.0 (E1, E5a, E5b, E5).
// Frequencies in Hz, wavelengths in metres, factors without unit.
#pragma once

#include "matrix/matrix.h"

namespace GPSc {
inline constexpr long double c = 299792458.0L;     // speed of light, m/s
inline constexpr long double freq0 = 10.23e6L;     // fundamental frequency
inline constexpr long double freq1 = 1575.42e6L;   // L1
inline constexpr long double freq2 = 1227.60e6L;   // L2
inline constexpr long double freq5 = 1176.45e6L;   // L5
inline constexpr long double lamb0 = c / freq0;
inline constexpr long double lamb1 = c / freq1;
inline constexpr long double lamb2 = c / freq2;
inline constexpr long double lamb5 = c / freq5;
inline constexpr long double lamWL = c / (freq1 - freq2);  // wide lane
inline constexpr long double lamNL = c / (freq1 + freq2);  // narrow lane
inline constexpr long double LCion1 = freq1 * freq1 / (freq1 * freq1 - freq2 * freq2);
inline constexpr long double LCion2 = freq2 * freq2 / (freq1 * freq1 - freq2 * freq2);
inline constexpr long double LCwl1 = freq1 / (freq1 - freq2);
inline constexpr long double LCwl2 = freq2 / (freq1 - freq2);
inline constexpr long double LCnl1 = freq1 / (freq1 + freq2);
inline constexpr long double LCnl2 = freq2 / (freq1 + freq2);
inline constexpr long double alpha = (freq1 / freq2) * (freq1 / freq2);
inline constexpr long double f1_f2 = freq1 / freq2;
}  // namespace GPSc

// Second frequency of Galileo throughout the program is E5b (C7/L7 columns).
namespace GALILEOc {
inline constexpr long double c = 299792458.0L;
inline constexpr long double freq0 = 10.23e6L;
inline constexpr long double freq1 = 1575.42e6L;   // E1
inline constexpr long double freq2 = 1207.14e6L;   // E5b
inline constexpr long double freq5 = 1176.45e6L;   // E5a
inline constexpr long double freq8 = 1191.795e6L;  // E5 (AltBOC)
inline constexpr long double lamb0 = c / freq0;
inline constexpr long double lamb1 = c / freq1;
inline constexpr long double lamb2 = c / freq2;
inline constexpr long double lamb5 = c / freq5;
inline constexpr long double lamb8 = c / freq8;
inline constexpr long double lamWL = c / (freq1 - freq2);
inline constexpr long double lamNL = c / (freq1 + freq2);
// Ionosphere-free factors as the combination set loads them (double values;
// LCion1 is one unit of the last double digit below 5929/2448).
inline constexpr long double LCion1 = 2.4219771241830061;
inline constexpr long double LCion2 = 1.4219771241830066;
inline constexpr long double LCwl1 = freq1 / (freq1 - freq2);
inline constexpr long double LCwl2 = freq2 / (freq1 - freq2);
inline constexpr long double LCnl1 = freq1 / (freq1 + freq2);
inline constexpr long double LCnl2 = freq2 / (freq1 + freq2);
inline constexpr long double alpha = (freq1 / freq2) * (freq1 / freq2);
inline constexpr long double f1_f2 = freq1 / freq2;
}  // namespace GALILEOc

// GLONASS FDMA: the carriers of channel k are freq10 + k*dfreq10 and
// freq20 + k*dfreq20. The factors belong to the nominal ratio 9/7, which is
// the same for every channel.
namespace GLONASSc {
inline constexpr long double c = 299792458.0L;
inline constexpr long double freq0 = 178e6L;       // fundamental frequency
inline constexpr long double freq10 = 1602e6L;     // L1, channel 0
inline constexpr long double freq20 = 1246e6L;     // L2, channel 0
inline constexpr long double freq3 = 1202.025e6L;  // L3 (CDMA)
inline constexpr long double dfreq10 = 562500.0L;  // channel spacing on L1
inline constexpr long double dfreq20 = 437500.0L;  // channel spacing on L2
inline constexpr long double lamb10 = c / freq10;
inline constexpr long double lamb20 = c / freq20;
inline constexpr long double lamb3 = c / freq3;
inline constexpr long double LCion1 = freq10 * freq10 / (freq10 * freq10 - freq20 * freq20);
inline constexpr long double LCion2 = freq20 * freq20 / (freq10 * freq10 - freq20 * freq20);
inline constexpr long double LCwl1 = freq10 / (freq10 - freq20);
inline constexpr long double LCwl2 = freq20 / (freq10 - freq20);
inline constexpr long double LCnl1 = freq10 / (freq10 + freq20);
inline constexpr long double LCnl2 = freq20 / (freq10 + freq20);
inline constexpr long double alpha = (freq10 / freq20) * (freq10 / freq20);
inline constexpr long double f1_f2 = freq10 / freq20;

// Per-slot tables, row = slot - 1 (rows 0-31 for slots 1-32). Every element
// is 0 until SetFrequency fills its row; a later call overwrites the row.
extern matrix<long double> freq;    // 32 x 2: L1, L2 carrier frequency, Hz
extern matrix<long double> lamb;    // 32 x 2: L1, L2 wavelength, m
extern matrix<long double> lambWL;  // 32 x 1: wide-lane wavelength, m
extern matrix<long double> lambNL;  // 32 x 1: narrow-lane wavelength, m
extern matrix<long double> alphaG;  // 32 x 2: (GPS L1 / slot L1)^2, (GPS L1 / slot L2)^2

// Fills row prn (= slot - 1) of the five tables for frequency channel k (an
// integer value). A row outside 0-31 ends the run with the matrix range frame.
void SetFrequency(long double k, short prn);
}  // namespace GLONASSc
