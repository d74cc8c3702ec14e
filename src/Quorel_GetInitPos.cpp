// A-priori receiver positions.
#include "src/Quorel_GetInitPos.h"

#include "src/Quorel.h"

void GetReceiverProperties(QuorelC&) {}
