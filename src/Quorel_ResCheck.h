// Residual test of the static solution.
#pragma once

class QuorelC;

// With the residual test switched on (isThresBlunder): flags every used value
// whose stored misclosure (the residual of the final static estimates)
// exceeds ThresBlunder * sqrt(type variance) / sin(mean elevation) as
// excluded, counts the outliers per system, code and phase and reports
// them. A type whose a-posteriori variance is not positive (no redundancy,
// noise-free data) is not tested. Call after the first ProcStatic; a second
// ProcStatic follows when NObsOutl is not 0.
void ResCheck(QuorelC& qc);
