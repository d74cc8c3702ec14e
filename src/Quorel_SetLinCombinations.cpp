// Linear combinations of the observations.
#include "src/Quorel_SetLinCombinations.h"

#include <iostream>

#include "PROGINC/prgutil.h"
#include "src/Quorel.h"

void SetLinearCombinations(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;
    const bool phase = qc.ifL3 || qc.ifL1 || qc.ifL2;
    const char* tag = "Quorel::SetLinearCombinations():         ";

    if (qc.verbose)
        std::cerr << "Quorel" << "::SetLinearCombinations(): SETTING LINEAR COMBINATIONS OF OBSERVATIONS!"
                  << std::endl;
    ProgramSubSubTitle("SETTING LINEAR COMBINATION OF OBSERVATIONS:", 0);

    // Millisecond clock jumps are repaired in the phases only.
    if (phase) {
        if (qc.verbose) std::cerr << tag << "Eliminating ms jumps: ";
        long n = 0;
        d.CorrMSJumps(n);
        if (qc.verbose) std::cerr << n << " jumps" << std::endl;
        std::cout << "  Correcting observations for MS jumps: " << n << std::endl;
    }

    std::cout << "  Observations linear combinations    :" << std::endl;

    if (qc.ifPc3) {
        if (qc.verbose) std::cerr << tag << "P3[C1,P2/C7] Linear combination!" << std::endl;
        d.SetLC_PC3();
        std::cout << "     P3[C1,P2/C7] Linear combination!" << std::endl;
    }
    if (qc.ifPp3) {
        if (qc.verbose) std::cerr << tag << "P3[P1,P2/C7] Linear combination!" << std::endl;
        d.SetLC_PP3();
        std::cout << "     P3[P1,P2/C7] Linear combination!" << std::endl;
    }
    if (qc.ifL3) {
        if (qc.verbose) std::cerr << tag << "L3[L1,L2/L7] Linear combination!" << std::endl;
        d.SetLC_L3();
        std::cout << "     L3[L1,L2/L7] Linear combination!" << std::endl;
    }
    // The geometry-free and Melbourne-Wuebbena columns drive the ambiguity
    // screening, so they are formed whenever phase is processed.
    if (phase) {
        if (qc.verbose)
            std::cerr << tag << "L4[L1,L2/L7] Linear combination - cycle slip detection!" << std::endl;
        d.SetLC_L4();
        std::cout << "     L4[L1,L2/L7] Linear combination - cycle slip detection!" << std::endl;

        const bool useC1 = qc.ifC1 || qc.ifPc3;
        d.SetLC_MW(useC1);
        const char* mw = useC1 ? "Melbourne-Wuebbena[L1,L2/L7,C1,P2/C7] Linear combination!"
                               : "Melbourne-Wuebbena[L1,L2/L7,P1,P2/C7] Linear combination!";
        if (qc.verbose) std::cerr << tag << mw << std::endl;
        std::cout << "     " << mw << std::endl;
    }

    std::cout << std::endl << std::endl;
}
