#include "GNSS/LinComb.h"

#include "GNSS/GNSSconst.h"

// The factors are held as double values, the wavelengths in full extended
// precision. No code runs at start-up: every value is a constant.
namespace GLC {
long double LCion1 = 2.5457277801631601;
long double LCion2 = 1.5457277801631601;
long double LCwl1 = 4.5294117647058822;
long double LCwl2 = 3.5294117647058822;
long double LCnl1 = 0.56204379562043794;
long double LCnl2 = 0.43795620437956206;
long double lamb1 = GPSc::lamb1;
long double lamb2 = GPSc::lamb2;
long double lamb5 = GPSc::lamb5;
long double lamb3 = GLONASSc::lamb3;
long double lamb8 = GALILEOc::lamb8;
long double alpha = GPSc::alpha;

void LoadGPS() {
    LCion1 = 2.5457277801631601;
    LCion2 = 1.5457277801631601;
    LCwl1 = 4.5294117647058822;
    LCwl2 = 3.5294117647058822;
    LCnl1 = 0.56204379562043794;
    LCnl2 = 0.43795620437956206;
    lamb1 = GPSc::lamb1;
    lamb2 = GPSc::lamb2;
}

void LoadGLONASS(short row) {
    // Read the table first so that a bad row ends the run before anything
    // of the set is changed.
    const long double l1 = GLONASSc::lamb(row, 0);
    const long double l2 = GLONASSc::lamb(row, 1);
    LCion1 = 2.53125;
    LCion2 = 1.53125;
    LCwl1 = 4.5;
    LCwl2 = 3.5;
    LCnl1 = 0.5625;
    LCnl2 = 0.4375;
    lamb1 = l1;
    lamb2 = l2;
}

void LoadGALILEO() {
    LCion1 = GALILEOc::LCion1;
    LCion2 = GALILEOc::LCion2;
    LCwl1 = 4.2777777777777777;
    LCwl2 = 3.2777777777777777;
    LCnl1 = 0.56617647058823528;
    LCnl2 = 0.43382352941176472;
    lamb1 = GALILEOc::lamb1;
    lamb2 = GALILEOc::lamb2;
}
}  // namespace GLC

// Factor products are formed first and then applied to the observations.

long double GNSS_L3(const long double& L1, const long double& L2) {
    const long double a = (GLC::LCion1 * GLC::lamb1) * L1;
    const long double b = (GLC::LCion2 * GLC::lamb2) * L2;
    return a - b;
}

gnssobs GNSS_L3(const gnssobs& L1, const gnssobs& L2) {
    return (GLC::LCion1 * GLC::lamb1) * L1 - (GLC::LCion2 * GLC::lamb2) * L2;
}

long double GNSS_P3(const long double& P1, const long double& P2) {
    return P1 * GLC::LCion1 - P2 * GLC::LCion2;
}

gnssobs GNSS_P3(const gnssobs& P1, const gnssobs& P2) {
    return P1 * GLC::LCion1 - P2 * GLC::LCion2;
}

long double GNSS_P3R(const long double& P1, const long double& P2) {
    return P1 * 2.53125L - P2 * 1.53125L;
}

long double GNSS_L4(const long double& L1, const long double& L2) {
    return L1 * GLC::lamb1 - L2 * GLC::lamb2;
}

gnssobs GNSS_L4(const gnssobs& L1, const gnssobs& L2) {
    return L1 * GLC::lamb1 - L2 * GLC::lamb2;
}

long double GNSS_P4(const long double& P1, const long double& P2) { return P2 - P1; }

gnssobs GNSS_P4(const gnssobs& P1, const gnssobs& P2) { return P2 - P1; }

long double GNSS_L5(const long double& L1, const long double& L2) {
    const long double a = (GLC::LCwl1 * GLC::lamb1) * L1;
    const long double b = (GLC::LCwl2 * GLC::lamb2) * L2;
    return a - b;
}

gnssobs GNSS_L5(const gnssobs& L1, const gnssobs& L2) {
    return (GLC::LCwl1 * GLC::lamb1) * L1 - (GLC::LCwl2 * GLC::lamb2) * L2;
}

long double GNSS_P5(const long double& P1, const long double& P2) {
    return P1 * GLC::LCwl1 - P2 * GLC::LCwl2;
}

gnssobs GNSS_P5(const gnssobs& P1, const gnssobs& P2) {
    return P1 * GLC::LCwl1 - P2 * GLC::LCwl2;
}

long double GNSS_NLL(const long double& L1, const long double& L2) {
    const long double a = (GLC::LCnl1 * GLC::lamb1) * L1;
    const long double b = (GLC::LCnl2 * GLC::lamb2) * L2;
    return a + b;
}

gnssobs GNSS_NLL(const gnssobs& L1, const gnssobs& L2) {
    return (GLC::LCnl1 * GLC::lamb1) * L1 + (GLC::LCnl2 * GLC::lamb2) * L2;
}

long double GNSS_NLP(const long double& P1, const long double& P2) {
    return P1 * GLC::LCnl1 + P2 * GLC::LCnl2;
}

gnssobs GNSS_NLP(const gnssobs& P1, const gnssobs& P2) {
    return P1 * GLC::LCnl1 + P2 * GLC::LCnl2;
}

long double GNSS_MW(const long double& L1, const long double& L2,
                    const long double& P1, const long double& P2) {
    const long double wl = GNSS_L5(L1, L2);
    const long double nl = GNSS_NLP(P1, P2);
    return wl - nl;
}

gnssobs GNSS_MW(const gnssobs& L1, const gnssobs& L2,
                const gnssobs& P1, const gnssobs& P2) {
    const gnssobs nl = GNSS_NLP(P1, P2);
    const gnssobs wl = GNSS_L5(L1, L2);
    return wl - nl;
}

long double GNSS_CL1(const long double& C1, const long double& L1) {
    return C1 - L1 * GLC::lamb1;
}

long double GNSS_CLI(const long double& C1, const long double& L1) {
    return C1 / 2 + (L1 * GLC::lamb1) / 2;
}
