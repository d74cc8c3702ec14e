// Antenna phase-centre corrections.
#pragma once

class QuorelC;

// Corrects phases and codes for receiver and satellite antenna offsets and
// variations.
void ApplyATXVal(QuorelC& qc);
