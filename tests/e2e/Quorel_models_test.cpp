// End-to-end runs with the correction-model inputs: the files are set and
// read with their verbose lines, the models are listed in the report, and a
// code-bias file is read without changing any result.
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
