#include "GNSS/LinComb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "testutil.h"

namespace {

// Taken during start-up, before any test can load the set.
const long double kStartL3 = GNSS_L3(1.0L, 1.0L);
const long double kStartLCion1 = GLC::LCion1;
const long double kStartLamb2 = GLC::lamb2;

constexpr long double kC = 299792458.0L;

TEST(GlcSet, StartsWithGpsValues) {
    // (LCion1*lamb1) - (LCion2*lamb2) of GPS = c/(f1 + f2), the narrow-lane
    // wavelength 0.10695337814214668 m.
    EXPECT_NEAR(kStartL3,
                2.5457277801631601L * 0.19029367279836487L - 1.5457277801631601L * 0.24421021342456825L,
                1e-16L);
    EXPECT_NEAR(kStartL3, 0.10695337814214668L, 1e-16L);
    EXPECT_EQ(kStartLCion1, static_cast<long double>(2.5457277801631601));
    EXPECT_EQ(kStartLamb2, kC / 1227.60e6L);
    EXPECT_EQ(GLC::lamb5, kC / 1176.45e6L);
    EXPECT_EQ(GLC::lamb3, kC / 1202.025e6L);
    EXPECT_EQ(GLC::lamb8, kC / 1191.795e6L);
    EXPECT_NEAR(GLC::alpha, 1.6469444444444448L, 1e-15L);
}

// One satellite system: its carriers and the loader of its set.
struct System {
    const char* name;
    long double f1, f2;
    std::function<void()> load;
};

// Synthetic observations of a range rho with an ionospheric delay I on the
// first frequency (I*f1^2/f2^2 on the second), code delayed, phase advanced,
// plus whole-cycle ambiguities N1, N2. The expected combinations follow from
// the definitions by hand:
//   L3 = P3 = rho (N1 = N2 = 0), L4 = P4 = (g - 1)*I with g = (f1/f2)^2
//   L5 = rho + I*f1/f2 + c/(f1 - f2)*(N1 - N2), P5 = rho - I*f1/f2
//   NLL = rho - I*f1/f2 (N = 0), NLP = rho + I*f1/f2
//   MW = c/(f1 - f2)*(N1 - N2), CL1 = 2*I (N = 0), CLI = rho
struct Observations {
    long double L1, L2, P1, P2;
};

Observations Make(const System& s, long double rho, long double I, long double N1, long double N2) {
    const long double g = (s.f1 / s.f2) * (s.f1 / s.f2);
    Observations o;
    o.L1 = (rho - I) / (kC / s.f1) + N1;
    o.L2 = (rho - g * I) / (kC / s.f2) + N2;
    o.P1 = rho + I;
    o.P2 = rho + g * I;
    return o;
}

std::vector<System> Systems() {
    return {
        {"GPS", 1575.42e6L, 1227.60e6L, [] { GLC::LoadGPS(); }},
        // GLONASS slot 5 (row 4) on channel -7
        {"GLONASS", 1602e6L - 7 * 562500.0L, 1246e6L - 7 * 437500.0L,
         [] {
             GLONASSc::SetFrequency(-7, 4);
             GLC::LoadGLONASS(4);
         }},
        {"Galileo", 1575.42e6L, 1207.14e6L, [] { GLC::LoadGALILEO(); }},
    };
}

TEST(Combinations, MatchHandDerivedValuesForEachSystem) {
    const long double rho = 22000000.125L, I = 5.5L;
    for (const System& s : Systems()) {
        s.load();
        const long double g = (s.f1 / s.f2) * (s.f1 / s.f2);
        const long double k = s.f1 / s.f2;
        const long double wl = kC / (s.f1 - s.f2);
        const Observations o = Make(s, rho, I, 0, 0);
        // The double-valued factors limit the agreement to about 1e-8 m here.
        const long double tol = 1e-6L;
        EXPECT_NEAR(GNSS_L3(o.L1, o.L2), rho, tol) << s.name;
        EXPECT_NEAR(GNSS_P3(o.P1, o.P2), rho, tol) << s.name;
        EXPECT_NEAR(GNSS_L4(o.L1, o.L2), (g - 1) * I, tol) << s.name;
        EXPECT_NEAR(GNSS_P4(o.P1, o.P2), (g - 1) * I, tol) << s.name;
        EXPECT_NEAR(GNSS_L5(o.L1, o.L2), rho + I * k, tol) << s.name;
        EXPECT_NEAR(GNSS_P5(o.P1, o.P2), rho - I * k, tol) << s.name;
        EXPECT_NEAR(GNSS_NLL(o.L1, o.L2), rho - I * k, tol) << s.name;
        EXPECT_NEAR(GNSS_NLP(o.P1, o.P2), rho + I * k, tol) << s.name;
        EXPECT_NEAR(GNSS_CL1(o.P1, o.L1), 2 * I, tol) << s.name;
        EXPECT_NEAR(GNSS_CLI(o.P1, o.L1), rho, tol) << s.name;

        const Observations a = Make(s, rho, I, 7, 3);
        EXPECT_NEAR(GNSS_MW(a.L1, a.L2, a.P1, a.P2), 4 * wl, tol) << s.name;
        EXPECT_NEAR(GNSS_L3(a.L1, a.L2), rho + (GLC::LCion1 * kC / s.f1) * 7 - (GLC::LCion2 * kC / s.f2) * 3,
                    tol)
            << s.name;
    }
}

TEST(Combinations, LoadedSetsHoldTheSystemValues) {
    GLC::LoadGALILEO();
    EXPECT_EQ(GLC::LCion1, static_cast<long double>(2.4219771241830061));
    EXPECT_EQ(GLC::LCion2, static_cast<long double>(1.4219771241830066));
    EXPECT_NEAR(GLC::LCwl1, 77.0L / 18, 1e-15L);
    EXPECT_NEAR(GLC::LCnl2, 59.0L / 136, 1e-16L);
    EXPECT_EQ(GLC::lamb2, kC / 1207.14e6L);

    GLONASSc::SetFrequency(2, 9);
    GLC::LoadGLONASS(9);
    EXPECT_EQ(GLC::LCion1, 2.53125L);
    EXPECT_EQ(GLC::LCion2, 1.53125L);
    EXPECT_EQ(GLC::LCwl2, 3.5L);
    EXPECT_EQ(GLC::LCnl1, 0.5625L);
    EXPECT_EQ(GLC::lamb1, GLONASSc::lamb(9, 0));
    EXPECT_EQ(GLC::lamb2, GLONASSc::lamb(9, 1));

    GLC::LoadGPS();
    EXPECT_EQ(GLC::LCion1, kStartLCion1);
    EXPECT_EQ(GLC::lamb2, kStartLamb2);
    EXPECT_EQ(GLC::LCwl1, static_cast<long double>(4.5294117647058822));
    // untouched by every loader
    EXPECT_EQ(GLC::lamb5, kC / 1176.45e6L);
}

TEST(Combinations, SetStaysAsTheLastCallerLeftIt) {
    GLONASSc::SetFrequency(-7, 4);
    GLC::LoadGLONASS(4);
    const long double l1 = kC / (1602e6L - 7 * 562500.0L);
    const long double l2 = kC / (1246e6L - 7 * 437500.0L);
    // A GPS pair combined without loading works with the GLONASS slot.
    EXPECT_NEAR(GNSS_L4(100.0L, 80.0L), 100 * l1 - 80 * l2, 1e-13L);
    EXPECT_NEAR(GNSS_L3(100.0L, 80.0L), 2.53125L * l1 * 100 - 1.53125L * l2 * 80, 1e-13L);
    EXPECT_NEAR(GNSS_MW(1.0L, 0.0L, 0.0L, 0.0L), 4.5L * l1, 1e-15L);
    // The set holds copies: changing the slot's channel later does not reach it.
    GLONASSc::SetFrequency(3, 4);
    EXPECT_NEAR(GNSS_L4(100.0L, 80.0L), 100 * l1 - 80 * l2, 1e-13L);
    // Loading only some members (as a caller may) keeps the rest.
    GLC::LCion1 = 2.5457277801631601;
    GLC::LCion2 = 1.5457277801631601;
    EXPECT_EQ(GLC::lamb1, l1);
    EXPECT_EQ(GLC::LCwl1, 4.5L);
    GLC::LoadGPS();
}

TEST(Combinations, GlonassCodeIgnoresTheSet) {
    GLC::LoadGALILEO();
    // 81/32*P1 - 49/32*P2 by hand
    EXPECT_EQ(GNSS_P3R(32.0L, 64.0L), 81.0L - 98.0L);
    const System glo = Systems()[1];
    const Observations o = Make(glo, 21000000.5L, 3.25L, 0, 0);
    EXPECT_NEAR(GNSS_P3R(o.P1, o.P2), 21000000.5L, 1e-7L);
    GLC::LoadGPS();
}

TEST(Combinations, SlotWithoutChannelGivesZeroPhaseCombinations) {
    // Row 20 is never filled in this file: wavelengths 0.
    GLC::LoadGLONASS(20);
    EXPECT_EQ(GNSS_L3(1000.0L, 900.0L), 0.0L);
    EXPECT_EQ(GNSS_L4(1000.0L, 900.0L), 0.0L);
    EXPECT_EQ(GNSS_MW(1000.0L, 900.0L, 0.0L, 0.0L), 0.0L);
    // long double form: only the code part is left
    EXPECT_NEAR(GNSS_MW(1000.0L, 900.0L, 16.0L, 32.0L), -(0.5625L * 16 + 0.4375L * 32), 1e-15L);
    gnssobs L1, L2, P1, P2;
    L1 = 1000.0L;
    L2 = 900.0L;
    P1 = 16.0L;
    P2 = 32.0L;
    EXPECT_EQ(GNSS_MW(L1, L2, P1, P2).obs, 0.0L);
    GLC::LoadGPS();
}

TEST(Combinations, BadGlonassRowEndsWithMatrixFrame) {
    const qtest::RunResult r = qtest::RunChild([] { GLC::LoadGLONASS(32); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Row index not in range"), std::string::npos) << r.out;
}

gnssobs Obs(long double v, unsigned short lli = 0, unsigned short ss = 0) {
    gnssobs o;
    o.obs = v;
    o.lli = lli;
    o.ss = ss;
    return o;
}

TEST(CombinationsOnObservations, AgreeWithValueFormsAndClearIndicators) {
    GLC::LoadGPS();
    const System gps = Systems()[0];
    const Observations a = Make(gps, 20000000.25L, 4.0L, 5, 2);
    const gnssobs L1 = Obs(a.L1, 1, 7), L2 = Obs(a.L2, 1, 6);
    const gnssobs P1 = Obs(a.P1, 0, 8), P2 = Obs(a.P2, 0, 5);
    struct Case {
        const char* name;
        gnssobs got;
        long double expected;
    };
    const Case cases[] = {
        {"L3", GNSS_L3(L1, L2), GNSS_L3(a.L1, a.L2)},
        {"P3", GNSS_P3(P1, P2), GNSS_P3(a.P1, a.P2)},
        {"L4", GNSS_L4(L1, L2), GNSS_L4(a.L1, a.L2)},
        {"P4", GNSS_P4(P1, P2), a.P2 - a.P1},
        {"L5", GNSS_L5(L1, L2), GNSS_L5(a.L1, a.L2)},
        {"P5", GNSS_P5(P1, P2), GNSS_P5(a.P1, a.P2)},
        {"NLL", GNSS_NLL(L1, L2), GNSS_NLL(a.L1, a.L2)},
        {"NLP", GNSS_NLP(P1, P2), GNSS_NLP(a.P1, a.P2)},
        {"MW", GNSS_MW(L1, L2, P1, P2), 3 * kC / (1575.42e6L - 1227.60e6L)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.got.obs, c.expected, 1e-6L) << c.name;
        EXPECT_EQ(c.got.lli, 0) << c.name;
        EXPECT_EQ(c.got.ss, 0) << c.name;
    }
    // P4 is P2 - P1: positive with the larger delay on the second frequency.
    EXPECT_GT(GNSS_P4(P1, P2).obs, 0.0L);
    EXPECT_GT(GNSS_P4(a.P1, a.P2), 0.0L);
}

TEST(CombinationsOnObservations, NullInputOrScaledTermGivesZero) {
    GLC::LoadGPS();
    const gnssobs full = Obs(1000.0L, 1, 1), nul = Obs(0.00005L, 1, 1);
    for (const gnssobs& r : {GNSS_L3(nul, full), GNSS_L3(full, nul), GNSS_P3(full, nul), GNSS_L4(nul, full),
                             GNSS_P4(full, nul), GNSS_NLP(nul, full), GNSS_MW(full, full, full, nul),
                             GNSS_MW(nul, full, full, full)}) {
        EXPECT_EQ(r.obs, 0.0L);
        EXPECT_EQ(r.lli, 0);
        EXPECT_EQ(r.ss, 0);
    }
    // 0.0004 cycles is present, but times lamb2 (0.244 m) it is below 1e-4 m.
    EXPECT_EQ(GNSS_L4(full, Obs(0.0004L)).obs, 0.0L);
    EXPECT_NE(GNSS_L4(full, Obs(0.0005L)).obs, 0.0L);
}

}  // namespace
