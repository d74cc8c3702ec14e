#include "GNSS/PhsDiff.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PhsDiffFixture.h"
#include "frames.h"
#include "testutil.h"

namespace {

using sdfix::Absent;
using sdfix::Epoch;
using sdfix::F;
using sdfix::Header;
using sdfix::Rec;

using qtest::ErrorFrame;

using sdfix::Sd;

TEST(PhsDiff, SetFileRefusesWhatCanNotBeOpened) {
    qtest::TempDir dir;
    struct Case {
        std::string path, frame;
    };
    const std::string fifo = dir.file("fifo.sd");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {dir.file("missing.sd"), "PhsDiff FILE CAN NOT BE OPENED [" + dir.file("missing.sd") + "]!"},
        {dir.path(), "PhsDiff FILE CAN NOT BE OPENED [" + dir.path() + "] - NOT A REGULAR FILE!"},
        {fifo, "PhsDiff FILE CAN NOT BE OPENED [" + fifo + "] - NOT A REGULAR FILE!"},
        {"", "PhsDiff FILE CAN NOT BE OPENED []!"}};
    for (const Case& c : cases) {
        qtest::RunResult res = qtest::RunChild([&] {
            alarm(10);  // opening the FIFO would wait for a writer for ever
            Sd sd;
            sd.f.SetFile(c.path.c_str());
        });
        EXPECT_EQ(res.exitCode, 1) << c.path;
        EXPECT_EQ(res.err, ErrorFrame(c.frame)) << c.path;
    }
    Sd sd;
    EXPECT_EQ(sd.f.nepoch, 0);
    EXPECT_EQ(sd.f.nobsall, 0);
    const std::string ok = dir.write("a.sd", Header({"C1"}, false));
    sd.f.SetFile(ok.c_str());
    EXPECT_STREQ(sd.f.sdfile, ok.c_str());
}

TEST(PhsDiff, CountRecCountsEpochsAndRecords) {
    qtest::TempDir dir;
    const std::string text = Header({"C1", "L1"}) + Epoch(2, 58849, 0.0) + Rec(1, {F(1), F(2)}) +
                             Rec(2, {F(1), F(2)}) + Epoch(0, 58849, 30.0) + Epoch(3, 58849, 60.0) +
                             Rec(1, {}) + "\n" + Rec(3, {F(1)}) + "\n";
    Sd sd;
    sd.f.SetFile(dir.write("c.sd", text).c_str());
    sd.f.CountRec();
    EXPECT_TRUE(sd.h.HasObservations);
    EXPECT_EQ(sd.f.nepoch, 3);
    EXPECT_EQ(sd.f.nobsall, 5);
    // The blank line inside the records of an epoch is a record of satellite 0.
    sd.f.ReadFile();
    EXPECT_EQ(sd.d.sat(3), 0);
    EXPECT_EQ(sd.d.nsat(1), 0);
    EXPECT_EQ(sd.d.GetNSat(), 3);
}

TEST(PhsDiff, CopyC2toP2OnlyWithoutP2) {
    qtest::TempDir dir;
    const std::string onlyC2 = Header({"C1", "C2"}) + Epoch(2, 58849, 0.0) +
                               Rec(3, {F(1.0), F(20000001.5)}) + Rec(4, {F(1.0), Absent()});
    Sd a;
    a.f.SetFile(dir.write("a.sd", onlyC2).c_str());
    a.f.ReadFile();
    ASSERT_FALSE(a.h.HasP2());
    a.f.copyC2toP2();
    EXPECT_TRUE(a.h.HasP2());
    ASSERT_EQ(a.d.P2.Length(), 2);
    EXPECT_EQ(a.d.P2(0).obs, 20000001.5L);
    EXPECT_TRUE(a.d.P2(1).IsNull());

    const std::string both = Header({"P2", "C2"}) + Epoch(1, 58849, 0.0) + Rec(3, {F(7.0), F(9.0)});
    Sd b;
    b.f.SetFile(dir.write("b.sd", both).c_str());
    b.f.ReadFile();
    b.f.copyC2toP2();
    EXPECT_EQ(b.d.P2(0).obs, 7.0L);
    EXPECT_EQ(b.d.C2(0).obs, 9.0L);
}

// A day of 30-second data of a base and a rover: epoch e sees GPS 1..(8 + e % 5),
// GLONASS 101..(100 + 4 + e % 3) and Galileo 201..205 except at every tenth epoch.
TEST(PhsDiff, ReadsADayOf30SecondEpochs) {
    std::string text = Header({"C1", "P1", "P2", "L1", "L2", "S1", "S2", "C7", "L7"});
    long records = 0;
    std::set<short> sats;
    for (int e = 0; e < 2880; ++e) {
        std::vector<int> seen;
        for (int s = 1; s <= 8 + e % 5; ++s) seen.push_back(s);
        for (int s = 101; s <= 104 + e % 3; ++s) seen.push_back(s);
        if (e % 10 != 0)
            for (int s = 201; s <= 205; ++s) seen.push_back(s);
        text += Epoch(static_cast<int>(seen.size()), 58849, 30.0 * e, 0.1, -12.5, 3.25);
        for (int s : seen) {
            const double v = 2.0e7 + 1000.0 * s + e;
            text += Rec(s, {F(v), F(v + 0.5), F(v + 1), F(v * 5.25), F(v * 4.1), F(45.0), F(41.0),
                            s > 200 ? F(v + 2) : Absent(), s > 200 ? F(v * 3.9) : Absent()});
            sats.insert(static_cast<short>(s));
            ++records;
        }
    }
    qtest::TempDir dir;
    Sd sd;
    sd.f.SetFile(dir.write("day.sd", text).c_str());
    sd.f.ReadFile();
    // GPS 8..12 per epoch, GLONASS 4..6, Galileo 5 on 2592 epochs.
    ASSERT_EQ(records, 2880L * 10 + 2880L * 5 + 2592L * 5);
    EXPECT_EQ(sd.d.GetNEpoch(), 2880);
    EXPECT_EQ(sd.d.GetNObs(), records);
    EXPECT_FLOAT_EQ(sd.h.GetInterval(), 30.0f);
    ASSERT_EQ(sd.d.GetNSat(), static_cast<long>(sats.size()));
    long i = 0;
    for (short s : sats) EXPECT_EQ(sd.d.GetSat(i++), s);
    EXPECT_TRUE(sd.d.HasGPSObs() && sd.d.HasGLONASSObs() && sd.d.HasGALILEOObs());
    EXPECT_STREQ(sd.h.mname[PhsDiffHeader::BASE], "BASE");
    EXPECT_STREQ(sd.h.mname[PhsDiffHeader::ROVER], "ROVER");
    // Last epoch 23:59:30 and its last record (Galileo 205).
    EXPECT_EQ(sd.d.GetMJD(2879).GetSecond(), 86370.0L);
    const long last = records - 1;
    EXPECT_EQ(sd.d.sat(last), 205);
    EXPECT_DOUBLE_EQ(static_cast<double>(sd.d.L7(last).obs), (2.0e7 + 205000.0 + 2879) * 3.9);
    EXPECT_NEAR(static_cast<double>(sd.d.clkErB(2879)), -12.5e-6, 1e-18);
    EXPECT_TRUE(sd.d.C7(0).IsNull());  // GPS record: no C7 value
}

TEST(PhsDiff, PrintFileWritesHeaderAndRecords) {
    qtest::TempDir dir;
    const std::string text = Header({"C1", "L1"}) + Epoch(1, 58849, 15.0) + Rec(9, {F(1.5), F(2.5)});
    qtest::RunResult res = qtest::RunChild([&] {
        Sd sd;
        sd.f.SetFile(dir.write("p.sd", text).c_str());
        sd.f.ReadFile();
        sd.f.PrintFile();
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out.substr(0, 19), "SINGLE_DIFFERENCES\n");
    EXPECT_NE(res.out.find("END OF HEADER 1\n  1 58849    15.0000000 0.0000000 0.0000000 0.0000000\n"
                           "  9            1.500            2.500\n"),
              std::string::npos)
        << res.out;
}

// Damaged copies of a valid file (cut at many places, bytes replaced by
// digits, signs and blanks) either read or end with exit code 1; none
// crashes.
TEST(PhsDiff, DamagedFilesEndWithAFrameNeverACrash) {
    const std::string good = Header({"C1", "L1", "S1", "D2"}) + Epoch(2, 58849, 0.0, 0.1, 1.5, -2.5) +
                             Rec(5, {F(2.1e7), F(1.1e8), F(45.0), F(-12.5)}) +
                             Rec(110, {Absent(), F(9.5e7), F(40.0), F(3.0)}) +
                             Epoch(1, 58849, 30.0) + Rec(205, {F(2.2e7), F(1.2e8)});
    std::vector<std::string> damaged;
    for (std::size_t n = 0; n < good.size(); n += 5) damaged.push_back(good.substr(0, n));
    const char repl[] = {'9', '-', ' ', '\n', 'x'};
    for (std::size_t pos = 0; pos < good.size(); pos += 11)
        for (char c : repl) {
            std::string s = good;
            s[pos] = c;
            damaged.push_back(s);
        }
    qtest::TempDir dir;
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const std::string path = dir.write("d.sd", damaged[i]);
        qtest::RunResult res = qtest::RunChild([&] {
            Sd sd;
            sd.f.SetFile(path.c_str());
            sd.f.ReadFile();
        });
        EXPECT_TRUE(res.exitCode == 0 || res.exitCode == 1) << i << ": " << res.exitCode;
        if (res.exitCode == 1) {
            // A program frame on the standard error, or a class frame on the standard output.
            EXPECT_TRUE(res.err.find("Error ->") != std::string::npos ||
                        res.out.find("ERROR") != std::string::npos ||
                        res.out.find("Error ->") != std::string::npos)
                << i;
        }
        EXPECT_EQ(res.err.find("Sanitizer"), std::string::npos) << i;
    }
}

}  // namespace
