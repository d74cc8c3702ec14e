// Parsers of the composite option values: estimation type (-x), observation
// list (-l) and the GLONASS clock model. Each only sets switches, never clears
// one; in verbose mode each writes one line to the standard error.
#pragma once

// Sets ifEstKin when arg contains "KIN" or "kin", ifEstSta when it contains
// "STA" or "sta".
void ParseEstimationType(const char* arg, bool& ifEstKin, bool& ifEstSta, bool verbose);

// Sets the flag of every observation type named anywhere in arg: C1, P1, P2,
// Pc3, Pp3, L3, L1, L2 (each also in lower case).
void ParseObservationList(const char* arg, bool& iC1, bool& iP1, bool& iP2, bool& iPc3,
                          bool& iPp3, bool& iL3, bool& iL1, bool& iL2, bool verbose);

// "EPOCH"/"epoch" sets isEph, otherwise "FILE"/"file" sets isFile.
void ParseGLNClockModel(const char* arg, bool& isEph, bool& isFile, bool verbose);
