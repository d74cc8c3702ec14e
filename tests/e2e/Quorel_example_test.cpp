// The bundled example as a new user runs it: examples/run on the real GEONET
// baseline 3040 -> 0759 (2005-04-02, 1 h of 30-s GPS data) with the built
// program. The expected numbers are published ones: an independent
// double-difference float solution of this hour gives 3335.39 m, and the
// GSI coordinates of the two stations (good to about 0.1 m) give the
// baseline components 2022.8126, -468.6267, 2610.3434 m.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "example.h"
#include "testutil.h"

namespace {

using qtest::ExamplePath;
using qtest::NumberAfter;

// Runs examples/run with the built program in directory cwd; extra
// arguments go on to the program.
qtest::RunResult RunExample(const std::string& cwd, const std::vector<std::string>& extra = {})
{
    const std::string script = ExamplePath("run");
    const std::string exe = qtest::QuorelExe();
    return qtest::RunChild([&] {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        setenv("QUOREL", exe.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>("sh"), const_cast<char*>(script.c_str())};
        for (const std::string& a : extra) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/bin/sh", argv.data());
        _exit(127);
    });
}

// Estimated component (third number) of a baseline row "    DX:  approx  corr  est ...".
double BaselineComponent(const std::string& report, const std::string& row)
{
    const std::string::size_type at = report.find("\n" + row);
    if (at == std::string::npos) return std::nan("");
    const char* p = report.c_str() + at + 1 + row.size();
    char* end = nullptr;
    std::strtod(p, &end);    // a-priori value
    std::strtod(end, &end);  // correction [mm]
    return std::strtod(end, nullptr);
}

TEST(Example, BundledBaselineMatchesThePublishedSolution)
{
    qtest::TempDir dir;
    const qtest::RunResult r = RunExample(dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");  // GPS selected: no warning on the example

    // One epoch line per 30 s of the hour; every epoch has GPS code values.
    EXPECT_NE(r.out.find("  # of EPOCHS     :        120\n"), std::string::npos);
    EXPECT_NE(r.out.find("    # of ALL GNSS OK EPOCHS    :                120\n"), std::string::npos);

    // The report's baseline, a few cm around the double-difference float value.
    const std::string label = "    Estimated baseline length:";
    const double length = NumberAfter(r.out, label);
    EXPECT_NEAR(length, 3335.39, 0.03);

    // The float solution agrees with the GSI station coordinates.
    EXPECT_NEAR(BaselineComponent(r.out, "    DX:"), 2022.8126, 0.1);
    EXPECT_NEAR(BaselineComponent(r.out, "    DY:"), -468.6267, 0.1);
    EXPECT_NEAR(BaselineComponent(r.out, "    DZ:"), 2610.3434, 0.1);

    // The last lines repeat the estimate next to the value the example's
    // README states.
    const std::string::size_type summary = r.out.find("\nExample baseline 3040 -> 0759");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_DOUBLE_EQ(NumberAfter(r.out, label, summary), length);
    EXPECT_NE(r.out.find("    Expected baseline length:       3335.39 m  +- 0.02 m\n", summary), std::string::npos);

    // The scratch arc file is gone from the working directory.
    EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>());
}

// Extra options reach the program: a kinematic GNUPlot file with one row per
// epoch, each near the static baseline.
TEST(Example, ExtraOptionsWriteTheKinematicFile)
{
    qtest::TempDir dir;
    const qtest::RunResult r = RunExample(dir.path(), {"-xKIN", "-gpkkin.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("KINEMATIC SOLUTION:"), std::string::npos);

    const std::string kin = qtest::ReadAll(dir.file("kin.dat"));
    ASSERT_FALSE(kin.empty());
    long rows = 0;
    std::string::size_type at = kin.find('\n') + 1;  // after the header line
    while (at < kin.size()) {
        const std::string::size_type eol = kin.find('\n', at);
        const std::string row = kin.substr(at, eol - at);
        at = (eol == std::string::npos) ? kin.size() : eol + 1;
        // Columns: MJD, seconds, 4 counts, baseline X, Y, Z, ...
        const char* p = row.c_str();
        char* end = nullptr;
        double v[9];
        for (double& x : v) {
            x = std::strtod(p, &end);
            p = end;
        }
        EXPECT_EQ(v[0], 53462.0) << row;
        const double len = std::sqrt(v[6] * v[6] + v[7] * v[7] + v[8] * v[8]);
        EXPECT_NEAR(len, 3335.39, 0.05) << row;
        ++rows;
    }
    EXPECT_EQ(rows, 120);
}

// -ts0 holds the base (3040) wet zenith delays at their a-priori value 0;
// the hour has two troposphere nodes, so the report counts 3 constraints
// (the GPS code-bias constraint and the two base nodes), and its counts
// add up.
TEST(Example, ZeroTroposphereSigmaHoldsTheBaseDelays)
{
    qtest::TempDir dir;
    const qtest::RunResult r = RunExample(
        dir.path(), {"-lC1,P2,L1,L2", "-cxGPS", "-tmSAAST,NIELL", "-ti01:00:00,BASE,ROVER", "-ts0", "-ottrop.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("  Apriori troposphere constraints     : YES [ 0.000 m]\n"), std::string::npos);
    const double obs = NumberAfter(r.out, "  # of OBS        : ");
    const double unknowns = NumberAfter(r.out, "  # of UNKNOWNS   : ");
    const double clocks = NumberAfter(r.out, "  # of GNSS C. ERR:[");
    const double constraints = NumberAfter(r.out, "  # of CONSTRAINTS: ");
    const double undefined = NumberAfter(r.out, "  # of UNDEF UNKS : ");
    EXPECT_EQ(constraints, 3.0);
    EXPECT_EQ(obs - unknowns - clocks + constraints + undefined, NumberAfter(r.out, "  # of REDUNDANCY : "));
    // Rows: station, date, time, dry, wet, total, "+-", sigma [m].
    std::istringstream trop(qtest::ReadAll(dir.file("trop.txt")));
    std::string row;
    int baseRows = 0;
    while (std::getline(trop, row)) {
        std::istringstream f(row);
        std::string station, date, time, dry, wet, total, pm, sigma;
        if (!(f >> station >> date >> time >> dry >> wet >> total >> pm >> sigma) || station != "3040") continue;
        ++baseRows;
        EXPECT_EQ(wet, "0.0000") << row;
        EXPECT_EQ(total, dry) << row;
        EXPECT_EQ(sigma, "0.0000") << row;
    }
    EXPECT_EQ(baseRows, 2);
}

}  // namespace

namespace {

// The variance of each observation type is its weighted sum of squared
// residuals over its own share of the redundancy. The expected sigmas are an
// independent computation of that estimate on this hour (redundancy numbers
// 1 - p a'Qa of the whole adjustment with the epoch clocks, 2,360 values:
// C1 170.6 mm, L1 2.52 mm, L2 2.92 mm); dividing each sum by the total
// redundancy gives about 102.7, 1.4 and 1.7 mm, far below the data's noise,
// and a residual test at 4 sigma then threw out 63 values of this clean data
// (of 2,362, before the phases after a loss of lock were written missing).
TEST(Example, PerTypeSigmasUseTheTypesOwnRedundancy)
{
    qtest::TempDir dir;
    const qtest::RunResult r = RunExample(dir.path(), {"-mt1e-9", "-mi20"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("  REF. STD. APOSTERIORI - C1                     :           170.6 mm\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  REF. STD. APOSTERIORI - L1                     :             2.5 mm\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  REF. STD. APOSTERIORI - L2                     :             2.9 mm\n"),
              std::string::npos);

    const qtest::RunResult b = RunExample(dir.path(), {"-mt1e-9", "-mi20", "-bt4"});
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const double outliers = NumberAfter(b.out, "   # of All residual outliers         : ");
    EXPECT_GE(outliers, 0.0);
    EXPECT_LE(outliers, 10.0);
}

}  // namespace
