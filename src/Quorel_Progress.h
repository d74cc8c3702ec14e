// Progress of an epoch loop on the console (verbose runs only).
#pragma once

// Writes the percentage 100*i/E (whole percent) over the previous one on
// standard error when it is a multiple of 5 that differs from last, then
// keeps it in last. Nothing when verbose is off or E <= 0. Start with
// last = -1 and call once per epoch i = 0..E-1.
void ShowProgress(bool verbose, long i, long E, long& last);
