// Static least-squares solution.
#pragma once

class QuorelC;

// Iterated static solution with pre-eliminated epoch clocks.
void ProcStatic(QuorelC& qc);
