// Kinematic solution.
#include "src/Quorel_ProcKinematic.h"

#include "src/Quorel.h"

void ProcKinematic(QuorelC&) {}
