// Residual test of the static solution.
#pragma once

class QuorelC;

// Flags the outliers among the static solution's residuals.
void ResCheck(QuorelC& qc);
