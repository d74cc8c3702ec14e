#include "GNSSf2/ExcludeProblemSat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "testutil.h"
#include "tests/GNSS/SatCRXFixture.h"

namespace {

// Problem record line on 2020-01-01 with start and end times (open when "").
std::string Rec(int sat, int problem, const char* from, const char* to = "") {
    const std::string day = "2020 01 01 ";
    return crxfix::Rec(sat, problem, day + from, *to ? day + to : std::string()) + "\n";
}

const char* kHeader = "PROBLEM LIST\n\n\n\n\n-------------------------------------------\n";

mjd At(int h, int mi, int s) {
    return ymdhms2mjd(ymdhms(2020, 1, 1, h, mi, s));
}

// Single differences with C1, P2, L1, L2, C7, L7 (no P1): every value
// 100 + record index, one column offset per type.
struct Data {
    PhsDiffHeader h;
    PhsDiffData d{h};

    Data(const std::vector<mjd>& epochs, const std::vector<std::vector<short>>& sats) {
        h.iC1 = h.iP2 = h.iL1 = h.iL2 = h.iC7 = h.iL7 = true;
        long n = 0;
        for (const auto& s : sats) n += static_cast<long>(s.size());
        d.SetNRecords(static_cast<long>(epochs.size()), n);
        d.SetData();
        long r = 0;
        for (std::size_t e = 0; e < epochs.size(); ++e) {
            d.epoch(e) = epochs[e];
            d.nsat(e) = static_cast<short>(sats[e].size());
            for (short s : sats[e]) {
                d.sat(r) = s;
                d.C1(r) = 1000.0L + r;
                d.P2(r) = 2000.0L + r;
                d.L1(r) = 3000.0L + r;
                d.L2(r) = 4000.0L + r;
                d.C7(r) = 5000.0L + r;
                d.L7(r) = 6000.0L + r;
                ++r;
            }
        }
    }
    // The record of satellite s at epoch e.
    long Rec(long e, short s) const {
        long first = 0;
        for (long k = 0; k < e; ++k) first += d.nsat(k);
        for (long r = first; r < first + d.nsat(e); ++r)
            if (d.sat(r) == s) return r;
        return -1;
    }
};

const char* kTitle = "EXCLUDING PROBLEMATIC SATELLITES:\n=================================\n\n";

}  // namespace

TEST(ExcludeProblemSat, NullsListedValuesAndReports) {
    qtest::TempDir dir;
    const std::string list = std::string(kHeader) +
                             Rec(5, 1, "10 00  0.0", "10 30  0.0") +  // phase, 3 epochs
                             Rec(7, 2, "10 00  0.0", "10 15  0.0") +  // code; one C1 already null
                             Rec(212, 3, "10 30  0.0") +              // Galileo, open end
                             Rec(5, 11, "10 15  0.0") +               // unknown problem, 3 epochs
                             Rec(30, 1, "00 00  0.0") +               // satellite without data
                             Rec(5, 1, "10 00  0.0", "10 30  0.0") +  // nothing left to null
                             Rec(5, 12, "09 00  0.0") +               // unknown again, 5 epochs
                             Rec(212, 23, "10 30 30.0");              // unknown, another satellite
    SatCRX scrx;
    scrx.SetFile(dir.write("p.crx", list).c_str());
    scrx.ReadFile();
    ASSERT_EQ(scrx.GetNSat(), 8);

    const std::vector<mjd> epochs = {At(9, 59, 30), At(10, 0, 0), At(10, 15, 0), At(10, 30, 0),
                                     At(10, 30, 30)};
    const std::vector<std::vector<short>> sats = {
        {5, 7, 212}, {5, 7, 212}, {5, 7}, {5, 212}, {5, 212}};

    const qtest::RunResult res = qtest::RunChild([&] {
        Data x(epochs, sats);
        x.d.C1(x.Rec(2, 7)) = 0.0L;
        ExcludeProblemSat(x.h, x.d, scrx, true, true);

        // Expected null pattern per record, checked in the child.
        // GPS records keep C7 and L7; a Galileo record loses them with its codes and phases.
        auto expectNull = [&](long e, short s, bool c1, bool p2, bool l1, bool l2) {
            const long r = x.Rec(e, s);
            const bool e5b = s > 200 && c1 && l1;
            if (x.d.C1(r).IsNull() != c1 || x.d.P2(r).IsNull() != p2 || x.d.L1(r).IsNull() != l1 ||
                x.d.L2(r).IsNull() != l2 || x.d.C7(r).IsNull() != e5b || x.d.L7(r).IsNull() != e5b) {
                std::printf("WRONG VALUES: epoch %ld sat %d\n", e, s);
            }
        };
        expectNull(0, 5, false, false, false, false);
        expectNull(1, 5, false, false, true, true);
        expectNull(2, 5, false, false, true, true);
        expectNull(3, 5, false, false, true, true);
        expectNull(4, 5, false, false, false, false);
        expectNull(0, 7, false, false, false, false);
        expectNull(1, 7, true, true, false, false);
        expectNull(2, 7, true, true, false, false);
        expectNull(0, 212, false, false, false, false);
        expectNull(1, 212, false, false, false, false);
        expectNull(3, 212, true, true, true, true);
        expectNull(4, 212, true, true, true, true);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, std::string(kTitle) +
                           "  SAT:    5    #OBS:      6    #PHS: 6    #COD: 0\n"
                           "  SAT:    7    #OBS:      3    #PHS: 0    #COD: 3\n"
                           "  SAT:  212    #OBS:     12    #PHS: 6    #COD: 6\n"
                           "\n"
                           "  Number of problematic satellites    :      3\n"
                           "  Number of problematic observations  :     21\n"
                           "                 PHASE observations   :     12\n"
                           "                 CODE observations    :      9\n"
                           "\n\n");
    EXPECT_EQ(res.err,
              "Quorel::ExcludeProblemSat(): EXCLUDING PROBLEMATIC SATELLITES!\n"
              "Quorel::ExcludeProblemSat():         Excluding: "
              "\n#### Quorel: Warning -> UNKNOWN PROBLEM FROM SATELLITE PROBLEM FILE - EXPECTED "
              "1|2|3 [G05 2020-01-01 10:15:00.0] ####\n     Continuing Quorel ... \n\n"
              "\n#### Quorel: Warning -> UNKNOWN PROBLEM FROM SATELLITE PROBLEM FILE - EXPECTED "
              "1|2|3 [E12 2020-01-01 10:30:30.0] ####\n     Continuing Quorel ... \n\n"
              "3 sats  21 obs  ->  12 phase  9 code\n");
}

// Each problem code on a Galileo satellite (E5b in C7/L7) and a GPS one at
// one epoch: C7 and L7 of the Galileo record go, and count, with its codes
// and phases; the GPS record keeps them.
TEST(ExcludeProblemSat, GalileoLosesE5bWithTheProblemsCodesOrPhases) {
    struct Case {
        int problem;
        const char* nulled;  // per column C1 P2 L1 L2 C7 L7 of E01, then of G03: 1 nulled
        const char* lines;   // report lines of the two records
    };
    const Case cases[] = {
        {1, "001101 001100",
         "  SAT:  201    #OBS:      3    #PHS: 3    #COD: 0\n"
         "  SAT:    3    #OBS:      2    #PHS: 2    #COD: 0\n"},
        {2, "110010 110000",
         "  SAT:  201    #OBS:      3    #PHS: 0    #COD: 3\n"
         "  SAT:    3    #OBS:      2    #PHS: 0    #COD: 2\n"},
        {3, "111111 111100",
         "  SAT:  201    #OBS:      6    #PHS: 3    #COD: 3\n"
         "  SAT:    3    #OBS:      4    #PHS: 2    #COD: 2\n"},
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        SatCRX scrx;
        scrx.SetFile(dir.write("p.crx", std::string(kHeader) + Rec(201, c.problem, "00 00  0.0") +
                                            Rec(3, c.problem, "00 00  0.0")).c_str());
        scrx.ReadFile();
        const qtest::RunResult res = qtest::RunChild([&] {
            Data x({At(10, 0, 0)}, {{201, 3}});
            ExcludeProblemSat(x.h, x.d, scrx, true, false);
            std::string got;
            for (long r = 0; r < 2; ++r) {
                if (r) got += ' ';
                for (const gnssobs* v : {&x.d.C1(r), &x.d.P2(r), &x.d.L1(r), &x.d.L2(r), &x.d.C7(r), &x.d.L7(r)})
                    got += v->IsNull() ? '1' : '0';
            }
            std::printf("NULLED %s\n", got.c_str());
        });
        EXPECT_EQ(res.exitCode, 0);
        const std::string report = std::string(kTitle) + c.lines;
        EXPECT_EQ(res.out.substr(0, report.size()), report) << c.problem;
        EXPECT_NE(res.out.find(std::string("NULLED ") + c.nulled + "\n"), std::string::npos) << c.problem << res.out;
    }
}

TEST(ExcludeProblemSat, EmptyListAndSwitchedOff) {
    qtest::TempDir dir;
    SatCRX empty;
    empty.SetFile(
        dir.write("e.crx", std::string(kHeader) + "   a line without a record\n").c_str());
    empty.ReadFile();
    const std::vector<mjd> epochs = {At(10, 0, 0)};
    const std::vector<std::vector<short>> sats = {{5}};

    qtest::RunResult res = qtest::RunChild([&] {
        Data x(epochs, sats);
        ExcludeProblemSat(x.h, x.d, empty, true, false);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, std::string(kTitle) +
                           "  Number of problematic satellites    :      0\n"
                           "  Number of problematic observations  :      0\n"
                           "                 PHASE observations   :      0\n"
                           "                 CODE observations    :      0\n"
                           "\n\n");
    EXPECT_EQ(res.err, "");

    // Without a problem list nothing is written and nothing changes.
    SatCRX all;
    all.SetFile(dir.write("a.crx", std::string(kHeader) + Rec(5, 3, "00 00  0.0")).c_str());
    all.ReadFile();
    res = qtest::RunChild([&] {
        Data x(epochs, sats);
        ExcludeProblemSat(x.h, x.d, all, false, true);
        if (x.d.L1(0).IsNull() || x.d.C1(0).IsNull()) std::printf("CHANGED\n");
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, "");
    EXPECT_EQ(res.err, "");
}
