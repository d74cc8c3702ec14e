// Phase wind-up and eclipsing satellites.
#pragma once

class QuorelC;

// Corrects the phases for the phase wind-up.
void PhaseWindUp(QuorelC& qc);

// Removes the phases of eclipsed satellites.
void GetEclipsing(QuorelC& qc);
