// A-priori receiver positions.
#include "src/Quorel_GetInitPos.h"

#include <cmath>

#include "GNSS/TimeConverse.h"
#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"
#include "src/Quorel.h"

namespace {

void Verbose(const QuorelC& qc, const char* text)
{
    if (qc.verbose) std::cerr << "Quorel" << text << std::endl;
}

void DashRow() { std::cout << "  " << std::string(37, '-') << std::endl; }

// One report line per station: name right-aligned in 35, "   : ", value.
template <class T>
void StationLine(const char* name, const T& value, const char* sep = "   : ")
{
    std::cout << std::right << std::setw(35) << name << sep << value << std::endl;
}

// Block of Cartesian and geodetic positions of both stations.
void PositionBlock(const QuorelC& qc, const char* title, const xyz& pb, const xyz& pr, const flh& gb,
                   const flh& gr)
{
    const PhsDiffHeader& h = qc.sdh;
    std::cout << title << std::endl;
    DashRow();
    std::cout << "              CARTESIAN COORDINATES   : " << std::endl;
    StationLine(h.mname[PhsDiffHeader::BASE], pb);
    StationLine(h.mname[PhsDiffHeader::ROVER], pr);
    std::cout << "              GEODETIC  COORDINATES   : " << std::endl;
    StationLine(h.mname[PhsDiffHeader::BASE], gb);
    StationLine(h.mname[PhsDiffHeader::ROVER], gr);
    std::cout << std::endl;
}

// A marker at (or within a metre of) the Earth's centre, or one that is not
// a number, is no position: every later quantity would be undefined.
void TestMarker(const QuorelC& qc, const xyz& p, const char* station, const char* name)
{
    const long double len = p.GetLength();
    if (len >= 1.0L && std::isfinite(len)) return;
    prgfield::ReaderError(SdSource{qc.sdfile, 0}.At(),
                          std::string(station) + " STATION " + name +
                              " HAS NO A-PRIORI POSITION (NO XYZ POSITION IN SINGLE DIFFERENCES FILE AND NO "
                              "APRIORI COORDINATE FILE ENTRY)!");
}

}  // namespace

void GetReceiverProperties(QuorelC& qc)
{
    const PhsDiffHeader& h = qc.sdh;
    const PhsDiffData& d = qc.sdd;
    const int B = PhsDiffHeader::BASE, R = PhsDiffHeader::ROVER;

    Verbose(qc, "::GetReceiverProperties(): RECEIVER POSITION PARAMETERS!!");
    ProgramSubSubTitle("GETTING BASE AND ROVER RECEIVER PROPERTIES:", 0);
    std::cout << "  MARKER NAME / MARKER NUMBER         : BASE - " << h.mname[B] << " / " << h.mnumber[B]
              << "     ROVER: " << h.mname[R] << " / " << h.mnumber[R] << std::endl;
    std::cout << "  GNSS antenna type                   : BASE - " << h.anttype[B] << "     ROVER: " << h.anttype[R]
              << std::endl;
    std::cout << "  GNSS receiver type                  : BASE - " << h.rectype[B] << "     ROVER: " << h.rectype[R]
              << std::endl;
    std::cout << std::endl;

    if (d.neph <= 0) prgfield::ReaderError(SdSource{qc.sdfile, 0}.At(), "NO EPOCHS IN SINGLE DIFFERENCES FILE!");

    // Data span.
    const mjd first = d.epoch(0), last = d.epoch(d.neph - 1);
    const long double span = last - first;
    unsigned short hh = 0, mi = 0;
    long double ss = 0;
    // Split the span as printed (1 decimal), so a span just below a full
    // minute reads as that minute and never shows 60 seconds.
    Sec2HMS(std::round(span * 10.0L) / 10.0L, hh, mi, ss);
    std::cout << std::fixed << "  GNSS observation data interval      : " << std::setw(3) << hh << ":" << std::setw(2)
              << mi << ":" << std::setw(4) << std::setprecision(1) << ss << "  [" << std::setprecision(1) << span
              << " s]" << std::endl;
    std::cout << "                First data epoch      : " << mjd2ymdhms(first) << "   [" << first << "]"
              << std::endl;
    std::cout << "                 Last data epoch      : " << mjd2ymdhms(last) << "   [" << last << "]"
              << std::endl;
    std::cout << std::endl;

    // Coordinate print settings for the rest of the run.
    flhns::Unit = flhns::DMSV;
    flhns::NDecFL = 5;
    flhns::WidthFL = 16;
    flhns::WidthH = 12;
    xyzns::Width = 16;

    Verbose(qc, "::GetReceiverProperties():         Setting a-priori coordinates!");
    if (qc.isAprCrd) {
        const mjd mid = d.epoch((d.neph - 1) / 2);
        qc.RecPos0_BASE = qc.acrd.GetCRD(h.mname[B], h.mnumber[B], mid);
        if (!qc.acrd.IsSite()) {
            ProgramWarning("Quorel",
                           "BASE SITE NAME NOT LISTED IN APRIORI COORDINATE FILE - USING VALUES FROM SINGLE "
                           "DIFFERENCES FILE!");
            qc.RecPos0_BASE = h.X0(B);
        }
        qc.RecPos0_ROVER = qc.acrd.GetCRD(h.mname[R], h.mnumber[R], mid);
        if (!qc.acrd.IsSite()) {
            ProgramWarning("Quorel",
                           "ROVER SITE NAME NOT LISTED IN APRIORI COORDINATE FILE - USING VALUES FROM SINGLE "
                           "DIFFERENCES FILE!");
            qc.RecPos0_ROVER = h.X0(R);
        }
    } else {
        qc.RecPos0_BASE = h.X0(B);
        qc.RecPos0_ROVER = h.X0(R);
    }
    TestMarker(qc, qc.RecPos0_BASE, "BASE", h.mname[B]);
    TestMarker(qc, qc.RecPos0_ROVER, "ROVER", h.mname[R]);

    qc.RecPosFC_BASE = qc.RecPos0_BASE;
    qc.RecPosFC_ROVER = qc.RecPos0_ROVER;
    qc.RecPos0G_BASE = xyz2flh(qc.RecPos0_BASE, qc.eGPS);
    qc.RecPos0G_ROVER = xyz2flh(qc.RecPos0_ROVER, qc.eGPS);
    PositionBlock(qc, "  A-priori station coordinates        :", qc.RecPos0_BASE, qc.RecPos0_ROVER, qc.RecPos0G_BASE,
                  qc.RecPos0G_ROVER);

    // Antenna reference points: marker plus the header's local eccentricity.
    Verbose(qc, "::GetReceiverProperties():         SINGLE DIFFERENCES eccentricity Delta H/E/N!");
    qc.RecPosEccLG_BASE = neu(0, 0, 0) + h.Dp(B);
    qc.RecPosEccLG_ROVER = neu(0, 0, 0) + h.Dp(R);
    qc.RecPosFC_BASE += lg2g(qc.RecPosEccLG_BASE, qc.RecPos0_BASE, qc.eGPS);
    qc.RecPosFC_ROVER += lg2g(qc.RecPosEccLG_ROVER, qc.RecPos0_ROVER, qc.eGPS);
    std::cout << "  S.D. header eccentricity [NEU]     :" << std::endl;
    DashRow();
    StationLine(h.mname[B], h.Dp(B), "   :");
    StationLine(h.mname[R], h.Dp(R), "   :");
    std::cout << std::endl;

    qc.RecPosFCG_BASE = xyz2flh(qc.RecPosFC_BASE, qc.eGPS);
    qc.RecPos0G_BASE = xyz2flh(qc.RecPos0_BASE, qc.eGPS);
    qc.RecPosFCG_ROVER = xyz2flh(qc.RecPosFC_ROVER, qc.eGPS);
    qc.RecPos0G_ROVER = xyz2flh(qc.RecPos0_ROVER, qc.eGPS);
    PositionBlock(qc, "  A-priori REF. POINT coordinates     :", qc.RecPosFC_BASE, qc.RecPosFC_ROVER,
                  qc.RecPosFCG_BASE, qc.RecPosFCG_ROVER);

    // A-priori baselines.
    qc.Delta_RecPos0 = qc.RecPos0_ROVER - qc.RecPos0_BASE;
    qc.Delta_RecPosEst = qc.Delta_RecPos0;
    qc.Delta_RecPosFC = qc.RecPosFC_ROVER - qc.RecPosFC_BASE;
    std::cout << "  A-priori BASELINE components        :" << std::endl;
    DashRow();
    std::cout << "        Physical stabilization        : " << qc.Delta_RecPos0 << std::endl;
    std::cout << "       Antenna reference point        : " << qc.Delta_RecPosFC << std::endl;
    std::cout << std::endl;
    std::cout << "  A-priori BASELINE length            :" << std::endl;
    DashRow();
    std::cout << std::fixed << std::setprecision(4);
    std::cout << "        Physical stabilization        : " << std::setw(16) << qc.Delta_RecPos0.GetLength() << " m"
              << std::endl;
    std::cout << "       Antenna reference point        : " << std::setw(16) << qc.Delta_RecPosFC.GetLength()
              << " m" << std::endl;
    std::cout << std::endl;

    // Unit vectors and distances of the markers for the solid Earth tide.
    Verbose(qc,
            "::GetReceiverProperties():         BASE/ROVER Receiver unit vector and magnitude - solid earth tide!");
    qc.RecPosUnit_BASE = qc.RecPos0_BASE.GetUnitVector(1);
    qc.RecMag_BASE = qc.RecPos0_BASE.GetLength();
    qc.RecPosUnit_ROVER = qc.RecPos0_ROVER.GetUnitVector(1);
    qc.RecMag_ROVER = qc.RecPos0_ROVER.GetLength();

    xyzns::Width = 16;
    xyzns::NDec = 10;
    std::cout << "  Solid Earth tide parameters         :" << std::endl;
    DashRow();
    std::cout << "         RECEIVER UNIT VECTOR         : " << std::endl;
    StationLine(h.mname[B], qc.RecPosUnit_BASE);
    StationLine(h.mname[R], qc.RecPosUnit_ROVER);
    std::cout << "         RECEIVER DISTANCE FROM ORIGIN: " << std::endl;
    std::cout << std::fixed << std::setprecision(1);
    std::cout << std::right << std::setw(35) << h.mname[B] << "   : " << std::setw(12) << qc.RecMag_BASE << " m "
              << std::endl;
    std::cout << std::right << std::setw(35) << h.mname[R] << "   : " << std::setw(12) << qc.RecMag_ROVER << " m "
              << std::endl;
    std::cout << std::endl << std::endl;
}
