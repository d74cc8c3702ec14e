// Residual test of the static solution.
#include "src/Quorel_ResCheck.h"

#include "src/Quorel.h"

void ResCheck(QuorelC&) {}
