#pragma once
// Included before every file of the browser build. The browser toolchain's C++ library has
// <charconv> for whole numbers only; these add the float overloads the game uses, with the same
// results as a full library: from_chars reads the longest decimal number at the start (no leading
// space or '+'), and to_chars writes the shortest text that reads back to the same float, fixed
// or scientific, whichever is shorter. They are written in namespace laneway_web, and placed in
// std only in the browser build (the native tests compare them with the full library's).
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace laneway_web {

using std::chars_format;
using std::errc;
using std::from_chars_result;
using std::to_chars_result;

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    char buffer[64];
    const size_t length = static_cast<size_t>(last - first);
    if (length == 0 || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    if (length >= sizeof buffer) return {first, errc::invalid_argument};
    std::memcpy(buffer, first, length);
    buffer[length] = '\0';
    if (buffer[0] == '0' && (buffer[1] == 'x' || buffer[1] == 'X')) {  // hex needs chars_format::hex
        value = 0;
        return {first + 1, errc()};
    }
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    // Subnormal results set ERANGE too, but they are read exactly.
    if (errno == ERANGE && (parsed == 0.f || std::isinf(parsed)))
        return {first + (end - buffer), errc::result_out_of_range};
    value = parsed;
    return {first + (end - buffer), errc()};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    char text[64];
    if (std::isnan(value) || std::isinf(value)) {
        std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "",
                      std::isnan(value) ? "nan" : "inf");
    } else {
        // The fewest significant digits that read back exactly.
        char sci[32];
        int digits = 1;
        for (; digits < 9; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (std::strtof(sci, nullptr) == value) break;
        }
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        // sci is [-]d[.ddd]e[+-]XX: split into sign, digit string and exponent.
        const char* p = sci;
        const bool negative = *p == '-';
        if (negative) ++p;
        char mantissa[16];
        int count = 0;
        for (; *p && *p != 'e'; ++p) {
            if (*p != '.') mantissa[count++] = *p;
        }
        mantissa[count] = '\0';
        const int exponent = std::atoi(p + 1);
        // Scientific as to_chars writes it: d[.ddd]e±XX (two exponent digits at least).
        char scientific[48];
        int n = std::snprintf(scientific, sizeof scientific, "%s%c", negative ? "-" : "", mantissa[0]);
        if (count > 1) n += std::snprintf(scientific + n, sizeof scientific - n, ".%s", mantissa + 1);
        std::snprintf(scientific + n, sizeof scientific - n, "e%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        // Fixed: the digits with the point placed by the exponent.
        char fixed[64];
        int f = 0;
        if (negative) fixed[f++] = '-';
        if (exponent < 0) {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = 0; i < -exponent - 1; ++i) fixed[f++] = '0';
            for (int i = 0; i < count; ++i) fixed[f++] = mantissa[i];
        } else {
            for (int i = 0; i <= exponent || i < count; ++i) {
                if (i == exponent + 1) fixed[f++] = '.';
                fixed[f++] = i < count ? mantissa[i] : '0';
            }
        }
        fixed[f] = '\0';
        // A whole number wider than its shortest digits is written out exactly, not padded with zeros.
        if (exponent + 1 > count) std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value));
        const bool useFixed = std::strlen(fixed) <= std::strlen(scientific);
        std::snprintf(text, sizeof text, "%s", useFixed ? fixed : scientific);
    }
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, errc()};
}

}  // namespace laneway_web

#ifdef __EMSCRIPTEN__
namespace std {
using laneway_web::from_chars;
using laneway_web::to_chars;
}  // namespace std
#endif
#endif
