// The bundled example as a new user runs it: examples/run on the real GEONET
// baseline 3040 -> 0759 (2005-04-02, 1 h of 30-s GPS data) with the built
// program. The expected numbers are published ones: an independent
// double-difference float solution of this hour gives 3335.39 m, and the
// GSI coordinates of the two stations (good to about 0.1 m) give the
// baseline components 2022.8126, -468.6267, 2610.3434 m.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

namespace {

// The example's single-differences file with the rover's a-priori position
// moved `up` metres along its geocentric radius (the height changes by
// `up` to 5 ppm), written to dir; pos gets the new rover X, Y, Z.
std::string ExampleRoverMoved(const qtest::TempDir& dir, double up, double pos[3])
{
    std::istringstream in(qtest::ReadAll(ExamplePath("0759-3040.sdf")));
    std::string text, line;
    while (std::getline(in, line)) {
        if (line.rfind("XYZ POSITION", 0) == 0) {
            double r = 0.0;
            for (int k = 0; k < 3; ++k) {
                pos[k] = std::strtod(line.substr(61 + 14 * k, 14).c_str(), nullptr);
                r += pos[k] * pos[k];
            }
            r = std::sqrt(r);
            char moved[64];
            std::string rover;
            for (int k = 0; k < 3; ++k) {
                pos[k] = std::round((pos[k] * (1.0 + up / r)) * 1e4) / 1e4;
                std::snprintf(moved, sizeof moved, "%14.4f", pos[k]);
                rover += moved;
            }
            line = line.substr(0, 61) + rover;
        }
        text += line + "\n";
    }
    return dir.write("moved.sdf", text);
}

std::string PositionText(const double p[3])
{
    char text[96];
    std::snprintf(text, sizeof text, "[%.4f, %.4f, %.4f]", p[0], p[1], p[2]);
    return text;
}

// The troposphere model is computed once, at the a-priori positions: a
// rover 30 m too high moves the estimated height by about 5 cm (1.7 mm per
// metre) with -tm, and the run says so, naming both positions, while the
// example as it is (0.13 m from its estimate), a run without -tm, a model
// that gave no delays and a height correction within three standard
// deviations stay silent. Running again from the estimate (-ac) gives the example's
// baseline back.
TEST(Example, RoverAprioriHeightFarFromTheEstimateIsWarnedOfWithATroposphereModel)
{
    qtest::TempDir dir;
    double apriori[3];
    const std::string moved = ExampleRoverMoved(dir, 30.0, apriori);
    const std::string nav = "-eg" + ExamplePath("30400920.05n");
    const std::vector<std::string> common{nav, "-csG", "-xSTA", "-lC1,L1,L2"};
    auto run = [&](const std::string& sdf, std::vector<std::string> extra) {
        std::vector<std::string> args{"-r" + sdf};
        args.insert(args.end(), common.begin(), common.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return qtest::RunQuorel(args, dir.path());
    };
    const std::string label = "    Estimated baseline length:";

    const qtest::RunResult asIs = run(ExamplePath("0759-3040.sdf"), {"-tmSAAST,NIELL"});
    ASSERT_EQ(asIs.exitCode, 0) << asIs.err;
    EXPECT_EQ(asIs.err, "");
    const qtest::RunResult noModel = run(moved, {});
    ASSERT_EQ(noModel.exitCode, 0) << noModel.err;
    EXPECT_EQ(noModel.err, "");

    // Silent where the a-priori height can't have moved the answer: a model
    // that gave no delays (VMF1 without its site file), and the whole hour
    // with codes only and half-hourly zenith delays, whose height correction
    // (0.56 m) lies within three of its standard deviations (0.29 m).
    const qtest::RunResult noDelays = run(moved, {"-tmVIENNA,VMF1"});
    ASSERT_EQ(noDelays.exitCode, 0) << noDelays.err;
    EXPECT_EQ(noDelays.err.find("A-PRIORI POSITION"), std::string::npos) << noDelays.err;
    EXPECT_EQ(NumberAfter(noDelays.out, label), NumberAfter(noModel.out, label));
    const qtest::RunResult codeOnly = qtest::RunQuorel(
        {"-r" + ExamplePath("0759-3040.sdf"), nav, "-csG", "-xSTA", "-lC1,P2", "-tmSAAST,NIELL", "-ti00:30:00"},
        dir.path());
    ASSERT_EQ(codeOnly.exitCode, 0) << codeOnly.err;
    EXPECT_EQ(codeOnly.err.find("A-PRIORI POSITION"), std::string::npos) << codeOnly.err;
    // Its row "    U: a-priori correction estimate precision" [m, mm, m, mm].
    const std::string::size_type row =
        codeOnly.out.find("\n    U: ", codeOnly.out.find("ROVER GEODETIC COORDINATES:"));
    ASSERT_NE(row, std::string::npos) << codeOnly.out;
    char* end = nullptr;
    std::strtod(codeOnly.out.c_str() + row + 8, &end);
    EXPECT_NEAR(std::strtod(end, &end), 564.1, 0.1);
    std::strtod(end, &end);
    EXPECT_NEAR(std::strtod(end, nullptr), 291.1, 0.1);

    const qtest::RunResult far = run(moved, {"-tmSAAST,NIELL"});
    ASSERT_EQ(far.exitCode, 0) << far.err;
    const std::string head = "\n#### Quorel: Warning -> ROVER 0759 A-PRIORI POSITION " + PositionText(apriori) + " LIES ";
    const std::string tail =
        "] IN HEIGHT - THE TROPOSPHERE MODEL [-tm option] WAS COMPUTED AT THE A-PRIORI POSITION: RUN AGAIN WITH THE "
        "ESTIMATE IN AN A-PRIORI COORDINATE FILE [-ac option]! ####\n     Continuing Quorel ... \n\n";
    ASSERT_EQ(far.err.substr(0, head.size()), head) << far.err;
    ASSERT_GE(far.err.size(), tail.size());
    EXPECT_EQ(far.err.substr(far.err.size() - tail.size()), tail);
    // 30 m less the example's own 0.13 m and the 5 cm that the model moves
    // the estimate.
    EXPECT_NEAR(std::strtod(far.err.c_str() + head.size(), &end), 29.82, 0.02);
    const std::string middle = " M ABOVE ITS STATIC ESTIMATE [";
    ASSERT_EQ(std::string(end, middle.size()), middle) << far.err;
    double estimate[3];
    const char* p = end + middle.size();
    for (double& v : estimate) {
        v = std::strtod(p, &end);
        p = end + 1;  // the comma or the bracket
    }
    EXPECT_NEAR(std::hypot(std::hypot(estimate[0] - apriori[0], estimate[1] - apriori[1]), estimate[2] - apriori[2]),
                29.82, 0.03);
    // The report is that of a run without the warning: 5 cm off in height,
    // 1.7 cm in length.
    EXPECT_NEAR(NumberAfter(far.out, label), NumberAfter(asIs.out, label) - 0.017, 0.003);

    // From the estimate, via a coordinate file of both stations.
    char rows[512];
    std::snprintf(rows, sizeof rows, "%4d %-20s %-60s %14.4f %14.4f %14.4f\n%4d %-20s %-60s %14.4f %14.4f %14.4f\n", 1,
                  "3040", "", -3978242.4348, 3382841.1715, 3649902.7667, 2, "0759", "", estimate[0], estimate[1],
                  estimate[2]);
    dir.write("apriori.crd", rows);
    const qtest::RunResult again = run(moved, {"-tmSAAST,NIELL", "-acapriori.crd"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_NEAR(NumberAfter(again.out, label), NumberAfter(asIs.out, label), 0.0005);
}

}  // namespace
