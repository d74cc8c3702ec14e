#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "GNSS/gTropModel.h"
#include "funkcije/KotnePretvorbe.h"
#include "testutil.h"

namespace {

std::string Warn(const std::string& text)
{
    return "\n#### Quorel: Warning -> " + text + " ####\n     Continuing Quorel ... \n\n";
}

TEST(gTropModel, NamesOfEveryCode) {
    const char* models[] = {"Saastamoinen", "Hopfield", "GPT", "GPT2", "VIENNA"};
    const char* mapps[] = {"Niell", "Chao", "Davis", "Marini", "UNB3", "VMF1", "GPT2"};
    gTropModel tm;
    char buf[42];
    for (short c = 0; c < 5; ++c) {
        tm.TropM = c;
        tm.GetTropModel(buf);
        EXPECT_STREQ(buf, models[c]);
    }
    for (short c = 0; c < 7; ++c) {
        tm.MappF = c;
        tm.GetTropMappF(buf);
        EXPECT_STREQ(buf, mapps[c]);
    }
    tm.TropM = -1;
    tm.MappF = 7;
    tm.GetTropModel(buf);
    EXPECT_STREQ(buf, " *** No troposphere model used");
    tm.GetTropMappF(buf);
    EXPECT_STREQ(buf, " *** No troposphere mapping function used");
    EXPECT_EQ(std::strlen(gTropModel::TropMappFName(-1)), 41u);
    EXPECT_STREQ(gTropModel::TropModelName(gTMns::VMF1TM), "VIENNA");

    // A short buffer gets a cut, terminated name and nothing beyond it.
    char small[10];
    std::memset(small, 'x', sizeof small);
    tm.GetTropMappF(small, 8);
    EXPECT_STREQ(small, " *** No");
    EXPECT_EQ(small[8], 'x');
}

TEST(gTropModel, SelectionWarningsAndDefaults) {
    gTropModel tm;
    EXPECT_EQ(tm.TropM, gTMns::SAASTAMOINEN);
    EXPECT_EQ(tm.MappF, gTMns::NIELL);
    EXPECT_EQ(tm.IntT, gTMns::LINEAR);
    const auto r = qtest::RunChild([] {
        gTropModel t;
        t.SetTropModel(4);
        t.SetMappFunction(6);
        t.SetInterpType(1);
        if (t.TropM != 4 || t.MappF != 6 || t.IntT != 1) std::exit(3);
        t.SetTropModel(-1);
        t.SetMappFunction(7);
        t.SetInterpType(2);
        if (t.TropM != 0 || t.MappF != 0 || t.IntT != 0) std::exit(4);
        t.TropM = 9;
        t.MappF = -3;
        flh pos(0.5L, 0.5L, 100.0L);
        t.SetAtmParams(pos);
        gTropDelay td;
        mjd e(58000, 0.0L);
        t.GetZenithDelay(td, pos, e);
        t.GetMappFunction(td, pos, e, 0.5L);
        if (td.tdry != 0.0L || td.mfdry != 1.0L) std::exit(5);  // unknown codes leave td alone
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, Warn("TROPOSPHERE MODEL NOT SET CORRECTLY - USING DEFAULT: SAASTAMOINEN!") +
                         Warn("TROPOSPHERE MAPPING FUNCTION NOT SET CORRECTLY - USING DEFAULT: NIELL!") +
                         Warn("INTERPOLATION ALGORITHM OF VMF1 DATA NOT SET CORRECTLY - USING DEFAULT: LINEAR!") +
                         Warn("TROPOSHPERE MODEL NOT SELECTED!") +
                         Warn("TROPOSHPERE MAPPING FUNCTION NOT SELECTED!"));
}

// Each code reaches its own model or mapping function.
TEST(gTropModel, DispatchTable) {
    flh pos(deg2rad(46.0L), deg2rad(14.5L), 300.0L);
    mjd e(58000, 3600.0L);
    const long double E = deg2rad(12.0L);

    gTropDelay ref[3];
    gTM_Saastamoinen s;
    s.SetAtmParams(pos);
    s.GetZenithDelay(ref[0]);
    gTM_Hopfield h;
    h.SetAtmParams(pos);
    h.GetZenithDelay(ref[1], pos);
    gTM_GPT g;
    g.SetAtmParams(pos);
    g.GetZenithDelay(ref[2], pos, e);
    for (short c = 0; c < 3; ++c) {
        gTropModel tm;
        tm.SetTropModel(c);
        gTropDelay td;
        tm.SetAtmParams(pos);
        tm.GetZenithDelay(td, pos, e);
        EXPECT_EQ(td.tdry, ref[c].tdry) << c;
        EXPECT_EQ(td.twet, ref[c].twet) << c;
    }
    EXPECT_NE(ref[0].tdry, ref[1].tdry);
    EXPECT_NE(ref[0].tdry, ref[2].tdry);

    gTropDelay mref[5];
    gMF_Niell n;
    n.SetAtmParams(pos);
    n.GetMappFunction(mref[0], pos, e, E);
    gMF_Chao().GetMappFunction(mref[1], E);
    gMF_Davis().GetMappFunction(mref[2], E);
    gMF_Marini m;
    m.SetAtmParams(pos);
    m.GetMappFunction(mref[3], E);
    gMF_UNB3 u;
    u.SetAtmParams(pos);
    u.GetMappFunction(mref[4], E);
    for (short c = 0; c < 5; ++c) {
        gTropModel tm;
        tm.SetMappFunction(c);
        gTropDelay td;
        tm.SetAtmParams(pos);
        tm.GetMappFunction(td, pos, e, E);
        EXPECT_EQ(td.mfdry, mref[c].mfdry) << c;
        EXPECT_EQ(td.mfwet, mref[c].mfwet) << c;
        if (c > 0) {
            EXPECT_NE(td.mfdry, mref[0].mfdry) << c;
        }
    }

    // Model 0 with the GPT2 mapping function: the VMF1 formula with ah = aw = 0.
    gTropModel tm;
    tm.SetMappFunction(gTMns::GPT2MF);
    flh sea(deg2rad(46.0L), 0.0L, 0.0L);
    gTropDelay td;
    tm.SetAtmParams(sea);
    tm.GetZenithDelay(td, sea, e);
    tm.GetMappFunction(td, sea, e, E);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0 / std::sin(static_cast<double>(E)), 1e-14);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0 / std::sin(static_cast<double>(E)), 1e-14);
}

TEST(gTropModel, ProductFileGoesToTheSelectedObjects) {
    qtest::TempDir dir;
    const std::string site = dir.write("site.vmf",
                                       "WTZR zh 1 55055 0 2.3\nWTZR zw 1 55055 0 0.1\n"
                                       "WTZR ah 1 55055 0 0.00127683\nWTZR aw 1 55055 0 0.00060955\n");
    gTropModel tm;
    tm.SetTropModel(gTMns::VMF1TM);
    tm.SetMappFunction(gTMns::VMF1);
    tm.SetFile(site.c_str());
    EXPECT_EQ(std::string(tm.tVmf1.file), site);
    EXPECT_EQ(std::string(tm.mVmf1.file), site);
    EXPECT_EQ(std::string(tm.tGPT2.file), "");
    tm.ReadFile();
    tm.SetPoint("WTZR");
    flh pos(0.6708665767L, 0.0L, 824.17L);
    mjd e(55055, 0.0L);
    gTropDelay td;
    tm.SetAtmParams(pos);
    tm.GetZenithDelay(td, pos, e);
    tm.GetMappFunction(td, pos, e, 1.5707963267948966L - 1.278564131L);
    EXPECT_NEAR(static_cast<double>(td.tdry), 2.3, 1e-15);
    EXPECT_NEAR(static_cast<double>(td.twet), 0.1, 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 3.425088087972572, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 3.448299714692572, 1e-12);

    gTropModel g2;
    g2.SetTropModel(gTMns::GPT2);
    g2.SetMappFunction(gTMns::VMF1);
    g2.SetFile("x.grd");
    EXPECT_EQ(std::string(g2.tGPT2.file), "x.grd");
    EXPECT_EQ(std::string(g2.mVmf1.file), "x.grd");
    EXPECT_EQ(std::string(g2.tVmf1.file), "");
}

TEST(gTropModel, Gpt2WithGridAndWithout) {
    // With a grid, mapping function 6 uses the coefficients of the last
    // GPT2 zenith delay.
    qtest::TempDir dir;
    std::string grid = "% header\n";
    for (double lat : {60.0, 0.0})
        for (double lon : {0.0, 180.0})
            grid += std::to_string(lat) + " " + std::to_string(lon) +
                    " 101325 0 0 0 0 288.15 0 0 0 0 5 0 0 0 0 -6.5 0 0 0 0 0 0 1.25 0 0 0 0 0.6 0 0 0 0\n";
    const std::string path = dir.write("g.grd", grid);
    gTropModel tm;
    tm.SetTropModel(gTMns::GPT2);
    tm.SetMappFunction(gTMns::GPT2MF);
    tm.SetFile(path.c_str());
    tm.ReadFile();
    flh pos(deg2rad(30.0L), deg2rad(20.0L), 0.0L);
    mjd e(58000, 0.0L);
    gTropDelay td, ref;
    tm.SetAtmParams(pos);
    tm.GetZenithDelay(td, pos, e);
    tm.GetMappFunction(td, pos, e, 0.4L);
    EXPECT_NEAR(static_cast<double>(tm.tGPT2.GetCoeffAH()), 0.00125, 1e-15);
    gMF_VMF1 m;
    m.vmf1_ht(0.00125L, 0.0006L, e, pos, 0.4L, ref);
    EXPECT_NEAR(static_cast<double>(td.mfdry), static_cast<double>(ref.mfdry), 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfwet), static_cast<double>(ref.mfwet), 1e-15);
    EXPECT_NEAR(static_cast<double>(td.tdry), 0.002277 * 1013.25 / (1 - 0.0026 * 0.5), 1e-12);

    // Without a grid: Saastamoinen and Niell, with warnings, once.
    const auto r = qtest::RunChild([] {
        gTropModel t;
        t.SetTropModel(gTMns::GPT2);
        t.SetMappFunction(gTMns::GPT2MF);
        flh p(deg2rad(45.0L), 0.0L, 0.0L);
        mjd ep(58000, 0.0L);
        gTropDelay a;
        t.SetAtmParams(p);
        t.GetZenithDelay(a, p, ep);
        t.SetAtmParams(p);
        if (t.TropM != gTMns::SAASTAMOINEN || t.MappF != gTMns::NIELL) std::exit(3);
        if (std::fabs(static_cast<double>(a.tdry) - 2.30717025) > 1e-12) std::exit(4);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, Warn("GPT2 TROPOSPHERE MODEL FILE NOT READ!") +
                         Warn("TROPOSPHERE MODEL SET TO DEFAULT - SAASTAMOINEN!") +
                         Warn("TROPOSPHERE MAPPING FUNCTION SET TO DEFAULT - NIELL!"));
}

}  // namespace
