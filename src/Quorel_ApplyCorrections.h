// Per-observation geometry and model corrections.
#pragma once

class QuorelC;

// Satellite geometry, tides, relativity, troposphere, ionosphere and weight
// of every observation.
void ApplyCorrections(QuorelC& qc);
