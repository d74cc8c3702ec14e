// Ambiguity arcs: screening of the phases into arcs through a scratch file of
// the run's own ("Ambiq.b" and six characters), a-priori ambiguities from
// code-minus-phase differences, the arc table of the run and the nulling of
// phases outside the arcs.
//
// Arc table (members of QuorelC, one row per arc, rows by satellite in the
// order of satList and in time): AmbSat satellite; AmbIndex start epoch,
// first record of the start epoch, end epoch (inclusive), number of
// code-minus-phase pairs of the last used phase type (order L1, L2, L3);
// xAmbL1, xAmbL2, xAmbL3 a-priori ambiguities [m]. Epochs and records count
// from 0 in file order.
#pragma once

#include "matrix/matrix.h"

class QuorelC;

// Screens the phases into ambiguity arcs and gives each its a-priori value.
// Call after the combination columns (L4, MW) and the elevation table ELV
// exist; creates, reads and removes the scratch arc file (in the working
// directory, or in the temporary folder when that can't be written; removed
// also when the run ends with an error meanwhile). Does nothing unless a
// phase type (L1, L2 or L3) is used; warns once, naming the cause, when no
// arc of a processed system is kept.
void SetAmbiguities(QuorelC& qc);

// Arc thresholds from the observation interval I [s]: the largest epoch
// spacing inside an arc MaxGap [s] and the least number of epochs MinObs.
void SetAmbThresholds(long double I, long double& MaxGap, long& MinObs);

// The two arc screens with their report (elevation mask, interval table
// into MaxAmbTimeGap and MinObsAmb, L4 and MW screens); creates a scratch
// file of its own (CreateScratchFile, name in sdd.AmbFile), leaves the arcs
// in it and returns their number. Part of SetAmbiguities, which reads the
// file afterwards and removes it (RemoveScratchFile).
long ScreenAmbArcs(QuorelC& qc);

// iamb receives the first row k < namb with AP(k) = prn and
// AI(k,0) <= ieph <= AI(k,2) (ieph an epoch index), or -1. Rows beyond the
// tables AI and AP are never looked at, whatever namb says.
void GetAmbIndex(short& prn, long& ieph, matrix<long>& AI, matrix<short>& AP, long& namb,
                 long& iamb);

// Carrier wavelengths [m] of satellite s as the ambiguity steps use them:
// first (l1) and second (l2; Galileo E5b) carrier and the wide lane (lWL).
// GLONASS takes its slot's row of the per-slot tables; a slot whose channel
// is unknown, or a number outside the tables, gives zeros. False (all zero)
// for numbers outside 1..299.
bool AmbWavelengths(short s, long double& l1, long double& l2, long double& lWL);

// Code-minus-phase sums of one arc over the records of satellite s in the
// epochs start..end (first record of the start epoch firstRec): index 0 L1
// (C1 - l1*L1, when L1 is used), 1 L2 (C1 - l2*L2, Galileo L7, when L2 is
// used), 2 L3 (C1 - L3, when L3 is used); sums [m] and numbers of pairs.
struct AmbPairSums {
    long double sum[3] = {0.0L, 0.0L, 0.0L};
    long count[3] = {0, 0, 0};
};
AmbPairSums SumAmbPairs(QuorelC& qc, short s, long start, long firstRec, long end);

// Heading, rule and one row per arc of the arc table (ID = 1-based row);
// rows of systems that are not processed are left out when onlyProcessed is
// set, rows of numbers 300 and above always.
void PrintAmbTable(QuorelC& qc, bool onlyProcessed);
// The rule line of that table (its length follows the used phase types).
void PrintAmbTableRule(const QuorelC& qc);
