// Per-observation geometry and model corrections.
#include "src/Quorel_ApplyCorrections.h"

#include "src/Quorel.h"

void ApplyCorrections(QuorelC&) {}
