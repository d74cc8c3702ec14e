// Runs that leave the rover's coordinates undetermined, or whose kinematic
// solution solves no epoch, end with exit code 1 and a frame that says why;
// the report prints no estimate for what was not determined and no result
// file is created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames.h"
#include "example.h"
#include "testutil.h"
#include "tests/src/SynthBaseline.h"

namespace {

using qtest::ErrorFrame;
using qtest::RunResult;

using qtest::ExamplePath;

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

const char* const kNoCoordinates = "STATIC SOLUTION LEAVES THE ROVER COORDINATES [X, Y, Z] UNDETERMINED: ";

// The frame of a kinematic solution without an epoch whose busiest epoch
// had `sats` satellites of `systems` systems.
std::string NoKinematicEpoch(int sats, int systems)
{
    return "KINEMATIC SOLUTION SOLVES NONE OF THE 120 EPOCHS: MOST SATELLITES IN ONE EPOCH: " + std::to_string(sats) +
           " OF " + std::to_string(systems) + (systems == 1 ? " SYSTEM" : " SYSTEMS") + ", WHERE " +
           std::to_string(3 + systems) +
           " ARE NEEDED: ONE SATELLITE PER UNKNOWN (3 COORDINATES AND ONE CLOCK PER SYSTEM)!";
}

// The bundled example (120 epochs of GPS) with options that leave no rover
// solution: an 89 degree mask leaves no observation; with a 60 degree mask
// one satellite at a time is left, whose geometry the epoch clock takes; a
// 1 cm misclosure limit removes nearly every observation. Every result file
// asked for stays uncreated.
TEST(NoSolution, ExampleRunsWithoutRoverCoordinates)
{
    const struct {
        std::vector<std::string> opts;
        std::string frameTail;  // the frame's text after kNoCoordinates, or its end
        bool exact;
        bool report;  // the static report is printed
    } cases[] = {
        {{"-xSTA", "-me89"},
         "0 OBSERVATIONS USED IN 0 OF 120 EPOCHS, MOST SATELLITES IN ONE EPOCH: 0 - NO BASELINE ESTIMATED!", true,
         true},
        {{"-xSTA,KIN", "-me60"}, "MOST SATELLITES IN ONE EPOCH: 1 - NO BASELINE ESTIMATED!", false, true},
        {{"-xSTA", "-ft0.01"}, " - NO BASELINE ESTIMATED!", false, true},
        {{"-xKIN", "-me89"},
         "0 OBSERVATIONS USED IN 0 OF 120 EPOCHS, MOST SATELLITES IN ONE EPOCH: 0 - NO BASELINE ESTIMATED!", true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opts[0] + " " + c.opts[1]);
        qtest::TempDir dir;
        std::vector<std::string> args = {"-r" + ExamplePath("0759-3040.sdf"), "-eg" + ExamplePath("30400920.05n"), "-csG",
                                         "-lC1,L1,L2", "-gps" + dir.file("s.gp"), "-gpk" + dir.file("k.gp"),
                                         "-cf" + dir.file("c.clk"), "-fp" + dir.file("r.res")};
        args.insert(args.end(), c.opts.begin(), c.opts.end());
        const RunResult r = qtest::RunQuorel(args, dir.path(), 60);
        EXPECT_EQ(r.exitCode, 1);
        if (c.exact) {
            EXPECT_TRUE(EndsWith(r.err, ErrorFrame(kNoCoordinates + c.frameTail))) << r.err;
        } else {
            EXPECT_TRUE(Contains(r.err, "\n**** Quorel: Error -> " + std::string(kNoCoordinates))) << r.err;
            EXPECT_TRUE(EndsWith(r.err, c.frameTail + " ****\n     Exiting Quorel ... \n\n")) << r.err;
        }
        EXPECT_EQ(Contains(r.out, "    Estimated baseline length:  **** UNDETERMINED ****\n"), c.report) << r.out;
        EXPECT_FALSE(Contains(r.out, "KINEMATIC SOLUTION:"));
        for (const char* f : {"s.gp", "k.gp", "c.clk", "r.res"}) EXPECT_FALSE(qtest::FileExists(dir.file(f))) << f;
    }
}

// C1 alone and too few satellites in every epoch for a kinematic solution:
// three of GPS, which need 4 (3 coordinates and a clock), or two of GPS and
// two of GLONASS, which need 5 (two clocks). The static solution determines
// the rover from 120 epochs and writes its file; the kinematic file is not
// written.
TEST(NoSolution, KinematicSolutionOfNoEpochEndsTheRun)
{
    const struct {
        const char* what;
        bool glonass;
        int maxSats, maxPerSystem, sats, systems;
    } cases[] = {
        {"3 GPS", false, 3, 0, 3, 1},
        {"2 GPS + 2 GLONASS", true, 0, 2, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qtest::TempDir dir;
        synth::Options o;
        o.hours = 1.0;
        o.glonass = c.glonass;
        o.maxSats = c.maxSats;
        o.maxPerSystem = c.maxPerSystem;
        synth::NavSet nav;
        nav.Write(dir.path(), o);
        const std::string sdf = dir.file("synth.sdf");
        synth::SdFile(sdf, nav.orbits(), o,
                      xyz(4194423.4391L - 1500.1234L + 0.8L, 1162702.4957L + 2500.5678L - 0.5L,
                          4647245.2291L + 1200.9876L + 1.1L));
        std::vector<std::string> args = {"-r" + sdf, c.glonass ? "-csGR" : "-csG", "-lC1", "-xSTA,KIN",
                                         "-gps" + dir.file("s.gp"), "-gpk" + dir.file("k.gp")};
        for (const std::string& a : nav.Args()) args.push_back(a);
        const RunResult r = qtest::RunQuorel(args, dir.path(), 60);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(EndsWith(r.err, ErrorFrame(NoKinematicEpoch(c.sats, c.systems)))) << r.err;
        EXPECT_TRUE(Contains(r.out, "    Estimated baseline length:      3153.6615 m"));
        EXPECT_TRUE(qtest::FileExists(dir.file("s.gp")));
        EXPECT_FALSE(qtest::FileExists(dir.file("k.gp")));
        EXPECT_FALSE(Contains(r.out, "KINEMATIC SOLUTION:"));
    }
}

// A 52 degree mask leaves the example three satellites per epoch, each with
// C1, L1 and L2: nine observations, but one direction per satellite, so the
// frame counts satellites, not observations.
TEST(NoSolution, KinematicFrameCountsSatellitesNotObservations)
{
    qtest::TempDir dir;
    const RunResult r = qtest::RunQuorel({"-r" + ExamplePath("0759-3040.sdf"), "-eg" + ExamplePath("30400920.05n"), "-csG",
                                          "-lC1,L1,L2", "-xSTA,KIN", "-me52"},
                                         dir.path(), 60);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(EndsWith(r.err, ErrorFrame(NoKinematicEpoch(3, 1)))) << r.err;
}

}  // namespace
