// Run time, iterations, observation rate and peak memory of the static and
// kinematic baseline estimation on synthetic data.
//
// Usage: bench_estimation DIR INTERVAL HOURS SYSTEMS [OBSTYPES [MASK]]
// Writes the navigation and single-differences files of a 3.2 km baseline
// (INTERVAL seconds, HOURS hours from 00:00; SYSTEMS letters G GPS, R
// GLONASS with state vectors every 30 minutes, E Galileo; records of the
// satellites above MASK degrees at both receivers, default 15) into DIR,
// runs the
// processing steps of the program (static and kinematic estimation,
// OBSTYPES default "C1,L1") with the report discarded, and prints the time
// of each stage, the static iterations, the observations per second of the
// estimation and the peak resident memory per record. The last line,
// "args: ...", gives the program's arguments for the same run (files in DIR).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GNSSf2/ExcludeProblemSat.h"
#include "src/Quorel_AntennaPhaseCenter.h"
#include "src/Quorel_ApplyCorrections.h"
#include "src/Quorel_ConAmbiguities.h"
#include "src/Quorel_Eclipsing.h"
#include "src/Quorel_GetFiles.h"
#include "src/Quorel_GetInitPos.h"
#include "src/Quorel_ProcClock.h"
#include "src/Quorel_ProcKinematic.h"
#include "src/Quorel_ProcStatic.h"
#include "src/Quorel_ReadFiles.h"
#include "src/Quorel_ResCheck.h"
#include "src/Quorel_SetAmbiguities.h"
#include "src/Quorel_SetLinCombinations.h"
#include "src/Quorel_SetUnknowns.h"
#include "tests/src/QuorelTestObject.h"
#include "tests/src/SynthBaseline.h"

namespace {

long PeakKB()
{
    std::ifstream st("/proc/self/status");
    std::string line;
    while (std::getline(st, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Names of the systems of o for the report.
std::string SystemNames(const synth::Options& o)
{
    std::string s;
    const auto add = [&s](const char* n) { s += (s.empty() ? "" : "+") + std::string(n); };
    if (o.gps) add("GPS");
    if (o.glonass) add("GLONASS");
    if (o.galileo) add("Galileo");
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr << "usage: bench_estimation DIR INTERVAL HOURS SYSTEMS [OBSTYPES [MASK]]" << std::endl;
        return 2;
    }
    const std::string dir = argv[1];
    synth::Options o;
    o.interval = std::atof(argv[2]);
    o.hours = std::atof(argv[3]);
    o.startSod = 0.0;
    const std::string systems = argv[4];
    o.gps = systems.find('G') != std::string::npos;
    o.glonass = systems.find('R') != std::string::npos;
    o.galileo = systems.find('E') != std::string::npos;
    const std::string types = argc > 5 ? argv[5] : "C1,L1";
    if (argc > 6) o.elevMin = std::atof(argv[6]);

    double t0 = Now();
    const std::string sdf = dir + "/synth.sdf";
    synth::NavSet nav;
    nav.Write(dir, o);
    const xyz apriori(4194423.4391L - 1500.1234L + 0.8L, 1162702.4957L + 2500.5678L - 0.5L,
                      4647245.2291L + 1200.9876L + 1.1L);
    const synth::Truth truth = synth::SdFile(sdf, nav.orbits(), o, apriori);
    const double tGen = Now() - t0;
    const long peakGen = PeakKB();

    std::vector<std::string> args = {"quorel", "-r" + sdf};
    for (const std::string& a : nav.Args()) args.push_back(a);
    args.push_back("-l" + types);
    args.push_back("-xSTA,KIN");
    std::vector<const char*> av;
    for (const std::string& a : args) av.push_back(a.c_str());
    if (chdir(dir.c_str()) != 0) return 1;

    std::ofstream devnull("/dev/null");
    std::streambuf* old = std::cout.rdbuf(devnull.rdbuf());
    std::streambuf* olderr = std::cerr.rdbuf(devnull.rdbuf());
    auto qcp = std::make_unique<qtest::TestQuorel>();
    QuorelC& qc = *qcp;

    t0 = Now();
    ParseArgumetns(qc, static_cast<int>(av.size()), av.data());
    CheckArgumetns(qc);
    PrintArgumetns(qc);
    SetFiles(qc);
    ReadFiles(qc);
    const double tRead = Now() - t0;
    t0 = Now();
    double tStep = t0;
    // Time since the last call [s].
    const auto Lap = [&tStep]() {
        const double t = Now(), d = t - tStep;
        tStep = t;
        return d;
    };
    ExcludeProblemSat(qc.sdh, qc.sdd, qc.GetSatCRX(), qc.GetIsSCRX(), qc.GetVerbose());
    GetReceiverProperties(qc);
    const double tApriori = Lap();
    ApplyCorrections(qc);
    const double tGeometry = Lap();
    ApplyATXVal(qc);
    SetLinearCombinations(qc);
    const double tComb = Lap();
    ProcClock(qc);
    const double tClock = Lap();
    SetAmbiguities(qc);
    ConAmbiguities(qc);
    const double tArcs = Lap();
    PhaseWindUp(qc);
    GetEclipsing(qc);
    const double tRest = Lap();
    const double tPre = Now() - t0;
    t0 = Now();
    SetUnknowns(qc);
    ProcStatic(qc);
    ResCheck(qc);
    if (qc.GetNOutl()) ProcStatic(qc);
    const double tStatic = Now() - t0;
    const long nObsStatic = qc.NObs;
    const long nUnk = qc.NUnk;
    const int iters = qc.IterDone;
    const xyz bl = qc.Delta_RecPosEst;
    t0 = Now();
    ProcKinematic(qc);
    const double tKin = Now() - t0;
    std::cout.rdbuf(old);
    std::cerr.rdbuf(olderr);

    const long peak = PeakKB();
    const double err = std::sqrt(static_cast<double>((bl.x - (truth.rover.x - truth.base.x)) * (bl.x - (truth.rover.x - truth.base.x)) +
                                                     (bl.y - (truth.rover.y - truth.base.y)) * (bl.y - (truth.rover.y - truth.base.y)) +
                                                     (bl.z - (truth.rover.z - truth.base.z)) * (bl.z - (truth.rover.z - truth.base.z))));
    const double perRec = truth.nRecords > 0 ? 1.0 / truth.nRecords : 0.0;
    std::printf("data: interval %.0f s, %.1f h, %s, above %.0f degrees, types %s\n", o.interval, o.hours,
                SystemNames(o).c_str(), o.elevMin, types.c_str());
    std::printf("  epochs %ld, records %ld, unknowns (without clocks) %ld\n", truth.nEpochs, truth.nRecords, nUnk);
    std::printf("  generation        %8.2f s (peak %ld kB)\n", tGen, peakGen);
    std::printf("  reading           %8.2f s\n", tRead);
    std::printf("  pre-processing    %8.2f s\n", tPre);
    std::printf("    a-priori        %8.2f s (problem satellites, receiver properties)\n", tApriori);
    std::printf("    geometry        %8.2f s (orbits, angles and models, CalculateAE)\n", tGeometry);
    std::printf("    combinations    %8.2f s (antenna values, linear combinations)\n", tComb);
    std::printf("    clocks          %8.2f s\n", tClock);
    std::printf("    arcs            %8.2f s (ambiguities and their connection)\n", tArcs);
    std::printf("    wind-up, eclipse%8.2f s\n", tRest);
    std::printf("  reading + pre-processing %8.2f s, %.0f records/s\n", tRead + tPre,
                tRead + tPre > 0 ? truth.nRecords / (tRead + tPre) : 0.0);
    std::printf("  static estimation %8.2f s, %d iterations, %ld observations/iteration, %.0f observations/s\n",
                tStatic, iters, nObsStatic, tStatic > 0 ? nObsStatic * static_cast<double>(iters) / tStatic : 0.0);
    std::printf("  kinematic         %8.2f s\n", tKin);
    std::printf("  estimation total  %8.2f s (static + kinematic)\n", tStatic + tKin);
    std::printf("  run total         %8.2f s, %.2f us per record\n", tRead + tPre + tStatic + tKin,
                (tRead + tPre + tStatic + tKin) * 1e6 * perRec);
    std::printf("  peak memory       %ld kB, %.2f kB per record\n", peak, peak * perRec);
    std::printf("  baseline error    %.3e m\n", err);
    std::printf("args:");
    for (std::size_t i = 1; i < args.size(); ++i) std::printf(" %s", args[i].c_str());
    std::printf("\n");
    return 0;
}
