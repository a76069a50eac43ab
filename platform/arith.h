#pragma once

// Integer arithmetic that several stored values and geometry rules depend on
// and Qt does not offer: MulDiv, and rounding halves to the even neighbour.

#include <cstdint>

namespace platform {

// a * b / c with a 64-bit intermediate, halves rounded away from zero;
// -1 when c is 0 or the result does not fit 32 bits.
int MulDiv(int a, int b, int c);
// The same quotient in 64 bits, whatever its size; c must not be 0.
std::int64_t MulDiv64(int a, int b, int c);

// Nearest integer, halves to the even neighbour (the current rounding mode
// is the default one). Values beyond the 32-bit range saturate.
int roundHalfEven(long double value);
std::int64_t roundHalfEven64(long double value);

// Clamps a 64-bit value into the 32-bit range.
int saturate32(std::int64_t value);

} // namespace platform
