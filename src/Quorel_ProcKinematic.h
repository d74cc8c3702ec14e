// Kinematic solution.
#pragma once

class QuorelC;

// Epoch-by-epoch kinematic solution and its GNUPlot file.
void ProcKinematic(QuorelC& qc);
