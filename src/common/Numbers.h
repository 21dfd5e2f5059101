// Numbers.h: conversions between numbers, whole numbers and texts, shared by every subsystem.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// nearest(v): v to the nearest integer, halves to the even neighbour. NaN gives 0 and values
// beyond the int32 range are clamped, so that no conversion is undefined.
int32_t Nearest(double v);

// The default number-to-text form: "." as separator, a leading blank when not negative,
// a minus sign otherwise; whole numbers without decimals, others with up to 15 significant
// digits and no trailing zeros (NumberText(2.5) == " 2.5", NumberText(-3) == "-3").
std::string NumberText(double v);
std::string NumberText(int64_t v);
inline std::string NumberText(int32_t v) { return NumberText(int64_t(v)); }

// The fixed-point form: exactly `decimals` decimals, halves away from zero, no leading blank
// for a positive number (FixedText(1.5, 2) == "1.50").
std::string FixedText(double v, int decimals);

// v rounded to `decimals` places, written as a plain decimal without leading blank, exponent
// or trailing zeros after the point (RoundedText(100.0 / 3, 2) == "33.33", 25.0 → "25").
std::string RoundedText(double v, int decimals);

// Leading and trailing blanks removed.
std::string Trim(const std::string& text);

// The number a text starts with (leading blanks skipped, "." as separator, optional sign and
// exponent); `found` tells whether there was one. 0 when none.
double LeadingNumber(const std::string& text, bool* found = nullptr);

// The bits of a double as == sees them: one zero (0.0 and -0.0 alike); a NaN keeps its bits.
// For hashing doubles that are compared with ==.
inline uint64_t EqualityBits(double v) {
    if (v == 0) v = 0.0;
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
// Folds v into the hash h (the usual golden-ratio combination).
inline uint64_t HashCombine(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
