// Troposphere delay record, troposphere model codes and the standard atmosphere.
//
// Every zenith-delay model and mapping function answers through one gTropDelay:
// the zenith hydrostatic ("dry") and wet delays in metres and the two mapping
// functions that scale them to the slant direction.
#pragma once

#include <ostream>
#include <string>

#include "PROGINC/prgfield.h"

namespace gTMns {

// Zenith-delay models (option -tm; gTropModel::TropM).
enum TropModelCode : short {
    SAASTAMOINEN = 0,
    HOPFIELD = 1,
    GPT = 2,
    GPT2 = 3,
    VMF1TM = 4
};

// Mapping functions (option -tm; gTropModel::MappF).
enum MappFunctionCode : short {
    NIELL = 0,
    CHAO = 1,
    DAVIS = 2,
    MARINI = 3,
    UNB3 = 4,
    VMF1 = 5,
    GPT2MF = 6
};

// Interpolation of the VMF1 site-file series.
enum InterpolationCode : short {
    LINEAR = 0,
    CUBIC = 1
};

extern short TropoModel;    // not used by the run
extern short MappFunction;  // not used by the run
extern short intType;       // interpolation of the VMF1 series, LINEAR at start

}  // namespace gTMns

// Standard atmosphere at the reference height h0, starting values of the
// simple zenith-delay models.
namespace stdAtm {
inline constexpr long double h0 = 0.0L;      // reference height, m
inline constexpr long double p0 = 1013.25L;  // total pressure, hPa
inline constexpr long double T0 = 18.0L;     // temperature, degrees Celsius
inline constexpr long double H0 = 50.0L;     // relative humidity, %
inline constexpr long double e0 = 8.5L;      // water-vapour pressure, hPa
}  // namespace stdAtm

// Zenith delays and mapping functions of one receiver and observation.
// A zenith-delay model writes tdry and twet; a mapping function writes mfdry
// and mfwet. Each call overwrites what the previous one left.
class gTropDelay {
public:
    long double tdry;   // zenith hydrostatic delay, m
    long double twet;   // zenith wet delay, m
    long double mfdry;  // hydrostatic mapping function
    long double mfwet;  // wet mapping function

    gTropDelay() : tdry(0.0L), twet(0.0L), mfdry(1.0L), mfwet(1.0L) {}

    long double ZenithDelayDry() const { return tdry; }
    long double MappFunWet() const { return mfwet; }
    long double DelayDry() const { return tdry * mfdry; }  // slant hydrostatic delay, m
    long double DelayWet() const { return twet * mfwet; }  // slant wet delay, m
};

// Fixed notation (left set on the stream): mfdry(16.12) " x " tdry(6.5)
// mfwet(16.12) " x " twet(6.5), no line end.
std::ostream& operator<<(std::ostream& out, const gTropDelay& td);

// Older record with the same members; not used by the run.
class TropDelay {
public:
    long double tdry;
    long double twet;
    long double mfdry;
    long double mfwet;

    TropDelay() : tdry(0.0L), twet(0.0L), mfdry(1.0L), mfwet(1.0L) {}
};

// Fixed notation: mfdry(12.6) " x " tdry(6.4) mfwet(14.6) " x " twet(6.4).
std::ostream& operator<<(std::ostream& out, const TropDelay& td);

namespace tropns {
// Number of a troposphere product file given as one blank-separated token:
// read in double precision, it must be the whole token, finite and within
// [lo, hi]; otherwise the run ends with the field error frame ("NOT A NUMBER
// [token]" or "OUT OF RANGE [token]") naming the file, the line and the field.
double CheckedReal(const std::string& token, double lo, double hi, const prgfield::FieldAt& at,
                   const std::string& field);
}  // namespace tropns
