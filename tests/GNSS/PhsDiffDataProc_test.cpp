#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/LinComb.h"
#include "GNSS/PhsDiffData.h"
#include "frames.h"
#include "testutil.h"

namespace {

// One record: satellite and the values of the stored types (0 = absent).
struct R {
    short sat;
    double C1 = 0, P1 = 0, P2 = 0, L1 = 0, L2 = 0, C7 = 0, L7 = 0;
};

using T = PhsDiffHeader::ObsType;

// Single-differences data built in memory: the header lists the given types,
// epochs are 30 s apart unless times are given.
struct Sd {
    PhsDiffHeader h;
    PhsDiffData d{h};

    Sd(const std::vector<int>& types, const std::vector<std::vector<R>>& eps,
       std::vector<double> secs = {}) {
        for (int t : types) h.TypeFlag(t) = true;
        long n = 0;
        for (const auto& e : eps) n += static_cast<long>(e.size());
        d.SetNRecords(static_cast<long>(eps.size()), n);
        d.SetData();
        std::set<short> sats;
        long r = 0;
        for (std::size_t e = 0; e < eps.size(); ++e) {
            const double t = secs.empty() ? 30.0 * static_cast<double>(e) : secs[e];
            d.epoch(static_cast<long>(e)) = mjd(58849, static_cast<long double>(t));
            d.nsat(static_cast<long>(e)) = static_cast<short>(eps[e].size());
            for (const R& x : eps[e]) {
                d.sat(r) = x.sat;
                sats.insert(x.sat);
                auto put = [&](bool flag, matrix<gnssobs>& c, double v) {
                    if (flag) c(r) = static_cast<long double>(v);
                };
                put(h.iC1, d.C1, x.C1);
                put(h.iP1, d.P1, x.P1);
                put(h.iP2, d.P2, x.P2);
                put(h.iL1, d.L1, x.L1);
                put(h.iL2, d.L2, x.L2);
                put(h.iC7, d.C7, x.C7);
                put(h.iL7, d.L7, x.L7);
                ++r;
            }
        }
        d.satList = matrix<short>(static_cast<int>(sats.size()), 1);
        int i = 0;
        for (short s : sats) d.satList(i++) = s;
    }
};

constexpr double kLamb1 = 0.1902936727983648804763;  // c / 1575.42 MHz
constexpr double kLamb2 = 0.2442102134245682632779;  // c / 1227.60 MHz
// GLONASS slot 1 on channel 1 (set once for the whole program).
constexpr double kGlo1 = 0.1870706808626808626809;  // c / 1602.5625 MHz
constexpr double kGlo2 = 0.2405194468234468234468;  // c / 1246.4375 MHz

class Proc : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GLONASSc::SetFrequency(1, 0); }  // slot 1 = sat 101
};

// ---------------------------------------------------------------------------
// Millisecond jumps

// Range of satellite s at epoch i [m]; codes and phases agree, a clock jump
// of jumpMs milliseconds from epoch jumpEp on moves only the codes.
double Range(short s, int i) { return 2.0e7 + 1000.0 * s + 250.0 * i; }

constexpr double kGal7 = 0.2483493695843067;  // c / 1207.14 MHz (E5b)

// Codes and phases of satellite s in epoch i: C1, P1, P2, L1, L2, for
// Galileo C1, C7, L1, L7.
R GpsLike(short s, int i, double codeShift, double l1, double l2) {
    R r{s};
    const double rho = Range(s, i);
    r.C1 = rho + codeShift;
    r.L1 = rho / l1;
    if (s > 200) {
        r.C7 = rho + codeShift;
        r.L7 = rho / l2;
    } else {
        r.P1 = r.P2 = rho + codeShift;
        r.L2 = rho / l2;
    }
    return r;
}

// 20 epochs of GPS 5 and 7, GLONASS 101 (known channel), 102 (unknown
// channel), 150 (outside the tables) and Galileo 205; shift(i) is the
// code jump [m] in epoch i.
std::vector<std::vector<R>> JumpEpochs(double (*shift)(int)) {
    std::vector<std::vector<R>> eps;
    for (int i = 0; i < 20; ++i) {
        const double c = shift(i);
        std::vector<R> e;
        e.push_back(GpsLike(5, i, c, kLamb1, kLamb2));
        e.push_back(GpsLike(7, i, c, kLamb1, kLamb2));
        e.push_back(GpsLike(101, i, c, kGlo1, kGlo2));
        e.push_back(GpsLike(102, i, c, 0.19, 0.24));
        e.push_back(GpsLike(150, i, c, 0.19, 0.24));
        e.push_back(GpsLike(205, i, c, kLamb1, kGal7));
        eps.push_back(e);
    }
    return eps;
}

const std::vector<int> kJumpTypes = {T::C1, T::P1, T::P2, T::L1, T::L2, T::C7, T::L7};
constexpr double kMS = 299792.458;

double OneJump(int i) { return i >= 10 ? kMS : 0.0; }
double TwoJumps(int i) { return (i >= 5 && i < 12) ? kMS : 0.0; }

// Change [cycles] of both phases of satellite s in epoch i (Galileo: L1, L7).
void ExpectShift(const Sd& sd, const Sd& orig, int i, short s, double cycles1, double cycles2) {
    const bool gal = s > 200;
    const matrix<gnssobs>& now2 = gal ? sd.d.L7 : sd.d.L2;
    const matrix<gnssobs>& was2 = gal ? orig.d.L7 : orig.d.L2;
    for (long k = 0; k < sd.d.nobs; ++k) {
        if (sd.d.sat(k) != s) continue;
        // Which epoch: 6 records per epoch.
        if (k / 6 != i) continue;
        EXPECT_NEAR(static_cast<double>(sd.d.L1(k).obs - orig.d.L1(k).obs), cycles1, 1e-6)
            << "sat " << s << " epoch " << i;
        if (now2.Length() == 0) continue;
        EXPECT_NEAR(static_cast<double>(now2(k).obs - was2(k).obs), cycles2, 1e-6)
            << "sat " << s << " epoch " << i;
    }
}

// 299792.458 m in cycles of each carrier: c * 1 ms / lambda = f * 1 ms.
constexpr double kG1 = 1575420.0, kG2 = 1227600.0, kR1 = 1602562.5, kR2 = 1246437.5,
                 kE7 = 1207140.0;

TEST_F(Proc, OneMillisecondJumpCorrectsEverySystemFromTheJumpEpoch) {
    Sd sd(kJumpTypes, JumpEpochs(OneJump));
    Sd orig(kJumpTypes, JumpEpochs(OneJump));
    std::cout.unsetf(std::ios::floatfield);
    long n = -1;
    sd.d.CorrMSJumps(n);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(std::cout.flags() & std::ios::fixed);
    for (int i = 0; i < 20; ++i) {
        const double on = i >= 10 ? 1.0 : 0.0;
        ExpectShift(sd, orig, i, 5, on * kG1, on * kG2);
        ExpectShift(sd, orig, i, 7, on * kG1, on * kG2);
        ExpectShift(sd, orig, i, 101, on * kR1, on * kR2);
        ExpectShift(sd, orig, i, 205, on * kG1, on * kE7);
        // Unknown channel, outside the tables: no wavelength, unchanged.
        ExpectShift(sd, orig, i, 102, 0, 0);
        ExpectShift(sd, orig, i, 150, 0, 0);
    }
}

TEST_F(Proc, OppositeJumpsCancel) {
    Sd sd(kJumpTypes, JumpEpochs(TwoJumps));
    Sd orig(kJumpTypes, JumpEpochs(TwoJumps));
    long n = 0;
    sd.d.CorrMSJumps(n);
    EXPECT_EQ(n, 2);
    for (int i = 0; i < 20; ++i) {
        const double in = (i >= 5 && i < 12) ? 1.0 : 0.0;
        ExpectShift(sd, orig, i, 5, in * kG1, in * kG2);
        ExpectShift(sd, orig, i, 101, in * kR1, in * kR2);
        ExpectShift(sd, orig, i, 205, in * kG1, in * kE7);
    }
    // After the second jump the phases are exactly the original ones.
    for (long k = 12 * 6; k < sd.d.nobs; ++k) {
        EXPECT_EQ(sd.d.L1(k).obs, orig.d.L1(k).obs);
        EXPECT_EQ(sd.d.L2(k).obs, orig.d.L2(k).obs);
        EXPECT_EQ(sd.d.L7(k).obs, orig.d.L7(k).obs);
    }
}

// Each system alone finds the jump (Galileo with C1, C7, L1, L7), and the
// phases it holds follow the codes from the jump epoch on.
TEST_F(Proc, EachSystemAloneFindsTheJump) {
    struct Case {
        short sat;
        double cycles1, cycles2;
    };
    for (const Case& c : {Case{5, kG1, kG2}, Case{101, kR1, kR2}, Case{205, kG1, kE7}}) {
        auto eps = JumpEpochs(OneJump);
        for (auto& e : eps) {
            std::vector<R> keep;
            for (const R& r : e)
                if (r.sat == c.sat || r.sat == 102) keep.push_back(r);
            e = keep;
        }
        Sd sd(kJumpTypes, eps);
        Sd orig(kJumpTypes, eps);
        long n = -1;
        sd.d.CorrMSJumps(n);
        EXPECT_EQ(n, 1) << c.sat;
        const matrix<gnssobs>& now2 = c.sat > 200 ? sd.d.L7 : sd.d.L2;
        const matrix<gnssobs>& was2 = c.sat > 200 ? orig.d.L7 : orig.d.L2;
        for (long k = 0; k < sd.d.nobs; ++k) {
            const double on = (sd.d.sat(k) == c.sat && k / 2 >= 10) ? 1.0 : 0.0;
            EXPECT_NEAR(static_cast<double>(sd.d.L1(k).obs - orig.d.L1(k).obs), on * c.cycles1, 1e-6)
                << c.sat << " record " << k;
            EXPECT_NEAR(static_cast<double>(now2(k).obs - was2(k).obs), on * c.cycles2, 1e-6)
                << c.sat << " record " << k;
        }
    }
}

// Files in which no jump can be found: phases stay exactly as they are.
TEST_F(Proc, NoJumpDetected) {
    struct Case {
        const char* name;
        std::vector<int> types;
        bool badP2;      // P2 and C7 do not follow the jump: |dP2 - dC1| >= 10 m
        bool onlyUnknownGlonass;
    };
    const std::vector<Case> cases = {
        {"P2 and C7 disagree", kJumpTypes, true, false},
        {"only GLONASS without channel", kJumpTypes, false, true},
        {"no C1", {T::P1, T::P2, T::L1, T::L2, T::C7, T::L7}, false, false},
        {"single frequency", {T::C1, T::L1}, false, false},
        {"no L2, no L7", {T::C1, T::P2, T::L1, T::C7}, false, false},
        {"no P2, no C7", {T::C1, T::L1, T::L2, T::L7}, false, false},
    };
    for (const Case& c : cases) {
        auto eps = JumpEpochs(OneJump);
        for (int i = 0; i < 20; ++i) {
            if (c.badP2)
                for (R& r : eps[static_cast<std::size_t>(i)]) {
                    r.P2 -= (i >= 10 ? kMS : 0.0);
                    r.C7 -= (i >= 10 ? kMS : 0.0);
                }
            if (c.onlyUnknownGlonass) {
                std::vector<R> keep;
                for (const R& r : eps[static_cast<std::size_t>(i)])
                    if (r.sat == 102 || r.sat == 150) keep.push_back(r);
                eps[static_cast<std::size_t>(i)] = keep;
            }
        }
        Sd sd(c.types, eps);
        Sd orig(c.types, eps);
        long n = -1;
        sd.d.CorrMSJumps(n);
        EXPECT_EQ(n, 0) << c.name;
        if (!sd.h.iL1) continue;
        for (long k = 0; k < sd.d.nobs; ++k) EXPECT_EQ(sd.d.L1(k).obs, orig.d.L1(k).obs) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Combination columns

// One epoch: GPS 5 and 6 (6 without P1), GLONASS 101 (channel known), 102
// (unknown), 150 (outside the tables), Galileo 200 and 201, 305.
std::vector<std::vector<R>> CombEpoch() {
    auto rec = [](short s) {
        R r{s};
        r.C1 = 20000010;
        r.P1 = 20000020;
        r.P2 = 20000000;
        r.L1 = 1000;
        r.L2 = 900;
        r.C7 = 20000000;
        r.L7 = 900;
        return r;
    };
    std::vector<R> e = {rec(5), rec(6), rec(101), rec(102), rec(150), rec(200), rec(201), rec(305)};
    e[1].P1 = 0;
    return {e};
}
enum { kG5, kG6, kR101, kR102, kR150, kE200, kE201, kX305 };
const std::vector<int> kCombTypes = {T::C1, T::P1, T::P2, T::L1, T::L2, T::C7, T::L7};

void FormAll(Sd& sd, bool useC1 = true) {
    sd.d.SetLC_PC3();
    sd.d.SetLC_PP3();
    sd.d.SetLC_L3();
    sd.d.SetLC_L4();
    sd.d.SetLC_MW(useC1);
}

TEST_F(Proc, CombinationColumnsAgainstHandValues) {
    Sd sd(kCombTypes, CombEpoch());
    // Indicators of the inputs must not reach the combinations.
    sd.d.C1(kG5).lli = 1;
    sd.d.L1(kG5).ss = 7;
    FormAll(sd);
    const PhsDiffData& d = sd.d;
    EXPECT_TRUE(sd.h.iPC3 && sd.h.iPP3 && sd.h.iL3 && sd.h.iL4 && sd.h.iMW);

    // P3 = P2 + (C1 - P2) * LCion1 with C1 - P2 = 10 m.
    EXPECT_NEAR(static_cast<double>(d.PC3(kG5).obs), 20000025.457277801631601, 1e-6);
    EXPECT_EQ(d.PC3(kG5).lli, 0);
    EXPECT_NEAR(static_cast<double>(d.PC3(kR101).obs), 20000025.3125, 1e-6);
    EXPECT_NEAR(static_cast<double>(d.PC3(kR102).obs), 20000025.3125, 1e-6);  // codes need no channel
    EXPECT_NEAR(static_cast<double>(d.PC3(kE201).obs), 20000024.21977123183, 1e-6);
    EXPECT_EQ(d.PC3(kE200).obs, 0.0L);
    EXPECT_EQ(d.PC3(kX305).obs, 0.0L);
    // PP3: P1 - P2 = 20 m; satellite 6 has no P1.
    EXPECT_NEAR(static_cast<double>(d.PP3(kG5).obs), 20000050.914555603263202, 1e-6);
    EXPECT_EQ(d.PP3(kG6).obs, 0.0L);
    EXPECT_NEAR(static_cast<double>(d.PC3(kG6).obs), 20000025.457277801631601, 1e-6);

    // L1 = 1000, L2 (L7) = 900 cycles.
    EXPECT_NEAR(static_cast<double>(d.L3(kG5).obs), 144.70162925113963378, 1e-9);
    EXPECT_EQ(d.L3(kG5).ss, 0);
    EXPECT_NEAR(static_cast<double>(d.L3(kR101).obs), 142.05679828009828010, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L3(kE201).obs), 143.05451227566611577, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L4(kG5).obs), -29.495519283746556474, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L4(kR101).obs), -29.396821278421278421, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.L4(kE201).obs), -33.220759827511157100, 1e-9);
    EXPECT_NEAR(static_cast<double>(d.MW(kG5).obs), -19999919.428597924004, 1e-6);
    EXPECT_NEAR(static_cast<double>(d.MW(kR101).obs), -19999921.443193611794, 1e-6);
    EXPECT_NEAR(static_cast<double>(d.MW(kE201).obs), -19999924.258360231026, 1e-6);
    // Number 200 gets MW only from the Galileo values; 305 nothing.
    EXPECT_NEAR(static_cast<double>(d.MW(kE200).obs), -19999924.258360231026, 1e-6);
    EXPECT_EQ(d.MW(kX305).obs, 0.0L);
    // GLONASS without a known channel has no phase combination.
    for (int k : {kR102, kR150}) {
        EXPECT_EQ(d.L3(k).obs, 0.0L);
        EXPECT_EQ(d.L4(k).obs, 0.0L);
        EXPECT_EQ(d.MW(k).obs, 0.0L);
    }

    // MW with P1 as first code (P1 - P2 = 20 m).
    sd.d.SetLC_MW(false);
    EXPECT_NEAR(static_cast<double>(sd.d.MW(kG5).obs), -19999925.049035880208, 1e-6);
    EXPECT_EQ(sd.d.MW(kG6).obs, 0.0L);
}

TEST_F(Proc, GeometryFreeZero) {
    // GPS: 1540 cycles of L1 and 1200 of L2 are the same distance; Galileo
    // 26257 of E1 and 20119 of E5b likewise.
    R g{5};
    g.L1 = 1540;
    g.L2 = 1200;
    R e{201};
    e.L1 = 26257;
    e.L7 = 20119;
    R e2{202};
    e2.L1 = 26257;
    e2.L2 = 20119;  // first pass value, replaced by the Galileo pass
    Sd sd({T::L1, T::L2, T::L7}, {{g, e, e2}});
    sd.d.SetLC_L4();
    EXPECT_EQ(sd.d.L4(0).obs, 0.0005L);
    EXPECT_TRUE(sd.d.L4(1).IsNull());
    EXPECT_TRUE(sd.d.L4(2).IsNull());
}

TEST_F(Proc, GalileoWithoutSecondFrequencyKeepsFirstPass) {
    // GPS 5 then Galileo 201, no C7 or L7 in the header.
    auto eps = CombEpoch();
    eps[0] = {eps[0][kG5], eps[0][kE201]};
    Sd sd({T::C1, T::P1, T::P2, T::L1, T::L2}, eps);
    FormAll(sd);
    EXPECT_EQ(sd.d.PC3(1).obs, 0.0L);
    EXPECT_EQ(sd.d.PP3(1).obs, 0.0L);
    // L3 and L4 of the first pass, with the GPS set the record before left.
    EXPECT_NEAR(static_cast<double>(sd.d.L3(1).obs), 144.70162925113963378, 1e-9);
    EXPECT_NEAR(static_cast<double>(sd.d.L4(1).obs), -29.495519283746556474, 1e-9);
    EXPECT_EQ(sd.d.MW(1).obs, 0.0L);
}

TEST_F(Proc, MissingColumnsGiveNoCombination) {
    // Galileo-only types: no L2 or P2 column, yet a GPS record is present.
    Sd sd({T::C1, T::L1, T::C7, T::L7}, CombEpoch());
    FormAll(sd);
    EXPECT_TRUE(sd.h.iMW);
    EXPECT_FALSE(sd.h.iPP3);
    EXPECT_EQ(sd.d.MW(kG5).obs, 0.0L);
    EXPECT_EQ(sd.d.PC3(kG5).obs, 0.0L);
    EXPECT_NEAR(static_cast<double>(sd.d.MW(kE201).obs), -19999924.258360231026, 1e-6);

    // Single frequency: no L3, L4 or MW; MW flag cleared.
    Sd one({T::C1, T::L1}, CombEpoch());
    one.h.iMW = true;
    FormAll(one);
    EXPECT_FALSE(one.h.iL3 || one.h.iL4 || one.h.iMW || one.h.iPC3);
    EXPECT_EQ(one.d.MW.Length(), 0);
    EXPECT_EQ(one.d.L4.Length(), 0);
}

TEST_F(Proc, UnusedCombinations) {
    Sd sd(kCombTypes, CombEpoch());
    GLC::LoadGPS();  // the wide-lane factors are not loaded by SetLC_L5
    sd.d.SetLC_CL1();
    sd.d.SetLC_L5();
    EXPECT_TRUE(sd.h.iCL1 && sd.h.iLC5);
    EXPECT_NEAR(static_cast<double>(sd.d.CL1(kG5).obs), 20000010 - 1000 * kLamb1, 1e-6);
    EXPECT_NEAR(static_cast<double>(sd.d.LC5(kG5).obs),
                77.0 / 17 * kLamb1 * 1000 - 60.0 / 17 * kLamb2 * 900, 1e-6);
    EXPECT_EQ(sd.d.CL1(kR102).obs, 0.0L);
}

// ---------------------------------------------------------------------------
// Scratch arc file

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

TEST(AmbFile, RecordBytesAndRoundTrip) {
    qtest::TempDir dir;
    const std::string name = dir.file("Ambiq.b");
    AmbArcRecord a;
    a.sat = 205;
    a.start = 3;
    a.firstRec = 70000;  // 0x00011170
    a.end = 300;         // 0x012C
    a.count = -2;
    AmbArcRecord b;
    b.sat = -1;
    b.count = 0x7FFFFFFF;
    WriteAmbFile(name.c_str(), {a, b});
    const std::string want =
        Bytes({0xCD, 0x00, 0x03, 0, 0, 0, 0x70, 0x11, 0x01, 0x00, 0x2C, 0x01, 0, 0, 0xFE, 0xFF,
               0xFF, 0xFF}) +
        Bytes({0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(qtest::ReadAll(name), want);
    const auto back = ReadAmbFile(name.c_str(), 2);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].sat, 205);
    EXPECT_EQ(back[0].firstRec, 70000);
    EXPECT_EQ(back[0].end, 300);
    EXPECT_EQ(back[0].count, -2);
    EXPECT_EQ(back[1].sat, -1);
    EXPECT_EQ(back[1].count, 0x7FFFFFFF);
    EXPECT_TRUE(ReadAmbFile(name.c_str(), 0).empty());
}

using qtest::ErrorFrame;

TEST(AmbFile, FailuresEndTheRun) {
    qtest::TempDir dir;
    const std::string nodir = dir.file("none/Ambiq.b");
    auto r = qtest::RunChild([&] { WriteAmbFile(nodir.c_str(), {}); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR WRITING [" + nodir + "]!"));
    r = qtest::RunChild([&] { ReadAmbFile(nodir.c_str(), 1); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR READING [" + nodir + "]!"));
    // A file with one record read for two.
    const std::string one = dir.file("one.b");
    WriteAmbFile(one.c_str(), {AmbArcRecord{}});
    r = qtest::RunChild([&] { ReadAmbFile(one.c_str(), 2); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("AMBIGUITY SCRATCH FILE HOLDS FEWER ARCS THAN WRITTEN [" + one + "]!"));
    // Writing to a full device.
    if (qtest::FileExists("/dev/full")) {
        r = qtest::RunChild([&] { WriteAmbFile("/dev/full", {AmbArcRecord{}}); });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, ErrorFrame("CAN NOT WRITE AMBIGUITY SCRATCH FILE [/dev/full]!"));
    }
}

// ---------------------------------------------------------------------------
// L4 screen

// Epochs of L4 values [m] for the given satellites; a NaN value leaves the
// satellite out of that epoch.
struct L4Data {
    PhsDiffHeader h;
    PhsDiffData d{h};
    matrix<long double> elev;

    L4Data(const std::vector<short>& sats, const std::vector<std::vector<double>>& l4,
           const std::vector<double>& secs) {
        const long ne = static_cast<long>(secs.size());
        long n = 0;
        for (long e = 0; e < ne; ++e)
            for (std::size_t s = 0; s < sats.size(); ++s)
                if (!std::isnan(l4[s][static_cast<std::size_t>(e)])) ++n;
        d.SetNRecords(ne, n);
        d.SetData();
        h.iL4 = true;
        d.L4 = matrix<gnssobs>(static_cast<int>(n), 1);
        elev = matrix<long double>(static_cast<int>(n), 2, 0.5L);
        long r = 0;
        for (long e = 0; e < ne; ++e) {
            d.epoch(e) = mjd(58849, static_cast<long double>(secs[static_cast<std::size_t>(e)]));
            short ns = 0;
            for (std::size_t s = 0; s < sats.size(); ++s) {
                const double v = l4[s][static_cast<std::size_t>(e)];
                if (std::isnan(v)) continue;
                d.sat(r) = sats[s];
                d.L4(r) = static_cast<long double>(v);
                ++r;
                ++ns;
            }
            d.nsat(e) = ns;
        }
        d.satList = matrix<short>(static_cast<int>(sats.size()), 1);
        for (std::size_t s = 0; s < sats.size(); ++s) d.satList(static_cast<int>(s)) = sats[s];
    }
};

std::vector<double> Secs(int n, int gapAfter = -1, double gap = 0) {
    std::vector<double> t;
    double x = 0;
    for (int i = 0; i < n; ++i) {
        t.push_back(x);
        x += (i == gapAfter) ? gap : 30.0;
    }
    return t;
}

// A smooth L4 series: 1 mm per epoch.
std::vector<double> Smooth(int n, double base) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(base + 0.001 * i);
    return v;
}

// First records of the epochs (for expected arc records).
long FirstRec(const PhsDiffData& d, long e) {
    long r = 0;
    for (long i = 0; i < e; ++i) r += d.nsat(i);
    return r;
}

struct Arc {
    short sat;
    long start, end, count;
};

std::vector<Arc> Screen(L4Data& x, const qtest::TempDir& dir, long minObs = 15) {
    const std::string name = dir.file("Ambiq.b");
    x.d.SetAmbFile(name.c_str());
    long n = -1;
    // Default thresholds with a 30 s interval: G = 60.5 s.
    x.d.ScreenL4Linear(x.elev, 10 * 3.141592653589793L / 180, minObs, 0.03L, 0.01L, 60.5L, n);
    const auto recs = ReadAmbFile(name.c_str(), n);
    EXPECT_EQ(qtest::ReadAll(name).size(), static_cast<std::size_t>(18 * n));
    std::vector<Arc> out;
    for (const auto& a : recs) {
        EXPECT_EQ(a.firstRec, FirstRec(x.d, a.start));
        out.push_back({a.sat, a.start, a.end, a.count});
    }
    return out;
}

void ExpectArcs(const std::vector<Arc>& got, const std::vector<Arc>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].sat, want[i].sat) << what << " arc " << i;
        EXPECT_EQ(got[i].start, want[i].start) << what << " arc " << i;
        EXPECT_EQ(got[i].end, want[i].end) << what << " arc " << i;
        EXPECT_EQ(got[i].count, want[i].count) << what << " arc " << i;
    }
}

TEST(ScreenL4Linear, SmoothPassIsOneArcWithItsBytes) {
    qtest::TempDir dir;
    L4Data x({5, 12}, {Smooth(40, 1.0), Smooth(40, -2.0)}, Secs(40));
    ExpectArcs(Screen(x, dir), {{5, 0, 39, 40}, {12, 0, 39, 40}}, "smooth");
    const std::string want =
        Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 39, 0, 0, 0, 40, 0, 0, 0}) +
        Bytes({12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 39, 0, 0, 0, 40, 0, 0, 0});
    EXPECT_EQ(qtest::ReadAll(dir.file("Ambiq.b")), want);
}

TEST(ScreenL4Linear, JumpGapAndMissingEpoch) {
    const double nan = std::nan("");
    // 0.2 m jump at epoch 20.
    std::vector<double> jump = Smooth(40, 1.0);
    for (int i = 20; i < 40; ++i) jump[static_cast<std::size_t>(i)] += 0.2;
    // The same, with a 0.1 m spike at epoch 21: the next arc waits for a
    // smooth window (22, 23, 24).
    std::vector<double> spike = jump;
    spike[21] += 0.1;
    // Satellite missing at epoch 20.
    std::vector<double> hole = Smooth(40, 1.0);
    hole[20] = nan;
    {
        qtest::TempDir dir;
        L4Data x({5}, {jump}, Secs(40));
        ExpectArcs(Screen(x, dir), {{5, 0, 19, 20}, {5, 20, 39, 20}}, "jump");
    }
    {
        qtest::TempDir dir;
        L4Data x({5}, {spike}, Secs(40));
        ExpectArcs(Screen(x, dir), {{5, 0, 19, 20}, {5, 22, 39, 18}}, "spike");
    }
    {
        qtest::TempDir dir;
        L4Data x({5, 7}, {hole, Smooth(40, 3.0)}, Secs(40));
        ExpectArcs(Screen(x, dir), {{5, 0, 19, 20}, {5, 21, 39, 19}, {7, 0, 39, 40}}, "hole");
    }
    {
        // Runs of 20 and 19 epochs with at least 20 required.
        qtest::TempDir dir;
        L4Data x({5}, {hole}, Secs(40));
        ExpectArcs(Screen(x, dir, 20), {{5, 0, 19, 20}}, "hole, 20 epochs");
    }
    {
        // 61 s between epochs 19 and 20 ends both satellites' runs; 60 s does not.
        qtest::TempDir dir;
        L4Data x({5, 7}, {Smooth(40, 1.0), Smooth(40, 3.0)}, Secs(40, 19, 61.0));
        ExpectArcs(Screen(x, dir),
                   {{5, 0, 19, 20}, {5, 20, 39, 20}, {7, 0, 19, 20}, {7, 20, 39, 20}}, "gap");
        L4Data y({5}, {Smooth(40, 1.0)}, Secs(40, 19, 60.0));
        ExpectArcs(Screen(y, dir), {{5, 0, 39, 40}}, "short gap");
    }
    {
        // Below the mask at one receiver in epoch 30.
        qtest::TempDir dir;
        L4Data x({5}, {Smooth(40, 1.0)}, Secs(40));
        x.elev(30, 1) = 0.1L;
        ExpectArcs(Screen(x, dir), {{5, 0, 29, 30}}, "mask");
    }
}

TEST(ScreenL4Linear, Thresholds) {
    // With G = 60.5 s: dL4Max 0.1077817459, dVL4Max 0.0438908730,
    // dAL4Max 0.0877817459 m. Second differences just below and above.
    struct Case {
        double second;
        bool slip;
    };
    for (const Case& c : {Case{0.0877, false}, Case{0.0879, true}}) {
        L4Data x({5}, {{1.0, 1.0, 1.0 + c.second, 1.0 + c.second, 1.0 + c.second}}, Secs(5));
        short prn = 5;
        long iS = 0, ioS = 0, iL = 4, iAL = -1, ioAL = -1;
        long double lim = 0.0877817459L;
        // Window (0, 1, 2) has second difference c.second.
        EXPECT_EQ(x.d.FindCSlipL4(prn, iS, ioS, iL, iAL, ioAL, lim), c.slip) << c.second;
        EXPECT_EQ(iAL, c.slip ? 1 : 4);
    }
    // Start test: the residuals of a window with second difference s are
    // 5/6 s, so s = 0.0526 passes dVL4Max and s = 0.0527 does not.
    for (const Case& c : {Case{0.0526, false}, Case{0.0527, true}}) {
        L4Data x({5}, {{1.0, 1.0, 1.0 + c.second, 1.0 + 2 * c.second, 1.0 + 3 * c.second}}, Secs(5));
        short prn = 5;
        long iS = 0, ioS = 0, iL = 4;
        long double vmax = 0.0438908730L, dmax = 0.1077817459L;
        EXPECT_TRUE(x.d.FindContStart(prn, iS, ioS, iL, vmax, dmax));
        EXPECT_EQ(iS, c.slip ? 1 : 0) << c.second;
    }
}

TEST(ScreenL4Linear, NoL4ColumnLeavesAnEmptyFile) {
    qtest::TempDir dir;
    L4Data x({5}, {Smooth(40, 1.0)}, Secs(40));
    x.h.iL4 = false;
    x.d.L4 = matrix<gnssobs>();
    const std::string name = dir.write("Ambiq.b", "old contents");
    x.d.SetAmbFile(name.c_str());
    long n = -1;
    x.d.ScreenL4Linear(x.elev, 0.17L, 15, 0.03L, 0.01L, 60.5L, n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(qtest::FileExists(name));
    EXPECT_EQ(qtest::ReadAll(name), "");
}

TEST(ScreenL4Linear, UnwritableFolderEndsTheRun) {
    qtest::TempDir dir;
    L4Data x({5}, {Smooth(40, 1.0)}, Secs(40));
    const std::string name = dir.file("missing/Ambiq.b");
    x.d.SetAmbFile(name.c_str());
    const auto r = qtest::RunChild([&] {
        long n = 0;
        x.d.ScreenL4Linear(x.elev, 0.17L, 15, 0.03L, 0.01L, 60.5L, n);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR WRITING [" + name + "]!"));
}

TEST(ScreenL4Linear, ShortElevationTableEndsTheRun) {
    qtest::TempDir dir;
    L4Data x({5}, {Smooth(40, 1.0)}, Secs(40));
    x.d.SetAmbFile(dir.file("Ambiq.b").c_str());
    matrix<long double> shortElev(39, 2, 0.5L);
    const auto r = qtest::RunChild([&] {
        long n = 0;
        x.d.ScreenL4Linear(shortElev, 0.17L, 15, 0.03L, 0.01L, 60.5L, n);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("ELEVATION TABLE DOES NOT COVER ALL OBSERVATIONS!"));
}

// ---------------------------------------------------------------------------
// MW screen

// One satellite with the given MW values, one epoch each, and one arc over
// all epochs in the scratch file.
struct MWData {
    L4Data x;
    std::string name;
    MWData(const qtest::TempDir& dir, const std::vector<double>& mw)
        : x({5}, {std::vector<double>(mw.size(), 1.0)}, Secs(static_cast<int>(mw.size()))),
          name(dir.file("Ambiq.b")) {
        x.h.iMW = true;
        x.d.MW = matrix<gnssobs>(static_cast<int>(mw.size()), 1);
        for (std::size_t i = 0; i < mw.size(); ++i) x.d.MW(static_cast<long>(i)) = mw[i];
        x.d.SetAmbFile(name.c_str());
        AmbArcRecord a;
        a.sat = 5;
        a.end = static_cast<long>(mw.size()) - 1;
        a.count = static_cast<long>(mw.size());
        WriteAmbFile(name.c_str(), {a});
    }
    std::vector<Arc> Run(long double rms, long minObs) {
        long n = 1;
        x.d.ScreenMW(rms, minObs, n);
        std::vector<Arc> out;
        for (const auto& a : ReadAmbFile(name.c_str(), n)) {
            EXPECT_EQ(a.firstRec, a.start);  // one record per epoch
            out.push_back({a.sat, a.start, a.end, a.count});
        }
        EXPECT_EQ(qtest::ReadAll(name).size(), static_cast<std::size_t>(18 * n));
        return out;
    }
};

TEST(ScreenMW, QuietArcIsCopiedNoisyArcIsSplit) {
    qtest::TempDir dir;
    // 10, 10.5, 11: RMS about the first value exactly 0.5 m.
    {
        MWData m(dir, {10.0, 10.5, 11.0});
        ExpectArcs(m.Run(0.5L, 15), {{5, 0, 2, 3}}, "at the limit");
    }
    {
        // Above the limit: re-split; the last value is never examined, so the
        // arc ends at epoch 1 with one accepted value beyond the first.
        MWData m(dir, {10.0, 10.5, 11.0});
        ExpectArcs(m.Run(0.49L, 1), {{5, 0, 1, 1}}, "re-split");
    }
}

TEST(ScreenMW, Outliers) {
    // 30 epochs at 5 m; a single 20 m outlier at epoch 10; from epoch 20 a
    // wide-lane jump whose first two values are v20 and v21, then v21.
    struct Case {
        const char* name;
        double v20, v21;
        long minObs;
        std::vector<Arc> want;
    };
    const std::vector<Case> cases = {
        // Within 0.862 m: the new arc starts at the first outlier. Accepted
        // values: 19 before (the outlier excluded), 9 after (epoch 29 unexamined).
        {"agree", 15.0, 15.8, 8, {{5, 0, 19, 18}, {5, 20, 28, 8}}},
        // 0.9 m apart: the new arc starts at the second one.
        {"disagree", 15.0, 15.9, 7, {{5, 0, 19, 18}, {5, 21, 28, 7}}},
        // Arcs with exactly MinObsAmb accepted values are not written.
        {"too short", 15.0, 15.8, 19, {}},
        {"first only", 15.0, 15.8, 18, {{5, 0, 19, 18}}},
    };
    for (const Case& c : cases) {
        std::vector<double> mw(30, 5.0);
        mw[10] = 20.0;
        mw[20] = c.v20;
        for (int i = 21; i < 30; ++i) mw[static_cast<std::size_t>(i)] = c.v21;
        qtest::TempDir dir;
        MWData m(dir, mw);
        ExpectArcs(m.Run(0.86L, c.minObs), c.want, c.name);
    }
}

TEST(ScreenMW, WithoutMWTheArcsPass) {
    qtest::TempDir dir;
    MWData m(dir, {10.0, 30.0, 11.0, 50.0});
    m.x.h.iMW = false;
    m.x.d.MW = matrix<gnssobs>();
    ExpectArcs(m.Run(0.1L, 1), {{5, 0, 3, 4}}, "no MW");
}

TEST(ScreenMW, BadScratchFileEndsTheRun) {
    qtest::TempDir dir;
    MWData m(dir, {10.0, 10.5, 11.0});
    // An arc beyond the last epoch.
    AmbArcRecord a;
    a.sat = 5;
    a.end = 7;
    WriteAmbFile(m.name.c_str(), {a});
    auto r = qtest::RunChild([&] { m.Run(0.5L, 1); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("AMBIGUITY SCRATCH FILE HOLDS AN ARC OUTSIDE THE OBSERVATIONS [" +
                           m.name + "]!"));
    std::remove(m.name.c_str());
    r = qtest::RunChild([&] { m.Run(0.5L, 1); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR READING [" + m.name + "]!"));
}

// ---------------------------------------------------------------------------
// Screens the run does not call

TEST(SimpleScreens, ArcsAtJumpsAndGaps) {
    qtest::TempDir dir;
    std::vector<double> l4 = Smooth(40, 1.0);
    for (int i = 20; i < 40; ++i) l4[static_cast<std::size_t>(i)] += 0.2;
    L4Data x({5}, {l4}, Secs(40));
    x.d.SetAmbFile(dir.file("Ambiq.b").c_str());
    // Limit 0.03 + 0.01*sqrt(29) = 0.0839 m.
    const long n = x.d.ScreenL4(x.elev, 0.17L, 15, 0.03L, 0.01L, 60.5L);
    ASSERT_EQ(n, 2);
    const auto a = ReadAmbFile(dir.file("Ambiq.b").c_str(), n);
    EXPECT_EQ(a[0].end, 19);
    EXPECT_EQ(a[0].count, 20);
    EXPECT_EQ(a[1].start, 20);
    EXPECT_EQ(a[1].firstRec, 20);

    // CL1 with a 2-cycle jump limit: a 0.5 m jump splits, a gap above
    // 2*30 + 0.7 s splits too.
    x.h.iCL1 = true;
    x.h.interval = 30.0f;
    x.d.CL1 = matrix<gnssobs>(40, 1);
    for (long k = 0; k < 40; ++k) x.d.CL1(k) = 100.0L + (k >= 25 ? 0.5L : 0.0L);
    const long m = x.d.ScreenCL1(x.elev, 0.17L, 10, 2.0L, 2.0L);
    ASSERT_EQ(m, 2);
    const auto b = ReadAmbFile(dir.file("Ambiq.b").c_str(), m);
    EXPECT_EQ(b[0].end, 24);
    EXPECT_EQ(b[1].start, 25);
    EXPECT_EQ(b[1].count, 15);
}

}  // namespace
