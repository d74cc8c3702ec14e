// One station block of an ocean-loading coefficient file (BLQ format, as
// written by the ocean tide loading provider of Onsala Space Observatory):
// amplitudes and phases of the up, west and south displacement for the 11
// constituents M2, S2, N2, K2, K1, O1, P1, Q1, Mf, Mm, Ssa.
#pragma once

#include <iosfwd>

#include "GNSS/flh.h"
#include "GNSS/neu.h"
#include "matrix/matrix.h"

// Sizes of the ocean-loading tables.
namespace otlns {
const int NCONSTITUENTS = 11;  // constituents per station
const int NPREDICTED = 342;    // lines of the equilibrium-tide table
const int NCON = 20;
}  // namespace otlns

class otlData {
public:
    char pt[64];  // station name, trimmed of blanks
    // Longitude, latitude and height value of the block's header line, each
    // turned from degrees to radians (the height too); not used by the
    // computation.
    flh ptPos;
    // 11 x 1 amplitudes [m] per constituent: u up, e west, n south.
    matrix<neu> AMP;
    // 11 x 1 phases [deg] per constituent, the negated file values (lags
    // negative): u up, e west, n south.
    matrix<neu> PHS;

    // Empty name, zero position, AMP and PHS sized to 11 and zero.
    otlData();
};

// Writes the block back in the file layout: separator, name, the
// "RADI TANG  lon/lat:" line, the three amplitude lines ("%7.5f" with the
// leading zero blanked) and the three phase lines (width 7, one decimal,
// file signs).
std::ostream& operator<<(std::ostream& out, const otlData& d);
