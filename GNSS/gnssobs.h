// One GNSS observation value (code in metres, phase in cycles, combinations
// in metres) with its RINEX loss-of-lock and signal-strength indicators, the
// value-only sibling used for Doppler columns, and their print settings.
#pragma once

#include <ostream>

// Print settings of gnssobs (read by the stream output operator).
namespace gnssobsns {
enum { RINEX = 0, NORINEX = 1, NOLLISSI = 2 };
extern unsigned short PrintType;  // start value NORINEX
extern int Width;                 // field width of NOLLISSI, start value 14
}  // namespace gnssobsns

// Print settings of gnssobsshort.
namespace gnssobsshortns {
enum { RINEX = 0, NORINEX = 1, NOLLISSI = 2 };
extern unsigned short PrintType;  // start value NORINEX
extern int Width;                 // field width of NOLLISSI, start value 14
}  // namespace gnssobsshortns

class gnssobs {
public:
    long double obs = 0;     // the value
    unsigned short lli = 0;  // loss-of-lock indicator
    unsigned short ss = 0;   // signal-strength indicator

    gnssobs() = default;
    gnssobs(const gnssobs&) = default;
    gnssobs& operator=(const gnssobs&) = default;

    // Sets the value and clears both indicators.
    gnssobs& operator=(long double v);
    // Adds to the value; the indicators are kept.
    gnssobs& operator+=(long double v);

    void SetObs(long double v) { obs = v; }
    long double GetObs() const { return obs; }

    // Missing or discarded: |obs| < 0.0001.
    bool IsNull() const;

    // Reads one 16-character RINEX field: characters 0-13 the value (blanks
    // give 0), character 14 the loss-of-lock digit, character 15 the signal
    // strength digit (blank gives 0). A shorter text, or one whose line ends
    // early, is read up to that end; the indicators it does not reach are 0.
    gnssobs& operator>>(const char* field);
};

// Copy of o with the value scaled by k; indicators kept.
gnssobs operator*(long double k, const gnssobs& o);
gnssobs operator*(const gnssobs& o, long double k);
// 0 when a or b is null, else the difference (sum) of the values; the
// result's indicators are 0.
gnssobs operator-(const gnssobs& a, const gnssobs& b);
gnssobs operator+(const gnssobs& a, const gnssobs& b);
// Prints by gnssobsns::PrintType; leaves the stream in fixed notation.
std::ostream& operator<<(std::ostream& os, const gnssobs& o);

// Doppler value (no indicators).
class gnssobsshort {
public:
    long double obs = 0;

    gnssobsshort() = default;
    gnssobsshort(const gnssobsshort&) = default;
    gnssobsshort& operator=(const gnssobsshort&) = default;
    gnssobsshort& operator=(long double v);

    // Reads the value from characters 0-13 of a field (to its end if shorter).
    gnssobsshort& operator>>(const char* field);

    // Missing: |obs| < 1e-5.
    bool IsNull() const;
    long double GetObs() const { return obs; }
};

// Prints by gnssobsshortns::PrintType; leaves the stream in fixed notation.
std::ostream& operator<<(std::ostream& os, const gnssobsshort& o);
