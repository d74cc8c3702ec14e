// Ambiguity arcs: interval table, scratch file, a-priori values, arc table
// and the nulling of phases outside the arcs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "AmbFixture.h"
#include "PROGINC/prgscratch.h"
#include "PROGINC/prgutil.h"
#include "frames.h"
#include "src/Quorel_SetAmbiguities.h"
#include "src/Quorel_SetLinCombinations.h"

namespace {

using ambfix::Build;
using ambfix::kL1;
using ambfix::kL2;
using ambfix::kL2E;
using ambfix::Sat;
using ambfix::Slip;

double D(long double v) { return static_cast<double>(v); }

TEST(SetAmbThresholds, IntervalTable) {
    struct Case {
        long double interval, gap;
        long minObs;
    };
    const Case cases[] = {{30, 60.5L, 15}, {1, 15.5L, 120}, {2, 20.5L, 60},  {20, 40.5L, 15},
                          {3, 24.5L, 40},  {5, 25.5L, 30},  {10, 30.5L, 25}, {0.5L, 8.0L, 120}};
    for (const Case& c : cases) {
        long double gap = 0;
        long minObs = 0;
        SetAmbThresholds(c.interval, gap, minObs);
        EXPECT_DOUBLE_EQ(D(gap), D(c.gap)) << "interval " << D(c.interval);
        EXPECT_EQ(minObs, c.minObs) << "interval " << D(c.interval);
    }
}

TEST(GetAmbIndex, ArcsEncloseTheirEpochsOnly) {
    matrix<long> AI(3, 4, 0L);
    matrix<short> AP(3, 1);
    const long rows[3][3] = {{0, 0, 19}, {25, 50, 39}, {0, 0, 39}};
    const short sats[3] = {5, 5, 12};
    for (int r = 0; r < 3; ++r) {
        AP(r) = sats[r];
        for (int c = 0; c < 3; ++c) AI(r, c) = rows[r][c];
    }
    struct Case {
        short prn;
        long epoch, namb, expect;
    };
    const Case cases[] = {
        {5, 0, 3, 0},  {5, 19, 3, 0},  {5, 20, 3, -1}, {5, 24, 3, -1}, {5, 25, 3, 1},
        {5, 39, 3, 1}, {5, 40, 3, -1}, {12, 10, 3, 2}, {7, 10, 3, -1},
        {5, 30, 1, -1},                  // only the first row is searched
        {12, 10, 10, 2}, {7, 10, 10, -1}  // a count beyond the table stops at its end
    };
    for (Case c : cases) {
        long iamb = 99;
        GetAmbIndex(c.prn, c.epoch, AI, AP, c.namb, iamb);
        EXPECT_EQ(iamb, c.expect) << "prn " << c.prn << " epoch " << c.epoch << " namb " << c.namb;
    }
}

// GPS 5 with a slip of (-1, -3) cycles at epoch 20, GPS 12 and Galileo 211
// without slips; 40 epochs of 30 s.
void BuildThree(qtest::TestQuorel& q) {
    Build(q, 40, 30.0,
          {Sat{5, 0, 39, 1000, 990}, Sat{12, 0, 39, 2000, 2100}, Sat{211, 0, 39, 500, 480}},
          {Slip{5, 20, -1, -3}});
}

TEST(SetAmbiguities, ScratchFileRecordsThenRemoved) {
    qtest::TestQuorel q;
    BuildThree(q);
    qtest::TempDir dir;
    std::string out, err;
    long n = 0;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        n = ScreenAmbArcs(q);
    });
    ASSERT_EQ(n, 4);
    // A file of the run's own in the working folder.
    const std::string name = q.sdd.AmbFile;
    EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>{name});
    EXPECT_EQ(qtest::MaskScratchNames(name), "Ambiq.bXXXXXX");
    // 18-byte little-endian records: satellite, start, first record of the
    // start epoch, end, number of epochs; three records per epoch.
    const unsigned char expect[4][18] = {
        {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 0, 20, 0, 0, 0},
        {5, 0, 20, 0, 0, 0, 60, 0, 0, 0, 39, 0, 0, 0, 20, 0, 0, 0},
        {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 39, 0, 0, 0, 40, 0, 0, 0},
        {211, 0, 0, 0, 0, 0, 0, 0, 0, 0, 39, 0, 0, 0, 40, 0, 0, 0}};
    const std::string bytes = qtest::ReadAll(dir.file(name));
    ASSERT_EQ(bytes.size(), 72u);
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 18; ++b)
            EXPECT_EQ(static_cast<unsigned char>(bytes[static_cast<std::size_t>(18 * r + b)]), expect[r][b])
                << "record " << r << " byte " << b;

    ambfix::RunIn(dir.path(), out, err, [&] {
        EXPECT_TRUE(RemoveScratchFile(name.c_str()));
        SetAmbiguities(q);
    });
    // The step's own file is another one, and it is gone as well.
    EXPECT_NE(std::string(q.sdd.AmbFile), name);
    EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>());
    EXPECT_EQ(q.AmbSat.NRow(), 4);
}

TEST(SetAmbiguities, AprioriValuesAndArcTable) {
    qtest::TestQuorel q;
    BuildThree(q);
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        SetAmbiguities(q);
    });
    EXPECT_DOUBLE_EQ(D(q.MaxAmbTimeGap), 60.5);
    EXPECT_EQ(q.MinObsAmb, 15);
    ASSERT_EQ(q.AmbSat.NRow(), 4);
    EXPECT_EQ(q.nAmbL1, 4);
    EXPECT_EQ(q.nAmbL2, 4);
    EXPECT_EQ(q.nAmbL3, 4);

    const short sat[4] = {5, 5, 12, 211};
    const long idx[4][4] = {{0, 0, 19, 20}, {20, 60, 39, 20}, {0, 0, 39, 40}, {0, 0, 39, 40}};
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(q.AmbSat(a), sat[a]);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(q.AmbIndex(a, c), idx[a][c]) << "arc " << a << " col " << c;
    }
    // l1 L1 - C1 = l1 N1 - 2 I and l2 L2 - C1 = l2 N2 - (1 + gamma) I, I = 2.5 m.
    const long double gG = ambfix::Gamma(5), gE = ambfix::Gamma(211);
    EXPECT_NEAR(D(q.xAmbL1(0)), D(kL1 * 1000 - 5), 1e-7);
    EXPECT_NEAR(D(q.xAmbL1(1)), D(kL1 * 999 - 5), 1e-7);
    EXPECT_NEAR(D(q.xAmbL2(0)), D(kL2 * 990 - (1 + gG) * 2.5L), 1e-7);
    EXPECT_NEAR(D(q.xAmbL2(1)), D(kL2 * 987 - (1 + gG) * 2.5L), 1e-7);
    EXPECT_NEAR(D(q.xAmbL1(2)), D(kL1 * 2000 - 5), 1e-7);
    EXPECT_NEAR(D(q.xAmbL2(3)), D(kL2E * 480 - (1 + gE) * 2.5L), 1e-7);
    EXPECT_EQ(q.xAmbL3(0), 0.0L);

    EXPECT_NE(out.find("  Minimum elevation angle             :   10.0\n"), std::string::npos);
    EXPECT_NE(out.find("   Maximum time gap                   :   60.5 s\n"), std::string::npos);
    EXPECT_NE(out.find("   Threshold for L4 linear combination:   30.0 +   55.2 mm\n"), std::string::npos);
    EXPECT_NE(out.find("  Testing all ambiguities - # of OK   :    4\n\n"), std::string::npos);
    EXPECT_NE(out.find("      ID   PRN       START EPOCH         END EPOCH      L1 AMB [m]      L2 AMB [m]  #OBS/AMB\n"
                       "   -----------------------------------------------------------------------------------------\n"),
              std::string::npos);
    EXPECT_NE(out.find("  Removing unusable phase observations:      0\n\n\n"), std::string::npos);
    // The rows of a new satellite follow an empty line; the Galileo arc is E11.
    EXPECT_NE(out.find("\n\n       3   G12    "), std::string::npos);
    EXPECT_NE(out.find("\n\n       4   E11    "), std::string::npos);
}

TEST(SetAmbiguities, PhasesOutsideArcsAreNulled) {
    qtest::TestQuorel q;
    // GPS 7 has no C1 (its arc gets no a-priori value), GPS 9 is too short
    // for an arc, Galileo 215 is not processed.
    Sat noC1{7, 0, 39, 3000, 2990};
    noC1.hasC1 = false;
    Build(q, 40, 30.0, {Sat{5, 0, 39, 1000, 990}, noC1, Sat{9, 0, 9, 400, 410}, Sat{215, 0, 39, 50, 40}});
    q.isGAL = false;
    const long k9 = ambfix::RecordOf(q, 9, 3), k5 = ambfix::RecordOf(q, 5, 3);
    const long k215 = ambfix::RecordOf(q, 215, 3);
    q.sdd.L1(k9).lli = 1;
    q.sdd.L2(k9).lli = 1;
    const long double l1_5 = q.sdd.L1(k5).obs, l1_215 = q.sdd.L1(k215).obs;
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        SetAmbiguities(q);
    });
    ASSERT_EQ(q.AmbSat.NRow(), 2);  // GPS 5 and Galileo 215 (systems play no part in the test)
    EXPECT_EQ(q.AmbSat(0), 5);
    EXPECT_EQ(q.AmbSat(1), 215);
    EXPECT_NE(out.find("  Testing all ambiguities - # of OK   :    2\n"), std::string::npos);
    // 40 records of GPS 7 and 10 of GPS 9.
    EXPECT_NE(out.find("  Removing unusable phase observations:     50\n\n\n"), std::string::npos);

    EXPECT_EQ(q.sdd.L1(k9).obs, 0.0L);
    EXPECT_EQ(q.sdd.L1(k9).lli, 1);  // L1 keeps its indicators
    EXPECT_EQ(q.sdd.L2(k9).obs, 0.0L);
    EXPECT_EQ(q.sdd.L2(k9).lli, 0);  // L2 loses value and indicators
    EXPECT_EQ(q.sdd.L4(k9).obs, 0.0L);
    EXPECT_EQ(q.sdd.MW(k9).obs, 0.0L);
    EXPECT_FALSE(q.sdd.C1(k9).IsNull());
    const long k7 = ambfix::RecordOf(q, 7, 30);
    EXPECT_EQ(q.sdd.L1(k7).obs, 0.0L);
    EXPECT_EQ(q.sdd.L2(k7).obs, 0.0L);
    EXPECT_EQ(q.sdd.L1(k5).obs, l1_5);
    EXPECT_EQ(q.sdd.L1(k215).obs, l1_215);
}

TEST(SetAmbiguities, UnusedTypeCountsStayWithinTheTable) {
    qtest::TestQuorel q;
    Sat noC1{7, 0, 39, 3000, 2990};
    noC1.hasC1 = false;
    Build(q, 40, 30.0, {Sat{5, 0, 39, 1000, 990}, noC1});
    q.ifL1 = q.ifL2 = false;
    q.ifL3 = true;
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        SetAmbiguities(q);
    });
    // Two arcs screened, one accepted.
    EXPECT_NE(out.find("   Number of MW ambiguities           :    2\n"), std::string::npos);
    ASSERT_EQ(q.AmbSat.NRow(), 1);
    EXPECT_EQ(q.nAmbL3, 1);
    EXPECT_EQ(q.nAmbL1, 1);
    EXPECT_EQ(q.nAmbL2, 1);
    // The count is that of the L3 pairs; L3 - C1 = LCion1 l1 N1 - LCion2 l2 N2 - I.
    EXPECT_EQ(q.AmbIndex(0, 3), 40);
    const long double x3 = 2.5457277801631601L * kL1 * 1000 - 1.5457277801631601L * kL2 * 990 - 2.5L;
    EXPECT_NEAR(D(q.xAmbL3(0)), D(x3), 1e-6);
    EXPECT_NE(out.find("      L3 AMB [m]  #OBS/AMB\n"), std::string::npos);
}

TEST(SetAmbiguities, CountIsThatOfTheLastUsedTypeWithPairs) {
    qtest::TestQuorel q;
    Build(q, 40, 30.0, {Sat{5, 0, 39, 1000, 990}});
    q.ifL2 = false;
    q.ifL3 = true;
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        for (long e = 30; e < 35; ++e) q.sdd.L3(ambfix::RecordOf(q, 5, e)).obs = 0;
        SetAmbiguities(q);
    });
    ASSERT_EQ(q.AmbSat.NRow(), 1);
    EXPECT_EQ(q.AmbIndex(0, 3), 35);  // L3 pairs, not the 40 L1 pairs
    EXPECT_NEAR(D(q.xAmbL1(0)), D(kL1 * 1000 - 5), 1e-7);
    EXPECT_EQ(q.xAmbL2(0), 0.0L);
}

TEST(SetAmbiguities, NoArcNullsEveryProcessedPhase) {
    qtest::TestQuorel q;
    Build(q, 10, 30.0, {Sat{5, 0, 9, 1000, 990}, Sat{12, 0, 9, 2000, 2100}});
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        SetAmbiguities(q);
    });
    EXPECT_EQ(q.AmbSat.NRow(), 0);
    EXPECT_EQ(q.nAmbL1, 0);
    EXPECT_NE(out.find("  Removing unusable phase observations:     20\n"), std::string::npos);
    for (long k = 0; k < q.sdd.nobs; ++k) EXPECT_TRUE(q.sdd.L1(k).IsNull());
}

// Only arcs of processed systems give the solution phases: a Galileo arc
// kept while Galileo is not processed leaves GPS without any, and the
// warning names the missing C1.
TEST(SetAmbiguities, ArcOfAnUnprocessedSystemKeepsNoPhase) {
    qtest::TestQuorel q;
    Sat noC1{5, 0, 39, 1000, 990};
    noC1.hasC1 = false;
    Build(q, 40, 30.0, {noC1, Sat{211, 0, 39, 500, 480}});
    q.isGAL = false;
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        SetAmbiguities(q);
    });
    ASSERT_EQ(q.AmbSat.NRow(), 1);
    EXPECT_EQ(err, qtest::WarningFrame("PHASES SET [-l option] BUT NO AMBIGUITY ARC KEPT - THE SOLUTION HOLDS NO "
                                       "PHASE OBSERVATIONS: NO C1 CODE FOR THE A-PRIORI AMBIGUITIES!"));
}

TEST(SetAmbiguities, NothingWithoutPhase) {
    qtest::TestQuorel q;
    Build(q, 10, 30.0, {Sat{5, 0, 9, 1000, 990}});
    q.ifL1 = q.ifL2 = false;
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] { SetAmbiguities(q); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>());
}

// Neither the working folder nor the temporary folder takes a file (/proc
// takes none, also from root): the run ends with the error that names the
// last name tried.
TEST(SetAmbiguities, ScratchFileThatCannotBeCreatedEndsTheRun) {
    qtest::TestQuorel q;
    BuildThree(q);
    const qtest::RunResult r = qtest::RunChild([&] {
        if (chdir("/proc") != 0 || setenv("TMPDIR", "/proc/none", 1) != 0) return;
        SetLinearCombinations(q);
        SetAmbiguities(q);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, qtest::ErrorFrame("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR WRITING [/proc/none/Ambiq.bXXXXXX]!"));
}

// A run that ends with an error frame, or is stopped by a signal, while the
// arcs are in the scratch file leaves no file behind.
TEST(SetAmbiguities, ScratchFileGoneWhenTheRunEndsMeanwhile) {
    struct Case {
        const char* what;
        int exitCode;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"error frame", 1, [] { ProgramError("Quorel", "PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!"); }},
        {"SIGTERM", 128 + SIGTERM, [] { raise(SIGTERM); }},
        {"SIGINT", 128 + SIGINT, [] { raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        qtest::TestQuorel q;
        BuildThree(q);
        qtest::TempDir dir;
        const qtest::RunResult r = qtest::RunChild([&] {
            if (chdir(dir.path().c_str()) != 0) return;
            SetLinearCombinations(q);
            if (ScreenAmbArcs(q) != 4 || !qtest::FileExists(q.sdd.AmbFile)) return;
            c.end();
        });
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>()) << c.what;
    }
}

}  // namespace
