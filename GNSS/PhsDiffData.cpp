#include "GNSS/PhsDiffData.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "PROGINC/prgutil.h"

namespace {

// Width of one value field of a record line and the column of the first.
constexpr int FIELDWIDTH = 17;
constexpr int FIELD0 = 3;
// Size of the table of satellite numbers.
constexpr int SATTABLE = 700;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Number at the start of [p, end) after leading blanks; 0 when it holds
// none (absent values are written "*.***").
double FieldValue(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    if (p < end && *p == '+') ++p;
    double v = 0.0;
    const std::from_chars_result res = std::from_chars(p, end, v);
    if (res.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

// Integer in [p, end) after leading blanks; 0 when it holds none.
long FieldInt(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    if (p < end && *p == '+') ++p;
    long v = 0;
    if (std::from_chars(p, end, v).ec != std::errc()) return 0;
    return v;
}

[[noreturn]] void EpochError(const char* what, long iepoch) {
    const std::string msg = std::string("SINGLE DIFFERENCES FILE ") + what + " (EPOCH " +
                            std::to_string(iepoch + 1) + ")!";
    ProgramError("Quorel", msg.c_str());
}

// Target column of one header position while reading.
struct Target {
    matrix<gnssobs>* g = nullptr;
    matrix<gnssobsshort>* s = nullptr;
};

}  // namespace

bool IsBlankSdLine(const char* line, int len) {
    for (int i = 0; i < len; ++i)
        if (!IsBlank(line[i])) return false;
    return true;
}

bool ParseSdEpochLine(const char* line, int len, SdEpochLine& ep) {
    const char* p = line;
    const char* const end = line + len;
    long ints[2];
    double reals[4];
    for (int k = 0; k < 6; ++k) {
        while (p < end && IsBlank(*p)) ++p;
        if (p < end && *p == '+') ++p;
        std::from_chars_result res;
        if (k < 2) {
            res = std::from_chars(p, end, ints[k]);
        } else {
            res = std::from_chars(p, end, reals[k - 2]);
            if (res.ec == std::errc() && !std::isfinite(reals[k - 2])) return false;
        }
        // Each number ends at a blank or at the end of the line.
        if (res.ec != std::errc() || (res.ptr < end && !IsBlank(*res.ptr))) return false;
        p = res.ptr;
    }
    ep.n = ints[0];
    ep.day = ints[1];
    ep.sec = reals[0];
    ep.dtR_B = reals[1];
    ep.clkErB = reals[2];
    ep.clkErR = reals[3];
    return true;
}

void ReadSdEpochLine(const char* line, int len, long iepoch, SdEpochLine& ep) {
    if (!ParseSdEpochLine(line, len, ep))
        EpochError("EPOCH LINE DOES NOT HOLD SIX NUMBERS [NSAT MJD SOD dtR_B clkErB clkErR]",
                   iepoch);
    if (ep.n < 0 || ep.n > SHRT_MAX)
        EpochError("EPOCH LINE ANNOUNCES AN INVALID NUMBER OF RECORDS", iepoch);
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

bool PhsDiffData::HasGPSObs() const { return HasSystemObs(1, 99); }
bool PhsDiffData::HasGLONASSObs() const { return HasSystemObs(101, 199); }
bool PhsDiffData::HasGALILEOObs() const { return HasSystemObs(201, 299); }
bool PhsDiffData::HasBDSObs() const { return HasSystemObs(301, 399); }

std::istream& operator>>(std::istream& is, PhsDiffData& d) {
    PhsDiffHeader& h = d.rhead;
    if (!h.HasObservations) return is;
    if (h.diffLevel != 1) {
        const std::string msg = "SINGLE DIFFERENCES FILE WITH DIFFERENCE LEVEL " +
                                std::to_string(h.diffLevel) +
                                " CAN NOT BE READ - ONLY LEVEL 1 IS SUPPORTED!";
        ProgramError("Quorel", msg.c_str());
    }
    d.SetData();

    // Column of every header position (null pointers: value skipped).
    const int ntypes = h.nobs;
    std::vector<Target> target(static_cast<std::size_t>(ntypes > 0 ? ntypes : 0));
    int nfields = 0;  // positions up to the last stored one
    for (int k = 0; k < ntypes; ++k) {
        Target& t = target[static_cast<std::size_t>(k)];
        switch (h.obs(k)) {
            case PhsDiffHeader::C1: t.g = &d.C1; break;
            case PhsDiffHeader::P1: t.g = &d.P1; break;
            case PhsDiffHeader::P2: t.g = &d.P2; break;
            case PhsDiffHeader::L1: t.g = &d.L1; break;
            case PhsDiffHeader::L2: t.g = &d.L2; break;
            case PhsDiffHeader::C2: t.g = &d.C2; break;
            case PhsDiffHeader::C5: t.g = &d.C5; break;
            case PhsDiffHeader::L5: t.g = &d.L5; break;
            case PhsDiffHeader::C7: t.g = &d.C7; break;
            case PhsDiffHeader::L7: t.g = &d.L7; break;
            case PhsDiffHeader::C8: t.g = &d.C8; break;
            case PhsDiffHeader::L8: t.g = &d.L8; break;
            case PhsDiffHeader::D1: t.s = &d.D1; break;
            case PhsDiffHeader::D2: t.s = &d.D2; break;
            default: break;
        }
        if (t.g != nullptr || t.s != nullptr) nfields = k + 1;
    }

    matrix<short> table(SATTABLE, 1, 0);
    char line[SD_MAXLINE + 1];
    int len = 0;
    long r = 0;
    for (long e = 0; e < d.neph; ++e) {
        SdLine st;
        do {
            st = ReadSdLine(is, line, sizeof(line), len);
        } while (st == SdLine::OK && IsBlankSdLine(line, len));
        if (st == SdLine::END) EpochError("ENDS BEFORE ALL ANNOUNCED RECORDS", e);
        if (st == SdLine::TOOLONG) EpochError("LINE LONGER THAN 1022 CHARACTERS", e);
        SdEpochLine ep;
        ReadSdEpochLine(line, len, e, ep);
        if (ep.n > d.nobs - r) EpochError("HOLDS MORE RECORDS THAN COUNTED", e);
        d.nsat(e) = static_cast<short>(ep.n);
        d.epoch(e) = mjd(ep.day, static_cast<long double>(ep.sec));
        d.dtR_B(e) = static_cast<long double>(ep.dtR_B) * 1e-6L;
        d.clkErB(e) = static_cast<long double>(ep.clkErB) * 1e-6L;
        d.clkErR(e) = static_cast<long double>(ep.clkErR) * 1e-6L;

        for (long i = 0; i < ep.n; ++i, ++r) {
            st = ReadSdLine(is, line, sizeof(line), len);
            if (st == SdLine::END) EpochError("ENDS BEFORE ALL ANNOUNCED RECORDS", e);
            if (st == SdLine::TOOLONG) EpochError("LINE LONGER THAN 1022 CHARACTERS", e);
            const char* const end = line + len;
            // Satellite number in columns 0-2; the table's range test ends
            // the run for a number outside 0..699.
            const long prn = FieldInt(line, len < FIELD0 ? end : line + FIELD0);
            table(prn) = static_cast<short>(prn);
            d.sat(r) = static_cast<short>(prn);
            for (int k = 0; k < nfields; ++k) {
                const Target& t = target[static_cast<std::size_t>(k)];
                if (t.g == nullptr && t.s == nullptr) continue;
                const int col = FIELD0 + FIELDWIDTH * k;
                if (col >= len) break;  // the line ends before this field: values stay null
                const char* fend = line + col + FIELDWIDTH;
                if (fend > end) fend = end;
                const long double v = FieldValue(line + col, fend);
                if (t.g != nullptr)
                    (*t.g)(r) = v;
                else
                    (*t.s)(r) = v;
            }
        }
    }
    if (r != d.nobs) ProgramError("Quorel", "SINGLE DIFFERENCES FILE HOLDS FEWER RECORDS THAN COUNTED!");

    // Distinct satellite numbers, ascending, without 0.
    long nlist = 0;
    for (int i = 1; i < SATTABLE; ++i)
        if (table(i) != 0) ++nlist;
    d.satList = matrix<short>(static_cast<int>(nlist), 1);
    nlist = 0;
    for (int i = 1; i < SATTABLE; ++i)
        if (table(i) != 0) d.satList(nlist++) = table(i);

    // Smallest spacing of consecutive epochs; 0 with fewer than two epochs.
    long double interval = 0.0L;
    if (d.neph > 1) {
        interval = d.epoch(1) - d.epoch(0);
        for (long e = 1; e < d.neph; ++e) {
            const long double dt = d.epoch(e) - d.epoch(e - 1);
            if (dt < 0.0L)
                ProgramError("Quorel",
                             "PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE "
                             "(eph(i) < eph(i-1))");
            if (dt < interval) interval = dt;
        }
    }
    h.interval = static_cast<float>(interval);
    return is;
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
