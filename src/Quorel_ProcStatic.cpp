// Static least-squares solution.
#include "src/Quorel_ProcStatic.h"

#include "src/Quorel.h"

void ProcStatic(QuorelC&) {}
