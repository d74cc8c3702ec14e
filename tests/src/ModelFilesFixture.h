// Small model input files of the tests of the reading step and of the
// model corrections: ERP, BLQ, Klobuchar header, Ferwin ionosphere, IONEX,
// monthly and Ferwin code biases, ANTEX and GPT2 grid.
#pragma once

#include <cstdio>
#include <string>

#include "tests/GNSS/AntexFixture.h"

namespace modelfix {

inline std::string L60(const std::string& content, const std::string& label)
{
    std::string s = content;
    s.resize(60, ' ');
    return s + label + "\n";
}

// ERP file (version 2) around 2024-03-05: x, y in 1e-6 arcsec.
inline std::string ErpText()
{
    return "version 2\nEOP  SOLUTION\n"
           "  MJD         X        Y     UT1-UTC    LOD   Xsig   Ysig   UTsig LODsig  Nr Nf Nt     Xrt    Yrt\n"
           "               10**-6\"        .1us    .1us/d    10**-6\"     .1us  .1us/d                10**-6\"/d\n"
           "60373.50    25507   311622   -69742  10253      4      5       0      8   0  0  0    -996    163\n"
           "60374.50    24461   321497   -60025   9177      4      5       0      8   0  0  0    -812    -69\n"
           "60375.50    24028   331300   -51192   8620      4      5       0      8   0  0  0    -363    116\n";
}

// BLQ file with the base only (coefficients of the Onsala example).
inline std::string BlqText()
{
    return "$$ Ocean loading displacement\n$$\n$$ Columns designate: M2 S2 N2 K2 K1 O1 P1 Q1 MF MM SSA\n"
           "$$ END HEADER\n$$\n  BASE\n$$ model\n$$ computed\n"
           "$$ Base,                                RADI TANG  lon/lat:    0.0000    5.0000    0.00\n"
           "  .00352 .00123 .00080 .00032 .00187 .00112 .00063 .00003 .00082 .00044 .00037\n"
           "  .00144 .00035 .00035 .00008 .00053 .00049 .00018 .00009 .00012 .00005 .00006\n"
           "  .00086 .00023 .00023 .00006 .00029 .00028 .00010 .00007 .00004 .00002 .00001\n"
           "  -64.7  -52.0  -96.2  -55.2  -58.8 -151.4  -65.6 -138.1    8.4    5.2    2.1\n"
           "   85.5  114.5   56.5  113.6   99.4   19.1   94.1  -10.4 -167.4 -170.0 -177.7\n"
           "  109.5  147.0   92.7  148.8   50.5  -55.1   36.4 -170.4   -0.1   -0.4   -0.6\n"
           "$$ END TABLE\n";
}

// Navigation header with Klobuchar coefficients.
inline std::string KlobucharText()
{
    return L60("     2              NAVIGATION DATA", "RINEX VERSION / TYPE") +
           L60("    0.4657D-08  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA") +
           L60("    0.8192D+05  0.8192D+05 -0.6554D+05 -0.5243D+06", "ION BETA") + L60("", "END OF HEADER");
}

// Ferwin LINEAR record at 12:00: 2 m with a rate of 0.36 m per hour.
inline std::string FerwinText()
{
    char b[128];
    std::snprintf(b, sizeof b, "%-5d   %7.1f %13.4f %8.4f %15.6f %10.6f\n", 60374, 43200.0, 2.0, 0.1, 0.36, 0.01);
    return std::string("LINEAR\n") + b;
}

// IONEX file: two maps (12:00 and 13:00) on latitudes 10 .. -10 and
// longitudes -10 .. 40, raw values (0.1 TECU) linear in position and time.
inline std::string IonexText()
{
    std::string s = L60("     1.0            IONOSPHERE MAPS     GNSS", "IONEX VERSION / TYPE") +
                    L60("TESTPROG            TESTLAB             05-MAR-24 23:12UT", "PGM / RUN BY / DATE") +
                    L60("  2024     3     5    12     0     0", "EPOCH OF FIRST MAP") +
                    L60("  2024     3     5    13     0     0", "EPOCH OF LAST MAP") + L60("  3600", "INTERVAL") +
                    L60("     2", "# OF MAPS IN FILE") + L60("  COSZ", "MAPPING FUNCTION") +
                    L60("    10.0", "ELEVATION CUTOFF") + L60("  6371.0", "BASE RADIUS") +
                    L60("     2", "MAP DIMENSION") + L60("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT") +
                    L60("    10.0 -10.0 -10.0", "LAT1 / LAT2 / DLAT") +
                    L60("   -10.0  40.0  10.0", "LON1 / LON2 / DLON") + L60("", "END OF HEADER");
    char b[128];
    for (int e = 0; e < 2; ++e) {
        s += L60("     " + std::to_string(e + 1), "START OF TEC MAP");
        s += L60(e == 0 ? "  2024     3     5    12     0     0" : "  2024     3     5    13     0     0",
                 "EPOCH OF CURRENT MAP");
        for (int lat = 10; lat >= -10; lat -= 10) {
            std::snprintf(b, sizeof b, "  %6.1f%6.1f%6.1f%6.1f%6.1f", lat * 1.0, -10.0, 40.0, 10.0, 450.0);
            s += L60(b, "LAT/LON1/LON2/DLON/H");
            std::string row;
            for (int lon = -10; lon <= 40; lon += 10) {
                std::snprintf(b, sizeof b, "%5d", 200 + 60 * e + 3 * lat + lon);
                row += b;
            }
            s += row + "\n";
        }
        s += L60("     " + std::to_string(e + 1), "END OF TEC MAP");
    }
    return s + L60("", "END OF FILE");
}

// Monthly code-bias file: satellite lines of G05 and R07 [ns].
inline std::string MonthlyDcbText()
{
    return "CODE'S MONTHLY GPS P1-P2 DCB SOLUTION, YEAR 2024, MONTH 3\n\n"
           "PRN / STATION NAME        VALUE (NS)  RMS (NS)\n"
           "***   ****************    *****.***   *****.***\n"
           "G05                          -1.234       0.010\n"
           "R07                           2.345       0.020\n";
}

// Ferwin code-bias file: reference epoch, receiver and one satellite.
inline std::string FerwinDcbText()
{
    return "#REFERECNE EPOCH: 60374 43200.0\n"
           "R  RECV   1.2300     0.0100     -2.3400    0.0200\n"
           "S     G05 0.5000     0.0100     0.6000     0.0200\n";
}

// ANTEX file with one GPS and one GLONASS satellite antenna and one receiver antenna.
inline std::string AntexText()
{
    using namespace atxfix;
    const std::string grid = Dazi(0.0) + Zen(0.0, 10.0, 5.0);
    return Header() + Start() + Type("BLOCK IIR-M", "G05") + grid + Freq("G01", 0.0, 0.0, 894.0, {8.0, 6.0, 4.0}) +
           End() + Start() + Type("GLONASS-M", "R07") + grid +
           Freq("R01", -545.0, 0.0, 2450.0, {1.0, 2.0, 3.0}) + End() + Start() +
           Type("LEIAR25.R3      LEIT", "") + grid + Freq("G01", 1.0, 2.0, 50.0, {0, -1, -3}) + End();
}

// GPT2 grid of nine nodes (latitudes 60, 0, -60, longitudes 0, 120, 240):
// standard pressure and temperature, no humidity, ah 1.0 and aw 0.5 (x1000).
inline std::string Gpt2Text()
{
    std::string g = "%  lat    lon   p:a0    A1   B1   A2   B2  T:a0 ...\n";
    for (const char* lat : {"60.0", "0.0", "-60.0"})
        for (const char* lon : {"0.0", "120.0", "240.0"})
            g += std::string(lat) + " " + lon +
                 " 101325 0 0 0 0 288.15 0 0 0 0 0 0 0 0 0 -6.5 0 0 0 0 0 0 1.0 0 0 0 0 0.5 0 0 0 0\n";
    return g;
}

}  // namespace modelfix
