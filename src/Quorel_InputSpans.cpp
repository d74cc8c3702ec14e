// Time spans of the precise products, the day of the IONEX maps and the
// stations and spans of the VMF1 site file.
#include "src/Quorel_InputSpans.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GNSS/WarnText.h"
#include "src/Quorel.h"

namespace {

// Number of observation epochs held, with their time terms.
long ObservationEpochs(const QuorelC& qc)
{
    const PhsDiffData& d = qc.sdd;
    return std::min<long>({d.neph, d.epoch.Length(), d.dtR_B.Length(), d.clkErB.Length(), d.clkErR.Length()});
}

// "<first> TO <last>" of the first n epochs (n > 0).
std::string SpanText(const matrix<mjd>& epochs, long n)
{
    return EpochText(epochs(0)) + " TO " + EpochText(epochs(n - 1));
}

// Ends the run when product (GNSSpEph or GNSSpClk, read) serves none of the
// observation epochs: serves(i) tells whether it serves epoch i. kind and
// path name the product.
template <class Product, class ServesEpoch>
void RequireCoverage(const QuorelC& qc, const Product& product, ServesEpoch serves, const char* kind,
                     const char* path)
{
    const long n = ObservationEpochs(qc);
    if (n <= 0 || product.GetNEpoch() <= 0) return;
    for (long i = 0; i < n; ++i)
        if (serves(i)) return;
    ProgramError("Quorel", std::string(kind) + " " + path + " DOES NOT COVER THE OBSERVATIONS [FILE " +
                               SpanText(product.epoch, product.GetNEpoch()) + ", OBSERVATIONS " +
                               SpanText(qc.sdd.epoch, n) + "]!");
}

// A series of the VMF1 site file that the run evaluates, at both stations.
struct SiteSeries {
    const char* what;                 // the series in messages
    const char* file;                 // the site file
    const matrix<long>* ndata;        // values per record
    const matrix<long>* first;        // row of each record's first value in ephs
    const matrix<long double>* ephs;  // epochs of all records [MJD with fraction]
    long ix[2];                       // record of the base's and the rover's series, -1 none
};

// The hydrostatic series of object v (gTM_VMF1 or gMF_VMF1) at both
// stations, and the wet one when wet.
template <class Vmf1>
void AddSeries(std::vector<SiteSeries>& out, const QuorelC& qc, const Vmf1& v, const char* hWhat,
               const char* wWhat, bool wet)
{
    long h[2], w[2];
    for (int c = 0; c < 2; ++c) v.FindPoint(qc.sdh.mname[c], h[c], w[c]);
    out.push_back({hWhat, v.file, &v.ndata, &v.first, &v.ephs, {h[0], h[1]}});
    if (wet) out.push_back({wWhat, v.file, &v.ndata, &v.first, &v.ephs, {w[0], w[1]}});
}

std::vector<SiteSeries> EvaluatedSiteSeries(const QuorelC& qc)
{
    std::vector<SiteSeries> series;
    if (!qc.isTrpModel) return series;
    const gTropModel& m = qc.trpmodel;
    // With -ti the wet zenith delay is estimated, not modelled; the wet
    // mapping function still maps it.
    if (m.TropM == gTMns::VMF1TM)
        AddSeries(series, qc, m.tVmf1, "ZENITH HYDROSTATIC DELAYS (zh)", "ZENITH WET DELAYS (zw)", !qc.ifEstTropo);
    if (m.MappF == gTMns::VMF1)
        AddSeries(series, qc, m.mVmf1, "HYDROSTATIC COEFFICIENTS (ah)", "WET COEFFICIENTS (aw)", true);
    return series;
}

// Epoch of a series value given as MJD with fraction of day.
mjd SeriesEpoch(long double e)
{
    mjd t;
    t = e;
    return t;
}

// First of the first n observation epochs that lies more than spacing
// [d] before first or after last [MJD with fraction]; -1 when none.
long FirstEpochOutside(const QuorelC& qc, long n, long double first, long double last, long double spacing)
{
    const long double tol = 1.0L / 86400.0L;  // one second, in days
    for (long i = 0; i < n; ++i) {
        const long double t = qc.sdd.epoch(i).GetMJDDec();
        if (t < first - spacing - tol || t > last + spacing + tol) return i;
    }
    return -1;
}

}  // namespace

void CheckVmf1Stations(QuorelC& qc)
{
    const std::vector<SiteSeries> series = EvaluatedSiteSeries(qc);
    for (int c = 0; c < 2; ++c) {
        std::vector<const SiteSeries*> missing;
        for (const SiteSeries& s : series)
            if (s.ix[c] < 0 && s.ix[1 - c] >= 0) missing.push_back(&s);
        if (missing.empty()) continue;
        std::string what;
        for (std::size_t k = 0; k < missing.size(); ++k)
            what += (k == 0 ? "" : k + 1 == missing.size() ? " AND " : ", ") + std::string(missing[k]->what);
        ProgramError("Quorel", what + " FOR POINT " + qc.sdh.mname[c] + " NOT IN VMF1 SITE FILE " +
                                   missing[0]->file + ", WHICH GIVES THEM FOR POINT " + qc.sdh.mname[1 - c] +
                                   ": A SERIES OF ONE STATION ALONE WOULD ENTER THE SINGLE DIFFERENCES WHOLE - GIVE "
                                   "EACH SERIES FOR BOTH STATIONS OR NEITHER!");
    }
}

void WarnVmf1Spans(QuorelC& qc)
{
    const long n = ObservationEpochs(qc);
    if (n <= 0) return;
    WarnOnce warned;  // two stations of one name are one point
    for (const SiteSeries& s : EvaluatedSiteSeries(qc)) {
        for (int c = 0; c < 2; ++c) {
            const long ix = s.ix[c];
            if (ix < 0 || !warned.First(std::string(s.what) + " " + qc.sdh.mname[c])) continue;
            const long m = (*s.ndata)(ix), k = (*s.first)(ix);
            const long double first = (*s.ephs)(k), last = (*s.ephs)(k + m - 1);
            const long off = FirstEpochOutside(qc, n, first, last, m > 1 ? (last - first) / (m - 1) : 0.0L);
            if (off < 0) continue;
            ProgramWarning("Quorel", std::string(s.what) + " FOR POINT " + qc.sdh.mname[c] + " IN VMF1 SITE FILE " +
                                         s.file + " SPAN " + EpochText(SeriesEpoch(first)) + " TO " +
                                         EpochText(SeriesEpoch(last)) +
                                         ": EPOCHS MORE THAN ITS SPACING OUTSIDE IT TAKE ITS END VALUE!" +
                                         WarnAt(qc.sdd.epoch(off)));
        }
    }
}

long FirstEpochOffDay(const matrix<mjd>& epochs, long n, unsigned int day)
{
    for (long i = 0; i < n; ++i)
        if (epochs(i).GetMJDay() != day) return i;
    return -1;
}

void CheckPreciseCoverage(QuorelC& qc)
{
    if (!qc.isPEph) return;
    // Orbits: an epoch needs both receivers' light-time computations, which
    // the file admits or refuses by their first transmission epochs.
    const auto orbit = [&qc](long i) {
        return qc.pephM.ServesReception(qc.sdd.BaseReception(i)) && qc.pephM.ServesReception(qc.sdd.RoverReception(i));
    };
    RequireCoverage(qc, qc.pephM, orbit, "PRECISE ORBIT FILE", qc.sp3file);
    // The clock file serves only with precise orbits, at the epochs whose
    // orbits are served: the estimation asks it for a clock only then, and
    // decides by the observation epoch, for both receivers.
    const auto clock = [&qc, &orbit](long i) { return qc.pclkM.Serves(qc.sdd.epoch(i)) && orbit(i); };
    if (qc.isPclk) RequireCoverage(qc, qc.pclkM, clock, "PRECISE CLOCK FILE", qc.pclkfile);
}

void WarnIonexDay(QuorelC& qc)
{
    if (!qc.isIonx || qc.ionxd.EPH.Length() <= 0) return;
    // The maps are taken by the seconds of the day from the first map's day on.
    const unsigned int day = qc.ionxd.EPH(0).GetMJDay();
    const long off = FirstEpochOffDay(qc.sdd.epoch, ObservationEpochs(qc), day);
    if (off < 0) return;
    ProgramWarning("Quorel", std::string("IONEX FILE ") + qc.ionxfile + " HOLDS MAPS OF " +
                                 EpochText(mjd(day, 0.0L)).substr(0, 10) +
                                 ", NOT OF THE OBSERVATION DAY: THEY ARE USED BY THE TIME OF DAY!" +
                                 WarnAt(qc.sdd.epoch(off)));
}
