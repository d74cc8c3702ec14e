#include "GNSS/gMF_VMF1.h"

#include <cmath>
#include <cstdio>

#include "GNSS/gMF_Chao.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {
const long double PI = 3.141592653589793;
}  // namespace

gMF_VMF1::gMF_VMF1()
    : npts(0), nval(0), ixH(-1), ixW(-1),
      bh(0.0029L), c0h(0.062L), c11h(0.0L), c10h(0.0L), phh(0.0L),
      adht(2.53e-5L), bdht(5.49e-3L), cdht(1.14e-3L),
      bw(0.00146L), cw(0.04391L)
{
    file[0] = '\0';
}

void gMF_VMF1::SetFile(const char* name)
{
    std::snprintf(file, sizeof file, "%s", name);
}

void gMF_VMF1::ReadFile()
{
    prgfield::ReadingFile reading("VMF1 SITE FILE", file);
    CheckData();
    vmf1ns::SizeTables(TableRefs());
    ReadData();
}

void gMF_VMF1::CheckData()
{
    vmf1ns::CountRecords(file, npts, nval);
}

void gMF_VMF1::ReadData()
{
    vmf1ns::ReadRecords(file, TableRefs());
}

vmf1ns::Tables gMF_VMF1::TableRefs()
{
    return {npts, nval, pt, label, ndata, first, line, ephs, data};
}

void gMF_VMF1::FindPoint(const char* name, long& h, long& w) const
{
    vmf1ns::SelectPoint(name, npts, pt, label, "ah", "AH", "aw", "AW", h, w);
}

void gMF_VMF1::SetPoint(const char* name)
{
    FindPoint(name, ixH, ixW);
    if (ixH == -1)
        vmf1ns::WarnOnceOf(warned, std::string("HYDROSTATIC COEFFICINETS A FOR POINT ") + name + " NOT IN FILE " + file);
    if (ixW == -1)
        vmf1ns::WarnOnceOf(warned, std::string("WETT COEFFICINETS A FOR POINT ") + name + " NOT IN FILE " + file);
}

long double gMF_VMF1::Interpolate(long double t, long iT) const
{
    return vmf1ns::Interpolate(t, iT, ndata, first, ephs, data);
}

void gMF_VMF1::GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E)
{
    const long double t = epoch.GetMJDDec();
    const long double ah = Interpolate(t, ixH);
    const long double aw = Interpolate(t, ixW);
    vmf1_ht(ah, aw, epoch, pos, E, td);
}

void gMF_VMF1::GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E,
                               long double ah, long double aw)
{
    vmf1_ht(ah, aw, epoch, pos, E, td);
}

void gMF_VMF1::vmf1_ht(long double ah, long double aw, const mjd& epoch, const flh& pos,
                       long double E, gTropDelay& td)
{
    const long double d = static_cast<long double>(epoch.GetMJDay()) - 44239.0L + 1.0L - 28.0L;
    const long double lat = pos.GetF();
    if (lat < 0.0L) {  // southern hemisphere: half a year later, larger terms
        phh = PI;
        c11h = 0.007L;
        c10h = 0.002L;
    } else {
        phh = 0.0L;
        c11h = 0.005L;
        c10h = 0.001L;
    }
    // Hydrostatic c coefficient (eq. 7).
    const long double ch =
        c0h + ((std::cos(2.0L * PI * d / 365.25L + phh) + 1.0L) * c11h / 2.0L + c10h) *
                  (1.0L - std::cos(lat));
    const long double s = std::sin(E);

    // Continued fraction (eq. 4) plus the height correction.
    td.mfdry = tropns::ContinuedFraction(ah, bh, ch, s) +
               (1.0L / s - tropns::ContinuedFraction(adht, bdht, cdht, s)) * pos.GetH() / 1000.0L;
    td.mfwet = tropns::ContinuedFraction(aw, bw, cw, s);
}
