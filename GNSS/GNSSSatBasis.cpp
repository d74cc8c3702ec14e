#include "GNSS/GNSSSatBasis.h"

#include <cmath>

void GNSSSatBasis(xyz& Xv, xyz& Yv, xyz& Zv, const xyzt& pSat, const xyz& pSun) {
    const xyz rs(pSat.x, pSat.y, pSat.z);
    if (rs.GetLength() == 0.0L) {
        Xv = Yv = Zv = xyz();
        return;
    }
    // Z: from the satellite towards the Earth's centre
    Zv = rs.GetUnitVector(-1);
    // s: from the satellite towards the Sun
    const xyz toSun = pSun - rs;
    xyz s;
    if (toSun.GetLength() > 0.0L) s = toSun.GetUnitVector(1);
    xyz y = CrossP(Zv, s);
    if (y.GetLength() < 1e-12L) {
        // Sun, satellite and Earth in line: the Sun gives no direction
        y = CrossP(Zv, xyz(0, 0, 1));
        if (y.GetLength() < 1e-12L) y = CrossP(Zv, xyz(1, 0, 0));
    }
    Yv = y.GetUnitVector(1);
    Xv = CrossP(Yv, Zv).GetUnitVector(1);
}
