#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "GNSS/IONEX.h"
#include "frames.h"
#include "testutil.h"

namespace {

std::string L(const std::string& content, const std::string& label) {
    std::string s = content;
    s.resize(60, ' ');
    return s + label + "\n";
}

// Raw map value (0.1 TECU) of a 3 x 3 grid (latitudes 10, 0, -10; longitudes
// -10, 0, 10): linear in latitude and longitude, map 1 (one hour later) 60
// higher and with a ridge of 20 along longitude 0.
int Raw(int map, int lat, int lon) {
    return map == 0 ? 100 + 2 * lat + lon : 160 + 2 * lat + lon + (lon == 0 ? 20 : 0);
}

std::string Map(const char* kind, int e, bool rms) {
    char b[128];
    std::string s = L("     " + std::to_string(e + 1), std::string("START OF ") + kind + " MAP");
    s += L(e == 0 ? "  2010    12     4     0     0     0" : "  2010    12     4     1     0     0",
           "EPOCH OF CURRENT MAP");
    for (int lat = 10; lat >= -10; lat -= 10) {
        std::snprintf(b, sizeof b, "  %6.1f%6.1f%6.1f%6.1f%6.1f", lat * 1.0, -10.0, 10.0, 10.0, 450.0);
        s += L(b, "LAT/LON1/LON2/DLON/H");
        std::string row;
        for (int lon = -10; lon <= 10; lon += 10) {
            std::snprintf(b, sizeof b, "%5d", rms ? 20 : Raw(e, lat, lon));
            row += b;
        }
        s += row + "\n";
    }
    return s + L("     " + std::to_string(e + 1), std::string("END OF ") + kind + " MAP");
}

std::string Header() {
    return L("     1.0            IONOSPHERE MAPS     GNSS", "IONEX VERSION / TYPE") +
           L("TESTPROG            TESTLAB             04-DEC-10 23:12UT", "PGM / RUN BY / DATE") +
           L("Two maps on a small grid", "DESCRIPTION") +
           L("  2010    12     4     0     0     0", "EPOCH OF FIRST MAP") +
           L("  2010    12     4     1     0     0", "EPOCH OF LAST MAP") + L("  3600", "INTERVAL") +
           L("     2", "# OF MAPS IN FILE") + L("  COSZ", "MAPPING FUNCTION") +
           L("    10.0", "ELEVATION CUTOFF") + L("  6371.0", "BASE RADIUS") +
           L("     2", "MAP DIMENSION") + L("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT") +
           L("    10.0 -10.0 -10.0", "LAT1 / LAT2 / DLAT") +
           L("   -10.0  10.0  10.0", "LON1 / LON2 / DLON") + L("TEST", "SOMETHING ODD") +
           L("DIFFERENTIAL CODE BIASES", "START OF AUX DATA") +
           L("   G01     2.005     0.231", "PRN / BIAS / RMS") +
           L("   R05    -3.307     0.018", "PRN / BIAS / RMS") +
           L("   E11     1.500     0.100", "PRN / BIAS / RMS") +
           L("   C07     9.999     0.100", "PRN / BIAS / RMS") +
           L("   G  ALGO 40104M002     1.234     0.050", "STATION / BIAS / RMS") +
           L("DIFFERENTIAL CODE BIASES", "END OF AUX DATA") + L("", "END OF HEADER");
}

std::string File(bool withRms = true) {
    std::string s = Header() + Map("TEC", 0, false) + Map("TEC", 1, false);
    if (withRms) s += Map("RMS", 0, true) + Map("RMS", 1, true);
    return s + L("", "END OF FILE");
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

struct Ionex {
    IONEXHeader h;
    IONEXData d{h};
    IONEX x{h, d};
    explicit Ionex(const std::string& path) {
        x.SetFile(path.c_str());
        x.ReadFile();
    }
    long double Tecu(long double secd, long double lat, long double lon, int type = ionexns::PROC2,
                     int tecv = 0) {
        const long double el = 90;
        return x.CalcIonDelay(secd, lat, lon, el, ionexns::TEC, type, tecv);
    }
};

class IONEXTest : public ::testing::Test {
protected:
    qtest::TempDir dir;
    std::string Write(const std::string& text) { return dir.write("igsg3380.10i", text); }
};

TEST_F(IONEXTest, HeaderAndCodeBiases) {
    auto r = qtest::RunChild([&] {
        Ionex io(Write(File()));
        std::printf("%s|%s|%s|%s|%d|%d|%d|%d|%d\n", io.h.type, io.h.pgm, io.h.runby, io.h.MapFun,
                    io.h.nSat, io.h.nStats, io.h.exponent, io.h.interval, io.h.nMaps);
        std::printf("%ld %ld %ld %ld\n", io.d.neph, io.d.nhgt, io.d.nlat, io.d.nlon);
        std::printf("%.3e %.3e %.3e %.3e %.3e\n", io.x.GetDCB(static_cast<unsigned short>(1)),
                    io.x.GetDCB(static_cast<short>(105)), io.x.GetDCB(static_cast<short>(211)),
                    io.h.SatDCB(0, 1), io.x.GetDCB(static_cast<short>(7)));
        std::printf("%d\n", io.h.Sat(3));  // unknown system letter: no satellite
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              "IONOSPHERE MAPS|TESTPROG|TESTLAB|COSZ|4|1|-1|3600|2\n"
              "2 1 3 3\n"
              "2.005e-09 -3.307e-09 1.500e-09 2.310e-10 0.000e+00\n"
              "0\n");
    EXPECT_EQ(r.err,
              "\n#### IONEXHeader: Warning -> SOMETHING ODD -> UNKNOWN HEADER LABEL ####\n"
              "     Continuing IONEXHeader ... \n\n");
}

TEST_F(IONEXTest, InterpolationInSpaceAndTime) {
    Ionex io(Write(File()));
    // Map 0: (100 + 2 lat + lon) / 10; map 1: (160 + 2 lat + lon (+20 at lon 0)) / 10.
    struct Case { long double secd, lat, lon, tecu; const char* what; };
    const Case cases[] = {
        {0, 0, 0, 10.0L, "node at the first epoch"},
        {1800, 5, 5, 15.0L, "mid-cell, mid-time: (115 + 185) / 2"},
        {3600, 0, 0, 18.0L, "last map, dsec 1"},
        {0, 0, -10, 9.0L, "first longitude"},
        {0, 0, 10, 11.0L, "last longitude"},
        {0, 10, 0, 12.0L, "northern edge row"},
        {0, 15, 0, 13.0L, "half a step north of the edge: dbeta 1.5"},
        {0, -10, 0, 8.0L, "southern edge row"},
        {-1800, 0, 0, 6.0L, "half an interval before the first map: 1.5 * 100 - 0.5 * 180"},
        {5400, 0, -10, 18.0L, "half an interval after the last map: -0.5 * 90 + 1.5 * 150"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(io.Tecu(c.secd, c.lat, c.lon)), static_cast<double>(c.tecu), 1e-12)
            << c.what;
    // Nearest grid value: map 0, row 0, longitude 10.
    EXPECT_NEAR(static_cast<double>(io.Tecu(1000, 4, 6, ionexns::PROC1)), 11.0, 1e-12);
    // Rotated maps: map 0 at longitude 3.75, map 1 at -11.25, weights 0.75 and 0.25.
    EXPECT_NEAR(static_cast<double>(io.Tecu(900, 0, 0, ionexns::PROC3)), 11.4375, 1e-12);
    EXPECT_NEAR(static_cast<double>(io.Tecu(900, 0, 0, ionexns::PROC2)), 12.0, 1e-12);
    // RMS maps.
    EXPECT_NEAR(static_cast<double>(io.Tecu(1800, 5, 5, ionexns::PROC2, 1)), 2.0, 1e-12);
}

TEST_F(IONEXTest, SlantDelayInMetres) {
    Ionex io(Write(File()));
    int type = ionexns::PROC2;
    const long double secd = 0, lat = 0, lon = 0, zenith = 90, el30 = 30;
    // 10 TECU at the zenith.
    EXPECT_NEAR(static_cast<double>(io.x.CalcIonDelay(secd, lat, lon, zenith, ionexns::DIST, type, 0)),
                1.623724475119947, 1e-14);
    // Elevation 30: 1 / cos(asin(6371 / 6821 sin 60)) = 1.70080129992796.
    EXPECT_NEAR(static_cast<double>(io.x.CalcIonDelay(secd, lat, lon, el30, ionexns::DIST, type, 0)),
                2.7616326980088512, 1e-12);
}

TEST_F(IONEXTest, InvalidTypeWarnsAndUsesRotatedMaps) {
    const std::string path = Write(File());
    auto r = qtest::RunChild([&] {
        Ionex io(path);
        int type = 7;
        const long double secd = 900, lat = 0, lon = 0, el = 90;
        const long double v = io.x.CalcIonDelay(secd, lat, lon, el, ionexns::TEC, type, 0);
        std::printf("%d %.4f\n", type, static_cast<double>(v));
    });
    EXPECT_EQ(r.out, "2 11.4375\n");
    EXPECT_EQ(r.err,
              "\n#### IONEXHeader: Warning -> SOMETHING ODD -> UNKNOWN HEADER LABEL ####\n"
              "     Continuing IONEXHeader ... \n\n"
              "\n#### Quorel: Warning -> IONEX DELAY TYPE INCORRECT - USING TYPE 3! ####\n"
              "     Continuing Quorel ... \n\n");
}

TEST_F(IONEXTest, DelayOutsideTheMaps) {
    const std::string path = Write(File());
    struct Case { long double secd, lat, lon; const char* text; };
    const Case cases[] = {
        {-7200, 0, 0, "SECONDS OF DAY FOR IONOSPHERE DELAY INPROPER [iT1<-1]!"},
        {7200, 0, 0, "SECONDS OF DAY FOR IONOSPHERE DELAY INPROPER [iT1]!"},
        {0, -31, 0, "LATITUDE FOR IONOSPHERE DELAY INPROPER [iB1<-1]!"},
        {0, 20, 0, "LATITUDE FOR IONOSPHERE DELAY INPROPER [iB1]!"},
        {0, 0, 25, "LONGITUDE FOR IONOSPHERE DELAY INPROPER [iL1]!"},
        {0, 0, 15, "LONGITUDE FOR IONOSPHERE DELAY INPROPER [iL2]!"},
    };
    for (const Case& c : cases) {
        auto r = qtest::RunChild([&] {
            Ionex io(path);
            io.Tecu(c.secd, c.lat, c.lon);
        });
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame("IONEX FILE " + path + ": " + c.text))) << r.err;
    }
}

TEST_F(IONEXTest, NotAvailableValueIsNeverInterpolated) {
    // Map 0, latitude 10, longitude 10 not available.
    const std::string text = Replace(File(), "  120  130\n", "  120 9999\n");
    const std::string path = Write(text);
    Ionex io(path);
    EXPECT_NEAR(static_cast<double>(io.Tecu(0, 0, 0)), 10.0, 1e-12);  // weight 0 on that cell
    EXPECT_NEAR(static_cast<double>(io.Tecu(3600, 5, 5)), 18.5, 1e-12);  // map 1 only
    auto r = qtest::RunChild([&] { Ionex(path).Tecu(0, 5, 5); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("IONEX MAP VALUE NOT AVAILABLE (9999) AT EPOCH 2010-12-04 00:00:00, LATITUDE 10, "
                         "LONGITUDE 10!"),
              std::string::npos)
        << r.err;
}

TEST_F(IONEXTest, FileWithoutRmsMapsOrCodeBiasBlock) {
    std::string text = File(false);
    const std::size_t a = text.find(L("DIFFERENTIAL CODE BIASES", "START OF AUX DATA"));
    const std::size_t b = text.find(L("", "END OF HEADER"));
    text.erase(a, b - a);
    const std::string path = Write(text);
    auto r = qtest::RunChild([&] {
        Ionex io(path);
        std::printf("%d %.1f\n", io.h.Sat.NRow(), static_cast<double>(io.Tecu(1800, 5, 5)));
        io.Tecu(0, 0, 0, ionexns::PROC2, 1);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "0 15.0\n");
    EXPECT_NE(r.err.find("IONEX MAP VALUE NOT AVAILABLE (9999) AT EPOCH 2010-12-04 00:00:00"), std::string::npos);
}

// The frame names the file and the line that holds the fault (0: the file
// as a whole). Lines of File(): the header 1-23, then 9 lines a map: TEC
// maps 24-32 and 33-41, RMS maps 42-50 and 51-59.
TEST_F(IONEXTest, MalformedFilesEndWithErrorFrameNamingFileAndLine) {
    const std::string good = File();
    struct Case { std::string text; long line; const char* error; };
    const Case cases[] = {
        {Replace(good, L("  3600", "INTERVAL"), L("     0", "INTERVAL")), 0,
         "IONEX MAP INTERVAL MUST BE POSITIVE [INTERVAL: 0]!"},
        {Replace(good, L("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT"), ""), 0,
         "IONEX LAYER HEIGHT MUST BE POSITIVE [HGT1 / HGT2 / DHGT]!"},
        {Replace(good, L("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT"), L("     0.0   0.0   0.0", "HGT1 / HGT2 / DHGT")),
         0, "IONEX LAYER HEIGHT MUST BE POSITIVE [HGT1 / HGT2 / DHGT]!"},
        {Replace(good, L("     2", "# OF MAPS IN FILE"), L("     1", "# OF MAPS IN FILE")), 0,
         "NEEDS AT LEAST TWO MAPS [# OF MAPS IN FILE: 1]!"},
        {Replace(good, L("     2", "# OF MAPS IN FILE"), L("     3", "# OF MAPS IN FILE")), 42,
         "\"START OF TEC MAP\" EXPECTED FOR TEC MAP 3!"},
        {good.substr(0, good.find("  170  200  190\n") + 10), 0, "ENDS WITHIN TEC MAP 2 ROW 10!"},
        {Replace(good, "  120  130\n", "  120  13x\n"), 27, "WRONG MAP VALUE IN TEC MAP 1 ROW 10!"},
        {Replace(good, "  120  130\n", "  120\n"), 28, "WRONG MAP VALUE IN TEC MAP 1 ROW 10!"},
        {Replace(good, "  120  130\n", "  120  130  140\n"), 27, "TOO MANY MAP VALUES IN TEC MAP 1 ROW 10!"},
        {Replace(good, "    10.0 -10.0  10.0  10.0 450.0", "     5.0 -10.0  10.0  10.0 450.0"), 26,
         "LATITUDE 5 WHERE 10 EXPECTED IN TEC MAP 1!"},
        {Replace(good, "    10.0 -10.0 -10.0", "   -10.0  10.0  10.0"), 0,
         "IONEX LATITUDE STEP MUST BE NEGATIVE (FIRST LATITUDE NORTH OF THE LAST) [DLAT: 10]!"},
        {Replace(good, "   -10.0  10.0  10.0", "   -10.0  10.0   0.0"), 0, "IONEX LONGITUDE STEP IS ZERO!"},
        {Replace(good, L("  2010    12     4     1     0     0", "EPOCH OF CURRENT MAP"),
                 L("  2010    12     4     2     0     0", "EPOCH OF CURRENT MAP")),
         34, "EPOCH OF TEC MAP 2 (2010-12-04 02:00:00) NOT AT THE MAP INTERVAL!"},
        {Header() + Map("TEC", 0, false) + Map("TEC", 1, false) + Map("RMS", 1, true) + Map("RMS", 1, true), 43,
         "EPOCH OF RMS MAP 1 (2010-12-04 01:00:00) DIFFERS FROM ITS TEC MAP!"},
        {Replace(good, "IONOSPHERE MAPS     GNSS", "OBSERVATION DATA    GNSS"), 1,
         "FILE VERSION IS NOT \"IONOSPHERE MAPS\"!!"},
        {Replace(good, "IONEX VERSION / TYPE", "SOMETHING ELSE      "), 0, "FILE VERSION IS NOT \"IONOSPHERE MAPS\"!!"},
        {good.substr(0, good.find("END OF HEADER") - 60), 0, "ENDS BEFORE \"END OF HEADER\"!!"},
        {Replace(good, L("     2", "END OF TEC MAP"), L("     2", "END OF RMS MAP")), 41,
         "\"END OF TEC MAP\" EXPECTED FOR TEC MAP 2!"},
        {Header() + Map("TEC", 0, false) + Map("TEC", 1, false) + "\n" + Map("TEC", 1, false), 43,
         "MORE TEC MAPS THAN \"# OF MAPS IN FILE\"!"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.text);
        auto r = qtest::RunChild([&] { Ionex io(path); });
        EXPECT_EQ(r.exitCode, 1) << c.error;
        const std::string where = "IONEX FILE " + path + (c.line > 0 ? ", LINE " + std::to_string(c.line) : "");
        EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame(where + ": " + c.error))) << c.error << "\n" << r.err;
    }
    auto missing = qtest::RunChild([&] { Ionex io(dir.file("none.10i")); });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("IONEX file can not be opened [" + dir.file("none.10i") + "]!!!"),
              std::string::npos);
}

// A header whose grid (2 maps x 17501 rows x 563 longitudes, 630 MB of TEC
// and RMS values) the file does not fill ends the run where the maps fall
// short, before the grids are sized: in 512 MB of address space too, and
// never with the grid's own frame on the standard output.
TEST_F(IONEXTest, GridThatTheFileDoesNotFillIsRefusedBeforeItIsSized) {
    std::string text = Replace(File(), "    10.0 -10.0 -10.0", "    87.5 -87.5 -0.01");
    text = Replace(text, "   -10.0  10.0  10.0", "  -180.0 180.0  0.64");
    const std::string path = Write(text);
    auto r = qtest::RunChild([&] {
        if (!qtest::kAddressSanitizer) {  // it reserves more address space than any such limit
            const rlimit lim{std::size_t{512} << 20, std::size_t{512} << 20};
            setrlimit(RLIMIT_AS, &lim);
        }
        Ionex io(path);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(qtest::EndsWith(
        r.err, qtest::ErrorFrame("IONEX FILE " + path + ", LINE 26: LATITUDE 10 WHERE 87.5 EXPECTED IN TEC MAP 1!")))
        << r.err;
}

// Damaged values: each number fills its field and lies within its limits;
// the frame names the file, the line and the field.
TEST_F(IONEXTest, DamagedValuesEndWithFrameNamingLineAndField) {
    const std::string good = File();
    struct Case { std::string from, to; long line; std::string error; };
    const Case cases[] = {
        // The month of the first map left blank.
        {"  2010    12     4     0     0     0                        EPOCH OF FIRST MAP",
         "  2010          4     0     0     0                        EPOCH OF FIRST MAP", 4,
         "EPOCH OF FIRST MAP MONTH: NOT A NUMBER []"},
        {"  2010    12     4     1     0     0                        EPOCH OF LAST MAP",
         "  2010     2    30     1     0     0                        EPOCH OF LAST MAP", 5,
         "EPOCH OF LAST MAP DAY: OUT OF RANGE [30]"},
        {"  2010    12     4     1     0     0                        EPOCH OF LAST MAP",
         "  2010    12     4    24     0     0                        EPOCH OF LAST MAP", 5,
         "EPOCH OF LAST MAP HOUR: OUT OF RANGE [24]"},
        {"  3600      ", " -3600      ", 6, "INTERVAL: OUT OF RANGE [-3600]"},
        {"     2      ", "     2x     ", 7, "# OF MAPS IN FILE: NOT A NUMBER [2x]"},
        {"    10.0  ", "   1.#QNAN", 9, "ELEVATION CUTOFF: NOT A NUMBER [1.#QNAN]"},
        {"  6371.0", "637100.0", 10, "BASE RADIUS: OUT OF RANGE [637100.0]"},
        {"   450.0 450.0   0.0", "   4.5e9 450.0   0.0", 12, "HGT1: OUT OF RANGE [4.5e9]"},
        {"    10.0 -10.0 -10.0", "    10.0 -1O.0 -10.0", 13, "LAT2: NOT A NUMBER [-1O.0]"},
        {"   -10.0  10.0  10.0", "   -10.0  10.0   inf", 14, "DLON: NOT A NUMBER [inf]"},
        {"   G01     2.005     0.231", "   G01  2000.005     0.231", 17, "BIAS: OUT OF RANGE [2000.005]"},
        {"   R05    -3.307     0.018", "   R05    -3.307    -0.018", 18, "RMS: OUT OF RANGE [-0.018]"},
        {"   E11     1.500     0.100", "   E1x     1.500     0.100", 19, "PRN: NOT A NUMBER [1x]"},
        {"  2010    12     4     0     0     0                        EPOCH OF CURRENT MAP",
         "  2010    13     4     0     0     0                        EPOCH OF CURRENT MAP", 25,
         "EPOCH OF TEC MAP 1 MONTH: OUT OF RANGE [13]"},
        {"  110  120  130\n", "  110  120 99999\n", 27, "TEC MAP 1 ROW 10 VALUE 3: OUT OF RANGE [99999]"},
        {"  110  120  130\n", "  110 -1200  130\n", 27, "TEC MAP 1 ROW 10 VALUE 2: OUT OF RANGE [-1200]"},
        {"     0.0 -10.0  10.0  10.0 450.0", "     O.0 -10.0  10.0  10.0 450.0", 28,
         "TEC MAP 1 ROW 0 LAT: NOT A NUMBER [O.0]"},
        {"   20   20   20\n", "   20   -1   20\n", 45, "RMS MAP 1 ROW 10 VALUE 2: OUT OF RANGE [-1]"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(Replace(good, c.from, c.to));
        auto r = qtest::RunChild([&] { Ionex io(path); });
        EXPECT_EQ(r.exitCode, 1) << c.error;
        EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame("IONEX FILE " + path + ", LINE " +
                                                             std::to_string(c.line) + ", " + c.error + "!")))
            << c.error << "\n" << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(IONEXTest, DosLineEndsAndStationsWestOfTheGrid) {
    std::string dos;
    for (char c : File()) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Ionex unix(Write(File()));
    const std::string path = dir.write("dos.10i", dos);
    Ionex io(path);
    EXPECT_EQ(io.h.headLines, 23);
    EXPECT_EQ(io.Tecu(1800, 5, 5), unix.Tecu(1800, 5, 5));
    EXPECT_EQ(io.Tecu(1800, 5, 5, ionexns::PROC2, 1), unix.Tecu(1800, 5, 5, ionexns::PROC2, 1));
    // Less than one step west of the first longitude extrapolates; a full
    // step or more ends with the delay's own frame, not the grid's.
    EXPECT_NEAR(static_cast<double>(io.Tecu(0, 0, -15)), 8.5, 1e-12);
    auto r = qtest::RunChild([&] { io.Tecu(0, 0, -21); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, qtest::ErrorFrame("IONEX FILE " + path + ": LONGITUDE FOR IONOSPHERE DELAY INPROPER [iL1<0]!"));
}

// The small valid file that the robustness test mutates: 3 hourly maps from
// 11:00, raw TEC 250 + 40 e + 3 lat + 2 lon (0.1 TECU), RMS 15 + e + |lat| / 5.
TEST(IONEXRobustFixture, Reads) {
    Ionex io(qtest::DataPath("robust/ionex.inx"));
    EXPECT_EQ(io.h.headLines, 27);
    EXPECT_EQ(io.d.nlat, 5);
    EXPECT_EQ(io.d.nlon, 5);
    EXPECT_NEAR(io.h.GetDCB(12), 1.976e-9, 1e-21);
    EXPECT_NEAR(static_cast<double>(io.Tecu(43200, 0, 0)), 29.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(io.Tecu(41400, 2.5, 2.5)), (26.25 + 30.25) / 2, 1e-12);
    EXPECT_NEAR(static_cast<double>(io.Tecu(39600, 10, 0, ionexns::PROC2, 1)), 1.7, 1e-12);
}

}  // namespace
