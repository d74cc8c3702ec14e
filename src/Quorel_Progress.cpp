#include "src/Quorel_Progress.h"

#include <iomanip>
#include <iostream>

void ShowProgress(bool verbose, long i, long E, long& last)
{
    if (!verbose || E <= 0) return;
    const long p = static_cast<long>(100.0L * i / E);
    if (p % 5 == 0 && p != last) {
        std::cerr << "\b\b\b\b\b\b" << std::setw(4) << p << " %";
        last = p;
    }
}
