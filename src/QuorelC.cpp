// QuorelC: start values of the settings, banners of the run.
#include "src/Quorel.h"

namespace {
const long double kPi = 3.141592653589793;  // the double value, widened
}

QuorelC::QuorelC(PhsDiffHeader& sdh_, PhsDiffData& sdd_, PhsDiff& sd_, IONEXHeader& ionxh_,
                 IONEXData& ionxd_, IONEX& ionx_)
    : sdh(sdh_), sdd(sdd_), sd(sd_), isCoutFile(false), isCerrFile(false), verbose(false), isTrpModel(false),
      isPhaseWindUp(false), isEcclipsing(false),
      isGPS(false), isGLN(false), isGAL(false),
      isGPSxdcb(false), isGLNxdcb(false), isGALxdcb(false),
      ifEstTropo(false), ifEstTropoGrad(false), ifEstTropoB(false), ifEstTropoR(false),
      ifEstTropoGradB(false), ifEstTropoGradR(false), ifTropoSigma(false),
      isHelp(false), RunProg(true), obsP(1), TrpModel(-1), TrpMappFun(-1),
      IonexUnit(0), IonexProc(1), IonexTECV(0),
      ifC1(false), ifP1(false), ifP2(false), ifPc3(false), ifPp3(false),
      ifL3(false), ifL1(false), ifL2(false),
      ifEstKin(false), ifEstSta(false),
      MinElevation(10.0), isMinElev(false), ThresBlunder(4.0L), MaxfDiff(50.0L),
      isThresBlunder(false), isMaxfDiff(false), isSolidTide(false),
      isGNUPlotKin(false), isGNUPlotStat(false),
      sig0(0), sigC(0.2L), sigP(0.2L),
      sigPc3G(0), sigPc3R(0), sigPc3E(0), sigPp3G(0), sigPp3R(0), sigPp3E(0),
      sigL1(0), sigL3G(0), sigL3R(0), sigL3E(0),
      p0C(0), p0P(0), p0Pc3G(0), p0Pc3R(0), p0Pc3E(0), p0Pp3G(0), p0Pp3R(0), p0Pp3E(0),
      p0L1(0), p0L3G(0), p0L3R(0), p0L3E(0),
      TropoInterval(0), TropoShift(0), TropoSigma(0.03L), nTropoGradInt(1),
      CorrAmbig(true), MinObsAmb(120), ThresL40(0.03L), dThresL4(0.01L),
      MWRMSThres(0.86L), MaxAmbTimeGap(30.5L), satEclipsThres(14.0L * kPi / 180.0L),
      MaxIter(10), IterThres(0.001),
      isSDfile(false), isGPSnav(false), isGLNnav(false), isGALnav(false), isPEph(false),
      isSCrx(false), isPclk(false), isGPT2file(false), isIonx(false), isKlob(false),
      isMyion(false), isP1P2(false), isP1C1(false), isP2C2(false), isMyDCB(false),
      isAtx(false), isRCodTrc(false), isAprCrd(false), isGLNfrch(false), isPTide(false),
      isOTide(false), isClkFile(false), isresfile(false), isOutDCBFile(false),
      isOutTropFile(false), isOutTropEphFile(false), isSkyPlot(false),
      ionxh(ionxh_), ionxd(ionxd_), ionx(ionx_),
      eGPS(elipsoidns::GRS80), eGLN(elipsoidns::PZ90), eGAL(elipsoidns::GRS80),
      RecMag_BASE(0), RecMag_ROVER(0),
      nAmbL1(0), nAmbL2(0), nAmbL3(0), nAmbCorrL1(0), nAmbCorrL2(0), nAmbCorrL3(0),
      EclipsSat(100, 1, short(0)), EclipsNObs(100, 1, 0L), NEclipsSat(0),
      ixX(0), ixY(1), ixZ(2), NXcrd(0), ixDTsys{-1, -1, -1}, nDTsys(0), dtGNSS{0, 0, 0},
      isdcbC1(false), isdcbP1(false), isdcbP2(false), isdcbPc3(false), isdcbPp3(false),
      ndcbC1(0), ndcbP1(0), ndcbP2(0), ndcbPc3(0), ndcbPp3(0), NUnkDCB(0),
      isDCB_Gc(false), isDCB_Rc(false), isDCB_Ec(false), ndcbConstr(0),
      nTropoUnkB(0), nTropoUnkR(0), TropoGradInterval(0),
      nTropoUnkGradEB(0), nTropoUnkGradNB(0), nTropoUnkGradER(0), nTropoUnkGradNR(0),
      NUnk(0), NClk(0), NUnkUndef(0), vtPv(0), s0apost(0),
      s0apost_C1(0), s0apost_P1(0), s0apost_P2(0), s0apost_Pc3(0), s0apost_Pp3(0),
      s0apost_L1(0), s0apost_L2(0), s0apost_L3(0),
      NObs(0), NObsG(0), NObsR(0), NObsE(0), IterDone(0), IterThresFin(0),
      NObsOutl(0), NObsOutlGCd(0), NObsOutlRCd(0), NObsOutlECd(0),
      NObsOutlGPh(0), NObsOutlRPh(0), NObsOutlEPh(0), NObsOutlCd(0), NObsOutlPh(0),
      NObsOutlG(0), NObsOutlR(0), NObsOutlE(0)
{
    // The phase sigma and the reference sigma derive from the code sigmas.
    sigL1 = sigC / 100.0L;
    sig0 = sigP / 10.0L;
    // The Galileo file is read by the GPS-layout reader; a refused file type names its system.
    galnav.ghead.system = "GALILEO";

    char* const names[] = {
        sdfile, gnavfile, rnavfile, enavfile, sp3file, scrxfile, pclkfile, gpt2file,
        ionxfile, ionkfile, myionfile, dcbp1p2file, dcbp1c1file, dcbp2c2file, mydbcfile,
        atxfile, rctrackfile, aprcrdfile, glnfreqch, ptidefile, otidefile, clkfile,
        resfile, estdcbfile, esttropfile, esttropephfile, skyplotfile, CoutFile, CerrFile,
        gnuplotKin, gnuplotStat};
    for (char* name : names) std::memset(name, 0, FileNameSize);
}

QuorelC::~QuorelC() = default;

void QuorelC::StartProg()
{
    if (!verbose) return;
    std::cerr << std::endl
              << "Quorel: ***** GNSS CODE/PHASE SINGLE DIFFERENCES POSITIONING - STARTING APPLICATION *****"
              << std::endl;
}

void QuorelC::EndProg()
{
    if (!verbose) return;
    std::cerr << "Quorel" << ": ***** SUCCESFULLY ENDING PROGRAM *****!" << std::endl
              << std::endl
              << std::endl;
}
