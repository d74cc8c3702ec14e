// Linear combinations of the observations.
#pragma once

class QuorelC;

// Repairs millisecond clock jumps and adds the combination columns.
void SetLinearCombinations(QuorelC& qc);
