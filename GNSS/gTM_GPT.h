// GPT (Global Pressure and Temperature) zenith-delay model (troposphere model
// code 2): mean pressure and temperature with their annual amplitudes from a
// spherical-harmonic expansion of degree and order 9, then the Saastamoinen
// formulas.
//
// Boehm, J., Heinkelmann, R., Schuh, H. (2007): Short note: A global model of
// pressure and temperature for geodetic applications. J. Geod. 81(10),
// 679-683; coefficients as published with the IERS Conventions (2010),
// chapter 9.
#pragma once

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"
#include "GNSS/mjd.h"

class gTM_GPT {
public:
    long N;  // coefficients per table, 55
    long n;  // degree of the expansion, 9
    long m;  // order of the expansion, 9
    long double aG[55], bG[55];    // geoid undulation (cosine, sine terms), m
    long double apM[55], bpM[55];  // mean pressure, hPa
    long double apA[55], bpA[55];  // annual pressure amplitude, hPa
    long double atM[55], btM[55];  // mean temperature, degrees Celsius
    long double atA[55], btA[55];  // annual temperature amplitude, degrees Celsius
    long double gHeight;           // geoid undulation at the station, m
    long double H;                 // orthometric height of the station, m
    long double apMean, apAmp;     // mean pressure and annual amplitude at sea level, hPa
    long double atMean, atAmp;     // mean temperature and annual amplitude at sea level, degrees Celsius

    gTM_GPT();

    // Station set-up: pos latitude and longitude [rad], ellipsoidal height [m].
    // Sets fixed notation and precision 12 on the standard output, which stay.
    void SetAtmParams(const flh& pos);
    // Writes tdry and twet [m] of td for the station of the last set-up; pos
    // the same station, epoch only its whole modified Julian day counts.
    void GetZenithDelay(gTropDelay& td, const flh& pos, const mjd& epoch) const;
    // Pressure [hPa] and temperature [degrees Celsius] at the station of the
    // last set-up and the whole day of epoch (eq. 1 and 2 of the model).
    void GetPressureTemperature(const mjd& epoch, long double& p, long double& TC) const;
    // Geoid undulation of the last set-up [m].
    long double GetUndulation() const { return gHeight; }
};
