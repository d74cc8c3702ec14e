// Niell mapping functions (mapping-function code 0, the default): hydrostatic
// function with seasonal term and height correction, wet function without.
//
// Niell, A. E. (1996): Global mapping functions for the atmosphere delay at
// radio wavelengths. J. Geophys. Res. 101(B2), 3227-3246 (table 3 for the
// coefficients, eq. 4 for the continued fraction, eq. 5 for the seasonal
// hydrostatic coefficients, eq. 6 for the height correction).
//
// Every coefficient is interpolated linearly in the absolute latitude between
// the table rows at 15, 30, 45, 60 and 75 degrees and held at the row's value
// below 15 and above 75 degrees. The hydrostatic coefficients of the day are
// a = a_avg - a_amp cos(2 pi (doy - 28) / 365.25), with half a year added to
// the day of the year in the southern hemisphere.
#pragma once

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"
#include "GNSS/mjd.h"

class gMF_Niell {
public:
    long double fiNiell;  // table step, 15 degrees in radians
    // Hydrostatic coefficients, average and seasonal amplitude, at 15, 30,
    // 45, 60 and 75 degrees latitude (index 0 = 15 degrees).
    long double adavg[5], bdavg[5], cdavg[5];
    long double adamp[5], bdamp[5], cdamp[5];
    long double adht, bdht, cdht;  // height-correction coefficients
    long double awpov[5], bwpov[5], cwpov[5];  // wet coefficients
    int ix;  // lower table row of the last set-up (-1 below 15, 4 from 75 degrees)
    // Station values: averages, amplitudes, wet coefficients and the
    // hydrostatic coefficients of the day.
    long double ad1, ad2, aw, ad;
    long double bd1, bd2, bw, bd;
    long double cd1, cd2, cw, cd;
    long double doyShift;  // days added to the day of the year: 182.625 south of the equator

    gMF_Niell();

    // Station set-up: pos latitude [rad].
    void SetAtmParams(const flh& pos);
    // Writes mfdry and mfwet of td; pos ellipsoidal height [m] of the station
    // of the last set-up, epoch (only its whole day counts), E elevation [rad].
    void GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E);
};
