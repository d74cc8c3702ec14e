// Millisecond clock jumps of the rover on synthetic GPS, GLONASS and Galileo
// data: with codes that jump and phases that run on, the phases of every
// system are moved with the codes from the jump epoch on and the baseline
// stays at the truth, per system and with all three together; phases that
// jump with the clock need no correction; data without jumps pass the
// correction unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "tests/src/InProcessRun.h"
#include "tests/src/QuorelTestObject.h"
#include "tests/src/SynthBaseline.h"
#include "testutil.h"

namespace {

const xyz kApriori(4194423.4391L - 1500.1234L + 0.8L, 1162702.4957L + 2500.5678L - 0.5L,
                   4647245.2291L + 1200.9876L + 1.1L);

// Navigation and single-differences files of one synthetic data set.
struct SynthData {
    qtest::TempDir dir;
    synth::NavSet nav;
    synth::Truth truth;
    std::string sdf;
    std::string channels;  // GLONASS frequency-channel list

    explicit SynthData(const synth::Options& o)
    {
        nav.Write(dir.path(), o);
        channels = dir.write("glonass.chn", synth::GlonassChannelList());
        sdf = dir.file("synth.sdf");
        truth = synth::SdFile(sdf, nav.orbits(), o, kApriori);
    }
};

struct Solution {
    std::unique_ptr<qtest::TestQuorel> qc;
    std::string out;
};

// Runs the processing steps up to the static solution on the data with the
// given options (the files are added), in the data's directory.
Solution Solve(const SynthData& d, const std::vector<std::string>& opts)
{
    std::vector<std::string> args = {"-r" + d.sdf};
    for (const std::string& a : d.nav.Args()) args.push_back(a);
    args.insert(args.end(), opts.begin(), opts.end());
    qtest::InProcessRun run = qtest::RunInProcess(d.dir.path(), args, false);
    Solution s;
    if (!run.ran) return s;
    s.qc = std::move(run.qc);
    s.out = run.out;
    return s;
}

// Distance [m] of the estimated baseline from the true one.
long double BaselineError(const Solution& s, const synth::Truth& t)
{
    const xyz& b = s.qc->Delta_RecPosEst;
    const long double dx = b.x - (t.rover.x - t.base.x);
    const long double dy = b.y - (t.rover.y - t.base.y);
    const long double dz = b.z - (t.rover.z - t.base.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Two hours of GPS, GLONASS and Galileo; the rover clock steps by +1 ms
// after 30 minutes and by another +1 ms after 75 minutes.
synth::Options SteppingRover(bool phaseSteps)
{
    synth::Options o;
    o.glonass = true;
    o.galileo = true;
    o.roverClockSteps = {{1800.0, 1}, {4500.0, 1}};
    o.phaseSteps = phaseSteps;
    return o;
}

struct SystemRun {
    const char* name;
    std::vector<std::string> opts;
    int nProcessed;     // satellite systems whose observations enter the solution
    bool channelList;   // GLONASS channels from the list, not from the navigation file
};

const std::vector<SystemRun> kSystemRuns = {
    {"all", {"-lC1,L1,L2", "-xSTA"}, 3, false},
    {"GPS+GLONASS", {"-lC1,L1,L2", "-xSTA", "-csGR"}, 2, false},
    {"GPS", {"-lC1,L1,L2", "-xSTA", "-csG"}, 1, false},
    {"GLONASS", {"-lC1,L1,L2", "-xSTA", "-csR"}, 1, false},
    {"GLONASS, channel list", {"-lC1,L1,L2", "-xSTA", "-csR"}, 1, true},
    {"Galileo", {"-lC1,L1,L2", "-xSTA", "-csE"}, 1, false},
};

// Solves every run of kSystemRuns on the data and checks the baseline, the
// jumps reported and that phases of each system entered the solution.
void ExpectTruthPerSystem(const SynthData& d, long jumps)
{
    const std::string report = "  Correcting observations for MS jumps: " + std::to_string(jumps) + "\n";
    for (const SystemRun& r : kSystemRuns) {
        std::vector<std::string> opts = r.opts;
        if (r.channelList) opts.push_back("-gf" + d.channels);
        const Solution s = Solve(d, opts);
        ASSERT_TRUE(s.qc) << r.name;
        const QuorelC& qc = *s.qc;
        EXPECT_LT(BaselineError(s, d.truth), 0.001L) << r.name;
        EXPECT_NE(s.out.find(report), std::string::npos) << r.name;
        EXPECT_GT(qc.nAmbL1, 0) << r.name;
        const int used = (qc.NObsG > 0) + (qc.NObsR > 0) + (qc.NObsE > 0);
        EXPECT_EQ(used, r.nProcessed) << r.name;
        // Slot 10 is on channel -7 in the navigation file and in the list.
        const char* channel = r.channelList ? "    Satellite:  110    f. channel:       -7.0\n"
                                            : "    Satellite:   10    f. channel:       -7.0";
        if (qc.isGLN) {
            EXPECT_NE(s.out.find(channel), std::string::npos) << r.name;
        }
    }
}

TEST(MSJumps, CodesJumpPhasesRunOnAllSystemsAtTheTruth)
{
    SynthData d(SteppingRover(false));
    ExpectTruthPerSystem(d, 2);
}

TEST(MSJumps, PhasesJumpingWithTheClockNeedNoCorrection)
{
    SynthData d(SteppingRover(true));
    ExpectTruthPerSystem(d, 0);
}

TEST(MSJumps, GalileoAloneDetectsAndCorrectsItsJumps)
{
    synth::Options o = SteppingRover(false);
    o.gps = false;
    o.glonass = false;
    SynthData d(o);
    const Solution s = Solve(d, {"-lC1,L1,L2", "-xSTA"});
    ASSERT_TRUE(s.qc);
    EXPECT_NE(s.out.find("  Correcting observations for MS jumps: 2\n"), std::string::npos);
    EXPECT_LT(BaselineError(s, d.truth), 0.001L);
    EXPECT_GT(s.qc->NObsE, 0);
}

// The records of a single-differences container as the writer lays them out.
std::string Records(const PhsDiffData& d)
{
    std::ostringstream os;
    os << d;
    return os.str();
}

TEST(MSJumps, DataWithoutJumpsPassUnchangedByteForByte)
{
    // The input: the synthetic header with the records as the writer lays
    // them out, so that the corrected records can be compared with the file.
    synth::Options o;
    o.glonass = true;
    o.galileo = true;
    SynthData d(o);
    std::string text = qtest::ReadAll(d.sdf);
    const std::size_t end = text.find("END OF HEADER 1\n");
    ASSERT_NE(end, std::string::npos);
    const std::string header = text.substr(0, end + 16);
    {
        qtest::TestQuorel qc;
        qc.sd.SetFile(d.sdf.c_str());
        qc.sd.ReadFile();
        ASSERT_GT(qc.sdd.GetNObs(), 1000);
        text = header + Records(qc.sdd);
    }
    const std::string input = d.dir.write("input.sdf", text);

    qtest::TestQuorel qc;
    qc.sd.SetFile(input.c_str());
    qc.sd.ReadFile();
    // Every GLONASS slot on its channel, as the run sets them.
    for (int slot = 1; slot <= 24; ++slot) GLONASSc::SetFrequency(synth::GlonassChannel(slot), slot - 1);
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    long n = -1;
    qc.sdd.CorrMSJumps(n);
    std::cout.rdbuf(old);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(header + Records(qc.sdd), text);
}

}  // namespace
