// Vector of unknowns.
#include "src/Quorel_SetUnknowns.h"

#include <algorithm>
#include <cmath>

#include "src/Quorel.h"

namespace {

const long double kPi = 3.141592653589793;  // the double value, widened
const long double kMaxTropoNodes = 1000.0L;    // troposphere nodes per station
const long double kMaxNodeDay = 199999.0L;     // last valid modified Julian day of a node

// System of a satellite number: 0 GPS, 1 GLONASS, 2 Galileo, -1 none.
int SatSystem(short prn)
{
    if (prn <= 99) return 0;
    if (prn <= 199) return 1;
    if (prn <= 299) return 2;
    return -1;
}

// Value k of an observation column is present; a column the file does not
// have is empty and counts as null.
bool HasValue(const matrix<gnssobs>& col, long k)
{
    return col.Length() > k && !col(k).IsNull();
}

void PrintCount(const char* text, long n)
{
    std::cout << text << std::setw(6) << n << std::endl;
}

void VerboseCount(const QuorelC& qc, const char* text, long n)
{
    if (qc.verbose) std::cerr << "Quorel" << text << n << std::endl;
}

}  // namespace

void SetTropoIntervals(mjd& eS, mjd& eE, long double tI, long double tS,
                       matrix<mjd>& tropoEpochs, long& nTEpochs)
{
    if (!(tI > 0.0L))
        ProgramError("Quorel", "TROPOSPHERE ESTIMATION INTERVAL MUST BE GREATER THAN 0 s!");

    const long double sod = eS.GetSecond();
    long double s = tS + tI * std::floor(sod / tI);
    if (s > sod) s -= tI;

    // Node count and node epochs are bounded before any node is formed: at
    // most kMaxTropoNodes nodes (the normal matrix grows with their square),
    // all within the valid modified Julian days.
    const mjd day0(static_cast<long long>(eS.GetMJDay()), 0.0L);
    const long double steps = std::floor((eE - day0 - s) / tI);  // nodes - 2 when positive
    if (!(steps + 2.0L <= kMaxTropoNodes))
        ProgramError("Quorel", "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT GIVE MORE THAN 1000 NODES!");
    const long double firstDay = eS.GetMJDay() + s / 86400.0L;
    const long double lastDay = firstDay + std::max(steps + 1.0L, 1.0L) * tI / 86400.0L;
    if (!(firstDay >= 0.0L && lastDay < kMaxNodeDay))
        ProgramError("Quorel", "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT PUT THE NODES OUTSIDE THE VALID EPOCHS!");

    mjd t0 = day0;
    t0 += s;

    mjd t = t0;
    nTEpochs = 1;
    do {
        t += tI;
        ++nTEpochs;
    } while (!(t > eE));

    tropoEpochs.Resize(static_cast<int>(nTEpochs), 1);
    t = t0;
    for (long k = 0; k < nTEpochs; ++k) {
        tropoEpochs(k) = t;
        t += tI;
    }
}

void SetUnknowns_SatDCB(QuorelC& qc, long& ix)
{
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    const long L = d.satList.Length();
    const long n = d.GetNObs();
    const long double mask = static_cast<long double>(qc.MinElevation) * kPi / 180.0L;
    const bool sysOn[3] = {qc.isGPSxdcb, qc.isGLNxdcb, qc.isGALxdcb};

    struct DcbType {
        bool& is;
        bool fileHas;
        const matrix<gnssobs>& col;
        matrix<long>& ixv;
        matrix<long double>& val;
        long& count;
        const char* verboseName;
        const char* verboseCount;
    };
    DcbType types[5] = {
        {qc.isdcbC1, h.iC1, d.C1, qc.ixdcbC1, qc.dcbC1, qc.ndcbC1, "C1 DCB values:", "  #C1 DCB "},
        {qc.isdcbP1, h.iP1, d.P1, qc.ixdcbP1, qc.dcbP1, qc.ndcbP1, "P1 DCB values:", "  #P1 DCB "},
        {qc.isdcbP2, h.iP2, d.P2, qc.ixdcbP2, qc.dcbP2, qc.ndcbP2, "P2 DCB values:", "  #P2 DCB "},
        {qc.isdcbPc3, h.iC1 && (h.iP2 || h.iC7), d.PC3, qc.ixdcbPc3, qc.dcbPc3, qc.ndcbPc3,
         "P3[C1,P2/C7] DCB values:", "  #Pc3 DCB "},
        {qc.isdcbPp3, h.iP1 && (h.iP2 || h.iC7), d.PP3, qc.ixdcbPp3, qc.dcbPp3, qc.ndcbPp3,
         "P3[P1,P2/C7] DCB values:", "  #Pp3 DCB "},
    };

    for (DcbType& ty : types) {
        ty.ixv.Resize(static_cast<int>(L), 1, -1L);
        if (!(ty.is && ty.fileHas)) {
            ty.is = false;
            continue;
        }
        if (qc.verbose) std::cerr << "Quorel" << "::SetUnknowns():         " << ty.verboseName;
        ty.val.Resize(static_cast<int>(L), 1, 0.0L);
        ty.count = 0;
        for (long s = 0; s < L; ++s) {
            const short prn = d.satList(s);
            const int sys = SatSystem(prn);
            if (sys < 0 || !sysOn[sys]) continue;
            int nUsable = 0;
            for (long k = 0; k < n; ++k) {
                if (d.sat(k) != prn) continue;
                if (!(qc.ELV(k, 0) > mask && qc.ELV(k, 1) > mask)) continue;
                if (!qc.OKSAT(k)) continue;
                if (!HasValue(ty.col, k)) continue;
                if (++nUsable == 3) {
                    ty.ixv(s) = ++ix;
                    ++ty.count;
                    break;
                }
            }
        }
        if (qc.verbose) std::cerr << ty.verboseCount << std::setw(4) << ty.count << std::endl;
    }

    // Constraint flag of each system with at least one code-bias unknown.
    bool* flags[3] = {&qc.isDCB_Gc, &qc.isDCB_Rc, &qc.isDCB_Ec};
    const short lo[3] = {0, 101, 201};
    const short hi[3] = {99, 199, 299};
    qc.ndcbConstr = 0;
    for (int sys = 0; sys < 3; ++sys) {
        if (!sysOn[sys]) continue;
        for (long s = 0; s < L && !*flags[sys]; ++s) {
            const short prn = d.satList(s);
            if (prn < lo[sys] || prn > hi[sys]) continue;
            for (const DcbType& ty : types)
                if (ty.ixv(s) != -1) *flags[sys] = true;
        }
        if (*flags[sys]) ++qc.ndcbConstr;
    }
    VerboseCount(qc, "::SetUnknowns():         # of DCB constraints: ", qc.ndcbConstr);
}

void SetDCBConstraints(QuorelC& qc)
{
    if (!qc.isDCB_Gc && !qc.isDCB_Rc && !qc.isDCB_Ec) return;
    VerboseCount(qc, "::SetUnknowns():         Setting DCB constraints: ", qc.ndcbConstr);

    const long L = qc.sdd.satList.Length();
    const bool on[3] = {qc.isDCB_Gc, qc.isDCB_Rc, qc.isDCB_Ec};
    const long row[3] = {qc.NUnk, qc.NUnk + qc.isDCB_Gc, qc.NUnk + qc.isDCB_Gc + qc.isDCB_Rc};
    const short lo[3] = {0, 101, 201};
    const short hi[3] = {99, 199, 299};
    const bool active[5] = {qc.isdcbC1, qc.isdcbP1, qc.isdcbP2, qc.isdcbPc3, qc.isdcbPp3};
    matrix<long>* ixv[5] = {&qc.ixdcbC1, &qc.ixdcbP1, &qc.ixdcbP2, &qc.ixdcbPc3, &qc.ixdcbPp3};
    for (int sys = 0; sys < 3; ++sys) {
        if (!on[sys]) continue;
        for (long s = 0; s < L; ++s) {
            const short prn = qc.sdd.satList(s);
            if (prn < lo[sys] || prn > hi[sys]) continue;
            for (int t = 0; t < 5; ++t) {
                if (!active[t]) continue;
                const long q = (*ixv[t])(s);
                if (q == -1) continue;
                qc.NFin(row[sys], q) = 1.0L;
                qc.NFin(q, row[sys]) = 1.0L;
            }
        }
    }
}

void SetUnknowns(QuorelC& qc)
{
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    const long n = d.GetNObs();
    const long E = d.GetNEpoch();

    if (qc.verbose) std::cerr << "Quorel" << "::SetUnknowns(): SETTING UNKNOWNS IN ESTIMATION!" << std::endl;
    ProgramSubSubTitle("SETTING UNKNOWNS IN ESTIMATION:");

    // Coordinates and inter-system biases (the first processed system is the
    // reference and has none).
    qc.ixX = 0;
    qc.ixY = 1;
    qc.ixZ = 2;
    qc.NXcrd = 3;
    for (int s = 0; s < 3; ++s) {
        qc.ixDTsys[s] = -1;
        qc.dtGNSS[s] = 0.0L;
    }
    long ix = 2;
    const bool sysOn[3] = {qc.isGPS, qc.isGLN, qc.isGAL};
    bool haveRef = false;
    for (int s = 0; s < 3; ++s) {
        if (!sysOn[s]) continue;
        if (!haveRef) {
            haveRef = true;
            continue;
        }
        qc.ixDTsys[s] = ++ix;
    }
    qc.nDTsys = ix - 2;
    PrintCount("  Coordinate unknowns dX, dY, dZ      : ", 3);
    std::cout << "  GNSS inter-system clock biases      : " << std::setw(6) << qc.nDTsys << "  [YES]"
              << std::endl;

    // Code-bias types.
    if (qc.isGPSxdcb || qc.isGLNxdcb || qc.isGALxdcb) {
        qc.isdcbC1 = qc.ifC1 && h.iC1;
        qc.isdcbP1 = qc.ifP1 && h.iP1;
        qc.isdcbP2 = qc.ifP2 && h.iP2;
        qc.isdcbPc3 = qc.ifPc3 && h.iC1 && h.iP2;
        qc.isdcbPp3 = qc.ifPp3 && h.iP1 && h.iP2;
        const bool raw = qc.isdcbC1 || qc.isdcbP1 || qc.isdcbP2;
        const bool comb = qc.isdcbPc3 || qc.isdcbPp3;
        if (raw && comb) {
            ProgramWarning("Quorel", "COMBINED OBSERVATION PROCESSING (RAW AND LIN. COMBS) -> DCB VALUES UNKONWNS UNSET!");
            qc.isdcbC1 = qc.isdcbP1 = qc.isdcbP2 = qc.isdcbPc3 = qc.isdcbPp3 = false;
        }
    }
    qc.ndcbC1 = qc.ndcbP1 = qc.ndcbP2 = qc.ndcbPc3 = qc.ndcbPp3 = 0;
    qc.isDCB_Gc = qc.isDCB_Rc = qc.isDCB_Ec = false;
    SetUnknowns_SatDCB(qc, ix);
    qc.NUnkDCB = qc.ndcbC1 + qc.ndcbP1 + qc.ndcbP2 + qc.ndcbPc3 + qc.ndcbPp3;
    PrintCount("  Differential code biases (DCB)      : ", qc.NUnkDCB);
    PrintCount("                         C1 DCB       : ", qc.ndcbC1);
    PrintCount("                         P1 DCB       : ", qc.ndcbP1);
    PrintCount("                         P2 DCB       : ", qc.ndcbP2);
    PrintCount("               P3[C1,P2/C7] DCB       : ", qc.ndcbPc3);
    PrintCount("               P3[P1,P2/C7] DCB       : ", qc.ndcbPp3);
    PrintCount("                DCB constraints       : ", qc.ndcbConstr);

    // Troposphere zenith delay nodes.
    qc.nTropoUnkB = qc.nTropoUnkR = 0;
    long N = 0;
    if (qc.ifEstTropo && E > 0) {
        mjd eS = d.GetMJD(0);
        mjd eE = d.GetMJD(E - 1);
        SetTropoIntervals(eS, eE, qc.TropoInterval, qc.TropoShift, qc.TropoEpoch, N);
        if (qc.ifEstTropoB) {
            qc.nTropoUnkB = N;
            qc.xTropoB.Resize(static_cast<int>(N), 1, 0.0L);
            qc.ixTropoB.Resize(static_cast<int>(N), 1, -1L);
            for (long k = 0; k < N; ++k) qc.ixTropoB(k) = ++ix;
        }
        if (qc.ifEstTropoR) {
            qc.nTropoUnkR = N;
            qc.xTropoR.Resize(static_cast<int>(N), 1, 0.0L);
            qc.ixTropoR.Resize(static_cast<int>(N), 1, -1L);
            for (long k = 0; k < N; ++k) qc.ixTropoR(k) = ++ix;
        }
        PrintCount("  Troposphere zenit delays (wet)      : ", qc.nTropoUnkB + qc.nTropoUnkR);
        PrintCount("                     BASE station     : ", qc.nTropoUnkB);
        PrintCount("                    ROVER station     : ", qc.nTropoUnkR);
    }

    // Troposphere gradient nodes.
    qc.nTropoUnkGradEB = qc.nTropoUnkGradNB = qc.nTropoUnkGradER = qc.nTropoUnkGradNR = 0;
    if (qc.ifEstTropoGrad && N > 0) {
        if (qc.nTropoGradInt == 0) qc.nTropoGradInt = N - 1;
        if (!(qc.nTropoGradInt > 0 && qc.nTropoGradInt + 1.0L <= kMaxTropoNodes))
            ProgramError("Quorel", "TROPOSPHERE GRADIENT INTERVALS GIVE MORE THAN 1000 NODES!");
        qc.TropoGradInterval = (qc.TropoEpoch(N - 1) - qc.TropoEpoch(0)) / qc.nTropoGradInt;
        const long ng = qc.nTropoGradInt + 1;
        qc.TropoGradEpoch.Resize(static_cast<int>(ng), 1);
        for (long i = 0; i < ng; ++i) {
            mjd t = qc.TropoEpoch(0);
            t += i * qc.TropoGradInterval;
            qc.TropoGradEpoch(i) = t;
        }
        auto nodes = [&](long& count, matrix<long double>& x, matrix<long>& ixv) {
            count = ng;
            x.Resize(static_cast<int>(ng), 1, 0.0L);
            ixv.Resize(static_cast<int>(ng), 1, -1L);
            for (long k = 0; k < ng; ++k) ixv(k) = ++ix;
        };
        if (qc.ifEstTropoGradB) {
            nodes(qc.nTropoUnkGradEB, qc.xTropoGradEB, qc.ixTropoGradEB);
            nodes(qc.nTropoUnkGradNB, qc.xTropoGradNB, qc.ixTropoGradNB);
        }
        if (qc.ifEstTropoGradR) {
            nodes(qc.nTropoUnkGradER, qc.xTropoGradER, qc.ixTropoGradER);
            nodes(qc.nTropoUnkGradNR, qc.xTropoGradNR, qc.ixTropoGradNR);
        }
        PrintCount("  Troposphere Gradient parameters     : ",
                   qc.nTropoUnkGradEB + qc.nTropoUnkGradNB + qc.nTropoUnkGradER + qc.nTropoUnkGradNR);
        std::cout << "                     BASE station E/N : " << std::setw(6) << qc.nTropoUnkGradEB << " /"
                  << std::setw(6) << qc.nTropoUnkGradNB << std::endl;
        std::cout << "                    ROVER station E/N : " << std::setw(6) << qc.nTropoUnkGradER << " /"
                  << std::setw(6) << qc.nTropoUnkGradNR << std::endl;
    }

    // Ambiguities, one per arc of each enabled phase type.
    struct AmbType {
        bool on;
        long count;
        matrix<long>& ixv;
        const char* text;
    };
    AmbType amb[3] = {{qc.ifL1, qc.nAmbL1, qc.ixAmbL1, "  L1 ambiguity parameters             : "},
                      {qc.ifL2, qc.nAmbL2, qc.ixAmbL2, "  L2 ambiguity parameters             : "},
                      {qc.ifL3, qc.nAmbL3, qc.ixAmbL3, "  L3 ambiguity parameters             : "}};
    long nAmbAll = 0;
    for (AmbType& a : amb) {
        if (a.on && a.count > 0) {
            a.ixv.Resize(static_cast<int>(a.count), 1, -1L);
            for (long j = 0; j < a.count; ++j) a.ixv(j) = ++ix;
        }
        const long used = a.on ? a.count : 0;
        nAmbAll += used;
        PrintCount(a.text, used);
    }

    qc.NUnk = qc.NXcrd + qc.nDTsys + qc.NUnkDCB + qc.nTropoUnkB + qc.nTropoUnkR + qc.nTropoUnkGradEB +
              qc.nTropoUnkGradNB + qc.nTropoUnkGradER + qc.nTropoUnkGradNR + nAmbAll;
    const int M = static_cast<int>(qc.NUnk + qc.ndcbConstr);
    qc.NFin.Resize(M, M, 0.0L);
    qc.tall.Resize(M, 1, 0.0L);
    qc.NClk = E;
    std::cout << "  GNSS clk parameters [preeliminated] : " << std::setw(6) << qc.NClk << std::endl
              << std::endl;

    SetDCBConstraints(qc);

    std::cout << "  Number of all unknowns to estimate  : " << std::setw(6) << qc.NUnk << std::endl;
    std::cout << "  Number of all unknowns (+clock unk) : " << std::setw(6) << qc.NUnk + qc.NClk << std::endl
              << std::endl
              << std::endl;

    VerboseCount(qc, "::SetUnknowns():         FINAL:    #UNKNOWNS: ", qc.NUnk);
    VerboseCount(qc, "::SetUnknowns():                    #COORD  : ", qc.NXcrd);
    VerboseCount(qc, "::SetUnknowns():                    #CLK DIF: ", qc.nDTsys);
    VerboseCount(qc, "::SetUnknowns():                    #DCB    : ", qc.NUnkDCB);
    VerboseCount(qc, "::SetUnknowns():                    #TRP B  : ", qc.nTropoUnkB);
    VerboseCount(qc, "::SetUnknowns():                    #TRP R  : ", qc.nTropoUnkR);
    VerboseCount(qc, "::SetUnknowns():                    #TRPGRDB: ", qc.nTropoUnkGradEB + qc.nTropoUnkGradNB);
    VerboseCount(qc, "::SetUnknowns():                    #TRPGRDR: ", qc.nTropoUnkGradER + qc.nTropoUnkGradNR);
    VerboseCount(qc, "::SetUnknowns():                    #L1 AMB : ", qc.ifL1 ? qc.nAmbL1 : 0);
    VerboseCount(qc, "::SetUnknowns():                    #L2 AMB : ", qc.ifL2 ? qc.nAmbL2 : 0);
    VerboseCount(qc, "::SetUnknowns():                    #L3 AMB : ", qc.ifL3 ? qc.nAmbL3 : 0);
    VerboseCount(qc, "::SetUnknowns():         Preeliminated GNSS clock errors: ", qc.NClk);
    VerboseCount(qc, "::SetUnknowns():         Constraints on DCBs: ", qc.ndcbConstr);

    // Working members of the static solution, in the room of the columns
    // that only the pre-processing read.
    DropColumnsOfThePreprocessing(qc);
    const int nu = static_cast<int>(qc.NUnk);
    qc.Nc.Resize(nu, nu, 0.0L);
    qc.Nt.Resize(nu, nu, 0.0L);
    qc.tc.Resize(nu, 1, 0.0L);
    qc.tt.Resize(nu, 1, 0.0L);
    qc.IsUnkOK.Resize(nu, 1, true);
    qc.xtemp.Resize(M, 1, 0.0L);
    qc.xAll.Resize(M, 1, 0.0L);

    const int nr = static_cast<int>(n);
    auto sizeType = [nr](bool on, matrix<long double>& f, matrix<bool>& ifO, matrix<bool>& ifX) {
        if (!on || nr <= 0) return;
        f.Resize(nr, 1, 0.0L);
        ifO.Resize(nr, 1, false);
        ifX.Resize(nr, 1, false);
    };
    sizeType(qc.ifC1, qc.fc1, qc.ifOc1, qc.ifXc1);
    sizeType(qc.ifP1, qc.fp1, qc.ifOp1, qc.ifXp1);
    sizeType(qc.ifP2, qc.fp2, qc.ifOp2, qc.ifXp2);
    sizeType(qc.ifPc3, qc.fc3, qc.ifOc3, qc.ifXc3);
    sizeType(qc.ifPp3, qc.fp3, qc.ifOp3, qc.ifXp3);
    sizeType(qc.ifL3, qc.fl3, qc.ifOl3, qc.ifXl3);
    sizeType(qc.ifL1, qc.fl1, qc.ifOl1, qc.ifXl1);
    sizeType(qc.ifL2, qc.fl2, qc.ifOl2, qc.ifXl2);
    if (nr > 0) qc.mB.Resize(nr, 3, 0.0L);
}

void DropColumnsOfThePreprocessing(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;
    // The columns the static solution reads for the types in use (P2 and L2
    // with C7 and L7 for Galileo).
    const struct {
        matrix<gnssobs>* col;
        bool used;
    } cols[] = {{&d.C1, qc.ifC1}, {&d.P1, qc.ifP1}, {&d.P2, qc.ifP2}, {&d.L1, qc.ifL1}, {&d.L2, qc.ifL2},
                {&d.C5, false},   {&d.L5, false},   {&d.C2, false},   {&d.C7, qc.ifP2}, {&d.L7, qc.ifL2},
                {&d.C8, false},   {&d.L8, false},   {&d.PC1, false},  {&d.PC3, qc.ifPc3}, {&d.PP3, qc.ifPp3},
                {&d.L3, qc.ifL3}, {&d.L4, false},   {&d.MW, false},   {&d.PC4, false},  {&d.PP4, false},
                {&d.LC5, false},  {&d.CL1, false}};
    for (const auto& c : cols)
        if (!c.used) *c.col = matrix<gnssobs>();
    d.D1 = matrix<gnssobsshort>();
    d.D2 = matrix<gnssobsshort>();
}
