/*
 * Chooses dictionary bucket counts: the first table prime that is large enough, a trial-division
 * search beyond the table, and a capped doubling for growth.
 */
#include "game/foundation/nrbf/HashSize.h"

#include <array>
#include <limits>

namespace CommonUI::Nrbf {

namespace {

constexpr std::array<std::int32_t, 72> kPrimes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369,
};

// The largest array length the runtime grows a dictionary to.
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
// Beyond the table the runtime skips primes p with (p - 1) divisible by this.
constexpr std::int32_t kHashPrime = 101;

bool IsPrime(std::int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // Even candidates are gone by now, so odd divisors suffice. The 64-bit divisor keeps its
    // square from overflowing for candidates near the int32 limit.
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}

} // namespace

// Prime(8) gives 11, and zero or a negative min gives 3.
std::int32_t HashSize::Prime(std::int32_t min) {
    for (const std::int32_t prime : kPrimes)
        if (prime >= min) return prime;
    // Setting the low bit starts at min or min + 1, so 7199370 starts at 7199371. Candidates stay
    // odd, so the last step lands exactly on the int32 maximum and ends the loop without overflow.
    for (std::int32_t candidate = min | 1; candidate < std::numeric_limits<std::int32_t>::max();
         candidate += 2)
        if (IsPrime(candidate) && (candidate - 1) % kHashPrime != 0) return candidate;
    return min;
}

std::int32_t HashSize::Expanded(std::int32_t count) {
    // Doubled in 64 bits so that a large count cannot overflow: 3 gives 6 and then 7, while
    // 1200000000 gives 2400000000 and takes the cap below.
    const std::int64_t wanted = 2 * static_cast<std::int64_t>(count);
    if (wanted > kMaxPrimeArrayLength && kMaxPrimeArrayLength > count) return kMaxPrimeArrayLength;
    return Prime(static_cast<std::int32_t>(wanted));
}

} // namespace CommonUI::Nrbf
