// Error and warning frames of the matrix library.
//
// Every frame is written to the standard output. An error frame ends the
// process with exit code 1; a warning frame returns to the caller. Frame
// layout: an empty line, 60 '*', "MATRIX::ERROR:" (or "MATRIX::WARNING:"),
// an empty line, a tab, the message text (which carries its own line break
// between the operation line and the description), the numbers of the frame
// and the ending. Numbers are right-aligned in the widths given below; reals
// use the current number format of the standard output.
#pragma once

namespace MError {

// Index form: " i -> [0, r]" (i, 0 and r in width 5); r is the upper end of
// the valid range.
[[noreturn]] void Error(const char* text, long i, long r);

// Dimension form: "  [r1, c1] -> [r2, c2]" (each in width 5).
[[noreturn]] void Error(const char* text, long r1, long c1, long r2, long c2);

// Shape form: " [r, c]" (each in width 5).
[[noreturn]] void invError(const char* text, int r, int c);

// Real-value form: value in width 10, " 10**-15 ", j in width 5.
[[noreturn]] void invError(const char* text, long double value, int j);

// Vector length form: " [r, c] -> n = n".
[[noreturn]] void subnormError(const char* text, long n, int r, int c);

// One number: " [n]" (n in width 5).
[[noreturn]] void UError(const char* text, long n);

// Message only.
[[noreturn]] void qrgivError(const char* text);

// Warning with a real value and an index (same numbers as the real-value
// invError); ends with the asterisk line and returns.
void invWarning(const char* text, long double value, int j);

// Warning with the message only; ends with "Continuing program..." and returns.
void normWarning(const char* text);

}  // namespace MError
