// Static solution report and result files.
//
// Sigmas are sqrt(s0apost * QxxAll(k, k)) of unknown k [m]; "[mm]" columns
// multiply by 1000, microseconds are metres / 299792458 * 1000000. An unknown
// counts as determined when its index is 0 or more and IsUnkOK says so.
#pragma once

#include <fstream>

class QuorelC;
class gTropModel;
class gTropDelay;

// Opens the result file name for writing (created or truncated; binary mode
// when binary is true). A file that can't be opened ends the run through
// ProgramError: "CANNOT OPEN " + what + ": " + name.
void OpenResultFile(std::ofstream& out, const char* name, const char* what, bool binary = false);
// Flushes and closes a result file opened by OpenResultFile. A write or close
// failure ends the run through ProgramError: "CANNOT WRITE " + what + ": " + name.
void CloseResultFile(std::ofstream& out, const char* name, const char* what);

// With static estimation (ifEstSta): the static report on the standard output
// and the code-bias, troposphere, GNUPlot static and receiver clock files
// named by their options. When the solution left a rover coordinate
// undetermined, that coordinate and every value built from it (baseline
// length, local components, geodetic coordinates) print " **** UNDETERMINED
// ****" in place of correction, estimate and precision, and no file is
// written. Call once after the static solution and its
// residual test; reads the solution only. Leaves the standard output in fixed
// notation, mjdns::NDecSecond 1 (3 after the clock file),
// ymdhmsns::NDecSecond 0 (with a troposphere or ambiguity table) and xyzns
// width 16 with 4 decimals, and the troposphere model set to the last station
// whose delays were printed.
void PrintStatic(QuorelC& qc);

// The troposphere section of the report (only with ifEstTropo) and the
// troposphere file (isOutTropFile and writeFile), with the dry zenith delays
// from trp answering through td. Called by PrintStatic with the run's model
// object.
void PrintStaticTroposphere(QuorelC& qc, gTropModel& trp, gTropDelay& td, bool writeFile = true);
