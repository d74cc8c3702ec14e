// Small helpers of the matrix library.
#pragma once

// Exchanges the values of a and b.
template <class T>
inline void SWAP(T& a, T& b) {
    T t = a;
    a = b;
    b = t;
}

// Keeps a template argument out of deduction, so that I(n, 1) and I(n, 1.0)
// both give the long double default and subnorm(x, n, 2) takes an int exponent.
template <class T>
struct matrixNoDeduce {
    typedef T type;
};
