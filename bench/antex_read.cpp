// Reading time of the ANTEX reader on a file of full size.
//
// Usage: bench_antex_read FILE [RECEIVERS]
// Writes FILE (RECEIVERS receiver antennas, default 1000, each with G01 and
// G02 on a 5-degree azimuth and zenith grid, plus 32 GPS and 24 GLONASS
// satellite antennas: about 25 MB), reads it with antex::ReadFile and prints
// the size, the time, MB/s and the peak resident memory (VmHWM).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "GNSS/antex.h"

namespace {

long PeakKB() {
    std::ifstream st("/proc/self/status");
    std::string line;
    while (std::getline(st, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    return 0;
}

void Label(std::FILE* fp, const char* data, const char* label) {
    std::fprintf(fp, "%-60s%-20s\n", data, label);
}

void Carrier(std::FILE* fp, const char* code, bool azi, int nzen) {
    char b[64];
    std::snprintf(b, sizeof(b), "   %s", code);
    Label(fp, b, "START OF FREQUENCY");
    Label(fp, "      1.23     -0.45     88.10", "NORTH / EAST / UP");
    std::fputs("   NOAZI", fp);
    for (int k = 0; k < nzen; ++k) std::fprintf(fp, "%8.2f", -0.1 * k);
    std::fputc('\n', fp);
    if (azi) {
        for (int a = 0; a <= 360; a += 5) {
            std::fprintf(fp, "%8.1f", static_cast<double>(a));
            for (int k = 0; k < nzen; ++k) std::fprintf(fp, "%8.2f", -0.1 * k + 0.001 * a);
            std::fputc('\n', fp);
        }
    }
    Label(fp, b, "END OF FREQUENCY");
}

bool WriteFile(const char* path, int nrec) {
    std::FILE* fp = std::fopen(path, "wb");
    if (fp == nullptr) return false;
    Label(fp, "     1.4            M", "ANTEX VERSION / SYST");
    Label(fp, "A", "PCV TYPE / REFANT");
    Label(fp, "", "END OF HEADER");
    char b[64];
    for (int s = 1; s <= 56; ++s) {
        const bool gps = s <= 32;
        Label(fp, "", "START OF ANTENNA");
        std::snprintf(b, sizeof(b), "%-20s%c%02d", gps ? "BLOCK IIR-M" : "GLONASS-M", gps ? 'G' : 'R',
                      gps ? s : s - 32);
        Label(fp, b, "TYPE / SERIAL NO");
        Label(fp, "     0.0", "DAZI");
        Label(fp, "     0.0  17.0   1.0", "ZEN1 / ZEN2 / DZEN");
        Label(fp, "  2009     1     1     0     0    0.0000000", "VALID FROM");
        Carrier(fp, gps ? "G01" : "R01", false, 18);
        Carrier(fp, gps ? "G02" : "R02", false, 18);
        Label(fp, "", "END OF ANTENNA");
    }
    for (int r = 0; r < nrec; ++r) {
        Label(fp, "", "START OF ANTENNA");
        std::snprintf(b, sizeof(b), "ANT%05d        NONE", r);
        Label(fp, b, "TYPE / SERIAL NO");
        Label(fp, "     5.0", "DAZI");
        Label(fp, "     0.0  90.0   5.0", "ZEN1 / ZEN2 / DZEN");
        Label(fp, "     2", "# OF FREQUENCIES");
        Carrier(fp, "G01", true, 19);
        Carrier(fp, "G02", true, 19);
        Label(fp, "", "END OF ANTENNA");
    }
    return std::fclose(fp) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_antex_read FILE [RECEIVERS]\n";
        return 2;
    }
    const int nrec = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (!WriteFile(argv[1], nrec)) {
        std::cerr << "can not write " << argv[1] << "\n";
        return 2;
    }
    std::ifstream sz(argv[1], std::ios::binary | std::ios::ate);
    const double mb = static_cast<double>(sz.tellg()) / 1e6;

    const auto t0 = std::chrono::steady_clock::now();
    antex atx;
    atx.SetFile(argv[1]);
    atx.ReadFile();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("file %.1f MB, %ld antennas, %.3f s, %.0f MB/s, peak memory %ld kB\n", mb,
                atx.nAntenna, s, mb / s, PeakKB());
    return 0;
}
