// Whether the time-bound products of a run suit its observations: the
// precise orbit and clock files must serve some observation epoch, and
// IONEX maps, which are looked up by the seconds of the day, should be of
// the observation day. Called by the reading step once the observations
// and the products are read.
#pragma once

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class QuorelC;

// Ends the run when the precise orbit file (-ep) serves none of the
// observation epochs, or the precise clock file (-ec, with -ep) none:
// "PRECISE ORBIT FILE <path> DOES NOT COVER THE OBSERVATIONS [FILE <first
// epoch> TO <last epoch>, OBSERVATIONS <first> TO <last>]!" ("PRECISE CLOCK
// FILE" for the clocks; the observations by their epoch tags). The test
// takes the epochs on which the orbit and clock calls decide: the orbit
// file serves an epoch when it serves the first transmission epoch of the
// light time at both receivers (GNSSpEph::ServesReception of the reception
// epochs), the clock file when it serves the epoch tag (its index epoch in
// the estimation) of an epoch whose orbits are served. A file that serves
// some epochs serves them; the others get no orbit (or no clock from the
// clock file), with the readers' warnings.
void CheckPreciseCoverage(QuorelC& qc);

// With IONEX maps (-ii): one warning when an observation epoch lies on
// another day than the first map, naming the file, the maps' date and the
// first such epoch. A file of the observation day, whose last map may be
// 00:00 of the next day, says nothing.
void WarnIonexDay(QuorelC& qc);

// Index of the first of the first n epochs whose modified Julian day is not
// day; -1 when there is none.
long FirstEpochOffDay(const matrix<mjd>& epochs, long n, unsigned int day);
