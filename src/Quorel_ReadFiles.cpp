// Setting and reading the inputs of the run.
#include "src/Quorel_ReadFiles.h"

#include "src/Quorel.h"

namespace {

// Verbose line of a step: program name, step label and text.
void Verbose(const QuorelC& qc, const std::string& text)
{
    if (qc.verbose) std::cerr << "Quorel" << text << std::endl;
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
    if (qc.isSCrx) {
        qc.scrx.SetFile(qc.scrxfile);
        Verbose(qc, "::SetFiles():         setting GPS AND GLONASS SATELLITE PROBLEM file!");
    }
    if (qc.isRCodTrc) {
        qc.rctrack.SetFile(qc.rctrackfile);
        Verbose(qc, "::SetFiles():         setting RECEIVER CODE TRACKING file!");
    }
    if (qc.isAprCrd) {
        qc.acrd.SetFile(qc.aprcrdfile);
        Verbose(qc, "::SetFiles():         setting APRIORI COORDINATE file!");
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
    if (qc.isGLNfrch) {
        qc.glnfc.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GLONASS FREQUENCY CHANNEL file");
    }
    if (qc.isSCrx) {
        qc.scrx.ReadFile();
        Verbose(qc, "::ReadFiles():        reading GPS AND GLONASS SATELLITE PROBLEM file - " +
                        std::to_string(qc.scrx.GetNSat()) + " problematic epochs/satellites!");
    }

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
        ProgramError("Quorel", "NO OR NOT ENOUGH GNSS (G|R|E) DATA IN RINEX FILE - PROBLEMATIC RINEX FILE!");

    if (!qc.sdh.HasP2() && qc.sdh.HasC2()) {
        ProgramWarning("Quorel", "SINGLE DIFFERENCES FILE HAS ONLY C2 CODE OBSERVATIONS ON L2 - COPYING VALUES TO P2!");
        qc.sd.copyC2toP2();
    }
}
