// Setting and reading the inputs: dropping of systems without enough data
// and the copy of C2 into P2.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/Quorel_ReadFiles.h"
#include "tests/GNSS/PhsDiffFixture.h"
#include "tests/src/ModelFilesFixture.h"
#include "tests/src/QuorelTestObject.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ErrorFrame;
using qtest::WarningFrame;

const std::string kDropGPS =
    "NO OR NOT ENOUGH GPS DATA IN SINGLE DIFFERENCES FILE - NOT USING GPS OBSERVATIONS IN PROCESSING!";
const std::string kDropGLN =
    "NO OR NOT ENOUGH GLONASS DATA IN SINGLE DIFFERENCES FILE - NOT USING GLONASS OBSERVATIONS IN PROCESSING!";
const std::string kDropGAL =
    "NO OR NOT ENOUGH GALILEO DATA IN SINGLE DIFFERENCES FILE - NOT USING GALILEO OBSERVATIONS IN PROCESSING!";
const std::string kCopy = "SINGLE DIFFERENCES FILE HAS ONLY C2 CODE OBSERVATIONS ON L2 - COPYING VALUES TO P2!";

// A file of one epoch per satellite list entry, each record with the given
// types (values 1000 + record number, C2 values 2000 + record number).
std::string SdText(const std::vector<int>& sats, const std::vector<std::string>& types = {"C1"})
{
    std::string s = sdfix::Header(types);
    for (std::size_t i = 0; i < sats.size(); ++i) {
        s += sdfix::Epoch(1, 60374, 30.0 * i);
        std::vector<std::string> f;
        for (const std::string& t : types) f.push_back(sdfix::F((t == "C2" ? 2000.0 : 1000.0) + i));
        s += sdfix::Rec(sats[i], f);
    }
    return s;
}

// Object with all three systems selected and the file named.
std::unique_ptr<qtest::TestQuorel> Object(const std::string& path)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = qc->isGLN = qc->isGAL = true;
    qc->isGPSxdcb = qc->isGLNxdcb = qc->isGALxdcb = true;
    qc->isSDfile = true;
    std::snprintf(qc->sdfile, sizeof qc->sdfile, "%s", path.c_str());
    return qc;
}

TEST(ReadFiles, SystemsWithTooLittleDataAreDropped)
{
    struct Case {
        const char* name;
        std::vector<int> sats;
        bool gps, gln, gal;
        std::string err;
    };
    // GPS on 1 of 20 records (5 %), GLONASS on the rest.
    std::vector<int> mostlyGlonass(20, 105);
    mostlyGlonass[7] = 12;
    // Exactly 10 % is not enough.
    std::vector<int> tenPercent(10, 203);
    tenPercent[0] = 3;
    const std::vector<Case> cases = {
        {"gps 5 %", mostlyGlonass, false, true, false, WarningFrame(kDropGPS) + WarningFrame(kDropGAL)},
        {"gps 10 %", tenPercent, false, false, true, WarningFrame(kDropGPS) + WarningFrame(kDropGLN)},
        {"galileo only", {201, 205, 211}, false, false, true, WarningFrame(kDropGPS) + WarningFrame(kDropGLN)},
        {"all three", {1, 101, 201}, true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qtest::TempDir dir;
        auto qc = Object(dir.write("a.sdf", SdText(c.sats)));
        SetFiles(*qc);
        testing::internal::CaptureStderr();
        ReadFiles(*qc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(qc->isGPS, c.gps);
        EXPECT_EQ(qc->isGLN, c.gln);
        EXPECT_EQ(qc->isGAL, c.gal);
        // A dropped system loses its code-bias unknowns; a kept one keeps them.
        EXPECT_EQ(qc->isGPSxdcb, c.gps);
        EXPECT_EQ(qc->isGLNxdcb, c.gln);
        EXPECT_EQ(qc->isGALxdcb, c.gal);
        EXPECT_EQ(qc->sdd.GetNEpoch(), static_cast<long>(c.sats.size()));
    }
}

TEST(ReadFiles, NoSystemLeftEndsTheRun)
{
    qtest::TempDir dir;
    // Only BeiDou, which the run never processes.
    const std::string path = dir.write("a.sdf", SdText({301, 302, 303}));
    const qtest::RunResult r = qtest::RunChild([&] {
        auto qc = Object(path);
        SetFiles(*qc);
        ReadFiles(*qc);
    });
    EXPECT_EQ(r.exitCode, 1);
    const std::string noData = "SINGLE DIFFERENCES FILE " + path +
                               ": NO OR NOT ENOUGH GNSS (G|R|E) DATA IN RINEX FILE - PROBLEMATIC RINEX FILE!";
    EXPECT_EQ(r.err, WarningFrame(kDropGPS) + WarningFrame(kDropGLN) + WarningFrame(kDropGAL) + ErrorFrame(noData));
    EXPECT_EQ(r.out, "");

    // A system switched off before reading is not warned about again.
    const qtest::RunResult r2 = qtest::RunChild([&] {
        auto qc = Object(path);
        qc->isGLN = qc->isGAL = false;
        SetFiles(*qc);
        ReadFiles(*qc);
    });
    EXPECT_EQ(r2.exitCode, 1);
    EXPECT_EQ(r2.err, WarningFrame(kDropGPS) + ErrorFrame(noData));
}

TEST(ReadFiles, OnlyC2IsCopiedIntoP2)
{
    {
        qtest::TempDir dir;
        auto qc = Object(dir.write("a.sdf", SdText({1, 2, 3}, {"C1", "C2", "L1"})));
        qc->isGLN = qc->isGAL = false;
        SetFiles(*qc);
        testing::internal::CaptureStderr();
        ReadFiles(*qc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), WarningFrame(kCopy));
        EXPECT_TRUE(qc->sdh.HasP2());
        ASSERT_EQ(qc->sdd.P2.Length(), 3);
        for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->sdd.P2(k).obs, 2000.0L + k) << k;
    }
    {
        // With P2 in the file nothing is copied.
        qtest::TempDir dir;
        auto qc = Object(dir.write("a.sdf", SdText({1, 2, 3}, {"C1", "P2", "C2"})));
        qc->isGLN = qc->isGAL = false;
        SetFiles(*qc);
        testing::internal::CaptureStderr();
        ReadFiles(*qc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(qc->sdd.P2.Length(), 3);
        for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->sdd.P2(k).obs, 1000.0L + k) << k;
    }
}

TEST(ReadFiles, VerboseLinesNameEachFileAndItsCounts)
{
    qtest::TempDir dir;
    auto qc = Object(dir.write("a.sdf", SdText({1, 2, 3}, {"C1", "L1"})));
    qc->isGLN = qc->isGAL = false;
    qc->verbose = true;
    // The code-tracking list only has its name set.
    qc->isRCodTrc = true;
    std::snprintf(qc->rctrackfile, sizeof qc->rctrackfile, "%s", dir.write("rec.lst", "").c_str());
    testing::internal::CaptureStderr();
    SetFiles(*qc);
    ReadFiles(*qc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Quorel::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n"
              "Quorel::SetFiles():         setting SINGLE DIFFERENCES file!\n"
              "Quorel::SetFiles():         setting RECEIVER CODE TRACKING file!\n"
              "Quorel::ReadFiles(): READING INPUT DATA FILES!\n"
              "Quorel::ReadFiles():        reading SINGLE DIFFERENCES file - 3 epochs, 3 C1 observations, 2 obs "
              "types\n");
}

// Object reading a GPS-only file, with the model inputs named by setup.
std::unique_ptr<qtest::TestQuorel> GpsObject(const qtest::TempDir& dir)
{
    auto qc = Object(dir.write("a.sdf", SdText({1, 2, 3}, {"C1", "L1"})));
    qc->isGLN = qc->isGAL = false;
    qc->verbose = true;
    return qc;
}

void Name(char* buf, bool& flag, const std::string& path)
{
    std::snprintf(buf, QuorelC::FileNameSize, "%s", path.c_str());
    flag = true;
}

const std::string kS = "Quorel::SetFiles():         ";
const std::string kR = "Quorel::ReadFiles():        ";

TEST(ReadFiles, ModelInputsAreSetAndReadInTheirOrder)
{
    qtest::TempDir dir;
    auto qc = GpsObject(dir);
    Name(qc->ptidefile, qc->isPTide, dir.write("igs.erp", modelfix::ErpText()));
    Name(qc->otidefile, qc->isOTide, dir.write("ocean.blq", modelfix::BlqText()));
    // All three ionosphere inputs at once only to show their order; the
    // option checks allow one.
    Name(qc->ionkfile, qc->isKlob, dir.write("brdc.24n", modelfix::KlobucharText()));
    Name(qc->ionxfile, qc->isIonx, dir.write("igsg.24i", modelfix::IonexText()));
    Name(qc->myionfile, qc->isMyion, dir.write("ferwin.ion", modelfix::FerwinText()));
    Name(qc->atxfile, qc->isAtx, dir.write("igs.atx", modelfix::AntexText()));
    Name(qc->dcbp1p2file, qc->isP1P2, dir.write("P1P22403.DCB", modelfix::MonthlyDcbText()));
    Name(qc->dcbp1c1file, qc->isP1C1, dir.write("P1C12403.DCB", modelfix::MonthlyDcbText()));
    Name(qc->dcbp2c2file, qc->isP2C2, dir.write("P2C22403.DCB", modelfix::MonthlyDcbText()));
    Name(qc->mydbcfile, qc->isMyDCB, dir.write("ferwin.dcb", modelfix::FerwinDcbText()));
    Name(qc->gpt2file, qc->isGPT2file, dir.write("gpt2_5.grd", modelfix::Gpt2Text()));
    qc->isTrpModel = true;
    qc->TrpModel = gTMns::GPT2;
    qc->TrpMappFun = gTMns::GPT2MF;
    testing::internal::CaptureStderr();
    SetFiles(*qc);
    ReadFiles(*qc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Quorel::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n" +
                  kS + "setting SINGLE DIFFERENCES file!\n" +
                  kS + "setting EARTH ROTATION PARAMETERS file!\n" +
                  kS + "setting OCEAN LOADING TIDE file!\n" +
                  kS + "setting IONEX file!\n" +
                  kS + "setting MYIONO file!\n" +
                  kS + "setting ANTEX file!\n" +
                  kS + "setting P1P2 DCB file!\n" +
                  kS + "setting P1C1 DCB file!\n" +
                  kS + "setting P2C2 DCB file!\n" +
                  kS + "setting Ferwin - DCB file!\n" +
                  kS + "setting TROPOSPHERE model and mapping function: 3/6\n" +
                  kS + "setting GPT2 TROPOSPHERE MODEL/MAPPING FUNCTION file!\n"
                  "Quorel::ReadFiles(): READING INPUT DATA FILES!\n" +
                  kR + "reading SINGLE DIFFERENCES file - 3 epochs, 3 C1 observations, 2 obs types\n" +
                  kR + "reading EARTH ROTATION PARAMETERS file - 3 epochs \n" +
                  kR + "reading OCEAN LOADING TIDE file - 1 stations \n" +
                  kR + "reading KLOBUCHAR ionosphere file\n" +
                  kR + "reading KLOBUCHAR ionosphere file\n" +
                  kR + "reading IONEX ionosphere file\n" +
                  kR + "reading MYIONO file!\n" +
                  kR + "reading ANTEX file - 1 GPS SWs  1 GLONASS SWs  1 RECs\n" +
                  kR + "reading P1P2 DCB file!\n" +
                  kR + "reading P1C1 DCB file!\n" +
                  kR + "reading P2C2 DCB file!\n" +
                  kR + "reading Ferwin - DCB file!\n" +
                  kR + "reading GPT2 TROP. MODEL/MAPP. FUNCTION file!\n");
    // Each object holds its file.
    EXPECT_EQ(qc->ptide.GetNEpoch(), 3);
    EXPECT_EQ(qc->otide.GetNStation(), 1);
    EXPECT_NEAR(static_cast<double>(qc->ionk.alfa[0]), 0.4657e-8, 1e-20);
    EXPECT_NEAR(static_cast<double>(qc->ionk.beta[3]), -0.5243e6, 1e-6);
    EXPECT_EQ(qc->ionxh.nMaps, 2);
    EXPECT_EQ(qc->myion.neph, 1);
    EXPECT_EQ(qc->p1p2.nsat, 2);
    EXPECT_EQ(qc->p1c1.nsat, 2);
    EXPECT_EQ(qc->p2c2.nsat, 2);
    EXPECT_NEAR(static_cast<double>(qc->p2c2.GetDCBVAL(107)), 2.345e-9, 1e-15);
    EXPECT_EQ(qc->mydcb.nsat, 1);
    EXPECT_EQ(qc->trpmodel.TropM, gTMns::GPT2);
    EXPECT_EQ(qc->trpmodel.MappF, gTMns::GPT2MF);
    EXPECT_TRUE(qc->trpmodel.tGPT2.IsGridRead());
}

TEST(ReadFiles, TroposphereCodesAndProductFile)
{
    {
        // -g2 without -tm: the name goes to the facade, whose default codes
        // read no file (the content is never looked at).
        qtest::TempDir dir;
        auto qc = GpsObject(dir);
        Name(qc->gpt2file, qc->isGPT2file, dir.write("gpt2_5.grd", "not a grid\n"));
        testing::internal::CaptureStderr();
        SetFiles(*qc);
        ReadFiles(*qc);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("TROPOSPHERE model"), std::string::npos);
        EXPECT_NE(err.find(kS + "setting GPT2 TROPOSPHERE MODEL/MAPPING FUNCTION file!\n"), std::string::npos);
        EXPECT_NE(err.find(kR + "reading GPT2 TROP. MODEL/MAPP. FUNCTION file!\n"), std::string::npos);
        EXPECT_EQ(qc->trpmodel.TropM, gTMns::SAASTAMOINEN);
        EXPECT_EQ(qc->trpmodel.MappF, gTMns::NIELL);
        EXPECT_FALSE(qc->trpmodel.tGPT2.IsGridRead());
    }
    {
        // -tmVMF1: model code -1 is shown as given, then replaced by the
        // facade's default with its warning; the mapping function stays.
        qtest::TempDir dir;
        auto qc = GpsObject(dir);
        qc->isTrpModel = true;
        qc->TrpModel = -1;
        qc->TrpMappFun = gTMns::VMF1;
        testing::internal::CaptureStderr();
        SetFiles(*qc);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Quorel::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n" + kS +
                           "setting SINGLE DIFFERENCES file!\n" +
                           WarningFrame("TROPOSPHERE MODEL NOT SET CORRECTLY - USING DEFAULT: SAASTAMOINEN!") + kS +
                           "setting TROPOSPHERE model and mapping function: -1/5\n");
        EXPECT_EQ(qc->trpmodel.TropM, gTMns::SAASTAMOINEN);
        EXPECT_EQ(qc->trpmodel.MappF, gTMns::VMF1);
    }
}

TEST(ReadFiles, ModelInputErrorsEndTheRun)
{
    qtest::TempDir dir;
    const std::string longName = dir.path() + "/" + std::string(300 - dir.path().size(), 'e') + ".erp";
    struct Case {
        const char* name;
        std::function<void(QuorelC&)> set;
        std::string errTail;
    };
    const std::vector<Case> cases = {
        // The Klobuchar header is read between the two verbose lines: a
        // broken one ends the run after the first.
        {"broken Klobuchar header",
         [&](QuorelC& qc) {
             Name(qc.ionkfile, qc.isKlob, dir.write("bad.24n", modelfix::L60("     2              NAVIGATION DATA",
                                                                            "RINEX VERSION / TYPE")));
         },
         kR + "reading KLOBUCHAR ionosphere file\n"},
        {"Klobuchar file gone",
         [&](QuorelC& qc) { Name(qc.ionkfile, qc.isKlob, dir.file("gone.24n")); },
         kR + "reading KLOBUCHAR ionosphere file\n" +
             ErrorFrame("KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED [" + dir.file("gone.24n") + "]!")},
        // A FIFO (here without a writer) is never opened.
        {"Klobuchar file became a FIFO",
         [&](QuorelC& qc) {
             alarm(10);  // an open that blocks ends the child with SIGALRM
             const std::string fifo = dir.file("fifo.24n");
             if (mkfifo(fifo.c_str(), 0600) != 0) std::exit(3);
             Name(qc.ionkfile, qc.isKlob, fifo);
         },
         kR + "reading KLOBUCHAR ionosphere file\n" +
             ErrorFrame("KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED [" + dir.file("fifo.24n") +
                        "] - NOT A REGULAR FILE!")},
        {"ERP name over 255 characters",
         [&](QuorelC& qc) { Name(qc.ptidefile, qc.isPTide, longName); },
         ErrorFrame("FILE NAME TOO LONG (MORE THAN 255 CHARACTERS): " + longName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sd = dir.write("a.sdf", SdText({1, 2, 3}, {"C1", "L1"}));
        const qtest::RunResult r = qtest::RunChild([&] {
            auto qc = Object(sd);
            qc->isGLN = qc->isGAL = false;
            qc->verbose = true;
            c.set(*qc);
            SetFiles(*qc);
            ReadFiles(*qc);
        });
        EXPECT_EQ(r.exitCode, 1);
        if (c.errTail.find("****") != std::string::npos) {
            EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), c.errTail.size())), c.errTail) << r.err;
        } else {
            // The reader's own frame follows the first line at once.
            const std::size_t at = r.err.find(c.errTail);
            ASSERT_NE(at, std::string::npos) << r.err;
            EXPECT_EQ(r.err.compare(at + c.errTail.size(), 6, "\n**** "), 0) << r.err;
            EXPECT_EQ(r.err.find(c.errTail, at + 1), std::string::npos) << r.err;
        }
    }
}

// ---------------------------------------------------------------------------
// Navigation inputs in whole runs of the program.

// The report from the baseline on.
std::string Solution(const std::string& report)
{
    const std::size_t at = report.find("BASE-ROVER BASELINE COMPONENTS");
    return at == std::string::npos ? std::string() : report.substr(at);
}

TEST(ReadFiles, SatelliteMissingFromTheNavigationFileIsLeftOut)
{
    // The fixture's navigation file without G28: the run goes on with one
    // warning, and gives the solution of the same file without G28.
    qtest::TempDir dir;
    const std::string nav = qtest::ReadAll(qtest::DataPath("inputs_equator.24n"));
    dir.write("nav.24n", nav.substr(0, nav.find("\n28 ") + 1));
    dir.write("a.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string without;
    for (const std::string& line : qtest::Lines(qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")))) {
        if (line.compare(0, 4, " 28 ") == 0) continue;
        without += (line.compare(0, 10, "  6  60374") == 0 ? "  5" + line.substr(3) : line) + "\n";
    }
    dir.write("b.sdf", without);
    // Also below the horizon (a negative mask): the left-out satellite has no
    // position and never reaches the estimation.
    for (const char* mask : {"-me10", "-me-5"}) {
        const qtest::RunResult a = qtest::RunQuorel({"-ra.sdf", "-egnav.24n", "-csG", "-xSTA", "-lC1", mask}, dir.path());
        const qtest::RunResult b = qtest::RunQuorel({"-rb.sdf", "-egnav.24n", "-csG", "-xSTA", "-lC1", mask}, dir.path());
        EXPECT_EQ(a.exitCode, 0) << mask;
        EXPECT_EQ(a.err, WarningFrame("SATELLITE G28 NOT LISTED IN GPS NAVIGATION FILE - NOT USING ITS OBSERVATIONS!"));
        EXPECT_EQ(b.exitCode, 0) << mask;
        EXPECT_EQ(b.err, "");
        ASSERT_NE(Solution(a.out), "") << mask;
        EXPECT_EQ(Solution(a.out), Solution(b.out)) << mask;
    }
}

TEST(ReadFiles, DamagedNavigationFileEndsTheRunOnTheErrorStream)
{
    // Also with the report redirected: the frame is on the standard error,
    // no class frame in the report.
    qtest::TempDir dir;
    std::vector<std::string> lines = qtest::Lines(qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    lines[15].replace(41, 19, "1.000000000000D+308");  // W of G05 (records from line 4, 8 lines each)
    std::string nav;
    for (const std::string& l : lines) nav += l + "\n";
    dir.write("nav.24n", nav);
    dir.write("a.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    const qtest::RunResult r =
        qtest::RunQuorel({"-ra.sdf", "-egnav.24n", "-csG", "-xSTA", "-lC1", "-woreport.txt"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(qtest::EndsWith(r.err, ErrorFrame("NAVIGATION FILE nav.24n, LINE 16, PARAMETER W (COLUMNS 42-60): "
                                                  "OUT OF RANGE [1.000000000000D+308]!")))
        << r.err;
    EXPECT_EQ(qtest::ReadAll(dir.file("report.txt")).find("Error"), std::string::npos);
}

}  // namespace
