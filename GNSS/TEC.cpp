#include "GNSS/TEC.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <new>

namespace {
const char* const kStars = "************************************************************";
// Largest grid accepted (values), far beyond any global map set.
const long kMaxValues = 100000000L;
}  // namespace

TEC::TEC() : nEpoch(0), nHght(0), nLat(0), nLon(0), tec(nullptr) {}

TEC::TEC(long ne, long nh, long nb, long nl) : nEpoch(0), nHght(0), nLat(0), nLon(0), tec(nullptr) {
    Alloc(ne, nh, nb, nl);
}

TEC::TEC(long ne, long nh, long nb, long nl, long double value)
    : nEpoch(0), nHght(0), nLat(0), nLon(0), tec(nullptr) {
    Resize(ne, nh, nb, nl, value);
}

TEC::TEC(const TEC& o) : nEpoch(0), nHght(0), nLat(0), nLon(0), tec(nullptr) {
    *this = o;
}

TEC& TEC::operator=(const TEC& o) {
    if (this == &o) return *this;
    Alloc(o.nEpoch, o.nHght, o.nLat, o.nLon);
    const long n = nEpoch * nHght * nLat * nLon;
    for (long k = 0; k < n; ++k) tec[k] = o.tec[k];
    return *this;
}

TEC::~TEC() { delete[] tec; }

void TEC::Resize(long ne, long nh, long nb, long nl) { Alloc(ne, nh, nb, nl); }

void TEC::Resize(long ne, long nh, long nb, long nl, long double value) {
    Alloc(ne, nh, nb, nl);
    const long n = nEpoch * nHght * nLat * nLon;
    for (long k = 0; k < n; ++k) tec[k] = value;
}

void TEC::Alloc(long ne, long nh, long nb, long nl) {
    delete[] tec;
    tec = nullptr;
    nEpoch = nHght = nLat = nLon = 0;
    if (ne < 0 || nh < 0 || nb < 0 || nl < 0) {
        nEpoch = ne; nHght = nh; nLat = nb; nLon = nl;
        ExistError("Function:   Resize\nTEC dimensions are negative: ");
    }
    // Product tested step by step, so that no dimension set overflows.
    long n = 1;
    const long dims[4] = {ne, nh, nb, nl};
    for (long d : dims) {
        if (d == 0) { n = 0; break; }
        if (n > kMaxValues / d) {
            nEpoch = ne; nHght = nh; nLat = nb; nLon = nl;
            ExistError("Function:   Resize\nTEC object is too large: ");
        }
        n *= d;
    }
    if (n > 0) {
        tec = new (std::nothrow) long double[n];
        if (tec == nullptr) {
            nEpoch = ne; nHght = nh; nLat = nb; nLon = nl;
            ExistError("Function:   Resize\nMemory allocation failed: ");
        }
    }
    nEpoch = ne;
    nHght = nh;
    nLat = nb;
    nLon = nl;
}

long TEC::Index(long e, long h, long b, long l) const {
    if (nEpoch == 0 || nHght == 0 || nLat == 0 || nLon == 0)
        ExistError("Operator:   ()\nTEC object is not set: ");
    if (e < 0 || e >= nEpoch) IndexError("Operator:   ()\nEpoch index not in range: ", e, nEpoch);
    if (h < 0 || h >= nHght) IndexError("Operator:   ()\nHeight index not in range: ", h, nHght);
    if (b < 0 || b >= nLat) IndexError("Operator:   ()\nLatitude index not in range: ", b, nLat);
    if (l < 0 || l >= nLon) IndexError("Operator:   ()\nLongitude index not in range: ", l, nLon);
    return l + nLon * (h + nHght * (b + e * nLat));
}

long double& TEC::operator()(long e, long h, long b, long l) { return tec[Index(e, h, b, l)]; }

const long double& TEC::operator()(long e, long h, long b, long l) const {
    return tec[Index(e, h, b, l)];
}

void TEC::IndexError(const char* text, long i, long n) {
    std::cout << "\n" << kStars << "\nTEC::ERROR:\n\n\t" << text << std::setw(5) << i << " -> ["
              << std::setw(5) << 0 << "," << std::setw(5) << n << "]\n\n"
              << kStars << "\nExiting program...\n\n";
    std::cout.flush();
    std::exit(1);
}

void TEC::ExistError(const char* text) const {
    std::cout << "\n" << kStars << "\nTEC::ERROR:\n\n\t" << text << " [" << std::setw(5) << nEpoch
              << "," << std::setw(5) << nHght << "," << std::setw(5) << nLat << ","
              << std::setw(5) << nLon << "]\n\n"
              << kStars << "\nExiting program...\n\n";
    std::cout.flush();
    std::exit(1);
}
