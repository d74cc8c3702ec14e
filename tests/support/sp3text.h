// Pieces of SP3-c text for the tests that write their own precise orbit files.
#pragma once

namespace qtest {

// The six descriptor lines (%c, %f, %i) of an SP3-c header of GPS orbits in
// GPS time, with the default bases 1.25 and 1.025.
inline const char* const kSp3GpsDescriptors =
    "%c G  cc GPS ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc\n"
    "%c cc cc ccc ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc\n"
    "%f  1.2500000  1.025000000  0.00000000000  0.000000000000000\n"
    "%f  0.0000000  0.000000000  0.00000000000  0.000000000000000\n"
    "%i    0    0    0    0      0      0      0      0         0\n"
    "%i    0    0    0    0      0      0      0      0         0\n";

}  // namespace qtest
