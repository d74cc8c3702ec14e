// Local north, east and up components in metres, and their print settings.
#pragma once

#include <iosfwd>

// Print settings of neu (globals).
namespace neuns {
// Units of neuns::Unit.
constexpr unsigned short MM = 1000;
constexpr unsigned short CM = 100;
constexpr unsigned short M = 1;
constexpr unsigned short KM = 1000;
// Output styles of neuns::PrintType.
constexpr unsigned short RINEX = 0;
constexpr unsigned short NORINEX = 1;

extern unsigned short WidthNE;    // width of n and e (12)
extern unsigned short NDecNE;     // decimals of n and e (4)
extern unsigned short WidthU;     // width of u (10)
extern unsigned short NDecU;      // decimals of u (4)
extern unsigned short Unit;       // unit factor (M)
extern unsigned short PrintType;  // RINEX or NORINEX (NORINEX)
}  // namespace neuns

class neu {
public:
    long double n;  // north [m]
    long double e;  // east [m]
    long double u;  // up [m]

    neu() : n(0), e(0), u(0) {}
    neu(long double nn, long double ee, long double uu) : n(nn), e(ee), u(uu) {}
    neu(const neu& o) = default;
    neu& operator=(const neu& o);

    void Set(long double nn, long double ee, long double uu) { n = nn; e = ee; u = uu; }
    long double GetN() const { return n; }
    long double GetE() const { return e; }
    long double GetU() const { return u; }
    void SetN(long double v) { n = v; }
    void SetE(long double v) { e = v; }
    void SetU(long double v) { u = v; }

    // sqrt(n^2 + e^2 + u^2)
    long double GetLength() const;

    neu& operator+=(const neu& o);
    neu& operator-=(const neu& o);
    neu& operator/=(long double k);
    // Same object, or every component within 1e-14.
    bool operator==(const neu& o) const;
};

neu operator+(const neu& a, const neu& b);
neu operator-(const neu& a, const neu& b);
neu operator*(const neu& a, long double k);
neu operator*(long double k, const neu& a);
// Componentwise product and componentwise square root.
neu ElementP(const neu& a, const neu& b);
neu sqrt(const neu& a);

// Output: fixed. RINEX: u, e, n each in width 14 with 4 decimals, unscaled.
// NORINEX: n, e in neuns::WidthNE with NDecNE decimals, u in WidthU with
// NDecU; values multiplied by neuns::Unit when it is 100 or 1000, else divided.
std::ostream& operator<<(std::ostream& out, const neu& v);
// Input: n, e, u; divided by the unit when it is 100 or 1000, else multiplied.
std::istream& operator>>(std::istream& in, neu& v);

// Option value: three numbers separated by single characters, starting at
// character position npos of the argument.
void ParseNEU(const char* argi, neu& v, int npos);
