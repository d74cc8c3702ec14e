// Connection of ambiguity arcs and cycle-slip repair.
#pragma once

class QuorelC;

// Connects ambiguity arcs and repairs the cycle slips between them.
void ConAmbiguities(QuorelC& qc);
