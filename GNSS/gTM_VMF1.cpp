#include "GNSS/gTM_VMF1.h"

#include <cctype>
#include <cfloat>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "funkcije/sInterpolation.h"

namespace {

const char* const PRG = "Quorel";
const char* const kKind = "VMF1 SITE FILE";

struct Token {
    std::string text;
    long line;  // 1-based line number
    bool head;  // first token of a line that begins in the first column
};

// Whole file as white-space separated tokens; a '#' at the start of a token
// makes the rest of its line a comment.
void Tokenize(const char* file, std::vector<Token>& toks)
{
    std::ifstream in = OpenInput(file);
    std::string line;
    prgfield::FieldAt at{kKind, file, 0};
    while (prgfield::ReadTextLine(in, line, at)) {
        std::istringstream ss(line);
        std::string t;
        bool first = !line.empty() && !std::isspace(static_cast<unsigned char>(line[0]));
        while (ss >> t) {
            if (t[0] == '#') break;
            toks.push_back({t, at.line, first});
            first = false;
        }
    }
}

// Field name and plausible range of the values of a record, by its label.
// Labels not listed hold any finite number (they are never used).
struct ValueLimits {
    const char* field;
    double lo, hi;
};

ValueLimits LimitsOf(const std::string& label)
{
    struct Entry {
        const char* lower;
        const char* upper;
        ValueLimits lim;
    };
    static const Entry table[] = {
        {"zh", "ZH", {"ZENITH HYDROSTATIC DELAY", 0.0, 3.0}},     // m
        {"zw", "ZW", {"ZENITH WET DELAY", 0.0, 1.0}},             // m
        {"ah", "AH", {"HYDROSTATIC COEFFICIENT", 0.0005, 0.003}},
        {"aw", "AW", {"WET COEFFICIENT", 0.0001, 0.003}},
    };
    for (const Entry& e : table)
        if (label == e.lower || label == e.upper) return e.lim;
    return {"VALUE", -DBL_MAX, DBL_MAX};
}

// Modified Julian days of the years 1900 to 2099.
const double MJD_FIRST = 15020.0, MJD_LAST = 88068.0;

bool ToLong(const std::string& s, long& v)
{
    errno = 0;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return end != s.c_str() && *end == '\0' && errno == 0;
}

bool ToReal(const std::string& s, long double& v)
{
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    v = d;
    return end != s.c_str() && *end == '\0' && std::isfinite(d);
}

// Number of a value triple: whole, finite and within [lo, hi], or the run
// ends with the field error frame naming the file, the line and the field.
long double CheckedValue(const Token& t, const char* file, double lo, double hi, const char* field)
{
    return tropns::CheckedReal(t.text, lo, hi, prgfield::FieldAt{kKind, file, t.line}, field);
}

// A record that line (from 1) of the file holds can't be read.
[[noreturn]] void ReadError(const char* file, const char* what, long line)
{
    prgfield::ReaderError(prgfield::FieldAt{kKind, file, line},
                          std::string("ERROR READING VMF1 TROPOSPHERE MODEL FILE (") + what + ")!");
}

}  // namespace

namespace vmf1ns {

void CountRecords(const char* file, long& npts, long& nrec)
{
    npts = 0;
    nrec = 0;
    std::ifstream in = OpenInput(file);  // never a FIFO
    if (!in) return;

    std::vector<std::string> lines;
    long ntok = 0;
    std::string line;
    prgfield::FieldAt at{kKind, file, 0};
    while (prgfield::ReadTextLine(in, line, at)) {
        std::istringstream ss(line);
        std::string t;
        while (ss >> t) ++ntok;
        lines.push_back(line);
    }

    for (const std::string& l : lines) {
        if (l.empty() || l[0] == '#' || std::isspace(static_cast<unsigned char>(l[0]))) continue;
        std::istringstream ss(l);
        std::string name, lab, cnt;
        if (!(ss >> name >> lab >> cnt)) continue;
        errno = 0;
        char* end = nullptr;
        const long n = std::strtol(cnt.c_str(), &end, 10);
        if (end == cnt.c_str() || errno != 0) continue;
        ++npts;
        // No record can hold more triples than the file has numbers; this
        // bounds the tables whatever a count says.
        const long bounded = n < ntok / 3 ? n : ntok / 3;
        if (bounded > nrec) nrec = bounded;
    }
}

void SizeTables(long npts, long nrec, matrix<std::string>& pt, matrix<std::string>& label,
                matrix<long>& ndata, matrix<long double>& ephs, matrix<long double>& data)
{
    pt.Resize(npts, 1);
    label.Resize(npts, 1);
    ndata.Resize(npts, 1);
    ephs.Resize(npts, nrec);
    data.Resize(npts, nrec);
}

void ReadRecords(const char* file, long npts, long nrec,
                 matrix<std::string>& pt, matrix<std::string>& label,
                 matrix<long>& ndata, matrix<long double>& ephs,
                 matrix<long double>& data)
{
    std::vector<Token> toks;
    Tokenize(file, toks);
    const std::size_t nt = toks.size();

    std::size_t k = 0;
    long i = 0;
    while (k < nt) {
        const long hline = toks[k].line;
        if (i >= npts) ReadError(file, "I>N", hline);
        if (k + 2 >= nt) ReadError(file, "INCOMPLETE RECORD HEADER", hline);
        pt(i) = toks[k].text;
        label(i) = toks[k + 1].text;
        long n = 0;
        if (!ToLong(toks[k + 2].text, n)) ReadError(file, "NUMBER OF VALUES NOT READABLE", hline);
        if (n <= 0) ReadError(file, "NUMBER OF VALUES NOT POSITIVE", hline);
        if (n > nrec) ReadError(file, "FEWER VALUES THAN ANNOUNCED", hline);
        ndata(i) = n;
        k += 3;

        const ValueLimits lim = LimitsOf(label(i));
        for (long j = 0; j < n; ++j) {
            if (k + 2 >= nt) ReadError(file, "FEWER VALUES THAN ANNOUNCED", hline);
            // A name at the start of a line is the next record.
            long double x;
            for (std::size_t q = k; q < k + 3; ++q)
                if (toks[q].head && !ToReal(toks[q].text, x)) ReadError(file, "FEWER VALUES THAN ANNOUNCED", hline);
            const long double day = CheckedValue(toks[k], file, MJD_FIRST, MJD_LAST, "MODIFIED JULIAN DAY");
            const long double sec = CheckedValue(toks[k + 1], file, 0.0, 86400.0, "SECONDS OF DAY");
            data(i, j) = CheckedValue(toks[k + 2], file, lim.lo, lim.hi, lim.field);
            ephs(i, j) = day + sec / 86400.0L;
            if (j > 0 && !(ephs(i, j) > ephs(i, j - 1))) ReadError(file, "EPOCHS DO NOT INCREASE", toks[k].line);
            k += 3;
        }
        // The rest of the line of the last value is skipped.
        const long last = toks[k - 1].line;
        while (k < nt && toks[k].line == last) ++k;
        ++i;
    }
}

long double Interpolate(long double t, long iT, const matrix<long>& ndata,
                        const matrix<long double>& ephs, const matrix<long double>& data)
{
    if (iT < 0) return 0.0L;
    const long n = ndata(iT);
    if (t <= ephs(iT, 0)) return data(iT, 0);
    if (t >= ephs(iT, n - 1)) return data(iT, n - 1);

    long j = 1;
    while (j < n - 1 && !(ephs(iT, j - 1) <= t && t <= ephs(iT, j))) ++j;
    const long i1 = j - 1, i2 = j;

    if (gTMns::intType == gTMns::CUBIC && i1 > 0 && i2 < n - 1) {
        long double p0, p1, p2, p3;
        SetP(ephs(iT, i1 - 1), ephs(iT, i1), ephs(iT, i2), ephs(iT, i2 + 1),
             data(iT, i1 - 1), data(iT, i1), data(iT, i2), data(iT, i2 + 1), p0, p1, p2, p3);
        return CubicInterpolate(SetXN(t, ephs(iT, i1), ephs(iT, i2)), p0, p1, p2, p3);
    }
    const long double w = (ephs(iT, i2) - t) / (ephs(iT, i2) - ephs(iT, i1));
    return w * data(iT, i1) + (1.0L - w) * data(iT, i2);
}

void SelectPoint(const char* name, long npts, const matrix<std::string>& pt,
                 const matrix<std::string>& label, const char* hLower,
                 const char* hUpper, const char* wLower, const char* wUpper,
                 long& ixH, long& ixW)
{
    ixH = ixW = -1;
    for (long i = 0; i < npts; ++i) {
        if (pt(i) != name) continue;
        if (label(i) == hLower || label(i) == hUpper) ixH = i;
        if (label(i) == wLower || label(i) == wUpper) ixW = i;
    }
}

void WarnOnceOf(WarnOnce& warned, const std::string& text)
{
    if (warned.First(text)) ProgramWarning(PRG, text);
}

}  // namespace vmf1ns

gTM_VMF1::gTM_VMF1() : npts(0), nrec(0), ixH(-1), ixW(-1)
{
    file[0] = '\0';
}

void gTM_VMF1::SetFile(const char* name)
{
    std::snprintf(file, sizeof file, "%s", name);
    ixH = ixW = -1;
}

void gTM_VMF1::ReadFile()
{
    CheckData();
    vmf1ns::SizeTables(npts, nrec, pt, label, ndata, ephs, data);
    ReadData();
}

void gTM_VMF1::CheckData()
{
    vmf1ns::CountRecords(file, npts, nrec);
}

void gTM_VMF1::ReadData()
{
    vmf1ns::ReadRecords(file, npts, nrec, pt, label, ndata, ephs, data);
}

void gTM_VMF1::FindPoint(const char* name, long& h, long& w) const
{
    vmf1ns::SelectPoint(name, npts, pt, label, "zh", "ZH", "zw", "ZW", h, w);
}

void gTM_VMF1::SetPoint(const char* name)
{
    FindPoint(name, ixH, ixW);
    if (ixH == -1)
        vmf1ns::WarnOnceOf(warned, std::string("ZENITH HYDROSTATIC DELAYS FOR POINT ") + name + " NOT IN FILE " + file);
    if (ixW == -1)
        vmf1ns::WarnOnceOf(warned, std::string("ZENITH WETT DELAYS FOR POINT ") + name + " NOT IN FILE " + file);
}

long double gTM_VMF1::Interpolate(long double t, long iT) const
{
    return vmf1ns::Interpolate(t, iT, ndata, ephs, data);
}

void gTM_VMF1::GetZenithDelay(gTropDelay& td, const mjd& epoch) const
{
    const long double t = epoch.GetMJDDec();
    td.tdry = Interpolate(t, ixH);
    td.twet = Interpolate(t, ixW);
}
