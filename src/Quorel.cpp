// Quorel: GNSS baseline estimation from single-differenced code and phase.
#include <memory>

#include "GNSSf2/ExcludeProblemSat.h"
#include "PROGINC/prgfield.h"
#include "src/Quorel.h"
#include "src/Quorel_AntennaPhaseCenter.h"
#include "src/Quorel_ApplyCorrections.h"
#include "src/Quorel_ConAmbiguities.h"
#include "src/Quorel_Eclipsing.h"
#include "src/Quorel_GetFiles.h"
#include "src/Quorel_GetInitPos.h"
#include "src/Quorel_PrintResStatic.h"
#include "src/Quorel_PrintStatic.h"
#include "src/Quorel_ProcClock.h"
#include "src/Quorel_ProcKinematic.h"
#include "src/Quorel_ProcStatic.h"
#include "src/Quorel_ReadFiles.h"
#include "src/Quorel_ResCheck.h"
#include "src/Quorel_SetAmbiguities.h"
#include "src/Quorel_SetLinCombinations.h"
#include "src/Quorel_SetUnknowns.h"

int main(int argc, char** argv)
{
    // A failed allocation ends the run with the program's frame, naming the
    // file being read.
    prgfield::InstallOutOfMemoryFrame();

    // The containers of the run, in this order, then the settings-and-state
    // object on them; all are large and live on the heap for the whole run
    // (destroyed in the reverse order when main returns).
    auto sdh = std::make_unique<PhsDiffHeader>();
    auto sdd = std::make_unique<PhsDiffData>(*sdh);
    auto sd = std::make_unique<PhsDiff>(*sdh, *sdd);
    auto ionxh = std::make_unique<IONEXHeader>();
    auto ionxd = std::make_unique<IONEXData>(*ionxh);
    auto ionx = std::make_unique<IONEX>(*ionxh, *ionxd);
    auto qcp = std::make_unique<QuorelC>(*sdh, *sdd, *sd, *ionxh, *ionxd, *ionx);
    QuorelC& qc = *qcp;

    ParseArgumetns(qc, argc, const_cast<const char**>(argv));

    if (qc.GetRunProg()) {
        CheckArgumetns(qc);
        PrintArgumetns(qc);
        SetFiles(qc);
        ReadFiles(qc);

        ProgramSubTitle("PREPROCESSING OF PHASE/CODE GNSS DATA:", 0);
        std::cout << std::endl;

        ExcludeProblemSat(*sdh, *sdd, qc.GetSatCRX(), qc.GetIsSCRX(), qc.GetVerbose());
        GetReceiverProperties(qc);
        ApplyCorrections(qc);
        ApplyATXVal(qc);
        SetLinearCombinations(qc);
        ProcClock(qc);
        SetAmbiguities(qc);
        ConAmbiguities(qc);
        PhaseWindUp(qc);
        GetEclipsing(qc);
        SetUnknowns(qc);

        ProgramSubTitle("FINAL PROCESSING OF PHASE/CODE GNSS DATA:", 0);
        std::cout << std::endl;

        ProcStatic(qc);
        ResCheck(qc);
        if (qc.GetNOutl()) ProcStatic(qc);

        ProgramSubTitle("GNSS SINGLE DIFFERENCES PROCESSING RESULTS:", 0);
        std::cout << std::endl;

        PrintStatic(qc);
        RequireRoverSolution(qc);
        WarnAprioriHeight(qc);
        PrintResStatic(qc);
        ProcKinematic(qc);
    }

    qc.EndProg();
    CloseConsoleRedirection(qc);
    return 0;
}
