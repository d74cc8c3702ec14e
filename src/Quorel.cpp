// Quorel: GNSS baseline estimation from single-differenced code and phase.
#include <memory>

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
    // The settings-and-state object grows with the readers and tables it
    // holds; it lives on the heap for the whole run.
    std::unique_ptr<QuorelC> qcp = std::make_unique<QuorelC>();
    QuorelC& qc = *qcp;

    ParseArgumetns(qc, argc, const_cast<const char**>(argv));

    if (qc.GetRunProg()) {
        CheckArgumetns(qc);
        PrintArgumetns(qc);
        SetFiles(qc);
        ReadFiles(qc);

        ProgramSubTitle("PREPROCESSING OF PHASE/CODE GNSS DATA:", 0);
        std::cout << std::endl;

        // The exclusion of problem satellites runs here once the
        // single-differences records and the problem list are held by qc.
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
        PrintResStatic(qc);
        ProcKinematic(qc);
    }

    qc.EndProg();
    return 0;
}
