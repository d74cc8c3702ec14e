// End-to-end static runs: the static report's sections in order, every
// requested result file, and the error frame for a result file in a folder
// that does not exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

struct Files {
    qtest::TempDir dir;
    std::string sd = dir.write("equ.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string nav = dir.write("equ.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
};

// Static GPS run with code biases and rover troposphere delays.
std::vector<std::string> StaticRun(const Files& f)
{
    return {"-r" + f.sd, "-eg" + f.nav, "-csG", "-xSTA", "-lC1,L1", "-cxGPS", "-tmSAAST,NIELL", "-ti00:00:30,ROVER"};
}

using qtest::Lines;

TEST(Results, StaticReportSectionsAndEveryResultFile)
{
    Files f;
    std::vector<std::string> args = StaticRun(f);
    for (const char* o : {"-odest.dcb", "-otest.trp", "-gpsstat.gp", "-cfrec.clk", "-fpres.bin"}) args.push_back(o);
    const qtest::RunResult r = qtest::RunQuorel(args, f.dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const char* sections[] = {"GNSS SINGLE DIFFERENCES PROCESSING RESULTS:",
                              "STATIC SOLUTION:\n================\n",
                              "  # of ITERATIONS : ",
                              "  REF. STD. APRIORI                              : ",
                              "  ECEF COORDINATES:\n",
                              "  BASE RECEIVER COORDINATES:\n",
                              "  BASE-ROVER BASELINE COMPONENTS:\n",
                              "  ROVER ECEF COORDINATES:\n",
                              "  ROVER GEODETIC COORDINATES:\n",
                              "  GNSS SATELLITE/RECEIVER DIFFERENTIAL CODE BIASES:\n",
                              "  SITE SPECIEFIC TROPOSPHERE PARAMETERS - ROVER STATION:\n",
                              "  PHASE AMBIGUITIES (REAL VALUES):\n"};
    std::string::size_type at = 0;
    for (const char* s : sections) {
        const std::string::size_type next = r.out.find(s, at);
        ASSERT_NE(next, std::string::npos) << s;
        at = next;
    }
    EXPECT_EQ(r.out.find("KINEMATIC SOLUTION:"), std::string::npos);
    EXPECT_EQ(r.out.find("INTER-SYSTEM"), std::string::npos);  // one system only

    // Clock file: two header lines and one row per epoch of the file (3).
    const std::vector<std::string> clk = Lines(qtest::ReadAll(f.dir.file("rec.clk")));
    ASSERT_EQ(clk.size(), 5u);
    EXPECT_EQ(clk[0], "CLOCK ERROR FILE:   BASE: EQU0 / 10001M001   ROVER: EQU1 / 10002M001");
    EXPECT_EQ(clk[1], "CLOCK REF. SYS. : G");
    EXPECT_EQ(clk[2].substr(0, 16), " 60374 43200.000");
    EXPECT_EQ(clk[4].substr(0, 16), " 60374 43260.000");

    // GNUPlot file: header and one row at the middle epoch.
    const std::vector<std::string> gp = Lines(qtest::ReadAll(f.dir.file("stat.gp")));
    ASSERT_EQ(gp.size(), 2u);
    EXPECT_EQ(gp[0].substr(0, 14), "#   EPOCH[MJD]");
    EXPECT_NE(gp[1].find("60374 43230.0         3"), std::string::npos) << gp[1];
    EXPECT_EQ(gp[1].substr(gp[1].size() - 14), "   EQU0   EQU1");

    EXPECT_EQ(Lines(qtest::ReadAll(f.dir.file("est.dcb")))[0], "# DCBs:   C1");
    const std::vector<std::string> trp = Lines(qtest::ReadAll(f.dir.file("est.trp")));
    ASSERT_GE(trp.size(), 3u);
    EXPECT_EQ(trp[0], "# GNSS-STATION         TROPOSPHERE_EPOCH       DRY[MOD]  WET[EST]     TOTAL   PRECISION");
    EXPECT_EQ(trp[2].substr(0, 40), "EQU1                 2024-03-05 12:00:00");

    // Residual file: the satellite list, then epoch blocks of 20 + 41 n bytes
    // that exactly fill the file, each of the file's day.
    const std::string res = qtest::ReadAll(f.dir.file("res.bin"));
    ASSERT_GE(res.size(), 2u);
    auto u8 = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(res.at(i))); };
    const std::size_t nsat = u8(0) | (u8(1) << 8);
    EXPECT_GT(nsat, 0u);
    std::size_t at2 = 2 + 2 * nsat;
    int blocks = 0;
    while (at2 < res.size()) {
        ASSERT_LE(at2 + 20, res.size());
        EXPECT_EQ(u8(at2) | (u8(at2 + 1) << 8) | (u8(at2 + 2) << 16) | (u8(at2 + 3) << 24), 60374u);
        const std::size_t n = u8(at2 + 16) | (u8(at2 + 17) << 8) | (u8(at2 + 18) << 16) | (u8(at2 + 19) << 24);
        EXPECT_GT(n, 0u);
        at2 += 20 + 41 * n;
        ++blocks;
    }
    EXPECT_EQ(at2, res.size());
    EXPECT_GE(blocks, 1);
}

TEST(Results, ResultFileInMissingFolderIsAnErrorFrame)
{
    const struct {
        const char* option;
        const char* what;
    } cases[] = {
        {"-cf", "CLOCK FILE"},          {"-fp", "RESIDUAL FILE"},       {"-gps", "GNUPLOT STATIC FILE"},
        {"-od", "CODE BIAS FILE"},      {"-ot", "TROPOSPHERE FILE"},
    };
    for (const auto& c : cases) {
        Files f;
        std::vector<std::string> args = StaticRun(f);
        args.push_back(std::string(c.option) + "nofolder/out.txt");
        const qtest::RunResult r = qtest::RunQuorel(args, f.dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.option;
        const std::string frame =
            std::string("\n**** Quorel: Error -> CANNOT OPEN ") + c.what + ": nofolder/out.txt ****\n     Exiting Quorel ... \n\n";
        EXPECT_TRUE(r.err.size() >= frame.size() && r.err.compare(r.err.size() - frame.size(), frame.size(), frame) == 0)
            << c.option << "\n" << r.err;
    }
}

}  // namespace
