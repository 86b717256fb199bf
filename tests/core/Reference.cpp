// SPDX-License-Identifier: MIT
#include "Reference.h"

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tolvarix::reference {
namespace {

// Counts the leading bit, so each MPFR operation stored in an Extended rounds once, just as one
// x87 operation at full precision does.
constexpr mpfr_prec_t kExtendedPrecision = 64;

// An MPFR number with the extended format's precision and exponent range (subnormals included).
class Extended {
 public:
  // mpfr_init2 leaves the number as NaN, so it must be set before it is read. Copying is deleted
  // because two owners would clear the same memory.
  Extended() { mpfr_init2(value_, kExtendedPrecision); }
  ~Extended() { mpfr_clear(value_); }
  Extended(const Extended&) = delete;
  Extended& operator=(const Extended&) = delete;
  mpfr_ptr Get() { return value_; }

 private:
  mpfr_t value_;
};

// Runs `operation` (which rounds to nearest into `result`) under the extended exponent range and
// brings the result into that range with its subnormals. Returns true when it overflowed.
template <typename Operation>
bool RoundToExtended(mpfr_ptr result, Operation operation) {
  // The exponent range is MPFR state shared with later calls, so it is put back before returning.
  const mpfr_exp_t saved_min = mpfr_get_emin();
  const mpfr_exp_t saved_max = mpfr_get_emax();
  mpfr_set_emin(-16444);  // 2^-16445, the smallest extended subnormal, is 0.5 * 2^-16444
  mpfr_set_emax(16384);
  mpfr_clear_flags();
  int ternary = operation();
  // The ternary value says on which side of the exact result the first rounding fell.
  // mpfr_subnormalize uses it to avoid rounding a subnormal twice.
  ternary = mpfr_check_range(result, ternary, MPFR_RNDN);
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  const bool overflow = mpfr_overflow_p() != 0;
  mpfr_set_emin(saved_min);
  mpfr_set_emax(saved_max);
  return overflow;
}

// The product starts from an exact power up to 10^15 and takes the larger factors in ascending
// order. Each multiplication rounds, so another order could change the last bit. For n = 37 it is
// 10^5 times the rounded 10^32. n must be from 0 to 8191.
void SetPow10(mpfr_ptr out, int n) {
  mpfr_set_ui(out, 1, MPFR_RNDN);
  mpfr_mul_ui(out, out, static_cast<unsigned long>(std::pow(10.0, n % 16)), MPFR_RNDN);
  Extended factor;
  for (int bit = 4; bit <= 12; ++bit) {
    if (((n >> bit) & 1) == 0) continue;
    mpfr_ui_pow_ui(factor.Get(), 10, 1UL << bit, MPFR_RNDN);  // nearest to 10^(2^bit)
    mpfr_mul(out, out, factor.Get(), MPFR_RNDN);
  }
}

// The bits of a positive normal number of 64-bit precision in the extended format.
ExtendedBits ToExtendedBits(mpfr_ptr x) {
  mpz_t significand;
  mpz_init(significand);
  const mpfr_exp_t exponent = mpfr_get_z_2exp(significand, x);
  const auto bits = static_cast<std::uint64_t>(mpz_get_ui(significand));
  mpz_clear(significand);
  // The significand is a 64-bit integer, so its leading bit weighs 2^63. For 1 the exponent is
  // -63, which gives 16383.
  return {bits, static_cast<std::uint16_t>(exponent + 63 + 16383)};
}

// Magnitudes below 2^-1074 become a signed zero, even 1.5 * 2^-1075, which is nearer to 2^-1074.
// From 2^1023 up to 2^1024 the value is truncated, so it cannot round up to infinity. Others round
// to nearest.
double NarrowDouble(mpfr_ptr x) {
  Extended magnitude;
  mpfr_abs(magnitude.Get(), x, MPFR_RNDN);
  if (mpfr_cmp_si_2exp(magnitude.Get(), 1, -1074) < 0) return mpfr_signbit(x) ? -0.0 : 0.0;
  if (mpfr_cmp_si_2exp(magnitude.Get(), 1, 1023) >= 0 &&
      mpfr_cmp_si_2exp(magnitude.Get(), 1, 1024) < 0) {
    return mpfr_get_d(x, MPFR_RNDZ);
  }
  return mpfr_get_d(x, MPFR_RNDN);
}

// Follows the rules of NarrowDouble at the limits of single. It must be given the extended value,
// as going through double would add a rounding.
float NarrowSingle(mpfr_ptr x) {
  Extended magnitude;
  mpfr_abs(magnitude.Get(), x, MPFR_RNDN);
  if (mpfr_cmp_si_2exp(magnitude.Get(), 1, -149) < 0) return mpfr_signbit(x) ? -0.0f : 0.0f;
  if (mpfr_cmp_si_2exp(magnitude.Get(), 1, 127) >= 0 &&
      mpfr_cmp_si_2exp(magnitude.Get(), 1, 128) < 0) {
    return mpfr_get_flt(x, MPFR_RNDZ);
  }
  return mpfr_get_flt(x, MPFR_RNDN);
}

}  // namespace

ExtendedBits Pow10(int n) {
  Extended power;
  SetPow10(power.Get(), n);
  return ToExtendedBits(power.Get());
}

std::optional<ReadValue> Read(std::uint64_t mantissa, int decimal_exponent, bool negative) {
  Extended m, power, value;
  mpfr_set_uj(m.Get(), mantissa, MPFR_RNDN);
  SetPow10(power.Get(), decimal_exponent < 0 ? -decimal_exponent : decimal_exponent);
  const bool overflow = RoundToExtended(value.Get(), [&] {
    // A negative exponent divides by the positive power, because a rounded 10^-n would bring in
    // another error.
    return decimal_exponent >= 0 ? mpfr_mul(value.Get(), m.Get(), power.Get(), MPFR_RNDN)
                                 : mpfr_div(value.Get(), m.Get(), power.Get(), MPFR_RNDN);
  });
  if (overflow) return std::nullopt;
  if (negative) mpfr_neg(value.Get(), value.Get(), MPFR_RNDN);
  return ReadValue{NarrowDouble(value.Get()), NarrowSingle(value.Get())};
}

double Scale(double value, double factor) {
  Extended a, b, product;
  mpfr_set_d(a.Get(), value, MPFR_RNDN);
  mpfr_set_d(b.Get(), factor, MPFR_RNDN);
  RoundToExtended(product.Get(),
                  [&] { return mpfr_mul(product.Get(), a.Get(), b.Get(), MPFR_RNDN); });
  // Plain rounding to nearest, without the truncation and cut to zero of NarrowDouble.
  return mpfr_get_d(product.Get(), MPFR_RNDN);
}

float SingleOperation(float first, char op, float second) {
  mpfr_t a, b, result;
  mpfr_inits2(24, a, b, result, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_flt(a, first, MPFR_RNDN);
  mpfr_set_flt(b, second, MPFR_RNDN);
  const mpfr_exp_t saved_min = mpfr_get_emin();
  const mpfr_exp_t saved_max = mpfr_get_emax();
  // Set after the operands are loaded.
  mpfr_set_emin(-148);  // 2^-149, the smallest single subnormal, is 0.5 * 2^-148
  mpfr_set_emax(128);
  int ternary = 0;
  switch (op) {
    case '+':
      ternary = mpfr_add(result, a, b, MPFR_RNDN);
      break;
    case '-':
      ternary = mpfr_sub(result, a, b, MPFR_RNDN);
      break;
    case '*':
      ternary = mpfr_mul(result, a, b, MPFR_RNDN);
      break;
    default:
      ternary = mpfr_div(result, a, b, MPFR_RNDN);
      break;
  }
  mpfr_subnormalize(result, ternary, MPFR_RNDN);
  const float value = mpfr_get_flt(result, MPFR_RNDN);
  mpfr_set_emin(saved_min);
  mpfr_set_emax(saved_max);
  mpfr_clears(a, b, result, static_cast<mpfr_ptr>(nullptr));
  return value;
}

// k is the count of digits before the decimal point and n the count of digits kept. The value must
// be finite, since mpfr_get_exp means nothing for infinity or NaN.
std::string Write(double value) {
  std::string text = std::signbit(value) ? "-" : "";
  Extended a, x, power, bound;
  mpfr_set_d(a.Get(), std::fabs(value), MPFR_RNDN);
  std::string digits;
  long k = 1;
  if (value != 0) {
    // a = 2^E * (1 + f); t = the seven bits after the leading one.
    const long binary_exponent = mpfr_get_exp(a.Get()) - 1;
    Extended fraction;
    mpfr_mul_2si(fraction.Get(), a.Get(), -binary_exponent, MPFR_RNDN);
    mpfr_sub_ui(fraction.Get(), fraction.Get(), 1, MPFR_RNDN);
    mpfr_mul_ui(fraction.Get(), fraction.Get(), 128, MPFR_RNDN);
    const long top_bits = mpfr_get_si(fraction.Get(), MPFR_RNDD);
    // 19728 / 65536 is about log10(2), and the next line rounds up. For 25.4 the exponent is 4 and
    // the top bits are 75, so 90462 / 65536 gives k = 2.
    const long numerator = 19728 * binary_exponent + 154 * top_bits;
    k = numerator >= 0 ? (numerator + 65535) / 65536 : -((-numerator) / 65536);
    long n = k + 6;
    if (n >= 0) {
      if (n > 19) n = 19;
      if (n >= k) {
        SetPow10(power.Get(), static_cast<int>(n - k));
        mpfr_mul(x.Get(), a.Get(), power.Get(), MPFR_RNDN);
      } else {
        SetPow10(power.Get(), static_cast<int>(k - n));
        mpfr_div(x.Get(), a.Get(), power.Get(), MPFR_RNDN);
      }
      SetPow10(bound.Get(), static_cast<int>(n));
      if (mpfr_cmp(x.Get(), bound.Get()) > 0) {
        // k and n move together, so the scale 10^(n - k) is unchanged and x stays valid.
        ++k, ++n;
      } else {
        if (n >= 1) {
          SetPow10(bound.Get(), static_cast<int>(n - 1));
        } else {
          mpfr_set_ui(bound.Get(), 1, MPFR_RNDN);
          SetPow10(power.Get(), 1);
          mpfr_div(bound.Get(), bound.Get(), power.Get(), MPFR_RNDN);
        }
        if (mpfr_cmp(x.Get(), bound.Get()) < 0) --k, --n;
      }
      // The correction above can take n from 0 to -1, and then no digit is left and the text is
      // zero.
      if (n >= 0) {
        mpfr_rint(x.Get(), x.Get(), MPFR_RNDN);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%ju", mpfr_get_uj(x.Get(), MPFR_RNDN));
        const std::string rounded = buffer;
        if (n == 0) {
          // One digit place is left, the sixth decimal: 6e-7 scales to 0.6 and becomes 0.000001,
          // while 4e-7 becomes zero.
          if (rounded == "1") digits = "1", ++k;
        } else if (rounded.size() > static_cast<std::size_t>(n)) {
          // Rounding carried into a new digit: 0.9999996 scales to 999999.6 and becomes 1000000,
          // one digit more than n = 6. Exact powers of ten such as 1 also come here.
          digits = "1" + std::string(static_cast<std::size_t>(n), '0'), ++k;
        } else {
          digits = rounded;
        }
      }
    }
  }
  if (digits.empty()) digits = "0000000", k = 1;
  // Six decimals are wanted but at most 40 digits in all, so 1e35, with k = 35, keeps five. Zeros
  // fill the places beyond the rounded digits.
  const std::size_t total = static_cast<std::size_t>(std::min(k + 6, 40L));
  if (digits.size() < total) digits.append(total - digits.size(), '0');
  if (k > 40) {
    char exponent[24];
    std::snprintf(exponent, sizeof exponent, "%02ld", k - 1);
    text += digits.substr(0, 1) + "." + digits.substr(1) + "e+" + exponent;
  } else if (k <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
  } else {
    text += digits.substr(0, static_cast<std::size_t>(k));
    if (digits.size() > static_cast<std::size_t>(k))
      text += "." + digits.substr(static_cast<std::size_t>(k));
  }
  return text;
}

}  // namespace tolvarix::reference
