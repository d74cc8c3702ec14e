// Phase wind-up and eclipsing satellites.
#include "src/Quorel_Eclipsing.h"

#include "src/Quorel.h"

void PhaseWindUp(QuorelC&) {}

void GetEclipsing(QuorelC&) {}
