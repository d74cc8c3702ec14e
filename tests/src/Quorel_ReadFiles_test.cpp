// Setting and reading the inputs: dropping of systems without enough data
// and the copy of C2 into P2.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/Quorel_ReadFiles.h"
#include "tests/GNSS/PhsDiffFixture.h"
#include "tests/src/QuorelTestObject.h"
#include "testutil.h"

namespace {

std::string WarningFrame(const std::string& text)
{
    return "\n#### Quorel: Warning -> " + text + " ####\n     Continuing Quorel ... \n\n";
}

std::string ErrorFrame(const std::string& text)
{
    return "\n**** Quorel: Error -> " + text + " ****\n     Exiting Quorel ... \n\n";
}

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
    EXPECT_EQ(r.err, WarningFrame(kDropGPS) + WarningFrame(kDropGLN) + WarningFrame(kDropGAL) +
                         ErrorFrame("NO OR NOT ENOUGH GNSS (G|R|E) DATA IN RINEX FILE - PROBLEMATIC RINEX FILE!"));
    EXPECT_EQ(r.out, "");

    // A system switched off before reading is not warned about again.
    const qtest::RunResult r2 = qtest::RunChild([&] {
        auto qc = Object(path);
        qc->isGLN = qc->isGAL = false;
        SetFiles(*qc);
        ReadFiles(*qc);
    });
    EXPECT_EQ(r2.exitCode, 1);
    EXPECT_EQ(r2.err, WarningFrame(kDropGPS) +
                          ErrorFrame("NO OR NOT ENOUGH GNSS (G|R|E) DATA IN RINEX FILE - PROBLEMATIC RINEX FILE!"));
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

}  // namespace
