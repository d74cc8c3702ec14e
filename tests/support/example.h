// The bundled example (examples/) as the end-to-end tests read it.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include "testutil.h"

namespace qtest {

// Path of a file of the examples folder.
inline std::string ExamplePath(const std::string& name) { return DataPath("../../examples/" + name); }

// Number that follows the first occurrence of label at or after from in a
// report; NaN when the label is missing.
inline double NumberAfter(const std::string& text, const std::string& label, std::string::size_type from = 0)
{
    const std::string::size_type at = text.find(label, from);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

}  // namespace qtest
