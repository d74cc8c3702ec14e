// Diagonal matrix.
#pragma once

#include "matrix/matrix.h"

// n x n matrix with value on the diagonal and 0 elsewhere; n is not tested.
template <class T = long double>
matrix<T> I(int n, typename matrixNoDeduce<T>::type value = 1) {
    matrix<T> d(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) d(i, j) = (i == j) ? value : T(0);
    return d;
}
