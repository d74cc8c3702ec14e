// Builders of single-differences file text for the reader tests, written
// column by column in the file's layout.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/PhsDiff.h"

namespace sdfix {

// A reader with its header and data objects.
struct Sd {
    PhsDiffHeader h;
    PhsDiffData d{h};
    PhsDiff f{h, d};
};

// "LABEL           :" followed by the base and rover texts with their lengths.
inline std::string Pair(const std::string& label, const std::string& base,
                        const std::string& rover) {
    char buf[64];
    std::string s = label;
    s.resize(16, ' ');
    s += ':';
    std::snprintf(buf, sizeof(buf), "%3d ", static_cast<int>(base.size()));
    s += buf + base;
    std::snprintf(buf, sizeof(buf), "%3d ", static_cast<int>(rover.size()));
    s += buf + rover;
    return s + "\n";
}

// "# & TYPES OF OBS:" line with the given two-character names.
inline std::string Types(const std::vector<std::string>& names) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%4d", static_cast<int>(names.size()));
    std::string s = std::string("# & TYPES OF OBS:") + buf;
    for (const std::string& n : names) s += " " + n;
    return s + "\n";
}

// A complete header: names, positions, the types and END OF HEADER with
// the observations digit.
inline std::string Header(const std::vector<std::string>& types, bool hasObs = true,
                          const std::string& extra = "") {
    std::string s = "SINGLE_DIFFERENCES\n";
    s += Pair("MARKER NAME", "BASE", "ROVER");
    s += Pair("MARKER NUMBER", "11001M001", "11002M001");
    s += Pair("RECEIVER TYPE", "LEICA GR30", "TRIMBLE NETR9");
    s += Pair("ANTENNA TYPE", "LEIAR25.R3      LEIT", "TRM59800.00     NONE");
    s += Pair("ANTENNA SERIAL", "12345", "67890");
    s += "XYZ POSITION    :  4194423.4391  1162702.4957  4647245.2291    4194420.1000  1162710.2000  4647250.3000\n";
    s += "DELTA N/E/U     :      0.0000      0.0000      1.5000      0.0100     -0.0200      0.1234\n";
    s += Types(types);
    s += extra;
    s += std::string("END OF HEADER ") + (hasObs ? "1" : "0") + "\n";
    return s;
}

// Epoch line: count, day, seconds of day, dtR_B, clkErB, clkErR [us].
inline std::string Epoch(int n, long day, double sec, double dt = 0.0, double cb = 0.0,
                         double cr = 0.0) {
    char buf[128];
    std::snprintf(buf, sizeof(buf), "%3d %6ld %13.7f %9.3f %9.3f %9.3f\n", n, day, sec, dt, cb, cr);
    return buf;
}

// A value field of 17 characters: the number with 3 decimals.
inline std::string F(double v) {
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%17.3f", v);
    return buf;
}
// An absent value.
inline std::string Absent() { return "            *.***"; }

// Record line: satellite number in width 3, then the fields.
inline std::string Rec(int sat, const std::vector<std::string>& fields) {
    char buf[8];
    std::snprintf(buf, sizeof(buf), "%3d", sat);
    std::string s = buf;
    for (const std::string& f : fields) s += f;
    return s + "\n";
}

}  // namespace sdfix
