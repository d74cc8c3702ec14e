#include "GNSS/gMF_Chao.h"

#include <cmath>

namespace tropns {

long double ContinuedFraction(long double a, long double b, long double c, long double s)
{
    return (1.0L + a / (1.0L + b / (1.0L + c))) / (s + a / (s + b / (s + c)));
}

}  // namespace tropns

void gMF_Chao::GetMappFunction(gTropDelay& td, long double E) const
{
    const long double s = std::sin(E);
    const long double t = std::tan(E);
    td.mfdry = 1.0L / (s + 0.00143L / (t + 0.0445L));
    td.mfwet = 1.0L / (s + 0.00035L / (t + 0.0017L));
}
