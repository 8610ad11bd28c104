#pragma once

#include <span>
#include <string>
#include <string_view>

inline constexpr std::string_view kProductName = "Lumarix RAW to BMP";
inline constexpr int kVersionNumber = 280;
// Names the settings sub-folder, the help document and the update data file.
inline constexpr std::string_view kShortName = "kivota";

// The default watermark text, also the second line of the console banner.
inline constexpr const char kDefaultWatermarkText[] = "Copyright \u00A9 Lumarix Software";

// 280 gives "2.8", 281 gives "2.8.1", 300 gives "3.0".
std::string FormatVersion(int number);

// "Lumarix RAW to BMP 2.8": the main window's title and the single-instance lock's name.
std::string ProductTitle();

// The first word of the product name, "Lumarix": the settings parent folder.
std::string MakerWord();

// What this product offers: one input group and one output format. Every offer to the user goes
// through these lists; the format catalogue knows more formats than they enable.
std::span<const std::string_view> EnabledInputGroups();
std::span<const std::string_view> EnabledOutputFormats();

// True when `extension` is an entry of EnabledOutputFormats (case-sensitive).
bool IsOutputFormat(std::string_view extension);
