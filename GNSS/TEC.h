// Four-dimensional grid of ionosphere map values (epoch, height, latitude,
// longitude), the storage of the IONEX maps.
//
// Element (e, h, b, l) is held at l + nLon * (h + nHght * (b + e * nLat)).
// Every access is range-tested: an index outside its dimension, or any access
// to a grid with a dimension 0, writes the "TEC::ERROR:" frame to the
// standard output and ends the process with exit code 1.
#pragma once

class TEC {
public:
    long nEpoch;  // number of maps
    long nHght;   // number of heights
    long nLat;    // number of latitude rows
    long nLon;    // number of longitudes
    long double* tec;  // nEpoch * nHght * nLat * nLon values (owned)

    // Empty grid (every dimension 0).
    TEC();
    // Grid of the given dimensions; values unset, or all set to value.
    TEC(long ne, long nh, long nb, long nl);
    TEC(long ne, long nh, long nb, long nl, long double value);
    TEC(const TEC& o);
    TEC& operator=(const TEC& o);
    ~TEC();

    // New dimensions; the values are lost (unset, or all set to value).
    void Resize(long ne, long nh, long nb, long nl);
    void Resize(long ne, long nh, long nb, long nl, long double value);

    // Element (epoch, height, latitude, longitude) by reference.
    long double& operator()(long e, long h, long b, long l);
    const long double& operator()(long e, long h, long b, long l) const;

private:
    void Alloc(long ne, long nh, long nb, long nl);
    long Index(long e, long h, long b, long l) const;
    [[noreturn]] static void IndexError(const char* text, long i, long n);
    [[noreturn]] void ExistError(const char* text) const;
};
