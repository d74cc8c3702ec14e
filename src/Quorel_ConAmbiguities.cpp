// Connection of ambiguity arcs and cycle-slip repair.
#include "src/Quorel_ConAmbiguities.h"

#include "src/Quorel.h"

void ConAmbiguities(QuorelC&) {}
