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

#include "GNSS/GLNSat.h"
#include "GNSS/GLNbEph.h"
#include "GNSS/GNSSpClk.h"
#include "GNSS/GNSSpEph.h"
#include "GNSS/GPSbEph.h"
#include "GNSS/IONEX.h"
#include "GNSS/IONEXData.h"
#include "GNSS/IONEXHeader.h"
#include "GNSS/DCB.h"
#include "GNSS/IonKlobuchar.h"
#include "GNSS/LuniSolarPosition.h"
#include "GNSS/OceanTideLoading.h"
#include "GNSS/PhsDiff.h"
#include "GNSS/PhsDiffData.h"
#include "GNSS/PhsDiffHeader.h"
#include "GNSS/PoleTide.h"
#include "GNSS/RecCodeTrack.h"
#include "GNSS/SatCRX.h"
#include "GNSS/SolidEarthTide.h"
#include "GNSS/antex.h"
#include "GNSS/flh.h"
#include "GNSS/gCRD.h"
#include "GNSS/gTropDelay.h"
#include "GNSS/gTropModel.h"
#include "GNSS/myDCB.h"
#include "GNSS/myIono.h"
#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "matrix/matrix.h"

class QuorelC {
public:
    // ---- containers owned by main -------------------------------------------
    PhsDiffHeader& sdh;  // single-differences header
    PhsDiffData& sdd;    // single-difference records
    PhsDiff& sd;         // single-differences file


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

    // ---- readers of the observation, orbit and list inputs ----------------
    GPSbEph gpsnav;        // GPS broadcast orbits
    GLNbEph glnnav;        // GLONASS broadcast orbits
    GPSbEph galnav;        // Galileo broadcast orbits (GPS layout, numbers 201-299)
    GNSSpEph pephM;        // precise orbits (SP3)
    SatCRX scrx;           // satellite problem list
    GNSSpClk pclkM;        // precise satellite clocks

    IONEXHeader& ionxh;    // IONEX header
    IONEXData& ionxd;      // IONEX maps
    IONEX& ionx;           // IONEX file

    RecCodeTrack rctrack;  // receiver code-tracking list (only its name is set)
    gCRD acrd;             // a-priori coordinate file, scanned at each lookup
    GLNSat glnfc;          // GLONASS frequency-channel list

    // ---- Sun and Moon ---------------------------------------------------------
    LuniSolarPosition lsp;

    // ---- model inputs ------------------------------------------------------------
    IonKlobuchar ionk;     // Klobuchar coefficients of a navigation file header (-ik)
    myIono myion;          // Ferwin ionosphere file (-im)
    gTropModel trpmodel;   // troposphere model and mapping function (-tm), product file (-g2)
    gTropDelay trpdelay;   // the record through which trpmodel answers
    antex atx;             // ANTEX calibrations (-pv)
    DCB p1p2, p1c1, p2c2;  // monthly code-bias files (-cb1, -cb2, -cb3); read, not used
    myDCB mydcb;           // Ferwin code-bias file (-cbm); read, not used
    PoleTide ptide;        // Earth rotation parameters (-eo)
    OceanTideLoading otide;  // ocean-loading coefficients (-bq)
    SolidEarthTide nset;   // solid Earth tide (-st)

    // ---- per-observation tables (row = record, column 0 base, 1 rover) -------
    matrix<long double> ELV;       // n x 2 elevation [rad]
    matrix<long double> AZM;       // n x 2 azimuth [rad]
    matrix<long double> WGHT;      // n x 1 weight factor of the single difference
    // The model tables are sized only when their model fills them (ModelTable
    // reads an empty one as 0): SETIDE with the solid tide, PTIDE with the
    // pole tide, OTIDE with ocean loading, TROP with a troposphere model,
    // MFTROP with it and troposphere estimation or the epoch troposphere
    // file, MFGRAD with it and gradient estimation, ION with an ionosphere
    // model.
    matrix<long double> SETIDE;    // n x 2 solid Earth tide range term [m]
    matrix<long double> PTIDE;     // n x 2 pole tide range term [m]
    matrix<long double> OTIDE;     // n x 2 ocean loading range term [m]
    matrix<long double> TROP;      // n x 2 tropospheric slant delay [m]
    matrix<long double> MFTROP;    // n x 2 wet mapping function
    matrix<long double> MFGRAD;    // n x 4 gradient factors: base N, E, rover N, E
    matrix<long double> ION;       // n x 2 ionospheric delay [m]
    matrix<long double> REL2;      // n x 2 relativistic path range term [m]
    matrix<long double> SAT_DIST;  // n x 2 geocentric distance of the satellite [m]
    matrix<xyzt> SAT_POS;          // n x 2 satellite position [m] and clock at transmission
    // n x 2 travel time of the last light-time pass of the broadcast state in
    // SAT_POS (transmission minus reception) [s]; 0 where the estimation
    // computes the state anew (precise orbits, a solution that warned).
    matrix<long double> SAT_DELAY;
    xyz GeomPos_BASE, GeomPos_ROVER;  // receiver positions [m] SAT_POS was computed for
    matrix<bool> OKSAT;            // n x 1 a satellite position is available
    matrix<xyz> posSunUnit;        // E x 1 unit vector to the Sun, Earth-fixed
    matrix<long double> SunMag;    // E x 1 distance of the Sun [m]

    // ---- a-priori receiver positions [m] (geodetic on eGPS) ------------------
    elipsoid eGPS, eGLN, eGAL;              // GRS80, PZ90, GRS80
    xyz RecPosFC_BASE, RecPosFC_ROVER;      // antenna reference points
    xyz Delta_RecPosFC;                     // rover minus base, reference points
    flh RecPosFCG_BASE, RecPosFCG_ROVER;    // geodetic reference points
    xyz RecPos0_BASE, RecPos0_ROVER;        // markers
    xyz Delta_RecPos0;                      // rover minus base, markers: a-priori baseline
    flh RecPos0G_BASE, RecPos0G_ROVER;      // geodetic markers
    neu RecPosEccLG_BASE, RecPosEccLG_ROVER;  // antenna eccentricities N, E, U
    xyz RecPosUnit_BASE, RecPosUnit_ROVER;  // unit vectors of the markers
    long double RecMag_BASE, RecMag_ROVER;  // geocentric distances of the markers

    // ---- a-priori receiver clock differences -----------------------------------
    matrix<long double> dtAll;     // E x 1 [m]

    // ---- ambiguity arcs (one row per arc, rows grouped by satellite) ------------
    matrix<short> AmbSat;                   // N x 1 satellite number of the arc
    matrix<long> AmbIndex;                  // N x 4 start epoch, first record of the start
                                            // epoch, end epoch (inclusive), number of pairs
    matrix<long double> xAmbL1, xAmbL2, xAmbL3;  // N x 1 a-priori ambiguities [m]
    long nAmbL1, nAmbL2, nAmbL3;            // arcs per phase type (at most N)
    long nAmbCorrL1, nAmbCorrL2, nAmbCorrL3;  // arcs connected to their predecessor

    // ---- eclipsing satellites (GetEclipsing) ----------------------------------
    matrix<short> EclipsSat;                // 100 x 1 eclipsing satellites in list order
    matrix<long> EclipsNObs;                // 100 x 1 their numbers of eclipsing records
    long NEclipsSat;                        // number of eclipsing satellites

    // ---- vector of unknowns (SetUnknowns); index -1: no such unknown ---------
    long ixX, ixY, ixZ, NXcrd;              // rover coordinate corrections: 0, 1, 2; 3
    long ixDTsys[3];                        // inter-system bias index: GPS, GLONASS, Galileo
    long nDTsys;                            // number of inter-system biases
    long double dtGNSS[3];                  // inter-system biases [m]
    bool isdcbC1, isdcbP1, isdcbP2, isdcbPc3, isdcbPp3;        // code biases of the type estimated
    matrix<long> ixdcbC1, ixdcbP1, ixdcbP2, ixdcbPc3, ixdcbPp3;  // L x 1, row = satList position
    matrix<long double> dcbC1, dcbP1, dcbP2, dcbPc3, dcbPp3;   // L x 1 code biases [m]
    long ndcbC1, ndcbP1, ndcbP2, ndcbPc3, ndcbPp3, NUnkDCB;    // code-bias unknowns per type, all
    bool isDCB_Gc, isDCB_Rc, isDCB_Ec;      // zero-sum constraint on the system's code biases
    long ndcbConstr;                        // number of code-bias constraints
    matrix<mjd> TropoEpoch;                 // troposphere node epochs
    long nTropoUnkB, nTropoUnkR;            // zenith delay nodes estimated at base / rover
    matrix<long double> xTropoB, xTropoR;   // wet zenith delays of the nodes [m]
    matrix<long> ixTropoB, ixTropoR;
    long double TropoGradInterval;          // gradient node spacing [s]
    matrix<mjd> TropoGradEpoch;             // gradient node epochs
    long nTropoUnkGradEB, nTropoUnkGradNB, nTropoUnkGradER, nTropoUnkGradNR;
    matrix<long double> xTropoGradEB, xTropoGradNB, xTropoGradER, xTropoGradNR;  // gradients [m]
    matrix<long> ixTropoGradEB, ixTropoGradNB, ixTropoGradER, ixTropoGradNR;
    matrix<long> ixAmbL1, ixAmbL2, ixAmbL3; // per arc of the arc table
    long NUnk;                              // non-clock unknowns
    long NClk;                              // epoch clocks (pre-eliminated)

    // ---- static solution ---------------------------------------------------
    // M = NUnk + ndcbConstr; the rows from NUnk on are the code-bias constraints.
    matrix<long double> NFin, tall;         // reduced normal matrix M x M, right-hand side M x 1
    matrix<long double> Nc, Nt, tc, tt;     // NUnk x NUnk / NUnk x 1 accumulations
    matrix<long double> QxxAll;             // inverse of NFin (cofactors)
    matrix<long double> xtemp, xAll;        // corrections of the last iteration / of all [M x 1]
    matrix<bool> IsUnkOK;                   // NUnk x 1: the unknown is determined
    long NUnkUndef;                         // undetermined unknowns of the last iteration
    // Per record: misclosures computed - observed [m] (P2/L2 hold C7/L7 for
    // Galileo), use flags and exclusion flags (set only, never cleared).
    matrix<long double> fc1, fp1, fp2, fc3, fp3, fl3, fl1, fl2;
    matrix<bool> ifOc1, ifOp1, ifOp2, ifOc3, ifOp3, ifOl3, ifOl1, ifOl2;
    matrix<bool> ifXc1, ifXp1, ifXp2, ifXc3, ifXp3, ifXl3, ifXl1, ifXl2;
    // n x 3 coordinate coefficients of the design row of every record used by
    // the last iteration (the rest of a design row lives with its epoch).
    matrix<long double> mB;
    long double vtPv, s0apost;              // weighted square sum, variance of unit weight [m^2]
    long double s0apost_C1, s0apost_P1, s0apost_P2, s0apost_Pc3, s0apost_Pp3;
    long double s0apost_L1, s0apost_L2, s0apost_L3;  // per-type variances [m^2]
    long NObs, NObsG, NObsR, NObsE;         // observations used: all, GPS, GLONASS, Galileo
    int IterDone;                           // iterations of the last static run
    double IterThresFin;                    // correction norm of its last iteration [m]
    xyz RecPosCorr;                         // total rover correction [m]
    neu RecPosCorrG;                        // the same in north, east, up [m]
    xyz RecPosEst;                          // estimated rover marker [m]
    flh RecPosEstG;                         // its geodetic form
    xyz Delta_RecPosEst;                    // current baseline estimate [m]

    // ---- residual test -----------------------------------------------------
    long NObsOutl;                          // outliers flagged by ResCheck
    long NObsOutlGCd, NObsOutlRCd, NObsOutlECd;  // code outliers per system
    long NObsOutlGPh, NObsOutlRPh, NObsOutlEPh;  // phase outliers per system
    long NObsOutlCd, NObsOutlPh;                 // code / phase outliers of all systems
    long NObsOutlG, NObsOutlR, NObsOutlE;        // outliers per system

    // ---- static result files -----------------------------------------------
    std::ofstream gplotStat;                // GNUPlot static file

    // ---- kinematic solution ------------------------------------------------
    std::ofstream gplotKin;                 // GNUPlot kinematic file

    // Keeps the six containers; they must outlive the object.
    QuorelC(PhsDiffHeader& sdh_, PhsDiffData& sdd_, PhsDiff& sd_, IONEXHeader& ionxh_,
            IONEXData& ionxd_, IONEX& ionx_);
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
    SatCRX& GetSatCRX() { return scrx; }
};
