/*
 * Builds the bytes that precede the pixel rows of an uncompressed BMP from a PixelLayout, then
 * writes a whole file from them. BmpHeaders lays out the file header, the information header and,
 * for 8 bits only, a grey palette. WriteBmp streams those headers and then ByteCount bytes from
 * the caller's pixels through one ReplacingFile.
 */
#include "engine/bmp_writer.h"

#include "platform/files.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Little-endian, low byte first; Put32 writes its low half and then its high half, so 1078 (0x436)
// becomes 36 04 00 00.
void Put16(std::string& bytes, uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

}  // namespace

std::string BmpHeaders(const PixelLayout& layout) {
    const uint32_t paletteEntries = layout.bitsPerPixel == 8 ? 256 : 0;
    // For 8 bits this is 14 + 40 + 4 × 256 = 1078; other depths have no palette, so 54.
    const auto pixelOffset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * paletteEntries);
    std::string bytes;
    bytes.reserve(pixelOffset);
    bytes += "BM";
    Put32(bytes, pixelOffset + static_cast<uint32_t>(layout.ByteCount()));
    Put32(bytes, 0);
    Put32(bytes, pixelOffset);

    Put32(bytes, kInfoHeaderSize);
    Put32(bytes, static_cast<uint32_t>(layout.width));
    Put32(bytes, static_cast<uint32_t>(layout.height));
    Put16(bytes, 1);
    Put16(bytes, static_cast<uint32_t>(layout.bitsPerPixel));
    Put32(bytes, 0);  // BI_RGB
    Put32(bytes, 0);  // FreeImage leaves the image size out
    Put32(bytes, layout.dotsPerMeterX);
    Put32(bytes, layout.dotsPerMeterY);
    Put32(bytes, paletteEntries);
    Put32(bytes, paletteEntries);

    for (uint32_t i = 0; i < paletteEntries; ++i) {
        // Entry i gets blue, green and red all equal to i, with a zero fourth byte: 128 gives
        // 0x808080.
        Put32(bytes, i * 0x010101);
    }
    return bytes;
}

bool WriteBmp(const std::string& path, const PixelLayout& layout, const uint8_t* pixels) {
    ReplacingFile output;
    // Each step runs only if the one before succeeded, and `pixels` must hold ByteCount bytes.
    return output.Create(path) && output.Write(BmpHeaders(layout)) &&
           output.Write({reinterpret_cast<const char*>(pixels), layout.ByteCount()}) &&
           output.Commit(ReplacingFile::Flush::No);
}
