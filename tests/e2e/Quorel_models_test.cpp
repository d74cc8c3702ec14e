// End-to-end runs with the correction-model inputs: the files are set and
// read with their verbose lines, the models are listed in the report, and a
// code-bias file is read without changing any result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "tests/src/ModelFilesFixture.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::Contains;

struct Inputs {
    qtest::TempDir dir;
    std::string sd = dir.write("base_rover.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string nav = dir.write("brdc0650.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    std::string erp = dir.write("igs.erp", modelfix::ErpText());
    // Coefficients for the base EQU0 only.
    std::string blq = [this] {
        std::string b = modelfix::BlqText();
        b.replace(b.find("  BASE"), 6, "  EQU0");
        return dir.write("ocean.blq", b);
    }();
    std::string klob = dir.write("brdc.24n", modelfix::KlobucharText());
    std::string dcb = dir.write("P1P22403.DCB", modelfix::MonthlyDcbText());
};

TEST(Models, TidesTroposphereAndIonosphereInputs)
{
    Inputs in;
    const qtest::RunResult r = qtest::RunQuorel({"-v", "-r" + in.sd, "-eg" + in.nav, "-csG", "-cxGPS", "-st",
                                                 "-eo" + in.erp, "-bq" + in.blq, "-ik" + in.klob, "-tmSAAST,NIELL",
                                                 "-lC1", "-xSTA"},
                                                in.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string s = "Quorel::SetFiles():         ", rd = "Quorel::ReadFiles():        ";
    EXPECT_TRUE(Contains(r.err, "Quorel::GetFiles():         Estimation of DCB biases: GPS\n"));
    EXPECT_TRUE(Contains(r.err, s + "setting GPS NAVIGATION file!\n" + s + "setting EARTH ROTATION PARAMETERS file!\n" +
                                    s + "setting OCEAN LOADING TIDE file!\n" + s +
                                    "setting TROPOSPHERE model and mapping function: 0/0\n" +
                                    "Quorel::ReadFiles(): READING INPUT DATA FILES!\n"))
        << r.err;
    EXPECT_TRUE(Contains(r.err, rd + "reading GPS NAVIGATION file - 6 records\n" + rd +
                                    "reading EARTH ROTATION PARAMETERS file - 3 epochs \n" + rd +
                                    "reading OCEAN LOADING TIDE file - 1 stations \n" + rd +
                                    "reading KLOBUCHAR ionosphere file\n" + rd + "reading KLOBUCHAR ionosphere file\n"))
        << r.err;
    // The rover is not in the BLQ file: one warning, though it is looked up
    // at each of the three epochs.
    EXPECT_EQ(qtest::CountOf(r.err, "STATION NAME -EQU1- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO ZERO!"),
              1u);
    EXPECT_EQ(qtest::CountOf(r.err, "Warning"), 1u) << r.err;
    EXPECT_TRUE(Contains(r.out, "MODELING GNSS BIASES:\n=====================\n\n  Solid Earth tide\n  Pole tide\n"
                                "  Ocean tide loading\n  Relativistic path range effect\n"
                                "  Troposphere modelling/estimation\n  Ionosphere modelling\n"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "STATIC SOLUTION:"));
}

// Earth rotation parameters ending two days before the data, a Ferwin
// record two hours before them, and a BLQ file without either station:
// each model is asked at every epoch (the tides for both stations), and
// each warning is said once, with the first epoch it concerns where its
// text names nothing else.
TEST(Models, InputsNotCoveringTheDataWarnOnce)
{
    Inputs in;
    std::string erp = modelfix::ErpText();
    for (const char* day : {"60373.50", "60374.50", "60375.50"}) {
        std::string early = day;
        early[4] = static_cast<char>(early[4] - 3);
        erp.replace(erp.find(day), early.size(), early);
    }
    std::string ferwin = modelfix::FerwinText();
    ferwin.replace(ferwin.find("43200.0"), 7, "36000.0");
    std::string blq = modelfix::BlqText();
    blq.replace(blq.find("  BASE"), 6, "  EQU9");
    const qtest::RunResult r =
        qtest::RunQuorel({"-r" + in.sd, "-eg" + in.nav, "-csG", "-cxGPS", "-eo" + in.dir.write("early.erp", erp),
                          "-bq" + in.dir.write("other.blq", blq), "-im" + in.dir.write("early.ion", ferwin), "-lC1",
                          "-xSTA"},
                         in.dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string at = " [2024-03-05 12:00:00.0]";
    EXPECT_EQ(r.err,
              qtest::WarningFrame("IONO INDEX SET TO LAST (neph-1) - INPUT EPOCH LATER THAN LAST IONO EPOCH "
                                  "(>INTERVAL+900s)" +
                                  at) +
                  qtest::WarningFrame("ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>1day)" + at) +
                  qtest::WarningFrame("STATION NAME -EQU0- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO "
                                      "ZERO!") +
                  qtest::WarningFrame("STATION NAME -EQU1- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO "
                                      "ZERO!"));
    EXPECT_TRUE(Contains(r.out, "STATIC SOLUTION:"));
}

// A model word the options don't know: the default model is chosen, with
// one warning, before the settings report, which names it; the run is that
// of the default named on the command line.
TEST(Models, DefaultTroposphereModelIsNamedInTheReport)
{
    Inputs in;
    const std::vector<std::string> args = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-lC1", "-xSTA"};
    std::vector<std::string> unknown = args, named = args;
    unknown.push_back("-tmFOO,NIELL");
    named.push_back("-tmSAAST,NIELL");
    const qtest::RunResult a = qtest::RunQuorel(unknown, in.dir.path());
    const qtest::RunResult b = qtest::RunQuorel(named, in.dir.path());
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.err, qtest::WarningFrame("TROPOSPHERE MODEL NOT SET CORRECTLY - USING DEFAULT: SAASTAMOINEN!"));
    EXPECT_TRUE(Contains(a.out, "     Troposphere model                : Saastamoinen\n"
                                "     Troposphere mapping function     : Niell\n"))
        << a.out;
    const std::string mark = "PROGRAM SETTINGS AND INPUT PARAMETERS:";
    ASSERT_TRUE(Contains(a.out, mark));
    EXPECT_EQ(a.out.substr(a.out.find(mark)), b.out.substr(b.out.find(mark)));
}

TEST(Models, CodeBiasFileIsReadAndChangesNoResult)
{
    Inputs in;
    const std::vector<std::string> args = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-cxGPS", "-st", "-lC1", "-xSTA"};
    std::vector<std::string> withDcb = args;
    withDcb.push_back("-cb1" + in.dcb);
    withDcb.push_back("-v");
    const qtest::RunResult a = qtest::RunQuorel(args, in.dir.path());
    const qtest::RunResult b = qtest::RunQuorel(withDcb, in.dir.path());
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_TRUE(Contains(b.err, "Quorel::ReadFiles():        reading P1P2 DCB file!\n"));
    EXPECT_TRUE(Contains(b.out, "  Differential code bias file (P1P2)  : " + in.dcb + "\n"));
    // Everything from the pre-processing on is the same.
    const std::string mark = "PREPROCESSING OF PHASE/CODE GNSS DATA:";
    ASSERT_TRUE(Contains(a.out, mark));
    ASSERT_TRUE(Contains(b.out, mark));
    EXPECT_EQ(a.out.substr(a.out.find(mark)), b.out.substr(b.out.find(mark)));
}

// A record of a VMF1 site file: point, label and (day, seconds, value)
// triples.
std::string Series(const std::string& point, const std::string& label,
                   const std::vector<std::tuple<int, int, double>>& values)
{
    std::string r = point + " " + label + " " + std::to_string(values.size());
    char t[64];
    for (const auto& v : values) {
        std::snprintf(t, sizeof t, " %d %d %.5f", std::get<0>(v), std::get<1>(v), std::get<2>(v));
        r += t;
    }
    return r + "\n";
}

// Plausible values of each label over the observation day and the next.
std::string Series(const std::string& point, const std::string& label)
{
    const double v = label == "zh" ? 2.30 : label == "zw" ? 0.15 : label == "ah" ? 0.00122 : 0.00055;
    return Series(point, label, {{60374, 0, v}, {60375, 0, v}});
}

// A site file that gives a series the run evaluates to one station only is
// refused before any estimate, naming the station without it; the wet delay
// that -ti estimates is not evaluated. A file that lists both stations runs
// silently; one that lists neither warns per point, as without a site file,
// and the VIENNA model then gives no delays.
TEST(Models, Vmf1SiteFileMustServeBothStationsOrNeither)
{
    Inputs in;
    const std::vector<std::string> common = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-lC1", "-xSTA,KIN"};
    auto run = [&](const std::string& site, std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.push_back("-g2" + in.dir.write("site.vmf", site));
        args.insert(args.end(), extra.begin(), extra.end());
        return qtest::RunQuorel(args, in.dir.path());
    };
    const std::string path = in.dir.path() + "/site.vmf";
    const std::string all = Series("EQU0", "zh") + Series("EQU0", "zw") + Series("EQU0", "ah") +
                            Series("EQU0", "aw") + Series("EQU1", "zh") + Series("EQU1", "zw") +
                            Series("EQU1", "ah") + Series("EQU1", "aw");
    auto without = [&all](const std::string& record) {
        std::string s = all;
        s.erase(s.find(record), s.find('\n', s.find(record)) + 1 - s.find(record));
        return s;
    };
    const std::string why = ": A SERIES OF ONE STATION ALONE WOULD ENTER THE SINGLE DIFFERENCES WHOLE - GIVE EACH "
                            "SERIES FOR BOTH STATIONS OR NEITHER!";
    const struct {
        const char* name;
        std::string site;
        std::vector<std::string> options;
        std::string missing;  // empty: the run goes on
    } cases[] = {
        {"rover without zh", without("EQU1 zh"), {"-tmVIENNA,NIELL"},
         "ZENITH HYDROSTATIC DELAYS (zh) FOR POINT EQU1 NOT IN VMF1 SITE FILE " + path + ", WHICH GIVES THEM FOR "
         "POINT EQU0"},
        {"base without zw", without("EQU0 zw"), {"-tmVIENNA,NIELL"},
         "ZENITH WET DELAYS (zw) FOR POINT EQU0 NOT IN VMF1 SITE FILE " + path + ", WHICH GIVES THEM FOR POINT "
         "EQU1"},
        {"base without zw, wet delays estimated", without("EQU0 zw"), {"-tmVIENNA,NIELL", "-ti00:30:00"}, ""},
        {"rover without ah", without("EQU1 ah"), {"-tmSAAST,VMF1"},
         "HYDROSTATIC COEFFICIENTS (ah) FOR POINT EQU1 NOT IN VMF1 SITE FILE " + path + ", WHICH GIVES THEM FOR "
         "POINT EQU0"},
        {"rover without aw, wet delays estimated", without("EQU1 aw"), {"-tmSAAST,VMF1", "-ti00:30:00"},
         "WET COEFFICIENTS (aw) FOR POINT EQU1 NOT IN VMF1 SITE FILE " + path + ", WHICH GIVES THEM FOR POINT "
         "EQU0"},
        {"the rover only", Series("EQU1", "zh") + Series("EQU1", "zw") + Series("EQU1", "ah") + Series("EQU1", "aw"),
         {"-tmVIENNA,VMF1"},
         "ZENITH HYDROSTATIC DELAYS (zh), ZENITH WET DELAYS (zw), HYDROSTATIC COEFFICIENTS (ah) AND WET "
         "COEFFICIENTS (aw) FOR POINT EQU0 NOT IN VMF1 SITE FILE " + path + ", WHICH GIVES THEM FOR POINT EQU1"},
        {"the rover's mapping series only, with Saastamoinen delays", Series("EQU0", "zh") + Series("EQU1", "ah") +
         Series("EQU1", "aw"), {"-tmSAAST,VMF1"},
         "HYDROSTATIC COEFFICIENTS (ah) AND WET COEFFICIENTS (aw) FOR POINT EQU0 NOT IN VMF1 SITE FILE " + path +
         ", WHICH GIVES THEM FOR POINT EQU1"},
        {"both stations", all, {"-tmVIENNA,VMF1"}, ""},
    };
    for (const auto& c : cases) {
        const qtest::RunResult r = run(c.site, c.options);
        if (c.missing.empty()) {
            EXPECT_EQ(r.exitCode, 0) << c.name << r.err;
            EXPECT_EQ(r.err.find("Error"), std::string::npos) << c.name << r.err;
            EXPECT_TRUE(Contains(r.out, "KINEMATIC")) << c.name;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame(c.missing + why))) << c.name << r.err;
        EXPECT_EQ(qtest::CountOf(r.err, "Error"), 1u) << c.name;
        // Refused while reading: no estimate, no result file.
        EXPECT_FALSE(Contains(r.out, "PREPROCESSING")) << c.name;
    }

    // Neither station: today's per-point warnings, and no VIENNA delays at
    // either station, as without a model.
    const qtest::RunResult neither = run(Series("OTHR", "zh") + Series("OTHR", "zw"), {"-tmVIENNA,NIELL"});
    ASSERT_EQ(neither.exitCode, 0) << neither.err;
    EXPECT_EQ(neither.err, qtest::WarningFrame("ZENITH HYDROSTATIC DELAYS FOR POINT EQU0 NOT IN FILE " + path) +
                               qtest::WarningFrame("ZENITH WETT DELAYS FOR POINT EQU0 NOT IN FILE " + path) +
                               qtest::WarningFrame("ZENITH HYDROSTATIC DELAYS FOR POINT EQU1 NOT IN FILE " + path) +
                               qtest::WarningFrame("ZENITH WETT DELAYS FOR POINT EQU1 NOT IN FILE " + path));
    const qtest::RunResult none = qtest::RunQuorel(common, in.dir.path());
    const std::string mark = "GNSS SINGLE DIFFERENCES PROCESSING RESULTS:";
    ASSERT_TRUE(Contains(neither.out, mark));
    ASSERT_TRUE(Contains(none.out, mark));
    EXPECT_EQ(neither.out.substr(neither.out.find(mark)), none.out.substr(none.out.find(mark)));
}

// A VMF1 series that ends, or begins, more than its own spacing from an
// observation epoch is warned of once per point and series, naming its span
// and the first such epoch (the data: 2024-03-05 12:00:00 to 12:01:00); a
// daily file of 00, 06, 12 and 18 h values, and a series whose spacing just
// reaches the first epoch, are silent for it.
TEST(Models, Vmf1SeriesThatDoesNotCoverTheRunIsWarnedOf)
{
    Inputs in;
    const int day = 60374;
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, double>> rover;  // the rover's zh series
        std::string warning;                              // empty: silent
    } cases[] = {
        {"daily", {{day, 0, 2.30}, {day, 21600, 2.31}, {day, 43200, 2.32}, {day, 64800, 2.31}}, ""},
        {"a month before", {{day - 30, 0, 2.25}, {day - 29, 0, 2.25}},
         "2024-02-04 00:00:00.0 TO 2024-02-05 00:00:00.0: EPOCHS MORE THAN ITS SPACING OUTSIDE IT TAKE ITS END "
         "VALUE! [2024-03-05 12:00:00.0]"},
        {"00 and 06 h: the first epoch at the spacing, the second beyond", {{day, 0, 2.30}, {day, 21600, 2.30}},
         "2024-03-05 00:00:00.0 TO 2024-03-05 06:00:00.0: EPOCHS MORE THAN ITS SPACING OUTSIDE IT TAKE ITS END "
         "VALUE! [2024-03-05 12:00:30.0]"},
        {"the next day", {{day + 1, 0, 2.30}, {day + 1, 21600, 2.30}},
         "2024-03-06 00:00:00.0 TO 2024-03-06 06:00:00.0: EPOCHS MORE THAN ITS SPACING OUTSIDE IT TAKE ITS END "
         "VALUE! [2024-03-05 12:00:00.0]"},
    };
    const std::string site = in.dir.path() + "/site.vmf";
    for (const auto& c : cases) {
        const std::string text = Series("EQU0", "zh") + Series("EQU0", "zw") + Series("EQU1", "zh", c.rover) +
                                 Series("EQU1", "zw");
        in.dir.write("site.vmf", text);
        const qtest::RunResult r = qtest::RunQuorel(
            {"-r" + in.sd, "-eg" + in.nav, "-csG", "-lC1", "-xSTA", "-g2" + site, "-tmVIENNA,NIELL"}, in.dir.path());
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
        EXPECT_EQ(r.err, c.warning.empty() ? ""
                                           : qtest::WarningFrame("ZENITH HYDROSTATIC DELAYS (zh) FOR POINT EQU1 IN "
                                                                 "VMF1 SITE FILE " + site + " SPAN " + c.warning))
            << c.name;
    }
}

}  // namespace
