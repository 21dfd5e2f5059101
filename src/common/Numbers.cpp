#include "common/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

int32_t Nearest(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(std::nearbyint(v));   // the default rounding mode sends halves to even
}

static std::string TrimZeros(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string NumberText(double v) {
    if (std::isnan(v)) return " NaN";
    if (std::isinf(v)) return v > 0 ? " Inf" : "-Inf";
    if (v == 0) v = 0;   // no "-0"
    char buffer[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.15g", v);
        // %g writes an exponent only for very large or small values; keep it as it is then.
        std::string s = buffer;
        if (s.find('e') == std::string::npos) s = TrimZeros(s);
        std::snprintf(buffer, sizeof buffer, "%s", s.c_str());
    }
    std::string s = buffer;
    return v < 0 ? s : " " + s;
}

std::string NumberText(int64_t v) {
    std::string s = std::to_string(v);
    return v < 0 ? s : " " + s;
}

std::string FixedText(double v, int decimals) {
    if (!std::isfinite(v)) return Trim(NumberText(v));
    // Round half away from zero on the decimal value, as a fixed-point formatter does.
    const double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    if (r == 0) r = 0;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, r);
    return buffer;
}

std::string RoundedText(double v, int decimals) {
    const std::string fixed = FixedText(v, decimals);
    return std::isfinite(v) ? TrimZeros(fixed) : fixed;
}

std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

double LeadingNumber(const std::string& text, bool* found) {
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    double v = std::strtod(s, &end);   // the C locale: "." is the separator
    // strtod also reads "inf", "nan" and hexadecimal: only plain decimal numbers count here.
    bool ok = end != s;
    for (const char* c = s; ok && c < end; ++c) {
        if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '+' || *c == 'e' ||
              *c == 'E'))
            ok = false;
    }
    if (found) *found = ok;
    return ok ? v : 0.0;
}
