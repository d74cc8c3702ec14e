// Processing methods of PhsDiffData: millisecond clock jumps, combination
// columns and the screening of ambiguity arcs with the scratch arc file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/LinComb.h"
#include "GNSS/PhsDiffData.h"
#include "PROGINC/prgutil.h"

namespace {

// GPS carrier wavelengths as the jump correction uses them [m].
constexpr double kGpsLamb1 = 0.19029367279836487;
constexpr double kGpsLamb2 = 0.24421021342456825;
// Distance light travels in one millisecond [m].
constexpr double kMSm = 299792.458;
// Running sigma of a new MW arc and the jump limit between two consecutive
// outliers [m]: half the GPS wide-lane wavelength and the wavelength itself.
constexpr long double kMWSigma0 = 0.4309592001610028L;
constexpr long double kMWJump = 0.8619184003220056L;

bool IsGPS(short s) { return s >= 1 && s <= 99; }
bool IsGLONASS(short s) { return s >= 100 && s <= 199; }
bool IsGalileo(short s) { return s >= 201 && s <= 299; }

// Row of a GLONASS satellite in the per-slot tables, -1 outside them.
int GlonassRow(short s) {
    const int row = s - 101;
    if (row < 0 || row >= GLONASSc::lamb.NRow() || GLONASSc::lamb.NCol() < 2) return -1;
    return row;
}

// L1 and L2 wavelengths of a GLONASS satellite whose frequency channel is
// known (L1 wavelength above 0.01 m); false for an unknown channel.
bool GlonassLambdas(short s, long double& l1, long double& l2) {
    const int row = GlonassRow(s);
    if (row < 0) return false;
    l1 = GLONASSc::lamb(row, 0);
    l2 = GLONASSc::lamb(row, 1);
    return std::fabs(l1) > 0.01L && std::fabs(l2) > 0.01L;
}

void Int16LE(unsigned char* p, int v) {
    const std::uint16_t u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    p[0] = static_cast<unsigned char>(u & 0xFFu);
    p[1] = static_cast<unsigned char>((u >> 8) & 0xFFu);
}

void Int32LE(unsigned char* p, long v) {
    const std::uint32_t u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    for (int b = 0; b < 4; ++b) p[b] = static_cast<unsigned char>((u >> (8 * b)) & 0xFFu);
}

long ReadInt32LE(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(p[b]) << (8 * b);
    return static_cast<long>(static_cast<std::int32_t>(u));
}

[[noreturn]] void AmbFileError(const char* what, const char* name) {
    const std::string msg = std::string(what) + " [" + name + "]!";
    ProgramError("Quorel", msg.c_str());
}

bool FitsInt32(long v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// ---------------------------------------------------------------------------
// Scratch arc file

void PackAmbArc(const AmbArcRecord& a, unsigned char* buf) {
    Int16LE(buf, a.sat);
    Int32LE(buf + 2, a.start);
    Int32LE(buf + 6, a.firstRec);
    Int32LE(buf + 10, a.end);
    Int32LE(buf + 14, a.count);
}

AmbArcRecord UnpackAmbArc(const unsigned char* buf) {
    AmbArcRecord a;
    a.sat = static_cast<short>(static_cast<std::int16_t>(
        static_cast<std::uint16_t>(buf[0] | (static_cast<unsigned>(buf[1]) << 8))));
    a.start = ReadInt32LE(buf + 2);
    a.firstRec = ReadInt32LE(buf + 6);
    a.end = ReadInt32LE(buf + 10);
    a.count = ReadInt32LE(buf + 14);
    return a;
}

void WriteAmbFile(const char* name, const std::vector<AmbArcRecord>& arcs) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) AmbFileError("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR WRITING", name);
    unsigned char buf[AMBARC_RECSIZE];
    for (const AmbArcRecord& a : arcs) {
        if (!FitsInt32(a.start) || !FitsInt32(a.firstRec) || !FitsInt32(a.end) ||
            !FitsInt32(a.count)) {
            std::fclose(f);
            AmbFileError("ARC OUTSIDE THE RANGE OF THE AMBIGUITY SCRATCH FILE", name);
        }
        PackAmbArc(a, buf);
        if (std::fwrite(buf, 1, AMBARC_RECSIZE, f) != static_cast<std::size_t>(AMBARC_RECSIZE)) {
            std::fclose(f);
            AmbFileError("CAN NOT WRITE AMBIGUITY SCRATCH FILE", name);
        }
    }
    // Buffered data reach the file only here: a failed close is a failed write.
    if (std::fclose(f) != 0) AmbFileError("CAN NOT WRITE AMBIGUITY SCRATCH FILE", name);
}

std::vector<AmbArcRecord> ReadAmbFile(const char* name, long n) {
    if (n < 0) AmbFileError("NEGATIVE NUMBER OF RECORDS OF AMBIGUITY SCRATCH FILE", name);
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) AmbFileError("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR READING", name);
    std::vector<AmbArcRecord> arcs;
    unsigned char buf[AMBARC_RECSIZE];
    for (long i = 0; i < n; ++i) {
        if (std::fread(buf, 1, AMBARC_RECSIZE, f) != static_cast<std::size_t>(AMBARC_RECSIZE)) {
            std::fclose(f);
            AmbFileError("AMBIGUITY SCRATCH FILE HOLDS FEWER ARCS THAN WRITTEN", name);
        }
        arcs.push_back(UnpackAmbArc(buf));
    }
    std::fclose(f);
    return arcs;
}

void PhsDiffData::SetAmbFile(const char* name) {
    if (name == nullptr) ProgramError("Quorel", "NO NAME OF AMBIGUITY SCRATCH FILE!");
    const std::size_t len = std::strlen(name);
    if (len >= sizeof(AmbFile))
        ProgramError("Quorel", "NAME OF AMBIGUITY SCRATCH FILE LONGER THAN 511 CHARACTERS!");
    std::memcpy(AmbFile, name, len + 1);
}

// ---------------------------------------------------------------------------
// Helpers on the records

namespace {

// The column has a value for every record.
bool Present(const matrix<gnssobs>& c, long nobs) { return nobs > 0 && c.Length() == nobs; }

// Record k of the column holds a value (an absent column holds none).
bool Has(const matrix<gnssobs>& c, long k) { return k >= 0 && k < c.Length() && !c(k).IsNull(); }

// First record of every epoch, and nobs at index neph.
std::vector<long> FirstRecords(const matrix<short>& nsat, long neph) {
    std::vector<long> first(static_cast<std::size_t>(neph > 0 ? neph : 0) + 1, 0);
    for (long e = 0; e < neph; ++e)
        first[static_cast<std::size_t>(e) + 1] = first[static_cast<std::size_t>(e)] + nsat(e);
    return first;
}

}  // namespace

// ---------------------------------------------------------------------------
// Millisecond jumps

namespace {

// Galileo carrier wavelengths as the jump correction uses them [m]: E1 and
// E5b (L1 and L7 columns).
constexpr double kGalLamb1 = 0.19029367279836487;
constexpr double kGalLamb7 = 0.2483493695843067;

// The two codes and phases of one satellite that the jump test compares and
// the correction moves: C1, P2, L1, L2 (Galileo C1, C7, L1, L7) with the
// carrier wavelengths [m].
struct JumpColumns {
    const matrix<gnssobs>* code2 = nullptr;
    matrix<gnssobs>* phase2 = nullptr;
    bool phase2Listed = false;  // the header lists the second phase
    long double lamb1 = 0.0L, lamb2 = 0.0L;
};

// Columns and wavelengths of satellite s; false for numbers outside GPS,
// GLONASS and Galileo and for a GLONASS slot without a known channel, whose
// phases can't be turned into metres.
bool JumpColumnsOf(PhsDiffData& d, short s, JumpColumns& jc) {
    if (IsGPS(s)) {
        jc.lamb1 = kGpsLamb1;
        jc.lamb2 = kGpsLamb2;
    } else if (IsGLONASS(s)) {
        if (!GlonassLambdas(s, jc.lamb1, jc.lamb2)) return false;
    } else if (IsGalileo(s)) {
        jc.lamb1 = kGalLamb1;
        jc.lamb2 = kGalLamb7;
        jc.code2 = &d.C7;
        jc.phase2 = &d.L7;
        jc.phase2Listed = d.rhead.iL7;
        return true;
    } else {
        return false;
    }
    jc.code2 = &d.P2;
    jc.phase2 = &d.L2;
    jc.phase2Listed = d.rhead.iL2;
    return true;
}

// Whole milliseconds [m] by which the code minus phase differences of all
// satellites common to the epochs [b0, e0) and [e0, e1) jumped; 0 when no
// satellite passes the consistency tests.
long double EpochMSJump(PhsDiffData& d, long b0, long e0, long e1) {
    double sum = 0.0;
    double count = 0.0;
    for (long k1 = b0; k1 < e0; ++k1) {
        const short s = d.sat(k1);
        JumpColumns jc;
        if (!JumpColumnsOf(d, s, jc)) continue;
        const matrix<gnssobs>& c2 = *jc.code2;
        const matrix<gnssobs>& l2c = *jc.phase2;
        auto usable = [&](long k) {
            return Has(d.C1, k) && Has(d.L1, k) && Has(l2c, k) && Has(c2, k);
        };
        if (!usable(k1)) continue;
        const double l1 = static_cast<double>(jc.lamb1);
        const double l2 = static_cast<double>(jc.lamb2);
        for (long k2 = e0; k2 < e1; ++k2) {
            if (d.sat(k2) != s || !usable(k2)) continue;
            const double dC1 = static_cast<double>(d.C1(k2).obs - d.C1(k1).obs);
            const double dP2 = static_cast<double>(c2(k2).obs - c2(k1).obs);
            const double dL1 = static_cast<double>(d.L1(k2).obs - d.L1(k1).obs) * l1;
            const double dL2 = static_cast<double>(l2c(k2).obs - l2c(k1).obs) * l2;
            if (std::fabs(dL2 - dL1) < 1.0 && std::fabs(dP2 - dC1) < 10.0) {
                sum += (dC1 - dL1) + (dP2 - dL2);
                count += 2.0;
            }
            break;
        }
    }
    if (count <= 0.0) return 0.0L;
    const double MSJump = std::round(sum / count / kMSm);
    return std::fabs(MSJump) > 0.1 ? static_cast<long double>(MSJump) * kMSm : 0.0L;
}

// Adds MSCorr [m] to both phases [cycles] of record k.
void ShiftPhases(PhsDiffData& d, long k, long double MSCorr) {
    JumpColumns jc;
    if (!JumpColumnsOf(d, d.sat(k), jc)) return;
    if (d.rhead.iL1 && Has(d.L1, k)) d.L1(k) += MSCorr / jc.lamb1;
    if (jc.phase2Listed && Has(*jc.phase2, k)) (*jc.phase2)(k) += MSCorr / jc.lamb2;
}

}  // namespace

void PhsDiffData::CorrMSJumps(long& nMSJumps) {
    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    nMSJumps = 0;
    if (neph <= 0 || nobs <= 0) return;
    std::vector<long double> corr(static_cast<std::size_t>(neph), 0.0L);
    const std::vector<long> first = FirstRecords(nsat, neph);
    for (long i = 1; i < neph; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        corr[u] = EpochMSJump(*this, first[u - 1], first[u], first[u + 1]);
        if (corr[u] != 0.0L) ++nMSJumps;
    }

    // The running total of the jumps moves the phases of every system from
    // the jump epoch on, so that they jump with the codes.
    long double MSCorr = 0.0L;
    for (long e = 0; e < neph; ++e) {
        const std::size_t u = static_cast<std::size_t>(e);
        MSCorr += corr[u];
        if (MSCorr == 0.0L) continue;
        for (long k = first[u]; k < first[u + 1]; ++k) ShiftPhases(*this, k, MSCorr);
    }
}

// ---------------------------------------------------------------------------
// Combination columns

namespace {

// Ionosphere-free code from first code X and second code P2 (Galileo C7).
void FillP3(PhsDiffData& d, const matrix<gnssobs>& X, bool flagX, matrix<gnssobs>& out,
            bool& flagOut) {
    PhsDiffHeader& h = d.rhead;
    const long n = d.nobs;
    if (flagX && h.iP2) {
        flagOut = true;
        out = matrix<gnssobs>(static_cast<int>(n), 1);
        for (long k = 0; k < n; ++k) {
            const short s = d.sat(k);
            if (!(Has(X, k) && Has(d.P2, k))) {
                out(k) = 0.0L;
                continue;
            }
            if (s < 100) {
                GLC::LCion1 = 2.5457277801631601;
                GLC::LCion2 = 1.5457277801631601;
                out(k) = GNSS_P3(X(k).obs, d.P2(k).obs);
            } else if (s < 200) {
                out(k) = GNSS_P3R(X(k).obs, d.P2(k).obs);
            }
        }
    }
    if (flagX && h.iC7) {
        flagOut = true;
        if (out.Length() == 0) out = matrix<gnssobs>(static_cast<int>(n), 1);
        for (long k = 0; k < n; ++k) {
            if (!IsGalileo(d.sat(k))) continue;
            if (Has(X, k) && Has(d.C7, k)) {
                GLC::LCion1 = GALILEOc::LCion1;
                GLC::LCion2 = GALILEOc::LCion2;
                out(k) = GNSS_P3(X(k).obs, d.C7(k).obs);
            } else {
                out(k) = 0.0L;
            }
        }
    }
}

// Loads the wavelengths of a GPS or GLONASS record (only lamb1 when both is
// false); false for a GLONASS record without a known channel, whose phases
// can't be turned into metres. Other numbers load nothing.
bool LoadLambdas(short s, bool both = true) {
    if (IsGPS(s)) {
        GLC::lamb1 = GPSc::lamb1;
        if (both) GLC::lamb2 = GPSc::lamb2;
        return true;
    }
    if (IsGLONASS(s)) {
        const int row = GlonassRow(s);
        if (row >= 0) {
            GLC::lamb1 = GLONASSc::lamb(row, 0);
            if (both) GLC::lamb2 = GLONASSc::lamb(row, 1);
        }
        long double l1, l2;
        return GlonassLambdas(s, l1, l2);
    }
    return true;
}

}  // namespace

void PhsDiffData::SetLC_PC3() { FillP3(*this, C1, rhead.iC1, PC3, rhead.iPC3); }

void PhsDiffData::SetLC_PP3() { FillP3(*this, P1, rhead.iP1, PP3, rhead.iPP3); }

void PhsDiffData::SetLC_L3() {
    const int n = static_cast<int>(nobs);
    if (rhead.iL1 && rhead.iL2) {
        rhead.iL3 = true;
        L3 = matrix<gnssobs>(n, 1);
        for (long k = 0; k < nobs; ++k) {
            const short s = sat(k);
            if (!(Has(L1, k) && Has(L2, k))) {
                L3(k) = 0.0L;
                continue;
            }
            if (IsGPS(s)) {
                GLC::LCion1 = 2.5457277801631601;
                GLC::LCion2 = 1.5457277801631601;
            } else if (IsGLONASS(s)) {
                GLC::LCion1 = 2.53125;
                GLC::LCion2 = 1.53125;
            }
            if (!LoadLambdas(s)) {
                L3(k) = 0.0L;
                continue;
            }
            L3(k) = GNSS_L3(L1(k).obs, L2(k).obs);
        }
    }
    if (rhead.iL1 && rhead.iL7) {
        rhead.iL3 = true;
        if (L3.Length() == 0) L3 = matrix<gnssobs>(n, 1);
        GLC::LCion1 = GALILEOc::LCion1;
        GLC::LCion2 = GALILEOc::LCion2;
        GLC::lamb1 = GALILEOc::lamb1;
        GLC::lamb2 = GALILEOc::lamb2;
        for (long k = 0; k < nobs; ++k) {
            if (!IsGalileo(sat(k))) continue;
            if (Has(L1, k) && Has(L7, k))
                L3(k) = GNSS_L3(L1(k).obs, L7(k).obs);
            else
                L3(k) = 0.0L;
        }
    }
}

void PhsDiffData::SetLC_L4() {
    const int n = static_cast<int>(nobs);
    if (rhead.iL1 && rhead.iL2) {
        rhead.iL4 = true;
        L4 = matrix<gnssobs>(n, 1);
        for (long k = 0; k < nobs; ++k) {
            if (!(Has(L1, k) && Has(L2, k)) || !LoadLambdas(sat(k))) {
                L4(k) = 0.0L;
                continue;
            }
            long double v = GNSS_L4(L1(k).obs, L2(k).obs);
            // A geometry-free phase of practically zero must not read as missing.
            if (std::fabs(v) < 1e-4L) v = 0.0005L;
            L4(k) = v;
        }
    }
    if (rhead.iL1 && rhead.iL7) {
        rhead.iL4 = true;
        if (L4.Length() == 0) L4 = matrix<gnssobs>(n, 1);
        GLC::lamb1 = GALILEOc::lamb1;
        GLC::lamb2 = GALILEOc::lamb2;
        for (long k = 0; k < nobs; ++k) {
            if (!IsGalileo(sat(k))) continue;
            if (Has(L1, k) && Has(L7, k))
                L4(k) = GNSS_L4(L1(k).obs, L7(k).obs);
            else
                L4(k) = 0.0L;
        }
    }
}

void PhsDiffData::SetLC_MW(bool UseC1) {
    const matrix<gnssobs>& X = UseC1 ? C1 : P1;
    const bool flagX = UseC1 ? rhead.iC1 : rhead.iP1;
    if (!(rhead.iL1 && (rhead.iL2 || rhead.iL7) && flagX && (rhead.iP2 || rhead.iC7))) {
        rhead.iMW = false;
        return;
    }
    rhead.iMW = true;
    MW = matrix<gnssobs>(static_cast<int>(nobs), 1);
    for (long k = 0; k < nobs; ++k) {
        const short s = sat(k);
        MW(k) = 0.0L;
        if (s >= 300) continue;
        if (s >= 200) {
            if (!(rhead.iL7 && rhead.iC7 && Has(L1, k) && Has(L7, k) && Has(X, k) && Has(C7, k)))
                continue;
            GLC::LCwl1 = 4.2777777777777777;
            GLC::LCwl2 = 3.2777777777777777;
            GLC::LCnl1 = 0.56617647058823528;
            GLC::LCnl2 = 0.43382352941176472;
            GLC::lamb1 = GALILEOc::lamb1;
            GLC::lamb2 = GALILEOc::lamb2;
            MW(k) = GNSS_MW(L1(k).obs, L7(k).obs, X(k).obs, C7(k).obs);
            continue;
        }
        if (!(Has(L1, k) && Has(L2, k) && Has(X, k) && Has(P2, k))) continue;
        if (s >= 100) {
            GLC::LCwl1 = 4.5;
            GLC::LCwl2 = 3.5;
            GLC::LCnl1 = 0.5625;
            GLC::LCnl2 = 0.4375;
        } else {
            GLC::LCwl1 = 4.5294117647058822;
            GLC::LCwl2 = 3.5294117647058822;
            GLC::LCnl1 = 0.56204379562043794;
            GLC::LCnl2 = 0.43795620437956206;
        }
        // A GLONASS slot without a known channel has no wide-lane phase.
        if (!LoadLambdas(s)) continue;
        MW(k) = GNSS_MW(L1(k).obs, L2(k).obs, X(k).obs, P2(k).obs);
    }
}

void PhsDiffData::SetLC_CL1() {
    if (!(rhead.iL1 && rhead.iC1)) return;
    rhead.iCL1 = true;
    CL1 = matrix<gnssobs>(static_cast<int>(nobs), 1);
    for (long k = 0; k < nobs; ++k) {
        CL1(k) = 0.0L;
        if (!(Has(C1, k) && Has(L1, k)) || !LoadLambdas(sat(k), false)) continue;
        CL1(k) = GNSS_CL1(C1(k).obs, L1(k).obs);
    }
}

void PhsDiffData::SetLC_L5() {
    if (!(rhead.iL1 && rhead.iL2)) return;
    rhead.iLC5 = true;
    LC5 = matrix<gnssobs>(static_cast<int>(nobs), 1);
    for (long k = 0; k < nobs; ++k) {
        LC5(k) = 0.0L;
        if (!(Has(L1, k) && Has(L2, k)) || !LoadLambdas(sat(k))) continue;
        long double v = GNSS_L5(L1(k).obs, L2(k).obs);
        if (std::fabs(v) < 1e-4L) v = 0.0005L;
        LC5(k) = v;
    }
}

// ---------------------------------------------------------------------------
// Ambiguity-arc screening

namespace {

// Record of satellite prn in the epoch whose records are [io, io + ns) with a
// non-null value of column c (and, when E is given, an elevation strictly
// above me at both receivers); -1 when there is none.
long SatRecord(const PhsDiffData& d, const matrix<gnssobs>& c, short prn, long io, long ns,
               const matrix<long double>* E, long double me) {
    const long end = io + ns < d.nobs ? io + ns : d.nobs;
    for (long k = io < 0 ? 0 : io; k < end; ++k) {
        if (d.sat(k) != prn || !Has(c, k)) continue;
        if (E != nullptr && !((*E)(k, 0) > me && (*E)(k, 1) > me)) continue;
        return k;
    }
    return -1;
}

// The elevation table must hold both receivers for every record.
void CheckElevations(const matrix<long double>& E, long nobs) {
    if (E.NRow() < nobs || E.NCol() < 2)
        ProgramError("Quorel", "ELEVATION TABLE DOES NOT COVER ALL OBSERVATIONS!");
}

}  // namespace

bool PhsDiffData::FirstSatObsL4(short& prn, long& iS, long& ioS, matrix<long double>& E,
                                long double& me) {
    if (!Present(L4, nobs) || iS < 0) return false;
    long io = ioS;
    for (long i = iS; i < neph; ++i) {
        if (SatRecord(*this, L4, prn, io, nsat(i), &E, me) >= 0) {
            iS = i;
            ioS = io;
            return true;
        }
        io += nsat(i);
    }
    return false;
}

void PhsDiffData::LastSatObsL4(short& prn, long& iS, long& ioS, long& iL, long& ioL,
                               matrix<long double>& E, long double& me, long double& MaxDt) {
    long i = iS;
    long io = ioS;
    // Epoch i (first record io) is the last one of the run so far.
    while (i + 1 < neph) {
        const long ioNext = io + nsat(i);
        if (epoch(i + 1) - epoch(i) > MaxDt) break;
        if (SatRecord(*this, L4, prn, ioNext, nsat(i + 1), &E, me) < 0) break;
        ++i;
        io = ioNext;
    }
    iL = i;
    ioL = io;
}

namespace {

// L4 value of prn in epoch i (records [io, io + ns)); false when it has none.
bool L4Value(const PhsDiffData& d, short prn, long io, long ns, long double& v) {
    const long k = SatRecord(d, d.L4, prn, io, ns, nullptr, 0.0L);
    if (k < 0) return false;
    v = d.L4(k).obs;
    return true;
}

}  // namespace

bool PhsDiffData::FindContStart(short& prn, long& iS, long& ioS, long& iL, long double& dVL4Max,
                                long double& dL4Max) {
    if (iS < 0) return false;
    long io = ioS;
    for (long s = iS; s + 2 <= iL && s + 2 < neph; ++s) {
        const long io1 = io + nsat(s);
        const long io2 = io1 + nsat(s + 1);
        long double La, Lb, Lc;
        if (L4Value(*this, prn, io, nsat(s), La) && L4Value(*this, prn, io1, nsat(s + 1), Lb) &&
            L4Value(*this, prn, io2, nsat(s + 2), Lc)) {
            // Straight line through three equally spaced values: residuals
            // v1, v3 = -5/6 and v2 = -1/3 of the second difference d1 + d3.
            const long double d1 = La - Lb;
            const long double d3 = Lc - Lb;
            const long double a = (d3 - d1) / 2.0L;
            const long double b = (d1 + d3) / 3.0L;
            const long double v1 = -a - b - d1;
            const long double v2 = -b;
            const long double v3 = a - b - d3;
            if (std::fabs(v1) <= dVL4Max && std::fabs(v2) <= dVL4Max && std::fabs(v3) <= dVL4Max &&
                std::fabs(d1) <= dL4Max && std::fabs(d3) <= dL4Max) {
                iS = s;
                ioS = io;
                return true;
            }
        }
        io = io1;
    }
    return false;
}

bool PhsDiffData::FindCSlipL4(short& prn, long& iS, long& ioS, long& iL, long& iAL, long& ioAL,
                              long double& dAL4Max) {
    long io0 = ioS;  // first record of epoch i-2
    for (long i = iS + 2; i <= iL && i < neph; ++i) {
        const long io1 = io0 + nsat(i - 2);
        const long io2 = io1 + nsat(i - 1);
        long double La = 0.0L, Lb = 0.0L, Lc = 0.0L;
        const bool ok = L4Value(*this, prn, io0, nsat(i - 2), La) &&
                        L4Value(*this, prn, io1, nsat(i - 1), Lb) &&
                        L4Value(*this, prn, io2, nsat(i), Lc);
        // An epoch without a value ends the arc like a slip.
        if (!ok || std::fabs(2.0L * Lb - La - Lc) > dAL4Max) {
            iAL = i - 1;
            ioAL = io1;
            return true;
        }
        io0 = io1;
    }
    iAL = iL;
    ioAL = ioS;
    for (long i = iS; i < iL; ++i) ioAL += nsat(i);
    return false;
}

void PhsDiffData::ScreenL4Linear(matrix<long double>& Elev, long double MinElev, long MinObsAmb,
                                 long double dL40, long double ddL4, long double MaxTimeGap,
                                 long& NAmbAll) {
    NAmbAll = 0;
    const long double sq = std::sqrt(MaxTimeGap);
    long double dL4Max = dL40 + ddL4 * sq;
    long double dVL4Max = dL40 / 6.0L + ddL4 * sq / 2.0L;
    long double dAL4Max = dL40 / 3.0L + ddL4 * sq;
    std::vector<AmbArcRecord> arcs;
    // Without an L4 column there are no arcs: the file is left empty.
    if (Present(L4, nobs) && neph > 0) {
        CheckElevations(Elev, nobs);
        const std::vector<long> first = FirstRecords(nsat, neph);
        for (long is = 0; is < satList.Length(); ++is) {
            short prn = satList(is);
            long iS = 0, ioS = 0;
            for (;;) {
                if (!FirstSatObsL4(prn, iS, ioS, Elev, MinElev) || iS > neph - MinObsAmb) break;
                long iL = 0, ioL = 0;
                LastSatObsL4(prn, iS, ioS, iL, ioL, Elev, MinElev, MaxTimeGap);
                if (iL - iS + 1 >= MinObsAmb) {
                    long arcStart = iS, arcoStart = ioS;
                    for (;;) {
                        if (!FindContStart(prn, arcStart, arcoStart, iL, dVL4Max, dL4Max)) break;
                        long arcEnd = 0, arcoEnd = 0;
                        const bool slip =
                            FindCSlipL4(prn, arcStart, arcoStart, iL, arcEnd, arcoEnd, dAL4Max);
                        if (arcEnd - arcStart + 1 >= MinObsAmb) {
                            AmbArcRecord a;
                            a.sat = prn;
                            a.start = arcStart;
                            a.firstRec = arcoStart;
                            a.end = arcEnd;
                            a.count = arcEnd - arcStart + 1;
                            arcs.push_back(a);
                        }
                        if (!slip || arcEnd > iL - MinObsAmb) break;
                        arcStart = arcEnd + 1;
                        arcoStart = first[static_cast<std::size_t>(arcStart)];
                    }
                }
                if (iL >= neph - 1) break;
                iS = iL + 1;
                ioS = first[static_cast<std::size_t>(iS)];
            }
        }
    }
    WriteAmbFile(AmbFile, arcs);
    NAmbAll = static_cast<long>(arcs.size());
}

void PhsDiffData::ScreenMW(long double RMS, long MinObsAmb, long& NAmbAll) {
    const std::vector<AmbArcRecord> in = ReadAmbFile(AmbFile, NAmbAll);
    const std::vector<long> first = FirstRecords(nsat, neph);
    // Arcs that do not belong to these records can't be screened.
    for (const AmbArcRecord& a : in) {
        if (a.start < 0 || a.end < a.start || a.end >= neph ||
            a.firstRec != first[static_cast<std::size_t>(a.start)])
            AmbFileError("AMBIGUITY SCRATCH FILE HOLDS AN ARC OUTSIDE THE OBSERVATIONS", AmbFile);
    }
    std::vector<AmbArcRecord> out;
    if (!rhead.iMW || !Present(MW, nobs)) {
        // No Melbourne-Wuebbena values: the L4 arcs pass unchanged.
        out = in;
    } else {
        for (const AmbArcRecord& a : in) {
            // Scatter of the arc's MW values about the first one.
            long double sd = 0.0L, sd2 = 0.0L, x0 = 0.0L;
            long n = 0;
            for (long e = a.start; e <= a.end; ++e) {
                for (long k = first[static_cast<std::size_t>(e)];
                     k < first[static_cast<std::size_t>(e) + 1]; ++k) {
                    if (sat(k) != a.sat || !Has(MW, k)) continue;
                    const long double x = MW(k).obs;
                    if (n == 0) x0 = x;
                    const long double d = x - x0;
                    sd += d;
                    sd2 += d * d;
                    ++n;
                }
            }
            const long double rms =
                n > 1 ? std::sqrt((sd2 - (sd / n) * sd) / (n - 1)) : 0.0L;
            // Quiet arcs, and arcs whose scatter can't be formed, are copied.
            if (n < 2 || !(rms > RMS)) {
                out.push_back(a);
                continue;
            }

            // Re-split at wide-lane jumps: one value per record of the
            // satellite (a null value counts as 0).
            std::vector<long double> v;
            std::vector<long> ep, eio;
            for (long e = a.start; e <= a.end; ++e) {
                for (long k = first[static_cast<std::size_t>(e)];
                     k < first[static_cast<std::size_t>(e) + 1]; ++k) {
                    if (sat(k) != a.sat) continue;
                    v.push_back(Has(MW, k) ? MW(k).obs : 0.0L);
                    ep.push_back(e);
                    eio.push_back(first[static_cast<std::size_t>(e)]);
                }
            }
            const long m = static_cast<long>(v.size());
            long count = 1, iStart = 0, iEnd = 0;
            long double mean = v[0];
            long double sigma = kMWSigma0;
            auto close = [&]() {
                if (count - 1 >= MinObsAmb) {
                    AmbArcRecord r;
                    r.sat = a.sat;
                    r.start = ep[static_cast<std::size_t>(iStart)];
                    r.firstRec = eio[static_cast<std::size_t>(iStart)];
                    r.end = ep[static_cast<std::size_t>(iEnd)];
                    r.count = count - 1;
                    out.push_back(r);
                }
            };
            for (long j = 1; j < m - 1; ++j) {
                const long double vj = v[static_cast<std::size_t>(j)];
                const long double vn = v[static_cast<std::size_t>(j) + 1];
                const long double d = vj - mean;
                const long double lim = 3.0L * sigma;
                if (std::fabs(d) <= lim) {
                    ++count;
                    mean += d / count;
                    const long double s2 = sigma * sigma + (d * d - sigma * sigma) / count;
                    sigma = std::sqrt(s2);
                    iEnd = j;
                } else if (std::fabs(vn - mean) < lim) {
                    iEnd = j;  // single outlier: stays inside the arc
                } else {
                    close();
                    long start = j;
                    if (!(std::fabs(vj - vn) < kMWJump)) {
                        start = j + 1;
                        j = j + 1;
                    }
                    count = 1;
                    mean = v[static_cast<std::size_t>(start)];
                    sigma = kMWSigma0;
                    iStart = iEnd = start;
                }
            }
            close();
        }
    }
    WriteAmbFile(AmbFile, out);
    NAmbAll = static_cast<long>(out.size());
}

namespace {

// Arcs of satellite prn in the column c: its first value in each epoch with
// both elevations above MinElev, the arc broken where breaks(dt, dx) holds
// for the time dt since the arc's last value and the change dx of the
// value; arcs of at least MinObsAmb values are appended to arcs.
template <class Breaks>
void SatArcs(const PhsDiffData& d, const matrix<gnssobs>& c, short prn,
             const std::vector<long>& first, const matrix<long double>& Elev,
             long double MinElev, long MinObsAmb, Breaks breaks,
             std::vector<AmbArcRecord>& arcs) {
    AmbArcRecord cur;
    bool open = false;
    long double prev = 0.0L;
    long prevEp = 0;
    auto close = [&]() {
        if (open && cur.count >= MinObsAmb) arcs.push_back(cur);
        open = false;
    };
    for (long e = 0; e < d.neph; ++e) {
        const long io = first[static_cast<std::size_t>(e)];
        const long k = SatRecord(d, c, prn, io, d.nsat(e), &Elev, MinElev);
        if (k < 0) continue;
        const long double x = c(k).obs;
        if (open && breaks(d.epoch(e) - d.epoch(prevEp), x - prev)) close();
        if (!open) {
            cur.sat = prn;
            cur.start = e;
            cur.firstRec = io;
            cur.count = 0;
            open = true;
        }
        cur.end = e;
        ++cur.count;
        prev = x;
        prevEp = e;
    }
    close();
}

}  // namespace

long PhsDiffData::ScreenL4(matrix<long double>& Elev, long double MinElev, long MinObsAmb,
                           long double dL40, long double ddL4, long double MaxTimeGap) {
    std::vector<AmbArcRecord> arcs;
    if (Present(L4, nobs) && neph > 0) {
        CheckElevations(Elev, nobs);
        const std::vector<long> first = FirstRecords(nsat, neph);
        for (long is = 0; is < satList.Length(); ++is) {
            const short prn = satList(is);
            SatArcs(*this, L4, prn, first, Elev, MinElev, MinObsAmb,
                    [&](long double dt, long double dx) {
                        const long double lim = dL40 + ddL4 * std::sqrt(std::fabs(dt - 1.0L));
                        return dt > MaxTimeGap || std::fabs(dx) > lim;
                    },
                    arcs);
        }
    }
    WriteAmbFile(AmbFile, arcs);
    return static_cast<long>(arcs.size());
}

long PhsDiffData::ScreenCL1(matrix<long double>& Elev, long double MinElev, long MinObsAmb,
                            long double lam1Mult, long double intMult) {
    std::vector<AmbArcRecord> arcs;
    const long double gap = intMult * static_cast<long double>(rhead.interval) + 0.7L;
    if (Present(CL1, nobs) && neph > 0) {
        CheckElevations(Elev, nobs);
        const std::vector<long> first = FirstRecords(nsat, neph);
        for (long is = 0; is < satList.Length(); ++is) {
            const short prn = satList(is);
            long double lam1 = 0.0L;
            if (IsGPS(prn)) {
                lam1 = kGpsLamb1;
            } else {
                long double l2 = 0.0L;
                if (!IsGLONASS(prn) || !GlonassLambdas(prn, lam1, l2)) continue;
            }
            const long double jump = lam1Mult * lam1;
            SatArcs(*this, CL1, prn, first, Elev, MinElev, MinObsAmb,
                    [&](long double dt, long double dx) { return dt > gap || std::fabs(dx) > jump; },
                    arcs);
        }
    }
    WriteAmbFile(AmbFile, arcs);
    return static_cast<long>(arcs.size());
}
