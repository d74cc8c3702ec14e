// Vector norms.
#pragma once

#include <cmath>

#include "matrix/matrix.h"

namespace normns {
const short NORM1 = 0;     // sum of magnitudes
const short NORM2 = 1;     // Euclidean norm
const short NORMP = 2;     // p-norm
const short INF = 1000;    // largest magnitude; -INF: smallest magnitude
extern short norm;         // norm type of subnorm, NORM2 at start
}  // namespace normns

// Norm of the first nr elements (storage order) of the vector x, of the type
// normns::norm; p is the exponent of NORMP. An unknown norm type is replaced
// by NORM2 for the rest of the run (with a warning frame); a matrix that is
// neither one row nor one column gives 0 (with a warning frame). An empty x
// and an nr beyond its length end the process with a MATRIX::ERROR frame.
// With nr <= 0 the result is 0 for every norm type.
template <class T>
T subnorm(const matrix<T>& x, long nr, typename matrixNoDeduce<T>::type p = 2) {
    using std::fabs;
    using std::pow;
    using std::sqrt;
    if (x.NRow() == 0 && x.NCol() == 0)
        MError::invError("Function:   subnorm\nMatrix/Vector is not defined: ", x.NRow(), x.NCol());
    if (nr > x.Length())
        MError::subnormError(
            "Function:   subnorm\nNumber of elements for subnorm greater than vector size: ", nr,
            x.NRow(), x.NCol());
    const short t = normns::norm;
    if (t != normns::NORM1 && t != normns::NORM2 && t != normns::NORMP && t != normns::INF &&
        t != -normns::INF) {
        MError::normWarning("Function:   norm\nNORM type is not properly set - Using default NORM2!");
        normns::norm = normns::NORM2;
    }
    if (x.NRow() != 1 && x.NCol() != 1) {
        MError::normWarning("Function:   norm\nMatrix norm is not evaluated!");
        return T(0);
    }
    if (nr <= 0) return T(0);

    const short type = normns::norm;
    T sum = (type == normns::INF || type == -normns::INF) ? T(fabs(x(0))) : T(0);
    for (long k = 0; k < nr; ++k) {
        const T a = fabs(x(k));
        switch (type) {
            case normns::NORM1: sum += a; break;
            case normns::NORM2: sum += x(k) * x(k); break;
            case normns::NORMP: sum += pow(a, p); break;
            case normns::INF: if (a > sum) sum = a; break;
            default: if (a < sum) sum = a; break;  // -INF
        }
    }
    if (type == normns::NORM2) return sqrt(sum);
    if (type == normns::NORMP) return pow(sum, T(1) / p);
    return sum;
}
