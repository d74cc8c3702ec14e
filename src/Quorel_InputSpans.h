// Whether the time-bound products of a run suit its observations: the
// precise orbit and clock files must serve some observation epoch, IONEX
// maps, which are looked up by the seconds of the day, should be of the
// observation day, and a VMF1 site file must give each series the run
// evaluates to both stations or neither, over the observation epochs.
// Called by the reading step once the observations and the products are
// read.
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

// With a troposphere model (-tm) that takes series from the VMF1 site file
// (-g2): the VIENNA model evaluates zh, and zw unless the wet zenith delays
// are estimated (-ti); the VMF1 mapping function evaluates ah and aw. A
// series that the file gives to one station (marker name) and not to the
// other would enter the single differences whole, so the run ends naming
// the point that lacks it, the missing series and the file. Series that
// the file gives to neither station evaluate to 0 at both, with the
// readers' warnings.
void CheckVmf1Stations(QuorelC& qc);

// One warning per point and evaluated VMF1 series whose values leave an
// observation epoch more than the series' spacing (its span over its
// number of intervals; 0 for a single value) before its first or after
// its last value, naming the series, the point, the file and the span, and
// ending with the first such epoch; those epochs take the end value.
void WarnVmf1Spans(QuorelC& qc);
