#include "GNSS/gTM_VMF1.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "funkcije/sInterpolation.h"

namespace {

const char* const PRG = "Quorel";
const char* const kKind = "VMF1 SITE FILE";

// A field of a line and the line's number (from 1).
struct Token {
    std::string text;
    long line = 0;
};

// True when the line, whose fields are given, begins a record: anything but
// white space or '#' in the first column, and a second field that is no
// number. A record's label is never a number, so a line of value triples
// that begins in the first column continues the record before it.
bool IsRecordLine(const std::string& line, const std::vector<std::string>& fields)
{
    if (line.empty() || line[0] == '#' || std::isspace(static_cast<unsigned char>(line[0]))) return false;
    double v = 0;
    return fields.size() < 2 || !prgfield::RealWhole(fields[1], v);
}

// The white-space separated fields of a line, up to a field that begins with
// '#' (the rest of the line is a comment).
void Fields(const std::string& line, std::vector<std::string>& out)
{
    out.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i == n || line[i] == '#') return;
        const std::size_t from = i;
        while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        out.push_back(line.substr(from, i - from));
    }
}

// Field name and plausible range of the values of a record, by its label.
// Labels not listed hold any finite number (they are never used).
struct ValueLimits {
    const char* field;
    double lo, hi;
};

// The series that the classes select, each by its label in two forms.
struct Series {
    const char* lower;
    const char* upper;
    ValueLimits lim;
};

const Series kSeries[] = {
    {"zh", "ZH", {"ZENITH HYDROSTATIC DELAY", 0.0, 3.0}},  // m
    {"zw", "ZW", {"ZENITH WET DELAY", 0.0, 1.0}},          // m
    {"ah", "AH", {"HYDROSTATIC COEFFICIENT", 0.0005, 0.003}},
    {"aw", "AW", {"WET COEFFICIENT", 0.0001, 0.003}},
};

// The series of a label; nullptr for a label that is never selected.
const Series* SeriesOf(const std::string& label)
{
    for (const Series& s : kSeries)
        if (label == s.lower || label == s.upper) return &s;
    return nullptr;
}

ValueLimits LimitsOf(const std::string& label)
{
    const Series* s = SeriesOf(label);
    return s ? s->lim : ValueLimits{"VALUE", -DBL_MAX, DBL_MAX};
}

// Modified Julian days of the years 1900 to 2099.
const double MJD_FIRST = 15020.0, MJD_LAST = 88068.0;

// Most records or values that the tables (rows of a matrix) can take.
const long kMaxRows = INT_MAX;

bool ToLong(const std::string& s, long& v)
{
    errno = 0;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return end != s.c_str() && *end == '\0' && errno == 0;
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

// Reading pass: takes the lines of a site file one by one and fills the
// tables record by record, each record's values one after the other.
class SiteReader {
public:
    SiteReader(const char* file, vmf1ns::Tables t) : file_(file), t_(t) {}
    // The fields of line number line (from 1); record: a record line.
    void Line(const std::vector<std::string>& fields, long line, bool record);
    // After the last line: the records read.
    long End();

private:
    void Header(const std::vector<std::string>& fields, long line);
    void CheckRepeat(long line);
    void Value(const Token& field);
    void StoreTriple();
    void CloseRecord() const;

    const char* file_;
    vmf1ns::Tables t_;
    long i_ = -1;      // record being read
    long n_ = 0;       // its number of values
    long j_ = 0;       // its values stored
    long row_ = 0;     // next row of ephs and data
    ValueLimits lim_{"VALUE", -DBL_MAX, DBL_MAX};  // of its label
    Token triple_[3];  // fields of the triple being read
    int nfield_ = 0;   // of them
    std::map<std::pair<std::string, std::string>, long> seen_;  // (point, series): line
};

void SiteReader::Line(const std::vector<std::string>& fields, long line, bool record)
{
    std::size_t k = 0;
    if (record) {
        CloseRecord();
        Header(fields, line);
        k = 3;
    }
    for (; k < fields.size(); ++k) Value({fields[k], line});
}

long SiteReader::End()
{
    CloseRecord();
    return i_ + 1;
}

void SiteReader::Header(const std::vector<std::string>& fields, long line)
{
    // More records than counted: the file changed since the counting pass.
    if (++i_ >= t_.npts) ReadError(file_, "I>N", line);
    if (fields.size() < 3) ReadError(file_, "INCOMPLETE RECORD HEADER", line);
    long n = 0;
    if (!ToLong(fields[2], n)) ReadError(file_, "NUMBER OF VALUES NOT READABLE", line);
    if (n <= 0) ReadError(file_, "NUMBER OF VALUES NOT POSITIVE", line);
    t_.pt(i_) = fields[0];
    t_.label(i_) = fields[1];
    t_.ndata(i_) = n;
    t_.first(i_) = row_;
    t_.line(i_) = line;
    CheckRepeat(line);
    n_ = n;
    j_ = 0;
    nfield_ = 0;
    lim_ = LimitsOf(fields[1]);
}

// A series that the classes select is given once for a point: a second
// record would silently replace the first.
void SiteReader::CheckRepeat(long line)
{
    const Series* s = SeriesOf(t_.label(i_));
    if (s == nullptr) return;
    const auto at = seen_.emplace(std::make_pair(t_.pt(i_), std::string(s->lower)), line);
    if (at.second) return;
    prgfield::ReaderError(prgfield::FieldAt{kKind, file_, line},
                          "SERIES " + t_.label(i_) + " OF POINT " + t_.pt(i_) + " GIVEN TWICE (LINES " +
                              std::to_string(at.first->second) + " AND " + std::to_string(line) + ")!");
}

void SiteReader::Value(const Token& field)
{
    if (i_ < 0) ReadError(file_, "VALUES BEFORE THE FIRST RECORD", field.line);
    if (j_ == n_) ReadError(file_, "MORE VALUES THAN ANNOUNCED", field.line);
    triple_[nfield_++] = field;
    if (nfield_ < 3) return;
    StoreTriple();
    nfield_ = 0;
}

void SiteReader::StoreTriple()
{
    // More values than counted: the file changed since the counting pass.
    if (row_ >= t_.nval) ReadError(file_, "I>N", triple_[0].line);
    const long double day = CheckedValue(triple_[0], file_, MJD_FIRST, MJD_LAST, "MODIFIED JULIAN DAY");
    const long double sec = CheckedValue(triple_[1], file_, 0.0, 86400.0, "SECONDS OF DAY");
    t_.data(row_) = CheckedValue(triple_[2], file_, lim_.lo, lim_.hi, lim_.field);
    t_.ephs(row_) = day + sec / 86400.0L;
    if (j_ > 0 && !(t_.ephs(row_) > t_.ephs(row_ - 1))) ReadError(file_, "EPOCHS DO NOT INCREASE", triple_[0].line);
    ++row_;
    ++j_;
}

// The record read so far holds all its values (its own line is named).
void SiteReader::CloseRecord() const
{
    if (i_ >= 0 && j_ < n_) ReadError(file_, "FEWER VALUES THAN ANNOUNCED", t_.line(i_));
}

}  // namespace

namespace vmf1ns {

void CountRecords(const char* file, long& npts, long& nval)
{
    npts = 0;
    nval = 0;
    std::ifstream in = OpenInput(file);  // never a FIFO
    if (!in) return;

    std::string line;
    std::vector<std::string> fields;
    prgfield::FieldAt at{kKind, file, 0};
    long nfield = 0;  // value fields of the record so far
    while (prgfield::ReadTextLine(in, line, at)) {
        Fields(line, fields);
        const long n = static_cast<long>(fields.size());
        if (IsRecordLine(line, fields)) {
            nval += nfield / 3;
            nfield = n > 3 ? n - 3 : 0;
            ++npts;
        } else if (npts > 0) {
            nfield += n;
        }
        if (npts > kMaxRows || nval + nfield / 3 > kMaxRows) ReadError(file, "TOO MANY VALUES", at.line);
    }
    nval += nfield / 3;
}

void SizeTables(Tables t)
{
    t.pt.Resize(static_cast<int>(t.npts), 1);
    t.label.Resize(static_cast<int>(t.npts), 1);
    t.ndata.Resize(static_cast<int>(t.npts), 1);
    t.first.Resize(static_cast<int>(t.npts), 1);
    t.line.Resize(static_cast<int>(t.npts), 1);
    t.ephs.Resize(static_cast<int>(t.nval), 1);
    t.data.Resize(static_cast<int>(t.nval), 1);
}

void ReadRecords(const char* file, Tables t)
{
    SiteReader reader(file, t);
    std::ifstream in = OpenInput(file);
    std::string line;
    std::vector<std::string> fields;
    prgfield::FieldAt at{kKind, file, 0};
    while (prgfield::ReadTextLine(in, line, at)) {
        Fields(line, fields);
        reader.Line(fields, at.line, IsRecordLine(line, fields));
    }
    t.npts = reader.End();
}

long double Interpolate(long double t, long iT, const matrix<long>& ndata, const matrix<long>& first,
                        const matrix<long double>& ephs, const matrix<long double>& data)
{
    if (iT < 0) return 0.0L;
    const long n = ndata(iT), f = first(iT);
    const auto e = [&](long j) { return ephs(f + j); };
    const auto v = [&](long j) { return data(f + j); };
    if (t <= e(0)) return v(0);
    if (t >= e(n - 1)) return v(n - 1);

    long j = 1;
    while (j < n - 1 && !(e(j - 1) <= t && t <= e(j))) ++j;
    const long i1 = j - 1, i2 = j;

    if (gTMns::intType == gTMns::CUBIC && i1 > 0 && i2 < n - 1) {
        long double p0, p1, p2, p3;
        SetP(e(i1 - 1), e(i1), e(i2), e(i2 + 1), v(i1 - 1), v(i1), v(i2), v(i2 + 1), p0, p1, p2, p3);
        return CubicInterpolate(SetXN(t, e(i1), e(i2)), p0, p1, p2, p3);
    }
    const long double w = (e(i2) - t) / (e(i2) - e(i1));
    return w * v(i1) + (1.0L - w) * v(i2);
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

gTM_VMF1::gTM_VMF1() : npts(0), nval(0), ixH(-1), ixW(-1)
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
    prgfield::ReadingFile reading(kKind, file);
    CheckData();
    vmf1ns::SizeTables(TableRefs());
    ReadData();
}

void gTM_VMF1::CheckData()
{
    vmf1ns::CountRecords(file, npts, nval);
}

void gTM_VMF1::ReadData()
{
    vmf1ns::ReadRecords(file, TableRefs());
}

vmf1ns::Tables gTM_VMF1::TableRefs()
{
    return {npts, nval, pt, label, ndata, first, line, ephs, data};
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
    return vmf1ns::Interpolate(t, iT, ndata, first, ephs, data);
}

void gTM_VMF1::GetZenithDelay(gTropDelay& td, const mjd& epoch) const
{
    const long double t = epoch.GetMJDDec();
    td.tdry = Interpolate(t, ixH);
    td.twet = Interpolate(t, ixW);
}
