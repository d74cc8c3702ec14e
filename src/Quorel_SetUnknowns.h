// Vector of unknowns.
#pragma once

class QuorelC;

// Lays out the vector of unknowns and its constraints.
void SetUnknowns(QuorelC& qc);
