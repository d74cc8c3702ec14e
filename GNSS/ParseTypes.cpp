#include "GNSS/ParseTypes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PROGINC/prgutil.h"

namespace {

// The value of the argument, or "" when npos is beyond its end.
const char* Value(const char* argi, int npos) {
    if (argi == nullptr || npos < 0) return "";
    if (static_cast<std::size_t>(npos) > std::strlen(argi)) return "";
    return argi + npos;
}

// At most n characters of v from offset off ("" beyond the end).
std::string Field(const char* v, std::size_t off, std::size_t n) {
    const std::size_t len = std::strlen(v);
    if (off >= len) return "";
    return std::string(v + off, std::min(n, len - off));
}

int FieldInt(const char* v, std::size_t off, std::size_t n) {
    return std::atoi(Field(v, off, n).c_str());
}

// Numbers of the list: a character that cannot begin a number is a separator.
std::vector<long double> ReadList(const char* v, bool integers) {
    std::vector<long double> out;
    const char* p = v;
    while (*p) {
        char* e = nullptr;
        long double x = integers ? static_cast<long double>(std::strtol(p, &e, 10)) : std::strtod(p, &e);
        if (e == p) {
            ++p;
            continue;
        }
        out.push_back(x);
        p = e;
    }
    return out;
}

template <class T>
void FillList(const char* argi, matrix<T>& m, int npos, bool integers) {
    const std::vector<long double> n = ReadList(Value(argi, npos), integers);
    const long len = m.Length();
    if (static_cast<long>(n.size()) > len)
        ProgramError("Quorel", ("More values in the list than expected (" + std::to_string(len) + "): " +
                                std::string(Value(argi, npos)))
                                   .c_str());
    for (long k = 0; k < len; ++k) m(k) = k < static_cast<long>(n.size()) ? static_cast<T>(n[k]) : T(0);
}

}  // namespace

void ParseYMD(const char* argi, ymdhms& t, int npos) {
    const char* v = Value(argi, npos);
    t.Set(FieldInt(v, 0, 4), FieldInt(v, 5, 2), FieldInt(v, 8, 2), 0, 0, 0);
}

void ParseDate(const char* argi, ymdhms& t, int npos) {
    const char* v = Value(argi, npos);
    const std::string sec = Field(v, 17, std::strlen(v));
    t.Set(FieldInt(v, 0, 4), FieldInt(v, 5, 2), FieldInt(v, 8, 2), FieldInt(v, 11, 2), FieldInt(v, 14, 2),
          std::strtod(sec.c_str(), nullptr));
}

void ParseSatList(const char* argi, matrix<short>& sats, int npos) {
    const char* v = Value(argi, npos);
    std::vector<short> list;
    for (const char* p = v; *p;) {
        if (std::strchr(" ,;:/", *p)) {
            ++p;
            continue;
        }
        const char sys = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        const int base = sys == 'G' ? 0 : sys == 'R' ? 100 : sys == 'E' ? 200 : -1;
        if (base < 0 || !std::isdigit(static_cast<unsigned char>(p[1])) ||
            !std::isdigit(static_cast<unsigned char>(p[2])))
            ProgramError("Quorel", ("Improper satellite in the list: " + std::string(v)).c_str());
        list.push_back(static_cast<short>(base + (p[1] - '0') * 10 + (p[2] - '0')));
        p += 3;
    }
    sats.Resize(static_cast<int>(list.size()), 1);
    for (std::size_t k = 0; k < list.size(); ++k) sats(static_cast<long>(k)) = list[k];
}

void ParseListofLInts(const char* argi, matrix<long>& m, int npos) { FillList(argi, m, npos, true); }

void ParseListofDbls(const char* argi, matrix<double>& m, int npos) { FillList(argi, m, npos, false); }

void ParseListofLongDbls(const char* argi, matrix<long double>& m, int npos) { FillList(argi, m, npos, false); }
