// Binary residual file of the static solution.
#include "src/Quorel_PrintResStatic.h"

#include "src/Quorel.h"

void PrintResStatic(QuorelC&) {}
