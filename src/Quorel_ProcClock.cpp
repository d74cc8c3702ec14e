// A-priori receiver clock differences.
#include "src/Quorel_ProcClock.h"

#include "src/Quorel.h"

void ProcClock(QuorelC&) {}
