// Ambiguity arcs.
#include "src/Quorel_SetAmbiguities.h"

#include "src/Quorel.h"

void SetAmbiguities(QuorelC&) {}
