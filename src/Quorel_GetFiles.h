// Option parsing, option checks and the settings report of a Quorel run.
#pragma once

#include <fstream>

class QuorelC;

// Files that take over the standard output (-wo) and the standard error (-we)
// for the rest of the process once ParseArgumetns has opened them.
extern std::ofstream coutRedirect;
extern std::ofstream cerrRedirect;

// Turns the command line (argv[0] is the program name) into the settings of
// qc: refuses a command line on which an output file (-wo, -we, -cf, -od,
// -ot, -fp, -gpk, -gps) is an input file or another output (an error frame
// before any file is created), redirects the console streams (-wo, -we),
// records every option, and
// prints the usage text instead of a run when no option, or only -v and/or
// -help, was given (then qc.RunProg is false). Ends the run with an error
// frame on a malformed -e, -gp, -p or -tm option, on a value too long for
// its buffer, and on a numeric value (-me, -bt, -ft, -ts, -mi, -mt, the
// times of -ti, the count of -tg) that is not one number alone or lies
// beyond its type, naming the option.
void ParseArgumetns(QuorelC& qc, int argc, const char** argv);

// At the end of the run: flushes the console streams, hands them their own
// buffers back and closes the -wo and -we files. When a write or the close
// failed (a full device), the run ends with an error frame on the terminal's
// standard error (exit code 1) naming the file, or the standard output or
// error when it was not redirected.
void CloseConsoleRedirection(const QuorelC& qc);

// Completes and checks the settings after parsing: default systems,
// estimation type and code type, existence of every named input file,
// consistency of the troposphere switches, result files of the static
// solution without static estimation (dropped with a warning), the ranges of
// the numeric option values (an error frame), and the standard deviations
// and weights of every observation type. Must run after ParseArgumetns and
// before any file is read.
void CheckArgumetns(QuorelC& qc);

// Settings report on the standard output (title block, files, settings).
void PrintArgumetns(QuorelC& qc);
