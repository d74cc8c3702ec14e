// Static solution report and result files.
#include "src/Quorel_PrintStatic.h"

#include "src/Quorel.h"

void PrintStatic(QuorelC&) {}
