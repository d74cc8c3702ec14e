// Ambiguity arcs.
#pragma once

class QuorelC;

// Screens the phases into ambiguity arcs and gives each its a-priori value.
void SetAmbiguities(QuorelC& qc);
