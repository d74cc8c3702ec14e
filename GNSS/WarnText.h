// Texts that name a satellite or an epoch in messages, and those that a
// warning appends to say what it concerns, for the warnings
// that are said once per run although their cause recurs at every epoch:
// the satellite and the first epoch, " [G05 2012-04-29 00:00:30.0]", or
// the first epoch alone, " [2012-04-29 00:00:30.0]". The epoch is the
// calendar date and time on its own time scale, seconds rounded to 0.1 s.
#pragma once

#include <string>

#include "GNSS/mjd.h"

// Calendar date and time of an epoch for messages, "YYYY-MM-DD hh:mm:ss.s";
// rounding to 0.1 s carries into the minute and the day, so no second of
// 60.0 is shown.
std::string EpochText(const mjd& t);

// Satellite number as system letter and two digits: 0-99 G, 100-199 R
// (slot), 200-299 E, 300-399 C, 500-599 J; any other number as it stands.
std::string SatelliteText(int number);

// The reverse: what a system letter adds to the two digits of a satellite
// in the program's numbering, G 0, R 100, E 200, C 300, J 500; -1 for any
// other character (upper case only).
int SystemOffset(char letter);

// " [" satellite " " epoch "]"
std::string WarnAt(int number, const mjd& t);
// " [" epoch "]"
std::string WarnAt(const mjd& t);
