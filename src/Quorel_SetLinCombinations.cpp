// Linear combinations of the observations.
#include "src/Quorel_SetLinCombinations.h"

#include "src/Quorel.h"

void SetLinearCombinations(QuorelC&) {}
