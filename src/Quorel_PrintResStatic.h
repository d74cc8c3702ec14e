// Binary residual file of the static solution.
//
// Layout (little-endian throughout, no padding):
//   nsat (int16, low 16 bits of the count), sat[nsat] (int16 each);
//   then per epoch with at least one residual an epoch block of
//   20 + 41 n bytes: mjday (uint32), second (extended), n (int32) and n
//   residual records of 41 bytes: sat (int16), type (int16), residual,
//   elevation, azimuth (extended each) and excluded (uint8).
// extended: the 80-bit x87 value (64-bit significand with its explicit
// integer bit, then sign and 15-bit biased exponent) in 10 bytes, followed by
// 2 zero bytes. The image is built arithmetically, not copied from memory.
// Type codes: 0 C1, 1 P1, 2 P2 (C7 for Galileo), 3 P3 from C1 and P2,
// 4 P3 from P1 and P2, 5 L3, 6 L1, 7 L2 (L7 for Galileo).
#pragma once

#include <cstddef>
#include <cstdint>

class QuorelC;

// Sizes of the stored items [bytes].
constexpr std::size_t RES_EXTSIZE = 12;
constexpr std::size_t RES_RECSIZE = 41;
constexpr std::size_t RES_EPOCHHEADSIZE = 20;

// The 12-byte image of v described above. Zero keeps its sign, infinities
// and NaN get the exponent 0x7FFF (NaN as the quiet NaN), values below the
// smallest normal number are stored as denormals (exponent field 0).
void PackExtended(long double v, unsigned char out[RES_EXTSIZE]);

// Little-endian images of the integer fields.
void PackInt16(std::int16_t v, unsigned char out[2]);
void PackUInt32(std::uint32_t v, unsigned char out[4]);
void PackInt32(std::int32_t v, unsigned char out[4]);

// One residual record (out holds RES_RECSIZE bytes). elevation and azimuth
// in degrees, residual in metres.
void PackResidual(short sat, short type, long double residual, long double elevation,
                  long double azimuth, bool excluded, unsigned char out[RES_RECSIZE]);

// With static estimation (ifEstSta) and a residual file named (isresfile):
// writes the stored misclosures of every observation that the static
// solution used (for the values of its last iteration the residuals of its
// final estimates), excluded ones flagged, into resfile.
// Call after the static solution and its residual test. A file that can't be
// opened or written ends the run with an error frame naming it.
void PrintResStatic(QuorelC& qc);
