#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/gTM_GPT2.h"
#include "frames.h"
#include "funkcije/KotnePretvorbe.h"
#include "testutil.h"

namespace {

const char* HEADER = "%  lat    lon   p:a0    A1   B1   A2   B2  T:a0 ...\n";

// Four nodes of the public 5-degree GPT2 grid around Vienna.
const char* VIENNA_GRID =
    "%  lat    lon   p:a0    A1   B1   A2   B2  T:a0 ...\n"
    "  52.5   12.5 100913    30  -28    9  -14 283.4  -9.1 -2.9 -0.0  0.3  6.02 -2.61 -1.33  0.29  0.32  -4.6   1.0 -0.3 -0.1 -0.0   41.28    52.71 1.2352 -0.0211 -0.0108  0.0008  0.0009  0.5583 -0.0126 -0.0125  0.0040  0.0012\n"
    "  52.5   17.5 100434    46  -48   -8  -16 282.7 -10.0 -3.0  0.0  0.2  5.88 -2.85 -1.38  0.39  0.36  -4.3   1.1 -0.2 -0.2  0.1   34.11    93.18 1.2344 -0.0225 -0.0111  0.0010  0.0007  0.5578 -0.0120 -0.0115  0.0049  0.0017\n"
    "  47.5   12.5  89942  -161 -172   56   16 281.0  -8.4 -3.1  0.1  0.1  5.13 -2.91 -1.20  0.34  0.34  -6.5   0.6 -0.2  0.2 -0.1   47.30  1024.64 1.2395 -0.0209 -0.0110  0.0010  0.0008  0.5243 -0.0055 -0.0101  0.0041  0.0011\n"
    "  47.5   17.5  99762   183  -97   41   -6 284.8 -10.5 -2.7 -0.3  0.1  6.21 -3.28 -1.34  0.41  0.22  -5.4   1.6 -0.0  0.0  0.1   44.86   160.75 1.2406 -0.0219 -0.0106  0.0008  0.0005  0.5649 -0.0088 -0.0096  0.0044  0.0026\n";

// One synthetic grid line: pressure a0 = 100000 + 1000 row + 100 col Pa, so
// the station pressure in hPa (at the node's height) shows the weights;
// temperature 288.15 K, no humidity, lapse rate dT [mK/m], undulation and
// orographic height 0, ah 1.0 and aw 0.5 (x1000). extra adds columns.
std::string Node(double lat, double lon, int row, int col, double dT = 0.0, int extra = 0)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%6.1f %7.2f %d 0 0 0 0 288.15 0 0 0 0 0 0 0 0 0 %g 0 0 0 0 0 0 1.0 0 0 0 0 0.5 0 0 0 0",
                  lat, lon, 100000 + 1000 * row + 100 * col, dT);
    std::string s(buf);
    for (int k = 0; k < extra; ++k) s += " 9.99";
    return s + "\n";
}

// Global grid: latitudes 60, 0, -60 (rows 2, 1, 0), longitudes 0, 120, 240.
std::string GlobalGrid(double dT = 0.0, int extra = 0)
{
    std::string g = HEADER;
    const double lats[] = {60.0, 0.0, -60.0};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) g += Node(lats[i], 120.0 * c, 2 - i, c, dT, extra);
    return g;
}

void Load(gTM_GPT2& g, const std::string& path)
{
    g.SetFile(path.c_str());
    g.ReadFile();
}

long double PressureAt(gTM_GPT2& g, long double latDeg, long double lonDeg, long double h = 0.0L)
{
    flh pos(deg2rad(latDeg), deg2rad(lonDeg), h);
    mjd t(58000, 0.0L);
    gTropDelay td;
    g.SetAtmParams(pos);
    g.GetZenithDelay(td, pos, t);
    return g.GetPressure();
}

// GPT2 example of its authors: MJD 56141, 48.20 N, 16.37 E, 156 m gives
// p 1002.56 hPa, T 22.12 C, e 15.63 hPa, ah 0.0012647, aw 0.0005726.
TEST(gTM_GPT2, PublishedExampleOnGridExcerpt) {
    qtest::TempDir dir;
    gTM_GPT2 g;
    EXPECT_EQ(g.GetCoeffAH(), 0.0L);
    EXPECT_EQ(g.GetCoeffAW(), 0.0L);
    Load(g, dir.write("vienna.grd", VIENNA_GRID));
    EXPECT_EQ(g.nF, 2);
    EXPECT_EQ(g.nL, 2);

    flh pos(deg2rad(48.20L), deg2rad(16.37L), 156.0L);
    mjd t(56141, 0.0L);
    gTropDelay td;
    g.SetAtmParams(pos);
    g.GetZenithDelay(td, pos, t);
    EXPECT_NEAR(static_cast<double>(g.GetPressure()), 1002.56, 0.005);
    EXPECT_NEAR(static_cast<double>(g.GetTemperature()), 22.12, 0.005);
    EXPECT_NEAR(static_cast<double>(g.GetWaterVapourPressure()), 15.63, 0.005);
    EXPECT_NEAR(static_cast<double>(g.GetCoeffAH()), 0.0012647, 5e-8);
    EXPECT_NEAR(static_cast<double>(g.GetCoeffAW()), 0.0005726, 5e-8);
    // Saastamoinen on the published pressure.
    EXPECT_NEAR(static_cast<double>(td.tdry), 2.28226, 2e-5);

    // Later in the same day: the same values.
    gTropDelay td2;
    mjd t2(56141, 80000.0L);
    g.GetZenithDelay(td2, pos, t2);
    EXPECT_EQ(td2.tdry, td.tdry);
    EXPECT_EQ(td2.twet, td.twet);
    mjd t3(56300, 0.0L);
    g.GetZenithDelay(td2, pos, t3);
    EXPECT_NE(td2.tdry, td.tdry);
}

// Pressure [hPa] at the station: 1000 + 10 x (row weights) + (column weights)
// on the synthetic global grid; rows at -60, 0, 60 degrees, columns at 0, 120, 240.
TEST(gTM_GPT2, InterpolationRowsColumnsAndWrap) {
    qtest::TempDir dir;
    gTM_GPT2 g;
    Load(g, dir.write("g.grd", GlobalGrid()));
    ASSERT_EQ(g.nF, 3);
    ASSERT_EQ(g.nL, 3);
    struct Case {
        long double lat, lon, p;
        const char* what;
    };
    const Case cases[] = {
        {30, 60, 1015.5L, "inside a cell"},
        {60, 60, 1020.5L, "on the northernmost row: that row alone"},
        {80, 60, 1020.5L, "north of the grid"},
        {-70, 60, 1000.5L, "south of the grid: row 0 alone"},
        {0, 0, 1010.0L, "on a node"},
        {30, 180, 1016.5L, "between the 2nd and the last column"},
        {30, -120, 1017.0L, "on the last column (240): weight 1 for it"},
        {30, -60, 1016.0L, "west of the first column: wrapped to 300"},
        {30, -1e-9L, 1015.0L, "just west of the first column"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(PressureAt(g, c.lat, c.lon)), static_cast<double>(c.p), 1e-9) << c.what;
        EXPECT_NEAR(static_cast<double>(g.GetCoeffAH()), 0.001, 1e-15);
        EXPECT_NEAR(static_cast<double>(g.GetCoeffAW()), 0.0005, 1e-15);
        EXPECT_NEAR(static_cast<double>(g.GetTemperature()), 15.0, 1e-12);
    }
    // The station on the last column sits in the closing cell.
    PressureAt(g, 30, -120);
    EXPECT_EQ(g.IX[0][1], 2);
    EXPECT_EQ(g.IX[1][1], 0);

    // Zenith delays: no humidity, gravity factor 1 - 0.0026 cos(60 deg).
    flh pos(deg2rad(30.0L), deg2rad(60.0L), 0.0L);
    mjd t(58000, 0.0L);
    gTropDelay td;
    g.SetAtmParams(pos);
    g.GetZenithDelay(td, pos, t);
    EXPECT_NEAR(static_cast<double>(td.tdry), 2.31530339441274, 1e-12);
    EXPECT_EQ(td.twet, 0.0L);
}

TEST(gTM_GPT2, HeightReductionWithLapseRate) {
    qtest::TempDir dir;
    gTM_GPT2 g;
    Load(g, dir.write("g.grd", GlobalGrid(-6.5)));
    // 1000 m above the nodes: p0 exp(-g M / (R Tv) 1000), T 15 - 6.5 C.
    EXPECT_NEAR(static_cast<double>(PressureAt(g, 30, 60, 1000.0L)), 901.962717553368, 1e-9);
    EXPECT_NEAR(static_cast<double>(g.GetTemperature()), 8.5, 1e-12);
}

TEST(gTM_GPT2, WiderGridLinesAndInexactCoordinates) {
    qtest::TempDir dir;
    gTM_GPT2 g;
    Load(g, dir.write("wide.grd", GlobalGrid(0.0, 10)));  // 44 numbers a line
    EXPECT_NEAR(static_cast<double>(PressureAt(g, 30, 60)), 1015.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(g.GetCoeffAW()), 0.0005, 1e-15);

    // A longitude written a hair below its node still lands on that node.
    std::string grid = GlobalGrid();
    const std::string from = "  0.0  120.00 101100";
    const auto at = grid.find(from);
    ASSERT_NE(at, std::string::npos);
    grid.replace(at, from.size(), "  0.0  119.9999 101100");
    gTM_GPT2 h;
    Load(h, dir.write("inexact.grd", grid));
    EXPECT_NEAR(static_cast<double>(PressureAt(h, 0, 120)), 1011.0, 1e-9);
}

TEST(gTM_GPT2, SingleRowGrid) {
    qtest::TempDir dir;
    std::string grid = HEADER;
    for (int c = 0; c < 3; ++c) grid += Node(10.0, 120.0 * c, 0, c);
    gTM_GPT2 g;
    Load(g, dir.write("row.grd", grid));
    EXPECT_EQ(g.nF, 1);
    EXPECT_EQ(g.nL, 3);
    EXPECT_NEAR(static_cast<double>(PressureAt(g, 30, 60)), 1000.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(PressureAt(g, -45, 0)), 1000.0, 1e-9);
}

TEST(gTM_GPT2, RegionalGridUsesEdgeColumnAndWarnsOnce) {
    qtest::TempDir dir;
    const std::string path = dir.write("vienna.grd", VIENNA_GRID);
    const auto r = qtest::RunChild([&] {
        gTM_GPT2 g;
        Load(g, path);
        flh out(deg2rad(50.0L), deg2rad(30.0L), 0.0L);
        flh edge(deg2rad(50.0L), deg2rad(17.5L), 0.0L);
        mjd t(56141, 0.0L);
        gTropDelay a, b;
        g.SetAtmParams(out);
        g.GetZenithDelay(a, out, t);
        g.SetAtmParams(out);
        g.SetAtmParams(edge);  // on the edge: inside, no warning
        g.GetZenithDelay(b, edge, t);
        if (std::fabs(static_cast<double>(a.tdry - b.tdry)) > 1e-12) std::exit(3);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err,
              "\n#### Quorel: Warning -> STATION LONGITUDE OUTSIDE GPT2 GRID - USING ITS NEAREST GRID "
              "LONGITUDE! ####\n     Continuing Quorel ... \n\n");
}

// The standard error of a run on the grid body, the file named bad.grd.
std::string Corrupt(const std::string& body)
{
    qtest::TempDir dir;
    const std::string path = dir.write("bad.grd", body);
    const auto r = qtest::RunChild([&] {
        gTM_GPT2 g;
        Load(g, path);
    });
    EXPECT_EQ(r.exitCode, 1) << body;
    std::string err = r.err;
    const std::size_t at = err.find(path);
    if (at != std::string::npos) err.replace(at, path.size(), "bad.grd");
    return err;
}

// The frame of a corrupted grid: the line (from 1) that holds the fault, or
// the file alone (0).
std::string Frame(long line, const std::string& what)
{
    const std::string where = "GPT2 GRID FILE bad.grd" + (line > 0 ? ", LINE " + std::to_string(line) : std::string());
    return qtest::ErrorFrame(where + ": GRID DATA FILE FOR GPT2 TROPOSHPERE MODEL CORRUPTED (" + what + ")!");
}

TEST(gTM_GPT2, MalformedGridFiles) {
    const std::string g = GlobalGrid();
    const std::string n0 = Node(60, 0, 2, 0), n1 = Node(60, 120, 2, 1), n2 = Node(60, 240, 2, 2);
    std::string shortLine = g;
    shortLine.replace(shortLine.find(" 0.5 0 0 0 0\n", shortLine.find(" 0.5 0 0 0 0\n") + 1), 13, " 0.5 0 0 0\n");
    std::string duplicate = g;
    duplicate.replace(duplicate.find(n2), n2.size(), n1);
    // The header is line 1, data line k line k + 1; a file that ends before
    // the line it needs, or counts that do not fit, name no line.
    struct Case {
        std::string body;
        long line;
        std::string what;
    };
    const Case cases[] = {
        {"", 0, "READING HEADER"},
        {HEADER, 0, "READING 1. DATA LINE"},
        {std::string(HEADER) + n0, 0, "READING 2. DATA LINE"},
        {std::string(HEADER) + "60 x\n", 2, "READING 1. DATA LINE"},
        {std::string(HEADER) + n0 + Node(0, 120, 1, 1), 3, "LATITUDE 1 - 2"},
        {std::string(HEADER) + n1 + n0, 3, "LONGITUDE 1 <= LONGITUDE 2"},
        {g.substr(0, g.size() - Node(-60, 240, 0, 2).size()), 0, "#LONGITUDE, #LATITUDE"},
        {std::string(HEADER) + Node(-60, 0, 0, 0) + Node(-60, 120, 0, 1) + Node(0, 0, 1, 0) +
             Node(0, 120, 1, 1),
         0, "#LONGITUDE, #LATITUDE"},
        {g + "\n", 11, "READING 10. DATA LINE"},
        {shortLine, 3, "READING 2. DATA LINE"},
        {duplicate, 4, "POINT OF 3. DATA LINE TWICE IN GRID"},
    };
    for (const Case& c : cases) EXPECT_EQ(Corrupt(c.body), Frame(c.line, c.what)) << c.body;
}

// The robustness fixture (four published grid nodes) reads like the same
// excerpt in the test above, also with DOS line ends; a damaged number ends
// the run naming the file, its line and the field.
TEST(gTM_GPT2, HostileNumbersAreRefused) {
    const std::string grid = qtest::ReadAll(qtest::DataPath("robust/gpt2.grd"));
    ASSERT_FALSE(grid.empty());
    qtest::TempDir dir;
    std::string dos;
    for (char c : grid) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    flh pos(deg2rad(48.20L), deg2rad(16.37L), 156.0L);
    mjd t(56141, 0.0L);
    for (const std::string& body : {grid, dos}) {
        gTM_GPT2 g;
        Load(g, dir.write("ok.grd", body));
        gTropDelay td;
        g.SetAtmParams(pos);
        g.GetZenithDelay(td, pos, t);
        EXPECT_NEAR(static_cast<double>(g.GetPressure()), 1002.56, 0.005);
        EXPECT_NEAR(static_cast<double>(g.GetCoeffAW()), 0.0005726, 5e-8);
    }

    struct Case {
        const char* from;  // text of the fixture replaced (its first occurrence)
        const char* to;
        const char* error;  // after "GPT2 GRID FILE <path>, "
    };
    const Case cases[] = {
        {"100913", "99999999999", "LINE 2, PRESSURE A0: OUT OF RANGE [99999999999]"},
        {"100434", "1.#QNAN", "LINE 3, PRESSURE A0: NOT A NUMBER [1.#QNAN]"},
        {"0.0011\n", "abc\n", "LINE 4, AW B2: NOT A NUMBER [abc]"},
        {"283.4", "2834", "LINE 2, TEMPERATURE A0: OUT OF RANGE [2834]"},
        {"6.21", "-0.3", "LINE 5, HUMIDITY A0: OUT OF RANGE [-0.3]"},
        {"-5.4", "inf", "LINE 5, LAPSE RATE A0: NOT A NUMBER [inf]"},
        {"1024.64", "1024.64e9", "LINE 4, OROGRAPHIC HEIGHT: OUT OF RANGE [1024.64e9]"},
        {"1.2395", "12.395", "LINE 4, AH A0: OUT OF RANGE [12.395]"},
        {"  47.5   17.5", "  nan   17.5", "LINE 5, LATITUDE: NOT A NUMBER [nan]"},
        {"  52.5   17.5", "  52.5   1e300", "LINE 3, LONGITUDE: OUT OF RANGE [1e300]"},
        {"  47.5   12.5", "  47.5   12.5x", "LINE 4, LONGITUDE: NOT A NUMBER [12.5x]"},
    };
    for (const Case& c : cases) {
        std::string body = grid;
        const auto at = body.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        body.replace(at, std::string(c.from).size(), c.to);
        const std::string path = dir.write("bad.grd", body);
        const auto r = qtest::RunChild([&] {
            gTM_GPT2 g;
            Load(g, path);
        });
        EXPECT_EQ(r.exitCode, 1) << c.error;
        EXPECT_EQ(r.err, qtest::ErrorFrame("GPT2 GRID FILE " + path + ", " + c.error + "!"));
        EXPECT_EQ(r.out, "");
    }
}

TEST(gTM_GPT2, TermIndexAndUnreadGrid) {
    gpt2_grd q;
    q(4) = 2.5L;
    EXPECT_EQ(q.V[4], 2.5L);
    const auto bad = qtest::RunChild([] {
        gpt2_grd r;
        r(5) = 1.0L;
    });
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err,
              "\n**** Quorel: Error -> GRD::OPERATOR() INPUT INDEX NOT IN RAGNE! ****\n     Exiting Quorel ... \n\n");

    const auto empty = qtest::RunChild([] {
        gTM_GPT2 g;
        flh pos(0.5L, 0.5L, 0.0L);
        g.SetAtmParams(pos);
    });
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("GPT2 TROPOSPHERE MODEL GRID NOT READ!"), std::string::npos);
}

}  // namespace
