#include "GNSS/PhsDiffData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::FieldError;

// Width of one value field of a record line and the column of the first.
constexpr int FIELDWIDTH = 17;
constexpr int FIELD0 = 3;
// Size of the table of satellite numbers.
constexpr int SATTABLE = 700;

// Limits of the values of a record line. A code single difference is the
// rover's minus the base's range (at most the Earth's diameter, 1.28e7 m)
// plus what remains of the receiver clock difference (millisecond-steered
// clocks keep it within 2 ms, 6e5 m): 1e8 m leaves room for a clock
// difference of a quarter of a second. A phase single difference carries an
// arbitrary ambiguity; each receiver's phase is a RINEX F14.3 value (below
// 1e10 cycles in magnitude), so their difference stays below 2e10 cycles.
// A Doppler single difference stays below 10 kHz (range rates below 1 km/s,
// receiver clock drifts of a few ppm); 1e5 Hz leaves a margin.
constexpr double kMaxCode = 1e8;      // [m]
constexpr double kMaxPhase = 2e10;    // [cycles]
constexpr double kMaxDoppler = 1e5;   // [Hz]

// Limits of the epoch line: GPS time begins on 1980-01-06 (MJD 44244) and
// the lists of the program end on 2099-12-31 (MJD 88068); receiver clocks
// are steered to within a millisecond of GPS time (a second is allowed); a
// rover observation more than a day away from its epoch belongs to another
// observation day.
constexpr long kMinMJD = 44244, kMaxMJD = 88068;
constexpr double kMaxClock = 1e6;      // [us]
constexpr double kMaxRoverDt = 8.64e10;  // [us]

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whole finite number (a double or a long) in [p, end): blanks around it
// and a leading '+' allowed, nothing else.
template <class T>
bool WholeNumber(const char* p, const char* end, T& v) {
    while (p < end && IsBlank(*p)) ++p;
    if (p < end && *p == '+') ++p;
    const std::from_chars_result res = std::from_chars(p, end, v);
    if (res.ec != std::errc() || !std::isfinite(v)) return false;
    for (p = res.ptr; p < end; ++p)
        if (!IsBlank(*p)) return false;
    return true;
}

// An absent value: blanks, or '*' (with points and blanks) as in "*.***".
bool IsAbsent(const char* p, const char* end) {
    bool star = false;
    for (; p < end; ++p) {
        if (*p == '*') star = true;
        else if (*p != '.' && !IsBlank(*p)) return false;
    }
    return star;
}

// "[text]" of a field without its surrounding blanks.
std::string Shown(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    while (end > p && IsBlank(end[-1])) --end;
    std::string text;
    for (; p < end; ++p) text += *p == '\0' ? std::string("\\0") : std::string(1, *p);  // NUL shown as \0
    return "[" + text + "]";
}

// Target column of one header position while reading, the limit of its
// values and its type name.
struct Target {
    matrix<gnssobs>* g = nullptr;
    matrix<gnssobsshort>* s = nullptr;
    double limit = 0;
    const char* name = "";
};

// Value of a record field [p, end) for its target: false when the field is
// blank or absent (the value stays null).
bool FieldValue(const char* p, const char* end, const Target& t, const SdSource& src, double& v) {
    const char* q = p;
    while (q < end && IsBlank(*q)) ++q;
    if (q == end || IsAbsent(q, end)) return false;
    if (!WholeNumber(q, end, v)) FieldError(src.At(), t.name, "NOT A NUMBER " + Shown(p, end));
    if (std::fabs(v) > t.limit) FieldError(src.At(), t.name, "OUT OF RANGE " + Shown(p, end));
    return true;
}

// Satellite number of a record line (columns 0-2; blank: 0).
long SatelliteNumber(const char* line, int len, const SdSource& src) {
    const char* end = line + (len < FIELD0 ? len : FIELD0);
    const char* p = line;
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) return 0;
    long prn = 0;
    if (!WholeNumber(p, end, prn)) FieldError(src.At(), "SATELLITE NUMBER", "NOT A NUMBER " + Shown(line, end));
    if (prn < 0 || prn >= SATTABLE) FieldError(src.At(), "SATELLITE NUMBER", "OUT OF RANGE " + Shown(line, end));
    return prn;
}

// Column, limit and name of every header position (null columns: skipped).
std::vector<Target> Targets(PhsDiffData& d, const PhsDiffHeader& h, int& nfields) {
    const int ntypes = h.nobs;
    std::vector<Target> target(static_cast<std::size_t>(ntypes > 0 ? ntypes : 0));
    nfields = 0;  // positions up to the last stored one
    for (int k = 0; k < ntypes; ++k) {
        Target& t = target[static_cast<std::size_t>(k)];
        switch (h.obs(k)) {
            case PhsDiffHeader::C1: t.g = &d.C1; t.limit = kMaxCode; break;
            case PhsDiffHeader::P1: t.g = &d.P1; t.limit = kMaxCode; break;
            case PhsDiffHeader::P2: t.g = &d.P2; t.limit = kMaxCode; break;
            case PhsDiffHeader::C2: t.g = &d.C2; t.limit = kMaxCode; break;
            case PhsDiffHeader::C5: t.g = &d.C5; t.limit = kMaxCode; break;
            case PhsDiffHeader::C7: t.g = &d.C7; t.limit = kMaxCode; break;
            case PhsDiffHeader::C8: t.g = &d.C8; t.limit = kMaxCode; break;
            case PhsDiffHeader::L1: t.g = &d.L1; t.limit = kMaxPhase; break;
            case PhsDiffHeader::L2: t.g = &d.L2; t.limit = kMaxPhase; break;
            case PhsDiffHeader::L5: t.g = &d.L5; t.limit = kMaxPhase; break;
            case PhsDiffHeader::L7: t.g = &d.L7; t.limit = kMaxPhase; break;
            case PhsDiffHeader::L8: t.g = &d.L8; t.limit = kMaxPhase; break;
            case PhsDiffHeader::D1: t.s = &d.D1; t.limit = kMaxDoppler; break;
            case PhsDiffHeader::D2: t.s = &d.D2; t.limit = kMaxDoppler; break;
            default: break;
        }
        t.name = PhsDiffHeader::TypeName(h.obs(k));
        if (t.g != nullptr || t.s != nullptr) nfields = k + 1;
    }
    return target;
}

// Stores the values of one record line into row r of the target columns.
void ReadRecord(const char* line, int len, long r, const std::vector<Target>& target, int nfields,
                const SdSource& src) {
    const char* const end = line + len;
    for (int k = 0; k < nfields; ++k) {
        const Target& t = target[static_cast<std::size_t>(k)];
        if (t.g == nullptr && t.s == nullptr) continue;
        const int col = FIELD0 + FIELDWIDTH * k;
        if (col >= len) break;  // the line ends before this field: values stay null
        const char* fend = line + col + FIELDWIDTH;
        if (fend > end) fend = end;
        double v = 0;
        if (!FieldValue(line + col, fend, t, src, v)) continue;
        if (t.g != nullptr)
            (*t.g)(r) = static_cast<long double>(v);
        else
            (*t.s)(r) = static_cast<long double>(v);
    }
}

// Names of the six numbers of an epoch line.
const char* const kEpochNames[6] = {"NSAT", "MJD", "SOD", "dtR_B", "clkErB", "clkErR"};

}  // namespace

void SdEpochError(const prgfield::FieldAt& at, const char* what, long iepoch) {
    prgfield::ReaderError(at, std::string(what) + " (EPOCH " + std::to_string(iepoch + 1) + ")!");
}

bool IsBlankSdLine(const char* line, int len) {
    for (int i = 0; i < len; ++i)
        if (!IsBlank(line[i])) return false;
    return true;
}

void ReadSdEpochLine(const char* line, int len, long iepoch, const SdSource& src, SdEpochLine& ep) {
    const char* w[6];
    const char* we[6];
    const char* p = line;
    const char* const end = line + len;
    for (int k = 0; k < 6; ++k) {
        while (p < end && IsBlank(*p)) ++p;
        if (p == end)
            SdEpochError(src.At(), "EPOCH LINE DOES NOT HOLD SIX NUMBERS [NSAT MJD SOD dtR_B clkErB clkErR]", iepoch);
        w[k] = p;
        while (p < end && !IsBlank(*p)) ++p;
        we[k] = p;
    }
    long ints[2];
    for (int k = 0; k < 2; ++k)
        if (!WholeNumber(w[k], we[k], ints[k]))
            FieldError(src.At(), kEpochNames[k], "NOT A NUMBER " + Shown(w[k], we[k]));
    double reals[4];
    for (int k = 0; k < 4; ++k)
        if (!WholeNumber(w[k + 2], we[k + 2], reals[k]))
            FieldError(src.At(), kEpochNames[k + 2], "NOT A NUMBER " + Shown(w[k + 2], we[k + 2]));
    if (ints[0] < 0 || ints[0] > SHRT_MAX)
        SdEpochError(src.At(), "EPOCH LINE ANNOUNCES AN INVALID NUMBER OF RECORDS", iepoch);
    const bool ok[5] = {ints[1] >= kMinMJD && ints[1] <= kMaxMJD, reals[0] >= 0.0 && reals[0] < 86400.0,
                        std::fabs(reals[1]) <= kMaxRoverDt, std::fabs(reals[2]) <= kMaxClock,
                        std::fabs(reals[3]) <= kMaxClock};
    for (int k = 0; k < 5; ++k)
        if (!ok[k]) FieldError(src.At(), kEpochNames[k + 1], "OUT OF RANGE " + Shown(w[k + 1], we[k + 1]));
    ep.n = ints[0];
    ep.day = ints[1];
    ep.sec = reals[0];
    ep.dtR_B = reals[1];
    ep.clkErB = reals[2];
    ep.clkErR = reals[3];
}

PhsDiffData::PhsDiffData(PhsDiffHeader& head) : neph(0), nobs(0), rhead(head) {
    AmbFile[0] = '\0';
}

void PhsDiffData::SetData() {
    if (neph > INT_MAX || nobs > INT_MAX)
        ProgramError("Quorel", "SINGLE DIFFERENCES FILE HOLDS TOO MANY EPOCHS OR RECORDS!");
    if (neph > 0) {
        const int n = static_cast<int>(neph);
        nsat = matrix<short>(n, 1, 0);
        epoch = matrix<mjd>(n, 1);
        clkErB = matrix<long double>(n, 1, 0.0L);
        dtR_B = matrix<long double>(n, 1, 0.0L);
        clkErR = matrix<long double>(n, 1, 0.0L);
    }
    if (nobs > 0) {
        const int n = static_cast<int>(nobs);
        sat = matrix<short>(n, 1, 0);
        // Fresh columns are default-constructed, i.e. null.
        if (rhead.iC1) C1 = matrix<gnssobs>(n, 1);
        if (rhead.iP1) P1 = matrix<gnssobs>(n, 1);
        if (rhead.iP2) P2 = matrix<gnssobs>(n, 1);
        if (rhead.iL1) L1 = matrix<gnssobs>(n, 1);
        if (rhead.iL2) L2 = matrix<gnssobs>(n, 1);
        if (rhead.iC2) C2 = matrix<gnssobs>(n, 1);
        if (rhead.iC5) C5 = matrix<gnssobs>(n, 1);
        if (rhead.iL5) L5 = matrix<gnssobs>(n, 1);
        if (rhead.iC7) C7 = matrix<gnssobs>(n, 1);
        if (rhead.iL7) L7 = matrix<gnssobs>(n, 1);
        if (rhead.iC8) C8 = matrix<gnssobs>(n, 1);
        if (rhead.iL8) L8 = matrix<gnssobs>(n, 1);
        if (rhead.iD1) D1 = matrix<gnssobsshort>(n, 1);
        if (rhead.iD2) D2 = matrix<gnssobsshort>(n, 1);
    }
}

bool PhsDiffData::HasSystemObs(int lo, int hi) const {
    bool listed = false;
    for (long i = 0; i < satList.Length(); ++i)
        if (satList(i) >= lo && satList(i) <= hi) listed = true;
    if (!listed || nobs <= 0) return false;
    long count = 0;
    for (long r = 0; r < nobs; ++r)
        if (sat(r) >= lo && sat(r) <= hi) ++count;
    // More than a tenth of all records, compared exactly.
    return count * 10 > nobs;
}

mjd PhsDiffData::BaseReception(long i) const {
    mjd t = epoch(i);
    t += -clkErB(i);
    return t;
}

mjd PhsDiffData::RoverReception(long i) const {
    mjd t = epoch(i);
    t += dtR_B(i) - clkErR(i);
    return t;
}

bool PhsDiffData::HasGPSObs() const { return HasSystemObs(1, 99); }
bool PhsDiffData::HasGLONASSObs() const { return HasSystemObs(101, 199); }
bool PhsDiffData::HasGALILEOObs() const { return HasSystemObs(201, 299); }
bool PhsDiffData::HasBDSObs() const { return HasSystemObs(301, 399); }

std::istream& operator>>(std::istream& is, PhsDiffData& d) {
    SdSource src{"[STREAM]", 0};
    return d.Read(is, src);
}

std::istream& PhsDiffData::Read(std::istream& is, SdSource& src) {
    PhsDiffData& d = *this;
    PhsDiffHeader& h = d.rhead;
    if (!h.HasObservations) return is;
    if (h.diffLevel != 1) {
        const std::string msg = "SINGLE DIFFERENCES FILE WITH DIFFERENCE LEVEL " +
                                std::to_string(h.diffLevel) +
                                " CAN NOT BE READ - ONLY LEVEL 1 IS SUPPORTED!";
        ProgramError("Quorel", FileFrameText(msg, src.file.c_str()));
    }
    if (d.neph > INT_MAX || d.nobs > INT_MAX)
        prgfield::ReaderError({src.At().kind, src.file, 0}, "HOLDS TOO MANY EPOCHS OR RECORDS!");
    d.SetData();
    int nfields = 0;
    const std::vector<Target> target = Targets(d, h, nfields);

    // Epoch (from 1) in which each satellite number was last listed, 0 for
    // none: a satellite holds one record per epoch.
    std::vector<long> listedIn(SATTABLE, 0);
    bool warnedNoSatellite = false;
    char line[SD_MAXLINE + 2];  // and a carriage return
    int len = 0;
    long r = 0;
    for (long e = 0; e < d.neph; ++e) {
        SdLine st;
        do {
            st = ReadSdLine(is, line, sizeof(line), len, src);
        } while (st == SdLine::OK && IsBlankSdLine(line, len));
        if (st == SdLine::END) SdEpochError(src.At(), "ENDS BEFORE ALL ANNOUNCED RECORDS", e);  // the last line
        if (st == SdLine::TOOLONG) SdEpochError(src.At(), "LINE LONGER THAN 1022 CHARACTERS", e);
        const prgfield::FieldAt epochAt = src.At();
        SdEpochLine ep;
        ReadSdEpochLine(line, len, e, src, ep);
        if (ep.n > d.nobs - r) SdEpochError(epochAt, "HOLDS MORE RECORDS THAN COUNTED", e);
        d.nsat(e) = static_cast<short>(ep.n);
        d.epoch(e) = mjd(ep.day, static_cast<long double>(ep.sec));
        // Epochs must advance: one that goes back or repeats the one before
        // it would give a satellite two records at one epoch.
        if (e > 0 && d.epoch(e) - d.epoch(e - 1) < 0.0L)
            prgfield::ReaderError(epochAt, "PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE "
                                           "(eph(i) < eph(i-1))");
        if (e > 0 && d.epoch(e) == d.epoch(e - 1))
            prgfield::ReaderError(epochAt, "PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE "
                                           "(eph(i) = eph(i-1))");
        d.dtR_B(e) = static_cast<long double>(ep.dtR_B) * 1e-6L;
        d.clkErB(e) = static_cast<long double>(ep.clkErB) * 1e-6L;
        d.clkErR(e) = static_cast<long double>(ep.clkErR) * 1e-6L;

        for (long i = 0; i < ep.n; ++i, ++r) {
            st = ReadSdLine(is, line, sizeof(line), len, src);
            if (st == SdLine::END) SdEpochError(epochAt, "ENDS BEFORE ALL ANNOUNCED RECORDS", e);
            if (st == SdLine::TOOLONG) SdEpochError(src.At(), "LINE LONGER THAN 1022 CHARACTERS", e);
            const long prn = SatelliteNumber(line, len, src);
            // 0 (or a blank field), 100, 200 ... name no satellite: their
            // records take part in nothing, which is said once per file.
            if (prn % 100 == 0 && !warnedNoSatellite) {
                warnedNoSatellite = true;
                prgfield::FieldWarning(src.At(), "SATELLITE NUMBER",
                                       "NAMES NO SATELLITE - ITS RECORDS ARE NOT USED [" + std::to_string(prn) + "]");
            }
            if (prn > 0 && listedIn[static_cast<std::size_t>(prn)] == e + 1)
                FieldError(src.At(), "SATELLITE NUMBER", "LISTED TWICE IN ONE EPOCH [" + std::to_string(prn) + "]");
            listedIn[static_cast<std::size_t>(prn)] = e + 1;
            d.sat(r) = static_cast<short>(prn);
            ReadRecord(line, len, r, target, nfields, src);
        }
    }
    if (r != d.nobs) prgfield::ReaderError(src.At(), "HOLDS FEWER RECORDS THAN COUNTED!");
    d.SetSatList(listedIn);
    d.SetInterval();
    return is;
}

void PhsDiffData::SetSatList(const std::vector<long>& listedIn) {
    // Distinct satellite numbers, ascending, without 0.
    long nlist = 0;
    for (std::size_t i = 1; i < listedIn.size(); ++i)
        if (listedIn[i] != 0) ++nlist;
    satList = matrix<short>(static_cast<int>(nlist), 1);
    nlist = 0;
    for (std::size_t i = 1; i < listedIn.size(); ++i)
        if (listedIn[i] != 0) satList(nlist++) = static_cast<short>(i);
}

void PhsDiffData::SetInterval() {
    // The spacing that the consecutive epochs mostly keep, so that a stray
    // epoch does not set the arc thresholds; 0 with fewer than two epochs.
    std::vector<long double> spacing;
    if (neph > 1) spacing.reserve(static_cast<std::size_t>(neph - 1));
    for (long e = 1; e < neph; ++e) spacing.push_back(epoch(e) - epoch(e - 1));
    rhead.interval = static_cast<float>(UsualSpacing(spacing));
}

long double UsualSpacing(std::vector<long double> spacing) {
    // Spacings within kSpacingTolerance of a group's smallest one are one
    // spacing (time tags carry rounding noise); the group with most members
    // wins, a tie goes to the smaller spacing, and its smallest member is
    // the result, so evenly spaced epochs give their smallest spacing.
    constexpr long double kSpacingTolerance = 1e-6L;  // s
    std::sort(spacing.begin(), spacing.end());
    long double best = 0.0L;
    std::size_t bestCount = 0;
    for (std::size_t i = 0; i < spacing.size();) {
        std::size_t j = i;
        while (j < spacing.size() && spacing[j] - spacing[i] <= kSpacingTolerance) ++j;
        if (j - i > bestCount) {
            bestCount = j - i;
            best = spacing[i];
        }
        i = j;
    }
    return best;
}

std::ostream& operator<<(std::ostream& os, const PhsDiffData& d) {
    gnssobsns::PrintType = gnssobsns::NOLLISSI;
    gnssobsns::Width = FIELDWIDTH;
    gnssobsshortns::PrintType = gnssobsshortns::NOLLISSI;
    gnssobsshortns::Width = FIELDWIDTH;
    mjdns::PrintFormat = mjdns::MJDSEC;
    mjdns::NDecSecond = 7;
    const PhsDiffHeader& h = d.rhead;
    const gnssobs null;
    long r = 0;
    for (long e = 0; e < d.neph; ++e) {
        os << std::setw(3) << d.nsat(e) << d.epoch(e) << std::fixed << std::setprecision(7);
        os << ' ' << std::setw(9) << d.dtR_B(e) * 1e6L << ' ' << std::setw(9)
           << d.clkErB(e) * 1e6L << ' ' << std::setw(9) << d.clkErR(e) * 1e6L << '\n';
        for (long i = 0; i < d.nsat(e); ++i, ++r) {
            os << std::setw(FIELD0) << d.sat(r);
            for (int k = 0; k < h.nobs; ++k) {
                switch (h.obs(k)) {
                    case PhsDiffHeader::C1: os << d.C1(r); break;
                    case PhsDiffHeader::P1: os << d.P1(r); break;
                    case PhsDiffHeader::P2: os << d.P2(r); break;
                    case PhsDiffHeader::L1: os << d.L1(r); break;
                    case PhsDiffHeader::L2: os << d.L2(r); break;
                    case PhsDiffHeader::C2: os << d.C2(r); break;
                    case PhsDiffHeader::C5: os << d.C5(r); break;
                    case PhsDiffHeader::L5: os << d.L5(r); break;
                    case PhsDiffHeader::C7: os << d.C7(r); break;
                    case PhsDiffHeader::L7: os << d.L7(r); break;
                    case PhsDiffHeader::C8: os << d.C8(r); break;
                    case PhsDiffHeader::L8: os << d.L8(r); break;
                    case PhsDiffHeader::D1: os << d.D1(r); break;
                    case PhsDiffHeader::D2: os << d.D2(r); break;
                    default: os << null; break;  // type not stored: keeps the field layout
                }
            }
            os << '\n';
        }
    }
    return os;
}
