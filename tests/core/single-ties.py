#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The quotients M / 10^d (M below 10^19, 1 <= d <= 27) whose single ScanOperation narrows from
# an estimate of the 64-bit significand (QuotientToSingle in core/ReadGeneral.cpp), where the
# estimate alone would round to another single than the quotient rounded to extended and then to
# single. Exact integer arithmetic throughout; the estimate is formed as the core forms it.
#
#   single-ties.py            every quotient within half a unit above a tie between two singles
#                             whose lower one is even; prints how many the estimate gets wrong by
#                             the estimate's offset k (its 40 low bits less 0x7FFFFFFFFE), and
#                             fails if any needs k >= 4 (a few minutes)
#   single-ties.py --examples D   a few such texts with D decimals for every k that occurs, the
#                             ties with an odd lower single (k = 1) included
#
# Not part of the test run: the table of ScanOperationTest pins the texts it finds.
import sys

MASK64 = (1 << 64) - 1
LIMIT = 10**19


def ceil_div(a, b):
    return -(-a // b)


def reciprocal(d):
    power = 5**d
    bits = 0
    while bits < 63 and (2 << bits) <= power:
        bits += 1
    return ceil_div(1 << (64 + bits), power), d + bits


RECIPROCALS = {d: reciprocal(d) for d in range(1, 28)}


def estimated(m, d):
    """The single's bits from the estimate, and the estimate's offset k."""
    shift = 64 - (m | 1).bit_length()
    r, w = RECIPROCALS[d]
    product = ((m << shift) & MASK64) * r
    high, low = product >> 64, product & MASK64
    top = high >> 63
    significand = high if top else ((high << 1) & MASK64) | (low >> 63)
    offset = (significand - 0x7FFFFFFFFE) & ((1 << 40) - 1)
    exponent = 62 - shift - w + top + 127 - 1
    return (exponent << 23) + (significand >> 40) + ((significand >> 39) & 1), offset


def round_even(num, den):
    q, r = divmod(num, den)
    return q + (2 * r > den or (2 * r == den and q & 1))


def binade(m, den):
    """e with 2^e <= m / den < 2^(e + 1)."""
    e = m.bit_length() - den.bit_length()
    while (m << max(-e, 0)) < (den << max(e, 0)):
        e -= 1
    while (m << max(-e - 1, 0)) >= (den << max(e + 1, 0)):
        e += 1
    return e


def twice_rounded(m, d):
    """The single's bits of m / 10^d rounded to extended and then to single."""
    den = 10**d
    e = binade(m, den)
    k = 63 - e
    r = round_even(m << k, den) if k >= 0 else round_even(m, den << -k)
    if r == 1 << 64:
        r >>= 1
        e += 1
    s = round_even(r, 1 << 40)
    if s == 1 << 24:
        s >>= 1
        e += 1
    return ((e + 127) << 23) + s - (1 << 23)


def near_ties(d, odd, above):
    """Every M whose quotient's exact significand S lies in (T, T + 1/2] (above) or [T - 1/2, T)
    for a tie T between two singles, the lower one odd or even."""
    den = 10**d
    modulus = (1 << 41) * den
    tie = ((1 << 39) + (odd << 40)) * den  # T * 10^d modulo 2^41 * 10^d
    for e in range(-95, 61):
        k = 63 - e
        low = max(1, (1 << e) * den if e >= 0 else ceil_div(den, 1 << -e))
        high = min(LIMIT - 1, (1 << (e + 1)) * den - 1 if e >= -1 else (den - 1) >> (-e - 1))
        if low > high:
            continue
        # S * 10^d = M * 2^k: its residue modulo 2^41 * 10^d must lie by the tie's.
        g = 1 << min(k, 41 + d)
        c, n = (1 << k) // g, modulus // g
        if above:
            first, last = tie // g + 1, (2 * tie + den) // (2 * g)
        else:
            first, last = ceil_div(2 * tie - den, 2 * g), (tie - 1) // g
        if first > last:
            continue
        inverse = pow(c, -1, n)
        for u in range(first, last + 1):
            m0 = (u * inverse) % n
            yield from range(low + (m0 - low) % n, high + 1, n)


def text(m, d):
    digits = str(m).rjust(d + 1, "0")
    return digits[:-d] + "." + digits[-d:]


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--examples":
        d = int(sys.argv[2])
        seen = {}
        for odd, above in ((0, True), (1, False)):
            for m in near_ties(d, odd, above):
                bits, offset = estimated(m, d)
                right = twice_rounded(m, d)
                if bits != right and seen.get(offset, 0) < 3:
                    seen[offset] = seen.get(offset, 0) + 1
                    print(f"k={offset} {text(m, d)} 0x{right:08X} (the estimate: 0x{bits:08X})")
                if sum(seen.values()) >= 9:
                    break
        return 0
    if len(sys.argv) != 1:
        print(__doc__ if __doc__ else "usage: single-ties.py [--examples D]", file=sys.stderr)
        return 2
    wrong = {}
    for d in range(1, 28):
        for m in near_ties(d, 0, True):
            bits, offset = estimated(m, d)
            if bits != twice_rounded(m, d):
                wrong[offset] = wrong.get(offset, 0) + 1
    print("the estimate wrong, by its offset k:", dict(sorted(wrong.items())))
    beyond = sum(count for offset, count in wrong.items() if offset >= 4)
    print("quotients that need k >= 4:", beyond)
    return 1 if beyond else 0


if __name__ == "__main__":
    sys.exit(main())
