// Setting and reading the inputs of the run.
#include "src/Quorel_ReadFiles.h"

#include "src/Quorel.h"

void SetFiles(QuorelC&) {}

void ReadFiles(QuorelC&) {}
