#include "GNSS/OceanTideLoading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "frames.h"
#include "testutil.h"

namespace {

const char* const kHeader =
    "$$ Ocean loading displacement\n"
    "$$\n"
    "$$ Columns designate: M2 S2 N2 K2 K1 O1 P1 Q1 MF MM SSA\n"
    "$$ END HEADER\n";

// Onsala of the HARDISP example (IERS Conventions 2010).
const char* const kOnsa =
    "$$\n"
    "  ONSA\n"
    "$$ CSR4.0_f_PP ID: 2009-06-25 17:43:21\n"
    "$$ Computed by OLMPP by H G Scherneck, Onsala Space Observatory, 2009\n"
    "$$ Onsala,                              RADI TANG  lon/lat:   11.9264   57.3958    0.00\n"
    "  .00352 .00123 .00080 .00032 .00187 .00112 .00063 .00003 .00082 .00044 .00037\n"
    "  .00144 .00035 .00035 .00008 .00053 .00049 .00018 .00009 .00012 .00005 .00006\n"
    "  .00086 .00023 .00023 .00006 .00029 .00028 .00010 .00007 .00004 .00002 .00001\n"
    "  -64.7  -52.0  -96.2  -55.2  -58.8 -151.4  -65.6 -138.1    8.4    5.2    2.1\n"
    "   85.5  114.5   56.5  113.6   99.4   19.1   94.1  -10.4 -167.4 -170.0 -177.7\n"
    "  109.5  147.0   92.7  148.8   50.5  -55.1   36.4 -170.4  -15.0    2.3    5.2\n";

const char* const kZeroData =
    "  .00000 .00000 .00000 .00000 .00000 .00000 .00000 .00000 .00000 .00000 .00000\n";

std::string ZeroBlock(const char* name) {
    std::string s = "$$\n  ";
    s += name;
    s += "\n$$ model\n$$ computed\n"
         "$$ Zero,                                lon/lat:    1.0000    2.0000    3.00\n";
    for (int k = 0; k < 6; ++k) s += kZeroData;
    return s;
}

// A block whose six data lines hold the value v everywhere (amplitudes) and
// -v (phases, read back with the sign reversed as v).
std::string ConstBlock(const char* name, const char* amp, const char* phase, int comments) {
    std::string s = std::string("$$\n  ") + name + "\n";
    for (int c = 0; c < comments; ++c) s += "$$ comment " + std::to_string(c) + "\n";
    for (int k = 0; k < 6; ++k) {
        s += " ";
        for (int i = 0; i < 11; ++i) s += k < 3 ? amp : phase;
        s += "\n";
    }
    return s;
}

// Reads a BLQ text in a child process and returns the result.
qtest::RunResult ReadInChild(const std::string& path) {
    return qtest::RunChild([&] {
        OceanTideLoading otl;
        otl.SetFile(path.c_str());
        otl.ReadFile();
    });
}

// The table against the published lines of HARDISP's ADMINT (IDD, TAMP): its
// size, the species counts and lines of each band, among them diurnal lines
// whose Doodson numbers an earlier table had shifted by one or two places.
TEST(OceanTideLoading, PublishedTidalLines) {
    OceanTideLoading otl;
    ASSERT_EQ(otlns::NPREDICTED, 342);
    int species[3] = {0, 0, 0};
    for (int j = 0; j < 342; ++j) {
        ASSERT_GE(otl.IDD[0][j], 0);
        ASSERT_LE(otl.IDD[0][j], 2);
        ++species[otl.IDD[0][j]];
        // Bands in order: semidiurnal, diurnal, long-period.
        EXPECT_EQ(otl.IDD[0][j], j < 109 ? 2 : (j < 263 ? 1 : 0)) << j;
    }
    EXPECT_EQ(species[2], 109);
    EXPECT_EQ(species[1], 154);
    EXPECT_EQ(species[0], 79);
    struct Line { int index; int idd[6]; double tamp; };
    const Line lines[] = {
        {0, {2, 0, 0, 0, 0, 0}, 0.632208},     {5, {2, 0, 0, 0, -1, 0}, -0.023589},
        {108, {2, 5, -2, -1, 1, 0}, 0.000050}, {109, {1, 1, 0, 0, 0, 0}, 0.368645},
        {110, {1, -1, 0, 0, 0, 0}, -0.262232}, {141, {1, -1, 0, 0, -2, 0}, 0.001516},
        {151, {1, 0, 2, -1, 1, 0}, 0.000865},  {262, {1, -2, 1, 0, -1, 0}, 0.000050},
        {263, {0, 2, 0, 0, 0, 0}, -0.066607},  {279, {0, 1, 0, 1, 0, 0}, 0.001883},
        {341, {0, 6, -4, 0, 0, 0}, -0.000051},
    };
    for (const Line& l : lines) {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(otl.IDD[i][l.index], l.idd[i]) << l.index << " " << i;
        EXPECT_EQ(otl.TAMP[l.index], static_cast<long double>(l.tamp)) << l.index;
    }
}

// The published test case of HARDISP (IERS): Onsala and Reykjavik, 24 hourly
// samples from 2009-06-25 00:00:00 UTC, up/south/west printed with six
// decimals; every sample within the rounding of the print.
TEST(OceanTideLoading, HardispPublishedExample) {
    OceanTideLoading otl;
    const std::string blq = qtest::DataPath("hardisp-example.blq");
    otl.SetFile(blq.c_str());
    otl.ReadFile();
    ASSERT_EQ(otl.GetNStation(), 2);
    EXPECT_STREQ(otl.OTL(0).pt, "ONSALA");
    EXPECT_STREQ(otl.OTL(1).pt, "REYKJAVIK");

    std::ifstream in(qtest::DataPath("hardisp-example-expected.txt"));
    ASSERT_TRUE(in.good());
    std::string line;
    int samples = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream is(line);
        std::string name;
        int hour = -1;
        double up = 0, south = 0, west = 0;
        ASSERT_TRUE(static_cast<bool>(is >> name >> hour >> up >> south >> west)) << line;
        otl.SetStation(name.c_str());
        ASSERT_GE(otl.ixOTide, 0) << name;
        mjd t(55007, hour * 3600);
        neu d;
        otl.GetDisplacement(t, d);
        EXPECT_NEAR(static_cast<double>(d.u), up, 0.6e-6) << name << " " << hour;
        EXPECT_NEAR(static_cast<double>(-d.n), south, 0.6e-6) << name << " " << hour;
        EXPECT_NEAR(static_cast<double>(-d.e), west, 0.6e-6) << name << " " << hour;
        ++samples;
    }
    EXPECT_EQ(samples, 48);
}

// Stored values of a block: phases negated, position in radians.
TEST(OceanTideLoading, StoredBlockValues) {
    qtest::TempDir dir;
    OceanTideLoading otl;
    const std::string p = dir.write("onsa.blq", std::string(kHeader) + kOnsa + "$$ END TABLE\n");
    otl.SetFile(p.c_str());
    otl.ReadFile();
    ASSERT_EQ(otl.GetNStation(), 1);
    EXPECT_STREQ(otl.OTL(0).pt, "ONSA");
    EXPECT_EQ(otl.OTL(0).PHS(0).u, static_cast<long double>(-(-64.7)));
    EXPECT_EQ(otl.OTL(0).AMP(4).n, static_cast<long double>(0.00029));
    EXPECT_EQ(otl.OTL(0).AMP(0).e, static_cast<long double>(0.00144));
    EXPECT_EQ(otl.OTL(0).PHS(10).e, static_cast<long double>(177.7));
    EXPECT_EQ(otl.OTL(0).PHS(8).n, static_cast<long double>(15.0));
    EXPECT_NEAR(static_cast<double>(otl.OTL(0).ptPos.l), 11.9264 * 3.141592653589793 / 180, 1e-12);
    EXPECT_NEAR(static_cast<double>(otl.OTL(0).ptPos.f), 57.3958 * 3.141592653589793 / 180, 1e-12);
}

// Frequencies of the main lines against their published speeds:
// M2 28.9841042 deg/h, K1 15.0410686 deg/h, O1 13.9430356 deg/h, Mf 1.0980331 deg/h.
TEST(OceanTideLoading, LineFrequencies) {
    OceanTideLoading otl;
    mjd t(55007, 0);
    otl.SetDoodsonPhasFreq(t);
    struct Case { int line; double degPerHour; };
    const Case cases[] = {{0, 28.9841042}, {109, 15.0410686}, {110, 13.9430356}, {263, 1.0980331}};
    for (const Case& c : cases) {
        long double f, ph;
        otl.TDFRPH(c.line, f, ph);
        EXPECT_NEAR(static_cast<double>(f * 360 / 24), c.degPerHour, 2e-6) << c.line;
        EXPECT_GE(ph, 0.0L);
        EXPECT_LT(ph, 360.0L);
    }
}

// The argument of M2 at 2009-06-25 00:00 from the IERS expressions of the
// Delaunay arguments evaluated at that instant itself: 2 tau = 2 (360 UT - D)
// with D = 297.8501954694 + 445267.1114469445 T - 0.0017696111 T^2 + ...,
// T = 3462.5 / 36525 Julian centuries, reduced to [0, 360): 303.36202 deg.
// With T taken at TT (+66.184 s) it would be 303.34334, 0.0187 deg less,
// which misses the published example by up to 1.1e-5 m.
TEST(OceanTideLoading, M2ArgumentAtTheEpoch) {
    OceanTideLoading otl;
    mjd t(55007, 0);
    otl.SetDoodsonPhasFreq(t);
    long double f, ph;
    otl.TDFRPH(0, f, ph);
    EXPECT_NEAR(static_cast<double>(ph), 303.36202, 2e-5);
}

// The admittance reproduces each constituent at its own line, and with three
// long-period points the long-period admittance is linear in frequency.
TEST(OceanTideLoading, AdmittanceInterpolation) {
    OceanTideLoading otl;
    mjd t(55007, 4245);
    otl.SetDoodsonPhasFreq(t);
    matrix<long double> ain(11, 1), pin(11, 1), a, f, p;
    for (int i = 0; i < 11; ++i) {
        ain(i) = 0.001L * (i + 1);
        pin(i) = -10.0L * i;
    }
    otl.ADMINT(t, ain, pin, a, f, p);
    ASSERT_EQ(a.NRow(), 342);
    EXPECT_EQ(otl.RF.NRow(), 11);
    // M2 (line 0, positive amplitude): amplitude and phase of the input on top
    // of the line's astronomical phase.
    long double f0, v0;
    otl.TDFRPH(0, f0, v0);
    EXPECT_NEAR(static_cast<double>(a(0)), 0.001, 1e-15);
    EXPECT_NEAR(std::remainder(static_cast<double>(p(0) - v0), 360.0), 0.0, 1e-9);
    // O1 (line 110, negative amplitude, species 1): amplitude negated, phase + 90.
    long double f1, v1;
    otl.TDFRPH(110, f1, v1);
    EXPECT_NEAR(static_cast<double>(a(110)), -0.006, 1e-15);
    EXPECT_NEAR(std::remainder(static_cast<double>(p(110) - v1 - 90 + 50), 360.0), 0.0, 1e-9);
    // Long-period: Mm (line 264) and Mf (line 263) bracket the line 065.655
    // (line 279); its admittance is on the straight line between them.
    const long double tmm = std::fabs(otl.TAMP[264]), tmf = std::fabs(otl.TAMP[263]);
    const long double remm = 0.010L * std::cos(-90 * 0.017453292519943295L) / tmm;
    const long double imm = 0.010L * std::sin(-90 * 0.017453292519943295L) / tmm;
    const long double remf = 0.009L * std::cos(-80 * 0.017453292519943295L) / tmf;
    const long double imf = 0.009L * std::sin(-80 * 0.017453292519943295L) / tmf;
    const long double w = (f(279) - f(264)) / (f(263) - f(264));
    ASSERT_GT(w, 0.0L);
    ASSERT_LT(w, 1.0L);
    const long double re = remm + w * (remf - remm), im = imm + w * (imf - imm);
    EXPECT_NEAR(static_cast<double>(a(279) / otl.TAMP[279]), static_cast<double>(std::hypot(re, im)),
                1e-12);
}

TEST(OceanTideLoading, ZeroStationAndSelection) {
    qtest::TempDir dir;
    // Empty header: its first line ends it. Two blocks named ZERO: the first
    // (all zero) is used.
    const std::string text = std::string("$$ END HEADER\n") + ZeroBlock("ZERO") + kOnsa +
                             ZeroBlock("ONSA X") +
                             std::string(kOnsa).replace(5, 4, "ZERO") + "$$ END TABLE\n";
    const std::string p = dir.write("two.blq", text);
    OceanTideLoading otl;
    otl.SetFile(p.c_str());
    otl.ReadFile();
    ASSERT_EQ(otl.GetNStation(), 4);
    EXPECT_STREQ(otl.OTL(2).pt, "ONSA X");
    EXPECT_STREQ(otl.OTL(3).pt, "ZERO");
    // The second ZERO block is named once, with the lines of both names,
    // though the station is selected at every epoch.
    const qtest::RunResult twice = qtest::RunChild([&] {
        for (int k = 0; k < 3; ++k) {
            otl.SetStation("ZERO");
            if (otl.ixOTide != 0) std::exit(3);
        }
    });
    EXPECT_EQ(twice.exitCode, 0);
    EXPECT_EQ(twice.err, qtest::WarningFrame("BLQ FILE " + p +
                                             ": STATION NAME -ZERO- LISTED ON LINES 3 AND 36 > USING THE FIRST BLOCK!"));
    otl.SetStation("ZERO");
    EXPECT_EQ(otl.ixOTide, 0);
    for (int h = 0; h < 48; h += 7) {
        mjd t(55007, h * 1800);
        neu d(1, 1, 1);
        otl.GetDisplacement(t, d);
        EXPECT_EQ(d.n, 0.0L);
        EXPECT_EQ(d.e, 0.0L);
        EXPECT_EQ(d.u, 0.0L);
    }
    // Case or blanks differing: no station, a warning (once, though the
    // station is selected at every epoch), and zero.
    for (const char* name : {"onsa", "ONSAX", "ONSA  X", " ONSA"}) {
        qtest::RunResult r = qtest::RunChild([&] {
            for (int k = 0; k < 3; ++k) {
                otl.SetStation(name);
                if (otl.ixOTide != -1) std::exit(3);
                mjd t(55007, 3600 + 30 * k);
                neu d(1, 1, 1);
                otl.GetDisplacement(t, d);
                if (d.u != 0 || d.n != 0 || d.e != 0) std::exit(4);
                otl.SetStation("ONSA X");
            }
        });
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_EQ(r.err, std::string("\n#### Quorel: Warning -> STATION NAME -") + name +
                             "- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO ZERO! ####\n"
                             "     Continuing Quorel ... \n\n")
            << name;
    }
}

// Blocks with one "$$" line more (four) and one less (two) than the service
// writes, and none at all, between blocks of the usual three (and a blank
// line between two blocks, blank and "$$" lines between a separator and its
// name, tabs around a name): every station keeps its own numbers, also the
// ones that follow the odd blocks.
TEST(OceanTideLoading, CommentLinesPerBlockVary) {
    qtest::TempDir dir;
    const std::string text = std::string(kHeader) + ConstBlock("A", " .00100", "   10.0", 3) +
                             ConstBlock("EXTRA", " .00200", "   20.0", 4) +
                             "\n" + ConstBlock("B", " .00300", "   30.0", 3) +
                             ConstBlock("MISSING", " .00400", "   40.0", 2) +
                             ConstBlock("C", " .00500", "   50.0", 3) +
                             ConstBlock("NONE", " .00600", "   60.0", 0) + "$$\n\n$$ copied from C\n" +
                             ConstBlock("\tREMARKED\t", " .00700", "   70.0", 3) + "$$ END TABLE\n";
    const std::string p = dir.write("vary.blq", text);
    OceanTideLoading otl;
    otl.SetFile(p.c_str());
    otl.ReadFile();
    ASSERT_EQ(otl.GetNStation(), 7);
    const char* names[7] = {"A", "EXTRA", "B", "MISSING", "C", "NONE", "REMARKED"};
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(names[s]);
        EXPECT_STREQ(otl.OTL(s).pt, names[s]);
        const long double amp = std::strtod((" .00" + std::to_string(s + 1) + "00").c_str(), nullptr);
        const long double phs = -10.0L * (s + 1);
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(otl.OTL(s).AMP(i).u, amp);
            EXPECT_EQ(otl.OTL(s).AMP(i).e, amp);
            EXPECT_EQ(otl.OTL(s).AMP(i).n, amp);
            EXPECT_EQ(otl.OTL(s).PHS(i).u, phs);
            EXPECT_EQ(otl.OTL(s).PHS(i).e, phs);
            EXPECT_EQ(otl.OTL(s).PHS(i).n, phs);
        }
    }
}

// Blocks after "$$ END TABLE", as in two files joined, are not read: the
// first line after it that is neither blank nor a "$$" line is named once.
TEST(OceanTideLoading, BlocksAfterTheEndOfTheTableAreNamed) {
    qtest::TempDir dir;
    const std::string path = dir.write("joined.blq", std::string(kHeader) + ZeroBlock("A") + "$$ END TABLE\n" +
                                                         kHeader + ZeroBlock("B") + "$$ END TABLE\n");
    const qtest::RunResult r = qtest::RunChild([&] {
        OceanTideLoading otl;
        otl.SetFile(path.c_str());
        otl.ReadFile();
        std::exit(otl.GetNStation() == 1 ? 0 : 5);
    });
    EXPECT_EQ(r.exitCode, 0);
    // Header 1-4, block A 5-15, END TABLE 16, header 17-20, B's separator 21, its name 22.
    EXPECT_EQ(r.err, qtest::WarningFrame("BLQ FILE " + path +
                                         ", LINE 16: THE TABLE ENDS HERE ($$ END TABLE) - LINE 22 AND ANY LINE "
                                         "AFTER IT NOT READ!"));
}

// A block that lacks its lines ends the run with the corruption frame,
// naming the file and the line where the block breaks. Lines: the header
// 1-4, the ONSA block 5-15 (its data lines 10-15), a zero block 11 lines.
TEST(OceanTideLoading, MalformedFiles) {
    qtest::TempDir dir;
    const std::string onsaBlock = kOnsa;
    // A data line of ten numbers: cut after the tenth.
    std::string ten = onsaBlock;
    ten.replace(ten.find(" .00037"), 7, "");
    // A data line cut after its fourth field.
    std::string cut = onsaBlock;
    cut.erase(cut.find(" .00053 .00049"), std::string(" .00053 .00049 .00018 .00009 .00012 .00005 .00006").size());
    // A "$$" line where the fourth data line stands.
    std::string comment = onsaBlock;
    comment.replace(comment.find("  -64.7"), 0, "$$ inside the data\n");
    // Five data lines, then the next block.
    std::string five = onsaBlock;
    five.erase(five.find("  109.5"));
    // Seven data lines: the seventh stands where the next separator belongs.
    std::string seven = onsaBlock + "  109.5  147.0   92.7  148.8   50.5  -55.1   36.4 -170.4  -15.0    2.3    5.2\n";
    // Blocks without their separator, without a name, with a blank name.
    const std::string noSeparator = onsaBlock.substr(3);
    std::string noName = onsaBlock;
    noName.erase(3, 7);
    std::string blankName = onsaBlock;
    blankName.replace(3, 6, "   ");
    struct Case { const char* file; std::string text; long line; const char* message; };
    const char* const corrupted = "OCEAN TIDE LOADING FILE CORRUPTED!";
    const Case cases[] = {
        {"empty.blq", "", -1, "OCEAN TIDE LOADING FILE CAN NOT BE READ [{}]!"},
        {"nohead.blq", "$$ header\n$$ more\n", -1, "OCEAN TIDE LOADING FILE CAN NOT BE READ [{}]!"},
        {"ten.blq", std::string(kHeader) + ten + "$$ END TABLE\n", 10, corrupted},
        {"cut.blq", std::string(kHeader) + cut + "$$ END TABLE\n", 11, corrupted},
        {"comment.blq", std::string(kHeader) + comment + "$$ END TABLE\n", 13, corrupted},
        {"five.blq", std::string(kHeader) + five + ZeroBlock("NEXT") + "$$ END TABLE\n", 15, corrupted},
        {"seven.blq", std::string(kHeader) + seven + ZeroBlock("NEXT") + "$$ END TABLE\n", 16, corrupted},
        {"nosep.blq", std::string(kHeader) + ZeroBlock("A") + noSeparator + "$$ END TABLE\n", 16, corrupted},
        // Without a name, the first data line stands where the name belongs
        // (blank and "$$" lines before the name are passed over).
        {"noname.blq", std::string(kHeader) + noName + "$$ END TABLE\n", 9, corrupted},
        {"blankname.blq", std::string(kHeader) + blankName + "$$ END TABLE\n", 10, corrupted},
        {"good.blq", std::string(kHeader) + onsaBlock + ZeroBlock("A") + "$$ END TABLE\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(c.file, c.text);
        const qtest::RunResult r = ReadInChild(path);
        if (c.message == nullptr) {
            EXPECT_EQ(r.exitCode, 0) << c.file << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << c.file;
        // line -1: a file that can't be read, named by its own frame
        const std::string where = c.line < 0 ? "" : "BLQ FILE " + path + ", LINE " + std::to_string(c.line) + ": ";
        std::string message = c.message;
        if (message.find("{}") != std::string::npos) message.replace(message.find("{}"), 2, path);
        const std::string frame = qtest::ErrorFrame(where + message);
        ASSERT_GE(r.err.size(), frame.size()) << c.file;
        EXPECT_EQ(r.err.substr(r.err.size() - frame.size()), frame) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
    }
    // A file that does not exist.
    const qtest::RunResult r = ReadInChild(dir.file("none.blq"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, qtest::ErrorFrame("OCEAN TIDE LOADING FILE CAN NOT BE READ [" + dir.file("none.blq") + "]!"));
}

// A block cut short at the end of the file: warned in the counting pass,
// then the reading pass ends the run naming the file (no line holds it).
TEST(OceanTideLoading, TruncatedBlock) {
    qtest::TempDir dir;
    std::string cut = std::string(kHeader) + kOnsa;
    cut += "$$\n  CUT\n$$ a\n$$ b\n$$ c\n";
    cut += kZeroData;
    const std::string path = dir.write("cut.blq", cut);
    const qtest::RunResult r = ReadInChild(path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, qtest::WarningFrame("PROBLEM READING BLQ FILE: STATION NUMBER   2 []!") +
                         qtest::ErrorFrame("BLQ FILE " + path + ": OCEAN TIDE LOADING FILE CORRUPTED!"));
}

// Values outside their limits or not numbers filling their 7-column field
// end the run naming the file, the line and the field.
TEST(OceanTideLoading, HostileValues) {
    qtest::TempDir dir;
    struct Case {
        const char* from;  // text of the ONSA block to replace
        const char* to;
        int line;          // line number of the file
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        // Two amplitudes run together: 1.00123 m in the second field.
        {"  .00352 .00123", "  .003521.00123", 10, "UP AMPLITUDE S2", "OUT OF RANGE [1.00123]"},
        {" .00187", " 2.5000", 10, "UP AMPLITUDE K1", "OUT OF RANGE [2.5000]"},
        {" .00029", "-.00029", 12, "SOUTH AMPLITUDE K1", "OUT OF RANGE [-.00029]"},
        {" .00049", "    nan", 11, "WEST AMPLITUDE O1", "NOT A NUMBER [nan]"},
        {" .00082", " .0O082", 10, "UP AMPLITUDE MF", "NOT A NUMBER [.0O082]"},
        {"   19.1", "  1e999", 14, "WEST PHASE O1", "OUT OF RANGE [1e999]"},
        {"  -64.7", " -364.7", 13, "UP PHASE M2", "OUT OF RANGE [-364.7]"},
        {"  -96.2", " 1-96.2", 13, "UP PHASE N2", "NOT A NUMBER [1-96.2]"},
        {"  -15.0", "    abc", 15, "SOUTH PHASE MF", "NOT A NUMBER [abc]"},
        {"   57.3958", "  957.3958", 9, "LATITUDE", "OUT OF RANGE [957.3958]"},
        {"   11.9264", "       inf", 9, "LONGITUDE", "NOT A NUMBER [inf]"},
    };
    for (const Case& c : cases) {
        std::string block = kOnsa;
        const std::size_t at = block.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        block.replace(at, std::string(c.from).size(), c.to);
        const std::string p = dir.write("bad.blq", std::string(kHeader) + block + "$$ END TABLE\n");
        const qtest::RunResult r = ReadInChild(p);
        EXPECT_EQ(r.exitCode, 1) << c.to;
        EXPECT_EQ(r.err, qtest::ErrorFrame("BLQ FILE " + p + ", LINE " + std::to_string(c.line) + ", " +
                                           c.field + ": " + c.problem + "!"))
            << c.to;
        EXPECT_EQ(r.out, "") << c.to;
    }
}

// The small valid file that the robustness test mutates, with CRLF line
// ends too: both stations read with their numbers.
TEST(OceanTideLoading, RobustFixtureReads) {
    const std::string text = qtest::ReadAll(qtest::DataPath("robust/blq.blq"));
    ASSERT_FALSE(text.empty());
    std::string crlf;
    for (char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    qtest::TempDir dir;
    for (const std::string& p : {qtest::DataPath("robust/blq.blq"), dir.write("crlf.blq", crlf)}) {
        OceanTideLoading otl;
        otl.SetFile(p.c_str());
        otl.ReadFile();
        ASSERT_EQ(otl.GetNStation(), 2) << p;
        EXPECT_STREQ(otl.OTL(0).pt, "EQU0");
        EXPECT_STREQ(otl.OTL(1).pt, "EQU1");
        EXPECT_EQ(otl.OTL(1).AMP(0).u, static_cast<long double>(0.02359));
        EXPECT_EQ(otl.OTL(1).PHS(10).n, static_cast<long double>(-179.7));
    }
}

TEST(OceanTideLoading, BlockOutput) {
    otlData d;
    std::snprintf(d.pt, sizeof d.pt, "%s", "ONSA");
    d.AMP(0) = neu(0.00086L, 0.00144L, 0.00352L);  // south, west, up
    d.PHS(0) = neu(-109.5L, -85.5L, 64.7L);
    std::ostringstream os;
    os << d;
    const std::string s = os.str();
    EXPECT_EQ(s.substr(0, 9), "$$\n  ONSA");
    EXPECT_NE(s.find("RADI TANG  lon/lat:"), std::string::npos);
    EXPECT_NE(s.find("\n  .00352 .00000"), std::string::npos);
    EXPECT_NE(s.find("\n  -64.7    0.0"), std::string::npos);
    EXPECT_NE(s.find("\n  109.5"), std::string::npos);
}

}  // namespace
