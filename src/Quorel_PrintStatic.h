// Static solution report and result files.
#pragma once

class QuorelC;

// Static report and the clock, code-bias, troposphere and GNUPlot files.
void PrintStatic(QuorelC& qc);
