// End-to-end runs of the built program: usage text, option parsing, console
// redirection and the option checks, each with its exact frames.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"
#include "tests/src/ModelFilesFixture.h"

namespace {

using qtest::RunQuorel;
using qtest::RunResult;

using qtest::Contains;
using qtest::EndsWith;
using qtest::ErrorFrame;
using qtest::Lines;
using qtest::WarningFrame;

const std::string kStartBanner =
    "\nQuorel: ***** GNSS CODE/PHASE SINGLE DIFFERENCES POSITIONING - STARTING APPLICATION *****\n";
const std::string kEndLines = "Quorel: ***** SUCCESFULLY ENDING PROGRAM *****!\n\n\n";
const std::string kSubTitleRow(110, '=');
const std::string kTitleRow(110, '_');  // first row of the title block

// Directory with a readable single-differences file (GPS only) and GPS and
// GLONASS navigation files.
struct Inputs {
    qtest::TempDir dir;
    std::string sd = dir.write("base_rover.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string nav = dir.write("brdc1200.12n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    std::string glnNav = dir.write("brdc1200.12g", qtest::ReadAll(qtest::DataPath("inputs_glonass.24g")));
    std::string any = dir.write("any.txt", "content\n");
    std::string missing = dir.file("missing.txt");
};

TEST(Usage, NoArgumentsGivesTheUsageTextOnTheErrorStream)
{
    const RunResult r = RunQuorel({});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");

    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_EQ(lines.size(), 109u);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 109);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], std::string(74, '='));
    EXPECT_EQ(lines[2], "PROGRAM: Quorel.exe");
    EXPECT_EQ(lines[33], "-ac            Podaja datoteko s pribliznimi koordinatami tocke ");
    EXPECT_EQ(lines[83], std::string(15, ' '));
    EXPECT_EQ(lines[103], "-v             T.i. \"verbose mode\" - podrobnejsi izpis postopka ");
    EXPECT_EQ(lines[106], "-help          Izpise datoteko s pomocjo na ekran (to vsebino).");
    EXPECT_TRUE(EndsWith(r.err, "(to vsebino).\n\n\n"));

    // The letters c-caron (0xE8) and z-caron (0x9E) of code page 1250.
    EXPECT_EQ(lines[12], "Program deluje tako, da se ga kli\xE8" "e iz ukazne vrstice DOS-a s podanimi");
    EXPECT_EQ(lines[13], "parametri. V izogib klicanju programa iz DOS-a je mo\x9E" "no napisati datoteko");
    EXPECT_EQ(lines[14], "s kon\xE8" "nico *.bat (angl. batch file), kamor vnesemo ukaze za DOS.");
    EXPECT_EQ(lines[16], "Program se uporablja na slede\xE8" "i na\xE8" "in:");
    int high = 0;
    for (unsigned char c : r.err) high += c >= 0x80;
    EXPECT_EQ(high, 5);  // no UTF-8 sequences anywhere
}

TEST(Usage, VerboseAndHelpFormsGiveTheUsageAndRunNothing)
{
    const std::string usage = RunQuorel({}).err;
    ASSERT_FALSE(usage.empty());

    const RunResult v = RunQuorel({"-v"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, "");
    EXPECT_EQ(v.err, kStartBanner + "Quorel::GetFiles(): PARSING INPUT PARAMETERS!\n" + usage + kEndLines);

    // An argument whose second character is v only switches verbose mode on.
    EXPECT_EQ(RunQuorel({"-Vxyz"}).err, v.err);
    EXPECT_EQ(RunQuorel({"-help", "-v"}).err, v.err);

    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-help"}, {"-HELP"}, {"--Help"}}) {
        const RunResult h = RunQuorel(args);
        EXPECT_EQ(h.exitCode, 0) << args[0];
        EXPECT_EQ(h.out, "") << args[0];
        EXPECT_EQ(h.err, usage) << args[0];
    }
}

TEST(Usage, HelpAmongOtherOptionsDoesNotStopTheRun)
{
    const RunResult r = RunQuorel({"-help", "-st", "-wu"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(Contains(r.err, "UPORABA:"));
    EXPECT_TRUE(EndsWith(r.err, ErrorFrame("NO SINGLE DIFFERENCES (OBSERVATION) FILE SET!")));
}

TEST(Run, MinimalRunSelectsDefaultsWithWarningsInOrder)
{
    Inputs in;
    const RunResult r = RunQuorel({"-r" + in.sd, "-eg" + in.nav}, in.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err,
              WarningFrame("NO SATELLITE SYSTEM SET [-cs[G|R|E]] - SETTING ALL!") +
                  WarningFrame("GLONASS SYSTEM SET BUT NO EPHEMERIS FOR GLONASS SET (PRECISE AND NAVIGATION) - "
                               "NOT PROCESSING GLONASS SYSTEM!") +
                  WarningFrame("GALILEO SYSTEM SET BUT NO EPHEMERIS FOR GALILEO SET (PRECISE AND NAVIGATION) - "
                               "NOT PROCESSING GALILEO SYSTEM!") +
                  WarningFrame("TYPE OF ESTIMATION IS NOT SET [-x option]: USING DEFAULT SETTING - KINEMATIC "
                               "ESTIMATION!") +
                  WarningFrame("CODE OBSERVATIONS MUST USED IN PROCESSING [SINGULARITY!] - BUT NOT SET [-l "
                               "option]: USING C1 OBSERVATIONS!"));
    // The settings report opens the output with the title block and ends
    // with the iteration settings; the processing titles follow it.
    const std::string reportEnd = "  Iteration process threshold         : 1.00e-03\n\n\n";
    const std::string::size_type cut = r.out.find(reportEnd);
    ASSERT_NE(cut, std::string::npos) << r.out;
    const std::string report = r.out.substr(0, cut + reportEnd.size());
    EXPECT_EQ(report.rfind(kTitleRow + "\n", 0), 0u);
    EXPECT_TRUE(Contains(report, "\nPROGRAM SETTINGS AND INPUT PARAMETERS:\n"));
    EXPECT_TRUE(Contains(report, "\n  Observation (SINGLE DIF.) file      : " + in.sd + "\n"));
    EXPECT_TRUE(Contains(report, "\n  Satellite systems used in processing: GPS\n"));
    const auto title = [&](const std::string& t) { return kSubTitleRow + "\n" + t + "\n" + kSubTitleRow + "\n\n\n"; };
    // The three processing titles follow in the order of the run, the
    // pre-processing sections between the first two.
    const std::string rest = r.out.substr(report.size());
    EXPECT_EQ(rest.rfind(title("PREPROCESSING OF PHASE/CODE GNSS DATA:"), 0), 0u);
    std::string::size_type at = 0;
    for (const std::string& section : std::vector<std::string>
         {"\nGETTING BASE AND ROVER RECEIVER PROPERTIES:\n", "\nMODELING GNSS BIASES:\n",
          "\nDETERMINATION OF A-PRIORI CLOCK ERORRS:\n", "\n" + title("FINAL PROCESSING OF PHASE/CODE GNSS DATA:"),
          "\n" + title("GNSS SINGLE DIFFERENCES PROCESSING RESULTS:")}) {
        at = rest.find(section, at);
        ASSERT_NE(at, std::string::npos) << section;
    }
}

TEST(Parse, FatalOptionErrorsStopAtTheirArgument)
{
    Inputs in;
    struct Case {
        std::string arg, error;
    };
    const std::vector<Case> cases = {
        {"-enbrdc.12n", "EPHEMERIS/PRECISE CLOCKS/ERP FILE NOT SET CORRECTLY [ use -e[p|g|r|e|c|o]FILENAME ]!"},
        {"-E", "EPHEMERIS/PRECISE CLOCKS/ERP FILE NOT SET CORRECTLY [ use -e[p|g|r|e|c|o]FILENAME ]!"},
        {"-gpKplot.txt", "GNUPLOT FILE NOT SET CORRECTLY [ use -gp[k|s]FILENAME ]!"},
        {"-gpSplot.txt", "GNUPLOT FILE NOT SET CORRECTLY [ use -gp[k|s]FILENAME ]!"},
        {"-pUTEZI", "WEIGHTING OF OBSERVATIONS NOT SET CORRECTLY [ use -p[COSZ] ]!"},
        {"-tmSAAST", "TROPOSPHERE MODEL NOT SET CORRECTLY [ use -tm[SAAST|HOPF|VIENNA|GPT|GPT2],"
                     "[NIELL|CHAO|DAVIS|MARINI|UNB3|VMF1|GLPT2] ]!"},
    };
    for (const Case& c : cases) {
        // The unknown option after the faulty one is never reached.
        const RunResult r = RunQuorel({"-r" + in.sd, c.arg, "-zz"}, in.dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.arg;
        EXPECT_EQ(r.err, ErrorFrame(c.error)) << c.arg;
        EXPECT_EQ(r.out, "") << c.arg;
    }
}

TEST(Parse, IgnoredArgumentsWarnAndParsingGoesOn)
{
    Inputs in;
    const RunResult r = RunQuorel({"-ilfile", "-cb4file", "-zz", "word", "-Weerr.txt", "-blX", "-c", "-r" + in.sd},
                                  in.dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, WarningFrame("IONOSPHERE FILE NOT SET CORRECTLY [ use -i[k|i|m]FILENAME ]!") +
                         WarningFrame("DIFFERENTIAL CODE BIAS (DCB) FILE NOT SET CORRECTLY [ use "
                                      "-cb[1|2|3,m]FILENAME ]!") +
                         WarningFrame("UNKNOWN PARAMETHER: -zz") +
                         WarningFrame(" - PARAMETHER MANDATORY ->  word") +
                         WarningFrame("UNKNOWN PARAMETHER: -Weerr.txt") + WarningFrame("UNKNOWN PARAMETHER: -blX") +
                         WarningFrame("UNKNOWN PARAMETHER: -c") +
                         WarningFrame("NO SATELLITE SYSTEM SET [-cs[G|R|E]] - SETTING ALL!") +
                         ErrorFrame("NO EPHEMERIS FILE SET!"));
    EXPECT_FALSE(qtest::FileExists(in.dir.file("err.txt")));
}

TEST(Check, EachFatalCheckGivesItsFrame)
{
    Inputs in;
    const std::string r = "-r" + in.sd, eg = "-eg" + in.nav;
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The files that can't be opened: Quorel_paths_test.cpp.
    const std::vector<Case> cases = {
        {{eg, "-st"}, "NO SINGLE DIFFERENCES (OBSERVATION) FILE SET!"},
        {{r, "-st"}, "NO EPHEMERIS FILE SET!"},
        {{r, eg, "-ii" + in.any, "-ik" + in.any}, "MULTIPLE IONOSPHERE MODELS SET IN PROCESSING!"},
        {{r, eg, "-ik" + in.any, "-im" + in.any}, "MULTIPLE IONOSPHERE MODELS SET IN PROCESSING!"},
    };
    for (const Case& c : cases) {
        const RunResult res = RunQuorel(c.args, in.dir.path());
        EXPECT_EQ(res.exitCode, 1) << c.error;
        EXPECT_TRUE(EndsWith(res.err, ErrorFrame(c.error))) << res.err;
        EXPECT_EQ(res.out, "") << c.error;
    }
}

TEST(Check, SwitchedOffModelDoesNotCountAsSecondIonosphere)
{
    Inputs in;
    // A Ferwin ionosphere file: one LINEAR record at the first epoch.
    const std::string ferwin =
        in.dir.write("ferwin.ion", "LINEAR\n60374   43200.0        1.0000   0.1000        0.000000   0.000000\n");
    const RunResult r =
        RunQuorel({"-r" + in.sd, "-eg" + in.nav, "-ik" + in.missing, "-im" + ferwin, "-csG", "-xKIN", "-lC1"},
                  in.dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, WarningFrame("KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED [" + in.missing + "]!"));
}

TEST(Verbose, OptionLineIsEchoed)
{
    Inputs in;
    const std::string grid = in.dir.write("gpt2_5.grd", modelfix::Gpt2Text());
    const std::vector<std::string> args = {"-v",
                                           "-r" + in.sd,
                                           "-eg" + in.nav,
                                           "-er" + in.glnNav,
                                           "-csGR",
                                           "-me10.3",
                                           "-bt3",
                                           "-ft20",
                                           "-ti1:0:0,D0:15:0,BASE",
                                           "-tgi0,BASE",
                                           "-tmGPT2,GLPT2",
                                           "-lC1,Pc3,L1",
                                           "-xSTA",
                                           "-pcosz",
                                           "-mi25",
                                           "-mt1e-4",
                                           "-g2" + grid,
                                           "-ca"};
    const RunResult r = RunQuorel(args, in.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string g = "Quorel::GetFiles():         ";
    const std::string expected =
        kStartBanner + "Quorel::GetFiles(): PARSING INPUT PARAMETERS!\n" +
        g + "SINGLE DIFFERENCES file name: " + in.sd + "!\n" +
        g + "GPS navigation file: " + in.nav + "!\n" +
        g + "GLONASS navigation file: " + in.glnNav + "!\n" +
        g + "Selection of satellite systems to use: GPS GLONASS\n" +
        g + "Minimum elevation angle: 10.3!\n" +
        g + "Threshold for phase/code outlier detection (residual vector v): 3!\n" +
        g + "Threshold for blunder detection (misclosure vector f): 20!\n" +
        g + "Tropospheric delay estimation time interval: 3600 s!\n" +
        g + "Tropospheric delay estimation time shift: 900 s!\n" +
        g + "Tropospheric delay estimation for: BASE station!\n" +
        g + "Tropospheric gradient parameters estimation: YES\n" +
        g + "Number of troposphere gradient intervals: Determined with ZTD unknowns\n" +
        g + "Tropospheric gradient parameters estimation for: BASE station!\n" +
        g + "Troposphere model: GPT2 MODEL!\n" +
        g + "Troposphere mapping function: GPT2!\n" +
        g + "Observation types:  C1 P3[C1] L1!\n" +
        g + "Estimation type:  STATIC\n" +
        g + "Weighting of observations: YES (COS(Z) model)!\n" +
        g + "Maximum number of iteration: 25!\n" +
        g + "Iteration process threshold: 0.0001!\n" +
        "Zintal::GetFiles():         GPT2 troposphere model (delay and/or mapping function) data: " + grid + "!\n" +
        g + "Try to correct improper cycle slips determination!\n" +
        "Quorel::SetFiles(): CHECKING INPUT ARGUMETNS!\n"
        "Quorel::CheckArguments():         SATELLITE SYSTEMS!\n"
        "Quorel::SetFiles():         SINGLE DIFFERENCES file!\n"
        "Quorel::SetFiles():         Ephemeris files!\n"
        "Quorel::SetFiles():         Ionosphere files!\n"
        "Quorel::SetFiles():         ANTEX - antenna phase variation file!\n"
        "Quorel::SetFiles():         Differential Code Biases files!\n"
        "Quorel::SetFiles():         A-priori coordinate file!\n"
        "Quorel::SetFiles():         GLONASS frequency channel file!\n"
        "Quorel::SetFiles():         Estimation type!!\n"
        "Quorel::SetFiles():         Observations in processing!!\n"
        "Quorel::PrintArgumetns(): PRINTING INPUT ARGUMENTS!\n"
        "Quorel::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n"
        "Quorel::SetFiles():         setting SINGLE DIFFERENCES file!\n"
        "Quorel::SetFiles():         setting GPS NAVIGATION file!\n"
        "Quorel::SetFiles():         setting GLONASS NAVIGATION file!\n"
        "Quorel::SetFiles():         setting TROPOSPHERE model and mapping function: 3/6\n"
        "Quorel::SetFiles():         setting GPT2 TROPOSPHERE MODEL/MAPPING FUNCTION file!\n"
        "Quorel::ReadFiles(): READING INPUT DATA FILES!\n"
        "Quorel::ReadFiles():        reading SINGLE DIFFERENCES file - 3 epochs, 18 C1 observations, 2 obs types\n"
        "Quorel::ReadFiles():        reading GPS NAVIGATION file - 6 records\n"
        "Quorel::ReadFiles():        reading GLONASS NAVIGATION file - 3 records\n"
        "Quorel::ReadFiles():        reading GPT2 TROP. MODEL/MAPP. FUNCTION file!\n" +
        WarningFrame("NO OR NOT ENOUGH GLONASS DATA IN SINGLE DIFFERENCES FILE - NOT USING GLONASS OBSERVATIONS IN "
                     "PROCESSING!") +
        "Quorel::GetReceiverProperties(): RECEIVER POSITION PARAMETERS!!\n"
        "Quorel::GetReceiverProperties():         Setting a-priori coordinates!\n"
        "Quorel::GetReceiverProperties():         SINGLE DIFFERENCES eccentricity Delta H/E/N!\n"
        "Quorel::GetReceiverProperties():         BASE/ROVER Receiver unit vector and magnitude - solid earth "
        "tide!\n"
        "Quorel::ApplyCorrections(): OBSERVATIONS AND COORDINATE CORRECTIONS!\n"
        "Quorel::ApplyCorrections():         Azimuths, Elevation angles, Solid Earth Tide, Troposphere, "
        "Ionosphere!\n"
        "Quorel::ApplyCorrections():         Process:       \b\b\b\b\b\b   0 %\b\b\b\b\b\b 100 %\n";
    // The later steps add their own lines; the run ends with the end lines.
    EXPECT_EQ(r.err.substr(0, expected.size()), expected);
    EXPECT_TRUE(Contains(r.err.substr(expected.size()),
                         "\nQuorel::ProcClock(): DETERMINING A-PRIORI VALUE OF CLOCK CORRECTION!\n"));
    EXPECT_TRUE(EndsWith(r.err, kEndLines));
}

TEST(Redirect, BothStreamsIntoFiles)
{
    Inputs in;
    const std::string out = in.dir.file("out.txt"), err = in.dir.file("err.txt");
    in.dir.write("out.txt", "OLD CONTENT THAT MUST GO\n");
    const RunResult r = RunQuorel({"-wo" + out, "-WE" + err, "-v", "-r" + in.sd, "-eg" + in.nav}, in.dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string outText = qtest::ReadAll(out), errText = qtest::ReadAll(err);
    // The whole report goes to the file, from the title block on.
    EXPECT_EQ(outText.rfind(kTitleRow + "\n", 0), 0u);
    EXPECT_TRUE(Contains(outText, "\n" + kSubTitleRow + "\nPREPROCESSING OF PHASE/CODE GNSS DATA:\n"));
    EXPECT_EQ(errText.rfind(kStartBanner, 0), 0u);
    EXPECT_TRUE(Contains(errText, WarningFrame("NO SATELLITE SYSTEM SET [-cs[G|R|E]] - SETTING ALL!")));
    EXPECT_TRUE(EndsWith(errText, kEndLines));
    // The redirection names are never echoed.
    EXPECT_FALSE(Contains(errText, "redirection file"));
}

TEST(Redirect, EqualNamesSendTheErrorStreamToDotCerr)
{
    Inputs in;
    const std::string same = in.dir.file("run.log");
    const RunResult r = RunQuorel({"-wo" + same, "-we" + same, "-r" + in.sd}, in.dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, WarningFrame("COUT AND CERR REDIRECTION FILE SET EQUALLY: APPENDING .CERR TO CERR FILENAME!"));
    EXPECT_EQ(qtest::ReadAll(same), "");
    EXPECT_EQ(qtest::ReadAll(same + ".CERR"), WarningFrame("NO SATELLITE SYSTEM SET [-cs[G|R|E]] - SETTING ALL!") +
                                                  ErrorFrame("NO EPHEMERIS FILE SET!"));
}

TEST(Redirect, EmptyNamesKeepTheTerminal)
{
    const RunResult r = RunQuorel({"-we", "-WO", "-st"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, WarningFrame("CERR REDIRECTION FILE SET WITHOUT FILENAME: CERR GOES TO TERMINAL!") +
                         WarningFrame("COUT REDIRECTION FILE SET WITHOUT FILENAME: COUT GOES TO TERMINAL!") +
                         WarningFrame("NO SATELLITE SYSTEM SET [-cs[G|R|E]] - SETTING ALL!") +
                         ErrorFrame("NO SINGLE DIFFERENCES (OBSERVATION) FILE SET!"));
}

TEST(Redirect, FileThatCannotBeCreatedIsAnError)
{
    qtest::TempDir dir;
    const RunResult r = RunQuorel({"-wo" + dir.file("no/such/dir/out.txt"), "-st"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("COUT REDIRECTION FILE CAN NOT BE OPENED [" + dir.file("no/such/dir/out.txt") + "]!"));
}

TEST(Redirect, FullDeviceEndsWithAFrameOnTheTerminal)
{
    // /dev/full takes no byte: the lost report or error stream must not end
    // with exit code 0. The frame reaches the terminal's standard error.
    Inputs in;
    const std::vector<std::string> run = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1"};
    struct Case {
        std::vector<std::string> opts;
        std::string msg;
        bool reportOnTerminal;
    };
    const Case cases[] = {
        {{"-wo/dev/full"}, "COUT REDIRECTION FILE /dev/full CAN NOT BE WRITTEN!", false},
        {{"-we/dev/full", "-v"}, "CERR REDIRECTION FILE /dev/full CAN NOT BE WRITTEN!", true},
        {{"-wo/dev/full", "-we" + in.dir.file("err.txt"), "-v"}, "COUT REDIRECTION FILE /dev/full CAN NOT BE WRITTEN!",
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = run;
        args.insert(args.end(), c.opts.begin(), c.opts.end());
        const RunResult r = RunQuorel(args, in.dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.msg;
        EXPECT_EQ(r.err, ErrorFrame(c.msg));
        EXPECT_EQ(Contains(r.out, "KINEMATIC SOLUTION:"), c.reportOnTerminal) << c.msg;
    }
    // The error stream's file got everything up to the end of the run.
    EXPECT_TRUE(EndsWith(qtest::ReadAll(in.dir.file("err.txt")), kEndLines));
}

TEST(Check, StaticResultFilesWithoutStaticEstimationWarn)
{
    Inputs in;
    const RunResult r = RunQuorel({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1", "-cfclk.txt", "-gpsstat.txt",
                                   "-fpres.bin", "-gpkkin.txt"},
                                  in.dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, WarningFrame("STATIC ESTIMATION IS NOT SET [-x option]: NO CLOCK CORRECTION FILE WILL BE WRITTEN!") +
                         WarningFrame("STATIC ESTIMATION IS NOT SET [-x option]: NO GNUPLOT STATIC COORDINATES FILE "
                                      "WILL BE WRITTEN!") +
                         WarningFrame("STATIC ESTIMATION IS NOT SET [-x option]: NO RESIDUAL OUTPUT FILE WILL BE "
                                      "WRITTEN!"));
    EXPECT_TRUE(Contains(r.out, "  Clock correction file               :  ---\n"));
    EXPECT_FALSE(qtest::FileExists(in.dir.file("clk.txt")));
    EXPECT_TRUE(qtest::FileExists(in.dir.file("kin.txt")));
}

TEST(Check, NumericOptionValuesOutsideTheirRangeEndTheRun)
{
    Inputs in;
    struct Case {
        std::vector<std::string> opts;
        std::string msg;
    };
    const Case cases[] = {
        {{"-me95"}, "MINIMUM ELEVATION ANGLE [-me] OUT OF RANGE [95] - USE -90 TO 90 DEGREES!"},
        {{"-menan"}, "MINIMUM ELEVATION ANGLE [-me] OUT OF RANGE [nan] - USE -90 TO 90 DEGREES!"},
        {{"-me-91"}, "MINIMUM ELEVATION ANGLE [-me] OUT OF RANGE [-91] - USE -90 TO 90 DEGREES!"},
        {{"-bt0"}, "THRESHOLD FOR OUTLIER DETECTION [-bt] OUT OF RANGE [0] - USE A POSITIVE NUMBER!"},
        {{"-ft-5"}, "THRESHOLD FOR BLUNDER DETECTION [-ft] OUT OF RANGE [-5] - USE A POSITIVE NUMBER!"},
        {{"-tsinf"}, "A-PRIORI TROPOSPHERE CONSTRAINT SIGMA [-ts] OUT OF RANGE [inf] - USE 0 OR A POSITIVE NUMBER!"},
        {{"-mi2000000000"}, "MAXIMUM NUMBER OF ITERATIONS [-mi] OUT OF RANGE [2e+09] - USE 0 TO 1000!"},
        {{"-mt-1e-3"}, "ITERATION PROCESS THRESHOLD [-mt] OUT OF RANGE [-0.001] - USE 0 OR A POSITIVE NUMBER!"},
        {{"-tmSAAST,NIELL", "-ti0:0:0.001"},
         "TROPOSPHERE ESTIMATION INTERVAL [-ti] OUT OF RANGE [0.001] - USE 00:00:01 TO 240:00:00!"},
        {{"-tmSAAST,NIELL", "-ti241"}, "TROPOSPHERE ESTIMATION INTERVAL [-ti] OUT OF RANGE [867600] - USE 00:00:01 TO "
                                       "240:00:00!"},
        {{"-tmSAAST,NIELL", "-ti1:0:0,d2:0:0"},
         "TROPOSPHERE ESTIMATION TIME SHIFT [-ti] OUT OF RANGE [7200] - USE LESS THAN THE INTERVAL!"},
        // A sign before the hours signs the whole time.
        {{"-tmSAAST,NIELL", "-ti-00:30:00"},
         "TROPOSPHERE ESTIMATION INTERVAL [-ti] OUT OF RANGE [-1800] - USE 00:00:01 TO 240:00:00!"},
        {{"-tmSAAST,NIELL", "-ti1:0:0,d-1:30:00"},
         "TROPOSPHERE ESTIMATION TIME SHIFT [-ti] OUT OF RANGE [-5400] - USE LESS THAN THE INTERVAL!"},
        {{"-tmSAAST,NIELL", "-ti1:0:0", "-tgi100000"},
         "NUMBER OF TROPOSPHERE GRADIENT INTERVALS [-tg] OUT OF RANGE [100000] - USE 0 TO 1000!"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1"};
        args.insert(args.end(), c.opts.begin(), c.opts.end());
        const RunResult r = RunQuorel(args, in.dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.msg;
        EXPECT_TRUE(EndsWith(r.err, ErrorFrame(c.msg))) << r.err;
        EXPECT_EQ(r.out, "") << c.msg;
    }
    // The limits themselves are taken; the troposphere example of the usage
    // with decimal seconds (a value longer than 31 characters) is read. A
    // 90 degree mask leaves no observation of the 3 epochs, so the run then
    // ends without a rover solution.
    const RunResult r = RunQuorel({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1", "-me90", "-mi1000", "-mt0",
                                   "-tmSAAST,NIELL", "-ti01:00:00.0,d00:30:00.0,BASE,ROVER"},
                                  in.dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(EndsWith(r.err, ErrorFrame("STATIC SOLUTION LEAVES THE ROVER COORDINATES [X, Y, Z] UNDETERMINED: 0 "
                                           "OBSERVATIONS USED IN 0 OF 3 EPOCHS, MOST SATELLITES IN ONE EPOCH: 0 - NO "
                                           "BASELINE ESTIMATED!")))
        << r.err;
    EXPECT_TRUE(Contains(r.out, "      Troposphere interval            : 3600.0 s\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "      Troposphere epoch shift         : 1800.0 s\n"));
    const RunResult neg = RunQuorel({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1", "-tmSAAST,NIELL",
                                     "-ti01:00:00,d-00:30:00,BASE"},
                                    in.dir.path());
    EXPECT_EQ(neg.exitCode, 0) << neg.err;
    EXPECT_TRUE(Contains(neg.out, "      Troposphere epoch shift         : -1800.0 s\n")) << neg.out;
}

TEST(Parse, NumericOptionValuesMustBeOneNumber)
{
    Inputs in;
    struct Case {
        std::string arg, msg;
    };
    const std::string me = "MINIMUM ELEVATION ANGLE [-me] ", meRule = " - USE -90 TO 90 DEGREES!";
    const std::string ti = "TROPOSPHERE ESTIMATION INTERVAL [-ti] ", tiRule = " - USE 00:00:01 TO 240:00:00!";
    const std::string shift = "TROPOSPHERE ESTIMATION TIME SHIFT [-ti] ", shiftRule = " - USE LESS THAN THE INTERVAL!";
    const std::string tg = "NUMBER OF TROPOSPHERE GRADIENT INTERVALS [-tg] ", tgRule = " - USE 0 TO 1000!";
    const Case cases[] = {
        {"-me15x", me + "NOT A NUMBER [15x]" + meRule},
        {"-me", me + "NOT A NUMBER []" + meRule},
        {"-me0x1A", me + "NOT A NUMBER [0x1A]" + meRule},
        {"-mt1e-4x", "ITERATION PROCESS THRESHOLD [-mt] NOT A NUMBER [1e-4x] - USE 0 OR A POSITIVE NUMBER!"},
        {"-mt1e400", "ITERATION PROCESS THRESHOLD [-mt] OUT OF RANGE [1e400] - USE 0 OR A POSITIVE NUMBER!"},
        {"-ft20abc", "THRESHOLD FOR BLUNDER DETECTION [-ft] NOT A NUMBER [20abc] - USE A POSITIVE NUMBER!"},
        {"-ft1e39", "THRESHOLD FOR BLUNDER DETECTION [-ft] OUT OF RANGE [1e39] - USE A POSITIVE NUMBER!"},
        {"-bt4q", "THRESHOLD FOR OUTLIER DETECTION [-bt] NOT A NUMBER [4q] - USE A POSITIVE NUMBER!"},
        {"-mi5z", "MAXIMUM NUMBER OF ITERATIONS [-mi] NOT A NUMBER [5z] - USE 0 TO 1000!"},
        {"-mi3.9", "MAXIMUM NUMBER OF ITERATIONS [-mi] NOT A NUMBER [3.9] - USE 0 TO 1000!"},
        {"-mi99999999999", "MAXIMUM NUMBER OF ITERATIONS [-mi] OUT OF RANGE [99999999999] - USE 0 TO 1000!"},
        {"-ts1 2", "A-PRIORI TROPOSPHERE CONSTRAINT SIGMA [-ts] NOT A NUMBER [1 2] - USE 0 OR A POSITIVE NUMBER!"},
        {"-ti01:00:00x", ti + "NOT A NUMBER [01:00:00x]" + tiRule},
        {"-ti01:00:00ROVER", ti + "NOT A NUMBER [01:00:00ROVER]" + tiRule},
        {"-ti1: 30,BASE", ti + "NOT A NUMBER [1: 30]" + tiRule},
        {"-ti", ti + "NOT A NUMBER []" + tiRule},
        {"-ti99999999999", ti + "OUT OF RANGE [99999999999]" + tiRule},
        {"-ti01:00:00,d00:30:00x,BASE", shift + "NOT A NUMBER [00:30:00x]" + shiftRule},
        {"-ti01:00:00,ROVER,d", shift + "NOT A NUMBER []" + shiftRule},
        {"-ti1:-30:00,BASE", ti + "NOT A NUMBER [1:-30:00]" + tiRule},
        {"-ti01:00:00,d0:-30:00", shift + "NOT A NUMBER [0:-30:00]" + shiftRule},
        {"-tgi2x,BASE", tg + "NOT A NUMBER [2x]" + tgRule},
        {"-tgi99999999999", tg + "OUT OF RANGE [99999999999]" + tgRule},
    };
    for (const Case& c : cases) {
        // Parsing stops at the value: the unknown option after it is never reached.
        const RunResult r = RunQuorel({"-r" + in.sd, "-eg" + in.nav, c.arg, "-zz"}, in.dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.arg;
        EXPECT_EQ(r.err, ErrorFrame(c.msg)) << c.arg;
        EXPECT_EQ(r.out, "") << c.arg;
    }
    // Good values, blanks around a number and the usage's -tgLINEAR still run.
    const RunResult r = RunQuorel({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1", "-me 15 ", "-mt1e-4", "-ft20",
                                   "-bt4", "-mi5", "-ts1", "-tmSAAST,NIELL", "-ti01:00:00,d00:30:00,BASE", "-tgLINEAR,BASE"},
                                  in.dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "  Minimum elevation angle             : 15.0 [MANUALLY SET]\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  Maximum number of iteration         : 5\n"));
    EXPECT_TRUE(Contains(r.out, "      Troposphere epoch shift         : 1800.0 s\n"));
    EXPECT_TRUE(Contains(r.out, "      Number of gradient intervals    :  same as ZTDs\n"));
}

TEST(Run, RobustFixturesOfTheListReadersRunTogether)
{
    // The small valid fixtures that robustness runs mutate: a-priori
    // coordinates, problem list, GLONASS channels and receiver list with the
    // single-differences fixture.
    const auto path = [](const char* name) { return qtest::DataPath(std::string("robust/") + name); };
    qtest::TempDir dir;
    const RunResult r = RunQuorel({"-r" + path("sd.sdf"), "-eg" + qtest::DataPath("inputs_equator.24n"), "-csG",
                                   "-xSTA,KIN", "-lC1,L1", "-ac" + path("coord.crd"), "-sx" + path("problems.crx"),
                                   "-gf" + path("channels.gfc"), "-ct" + path("receivers.lst")},
                                  dir.path());
    EXPECT_EQ(r.exitCode, 0);
    // The fixture has no L2, so its L1 phases form no arc.
    EXPECT_EQ(r.err, qtest::WarningFrame("PHASES SET [-l option] BUT NO AMBIGUITY ARC KEPT - THE SOLUTION HOLDS NO "
                                         "PHASE OBSERVATIONS: NO SATELLITE HAS PHASES OF BOTH CARRIERS ABOVE THE "
                                         "ELEVATION MASK!"));
    EXPECT_TRUE(Contains(r.out, "  SAT:    5    #OBS:      2    #PHS: 2    #COD: 0\n"
                                "  SAT:   21    #OBS:      1    #PHS: 0    #COD: 1\n"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "    Estimated baseline length:"));
}

TEST(Parse, ProgramNameIsNotAnOption)
{
    // A program name whose second and third characters read as an option
    // (-wo, -v) must not redirect the report or switch verbose mode on.
    Inputs in;
    const std::string exe = qtest::QuorelExe();
    const std::string sd = "-r" + in.sd, nav = "-eg" + in.nav;
    const std::string cwd = in.dir.path();
    const RunResult r = qtest::RunChild([&] {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        const char* argv[] = {"-wohijack.txt", sd.c_str(), nav.c_str(), "-csG", "-xKIN", "-lC1", nullptr};
        execv(exe.c_str(), const_cast<char* const*>(argv));
        _exit(127);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Contains(r.out, "PREPROCESSING OF PHASE/CODE GNSS DATA:"));
    EXPECT_FALSE(qtest::FileExists(in.dir.file("hijack.txt")));
}

TEST(Parse, OverlongValuesAreRefusedWhole)
{
    Inputs in;
    const std::string r = "-r" + in.sd, eg = "-eg" + in.nav;
    const std::string n255(255, 'a'), n256(256, 'a'), n511(511, 'b'), n512(512, 'b');

    // Names the readers copy hold 255 characters, the others 511.
    RunResult res = RunQuorel({"-r" + n256, eg}, in.dir.path());
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.err, ErrorFrame("FILE NAME TOO LONG (MORE THAN 255 CHARACTERS): " + n256));

    res = RunQuorel({"-r" + n255, eg}, in.dir.path());
    EXPECT_TRUE(
        EndsWith(res.err, ErrorFrame("SINGLE DIFFERENCES (OBSERVATION) FILE CAN NOT BE OPENED [" + n255 + "]!")));

    for (const std::string opt : {"-ep", "-ec", "-sx", "-gf", "-ac", "-ct", "-im", "-cb1", "-cbm", "-eo"}) {
        res = RunQuorel({r, opt + n256}, in.dir.path());
        EXPECT_EQ(res.err, ErrorFrame("FILE NAME TOO LONG (MORE THAN 255 CHARACTERS): " + n256)) << opt;
    }

    res = RunQuorel({r, "-eg" + n512}, in.dir.path());
    EXPECT_EQ(res.err, ErrorFrame("FILE NAME TOO LONG (MORE THAN 511 CHARACTERS): " + n512));
    res = RunQuorel({r, "-eg" + n511}, in.dir.path());
    EXPECT_TRUE(EndsWith(res.err, ErrorFrame("GPS NAVIGATION FILE CAN NOT BE OPENED [" + n511 + "]!")));

    // Redirection names: 511 characters, and room for ".CERR" with equal names.
    res = RunQuorel({"-we" + n512, r}, in.dir.path());
    EXPECT_EQ(res.err, ErrorFrame("FILE NAME TOO LONG (MORE THAN 511 CHARACTERS): " + n512));
    const std::string n507(507, 'c');
    res = RunQuorel({"-wo" + n507, "-we" + n507, r}, in.dir.path());
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_TRUE(EndsWith(res.err,
                         ErrorFrame("CERR REDIRECTION FILE NAME TOO LONG (MORE THAN 506 CHARACTERS) TO APPEND .CERR!")));

    // A troposphere interval longer than the time parser's 31 characters.
    res = RunQuorel({r, "-ti01:00:00,d00:30:00,BASE,ROVER,BASE"}, in.dir.path());
    EXPECT_EQ(res.exitCode, 1);

    // An overlong unknown argument is reported whole.
    const std::string unknown = "-z" + std::string(600, 'q');
    res = RunQuorel({unknown, r}, in.dir.path());
    EXPECT_EQ(res.err.rfind(WarningFrame("UNKNOWN PARAMETHER: " + unknown), 0), 0u);
}

}  // namespace
