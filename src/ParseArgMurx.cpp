// Parsers of the composite option values -x and -l.
#include "src/ParseArgMurx.h"

#include <cstring>
#include <iostream>

namespace {
bool Has(const char* arg, const char* word) { return std::strstr(arg, word) != nullptr; }
bool HasAny(const char* arg, const char* a, const char* b) { return Has(arg, a) || Has(arg, b); }
}  // namespace

void ParseEstimationType(const char* arg, bool& ifEstKin, bool& ifEstSta, bool verbose)
{
    if (HasAny(arg, "KIN", "kin")) ifEstKin = true;
    if (HasAny(arg, "STA", "sta")) ifEstSta = true;
    if (verbose) {
        std::cerr << "Quorel" << "::GetFiles():         Estimation type: ";
        if (ifEstSta) std::cerr << " STATIC";
        if (ifEstKin) std::cerr << " KINEMATIC";
        std::cerr << std::endl;
    }
}

void ParseObservationList(const char* arg, bool& iC1, bool& iP1, bool& iP2, bool& iPc3,
                          bool& iPp3, bool& iL3, bool& iL1, bool& iL2, bool verbose)
{
    struct Type {
        const char* upper;
        const char* lower;
        bool* flag;
        const char* name;
    };
    const Type types[] = {
        {"C1", "c1", &iC1, " C1"},      {"P1", "p1", &iP1, " P1"},
        {"P2", "p2", &iP2, " P2"},      {"Pc3", "pc3", &iPc3, " P3[C1]"},
        {"Pp3", "pp3", &iPp3, " P3[P1]"}, {"L3", "l3", &iL3, " L3"},
        {"L1", "l1", &iL1, " L1"},      {"L2", "l2", &iL2, " L2"}};

    if (verbose) std::cerr << "Quorel" << "::GetFiles():         Observation types: ";
    for (const Type& t : types) {
        if (!HasAny(arg, t.upper, t.lower)) continue;
        *t.flag = true;
        if (verbose) std::cerr << t.name;
    }
    if (verbose) std::cerr << "!" << std::endl;
}

void ParseGLNClockModel(const char* arg, bool& isEph, bool& isFile, bool verbose)
{
    if (verbose) std::cerr << "Quorel" << "::GetFiles():         GLONASS clock error modeling: ";
    if (HasAny(arg, "EPOCH", "epoch")) {
        isEph = true;
        if (verbose) std::cerr << " EPOCH BY EPOCH";
    } else if (HasAny(arg, "FILE", "file")) {
        isFile = true;
        if (verbose) std::cerr << " ONE VALUE PER FILE";
    }
    if (verbose) std::cerr << "!" << std::endl;
}
