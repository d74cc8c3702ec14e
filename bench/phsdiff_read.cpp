// Reading rate and peak memory of the single-differences reader.
//
// Usage: bench_phsdiff_read FILE [EPOCHS [SATS]]
// Writes FILE (EPOCHS epochs of 1-second data, default 86400, with SATS
// records each, default 23: about two million records), reads it with
// PhsDiff::ReadFile and prints the size, time, MB/s, records/s and the peak
// resident memory (VmHWM) against the file size.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "GNSS/PhsDiff.h"

namespace {

// Peak resident set size of the process [kB] (VmHWM), 0 when unknown.
long PeakKB() {
    std::ifstream st("/proc/self/status");
    std::string line;
    while (std::getline(st, line))
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    rusage ru;
    if (getrusage(RUSAGE_SELF, &ru) == 0) return ru.ru_maxrss;
    return 0;
}

// Writes a synthetic file: GPS, GLONASS and Galileo satellites, eight types
// (C1 P1 P2 L1 L2 S1 S2 D1) of which seven are stored, one absent value in
// every 50th record.
bool WriteFile(const char* path, long epochs, int nsat) {
    std::FILE* fp = std::fopen(path, "wb");
    if (fp == nullptr) return false;
    static char buf[1 << 20];
    std::setvbuf(fp, buf, _IOFBF, sizeof(buf));
    std::fputs("SINGLE_DIFFERENCES  synthetic benchmark file\n", fp);
    std::fputs("MARKER NAME     :  4 BASE  5 ROVER\n", fp);
    std::fputs("MARKER NUMBER   :  9 11001M001  9 11002M001\n", fp);
    std::fputs("RECEIVER TYPE   : 10 LEICA GR30 13 TRIMBLE NETR9\n", fp);
    std::fputs("ANTENNA TYPE    : 20 LEIAR25.R3      LEIT 20 TRM59800.00     NONE\n", fp);
    std::fputs("XYZ POSITION    :  4194423.4391  1162702.4957  4647245.2291"
               "    4194420.1000  1162710.2000  4647250.3000\n", fp);
    std::fputs("DELTA N/E/U     :      0.0000      0.0000      1.5000"
               "      0.0000      0.0000      0.1234\n", fp);
    std::fputs("# & TYPES OF OBS:   8 C1 P1 P2 L1 L2 S1 S2 D1\n", fp);
    std::fputs("DIFFERENCE LEVEL:   1\n", fp);
    std::fputs("END OF HEADER 1\n", fp);
    long rec = 0;
    for (long e = 0; e < epochs; ++e) {
        const long day = 58849 + e / 86400;
        const double sod = static_cast<double>(e % 86400);
        std::fprintf(fp, "%3d %6ld %13.7f %9.3f %9.3f %9.3f\n", nsat, day, sod, 0.125,
                     -12.5 + 1e-4 * static_cast<double>(e % 1000), 3.25);
        for (int s = 0; s < nsat; ++s, ++rec) {
            const int prn = s < 10 ? 1 + s : (s < 17 ? 101 + s - 10 : 201 + s - 17);
            const double v = 2.0e7 + 1000.0 * prn + 0.001 * static_cast<double>(e);
            char line[256];
            int n = std::snprintf(line, sizeof(line), "%3d%17.3f%17.3f", prn, v, v + 1.25);
            if (rec % 50 == 0)
                n += std::snprintf(line + n, sizeof(line) - n, "%17s", "*.***");
            else
                n += std::snprintf(line + n, sizeof(line) - n, "%17.3f", v + 2.5);
            std::snprintf(line + n, sizeof(line) - n, "%17.3f%17.3f%17.3f%17.3f%17.3f\n",
                          v * 5.2547, v * 4.0946, 45.0, 41.0, -1234.567 + s);
            std::fputs(line, fp);
        }
    }
    return std::fclose(fp) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_phsdiff_read FILE [EPOCHS [SATS]]\n";
        return 2;
    }
    const char* path = argv[1];
    const long epochs = argc > 2 ? std::atol(argv[2]) : 86400;
    const int nsat = argc > 3 ? std::atoi(argv[3]) : 23;
    if (epochs <= 0 || nsat <= 0 || nsat > 40) {
        std::cerr << "EPOCHS must be positive and SATS 1..40\n";
        return 2;
    }
    if (!WriteFile(path, epochs, nsat)) {
        std::cerr << "can not write " << path << "\n";
        return 2;
    }
    std::ifstream sz(path, std::ios::binary | std::ios::ate);
    const double bytes = static_cast<double>(sz.tellg());
    sz.close();
    const long before = PeakKB();

    PhsDiffHeader head;
    PhsDiffData data(head);
    PhsDiff file(head, data);
    const auto t0 = std::chrono::steady_clock::now();
    file.SetFile(path);
    file.ReadFile();
    const auto t1 = std::chrono::steady_clock::now();
    const double sec = std::chrono::duration<double>(t1 - t0).count();
    const long peak = PeakKB();

    const double mb = bytes / 1e6;
    const double peakMB = static_cast<double>(peak) * 1024.0 / 1e6;
    const double rate = mb / sec;
    const double ratio = peakMB / mb;
    std::printf("file            : %s\n", path);
    std::printf("size            : %.1f MB\n", mb);
    std::printf("epochs          : %ld\n", data.GetNEpoch());
    std::printf("records         : %ld\n", data.GetNObs());
    std::printf("satellites      : %ld\n", data.GetNSat());
    std::printf("interval        : %.1f s\n", static_cast<double>(head.GetInterval()));
    std::printf("read time       : %.3f s (counting and reading pass)\n", sec);
    std::printf("reading rate    : %.1f MB/s (target >= 50)\n", rate);
    std::printf("records per s   : %.0f\n", static_cast<double>(data.GetNObs()) / sec);
    std::printf("peak memory     : %.1f MB (VmHWM; %.1f MB before reading)\n", peakMB,
                static_cast<double>(before) * 1024.0 / 1e6);
    std::printf("peak / file size: %.2f (target <= 3)\n", ratio);
    const bool ok = data.GetNObs() == epochs * nsat && rate >= 50.0 && ratio <= 3.0;
    std::printf("result          : %s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
