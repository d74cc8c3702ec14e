// A-priori receiver clock differences.
#pragma once

class QuorelC;

// A-priori receiver clock difference of every epoch (qc.dtAll, metres), the
// robust mean of the epoch's code single differences (C1, P1, P2, C7 where
// the file has them) reduced by the ranges, the satellite clocks and the
// file's receiver clock terms; only records with a satellite position, above
// the elevation mask at both receivers and of a processed system count.
// Reports epochs without values per system and the screening counts. Call
// after ApplyCorrections.
void ProcClock(QuorelC& qc);

// Largest number of reweighting passes of FindOutliers.
constexpr int FindOutliersMaxPass = 1000;

// Robust mean [m] of the n values f [m] with the weights 1 / (1 + r^2) of
// their residuals r [m] from the previous mean, repeated until the mean moves
// by less than 0.0001 m (the mean before that last move is returned) or for
// at most FindOutliersMaxPass passes (then the last mean is returned). fo[i]
// is set when |f[i] - mean| > ThresBlunder [m] in the last pass. Values that
// are not finite take no part and are not flagged; without any finite value
// the result is 0.
long double FindOutliers(long double* f, bool* fo, long& n, long double ThresBlunder);
