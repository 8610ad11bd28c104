/*
 * Derives the display title, the maker word and version text from the product constants, and
 * exposes the fixed lists of enabled input groups and output formats.
 */
#include "app/product.h"

#include <algorithm>

namespace {

constexpr std::string_view kEnabledInputGroups[] = {"raw"};
constexpr std::string_view kEnabledOutputFormats[] = {"bmp"};

}  // namespace

// Trace for 281: "281" becomes "2.81" after the first insert and "2.8.1" after the second. For
// 280, the result is "2.8.0", and the trailing '0' cuts it back to three characters, "2.8".
std::string FormatVersion(int number) {
    std::string text = std::to_string(number);
    const size_t digits = text.size();
    if (digits >= 1) {
        text.insert(1, ".");
    }
    if (digits >= 2) {
        text.insert(3, ".");
    }
    if (!text.empty() && text.back() == '0') {
        text.resize(3);
    }
    return text;
}

std::string ProductTitle() {
    return std::string(kProductName) + " " + FormatVersion(kVersionNumber);
}

std::string MakerWord() {
    // When the name has no blank, find gives npos and the whole name is returned.
    return std::string(kProductName.substr(0, kProductName.find(' ')));
}

std::span<const std::string_view> EnabledInputGroups() {
    return kEnabledInputGroups;
}

std::span<const std::string_view> EnabledOutputFormats() {
    return kEnabledOutputFormats;
}

bool IsOutputFormat(std::string_view extension) {
    // The comparison is exact, so "BMP" is not matched by "bmp".
    return std::ranges::find(kEnabledOutputFormats, extension) != std::end(kEnabledOutputFormats);
}
