// Option-value parsers that fill dates, satellite lists and number lists.
// As for every option value, the value starts at character position npos of
// the argument; a position beyond the end gives an empty value. Nothing is
// read past the end of the argument.
#pragma once

#include "GNSS/ymdhms.h"
#include "matrix/matrix.h"

// Date in fixed columns of the value: year in its first four characters,
// month in the two at offset 5, day in the two at offset 8 (e.g.
// 2024-03-05); time 00:00:00. Missing fields read as 0, so a short value
// ends with the date's own error frame.
void ParseYMD(const char* argi, ymdhms& t, int npos);
// As ParseYMD, plus the hour in the two characters at offset 11, the minute
// at offset 14 and the seconds from offset 17 to the end
// (e.g. 2024-03-05 14:07:09.5).
void ParseDate(const char* argi, ymdhms& t, int npos);

// Groups of three characters, a system letter and two digits (G05, R12,
// E19), into a column of satellite numbers: the two digits plus 0 (GPS),
// 100 (GLONASS) or 200 (Galileo). The groups may follow each other directly
// or be separated by blanks, commas, semicolons, colons or slashes. The
// column is resized to the number of groups. Any other text ends the run
// through ProgramError.
void ParseSatList(const char* argi, matrix<short>& sats, int npos);

// A list of numbers separated by any characters that cannot begin a number,
// into the elements of a matrix sized by the caller, in storage order.
// Elements without a number become 0; more numbers than elements end the run
// through ProgramError.
void ParseListofLInts(const char* argi, matrix<long>& m, int npos);
void ParseListofDbls(const char* argi, matrix<double>& m, int npos);
void ParseListofLongDbls(const char* argi, matrix<long double>& m, int npos);
