// A-priori receiver clock differences.
#pragma once

class QuorelC;

// A-priori receiver clock difference of every epoch, from the codes.
void ProcClock(QuorelC& qc);
