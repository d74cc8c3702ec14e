#include "GNSS/WarnText.h"

#include <cmath>
#include <cstdio>

std::string EpochText(const mjd& t) {
    mjd r = t;
    r += 0.05L;
    const ymdhms c = mjd2ymdhms(r);
    const double sec = std::floor(static_cast<double>(c.GetSecond()) * 10.0) / 10.0;
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%04.1f", c.GetYear(), c.GetMonth(), c.GetDay(),
                  c.GetHour(), c.GetMinute(), sec);
    return b;
}

std::string SatelliteText(int number) {
    const char* letters = "GREC?J";
    const int sys = number / 100;
    char b[16];
    if (number >= 0 && sys <= 5 && sys != 4)
        std::snprintf(b, sizeof b, "%c%02d", letters[sys], number % 100);
    else
        std::snprintf(b, sizeof b, "%d", number);
    return b;
}

int SystemOffset(char letter) {
    switch (letter) {
        case 'G': return 0;
        case 'R': return 100;
        case 'E': return 200;
        case 'C': return 300;
        case 'J': return 500;
        default: return -1;
    }
}

std::string WarnAt(int number, const mjd& t) { return " [" + SatelliteText(number) + " " + EpochText(t) + "]"; }

std::string WarnAt(const mjd& t) { return " [" + EpochText(t) + "]"; }
