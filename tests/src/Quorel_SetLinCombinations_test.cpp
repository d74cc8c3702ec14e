// Combination step: which columns are formed and the report section.
#include <gtest/gtest.h>

#include "AmbFixture.h"
#include "src/Quorel_SetLinCombinations.h"

namespace {

using ambfix::Build;
using ambfix::Sat;

std::string RunStep(qtest::TestQuorel& q, std::string* err = nullptr) {
    qtest::TempDir dir;
    std::string out, e;
    ambfix::RunIn(dir.path(), out, e, [&] { SetLinearCombinations(q); });
    if (err) *err = e;
    return out;
}

TEST(SetLinearCombinations, CodeOnlyFormsNoPhaseColumns) {
    qtest::TestQuorel q;
    Build(q, 3, 30.0, {Sat{5, 0, 2, 1000, 990}});
    q.ifL1 = q.ifL2 = false;
    q.ifPc3 = true;
    const long double l1 = q.sdd.L1(0).obs;
    const std::string out = RunStep(q);

    EXPECT_EQ(out.find("MS jumps"), std::string::npos);
    const std::string tail =
        "  Observations linear combinations    :\n"
        "     P3[C1,P2/C7] Linear combination!\n\n\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_TRUE(q.sdh.iPC3);
    EXPECT_FALSE(q.sdh.iL4);
    EXPECT_FALSE(q.sdh.iMW);
    EXPECT_EQ(q.sdd.L4.Length(), 0);
    EXPECT_EQ(q.sdd.L1(0).obs, l1);
}

TEST(SetLinearCombinations, PhaseWithoutC1TakesP1ForMelbourneWuebbena) {
    qtest::TestQuorel q;
    const Sat s{5, 0, 2, 1000, 990};
    Build(q, 3, 30.0, {s});
    q.ifC1 = false;
    q.ifP1 = q.ifP2 = true;
    q.verbose = true;
    std::string err;
    const std::string out = RunStep(q, &err);

    const std::string body =
        "  Correcting observations for MS jumps: 0\n"
        "  Observations linear combinations    :\n"
        "     L4[L1,L2/L7] Linear combination - cycle slip detection!\n"
        "     Melbourne-Wuebbena[L1,L2/L7,P1,P2/C7] Linear combination!\n\n\n";
    ASSERT_GE(out.size(), body.size());
    EXPECT_EQ(out.substr(out.size() - body.size()), body);
    EXPECT_NE(err.find("Quorel::SetLinearCombinations():         Eliminating ms jumps: 0 jumps\n"),
              std::string::npos);
    EXPECT_NE(err.find("Quorel::SetLinearCombinations():         Melbourne-Wuebbena[L1,L2/L7,P1,P2/C7]"),
              std::string::npos);

    // Columns of the model: L4 = (gamma - 1) I + l1 N1 - l2 N2, MW = lWL (N1 - N2).
    ASSERT_TRUE(q.sdh.iL4);
    ASSERT_TRUE(q.sdh.iMW);
    const long double g = ambfix::Gamma(5);
    EXPECT_NEAR(static_cast<double>(q.sdd.L4(1).obs),
                static_cast<double>((g - 1) * 2.5L + ambfix::kL1 * 1000 - ambfix::kL2 * 990), 1e-6);
    EXPECT_NEAR(static_cast<double>(q.sdd.MW(1).obs), static_cast<double>(ambfix::kWL * 10), 1e-6);
    EXPECT_FALSE(q.sdh.iL3);
}

TEST(SetLinearCombinations, L3OnlyWhenSelected) {
    qtest::TestQuorel q;
    Build(q, 3, 30.0, {Sat{5, 0, 2, 1000, 990}});
    q.ifL1 = q.ifL2 = false;
    q.ifL3 = true;
    const std::string out = RunStep(q);
    EXPECT_NE(out.find("     L3[L1,L2/L7] Linear combination!\n"), std::string::npos);
    EXPECT_NE(out.find("Melbourne-Wuebbena[L1,L2/L7,C1,P2/C7]"), std::string::npos);
    EXPECT_TRUE(q.sdh.iL3);
    EXPECT_TRUE(q.sdh.iL4);
}

}  // namespace
