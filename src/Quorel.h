// QuorelC: the one settings-and-state object of a Quorel run.
//
// The constructor gives every setting its default, option parsing
// (ParseArgumetns) overwrites them and CheckArgumetns completes them. The
// processing steps are free functions that take the object by reference and
// exchange their tables through its members, so the members are public.
//
// Units: elevation mask in degrees, thresholds and standard deviations in
// metres, troposphere interval and shift in seconds, satEclipsThres in
// radians.
#pragma once

#include "src/QuorelInclude.h"

class QuorelC {
public:
    // Size of every file-name buffer (a name has at most 511 characters).
    static constexpr std::size_t FileNameSize = 512;

    // ---- settings ---------------------------------------------------------
    bool isCoutFile, isCerrFile;            // -wo, -we: console stream redirected into a file
    bool verbose;                           // -v: progress lines on the standard error
    bool isTrpModel;                        // -tm: troposphere model and mapping function named
    bool isPhaseWindUp, isEcclipsing;       // -wu, -cc
    bool isGPS, isGLN, isGAL;               // satellite systems processed
    bool isGPSxdcb, isGLNxdcb, isGALxdcb;   // code-bias unknowns estimated per system
    bool ifEstTropo, ifEstTropoGrad;        // zenith delays / gradients estimated
    bool ifEstTropoB, ifEstTropoR;          // zenith delays at the base / rover
    bool ifEstTropoGradB, ifEstTropoGradR;  // gradients at the base / rover
    bool ifTropoSigma;                      // a-priori troposphere constraint in use
    bool isHelp;                            // the usage text was asked for
    bool RunProg;                           // false after the usage text: nothing is processed
    short obsP;                             // weighting: 1 COS(Z) elevation model, 0 none
    short TrpModel, TrpMappFun;             // gTMns codes, -1 when not chosen
    int IonexUnit, IonexProc, IonexTECV;    // unit (0: metres on L1), interpolation type, map selector
    bool ifC1, ifP1, ifP2, ifPc3, ifPp3, ifL3, ifL1, ifL2;  // observation types used (P2/L2: C7/L7 for Galileo)
    bool ifEstKin, ifEstSta;                // kinematic / static estimation
    double MinElevation;                    // elevation mask, degrees
    bool isMinElev;                         // mask given on the command line
    long double ThresBlunder;               // residual-test threshold, standard deviations
    long double MaxfDiff;                   // misclosure threshold, m
    bool isThresBlunder, isMaxfDiff;        // residual / misclosure test switched on
    bool isSolidTide;                       // solid Earth tide applied
    bool isGNUPlotKin, isGNUPlotStat;       // GNUPlot coordinate files written

    // Standard deviations (m) and weights (dimensionless); the derived ones
    // are set by CheckArgumetns.
    long double sig0;                               // a-priori reference standard deviation
    long double sigC, sigP;                         // C/A code, P code
    long double sigPc3G, sigPc3R, sigPc3E;          // ionosphere-free code from C1 and P2 (C7)
    long double sigPp3G, sigPp3R, sigPp3E;          // ionosphere-free code from P1 and P2 (C7)
    long double sigL1;                              // phase
    long double sigL3G, sigL3R, sigL3E;             // ionosphere-free phase
    long double p0C, p0P;
    long double p0Pc3G, p0Pc3R, p0Pc3E, p0Pp3G, p0Pp3R, p0Pp3E;
    long double p0L1, p0L3G, p0L3R, p0L3E;

    long double TropoInterval, TropoShift;  // troposphere node interval, shift of the first node, s
    long double TropoSigma;                 // a-priori troposphere constraint, m
    long nTropoGradInt;                     // gradient intervals (0: one per troposphere node)
    bool CorrAmbig;                         // connection of ambiguity arcs, cycle-slip repair
    long MinObsAmb;                         // least number of observations of an ambiguity arc
    long double ThresL40, dThresL4;         // geometry-free arc screening: start threshold and step, m
    long double MWRMSThres;                 // RMS threshold of the Melbourne-Wuebbena screening
    long double MaxAmbTimeGap;              // largest gap inside one arc, s
    long double satEclipsThres;             // eclipse angle, rad
    int MaxIter;                            // largest number of static iterations
    double IterThres;                       // iteration threshold of the static solution

    // ---- file names: buffer and flag (the flag says the option was given) --
    char sdfile[FileNameSize];          bool isSDfile;           // -r   single differences
    char gnavfile[FileNameSize];        bool isGPSnav;           // -eg  GPS navigation
    char rnavfile[FileNameSize];        bool isGLNnav;           // -er  GLONASS navigation
    char enavfile[FileNameSize];        bool isGALnav;           // -ee  Galileo navigation
    char sp3file[FileNameSize];         bool isPEph;             // -ep  precise orbits (SP3)
    char scrxfile[FileNameSize];        bool isSCrx;             // -sx  satellite problem list
    char pclkfile[FileNameSize];        bool isPclk;             // -ec  precise satellite clocks
    char gpt2file[FileNameSize];        bool isGPT2file;         // -g2  GPT2 grid or VMF1 site file
    char ionxfile[FileNameSize];        bool isIonx;             // -ii  IONEX maps
    char ionkfile[FileNameSize];        bool isKlob;             // -ik  Klobuchar coefficients
    char myionfile[FileNameSize];       bool isMyion;            // -im  Ferwin ionosphere file
    char dcbp1p2file[FileNameSize];     bool isP1P2;             // -cb1 code biases P1P2
    char dcbp1c1file[FileNameSize];     bool isP1C1;             // -cb2 code biases P1C1
    char dcbp2c2file[FileNameSize];     bool isP2C2;             // -cb3 code biases P2C2
    char mydbcfile[FileNameSize];       bool isMyDCB;            // -cbm Ferwin code biases
    char atxfile[FileNameSize];         bool isAtx;              // -pv  ANTEX calibrations
    char rctrackfile[FileNameSize];     bool isRCodTrc;          // -ct  receiver code-tracking list
    char aprcrdfile[FileNameSize];      bool isAprCrd;           // -ac  a-priori coordinates
    char glnfreqch[FileNameSize];       bool isGLNfrch;          // -gf  GLONASS frequency channels
    char ptidefile[FileNameSize];       bool isPTide;            // -eo  Earth rotation parameters
    char otidefile[FileNameSize];       bool isOTide;            // -bq  ocean loading (BLQ)
    char clkfile[FileNameSize];         bool isClkFile;          // -cf  out: receiver clock differences
    char resfile[FileNameSize];         bool isresfile;          // -fp  out: binary residuals
    char estdcbfile[FileNameSize];      bool isOutDCBFile;       // -od  out: estimated code biases
    char esttropfile[FileNameSize];     bool isOutTropFile;      // -ot  out: troposphere delays
    char esttropephfile[FileNameSize];  bool isOutTropEphFile;   // -oT  out: epoch troposphere delays
    char skyplotfile[FileNameSize];     bool isSkyPlot;          // -sp  out: sky plot
    char CoutFile[FileNameSize];                                 // -wo  (flag isCoutFile)
    char CerrFile[FileNameSize];                                 // -we  (flag isCerrFile)
    char gnuplotKin[FileNameSize];                               // -gpk (flag isGNUPlotKin)
    char gnuplotStat[FileNameSize];                              // -gps (flag isGNUPlotStat)

    // ---- reference ellipsoids per system (every conversion uses eGPS) ------
    elipsoid eGPS, eGLN, eGAL;              // GRS80, PZ90, GRS80

    // ---- residual test -----------------------------------------------------
    long NObsOutl;                          // outliers flagged by ResCheck

    QuorelC();
    ~QuorelC();
    QuorelC(const QuorelC&) = delete;
    QuorelC& operator=(const QuorelC&) = delete;

    // Verbose mode: empty line and the start banner on the standard error.
    void StartProg();
    // Verbose mode: the end line and two empty lines on the standard error.
    void EndProg();

    bool GetRunProg() const { return RunProg; }
    bool GetVerbose() const { return verbose; }
    bool GetIsSCRX() const { return isSCrx; }
    bool GetNOutl() const { return NObsOutl != 0; }
};
