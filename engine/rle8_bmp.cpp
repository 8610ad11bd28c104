/*
 * Takes the library's encoding of an image and, when it is a BMP with a 40-byte information header
 * and RLE8 compression, walks the RLE8 codes from the pixel offset onward to zero the pad byte of
 * each odd-length absolute run, then writes the file size and the image size into the headers. The
 * sizes are written only after the walk succeeds, so a file whose codes do not end exactly at the
 * end-of-bitmap code is refused as a whole. WriteRle8Bmp checks for 8 bits, encodes with the RLE
 * flag and hands the bytes to a replacing file.
 */
#include "engine/rle8_bmp.h"

#include "platform/files.h"

namespace {

// The two-byte codes that begin with 0; a first byte above 0 is a run of that many pixels.
constexpr uint8_t kEscape = 0;
// After the escape byte, 0 ends a line, 1 ends the bitmap and 2 starts a delta; any larger second
// byte is the pixel count of an absolute run.
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;
constexpr uint8_t kDelta = 2;

// Offsets of the header fields the encoding is checked by or completed in.
constexpr size_t kFileSizeAt = 2;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kInfoHeaderSizeAt = 14;
constexpr size_t kCompressionAt = 30;
constexpr size_t kImageSizeAt = 34;
constexpr size_t kInfoHeaderEnd = 54;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRle8 = 1;

// Nothing is bounds-checked here: callers must hold at least `at + 4` bytes.
uint32_t ReadLittleEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PutLittleEndian32(std::span<uint8_t> bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i) & 0xFF);
    }
}

bool IsRle8Bmp(std::span<const uint8_t> file) {
    // The size test comes first, so the reads at 14 and 30 only happen once all 54 header bytes
    // are known to exist.
    return file.size() >= kInfoHeaderEnd && file[0] == 'B' && file[1] == 'M' &&
           ReadLittleEndian32(file, kInfoHeaderSizeAt) == kInfoHeaderSize &&
           ReadLittleEndian32(file, kCompressionAt) == kBiRle8;
}

// Clears the padding of an RLE8 file and gives its headers the sizes of what it holds.
bool CompleteRle8Bmp(std::span<uint8_t> file) {
    // IsRle8Bmp has already passed, so the 54 header bytes are present.
    const uint32_t pixelOffset = ReadLittleEndian32(file, kPixelOffsetAt);
    // An offset equal to the file size gives empty RLE data, which ClearRle8Padding refuses.
    if (pixelOffset < kInfoHeaderEnd || pixelOffset > file.size() ||
        !ClearRle8Padding(file.subspan(pixelOffset))) {
        return false;
    }
    PutLittleEndian32(file, kFileSizeAt, static_cast<uint32_t>(file.size()));
    PutLittleEndian32(file, kImageSizeAt, static_cast<uint32_t>(file.size() - pixelOffset));
    return true;
}

}  // namespace

bool ClearRle8Padding(std::span<uint8_t> data) {
    size_t at = 0;
    // The codes come two bytes at a time; running out of data without an end-of-bitmap code, or
    // with one byte left over, gives false.
    while (data.size() - at >= 2) {
        const uint8_t count = data[at];
        const uint8_t code = data[at + 1];
        at += 2;
        // An encoded run (a count above 0) and an end of line are two bytes only, with nothing
        // further to skip.
        if (count != kEscape || code == kEndOfLine) {
            continue;
        }
        if (code == kEndOfBitmap) {
            // The end-of-bitmap code must take the last two bytes; any trailing bytes make the
            // data not whole.
            return at == data.size();
        }
        // A delta's two offsets, or an absolute run of `code` pixels padded to an even length.
        const size_t length = code == kDelta ? 2 : code + (code & 1);
        // Example: code 5 gives a length of 6 with the pad at the sixth byte, code 4 gives 4 with
        // no pad, and a delta always gives 2.
        if (data.size() - at < length) {
            return false;
        }
        at += length;
        if (code != kDelta && (code & 1) != 0) {
            // The last byte of the padded length is the pad, and only odd absolute runs have one.
            data[at - 1] = 0;
        }
    }
    return false;
}

std::optional<std::string> EncodeWithLibrary(const Bitmap& image, FREE_IMAGE_FORMAT format, int flags) {
    const MemoryStream stream(FreeImage_OpenMemory());
    if (!image || !stream || !FreeImage_SaveToMemory(format, image.get(), stream.get(), flags)) {
        return std::nullopt;
    }
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(stream.get(), &data, &size)) {
        return std::nullopt;
    }
    // The bytes are copied into the string, and the string is then edited in place.
    std::string encoded(reinterpret_cast<const char*>(data), size);
    const std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(encoded.data()), encoded.size());
    // Only BMP output is examined; other formats, and BMPs that are not RLE8, are returned as the
    // library wrote them.
    if (format == FIF_BMP && IsRle8Bmp(bytes) && !CompleteRle8Bmp(bytes)) {
        return std::nullopt;
    }
    return encoded;
}

bool WriteRle8Bmp(const Bitmap& image, const std::string& path) {
    if (BitsPerPixel(image) != 8) {
        return false;
    }
    const std::optional<std::string> file = EncodeWithLibrary(image, FIF_BMP, BMP_SAVE_RLE);
    ReplacingFile output;
    // Short-circuiting keeps the order: nothing is created when encoding failed, and the commit
    // happens only after a full write.
    return file && output.Create(path) && output.Write(*file) && output.Commit(ReplacingFile::Flush::No);
}
