// Antenna phase-centre corrections.
#include "src/Quorel_AntennaPhaseCenter.h"

#include "src/Quorel.h"

void ApplyATXVal(QuorelC&) {}
