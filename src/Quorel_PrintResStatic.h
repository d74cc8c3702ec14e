// Binary residual file of the static solution.
#pragma once

class QuorelC;

// Writes the binary residual file.
void PrintResStatic(QuorelC& qc);
