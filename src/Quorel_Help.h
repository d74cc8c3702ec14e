// Usage text of Quorel.
#pragma once

// Writes the usage text (109 lines, code page 1250) to the standard error.
void QuorelPrintHelp();
