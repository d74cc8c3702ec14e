// Builders of ANTEX text for the antenna-calibration tests: every line is
// written in the file's columns (data in columns 1-60, label from 61).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace atxfix {

// Data text padded to 60 columns, then the label.
inline std::string L(const std::string& data, const std::string& label) {
    std::string s = data;
    if (s.size() < 60) s.resize(60, ' ');
    return s + label + "\n";
}

inline std::string Header() {
    return L("     1.4            M", "ANTEX VERSION / SYST") + L("A", "PCV TYPE / REFANT") +
           L("a comment line", "COMMENT") + L("", "END OF HEADER");
}

// TYPE / SERIAL NO: type in 1-20, serial or satellite code in 21-40.
inline std::string Type(const std::string& type, const std::string& serial) {
    std::string s = type;
    s.resize(20, ' ');
    s += serial;
    return L(s, "TYPE / SERIAL NO");
}

inline std::string Dazi(double dazi) {
    char b[16];
    std::snprintf(b, sizeof(b), "  %6.1f", dazi);
    return L(b, "DAZI");
}

inline std::string Zen(double z1, double z2, double dz) {
    char b[32];
    std::snprintf(b, sizeof(b), "  %6.1f%6.1f%6.1f", z1, z2, dz);
    return L(b, "ZEN1 / ZEN2 / DZEN");
}

inline std::string Valid(const char* label, int y, int m, int d, int h, int mi, double s) {
    char b[64];
    std::snprintf(b, sizeof(b), "%6d%6d%6d%6d%6d%13.7f", y, m, d, h, mi, s);
    return L(b, label);
}

// Grid values [mm] in 8 columns each.
inline std::string Values(const std::vector<double>& v) {
    std::string s;
    char b[16];
    for (double x : v) {
        std::snprintf(b, sizeof(b), "%8.2f", x);
        s += b;
    }
    return s;
}

// One frequency block: offsets [mm], NOAZI values and azimuth rows
// (azimuth, values) [mm].
inline std::string Freq(const std::string& code, double n, double e, double u,
                        const std::vector<double>& noazi,
                        const std::vector<std::pair<double, std::vector<double>>>& rows = {}) {
    char b[64];
    std::string s = L("   " + code, "START OF FREQUENCY");
    std::snprintf(b, sizeof(b), "%10.2f%10.2f%10.2f", n, e, u);
    s += L(b, "NORTH / EAST / UP");
    s += "   NOAZI" + Values(noazi) + "\n";
    for (const auto& r : rows) {
        std::snprintf(b, sizeof(b), "%8.1f", r.first);
        s += b + Values(r.second) + "\n";
    }
    s += L("   " + code, "END OF FREQUENCY");
    return s;
}

inline std::string Start() { return L("", "START OF ANTENNA"); }
inline std::string End() { return L("", "END OF ANTENNA"); }

inline std::string Frame(const std::string& msg) {
    return "\n**** Quorel: Error -> " + msg + " ****\n     Exiting Quorel ... \n\n";
}
inline std::string WarnFrame(const std::string& msg) {
    return "\n#### Quorel: Warning -> " + msg + " ####\n     Continuing Quorel ... \n\n";
}

}  // namespace atxfix
