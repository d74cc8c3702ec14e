// Static report and its result files: the full report of a small filled-in
// solution, the result files, the labels and cases that change its layout,
// and the checks on the files it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "GNSS/GNSSconst.h"
#include "GNSS/gTropModel.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/ymdhms.h"
#include "QuorelTestObject.h"
#include "funkcije/KotnePretvorbe.h"
#include "src/Quorel.h"
#include "src/Quorel_PrintStatic.h"
#include "src/Quorel_ProcStatic.h"
#include "testutil.h"

namespace {

constexpr long double LAMBDA1 = 0.19029367279836487L;  // GPS L1 wavelength, m

// Packed D.MMSS number to radians.
long double Rad(long double d, long double m, long double s) { return (d + m / 60 + s / 3600) * 3.141592653589793L / 180; }

// A static solution of GPS (G05, G07) and Galileo (E12) over three epochs.
// Unknowns: 0-2 coordinates, 3 Galileo system bias, 4 C1 bias G05, 5 C1 bias
// E12 (undetermined), 6 P2 bias E12, 7-8 rover troposphere nodes (8
// undetermined), 9-11 L1 ambiguities (11 undetermined). s0apost 0.0009 m^2,
// so a cofactor q gives the sigma 0.03 sqrt(q) m.
void Fill(QuorelC& qc)
{
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    std::strcpy(h.mname[0], "BASE");
    std::strcpy(h.mname[1], "ROVR");
    std::strcpy(h.mnumber[0], "11111M001");
    std::strcpy(h.mnumber[1], "22222M002");
    d.neph = 3;
    d.epoch.Resize(3, 1);
    d.epoch(0) = mjd(60000, 0.0L);  // 2023-02-25
    d.epoch(1) = mjd(60000, 30.0L);
    d.epoch(2) = mjd(60000, 60.0L);
    d.satList.Resize(3, 1);
    d.satList(0) = 5;
    d.satList(1) = 7;
    d.satList(2) = 212;

    qc.ifEstSta = true;
    qc.isGPS = qc.isGAL = true;
    qc.ifC1 = qc.ifL1 = true;
    qc.IterDone = 3;
    qc.IterThresFin = 0.000123;
    qc.NObs = 200;
    qc.NObsG = 150;
    qc.NObsR = 0;
    qc.NObsE = 50;
    qc.NObsOutl = 4;
    qc.NObsOutlG = 3;
    qc.NObsOutlR = 0;
    qc.NObsOutlE = 1;
    qc.NUnk = 12;
    qc.NXcrd = 3;
    qc.nDTsys = 1;
    qc.NUnkDCB = 3;
    qc.nAmbL1 = 3;
    qc.nAmbL2 = 5;  // L2 not in use: counted as 0
    qc.nAmbCorrL1 = 1;
    qc.nTropoUnkR = 2;
    qc.NClk = 3;
    qc.ndcbConstr = 1;
    qc.NUnkUndef = 3;

    qc.sig0 = 0.02L;
    qc.s0apost = 0.0009L;
    qc.s0apost_C1 = 0.0625L;
    qc.s0apost_L1 = 0.000016L;
    qc.s0apost_P1 = 1.0L;  // P1 not in use: not printed

    qc.QxxAll.Resize(12, 12, 0.0L);
    const long double q[12] = {0.01L, 0.04L, 0.09L, 0.01L, 0.04L, 1.0L, 0.25L, 0.01L, 0.01L,
                               LAMBDA1 * LAMBDA1 / 9, LAMBDA1 * LAMBDA1, 1.0L};
    for (int k = 0; k < 12; ++k) qc.QxxAll(k, k) = q[k];
    qc.IsUnkOK.Resize(12, 1, true);
    qc.IsUnkOK(5) = qc.IsUnkOK(8) = qc.IsUnkOK(11) = false;

    qc.RecPos0_BASE = xyz(4194423.1234L, 1162702.5678L, 4647245.9012L);
    qc.RecPos0G_BASE = flh(Rad(46, 2, 30.12345L), Rad(14, 30, 15.5L), 300.1234L);
    qc.RecPos0_ROVER = xyz(4194426.0L, 1162702.5L, 4647250.0L);
    qc.RecPos0G_ROVER = flh(Rad(46, 2, 31), Rad(14, 30, 16), 301.0L);
    qc.Delta_RecPos0 = xyz(2.8766L, -0.0678L, 4.0988L);
    qc.RecPosCorr = xyz(0.1234L, 0.0678L, -0.0988L);
    qc.Delta_RecPosEst = xyz(3.0L, 0.0L, 4.0L);
    qc.RecPosEst = xyz(4194426.1234L, 1162702.5678L, 4647249.9012L);
    qc.RecPosEstG = flh(Rad(46, 2, 30.99L), Rad(14, 30, 16.25L), 301.1234L);
    // At latitude and longitude 0 north is Z, east is Y and up is X.
    qc.RecPosFCG_ROVER = flh(0.0L, 0.0L, 0.0L);
    qc.RecPosFCG_BASE = flh(0.0L, 0.0L, 0.0L);
    qc.RecPosCorrG = neu(-0.0988L, 0.0678L, 0.1234L);

    qc.ixDTsys[0] = qc.ixDTsys[1] = -1;
    qc.ixDTsys[2] = 3;
    qc.dtGNSS[2] = 2.99792458L;  // 0.01 microseconds

    qc.isGPSxdcb = qc.isGALxdcb = true;
    qc.isdcbC1 = qc.isdcbP2 = true;
    qc.ndcbC1 = 2;
    qc.ndcbP2 = 1;
    qc.ixdcbC1.Resize(3, 1);
    qc.ixdcbC1(0) = 4;
    qc.ixdcbC1(1) = -1;
    qc.ixdcbC1(2) = 5;
    qc.ixdcbP2.Resize(3, 1, -1L);
    qc.ixdcbP2(2) = 6;
    qc.dcbC1.Resize(3, 1, 0.0L);
    qc.dcbC1(0) = 0.1234L;
    qc.dcbC1(2) = 0.777L;
    qc.dcbP2.Resize(3, 1, 0.0L);
    qc.dcbP2(2) = -0.5L;

    qc.TropoEpoch.Resize(2, 1);
    qc.TropoEpoch(0) = mjd(60000, 0.0L);
    qc.TropoEpoch(1) = mjd(60000, 3600.0L);
    qc.xTropoR.Resize(2, 1);
    qc.xTropoR(0) = 0.1234L;
    qc.xTropoR(1) = 0.2L;
    qc.ixTropoR.Resize(2, 1);
    qc.ixTropoR(0) = 7;
    qc.ixTropoR(1) = 8;

    qc.AmbSat.Resize(3, 1);
    qc.AmbSat(0) = 5;
    qc.AmbSat(1) = 5;
    qc.AmbSat(2) = 212;
    qc.AmbIndex.Resize(3, 4);
    const long ai[3][4] = {{0, 0, 1, 2}, {2, 4, 2, 1}, {0, 0, 2, 3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) qc.AmbIndex(i, j) = ai[i][j];
    qc.xAmbL1.Resize(3, 1);
    qc.xAmbL1(0) = 10 * LAMBDA1;
    qc.xAmbL1(1) = -0.5L * LAMBDA1;
    qc.xAmbL1(2) = 3 * LAMBDA1;
    qc.ixAmbL1.Resize(3, 1);
    qc.ixAmbL1(0) = 9;
    qc.ixAmbL1(1) = 10;
    qc.ixAmbL1(2) = 11;

    qc.dtAll.Resize(3, 1);
    qc.dtAll(0) = 299.792458L;  // 1 microsecond
    qc.dtAll(1) = -29.9792458L;
    qc.dtAll(2) = 0.0L;
}

using Adjust = std::function<void(QuorelC&)>;

// Runs PrintStatic on the filled solution after adjust, then prints the
// print settings it leaves.
qtest::RunResult RunReport(const Adjust& adjust = {}, bool settings = false)
{
    return qtest::RunChild([&] {
        auto qc = std::make_unique<qtest::TestQuorel>();
        Fill(*qc);
        if (adjust) adjust(*qc);
        PrintStatic(*qc);
        if (settings)
            std::cout << "[" << mjdns::NDecSecond << " " << ymdhmsns::NDecSecond << " " << xyzns::Width << " "
                      << xyzns::NDec << " " << ((std::cout.flags() & std::ios::floatfield) == std::ios::fixed) << "]";
    });
}

std::string Line(const std::string& text, const std::string& start)
{
    const std::string::size_type a = text.find(start);
    if (a == std::string::npos) return "";
    return text.substr(a, text.find('\n', a) - a);
}

const char* const REPORT =
    "STATIC SOLUTION:\n"
    "================\n"
    "\n"
    "  # of ITERATIONS :          3       THRESHOLD:   1.23e-04\n"
    "  # of EPOCHS     :          3\n"
    "  # of OBS        :        200    G:      150    R:        0    E:       50\n"
    "  # of OUTLIERS   :          4    G:        3    R:        0    E:        1\n"
    "                          2.00%   G:     2.00%   R:     0.00%   E:     2.00\n"
    "\n"
    "  # of UNKNOWNS   :         12\n"
    "  # of CRD        :          3\n"
    "  # of SYS DT BIAS:          1\n"
    "  # of DBC BIAS   :          3\n"
    "  # of L1 AMBIG.  :          3\n"
    "  # of L2 AMBIG.  :          0\n"
    "  # of L3 AMBIG.  :          0\n"
    "  # of TRP DELAY B:          0\n"
    "  # of TRP DELAY R:          2\n"
    "  # of TRP GRD B E:          0\n"
    "  # of TRP GRD B N:          0\n"
    "  # of TRP GRD R E:          0\n"
    "  # of TRP GRD R N:          0\n"
    "  # of GNSS C. ERR:[         3]\n"
    "  # of CONSTRAINTS:          1\n"
    "  # of UNDEF UNKS :          3\n"
    "  # of REDUNDANCY :        189\n"
    "\n"
    "  REF. STD. APRIORI                              :            20.0 mm\n"
    "  REF. STD. APOSTERIORI                          :            30.0 mm\n"
    "  REF. STD. APOSTERIORI - C1                     :           250.0 mm\n"
    "  REF. STD. APOSTERIORI - L1                     :             4.0 mm\n"
    "  REFERENCE VARIANCE OF UNIT WEIGHT [GLOBAL TEST]:            2.25         [SQRT]      1.50\n"
    "\n"
    "  ECEF COORDINATES:\n"
    "  -----------------\n"
    "\n"
    "  BASE RECEIVER COORDINATES:\n"
    "  --------------------------\n"
    "\n"
    "    BASE STATION: BASE\n"
    "    ---------------------------------------------\n"
    "    X:     4194423.1234      N:    46  2 30.12345\n"
    "    Y:     1162702.5678      E:    14 30 15.50000\n"
    "    Z:     4647245.9012      U:          300.1234\n"
    "    ---------------------------------------------\n"
    "\n"
    "  BASE-ROVER BASELINE COMPONENTS:\n"
    "  -------------------------------\n"
    "\n"
    "    Estimated baseline length:         5.0000 m  +-    7.42 mm\n"
    "\n"
    "         Approximate  Correction    Estimated   Precision                        Correction   Precision\n"
    "                 [m]        [mm]          [m]        [mm]                              [mm]        [mm]\n"
    "    ---------------------------------------------------------------------------------------------------\n"
    "    DX:       2.8766      123.40       3.0000        3.00    DN: [      4.0000]      -98.80        9.00\n"
    "    DY:      -0.0678       67.80       0.0000        6.00    DE: [      0.0000]       67.80        6.00\n"
    "    DZ:       4.0988      -98.80       4.0000        9.00    DU: [      3.0000]      123.40        3.00\n"
    "    ---------------------------------------------------------------------------------------------------\n"
    "\n"
    "  ROVER ECEF COORDINATES:\n"
    "  -----------------------\n"
    "\n"
    "            Approximate  Correction       Estimated   Precision\n"
    "                    [m]        [mm]             [m]        [mm]\n"
    "    -----------------------------------------------------------\n"
    "    X:     4194426.0000      123.40    4194426.1234        3.00\n"
    "    Y:     1162702.5000       67.80    1162702.5678        6.00\n"
    "    Z:     4647250.0000      -98.80    4647249.9012        9.00\n"
    "    -----------------------------------------------------------\n"
    "\n"
    "  ROVER GEODETIC COORDINATES:\n"
    "  ---------------------------\n"
    "\n"
    "             Approximate  Correction           Estimated   Precision\n"
    "                 [dms/m]        [mm]             [dms/m]        [mm]\n"
    "    ----------------------------------------------------------------\n"
    "    N:    46  2 31.00000      -98.80      46  2 30.99000        9.00\n"
    "    E:    14 30 16.00000       67.80      14 30 16.25000        6.00\n"
    "    U:          301.0000      123.40            301.1234        3.00\n"
    "    ----------------------------------------------------------------\n"
    "\n"
    "  GNSS INTER-SYSTEM CLOCK BIASES:\n"
    "  -------------------------------\n"
    "\n"
    "    GPS-GAL:       2.9979 +-     0.0030 m   [    0.010000 +-   0.000010 mics]\n"
    "\n"
    "  GNSS SATELLITE/RECEIVER DIFFERENTIAL CODE BIASES:\n"
    "  -------------------------------------------------\n"
    "\n"
    "    DCBs:     C1:   2    P2:   1\n"
    "    PRN      C1 DCB[m +- m]      P2 DCB[m +- m]\n"
    "    -------------------------------------------\n"
    "    G05    0.1234 +- 0.0060\n"
    "    E12   -0.5000 +- 0.0150\n"
    "    -------------------------------------------\n"
    "   ADCB        C1    0.0060        P2    0.0150\n"
    "\n"
    "  PHASE AMBIGUITIES (REAL VALUES):\n"
    "  --------------------------------\n"
    "\n"
    "    Number of all ambiguities: \n"
    "    L1 ambiguities:       3      Corrected L1 ambiguities:       1\n"
    "\n"
    "    ID     PRN        START_EPOCH              END_EPOCH                     L1 AMBIGUITY[c]       #OBS/AMBIG\n"
    "   ----------------------------------------------------------------------------------------------------------\n"
    "     0     G 5    2023-02-25 00:00:00    2023-02-25 00:00:30             10.0000 +-     0.0100              2\n"
    "     1     G 5    2023-02-25 00:01:00    2023-02-25 00:01:00             -0.5000 +-     0.0300              1\n"
    "\n"
    "     2     E12    2023-02-25 00:00:00    2023-02-25 00:01:00            **** UNDETERMINED ****              0\n"
    "   ----------------------------------------------------------------------------------------------------------\n"
    "                                AVERAGE AMBIGUITY PRECISION:                            0.0200\n"
    "\n";

TEST(PrintStatic, FullReportAndResultFiles)
{
    qtest::TempDir dir;
    const std::string dcb = dir.file("est.dcb"), gp = dir.file("stat.gp"), clk = dir.file("rec.clk");
    const auto r = RunReport(
        [&](QuorelC& qc) {
            std::cout << std::left << std::scientific;  // left so by an earlier writer
            qc.verbose = true;
            qc.isOutDCBFile = qc.isGNUPlotStat = qc.isClkFile = true;
            std::strcpy(qc.estdcbfile, dcb.c_str());
            std::strcpy(qc.gnuplotStat, gp.c_str());
            std::strcpy(qc.clkfile, clk.c_str());
        },
        true);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, std::string(REPORT) + "[3 0 16 4 1]");
    EXPECT_EQ(r.err,
              "Quorel::PrintStatic(): PRINTING STATIC SOLUTION!\n"
              "Quorel::PrintStatic():         Printing STATIC COORDINATES!\n"
              "Quorel::ProcStatic(): WRITING DIFFERENCE OF RECEIVER STATIC CLOCK CORRECTIONS -> 3 EPOCHS!\n");

    EXPECT_EQ(qtest::ReadAll(dcb),
              "# DCBs:   C1  P2\n"
              "##DCBs: 3\n"
              "BASE   G05    0.1234 +- 0.0060\n"
              "BASE   E12   -0.5000 +- 0.0150\n");
    EXPECT_EQ(qtest::ReadAll(gp),
              "#   EPOCH[MJD]      NEPH      NOBS    #GPS    #GLN    #GAL NOUTLIERS   #OGPS   #OGLN   #OGAL        S0"
              "     GTEST               X               Y               Z                   Q11                   Q22"
              "                   Q33                   Q12                   Q13                   Q23   MARKER NAME\n"
              " 60000    30.0         3       200     150       0      50         4       3       0       1  0.030000"
              "    2.2500          3.0000          0.0000          4.0000     0.010000000000000     0.040000000000000"
              "     0.090000000000000     0.000000000000000     0.000000000000000     0.000000000000000   BASE   ROVR\n");
    EXPECT_EQ(qtest::ReadAll(clk),
              "CLOCK ERROR FILE:   BASE: BASE / 11111M001   ROVER: ROVR / 22222M002\n"
              "CLOCK REF. SYS. : G\n"
              " 60000     0.000    1.000000\n"
              " 60000    30.000   -0.100000\n"
              " 60000    60.000    0.000000\n");
}

TEST(PrintStatic, NothingWithoutStaticEstimation)
{
    qtest::TempDir dir;
    const auto r = RunReport([&](QuorelC& qc) {
        qc.ifEstSta = false;
        qc.verbose = true;
        qc.isOutDCBFile = qc.isGNUPlotStat = qc.isClkFile = qc.isOutTropFile = true;
        std::strcpy(qc.estdcbfile, dir.file("a").c_str());
        std::strcpy(qc.gnuplotStat, dir.file("b").c_str());
        std::strcpy(qc.clkfile, dir.file("c").c_str());
        std::strcpy(qc.esttropfile, dir.file("d").c_str());
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out + r.err, "");
    for (const char* f : {"a", "b", "c", "d"}) EXPECT_FALSE(qtest::FileExists(dir.file(f))) << f;
}

TEST(PrintStatic, SystemBiasLabels)
{
    const struct {
        bool gps, gln, gal;
        long ixGLN, ixGAL;
        const char* lines;
    } cases[] = {
        {true, false, true, -1, 3, "    GPS-GAL: "},
        {false, true, true, -1, 3, "    GLN-GAL: "},
        {true, true, true, 3, 3, "    GPS-GLN: |    GPS-GAL: "},
        {true, true, false, 3, -1, "    GPS-GLN: "},
    };
    for (const auto& c : cases) {
        const auto r = RunReport([&](QuorelC& qc) {
            qc.isGPS = c.gps;
            qc.isGLN = c.gln;
            qc.isGAL = c.gal;
            qc.ixDTsys[1] = c.ixGLN;
            qc.ixDTsys[2] = c.ixGAL;
            qc.dtGNSS[1] = qc.dtGNSS[2];
            qc.nDTsys = (c.ixGLN != -1) + (c.ixGAL != -1);
        });
        ASSERT_EQ(r.exitCode, 0) << r.out;
        std::string got;
        for (const char* lab : {"    GPS-GLN: ", "    GPS-GAL: ", "    GLN-GAL: "}) {
            const std::string l = Line(r.out, lab);
            if (l.empty()) continue;
            EXPECT_EQ(l.substr(13), "      2.9979 +-     0.0030 m   [    0.010000 +-   0.000010 mics]");
            got += (got.empty() ? "" : "|") + std::string(lab);
        }
        EXPECT_EQ(got, c.lines);
    }
    // A single-system run has no bias section.
    const auto r = RunReport([](QuorelC& qc) {
        qc.isGAL = false;
        qc.nDTsys = 0;
        qc.ixDTsys[2] = -1;
    });
    EXPECT_EQ(r.out.find("INTER-SYSTEM"), std::string::npos);
}

// No observations and a zero variance: outlier percentages 0, the GNUPlot
// row a comment, averages of no determined values 0.
TEST(PrintStatic, NoObservationsZeroVarianceNothingDetermined)
{
    qtest::TempDir dir;
    const std::string gp = dir.file("stat.gp");
    const auto r = RunReport([&](QuorelC& qc) {
        qc.NObs = qc.NObsG = qc.NObsR = qc.NObsE = 0;
        qc.s0apost = 0.0L;
        // Every unknown but the coordinates undetermined.
        qc.IsUnkOK.Resize(12, 1, false);
        qc.IsUnkOK(0) = qc.IsUnkOK(1) = qc.IsUnkOK(2) = true;
        qc.isGNUPlotStat = true;
        std::strcpy(qc.gnuplotStat, gp.c_str());
    });
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\n                          0.00%   G:     0.00%   R:     0.00%   E:     0.00\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  REFERENCE VARIANCE OF UNIT WEIGHT [GLOBAL TEST]:            0.00         [SQRT]      0.00\n"),
              std::string::npos);
    EXPECT_EQ(Line(r.out, "   ADCB"), "   ADCB        C1    0.0000        P2    0.0000");
    EXPECT_EQ(Line(r.out, "    E12"), "    E12");
    EXPECT_EQ(Line(r.out, "    G05"), "    G05");
    EXPECT_EQ(Line(r.out, "                                AVERAGE"),
              "                                AVERAGE AMBIGUITY PRECISION:                            0.0000");
    const std::string row = qtest::ReadAll(gp);
    const std::string::size_type nl = row.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(row.substr(nl + 1, 15), "# 60000    30.0");
}

// Y and Z undetermined: no estimate and no precision for them, nor for the
// length, the local components and the geodetic coordinates that are built
// from them; no result file is written, and the run then ends with a frame
// that names the coordinates and the observations used (records 0 and 2 of
// the three one-record epochs).
TEST(PrintStatic, UndeterminedRoverCoordinatesAreNotReportedAsEstimates)
{
    qtest::TempDir dir;
    const std::string dcb = dir.file("est.dcb"), gp = dir.file("stat.gp"), clk = dir.file("rec.clk");
    const qtest::RunResult r = qtest::RunChild([&] {
        auto qc = std::make_unique<qtest::TestQuorel>();
        Fill(*qc);
        qc->IsUnkOK(1) = qc->IsUnkOK(2) = false;
        qc->isOutDCBFile = qc->isGNUPlotStat = qc->isClkFile = true;
        std::strcpy(qc->estdcbfile, dcb.c_str());
        std::strcpy(qc->gnuplotStat, gp.c_str());
        std::strcpy(qc->clkfile, clk.c_str());
        qc->sdd.nsat.Resize(3, 1, static_cast<short>(1));
        qc->ifOc1.Resize(3, 1, true);
        qc->ifOc1(1) = false;
        qc->ifXc1.Resize(3, 1, false);
        PrintStatic(*qc);
        RequireRoverSolution(*qc);
    });
    const std::string und = " **** UNDETERMINED ****";
    EXPECT_EQ(Line(r.out, "    Estimated baseline length:"), "    Estimated baseline length: " + und);
    EXPECT_EQ(Line(r.out, "    DX:"), "    DX:       2.8766      123.40       3.0000        3.00    DN:" +
                                          std::string(16, ' ') + und);
    EXPECT_EQ(Line(r.out, "    DY:"), "    DY:      -0.0678" + std::string(14, ' ') + und + "    DE:" +
                                          std::string(16, ' ') + und);
    EXPECT_EQ(Line(r.out, "    DZ:"), "    DZ:       4.0988" + std::string(14, ' ') + und + "    DU:" +
                                          std::string(16, ' ') + und);
    EXPECT_EQ(Line(r.out, "    X:     4194426"), "    X:     4194426.0000      123.40    4194426.1234        3.00");
    EXPECT_EQ(Line(r.out, "    Y:     1162702.5000"), "    Y:     1162702.5000" + std::string(17, ' ') + und);
    EXPECT_EQ(Line(r.out, "    Z:     4647250.0000"), "    Z:     4647250.0000" + std::string(17, ' ') + und);
    EXPECT_EQ(Line(r.out, "    N:    46  2 31"), "    N:    46  2 31.00000" + std::string(21, ' ') + und);
    EXPECT_EQ(Line(r.out, "    E:    14 30 16"), "    E:    14 30 16.00000" + std::string(21, ' ') + und);
    EXPECT_EQ(Line(r.out, "    U:          301"), "    U:          301.0000" + std::string(21, ' ') + und);
    // What the solution has is still shown.
    EXPECT_EQ(Line(r.out, "    G05"), "    G05    0.1234 +- 0.0060");
    for (const std::string& f : {dcb, gp, clk}) EXPECT_FALSE(qtest::FileExists(f)) << f;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "\n**** Quorel: Error -> STATIC SOLUTION LEAVES THE ROVER COORDINATES [Y, Z] UNDETERMINED: 200 "
                     "OBSERVATIONS USED IN 2 OF 3 EPOCHS, MOST SATELLITES IN ONE EPOCH: 1 - NO BASELINE ESTIMATED! "
                     "****\n     Exiting Quorel ... \n\n");
}

TEST(PrintStatic, VarianceRoundedBelowZeroPrintsZero)
{
    // A type whose weighted sum came out a rounding step below 0 (noise-free
    // data, no observations of that type) prints 0.0, not NaN.
    const auto r = RunReport([](QuorelC& qc) { qc.s0apost_L1 = -1e-22L; });
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(Line(r.out, "  REF. STD. APOSTERIORI - L1"),
              "  REF. STD. APOSTERIORI - L1                     :             0.0 mm");
    EXPECT_EQ(r.out.find("nan"), std::string::npos);
}

TEST(PrintStatic, ClockReferenceSystem)
{
    const struct {
        bool gps, gln;
        const char* letter;
    } cases[] = {{true, true, "G"}, {false, true, "R"}, {false, false, "E"}};
    for (const auto& c : cases) {
        qtest::TempDir dir;
        const std::string clk = dir.file("rec.clk");
        const auto r = RunReport([&](QuorelC& qc) {
            qc.isGPS = c.gps;
            qc.isGLN = c.gln;
            qc.isClkFile = true;
            std::strcpy(qc.clkfile, clk.c_str());
        });
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(Line(qtest::ReadAll(clk), "CLOCK REF"), std::string("CLOCK REF. SYS. : ") + c.letter);
    }
}

// Epochs whose seconds round up to a full day at the printed decimals are
// written as second 0 of the next day, in the clock rows (3 decimals) and in
// the GNUPlot row's middle epoch (1 decimal).
TEST(PrintStatic, EpochsRoundedToAFullDayCarryTheDay)
{
    qtest::TempDir dir;
    const std::string clk = dir.file("rec.clk");
    const std::string gps = dir.file("stat.gps");
    const auto r = RunReport([&](QuorelC& qc) {
        qc.sdd.epoch(0) = mjd(60000, 86399.94L);
        qc.sdd.epoch(1) = mjd(60000, 86399.9996L);
        qc.sdd.epoch(2) = mjd(60000, 86399.999L);
        qc.isClkFile = true;
        std::strcpy(qc.clkfile, clk.c_str());
        qc.isGNUPlotStat = true;
        std::strcpy(qc.gnuplotStat, gps.c_str());
    });
    ASSERT_EQ(r.exitCode, 0);
    const std::string c = qtest::ReadAll(clk);
    EXPECT_NE(c.find("\n 60000 86399.940  "), std::string::npos) << c;
    EXPECT_NE(c.find("\n 60001     0.000  "), std::string::npos) << c;
    EXPECT_NE(c.find("\n 60000 86399.999  "), std::string::npos) << c;
    EXPECT_EQ(c.find("86400.000"), std::string::npos) << c;
    // Middle epoch: 86399.94 s + 0.059 s / 2 = 86399.9695 s, 86400.0 at 1 decimal.
    const std::string g = qtest::ReadAll(gps);
    EXPECT_NE(g.find("\n 60001     0.0"), std::string::npos) << g;
}

// A value as wide as its column or wider (an a-priori rover 157.8 km off,
// a precision of a diverged solution) keeps one blank before it; the other
// values keep their columns.
TEST(PrintStatic, ValuesWiderThanTheirColumnDoNotRunTogether)
{
    const auto r = RunReport([](QuorelC& qc) {
        qc.RecPos0_ROVER.x = 11027.2811L;
        qc.RecPosCorr.x = 157797.33034L;    // 157797330.34 mm: 12 characters, the whole column
        qc.RecPosEst.x = 168824.61144L;
        qc.Delta_RecPos0.x = 32768.0001L;
        qc.RecPosCorr.y = -1234567.891L;    // -1234567891.00 mm: wider than the column
    });
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.find("    X:       11027.2811 157797330.34     168824.6114        3.00\n") != std::string::npos) << r.out;
    EXPECT_TRUE(r.out.find("    Y:     1162702.5000 -1234567891.00    1162702.5678        6.00\n") != std::string::npos) << r.out;
    EXPECT_TRUE(r.out.find("    DX:   32768.0001 157797330.34       3.0000        3.00    DN: [") != std::string::npos) << r.out;
}

TEST(PrintStatic, ResultFileThatCannotBeOpenedIsAnError)
{
    qtest::TempDir dir;
    const std::string bad = dir.file("no/such/folder/out.txt");
    const struct {
        const char* what;
        Adjust set;
    } cases[] = {
        {"CODE BIAS FILE",
         [&](QuorelC& qc) {
             qc.isOutDCBFile = true;
             std::strcpy(qc.estdcbfile, bad.c_str());
         }},
        {"GNUPLOT STATIC FILE",
         [&](QuorelC& qc) {
             qc.isGNUPlotStat = true;
             std::strcpy(qc.gnuplotStat, bad.c_str());
         }},
        {"CLOCK FILE",
         [&](QuorelC& qc) {
             qc.isClkFile = true;
             std::strcpy(qc.clkfile, bad.c_str());
         }},
    };
    for (const auto& c : cases) {
        const auto r = RunReport(c.set);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_NE(r.err.find(std::string("CANNOT OPEN ") + c.what + ": " + bad), std::string::npos) << r.err;
    }
}

// Troposphere section of the rover with an undetermined zenith-delay node
// and an undetermined north gradient; the file has rows of determined nodes only.
TEST(PrintStatic, TroposphereSectionAndFile)
{
    qtest::TempDir dir;
    const std::string trp = dir.file("est.trp");
    const auto r = qtest::RunChild([&] {
        auto qc = std::make_unique<qtest::TestQuorel>();
        Fill(*qc);
        qc->ifEstTropo = qc->ifEstTropoR = qc->ifEstTropoGradR = true;
        qc->nTropoUnkGradER = qc->nTropoUnkGradNR = 1;
        qc->TropoGradEpoch.Resize(1, 1);
        qc->TropoGradEpoch(0) = mjd(60000, 0.0L);
        qc->xTropoGradER.Resize(1, 1, 0.001L);
        qc->xTropoGradNR.Resize(1, 1, 0.002L);
        qc->ixTropoGradER.Resize(1, 1, 7L);
        qc->ixTropoGradNR.Resize(1, 1, 8L);
        qc->isOutTropFile = true;
        std::strcpy(qc->esttropfile, trp.c_str());
        gTropModel model;
        gTropDelay td;
        PrintStaticTroposphere(*qc, model, td);
    });
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // The dry zenith delay comes from the troposphere model at the rover's
    // reference point and the node epoch.
    gTropModel model;
    gTropDelay td;
    model.SetPoint("ROVR");
    model.SetAtmParams(flh(0.0L, 0.0L, 0.0L));
    model.GetZenithDelay(td, flh(0.0L, 0.0L, 0.0L), mjd(60000, 0.0L));
    const long double dry = td.ZenithDelayDry();
    ASSERT_GT(dry, 2.0L);
    char node[128];
    std::snprintf(node, sizeof node, "%12.4Lf%10.4Lf%10.4Lf +-   0.0030", dry, 0.1234L, dry + 0.1234L);
    char file[128];
    std::snprintf(file, sizeof file, "%15.4Lf%10.4Lf%10.4Lf +-   0.0030", dry, 0.1234L, dry + 0.1234L);

    const std::string d72(72, '-'), d85(85, '-');
    EXPECT_EQ(r.out,
              "  SITE SPECIEFIC TROPOSPHERE PARAMETERS - ROVER STATION:\n"
              "  ------------------------------------------------------\n"
              "\n"
              "  ZENITH TROPOSPHERE DELAYS - STATION ROVR\n"
              "    Parameter type: continuous piece-wise linear function\n"
              "    Units: meters\n"
              "\n"
              "    ID              TROPO_EPOCH    DRY[MOD]  WET[EST]     TOTAL   PRECISION\n"
              "   " + d72 + "\n"
              "     0      2023-02-25 00:00:00" + node + "\n"
              "     1      2023-02-25 01:00:00            **** UNDETERMINED ****\n"
              "   " + d72 + "\n"
              "\n"
              "  TROPOSPHERE EAST AND NORTH GRADIENTS - STATION ROVR\n"
              "    Parameter type: continuous piece-wise linear function\n"
              "    Units: meters\n"
              "\n"
              "    ID         TROPO_GRAD_EPOCH          E-W GRAD   PRECISION       S-N GRAD   PRECISION\n"
              "   " + d85 + "\n"
              "     0      2023-02-25 00:00:00            0.0010 +-   0.0030     **** UNDETERMINED ****\n"
              "   " + d85 + "\n"
              "\n"
              "\n"
              "\n");
    EXPECT_EQ(qtest::ReadAll(trp),
              "# GNSS-STATION         TROPOSPHERE_EPOCH       DRY[MOD]  WET[EST]     TOTAL   PRECISION\n"
              "#" + std::string(86, '-') + "\n"
              "ROVR                 2023-02-25 00:00:00" + file + "\n");
}

// In the full report the troposphere section follows the code biases and
// precedes the ambiguities, with the run's model object.
TEST(PrintStatic, TroposphereSectionInReportOrder)
{
    const auto r = RunReport([](QuorelC& qc) { qc.ifEstTropo = qc.ifEstTropoR = true; });
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string::size_type dcb = r.out.find("   ADCB");
    const std::string::size_type trp = r.out.find("  SITE SPECIEFIC TROPOSPHERE PARAMETERS - ROVER STATION:\n");
    const std::string::size_type amb = r.out.find("  PHASE AMBIGUITIES (REAL VALUES):\n");
    ASSERT_NE(trp, std::string::npos);
    EXPECT_LT(dcb, trp);
    EXPECT_LT(trp, amb);
    EXPECT_NE(r.out.find("     1      2023-02-25 01:00:00            **** UNDETERMINED ****\n"), std::string::npos);
    EXPECT_EQ(r.out.find("BASE STATION:\n"), std::string::npos);
}

// Ambiguities in cycles use the carrier of the arc's system: GPS L1/L2,
// GLONASS L1/L2 of the slot's channel, Galileo E1/E5b.
TEST(PrintStatic, AmbiguityWavelengthsPerSystem)
{
    const auto r = RunReport([](QuorelC& qc) {
        GLONASSc::SetFrequency(-4.0L, 2);  // slot 3, channel -4
        const long double c = 299792458.0L;
        const long double lam[3][2] = {{LAMBDA1, 0.24421021342456825L},
                                       {c / (1602e6L - 4 * 562500.0L), c / (1246e6L - 4 * 437500.0L)},
                                       {LAMBDA1, 0.2483493695843067L}};
        const short sats[3] = {5, 103, 212};
        qc.ifL2 = true;
        qc.QxxAll.Resize(15, 15, 0.0L);
        qc.QxxAll(0, 0) = qc.QxxAll(1, 1) = qc.QxxAll(2, 2) = 0.01L;
        qc.IsUnkOK.Resize(15, 1, true);
        qc.xAmbL2.Resize(3, 1);
        qc.ixAmbL2.Resize(3, 1);
        for (int i = 0; i < 3; ++i) {
            qc.AmbSat(i) = sats[i];
            qc.xAmbL1(i) = 5 * lam[i][0];
            qc.xAmbL2(i) = -7 * lam[i][1];
            qc.ixAmbL1(i) = 3 + i;
            qc.ixAmbL2(i) = 6 + i;
            qc.QxxAll(3 + i, 3 + i) = lam[i][0] * lam[i][0];       // sigma 0.03 cycles
            qc.QxxAll(6 + i, 6 + i) = 4 * lam[i][1] * lam[i][1];   // sigma 0.06 cycles
        }
    });
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string cols = "              5.0000 +-     0.0300              2             -7.0000 +-     0.0600              2";
    EXPECT_EQ(Line(r.out, "     0     G 5   "), "     0     G 5    2023-02-25 00:00:00    2023-02-25 00:00:30" + cols);
    EXPECT_EQ(Line(r.out, "     1     R 3   "), "     1     R 3    2023-02-25 00:01:00    2023-02-25 00:01:00" +
                                                    std::string(cols).replace(cols.find("2"), 1, "1").replace(cols.rfind("2"), 1, "1"));
    EXPECT_EQ(Line(r.out, "     2     E12   "), "     2     E12    2023-02-25 00:00:00    2023-02-25 00:01:00" +
                                                    std::string(cols).replace(cols.find("2"), 1, "3").replace(cols.rfind("2"), 1, "3"));
    EXPECT_EQ(Line(r.out, "                                AVERAGE"),
              "                                AVERAGE AMBIGUITY PRECISION:                            0.0300"
              "                                           0.0600");
}

}  // namespace
