// Vector of unknowns.
#include "src/Quorel_SetUnknowns.h"

#include "src/Quorel.h"

void SetUnknowns(QuorelC&) {}
