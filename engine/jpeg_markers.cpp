#include "engine/jpeg_markers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
// Exif types run from 1 to 12; FreeImage stops reading a directory at a larger one.
constexpr uint16_t kLastExifType = 12;

using Bytes = std::span<const uint8_t>;

uint16_t Read16(Bytes b, size_t at, bool bigEndian) {
    return bigEndian ? static_cast<uint16_t>(b[at] << 8 | b[at + 1])
                     : static_cast<uint16_t>(b[at + 1] << 8 | b[at]);
}

uint32_t Read32(Bytes b, size_t at, bool bigEndian) {
    const uint32_t high = Read16(b, at + (bigEndian ? 0 : 2), bigEndian);
    const uint32_t low = Read16(b, at + (bigEndian ? 2 : 0), bigEndian);
    return high << 16 | low;
}

bool StartsWith(Bytes b, std::string_view text) {
    return b.size() >= text.size() && std::memcmp(b.data(), text.data(), text.size()) == 0;
}

// libjpeg takes the density from an APP0 segment of at least 14 bytes that begins "JFIF\0";
// FreeImage turns dots per inch or per centimetre into dots per metre and keeps its default for
// the other units.
void ReadJfif(Bytes data, JpegMarkerFacts& facts) {
    if (data.size() < 14 || !StartsWith(data, std::string_view("JFIF\0", 5))) {
        return;
    }
    const unsigned unit = data[7];
    const unsigned x = Read16(data, 8, true);
    const unsigned y = Read16(data, 10, true);
    if (unit == 1) {
        facts.dotsPerMeterX = static_cast<unsigned>(static_cast<float>(x) / 0.0254 + 0.5);
        facts.dotsPerMeterY = static_cast<unsigned>(static_cast<float>(y) / 0.0254 + 0.5);
    } else if (unit == 2) {
        facts.dotsPerMeterX = x * 100;
        facts.dotsPerMeterY = y * 100;
    }
}

// The Orientation entries of the first directory (IFD0) of an Exif block, read as FreeImage reads
// them: a later entry replaces an earlier one, a directory that does not fit is skipped, and an
// entry of an unknown type ends the directory. False when FreeImage's reading may differ.
bool ReadExif(Bytes data, JpegMarkerFacts& facts) {
    constexpr std::string_view kSignature("Exif\0\0", 6);
    if (data.size() < kSignature.size()) {
        // FreeImage compares six bytes whatever the segment's length.
        return std::memcmp(data.data(), kSignature.data(), data.size()) != 0;
    }
    if (!StartsWith(data, kSignature)) {
        return true;
    }
    const Bytes tiff = data.subspan(kSignature.size());
    if (tiff.size() < 8) {
        return false;
    }
    bool bigEndian = false;
    if (StartsWith(tiff, std::string_view("II*\0", 4))) {
        bigEndian = false;
    } else if (StartsWith(tiff, std::string_view("MM\0*", 4))) {
        bigEndian = true;
    } else {
        return true;
    }
    const size_t first = Read32(tiff, 4, bigEndian);
    if (first > tiff.size()) {
        return true;
    }
    if (first + 2 > tiff.size()) {
        return false;
    }
    const size_t entries = Read16(tiff, first, bigEndian);
    if (first + 12 * entries > tiff.size()) {
        return true;
    }
    if (first + 2 + 12 * entries > tiff.size()) {
        return false;
    }
    for (size_t e = 0; e < entries; ++e) {
        const size_t entry = first + 2 + 12 * e;
        const uint16_t tag = Read16(tiff, entry, bigEndian);
        const uint16_t type = Read16(tiff, entry + 2, bigEndian);
        if (type > kLastExifType) {
            break;
        }
        if (tag != kOrientationTag) {
            continue;
        }
        if (type != kShortType || Read32(tiff, entry + 4, bigEndian) != 1) {
            return false;
        }
        facts.orientation = Read16(tiff, entry + 8, bigEndian);
    }
    return true;
}

// True when an APP0 or APP1 marker follows the first scan. libjpeg reads such markers before
// FreeImage looks at them only in multi-scan files; in entropy-coded data 0xFF is followed by 0
// or a restart marker, so the byte pair cannot occur there.
bool HasAppMarkerAfter(Bytes jpeg, size_t from) {
    const uint8_t* end = jpeg.data() + jpeg.size();
    for (const uint8_t* at = jpeg.data() + std::min(from, jpeg.size()); at + 1 < end; ++at) {
        at = static_cast<const uint8_t*>(std::memchr(at, 0xFF, static_cast<size_t>(end - 1 - at)));
        if (!at) {
            return false;
        }
        if (at[1] == kApp0 || at[1] == kApp1) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<JpegMarkerFacts> ReadJpegMarkers(Bytes jpeg) {
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != kSoi) {
        return std::nullopt;
    }
    JpegMarkerFacts facts;
    size_t at = 2;
    while (true) {
        if (at >= jpeg.size() || jpeg[at] != 0xFF) {
            return std::nullopt;
        }
        while (at < jpeg.size() && jpeg[at] == 0xFF) {
            ++at;
        }
        if (at >= jpeg.size()) {
            return std::nullopt;
        }
        const uint8_t marker = jpeg[at++];
        if (marker == kSos) {
            break;
        }
        // Markers without a length (a second SOI, restarts, TEM) or an early end are left to the
        // library.
        if (marker == 0 || marker == kSoi || marker == kEoi || marker == 0x01 ||
            (marker >= 0xD0 && marker <= 0xD7)) {
            return std::nullopt;
        }
        if (at + 2 > jpeg.size()) {
            return std::nullopt;
        }
        const size_t length = Read16(jpeg, at, true);
        if (length < 2 || at + length > jpeg.size()) {
            return std::nullopt;
        }
        const Bytes data = jpeg.subspan(at + 2, length - 2);
        if (marker == kApp0) {
            ReadJfif(data, facts);
        } else if (marker == kApp1 && !ReadExif(data, facts)) {
            return std::nullopt;
        }
        at += length;
    }
    if (HasAppMarkerAfter(jpeg, at)) {
        return std::nullopt;
    }
    return facts;
}
