// Ambiguity arcs.
#include "src/Quorel_SetAmbiguities.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "PROGINC/prgscratch.h"
#include "PROGINC/prgutil.h"
#include "src/Quorel.h"

namespace {

constexpr long double kPi = 3.141592653589793;  // the double value, widened
// Start of the name of the scratch arc file; each run adds characters of
// its own (see CreateScratchFile).
const char* const kAmbFilePrefix = "Ambiq.b";

// Wavelengths of the ambiguity steps [m].
constexpr long double kLambG1 = 0.19029367279836487L;
constexpr long double kLambG2 = 0.24421021342456825L;
constexpr long double kLambGWL = 0.86191840032200562L;
constexpr long double kLambE1 = 0.19029367279836487L;
constexpr long double kLambE2 = 0.2483493695843067L;  // E5b
constexpr long double kLambEWL = 0.81403404474856089L;

bool HasValue(const matrix<gnssobs>& c, long k) { return k >= 0 && k < c.Length() && !c(k).IsNull(); }

[[noreturn]] void ArcFileError(const char* what, const std::string& name) {
    const std::string msg = std::string(what) + " [" + name + "]!";
    ProgramError("Quorel", msg.c_str());
}

// Processed system of satellite s.
bool IsProcessed(const QuorelC& qc, short s) {
    if (s >= 1 && s <= 99) return qc.isGPS;
    if (s >= 100 && s <= 199) return qc.isGLN;
    if (s >= 200 && s <= 299) return qc.isGAL;
    return false;
}

// The most epochs in one pass of a processed satellite (epochs in a row
// with its L4 above the mask at both receivers, at most the largest arc gap
// apart, as the L4 screen finds them); 0 when no record has such an L4.
// The screens keep a pass of at least the least number of epochs of an arc
// whole unless they find cycle slips in it (L4 bends or wide-lane jumps).
long LongestPass(QuorelC& qc, long double mask)
{
    PhsDiffData& d = qc.sdd;
    if (d.L4.Length() < d.nobs || qc.ELV.NRow() < d.nobs || qc.ELV.NCol() < 2) return 0;
    long longest = 0;
    for (long i = 0; i < d.satList.Length(); ++i) {
        short s = d.satList(i);
        if (!IsProcessed(qc, s)) continue;
        long iS = 0, ioS = 0;
        while (d.FirstSatObsL4(s, iS, ioS, qc.ELV, mask)) {
            long iL = 0, ioL = 0;
            d.LastSatObsL4(s, iS, ioS, iL, ioL, qc.ELV, mask, qc.MaxAmbTimeGap);
            longest = std::max(longest, iL - iS + 1);
            if (iL >= d.neph - 1) break;
            iS = iL + 1;
            ioS = ioL + d.nsat(iL);
        }
    }
    return longest;
}

// Warns that phases were asked for and no arc of a processed system was
// kept, so that the solution holds none; screened holds the arcs of the
// screens before the a-priori test. Arcs that are too short are put down to
// cycle slips when any processed satellite had a pass long enough for an arc
// (the slips cost the solution its phases; shorter passes could give none),
// and to the data themselves (gaps, few epochs) when every pass was shorter.
void WarnNoPhaseArcs(QuorelC& qc, const std::vector<AmbArcRecord>& screened)
{
    const long double mask = static_cast<long double>(qc.MinElevation) * kPi / 180.0L;
    bool anyScreened = false;
    for (const AmbArcRecord& a : screened) anyScreened = anyScreened || IsProcessed(qc, a.sat);
    const std::string least = std::to_string(qc.MinObsAmb) + " EPOCHS";
    const long longest = LongestPass(qc, mask);
    std::string cause;
    if (anyScreened)
        cause = "NO C1 CODE FOR THE A-PRIORI AMBIGUITIES";
    else if (longest >= qc.MinObsAmb)
        cause = "EVERY ARC CUT SHORTER THAN " + least + " BY CYCLE SLIPS";
    else if (longest > 0)
        cause = "EVERY ARC SHORTER THAN " + least;
    else
        cause = "NO SATELLITE HAS PHASES OF BOTH CARRIERS ABOVE THE ELEVATION MASK";
    ProgramWarning("Quorel", "PHASES SET [-l option] BUT NO AMBIGUITY ARC KEPT - THE SOLUTION HOLDS NO PHASE "
                             "OBSERVATIONS: " + cause + "!");
}

}  // namespace

void PrintAmbTableRule(const QuorelC& qc)
{
    std::cout << "   -----------------------------------------------";
    const int ntypes = (qc.ifL1 ? 1 : 0) + (qc.ifL2 ? 1 : 0) + (qc.ifL3 ? 1 : 0);
    std::cout << std::string(static_cast<std::size_t>(16 * ntypes), '-') << "----------" << std::endl;
}

bool AmbWavelengths(short s, long double& l1, long double& l2, long double& lWL)
{
    l1 = l2 = lWL = 0.0L;
    if (s >= 1 && s <= 99) {
        l1 = kLambG1;
        l2 = kLambG2;
        lWL = kLambGWL;
    } else if (s >= 100 && s <= 199) {
        // Outside the per-slot tables the channel counts as unknown.
        const int row = s - 101;
        if (row >= 0 && row < GLONASSc::lamb.NRow() && GLONASSc::lamb.NCol() >= 2 &&
            row < GLONASSc::lambWL.NRow()) {
            l1 = GLONASSc::lamb(row, 0);
            l2 = GLONASSc::lamb(row, 1);
            lWL = GLONASSc::lambWL(row, 0);
        }
    } else if (s >= 200 && s <= 299) {
        l1 = kLambE1;
        l2 = kLambE2;
        lWL = kLambEWL;
    } else {
        return false;
    }
    return true;
}

void GetAmbIndex(short& prn, long& ieph, matrix<long>& AI, matrix<short>& AP, long& namb,
                 long& iamb)
{
    iamb = -1;
    long n = namb;
    if (n > AP.NRow()) n = AP.NRow();
    if (n > AI.NRow()) n = AI.NRow();
    if (AI.NCol() < 3) n = 0;
    for (long k = 0; k < n; ++k) {
        if (AP(k) == prn && AI(k, 0) <= ieph && ieph <= AI(k, 2)) {
            iamb = k;
            return;
        }
    }
}

AmbPairSums SumAmbPairs(QuorelC& qc, short s, long start, long firstRec, long end)
{
    AmbPairSums r;
    long double l1 = 0.0L, l2 = 0.0L, lwl = 0.0L;
    if (!AmbWavelengths(s, l1, l2, lwl)) return r;
    PhsDiffData& d = qc.sdd;
    const PhsDiffHeader& h = qc.sdh;
    long k = firstRec;
    for (long e = start; e <= end && e < d.neph; ++e) {
        const long ne = d.nsat(e);
        for (long j = 0; j < ne && k < d.nobs; ++j, ++k) {
            if (d.sat(k) != s || !HasValue(d.C1, k)) continue;
            const long double c1 = d.C1(k).obs;
            if (qc.ifL1 && HasValue(d.L1, k)) {
                r.sum[0] += c1 - l1 * d.L1(k).obs;
                ++r.count[0];
            }
            if (qc.ifL2) {
                if (s <= 199 && h.iL2 && HasValue(d.L2, k)) {
                    r.sum[1] += c1 - l2 * d.L2(k).obs;
                    ++r.count[1];
                } else if (s >= 201 && h.iL7 && HasValue(d.L7, k)) {
                    r.sum[1] += c1 - l2 * d.L7(k).obs;
                    ++r.count[1];
                }
            }
            if (qc.ifL3 && HasValue(d.L3, k)) {
                r.sum[2] += c1 - d.L3(k).obs;
                ++r.count[2];
            }
        }
    }
    return r;
}

void PrintAmbTable(QuorelC& qc, bool onlyProcessed)
{
    std::cout << std::setw(8) << "ID" << std::setw(6) << "PRN" << std::setw(18) << "START EPOCH"
              << std::setw(18) << "END EPOCH";
    if (qc.ifL1) std::cout << std::setw(16) << "L1 AMB [m]";
    if (qc.ifL2) std::cout << std::setw(16) << "L2 AMB [m]";
    if (qc.ifL3) std::cout << std::setw(16) << "L3 AMB [m]";
    std::cout << "  #OBS/AMB" << std::endl;
    PrintAmbTableRule(qc);

    const long n = qc.AmbSat.NRow();
    short prev = 0;
    bool first = true;
    for (long a = 0; a < n; ++a) {
        const short s = qc.AmbSat(a);
        if (s >= 300 || s < 1) continue;
        if (onlyProcessed && !IsProcessed(qc, s)) continue;
        if (!first && s != prev) std::cout << std::endl;
        first = false;
        prev = s;
        const char* sys = s <= 99 ? "G" : (s <= 199 ? "R" : "E");
        const int num = s <= 99 ? s : (s <= 199 ? s - 100 : s - 200);
        std::cout << std::setw(8) << a + 1 << std::setw(4) << sys << std::setw(2) << num << "    "
                  << qc.sdd.epoch(qc.AmbIndex(a, 0)) << "    " << qc.sdd.epoch(qc.AmbIndex(a, 2));
        std::cout << std::fixed << std::setprecision(4);
        if (qc.ifL1) std::cout << std::setw(16) << qc.xAmbL1(a);
        if (qc.ifL2) std::cout << std::setw(16) << qc.xAmbL2(a);
        if (qc.ifL3) std::cout << std::setw(16) << qc.xAmbL3(a);
        std::cout << std::setw(10) << qc.AmbIndex(a, 3) << std::endl;
    }
}

void SetAmbThresholds(long double I, long double& MaxGap, long& MinObs)
{
    if (I < 2.0L) {
        MaxGap = 15.0L * I + 0.5L;
        MinObs = 120;
    } else if (I < 3.0L) {
        MaxGap = 10.0L * I + 0.5L;
        MinObs = 60;
    } else if (I < 4.0L) {
        MaxGap = 8.0L * I + 0.5L;
        MinObs = 40;
    } else if (I < 10.0L) {
        MaxGap = 5.0L * I + 0.5L;
        MinObs = 30;
    } else if (I < 20.0L) {
        MaxGap = 3.0L * I + 0.5L;
        MinObs = 25;
    } else {
        MaxGap = 2.0L * I + 0.5L;
        MinObs = 15;
    }
}

long ScreenAmbArcs(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;
    const char* tag = "Quorel::SetAmbiguities():         ";
    const long double mask = static_cast<long double>(qc.MinElevation) * kPi / 180.0L;
    std::cout << "  Minimum elevation angle             : " << std::fixed << std::setprecision(1)
              << std::setw(6) << qc.MinElevation << std::endl;

    if (qc.verbose) std::cerr << tag << "Screening L4 linear combination: ";
    std::string name;
    if (!CreateScratchFile(kAmbFilePrefix, name))
        ArcFileError("CAN NOT OPEN AMBIGUITY SCRATCH FILE FOR WRITING", name);
    d.SetAmbFile(name.c_str());

    // Arc thresholds from the observation interval [s].
    const long double I = static_cast<long double>(qc.sdh.interval);
    SetAmbThresholds(I, qc.MaxAmbTimeGap, qc.MinObsAmb);

    long n = 0;
    d.ScreenL4Linear(qc.ELV, mask, qc.MinObsAmb, qc.ThresL40, qc.dThresL4, qc.MaxAmbTimeGap, n);
    if (qc.verbose) std::cerr << n << std::endl;
    std::cout << "  Geometry free [L4] ambiguity search :" << std::endl;
    std::cout << "   Minimum number of observations/arc : " << std::setw(4) << qc.MinObsAmb << std::endl;
    std::cout << "   Maximum time gap                   : " << std::fixed << std::setprecision(1)
              << std::setw(6) << qc.MaxAmbTimeGap << " s" << std::endl;
    // The report shows the interval in the step term, the screen the gap.
    std::cout << "   Threshold for L4 linear combination: " << std::setw(6) << qc.ThresL40 * 1000.0L
              << " + " << std::setw(6) << std::sqrt(I + 0.5L) * qc.dThresL4 * 1000.0L << " mm"
              << std::endl;
    std::cout << "   Number of L4 ambiguities           : " << std::setw(4) << n << std::endl
              << std::endl;

    if (qc.verbose) std::cerr << tag << "Screening Melbourne-Wuebbena linear combination: ";
    d.ScreenMW(qc.MWRMSThres, qc.MinObsAmb, n);
    if (qc.verbose) std::cerr << n << std::endl;
    std::cout << "  Melbourne-Wuebbena [MW] amb. search :" << std::endl;
    std::cout << "   Threshold for MW linear combination: " << std::fixed << std::setprecision(2)
              << std::setw(6) << qc.MWRMSThres << std::endl;
    std::cout << "   Number of MW ambiguities           : " << std::setw(4) << n << std::endl
              << std::endl;

    return n;
}

namespace {

// An arc that the a-priori test kept, with its values [m] of L1, L2, L3.
struct AcceptedArc {
    AmbArcRecord arc;
    long double x[3];
};

// The arcs of the scratch file must belong to the records of the run.
void CheckArcRecords(const PhsDiffData& d, const std::vector<AmbArcRecord>& arcs)
{
    std::vector<long> first(static_cast<std::size_t>(d.neph > 0 ? d.neph : 0) + 1, 0);
    for (long e = 0; e < d.neph; ++e)
        first[static_cast<std::size_t>(e) + 1] = first[static_cast<std::size_t>(e)] + d.nsat(e);
    for (const AmbArcRecord& a : arcs) {
        if (a.start < 0 || a.end < a.start || a.end >= d.neph ||
            a.firstRec != first[static_cast<std::size_t>(a.start)])
            ArcFileError("AMBIGUITY SCRATCH FILE HOLDS AN ARC OUTSIDE THE OBSERVATIONS", d.AmbFile);
    }
}

// The arcs that get an a-priori value of at least one used phase type.
std::vector<AcceptedArc> TestArcs(QuorelC& qc, const std::vector<AmbArcRecord>& arcs)
{
    std::vector<AcceptedArc> ok;
    for (const AmbArcRecord& a : arcs) {
        if (a.sat >= 300 || a.sat < 1) continue;
        const AmbPairSums p = SumAmbPairs(qc, a.sat, a.start, a.firstRec, a.end);
        if (p.count[0] == 0 && p.count[1] == 0 && p.count[2] == 0) continue;
        AcceptedArc acc{a, {0.0L, 0.0L, 0.0L}};
        // The count is that of the last type, in the order L1, L2, L3, with pairs.
        for (int t = 0; t < 3; ++t) {
            if (p.count[t] > 0) {
                acc.x[t] = -p.sum[t] / static_cast<long double>(p.count[t]);
                acc.arc.count = p.count[t];
            }
        }
        ok.push_back(acc);
    }
    return ok;
}

// The arc table of the run from the kept arcs.
void StoreArcTable(QuorelC& qc, const std::vector<AcceptedArc>& ok)
{
    const long N = static_cast<long>(ok.size());
    // Every type's count stays within the table: a type that is not used
    // would otherwise count arcs that were dropped.
    qc.nAmbL1 = qc.nAmbL2 = qc.nAmbL3 = N;
    const int rows = static_cast<int>(N);
    qc.xAmbL1 = matrix<long double>(rows, 1, 0.0L);
    qc.xAmbL2 = matrix<long double>(rows, 1, 0.0L);
    qc.xAmbL3 = matrix<long double>(rows, 1, 0.0L);
    qc.AmbIndex = matrix<long>(rows, 4, 0L);
    qc.AmbSat = matrix<short>(rows, 1, static_cast<short>(-1));
    for (long a = 0; a < N; ++a) {
        const AcceptedArc& acc = ok[static_cast<std::size_t>(a)];
        qc.AmbSat(a) = acc.arc.sat;
        qc.AmbIndex(a, 0) = acc.arc.start;
        qc.AmbIndex(a, 1) = acc.arc.firstRec;
        qc.AmbIndex(a, 2) = acc.arc.end;
        qc.AmbIndex(a, 3) = acc.arc.count;
        qc.xAmbL1(a) = acc.x[0];
        qc.xAmbL2(a) = acc.x[1];
        qc.xAmbL3(a) = acc.x[2];
    }
}

// Nulls every phase of a processed system that lies outside the arcs and
// returns the number of L1 values nulled.
long NullPhasesOutsideArcs(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;
    const PhsDiffHeader& h = qc.sdh;
    long removed = 0;
    long k = 0;
    for (long e = 0; e < d.neph; ++e) {
        const long ne = d.nsat(e);
        for (long j = 0; j < ne && k < d.nobs; ++j, ++k) {
            short s = d.sat(k);
            if (!IsProcessed(qc, s)) continue;
            long ieph = e, iamb = -1;
            GetAmbIndex(s, ieph, qc.AmbIndex, qc.AmbSat, qc.nAmbL1, iamb);
            if (iamb >= 0) continue;
            if (h.iL1 && k < d.L1.Length()) {
                d.L1(k).obs = 0.0L;
                ++removed;
            }
            if (s <= 199) {
                if (h.iL2 && k < d.L2.Length()) d.L2(k) = gnssobs();
            } else if (h.iL7 && k < d.L7.Length()) {
                d.L7(k) = gnssobs();
            }
            if (h.iL3 && k < d.L3.Length()) d.L3(k).obs = 0.0L;
            if (h.iL4 && k < d.L4.Length()) d.L4(k).obs = 0.0L;
            if (h.iMW && k < d.MW.Length()) d.MW(k).obs = 0.0L;
        }
    }
    return removed;
}

}  // namespace

void SetAmbiguities(QuorelC& qc)
{
    if (!(qc.ifL3 || qc.ifL1 || qc.ifL2)) return;
    PhsDiffData& d = qc.sdd;
    const char* tag = "Quorel::SetAmbiguities():         ";

    if (qc.verbose)
        std::cerr << "Quorel" << "::SetAmbiguities(): SETTING AMBIGUITIES FOR PHASE OBSERVATIONS!" << std::endl;
    ProgramSubSubTitle("DETERMINING PHASE AMBIGUITIES:", 0);

    const long n = ScreenAmbArcs(qc);

    // Final arcs of the screens.
    const std::vector<AmbArcRecord> arcs = ReadAmbFile(d.AmbFile, n);
    qc.nAmbL1 = qc.nAmbL2 = qc.nAmbL3 = n;
    if (qc.verbose) std::cerr << tag << "Testing ambiguities!" << std::endl;
    std::cout << "  Testing all ambiguities - # of OK   : ";
    CheckArcRecords(d, arcs);
    const std::vector<AcceptedArc> ok = TestArcs(qc, arcs);
    const long N = static_cast<long>(ok.size());
    std::cout << std::setw(4) << N << std::endl << std::endl;
    long kept = 0;
    for (const AcceptedArc& acc : ok) kept += IsProcessed(qc, acc.arc.sat) ? 1 : 0;
    if (kept == 0) WarnNoPhaseArcs(qc, arcs);
    StoreArcTable(qc, ok);

    ProgramSubSubSubTitle("A-PRIORI VALUES OF AMBIGUITIES:", 2);
    PrintAmbTable(qc, false);
    if (qc.verbose) std::cerr << tag << "#of ambiguities: " << N << std::endl;
    PrintAmbTableRule(qc);
    std::cout << std::endl;

    if (!RemoveScratchFile(d.AmbFile)) {
        const std::string msg = std::string("CAN NOT REMOVE AMBIGUITY SCRATCH FILE [") + d.AmbFile + "]!";
        ProgramWarning("Quorel", msg.c_str());
    }

    // From here on every phase value that is not null lies inside an arc.
    std::cout << "  Removing unusable phase observations: ";
    const long removed = NullPhasesOutsideArcs(qc);
    std::cout << std::setw(6) << removed << std::endl << std::endl << std::endl;
}
