/*
 * Converts between RRGGBB colour texts and 0xAABBGGRR values, and rounds floats half away from
 * zero. Both text readers go through HexColorToRgba.
 */
#include "engine/colour.h"

#include <cmath>
#include <limits>

namespace {

// Stops at the first non-hex character and keeps the digits read so far, so "A5" gives 165 and
// "1Z" gives 1.
uint32_t HexPair(std::string_view pair) {
    uint32_t value = 0;
    for (char c : pair) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

uint32_t HexColorToRgb(std::string_view text) {
    return HexColorToRgba(text, 0);
}

std::string RgbToHexColor(uint32_t colour) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t part : {RedOf(colour), GreenOf(colour), BlueOf(colour)}) {
        // High nibble first, so 0xA5 becomes "A5".
        text += kDigits[part >> 4];
        text += kDigits[part & 0xF];
    }
    return text;
}

uint32_t HexColorToRgba(std::string_view text, uint8_t alpha) {
    const uint32_t a = static_cast<uint32_t>(alpha) << 24;
    if (text.size() != 6) {
        return a;
    }
    // Red lands in the lowest byte: "FF8000" with alpha 255 gives 0xFF0080FF.
    return HexPair(text.substr(0, 2)) | HexPair(text.substr(2, 2)) << 8 | HexPair(text.substr(4, 2)) << 16 |
           a;
}

int RoundHalfAway(float x) {
    // Done in double so that adding 0.5 is exact: in float, 0.49999997 + 0.5 rounds up to 1. NaN
    // input stays NaN and yields 0.
    const double rounded =
        x > 0 ? std::floor(static_cast<double>(x) + 0.5) : std::ceil(static_cast<double>(x) - 0.5);
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}
