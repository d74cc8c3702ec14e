// Exclusion of problem satellites: nulls the phase and/or code values of the
// single-differences records that a satellite problem list declares bad, and
// reports what was removed.
#pragma once

#include "GNSS/PhsDiffData.h"
#include "GNSS/PhsDiffHeader.h"
#include "GNSS/SatCRX.h"

// For every problem record (in list order) and every epoch within its
// interval (both ends included), nulls the values of that satellite's
// records: problem 1 the phases L1 and L2, problem 2 the codes C1, P1 and
// P2, problem 3 both; a Galileo satellite (201-299) loses its E5b values with
// them, L7 with the phases and C7 with the codes. Any other problem nulls
// nothing and warns once per satellite, with the satellite and the epoch of
// its first matching record appended. A value
// is nulled only when the header lists its type and it is not already null;
// other columns are never changed. Writes the section "EXCLUDING PROBLEMATIC
// SATELLITES:" with one line per problem record that nulled values and the
// totals to the standard output; with verbose, progress and totals to the
// standard error. Does nothing when isSCrx is false.
void ExcludeProblemSat(PhsDiffHeader& sdh, PhsDiffData& sdd, const SatCRX& scrx, bool isSCrx,
                       bool verbose);
