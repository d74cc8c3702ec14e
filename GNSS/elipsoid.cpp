#include "GNSS/elipsoid.h"

#include <cmath>

#include "PROGINC/prgutil.h"

elipsoid::elipsoid() { Set(elipsoidns::GRS80); }

elipsoid::elipsoid(int code) { Set(code); }

void elipsoid::Set(int code) {
    switch (code) {
        case elipsoidns::GRS80:
            a = 6378137.0;
            f = 1.0 / 298.257222101;
            break;
        case elipsoidns::WGS84:
            a = 6378137.0;
            f = 1.0 / 298.257223563;
            break;
        case elipsoidns::PZ90:
            a = 6378136.0;
            f = 1.0 / 298.257839303;
            break;
        case elipsoidns::BESSEL:
            a = 6377397.155;
            f = 1.0 / 299.1528128;
            break;
        case elipsoidns::SPHERE:
            a = 6371000.0;
            f = 0.0;
            break;
        default:
            ProgramError("Quorel", "Improper ELLIPSOID setting!");
    }
}

long double elipsoid::GetESQR() const { return 2 * f - f * f; }

long double elipsoid::GetE() const { return std::sqrt(GetESQR()); }
