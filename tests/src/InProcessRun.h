// The program's processing steps run in this process on a command line, with
// the console streams captured, for the tests that look into the
// settings-and-state object after a run.
#pragma once

#include <unistd.h>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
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

namespace qtest {

struct InProcessRun {
    std::unique_ptr<TestQuorel> qc;
    std::string out, err;  // captured standard output and standard error
    int staticRuns = 0;    // 1, or 2 when the residual test found outliers
    bool ran = false;      // false when the folder could not be entered or left
};

// Runs in folder dir, on args (without the program name): option parsing and
// checks, the settings report, the reading, the pre-processing steps
// (afterGeometry, when given, right after ApplyCorrections), the static
// solution with its second run and, with kinematic, the kinematic solution.
inline InProcessRun RunInProcess(const std::string& dir, const std::vector<std::string>& args, bool kinematic,
                                 const std::function<void(QuorelC&)>& afterGeometry = nullptr)
{
    std::vector<std::string> all = {"quorel"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const std::string& a : all) argv.push_back(a.c_str());

    InProcessRun r;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr || chdir(dir.c_str()) != 0) return r;
    std::ostringstream out, err;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    std::streambuf* olderr = std::cerr.rdbuf(err.rdbuf());

    r.qc = std::make_unique<TestQuorel>();
    QuorelC& qc = *r.qc;
    ParseArgumetns(qc, static_cast<int>(argv.size()), argv.data());
    CheckArgumetns(qc);
    PrintArgumetns(qc);
    SetFiles(qc);
    ReadFiles(qc);
    ExcludeProblemSat(qc.sdh, qc.sdd, qc.GetSatCRX(), qc.GetIsSCRX(), qc.GetVerbose());
    GetReceiverProperties(qc);
    ApplyCorrections(qc);
    if (afterGeometry) afterGeometry(qc);
    ApplyATXVal(qc);
    SetLinearCombinations(qc);
    ProcClock(qc);
    SetAmbiguities(qc);
    ConAmbiguities(qc);
    PhaseWindUp(qc);
    GetEclipsing(qc);
    SetUnknowns(qc);
    ProcStatic(qc);
    r.staticRuns = 1;
    ResCheck(qc);
    if (qc.GetNOutl()) {
        ProcStatic(qc);
        r.staticRuns = 2;
    }
    if (kinematic) ProcKinematic(qc);

    std::cout.rdbuf(old);
    std::cerr.rdbuf(olderr);
    r.out = out.str();
    r.err = err.str();
    r.ran = chdir(cwd) == 0;
    return r;
}

}  // namespace qtest
