/*
 * Wraps 64-bit arithmetic into the 32-bit results callers store: MulDiv guards a zero divisor and
 * the range around MulDiv64, and roundHalfEven runs roundHalfEven64, then saturate32.
 */
#include "arith.h"

#include <cmath>
#include <limits>

namespace platform {

int MulDiv(int a, int b, int c)
{
    // Checked first because MulDiv64 divides by the divisor's magnitude.
    if (c == 0)
        return -1;
    const std::int64_t q = MulDiv64(a, b, c);
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(q);
}

std::int64_t MulDiv64(int a, int b, int c)
{
    // Two int factors always fit 64 bits, so the product cannot overflow.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Round half away from zero: add half the divisor in the direction of
    // the true quotient's sign before the truncating division.
    const std::int64_t absC = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t absP = product < 0 ? -product : product;
    // For 7 * 1 / 2 this gives (7 + 1) / 2 = 4; for -7 * 1 / 2 the same 4 is negated to -4.
    const std::int64_t q = (absP + absC / 2) / absC;
    return negative ? -q : q;
}

std::int64_t roundHalfEven64(long double value)
{
    if (std::isnan(value))
        return 0;
    constexpr long double lo = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    const long double r = std::nearbyint(value);
    // Clamped before the cast, which is only defined for values in range.
    if (r <= lo)
        return std::numeric_limits<std::int64_t>::min();
    if (r >= hi)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

int saturate32(std::int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int roundHalfEven(long double value)
{
    return saturate32(roundHalfEven64(value));
}

} // namespace platform
