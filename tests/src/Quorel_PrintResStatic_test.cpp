// Binary residual file: the 80-bit little-endian encoder against known byte
// patterns, and a written file read back by an independent parser.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuorelTestObject.h"
#include "src/Quorel.h"
#include "src/Quorel_PrintResStatic.h"
#include "testutil.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Ext(long double v)
{
    Bytes b(RES_EXTSIZE);
    PackExtended(v, b.data());
    return b;
}

// ---------------------------------------------------------------------------
// Test-side reader of the file.

long double DecodeExtended(const unsigned char* p)
{
    std::uint64_t mant = 0;
    for (int i = 7; i >= 0; --i) mant = (mant << 8) | p[i];
    const unsigned se = p[8] | (static_cast<unsigned>(p[9]) << 8);
    const int exponent = static_cast<int>(se & 0x7FFF);
    const long double mag = exponent == 0 ? std::ldexp(static_cast<long double>(mant), -16382 - 63)
                                          : std::ldexp(static_cast<long double>(mant), exponent - 16383 - 63);
    return (se & 0x8000) ? -mag : mag;
}

struct Reader {
    Bytes b;
    std::size_t at = 0;
    bool more() const { return at < b.size(); }
    int i16()
    {
        const std::int16_t v = static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
        at += 2;
        return v;
    }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | b.at(at + i);
        at += 4;
        return v;
    }
    long double ext()
    {
        EXPECT_EQ(b.at(at + 10), 0);
        EXPECT_EQ(b.at(at + 11), 0);
        const long double v = DecodeExtended(&b.at(at));
        at += 12;
        return v;
    }
    int u8() { return b.at(at++); }
};

struct Rec {
    int sat, type;
    long double res, elv, azm;
    int excluded;
};
struct Block {
    std::uint32_t day;
    long double sec;
    std::vector<Rec> recs;
};

// ---------------------------------------------------------------------------

TEST(PackExtended, KnownBytePatterns)
{
    const struct {
        long double v;
        Bytes bytes;
    } cases[] = {
        {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0}},
        {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0, 0, 0}},
        {3.0L, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40, 0, 0}},
        {0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F, 0, 0}},
        {0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F, 0, 0}},
        {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0}},
        {HUGE_VALL, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F, 0, 0}},
        {-HUGE_VALL, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF, 0, 0}},
        // 86400 = 1.318359375 * 2^16: significand 0xA8C0 << 48, exponent 16383 + 16
        {86400.0L, {0, 0, 0, 0, 0, 0, 0xC0, 0xA8, 0x0F, 0x40, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Ext(c.v), c.bytes) << static_cast<double>(c.v);

    const Bytes nan = Ext(std::nanl(""));
    EXPECT_EQ(nan[9] & 0x7F, 0x7F);
    EXPECT_EQ(nan[8], 0xFF);
    EXPECT_EQ(nan[7] & 0xC0, 0xC0);
}

TEST(PackExtended, DenormalsAndExtremes)
{
    if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double is not the 80-bit format";
    // Smallest denormal 2^-16445: significand 1, exponent field 0.
    EXPECT_EQ(Ext(std::ldexp(1.0L, -16445)), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Smallest normal 2^-16382: exponent field 1, integer bit set.
    EXPECT_EQ(Ext(std::ldexp(1.0L, -16382)), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 1, 0, 0, 0}));
    // Largest finite value: all significand bits, exponent 0x7FFE.
    EXPECT_EQ(Ext(LDBL_MAX), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F, 0, 0}));
    // Every bit of the significand survives (64 significant bits).
    const long double v = 1.0L + std::ldexp(1.0L, -63);
    EXPECT_EQ(Ext(v), (Bytes{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0}));
    for (long double x : {v, -1234567.891011L, 1e-4940L, 6.02214076e23L, std::ldexp(0.75L, -16400)})
        EXPECT_EQ(DecodeExtended(Ext(x).data()), x);
}

TEST(PackResidual, LayoutIs41Bytes)
{
    Bytes b(RES_RECSIZE, 0xAA);
    PackResidual(-212, 7, 1.0L, 0.5L, 3.0L, true, b.data());
    const Bytes expected = {0x2C, 0xFF, 7, 0,                                              // -212, 7
                            0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0,                   // 1.0
                            0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F, 0, 0,                   // 0.5
                            0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40, 0, 0,                   // 3.0
                            1};
    EXPECT_EQ(b, expected);
    unsigned char u[4];
    PackUInt32(60000, u);  // 0x0000EA60
    EXPECT_EQ(Bytes(u, u + 4), (Bytes{0x60, 0xEA, 0, 0}));
    PackInt32(-2, u);
    EXPECT_EQ(Bytes(u, u + 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

// ---------------------------------------------------------------------------
// A small solution: three epochs of two GPS satellites and one Galileo
// satellite; C1, L1 and L3 in use, P2 used by the records but switched off.

constexpr long double PI = 3.141592653589793L;

void Fill(QuorelC& qc, const std::string& file)
{
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    h.iC1 = h.iL1 = h.iP2 = true;
    h.iL3 = true;
    h.iP1 = false;
    d.neph = 3;
    d.nobs = 6;
    d.epoch.Resize(3, 1);
    d.epoch(0) = mjd(60000, 0.0L);
    d.epoch(1) = mjd(60000, 30.0L);
    d.epoch(2) = mjd(60000, 86399.5L);
    d.nsat.Resize(3, 1);
    d.nsat(0) = 2;
    d.nsat(1) = 1;
    d.nsat(2) = 3;
    d.sat.Resize(6, 1);
    const short sats[6] = {5, 212, 5, 5, 7, 212};
    for (int r = 0; r < 6; ++r) d.sat(r) = sats[r];
    d.satList.Resize(3, 1);
    d.satList(0) = 5;
    d.satList(1) = 7;
    d.satList(2) = 212;

    qc.ifEstSta = true;
    qc.isresfile = true;
    std::strcpy(qc.resfile, file.c_str());
    qc.ifC1 = qc.ifL1 = qc.ifL3 = true;
    qc.ifP1 = true;   // in use, but the file has no P1
    qc.ifP2 = false;  // in the file, but not in use

    auto col = [](matrix<long double>& f, matrix<bool>& o, matrix<bool>& x) {
        f.Resize(6, 1, 0.0L);
        o.Resize(6, 1, false);
        x.Resize(6, 1, false);
    };
    col(qc.fc1, qc.ifOc1, qc.ifXc1);
    col(qc.fp1, qc.ifOp1, qc.ifXp1);
    col(qc.fp2, qc.ifOp2, qc.ifXp2);
    col(qc.fc3, qc.ifOc3, qc.ifXc3);
    col(qc.fp3, qc.ifOp3, qc.ifXp3);
    col(qc.fl3, qc.ifOl3, qc.ifXl3);
    col(qc.fl1, qc.ifOl1, qc.ifXl1);
    col(qc.fl2, qc.ifOl2, qc.ifXl2);
    qc.ELV.Resize(6, 2, 0.0L);
    qc.AZM.Resize(6, 2, 0.0L);

    // Epoch 0: record 0 (G05) C1 and L1, record 1 (E12) L3 excluded.
    qc.ifOc1(0) = true;
    qc.fc1(0) = 1.5L;
    qc.ifOl1(0) = true;
    qc.fl1(0) = -0.25L;
    qc.ifOl3(1) = true;
    qc.ifXl3(1) = true;
    qc.fl3(1) = 0.125L;
    // Records used only by types that aren't written: P1 (not in the file),
    // P2 (switched off); epoch 1 therefore has no block.
    qc.ifOp1(2) = true;
    qc.ifOp2(2) = true;
    qc.ifOp2(3) = true;
    // Epoch 2: record 4 (G07) L1, record 5 (E12) C1.
    qc.ifOl1(4) = true;
    qc.fl1(4) = 2.0L;
    qc.ifOc1(5) = true;
    qc.ifXc1(5) = true;
    qc.fc1(5) = -3.0L;

    // Elevations 30 and 40 degrees, azimuths 350 and 10 degrees either side
    // of north: means 35 and 180 degrees.
    for (int r = 0; r < 6; ++r) {
        qc.ELV(r, 0) = 30.0L * PI / 180.0L;
        qc.ELV(r, 1) = 40.0L * PI / 180.0L;
        qc.AZM(r, 0) = 350.0L * PI / 180.0L;
        qc.AZM(r, 1) = 10.0L * PI / 180.0L;
    }
}

std::vector<Block> ReadFile(const std::string& path, std::vector<int>& sats, std::size_t& size)
{
    const std::string s = qtest::ReadAll(path);
    Reader rd{Bytes(s.begin(), s.end())};
    size = s.size();
    const int n = rd.i16();
    for (int i = 0; i < n; ++i) sats.push_back(rd.i16());
    std::vector<Block> blocks;
    while (rd.more()) {
        Block b;
        b.day = rd.u32();
        b.sec = rd.ext();
        const int nr = static_cast<int>(rd.u32());
        for (int i = 0; i < nr; ++i) {
            Rec r;
            r.sat = rd.i16();
            r.type = rd.i16();
            r.res = rd.ext();
            r.elv = rd.ext();
            r.azm = rd.ext();
            r.excluded = rd.u8();
            b.recs.push_back(r);
        }
        blocks.push_back(b);
    }
    return blocks;
}

TEST(PrintResStatic, WritesUsedObservationsPerEpoch)
{
    qtest::TempDir dir;
    const std::string path = dir.file("res.bin");
    const auto r = qtest::RunChild([&] {
        auto qc = std::make_unique<qtest::TestQuorel>();
        Fill(*qc, path);
        qc->verbose = true;
        PrintResStatic(*qc);
    });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Quorel::PrintResStatic(): WRITING RESIDUALS OF STATIC SOLUTION -> 5 RESIDUALS!\n");

    std::vector<int> sats;
    std::size_t size = 0;
    const std::vector<Block> blocks = ReadFile(path, sats, size);
    EXPECT_EQ(sats, (std::vector<int>{5, 7, 212}));
    // 2 + 3*2 bytes of the list, blocks of 20 + 41 n bytes with n = 3 and 2.
    EXPECT_EQ(size, 8u + (20 + 41 * 3) + (20 + 41 * 2));
    ASSERT_EQ(blocks.size(), 2u);

    EXPECT_EQ(blocks[0].day, 60000u);
    EXPECT_EQ(blocks[0].sec, 0.0L);
    ASSERT_EQ(blocks[0].recs.size(), 3u);
    // Record order, then type order C1, P1, P2, P3, P3, L3, L1, L2.
    const Rec e0[3] = {{5, 0, 1.5L, 0, 0, 0}, {5, 6, -0.25L, 0, 0, 0}, {212, 5, 0.125L, 0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Rec& got = blocks[0].recs[i];
        EXPECT_EQ(got.sat, e0[i].sat);
        EXPECT_EQ(got.type, e0[i].type);
        EXPECT_EQ(got.res, e0[i].res);
        EXPECT_EQ(got.excluded, e0[i].excluded);
        EXPECT_NEAR(static_cast<double>(got.elv), 35.0, 1e-12);
        EXPECT_NEAR(static_cast<double>(got.azm), 180.0, 1e-12);
    }

    EXPECT_EQ(blocks[1].day, 60000u);
    EXPECT_EQ(blocks[1].sec, 86399.5L);
    ASSERT_EQ(blocks[1].recs.size(), 2u);
    EXPECT_EQ(blocks[1].recs[0].sat, 7);
    EXPECT_EQ(blocks[1].recs[0].type, 6);
    EXPECT_EQ(blocks[1].recs[0].res, 2.0L);
    EXPECT_EQ(blocks[1].recs[0].excluded, 0);
    EXPECT_EQ(blocks[1].recs[1].sat, 212);
    EXPECT_EQ(blocks[1].recs[1].type, 0);
    EXPECT_EQ(blocks[1].recs[1].res, -3.0L);
    EXPECT_EQ(blocks[1].recs[1].excluded, 1);
}

TEST(PrintResStatic, NothingWithoutStaticEstimationOrFileName)
{
    qtest::TempDir dir;
    const std::string path = dir.file("res.bin");
    for (int k = 0; k < 2; ++k) {
        const auto r = qtest::RunChild([&] {
            auto qc = std::make_unique<qtest::TestQuorel>();
            Fill(*qc, path);
            qc->verbose = true;
            if (k == 0) qc->ifEstSta = false;
            else qc->isresfile = false;
            PrintResStatic(*qc);
        });
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_FALSE(qtest::FileExists(path));
    }
}

// Value of the report line that starts with label (a number and " mm").
double ReportValue(const std::string& out, const std::string& label)
{
    const std::size_t at = out.find("\n" + label);
    if (at == std::string::npos) return -1.0;
    return std::atof(out.c_str() + at + 1 + label.size());
}

TEST(PrintResStatic, ResidualsOfASolutionDoneInOneIterationAreCentred)
{
    // The run of the manual: one C1 solve meets the threshold. The residuals
    // are those of the final estimates (epoch clocks included), not the
    // misclosures before the solve, which all were about +0.064 m; and the
    // C1 standard deviation is the global one (sigma C1 = sigma0).
    qtest::TempDir dir;
    const qtest::RunResult r = qtest::RunQuorel(
        {"-r" + qtest::DataPath("inputs_equator.sdf"), "-eg" + qtest::DataPath("inputs_equator.24n"), "-csG",
         "-xSTA,KIN", "-lC1", "-fpres.bin"},
        dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(r.out.find("  # of ITERATIONS :          1"), std::string::npos);
    const double all = ReportValue(r.out, "  A-posteriori        : ");
    EXPECT_GT(all, 0.0);
    EXPECT_EQ(ReportValue(r.out, "      A-posteriori C1 : "), all);
    EXPECT_EQ(ReportValue(r.out, "  REF. STD. APOSTERIORI - C1                     : "),
              ReportValue(r.out, "  REF. STD. APOSTERIORI                          : "));

    std::vector<int> sats;
    std::size_t size = 0;
    const std::vector<Block> blocks = ReadFile(dir.file("res.bin"), sats, size);
    ASSERT_EQ(blocks.size(), 3u);
    for (const Block& b : blocks) {
        ASSERT_EQ(b.recs.size(), 6u);
        long double mean = 0.0L;
        for (const Rec& rec : b.recs) {
            EXPECT_LT(std::fabs(rec.res), 0.005L);
            mean += rec.res / b.recs.size();
        }
        EXPECT_LT(std::fabs(mean), 0.001L);
    }
}

TEST(PrintResStatic, FileThatCannotBeOpenedIsAnError)
{
    qtest::TempDir dir;
    const std::string path = dir.file("missing/res.bin");
    const auto r = qtest::RunChild([&] {
        auto qc = std::make_unique<qtest::TestQuorel>();
        Fill(*qc, path);
        PrintResStatic(*qc);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("CANNOT OPEN RESIDUAL FILE: " + path), std::string::npos) << r.err;
}

}  // namespace
