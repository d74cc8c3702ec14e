// Time spans of the precise products and the day of the IONEX maps.
#include "src/Quorel_InputSpans.h"

#include <algorithm>
#include <string>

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

}  // namespace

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
