// Setting and reading the inputs of the run.
#include "src/Quorel_ReadFiles.h"

#include <fstream>

#include "src/Quorel.h"
#include "src/Quorel_InputSpans.h"

namespace {

// Verbose line of a step: program name, step label and text.
void Verbose(const QuorelC& qc, const std::string& text)
{
    if (qc.verbose) std::cerr << "Quorel" << text << std::endl;
}

// Klobuchar coefficients, ionosphere, ANTEX, code-bias and troposphere
// product files, in this order.
void ReadModelFiles(QuorelC& qc)
{
    if (qc.isKlob) {
        Verbose(qc, "::ReadFiles():        reading KLOBUCHAR ionosphere file");
        std::ifstream in = OpenInput(qc.ionkfile);
        if (!in.is_open())
            ProgramError("Quorel", InputFrameText("KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED!", qc.ionkfile));
        qc.ionk.source = qc.ionkfile;
        in >> qc.ionk;
        in.close();
        Verbose(qc, "::ReadFiles():        reading KLOBUCHAR ionosphere file");
    }
    if (qc.isIonx) {
        qc.ionx.ReadFile();
        Verbose(qc, "::ReadFiles():        reading IONEX ionosphere file");
    }
    if (qc.isMyion) {
        qc.myion.ReadFile();
        Verbose(qc, "::ReadFiles():        reading MYIONO file!");
    }
    if (qc.isAtx) {
        qc.atx.ReadFile();
        Verbose(qc, "::ReadFiles():        reading ANTEX file - " + std::to_string(qc.atx.GetNGPSSat()) +
                        " GPS SWs  " + std::to_string(qc.atx.GetNGLNSat()) + " GLONASS SWs  " +
                        std::to_string(qc.atx.GetNRec()) + " RECs");
    }
    if (qc.isP1P2) {
        qc.p1p2.ReadFile();
        Verbose(qc, "::ReadFiles():        reading P1P2 DCB file!");
    }
    if (qc.isP1C1) {
        qc.p1c1.ReadFile();
        Verbose(qc, "::ReadFiles():        reading P1C1 DCB file!");
    }
    if (qc.isP2C2) {
        qc.p2c2.ReadFile();
        Verbose(qc, "::ReadFiles():        reading P2C2 DCB file!");
    }
    if (qc.isMyDCB) {
        qc.mydcb.ReadFile();
        Verbose(qc, "::ReadFiles():        reading Ferwin - DCB file!");
    }
    if (qc.isGPT2file) {
        qc.trpmodel.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GPT2 TROP. MODEL/MAPP. FUNCTION file!");
    }
}

}  // namespace

void SetFiles(QuorelC& qc)
{
    Verbose(qc, "::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!");
    if (qc.isSDfile) {
        qc.sd.SetFile(qc.sdfile);
        Verbose(qc, "::SetFiles():         setting SINGLE DIFFERENCES file!");
    }
    if (qc.isGPSnav) {
        qc.gpsnav.SetFile(qc.gnavfile);
        Verbose(qc, "::SetFiles():         setting GPS NAVIGATION file!");
    }
    if (qc.isGLNnav) {
        qc.glnnav.SetFile(qc.rnavfile);
        Verbose(qc, "::SetFiles():         setting GLONASS NAVIGATION file!");
    }
    if (qc.isGALnav) {
        qc.galnav.SetFile(qc.enavfile);
        Verbose(qc, "::SetFiles():         setting GALILEO NAVIGATION file!");
    }
    if (qc.isPEph) {
        qc.pephM.SetFile(qc.sp3file);
        Verbose(qc, "::SetFiles():         setting MULTI-GNSS PRECISE EPHEMERIS file!");
    }
    if (qc.isPclk) {
        qc.pclkM.SetFile(qc.pclkfile);
        Verbose(qc, "::SetFiles():         setting MULTI-GNSS PRECISE SATELLITE CLOCK file!");
    }
    if (qc.isGLNfrch) {
        qc.glnfc.SetFile(qc.glnfreqch);
        Verbose(qc, "::SetFiles():         setting GLONASS FREQUENCY CHANNEL file!");
    }
    if (qc.isPTide) {
        qc.ptide.SetFile(qc.ptidefile);
        Verbose(qc, "::SetFiles():         setting EARTH ROTATION PARAMETERS file!");
    }
    if (qc.isOTide) {
        qc.otide.SetFile(qc.otidefile);
        Verbose(qc, "::SetFiles():         setting OCEAN LOADING TIDE file!");
    }
    if (qc.isSCrx) {
        qc.scrx.SetFile(qc.scrxfile);
        Verbose(qc, "::SetFiles():         setting GPS AND GLONASS SATELLITE PROBLEM file!");
    }
    if (qc.isIonx) {
        qc.ionx.SetFile(qc.ionxfile);
        Verbose(qc, "::SetFiles():         setting IONEX file!");
    }
    if (qc.isMyion) {
        qc.myion.SetFile(qc.myionfile);
        Verbose(qc, "::SetFiles():         setting MYIONO file!");
    }
    if (qc.isAtx) {
        qc.atx.SetFile(qc.atxfile);
        Verbose(qc, "::SetFiles():         setting ANTEX file!");
    }
    if (qc.isP1P2) {
        qc.p1p2.SetFile(qc.dcbp1p2file);
        Verbose(qc, "::SetFiles():         setting P1P2 DCB file!");
    }
    if (qc.isP1C1) {
        qc.p1c1.SetFile(qc.dcbp1c1file);
        Verbose(qc, "::SetFiles():         setting P1C1 DCB file!");
    }
    if (qc.isP2C2) {
        qc.p2c2.SetFile(qc.dcbp2c2file);
        Verbose(qc, "::SetFiles():         setting P2C2 DCB file!");
    }
    if (qc.isMyDCB) {
        qc.mydcb.SetFile(qc.mydbcfile);
        Verbose(qc, "::SetFiles():         setting Ferwin - DCB file!");
    }
    if (qc.isRCodTrc) {
        qc.rctrack.SetFile(qc.rctrackfile);
        Verbose(qc, "::SetFiles():         setting RECEIVER CODE TRACKING file!");
    }
    if (qc.isAprCrd) {
        qc.acrd.SetFile(qc.aprcrdfile);
        Verbose(qc, "::SetFiles():         setting APRIORI COORDINATE file!");
    }
    // The codes first, so that the facade knows which of its objects read
    // the product file; the verbose line shows the codes as given.
    if (qc.isTrpModel) {
        qc.trpmodel.SetTropModel(qc.TrpModel);
        qc.trpmodel.SetMappFunction(qc.TrpMappFun);
        Verbose(qc, "::SetFiles():         setting TROPOSPHERE model and mapping function: " +
                        std::to_string(qc.TrpModel) + "/" + std::to_string(qc.TrpMappFun));
    }
    if (qc.isGPT2file) {
        qc.trpmodel.SetFile(qc.gpt2file);
        Verbose(qc, "::SetFiles():         setting GPT2 TROPOSPHERE MODEL/MAPPING FUNCTION file!");
    }
}

void ReadFiles(QuorelC& qc)
{
    Verbose(qc, "::ReadFiles(): READING INPUT DATA FILES!");
    if (qc.isSDfile) {
        qc.sd.ReadFile();
        Verbose(qc, "::ReadFiles():        reading SINGLE DIFFERENCES file - " +
                        std::to_string(qc.sdd.GetNEpoch()) + " epochs, " + std::to_string(qc.sdd.GetNObs()) +
                        " C1 observations, " + std::to_string(qc.sdh.GetNObs()) + " obs types");
    }
    if (qc.isGPSnav) {
        qc.gpsnav.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GPS NAVIGATION file - " + std::to_string(qc.gpsnav.GetNSat()) +
                        " records");
    }
    if (qc.isGLNnav) {
        qc.glnnav.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GLONASS NAVIGATION file - " +
                        std::to_string(qc.glnnav.GetNSat()) + " records");
    }
    if (qc.isGALnav) {
        qc.galnav.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GALILEO NAVIGATION file - " +
                        std::to_string(qc.galnav.GetNSat()) + " records");
    }
    if (qc.isPEph) {
        qc.pephM.ReadFile();
        Verbose(qc, "::ReadFiles():        reading MULTI-GNSS PRECISE EPHEMERIS file - " +
                        std::to_string(qc.pephM.GetNEpoch()) + " epochs " + std::to_string(qc.pephM.GetNSatList()) +
                        " satellites");
    }
    if (qc.isPclk) {
        qc.pclkM.ReadFile();
        Verbose(qc, "::ReadFiles():        reading MULTI-GNSS PRECISE SATELLITE CLOCK file - " +
                        std::to_string(qc.pclkM.GetNEpoch()) + " epochs " + std::to_string(qc.pclkM.GetNSatList()) +
                        " satellites");
    }
    CheckPreciseCoverage(qc);
    if (qc.isGLNfrch) {
        qc.glnfc.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GLONASS FREQUENCY CHANNEL file");
    }
    if (qc.isPTide) {
        qc.ptide.ReadFile();
        Verbose(qc, "::ReadFiles():        reading EARTH ROTATION PARAMETERS file - " +
                        std::to_string(qc.ptide.GetNEpoch()) + " epochs ");
    }
    if (qc.isOTide) {
        qc.otide.ReadFile();
        Verbose(qc, "::ReadFiles():        reading OCEAN LOADING TIDE file - " +
                        std::to_string(qc.otide.GetNStation()) + " stations ");
    }
    if (qc.isSCrx) {
        qc.scrx.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GPS AND GLONASS SATELLITE PROBLEM file - " +
                        std::to_string(qc.scrx.GetNSat()) + " problematic epochs/satellites!");
    }

    ReadModelFiles(qc);
    WarnIonexDay(qc);
    CheckVmf1Stations(qc);
    WarnVmf1Spans(qc);

    // Systems with too little data in the single differences are dropped,
    // also when they were named on the command line.
    if (qc.isGPS && !qc.sdd.HasGPSObs()) {
        qc.isGPS = false;
        qc.isGPSxdcb = false;
        ProgramWarning("Quorel",
                       "NO OR NOT ENOUGH GPS DATA IN SINGLE DIFFERENCES FILE - NOT USING GPS OBSERVATIONS IN "
                       "PROCESSING!");
    }
    if (qc.isGLN && !qc.sdd.HasGLONASSObs()) {
        qc.isGLN = false;
        qc.isGLNxdcb = false;
        ProgramWarning("Quorel",
                       "NO OR NOT ENOUGH GLONASS DATA IN SINGLE DIFFERENCES FILE - NOT USING GLONASS OBSERVATIONS "
                       "IN PROCESSING!");
    }
    if (qc.isGAL && !qc.sdd.HasGALILEOObs()) {
        qc.isGAL = false;
        qc.isGALxdcb = false;
        ProgramWarning("Quorel",
                       "NO OR NOT ENOUGH GALILEO DATA IN SINGLE DIFFERENCES FILE - NOT USING GALILEO OBSERVATIONS "
                       "IN PROCESSING!");
    }
    if (!qc.isGPS && !qc.isGLN && !qc.isGAL)
        prgfield::ReaderError(SdSource{qc.sdfile, 0}.At(),
                              "NO OR NOT ENOUGH GNSS (G|R|E) DATA IN RINEX FILE - PROBLEMATIC RINEX FILE!");

    if (!qc.sdh.HasP2() && qc.sdh.HasC2()) {
        ProgramWarning("Quorel", "SINGLE DIFFERENCES FILE HAS ONLY C2 CODE OBSERVATIONS ON L2 - COPYING VALUES TO P2!");
        qc.sd.copyC2toP2();
    }
}
