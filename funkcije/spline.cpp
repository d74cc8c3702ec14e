#include "funkcije/spline.h"

#include <limits>

long double Qfun(long double u1, long double x1, long double u2, long double x2)
{
    return (u1 / (x1 * x1) - u2 / (x2 * x2)) / (1.0L / x1 - 1.0L / x2);
}

void spline(const matrix<long double>& X, const matrix<long double>& U,
            matrix<long double>& S)
{
    const long n = X.Length();
    S.Resize(static_cast<int>(n), 1, 0.0L);
    if (n < 4) return;

    // End slopes from the parabolas through the first and the last three knots.
    const long double q1 = Qfun(U(1) - U(0), X(1) - X(0), U(2) - U(0), X(2) - X(0));
    const long double qn = Qfun(U(n - 2) - U(n - 1), X(n - 2) - X(n - 1),
                                U(n - 3) - U(n - 1), X(n - 3) - X(n - 1));

    // Right-hand side of the tridiagonal system for the second derivatives:
    // slope conditions at the ends, continuity of the first derivative inside.
    S(0) = 6.0L * ((U(1) - U(0)) / (X(1) - X(0)) - q1);
    for (long i = 1; i <= n - 2; ++i) {
        const long double h0 = X(i) - X(i - 1);
        const long double h1 = X(i + 1) - X(i);
        S(i) = 6.0L * (U(i - 1) / h0 - U(i) * (1.0L / h0 + 1.0L / h1) + U(i + 1) / h1);
    }
    S(n - 1) = 6.0L * (qn + (U(n - 2) - U(n - 1)) / (X(n - 1) - X(n - 2)));

    // Forward elimination; A holds the reduced diagonal.
    matrix<long double> A(static_cast<int>(n), 1, 0.0L);
    A(0) = 2.0L * (X(1) - X(0));
    A(1) = 1.5L * (X(1) - X(0)) + 2.0L * (X(2) - X(1));
    S(1) = S(1) - 0.5L * S(0);
    for (long i = 2; i <= n - 2; ++i) {
        const long double c = (X(i) - X(i - 1)) / A(i - 1);
        A(i) = 2.0L * (X(i + 1) - X(i - 1)) - c * (X(i) - X(i - 1));
        S(i) = S(i) - c * S(i - 1);
    }
    const long double c = (X(n - 1) - X(n - 2)) / A(n - 2);
    A(n - 1) = (2.0L - c) * (X(n - 1) - X(n - 2));
    S(n - 1) = S(n - 1) - c * S(n - 2);

    // Back substitution.
    S(n - 1) = S(n - 1) / A(n - 1);
    for (long i = n - 2; i >= 0; --i)
        S(i) = (S(i) - (X(i + 1) - X(i)) * S(i + 1)) / A(i);
}

long double Evaluate(const matrix<long double>& X, const matrix<long double>& U,
                     long double y, const matrix<long double>& S)
{
    const long n = X.Length();
    if (y <= X(0)) return U(0);
    if (y >= X(n - 1)) return U(n - 1);
    for (long i = 1; i < n; ++i) {
        if (X(i - 1) < y && y <= X(i)) {
            const long double d = X(i) - X(i - 1);
            const long double b = X(i) - y;
            const long double g = y - X(i - 1);
            return b * (U(i - 1) / d - d * S(i - 1) / 6.0L)
                 + (b * b * b * S(i - 1) + g * g * g * S(i)) / (6.0L * d)
                 + g * (U(i) / d - d * S(i) / 6.0L);
        }
    }
    return std::numeric_limits<long double>::quiet_NaN();
}
