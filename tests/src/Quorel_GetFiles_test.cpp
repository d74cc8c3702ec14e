// Option parsing and option checks on the settings object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "src/Quorel.h"
#include "src/Quorel_GetFiles.h"
#include "src/Quorel_ReadFiles.h"
#include "tests/src/QuorelTestObject.h"
#include "frames.h"
#include "testutil.h"

namespace {

// Parses the given options (the program name is added) into a fresh object.
std::unique_ptr<qtest::TestQuorel> Parse(const std::vector<std::string>& options)
{
    std::vector<const char*> argv = {"quorel"};
    for (const std::string& o : options) argv.push_back(o.c_str());
    auto qc = std::make_unique<qtest::TestQuorel>();
    testing::internal::CaptureStderr();
    ParseArgumetns(*qc, static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStderr();
    return qc;
}

// Inputs that pass the checks of the observation and orbit files.
struct Inputs {
    qtest::TempDir dir;
    std::string sd = dir.write("a.sdf", "x\n");
    std::string nav = dir.write("a.12n", "x\n");
    std::string any = dir.write("any.txt", "x\n");
    std::string missing = dir.file("missing.txt");
};

// Parses and checks; the base options name a single-differences file and a
// GPS navigation file.
std::unique_ptr<qtest::TestQuorel> Check(const Inputs& in, std::vector<std::string> options)
{
    options.insert(options.begin(), {"-r" + in.sd, "-eg" + in.nav});
    auto qc = Parse(options);
    testing::internal::CaptureStderr();
    CheckArgumetns(*qc);
    testing::internal::GetCapturedStderr();
    return qc;
}

const long double kPi = 3.141592653589793;

TEST(QuorelC, StartValues)
{
    qtest::TestQuorel qc;
    EXPECT_TRUE(qc.RunProg);
    EXPECT_TRUE(qc.CorrAmbig);
    EXPECT_FALSE(qc.verbose || qc.isGPS || qc.isGLN || qc.isGAL || qc.ifEstKin || qc.ifEstSta);
    EXPECT_EQ(qc.obsP, 1);
    EXPECT_EQ(qc.TrpModel, -1);
    EXPECT_EQ(qc.TrpMappFun, -1);
    EXPECT_EQ(qc.IonexProc, 1);
    EXPECT_EQ(qc.MinElevation, 10.0);
    EXPECT_EQ(qc.ThresBlunder, 4.0L);
    EXPECT_EQ(qc.MaxfDiff, 50.0L);
    EXPECT_EQ(qc.sigC, 0.2L);
    EXPECT_EQ(qc.sigP, 0.2L);
    EXPECT_NEAR(static_cast<double>(qc.sigL1), 0.002, 1e-17);
    EXPECT_NEAR(static_cast<double>(qc.sig0), 0.02, 1e-17);
    EXPECT_EQ(qc.TropoSigma, 0.03L);
    EXPECT_EQ(qc.nTropoGradInt, 1);
    EXPECT_EQ(qc.MinObsAmb, 120);
    EXPECT_EQ(qc.MaxAmbTimeGap, 30.5L);
    EXPECT_EQ(qc.MWRMSThres, 0.86L);
    EXPECT_NEAR(static_cast<double>(qc.satEclipsThres), 14.0 * 3.141592653589793 / 180.0, 1e-16);
    EXPECT_EQ(qc.MaxIter, 10);
    EXPECT_EQ(qc.IterThres, 0.001);
    EXPECT_STREQ(qc.gpt2file, "");
    EXPECT_FALSE(qc.isGPT2file);
    EXPECT_FALSE(qc.GetNOutl());
    // GRS80 for GPS and Galileo, PZ90 for GLONASS.
    EXPECT_EQ(qc.eGPS.a, 6378137.0L);
    EXPECT_EQ(qc.eGAL.a, 6378137.0L);
    EXPECT_EQ(qc.eGLN.a, 6378136.0L);
    EXPECT_NEAR(static_cast<double>(1.0L / qc.eGPS.f), 298.257222101, 1e-9);
    EXPECT_NEAR(static_cast<double>(1.0L / qc.eGLN.f), 298.257839303, 1e-9);
}

TEST(Parse, FileOptionLettersAndCase)
{
    auto qc = Parse({"-RA", "-EGb", "-eRc", "-Eed", "-ePe", "-eCf", "-EOg", "-SXh", "-IKi", "-iIj", "-Imk", "-PVl",
                     "-CB1m", "-cb2n", "-cb3o", "-cbMp", "-CTq", "-GFr", "-ACs", "-gpkt", "-GPsu", "-SPv", "-CFw",
                     "-ODx", "-otY", "-Otz", "-BQ1", "-FP2", "-G23"});
    const std::vector<std::pair<const char*, std::string>> got = {
        {qc->sdfile, "A"},      {qc->gnavfile, "b"},    {qc->rnavfile, "c"},    {qc->enavfile, "d"},
        {qc->sp3file, "e"},     {qc->pclkfile, "f"},    {qc->ptidefile, "g"},   {qc->scrxfile, "h"},
        {qc->ionkfile, "i"},    {qc->ionxfile, "j"},    {qc->myionfile, "k"},   {qc->atxfile, "l"},
        {qc->dcbp1p2file, "m"}, {qc->dcbp1c1file, "n"}, {qc->dcbp2c2file, "o"}, {qc->mydbcfile, "p"},
        {qc->rctrackfile, "q"}, {qc->glnfreqch, "r"},   {qc->aprcrdfile, "s"},  {qc->gnuplotKin, "t"},
        {qc->gnuplotStat, "u"}, {qc->skyplotfile, "v"}, {qc->clkfile, "w"},     {qc->estdcbfile, "x"},
        {qc->esttropfile, "z"}, {qc->otidefile, "1"},   {qc->resfile, "2"},     {qc->gpt2file, "3"}};
    for (const auto& g : got) EXPECT_EQ(std::string(g.first), g.second);
    EXPECT_TRUE(qc->isSDfile && qc->isGPSnav && qc->isGLNnav && qc->isGALnav && qc->isPEph && qc->isPclk &&
                qc->isPTide && qc->isSCrx && qc->isKlob && qc->isIonx && qc->isMyion && qc->isAtx && qc->isP1P2 &&
                qc->isP1C1 && qc->isP2C2 && qc->isMyDCB && qc->isRCodTrc && qc->isGLNfrch && qc->isAprCrd &&
                qc->isGNUPlotKin && qc->isGNUPlotStat && qc->isSkyPlot && qc->isClkFile && qc->isOutDCBFile &&
                qc->isOutTropFile && qc->isOTide && qc->isresfile && qc->isGPT2file);
    EXPECT_FALSE(qc->isOutTropEphFile);

    // Only a capital T names the epoch troposphere file; a later option of
    // the same kind replaces the name.
    qc = Parse({"-oTe1", "-OTe2", "-otf"});
    EXPECT_STREQ(qc->esttropephfile, "e2");
    EXPECT_STREQ(qc->esttropfile, "f");

    // Mixed-case pairs are not the option (-pV reads as weighting, which
    // then fails; -Sx and -sX are unknown).
    qc = Parse({"-Sxa", "-sXb", "-Acc"});
    EXPECT_FALSE(qc->isSCrx || qc->isAprCrd);

    // A file option without a value sets its flag with an empty name.
    qc = Parse({"-ac", "-r"});
    EXPECT_TRUE(qc->isAprCrd && qc->isSDfile);
    EXPECT_STREQ(qc->aprcrdfile, "");
}

TEST(Parse, SystemAndCodeBiasSwitches)
{
    auto qc = Parse({"-csGE"});
    EXPECT_TRUE(qc->isGPS && qc->isGAL);
    EXPECT_FALSE(qc->isGLN);
    qc = Parse({"-cs"});
    EXPECT_FALSE(qc->isGPS || qc->isGLN || qc->isGAL);
    qc = Parse({"-CSr", "-csg"});  // switches add up
    EXPECT_TRUE(qc->isGPS && qc->isGLN);
    EXPECT_FALSE(qc->isGAL);

    qc = Parse({"-cxGLONASS"});
    EXPECT_FALSE(qc->isGPSxdcb || qc->isGLNxdcb || qc->isGALxdcb);
    qc = Parse({"-cxGPS,GLN,GAL"});
    EXPECT_TRUE(qc->isGPSxdcb && qc->isGLNxdcb && qc->isGALxdcb);
    qc = Parse({"-cxgps"});
    EXPECT_FALSE(qc->isGPSxdcb);
}

TEST(Parse, TroposphereModelWords)
{
    struct Case {
        std::string arg;
        short model, mapping;
    };
    const std::vector<Case> cases = {
        {"-tmVMF1", -1, 5},         {"-tmGPT2,GLPT2", 3, 6},   {"-tmGpt,niell", 2, 0},
        {"-tmVienna,Vmf1", 4, 5},   {"-TMhopf,MARINI", 1, 3},  {"-tmSaast,Davis", 0, 2},
        {"-tmSAAST,CHAO", 0, 1},    {"-tmgpt2,unb3", 3, 4},
    };
    for (const Case& c : cases) {
        auto qc = Parse({c.arg});
        EXPECT_EQ(qc->TrpModel, c.model) << c.arg;
        EXPECT_EQ(qc->TrpMappFun, c.mapping) << c.arg;
        EXPECT_TRUE(qc->isTrpModel) << c.arg;
    }
}

TEST(Parse, TroposphereIntervalAndGradients)
{
    auto qc = Parse({"-ti02:00:00"});
    EXPECT_TRUE(qc->ifEstTropo);
    EXPECT_EQ(qc->TropoInterval, 7200.0L);
    EXPECT_EQ(qc->TropoShift, 0.0L);
    EXPECT_FALSE(qc->ifEstTropoB || qc->ifEstTropoR);

    qc = Parse({"-ti1:0:0,D0:15:0,Rover"});
    EXPECT_EQ(qc->TropoInterval, 3600.0L);
    EXPECT_EQ(qc->TropoShift, 900.0L);
    EXPECT_TRUE(qc->ifEstTropoR);
    EXPECT_FALSE(qc->ifEstTropoB);

    // The whole value is longer than 31 characters, its h:m:s fields are not.
    qc = Parse({"-ti01:00:00.0,d00:30:00.0,BASE,ROVER"});
    EXPECT_EQ(qc->TropoInterval, 3600.0L);
    EXPECT_EQ(qc->TropoShift, 1800.0L);
    EXPECT_TRUE(qc->ifEstTropoB && qc->ifEstTropoR);

    // A sign before the hours signs the whole time, also with 0 hours.
    qc = Parse({"-ti01:00:00,d-00:30:00,BASE"});
    EXPECT_EQ(qc->TropoInterval, 3600.0L);
    EXPECT_EQ(qc->TropoShift, -1800.0L);
    qc = Parse({"-ti+2:00:00,d-1:30:00"});
    EXPECT_EQ(qc->TropoInterval, 7200.0L);
    EXPECT_EQ(qc->TropoShift, -5400.0L);

    // A capital D wins over an earlier small d.
    qc = Parse({"-ti1:0:0,d0:10:0,D0:20:0,base"});
    EXPECT_EQ(qc->TropoShift, 1200.0L);
    EXPECT_TRUE(qc->ifEstTropoB);

    qc = Parse({"-tgi3,BASE,ROVER"});
    EXPECT_TRUE(qc->ifEstTropoGrad && qc->ifEstTropoGradB && qc->ifEstTropoGradR);
    EXPECT_EQ(qc->nTropoGradInt, 3);
    qc = Parse({"-tgLINEAR"});
    EXPECT_EQ(qc->nTropoGradInt, 0);
    qc = Parse({"-tgCONST"});
    EXPECT_EQ(qc->nTropoGradInt, 1);
    qc = Parse({"-tgi5I2"});
    EXPECT_EQ(qc->nTropoGradInt, 2);

    // Blanks may stand around each number; the items end at a comma.
    qc = Parse({"-ti 1:0:0 , d 0:15:0 ,BASE", "-tgi 4 ,ROVER"});
    EXPECT_EQ(qc->TropoInterval, 3600.0L);
    EXPECT_EQ(qc->TropoShift, 900.0L);
    EXPECT_TRUE(qc->ifEstTropoB);
    EXPECT_EQ(qc->nTropoGradInt, 4);
    EXPECT_TRUE(qc->ifEstTropoGradR);
}

TEST(Parse, NumbersAndSwitches)
{
    auto qc = Parse({"-me10.3", "-bt3.3", "-ft20.5", "-ts0.05", "-mi25", "-mt1e-4", "-pCOSZ", "-st", "-WU", "-cc", "-CA"});
    EXPECT_EQ(qc->MinElevation, 10.300000190734863);  // read through single precision
    EXPECT_TRUE(qc->isMinElev);
    EXPECT_EQ(qc->ThresBlunder, static_cast<long double>(3.3f));
    EXPECT_TRUE(qc->isThresBlunder);
    EXPECT_EQ(qc->MaxfDiff, 20.5L);
    EXPECT_TRUE(qc->isMaxfDiff);
    EXPECT_EQ(qc->TropoSigma, static_cast<long double>(0.05f));
    EXPECT_TRUE(qc->ifTropoSigma);
    EXPECT_EQ(qc->MaxIter, 25);
    EXPECT_EQ(qc->IterThres, 1e-4);  // double precision
    EXPECT_EQ(qc->obsP, 1);
    EXPECT_TRUE(qc->isSolidTide && qc->isPhaseWindUp && qc->isEcclipsing && qc->CorrAmbig);
    EXPECT_TRUE(qc->RunProg);

    // A negative zero sigma is zero, reported without its sign.
    EXPECT_FALSE(std::signbit(Parse({"-ts-0"})->TropoSigma));
}

TEST(Parse, ObservationListAndEstimationType)
{
    auto qc = Parse({"-lL1"});
    EXPECT_TRUE(qc->ifL1);
    EXPECT_FALSE(qc->ifC1 || qc->ifP1 || qc->ifP2 || qc->ifPc3 || qc->ifPp3 || qc->ifL3 || qc->ifL2);

    qc = Parse({"-lc1,p1,p2,pc3,pp3,l3,l1,l2"});
    EXPECT_TRUE(qc->ifC1 && qc->ifP1 && qc->ifP2 && qc->ifPc3 && qc->ifPp3 && qc->ifL3 && qc->ifL1 && qc->ifL2);

    qc = Parse({"-LPp3", "-lL2"});
    EXPECT_TRUE(qc->ifPp3 && qc->ifL2);
    EXPECT_FALSE(qc->ifP1 || qc->ifP2 || qc->ifPc3);

    qc = Parse({"-xKIN"});
    EXPECT_TRUE(qc->ifEstKin);
    EXPECT_FALSE(qc->ifEstSta);
    qc = Parse({"-Xsta,kin"});
    EXPECT_TRUE(qc->ifEstKin && qc->ifEstSta);
}

TEST(Parse, UsageDecision)
{
    EXPECT_FALSE(Parse({})->RunProg);
    EXPECT_FALSE(Parse({"-v"})->RunProg);
    EXPECT_FALSE(Parse({"-help"})->RunProg);
    EXPECT_FALSE(Parse({"-v", "-help"})->RunProg);
    EXPECT_TRUE(Parse({"-v", "-st"})->RunProg);
    EXPECT_TRUE(Parse({"-st"})->RunProg);
    EXPECT_TRUE(Parse({"-help", "-st", "-v"})->RunProg);
    EXPECT_TRUE(Parse({"-help", "-st", "-wu"})->RunProg);
}

TEST(Check, DefaultsForAMinimalCommandLine)
{
    Inputs in;
    auto qc = Check(in, {});
    EXPECT_TRUE(qc->isGPS);
    EXPECT_FALSE(qc->isGLN || qc->isGAL);
    EXPECT_TRUE(qc->ifEstKin);
    EXPECT_FALSE(qc->ifEstSta);
    EXPECT_TRUE(qc->ifC1);
    EXPECT_EQ(qc->sig0, qc->sigC);
    EXPECT_EQ(qc->p0C, 1.0L);
}

TEST(Check, StandardDeviationsOfTheIonosphereFreeCombinations)
{
    Inputs in;
    auto qc = Check(in, {});
    const double tol = 1e-15;
    EXPECT_NEAR(static_cast<double>(qc->sigPc3G), 0.5956510488889475, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigPc3R), 0.5916740023019433, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigPc3E), 0.5617113896571996, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigPp3G), 0.5956510488889475, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigPp3R), 0.5916740023019433, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigPp3E), 0.5617113896571996, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigL3G), 0.005956510488889475, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigL3R), 0.005916740023019433, tol);
    EXPECT_NEAR(static_cast<double>(qc->sigL3E), 0.005617113896571996, tol);
}

TEST(Check, ReferenceSigmaAndWeights)
{
    Inputs in;
    const double tol = 1e-12;

    auto qc = Check(in, {"-lL1"});  // C1 is added: phase decides
    EXPECT_TRUE(qc->ifC1);
    EXPECT_NEAR(static_cast<double>(qc->sig0), 0.002, 1e-17);
    EXPECT_EQ(qc->p0L1, 1.0L);
    EXPECT_NEAR(static_cast<double>(qc->p0C), 0.0001, tol);
    EXPECT_NEAR(static_cast<double>(qc->p0P), 0.0001, tol);
    // (0.002 / sigPc3G)^2 = 0.002^2 / (0.2^2 (a1^2 + a2^2)) = 1e-4 / 8.870004301062583
    EXPECT_NEAR(static_cast<double>(qc->p0Pc3G), 1e-4 / 8.870004301062583, 1e-17);

    qc = Check(in, {"-lC1,Pc3"});
    EXPECT_EQ(qc->sig0, qc->sigPc3G);
    EXPECT_EQ(qc->p0Pc3G, 1.0L);
    // (0.5956510488889475 / 0.2)^2 = a1^2 + a2^2 of GPS
    EXPECT_NEAR(static_cast<double>(qc->p0C), 8.870004301062583, tol);

    qc = Check(in, {"-lL1,L3"});
    EXPECT_EQ(qc->sig0, qc->sigL3G);
    EXPECT_EQ(qc->p0L3G, 1.0L);

    qc = Check(in, {"-lP2,Pp3"});
    EXPECT_EQ(qc->sig0, qc->sigPc3G);
}

TEST(Check, OrbitSourcesAndSystems)
{
    Inputs in;
    // Precise orbits win over broadcast orbits; every system stays.
    auto qc = Check(in, {"-ep" + in.any});
    EXPECT_FALSE(qc->isGPSnav);
    EXPECT_TRUE(qc->isPEph && qc->isGPS && qc->isGLN && qc->isGAL);

    // A code-bias switch of a dropped system is cleared.
    qc = Check(in, {"-csGR", "-cxGPS,GLN"});
    EXPECT_TRUE(qc->isGPSxdcb);
    EXPECT_FALSE(qc->isGLN || qc->isGLNxdcb);
}

TEST(Check, UnreadableOptionalInputsAreSwitchedOff)
{
    Inputs in;
    auto qc = Check(in, {"-ec" + in.missing, "-sx" + in.missing, "-ik" + in.missing, "-im" + in.missing,
                         "-eo" + in.missing, "-bq" + in.missing, "-ac" + in.missing, "-g2" + in.missing,
                         "-tmGPT2,GLPT2"});
    EXPECT_FALSE(qc->isPclk || qc->isSCrx || qc->isKlob || qc->isMyion || qc->isPTide || qc->isOTide ||
                 qc->isAprCrd || qc->isGPT2file);
    EXPECT_EQ(qc->TrpModel, 0);
    EXPECT_EQ(qc->TrpMappFun, 0);

    // VIENNA and VMF1 keep their codes without the file.
    qc = Check(in, {"-g2" + in.missing, "-tmVIENNA,VMF1"});
    EXPECT_EQ(qc->TrpModel, 4);
    EXPECT_EQ(qc->TrpMappFun, 5);

    // A name given without a value is not tested; its flag stays.
    qc = Check(in, {"-ac"});
    EXPECT_TRUE(qc->isAprCrd);
}

TEST(Check, TroposphereSwitches)
{
    Inputs in;
    // Estimation without a model is dropped, and the gradients with it.
    auto qc = Check(in, {"-ti1:0:0", "-tg"});
    EXPECT_FALSE(qc->ifEstTropo || qc->ifEstTropoGrad);

    // Rover chosen for the delays; base gradients dropped; gradient
    // estimation stays on without a station.
    qc = Check(in, {"-tmSAAST,NIELL", "-ti1:0:0", "-tgBASE"});
    EXPECT_TRUE(qc->ifEstTropo && qc->ifEstTropoR && qc->ifEstTropoGrad);
    EXPECT_FALSE(qc->ifEstTropoB || qc->ifEstTropoGradB || qc->ifEstTropoGradR);

    // Rover gradients need rover delays.
    qc = Check(in, {"-tmSAAST,NIELL", "-ti1:0:0,BASE", "-tgROVER"});
    EXPECT_TRUE(qc->ifEstTropoB);
    EXPECT_FALSE(qc->ifEstTropoGradR);

    // A negative interval count becomes 1; 0 stays.
    qc = Check(in, {"-tmSAAST,NIELL", "-ti1:0:0", "-tgi-2"});
    EXPECT_EQ(qc->nTropoGradInt, 1);
    EXPECT_TRUE(qc->ifEstTropoGradR);
    qc = Check(in, {"-tmSAAST,NIELL", "-ti1:0:0", "-tgi0"});
    EXPECT_EQ(qc->nTropoGradInt, 0);
}

TEST(Check, OutputFilesThatCannotBeWritten)
{
    Inputs in;
    auto qc = Check(in, {"-odd.txt", "-ott.txt", "-oTe.txt"});
    EXPECT_FALSE(qc->isOutDCBFile || qc->isOutTropFile);
    EXPECT_TRUE(qc->isOutTropEphFile);

    qc = Check(in, {"-odd.txt", "-cxGLN", "-er" + in.any, "-xSTA"});
    EXPECT_TRUE(qc->isOutDCBFile);

    // Result files of the static solution need static estimation.
    qc = Check(in, {"-odd.txt", "-cxGPS", "-xKIN", "-cfc.txt", "-gpss.txt", "-fpr.bin", "-gpkk.txt", "-oTe.txt"});
    EXPECT_FALSE(qc->isOutDCBFile || qc->isClkFile || qc->isGNUPlotStat || qc->isresfile);
    EXPECT_TRUE(qc->isGNUPlotKin && qc->isOutTropEphFile);
    qc = Check(in, {"-odd.txt", "-cxGPS", "-xKIN,STA", "-cfc.txt", "-gpss.txt", "-fpr.bin"});
    EXPECT_TRUE(qc->isOutDCBFile && qc->isClkFile && qc->isGNUPlotStat && qc->isresfile);
}

TEST(Check, WarningsGoThroughTheirFrames)
{
    Inputs in;
    const qtest::RunResult r = qtest::RunChild([&] {
        auto qc = Parse({"-r" + in.sd, "-ep" + in.any, "-eg" + in.nav, "-csG", "-xSTA", "-lC1", "-ti1", "-tmHOPF,CHAO",
                         "-tgBASE"});
        CheckArgumetns(*qc);
    });
    EXPECT_EQ(r.exitCode, 0);
    const auto frame = [](const std::string& t) {
        return "\n#### Quorel: Warning -> " + t + " ####\n     Continuing Quorel ... \n\n";
    };
    EXPECT_EQ(r.err, frame("BOTH PRECISE EPHEMERIS AND (SOME) NAVIGATION FILES FOR SET -> USING ONLY PRECISE "
                           "EPHEMERIS FILE!") +
                         frame("TROPOSPHERE PARAMETERS SET FOR ESTIMATION ON ROVER STATION ONLY!") +
                         frame("ONLY TROPOSPHERE GRADIENTS SET FOR ESTIMATION [BASE STATION] - ABORTING!"));
}

// Codes out of range (a model word the options don't know; a mapping code
// that no option gives) get the troposphere object's defaults in the
// checks, each with its warning, and the object warns no second time when
// the files are set.
TEST(Check, UnnamedTroposphereModelGetsItsDefault)
{
    Inputs in;
    const qtest::RunResult r = qtest::RunChild([&] {
        auto qc = Parse({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xSTA", "-lC1", "-tmFOO,NIELL"});
        qc->TrpMappFun = 9;
        CheckArgumetns(*qc);
        std::cout << qc->TrpModel << " " << qc->TrpMappFun << std::flush;
        std::cerr << "|";
        SetFiles(*qc);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "0 0");
    EXPECT_EQ(r.err, qtest::WarningFrame("TROPOSPHERE MODEL NOT SET CORRECTLY - USING DEFAULT: SAASTAMOINEN!") +
                         qtest::WarningFrame("TROPOSPHERE MAPPING FUNCTION NOT SET CORRECTLY - USING DEFAULT: NIELL!") +
                         "|");
}

TEST(Check, Gpt2WithoutGridFallsBackAsForAnUnreadableGrid)
{
    Inputs in;
    const auto frame = [](const std::string& t) {
        return "\n#### Quorel: Warning -> " + t + " ####\n     Continuing Quorel ... \n\n";
    };
    const std::string fallback = frame("TROPOSPHERE MODEL SET TO DEFAULT - SAASTAMOINEN!") +
                                 frame("TROPOSPHERE MAPPING FUNCTION SET TO DEFAULT - NIELL!");
    // Without -g2 the warning says that no file was given, not that it can't be opened.
    const struct {
        std::string grid;
        std::string first;
    } cases[] = {{std::string(), "GPT2 TROPOSPHERE MODEL FILE IS NOT SET [-g2 option]!"},
                 {"-g2", "GPT2 TROPOSPHERE MODEL FILE IS NOT SET [-g2 option]!"},
                 {"-g2" + in.missing, "GPT2 TROPOSPHERE MODEL FILE CAN NOT BE OPENED [" + in.missing + "]!"}};
    for (const auto& c : cases) {
        const qtest::RunResult r = qtest::RunChild([&] {
            std::vector<std::string> opts = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-xSTA", "-lC1", "-tmGPT2,GLPT2"};
            if (!c.grid.empty()) opts.push_back(c.grid);
            auto qc = Parse(opts);
            CheckArgumetns(*qc);
            if (qc->TrpModel != gTMns::SAASTAMOINEN || qc->TrpMappFun != gTMns::NIELL || qc->isGPT2file) std::exit(2);
        });
        EXPECT_EQ(r.exitCode, 0) << c.grid;
        EXPECT_EQ(r.err, frame(c.first) + fallback) << c.grid;
    }

    // VIENNA and VMF1 keep their codes without a site file; an unset -g2 is named.
    for (const char* tm : {"-tmVIENNA,NIELL", "-tmSAAST,VMF1"}) {
        const qtest::RunResult v = qtest::RunChild([&] {
            auto qc = Parse({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xSTA", "-lC1", tm});
            CheckArgumetns(*qc);
        });
        EXPECT_EQ(v.exitCode, 0) << tm;
        EXPECT_EQ(v.err, frame("VMF1 SITE FILE IS NOT SET [-g2 option]!")) << tm;
    }

    // Another model without a grid needs none and gives no warning.
    const qtest::RunResult r = qtest::RunChild([&] {
        auto qc = Parse({"-r" + in.sd, "-eg" + in.nav, "-csG", "-xSTA", "-lC1", "-tmSAAST,NIELL"});
        CheckArgumetns(*qc);
    });
    EXPECT_EQ(r.err, "");
}

}  // namespace
