#include "matrix/MError.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>

namespace MError {

namespace {

const char* const kStars = "************************************************************";

void Head(const char* label, const char* text) {
    std::cout << "\n" << kStars << "\n" << label << "\n\n\t" << text;
}

[[noreturn]] void ErrorEnd() {
    std::cout << kStars << "\n" << "Exiting program..." << "\n\n";
    std::cout.flush();
    std::exit(1);
}

}  // namespace

void Error(const char* text, long i, long r) {
    Head("MATRIX::ERROR:", text);
    std::cout << std::setw(5) << i << " -> [" << std::setw(5) << 0 << ","
              << std::setw(5) << r << "]\n\n";
    ErrorEnd();
}

void Error(const char* text, long r1, long c1, long r2, long c2) {
    Head("MATRIX::ERROR:", text);
    std::cout << "  [" << std::setw(5) << r1 << "," << std::setw(5) << c1 << "] -> ["
              << std::setw(5) << r2 << "," << std::setw(5) << c2 << "]\n\n";
    ErrorEnd();
}

void invError(const char* text, int r, int c) {
    Head("MATRIX::ERROR:", text);
    std::cout << " [" << std::setw(5) << r << "," << std::setw(5) << c << "]\n\n";
    ErrorEnd();
}

void invError(const char* text, long double value, int j) {
    Head("MATRIX::ERROR:", text);
    std::cout << std::setw(10) << value << " 10**-15 " << std::setw(5) << j << "\n\n";
    ErrorEnd();
}

void subnormError(const char* text, long n, int r, int c) {
    Head("MATRIX::ERROR:", text);
    std::cout << " [" << std::setw(5) << r << "," << std::setw(5) << c << "] -> n = " << n
              << "\n\n";
    ErrorEnd();
}

void UError(const char* text, long n) {
    Head("MATRIX::ERROR:", text);
    std::cout << " [" << std::setw(5) << n << "]\n\n";
    ErrorEnd();
}

void qrgivError(const char* text) {
    Head("MATRIX::ERROR:", text);
    std::cout << "\n\n";
    ErrorEnd();
}

void invWarning(const char* text, long double value, int j) {
    Head("MATRIX::WARNING:", text);
    std::cout << std::setw(10) << value << " 10**-15 " << std::setw(5) << j << "\n\n";
    std::cout << kStars << "\n";
}

void normWarning(const char* text) {
    Head("MATRIX::WARNING:", text);
    std::cout << "\n\n" << kStars << "\n" << "Continuing program..." << "\n\n";
}

}  // namespace MError
