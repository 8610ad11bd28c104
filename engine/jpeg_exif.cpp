#include "engine/jpeg_exif.h"

#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view kExifStart = "\xFF\xE1";
constexpr std::string_view kExifSignature{"Exif\0\0", 6};
constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;
// Thumbnails within thumbnails are followed this deep; deeper ones are not trusted.
constexpr int kDeepestThumbnail = 4;

// The TIFF data of an EXIF segment, read in its byte order.
class Tiff {
  public:
    Tiff(std::string_view data, bool bigEndian) : m_data(data), m_bigEndian(bigEndian) {}

    size_t Size() const { return m_data.size(); }
    bool Holds(uint64_t offset, uint64_t length) const { return offset + length <= m_data.size(); }
    uint32_t Read(size_t offset, int bytes) const {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const auto byte = static_cast<unsigned char>(m_data[offset + static_cast<size_t>(i)]);
            value |= static_cast<uint32_t>(byte) << (8 * (m_bigEndian ? bytes - 1 - i : i));
        }
        return value;
    }
    std::string_view Slice(size_t offset, size_t length) const { return m_data.substr(offset, length); }

  private:
    std::string_view m_data;
    bool m_bigEndian;
};

bool IsSoundJpeg(std::string_view jpeg, int depth);

// The thumbnail directory as the library reads it: entries up to the first that reaches the end
// of the data, the last offset and length tags winning. True when the thumbnail it describes,
// if any, lies inside the data and is itself sound.
bool IsSoundThumbnail(const Tiff& tiff, uint32_t directory, int depth) {
    if (!tiff.Holds(directory, 2)) {
        return false;
    }
    uint32_t offset = 0;
    uint32_t length = 0;
    const uint32_t entries = tiff.Read(directory, 2);
    for (uint32_t e = 0; e < entries; ++e) {
        const uint64_t entry = directory + 2 + 12 * uint64_t{e};
        if (entry + 12 >= tiff.Size()) {
            return true;  // the library stops reading the directory here
        }
        const uint32_t tag = tiff.Read(entry, 2);
        if (tag == kThumbnailOffsetTag) {
            offset = tiff.Read(entry + 8, 4);
        } else if (tag == kThumbnailLengthTag) {
            length = tiff.Read(entry + 8, 4);
        }
    }
    if (offset == 0 || length == 0) {
        return true;
    }
    // The library tests offset + length in 32 bits; a sum that wraps would pass its test.
    if (!tiff.Holds(offset, length)) {
        return static_cast<uint32_t>(offset + length) > tiff.Size();
    }
    return IsSoundJpeg(tiff.Slice(offset, length), depth + 1);
}

// An EXIF segment's data after its signature.
bool IsSoundExif(std::string_view data, int depth) {
    // Too short for a TIFF header: the library would read past it.
    if (data.size() < 8) {
        return false;
    }
    bool bigEndian = false;
    if (data.starts_with(std::string_view("II*\0", 4))) {
        bigEndian = false;
    } else if (data.starts_with(std::string_view("MM\0*", 4))) {
        bigEndian = true;
    } else {
        return true;
    }
    const Tiff tiff(data, bigEndian);
    const uint32_t first = tiff.Read(4, 4);
    if (first > tiff.Size()) {
        return true;  // refused by the library
    }
    if (!tiff.Holds(first, 2)) {
        return false;
    }
    // The directory: its entry count, its entries and the offset of the next (thumbnail) one.
    const uint64_t entries = tiff.Read(first, 2);
    const uint64_t nextAt = first + 2 + 12 * entries;
    if (!tiff.Holds(nextAt, 4)) {
        return false;
    }
    const uint32_t next = tiff.Read(static_cast<size_t>(nextAt), 4);
    return next == 0 || next >= tiff.Size() || IsSoundThumbnail(tiff, next, depth);
}

// Every place `jpeg` holds the start of an EXIF segment ("FF E1", length, "Exif\0\0"), wherever
// a decoder might meet it; none past the end.
template <typename Visit>
bool ForEachExifSegment(std::string_view jpeg, Visit visit) {
    for (size_t at = jpeg.find(kExifStart); at != std::string_view::npos;
         at = jpeg.find(kExifStart, at + 1)) {
        if (jpeg.size() - at < 4 + kExifSignature.size() ||
            jpeg.substr(at + 4, kExifSignature.size()) != kExifSignature) {
            continue;
        }
        const size_t length =
            static_cast<unsigned char>(jpeg[at + 2]) * 256u + static_cast<unsigned char>(jpeg[at + 3]);
        if (!visit(at, length)) {
            return false;
        }
    }
    return true;
}

bool IsSoundJpeg(std::string_view jpeg, int depth) {
    if (depth > kDeepestThumbnail) {
        return false;
    }
    return ForEachExifSegment(jpeg, [&](size_t at, size_t length) {
        // The length counts its own two bytes. A segment too short for its signature, or cut off
        // by the end of the data (the decoder fills the missing bytes with its own), is not sound.
        const size_t dataStart = at + 4 + kExifSignature.size();
        if (length < 2 + kExifSignature.size() || at + 2 + length > jpeg.size()) {
            return false;
        }
        return IsSoundExif(jpeg.substr(dataStart, at + 2 + length - dataStart), depth);
    });
}

}  // namespace

bool HasSoundExif(std::string_view jpeg) {
    return IsSoundJpeg(jpeg, 0);
}

void DropExif(std::string& jpeg) {
    ForEachExifSegment(jpeg, [&](size_t at, size_t) {
        jpeg[at + 1] = '\xEF';
        return true;
    });
}
