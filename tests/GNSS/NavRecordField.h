// Broadcast navigation records of the tests with one parameter's field
// replaced: the GPS and GLONASS layouts put parameter j (0-based, in file
// order) in the 19 columns after the epoch on the first line (j < 3), then
// four to a line from column 3.
#pragma once

#include <cstddef>
#include <string>

namespace qtest {

// The record text with the 19 columns of parameter j replaced by field.
inline std::string WithNavField(std::string t, int j, const std::string& field)
{
    std::size_t pos;
    if (j < 3) {
        pos = 22 + 19 * j;
    } else {
        pos = 0;
        for (int l = 0; l < 1 + (j - 3) / 4; ++l) pos = t.find('\n', pos) + 1;
        pos += 3 + 19 * ((j - 3) % 4);
    }
    t.replace(pos, 19, field);
    return t;
}

}  // namespace qtest
