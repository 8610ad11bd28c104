/*
 * Turns the output settings into what FreeImage's save needs: the bit-depth setting and the save
 * flags for each output extension, which StartRunEncoding stores in RunState. It also writes 8-bit
 * BMPs whose colour table holds only the entries up to the highest index the pixels use. To do
 * that, it lets the library encode the image, checks that the result has the library's 8-bit
 * layout, and then rebuilds the headers and table around the library's pixel bytes.
 */
#include "engine/encoding.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "app/setting_codes.h"
#include "engine/rle8_bmp.h"
#include "platform/files.h"

namespace {

using OutputSettings = ConversionSettings::Output;

// One row of the extension table: the member pointer picks the matching field of the output
// settings.
struct BitDepthSetting {
    std::string_view extension;
    int32_t OutputSettings::*setting;
};

// Searched in order with an exact comparison; an extension not listed has no setting.
constexpr BitDepthSetting kBitDepthSettings[] = {
    {"bmp", &OutputSettings::bmpBpp},   {"dds", &OutputSettings::ddsBpp},
    {"exr", &OutputSettings::exrBpp},   {"gif", &OutputSettings::gifBpp},
    {"hdr", &OutputSettings::hdrBpp},   {"ico", &OutputSettings::icoBpp},
    {"j2k", &OutputSettings::j2kBpp},   {"jng", &OutputSettings::jngBpp},
    {"jp2", &OutputSettings::jp2Bpp},   {"jpg", &OutputSettings::jpgBpp},
    {"jxr", &OutputSettings::jxrBpp},   {"pbm", &OutputSettings::pbmBpp},
    {"pcx", &OutputSettings::pcxBpp},   {"pfm", &OutputSettings::pfmBpp},
    {"pgm", &OutputSettings::pgmBpp},   {"png", &OutputSettings::pngBpp},
    {"ppm", &OutputSettings::ppmBpp},   {"psd", &OutputSettings::psdBpp},
    {"tga", &OutputSettings::tgaBpp},   {"tiff", &OutputSettings::tiffBpp},
    {"wbmp", &OutputSettings::wbmpBpp}, {"webp", &OutputSettings::webpBpp},
    {"xpm", &OutputSettings::xpmBpp},
};

// The flag for a setting code from `flags`, which list them in code order; 0 for a code outside
// the list.
template <size_t N>
int32_t FlagForCode(int32_t code, const int32_t (&flags)[N]) {
    // Negative codes and codes past the end of the list give 0, so an unknown setting adds no
    // flag.
    return code >= 0 && code < static_cast<int32_t>(N) ? flags[code] : 0;
}

int32_t ExrFlags(const OutputSettings& output) {
    // For example, exrCompression 2 gives EXR_PIZ.
    return FlagForCode(output.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44});
}

int32_t JpegFlags(const OutputSettings& output) {
    const int32_t subsampling = FlagForCode(output.jpgChroma, {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422,
                                                               JPEG_SUBSAMPLING_420, JPEG_SUBSAMPLING_411});
    // Save-as code 0 adds no flag.
    const int32_t saveAs = FlagForCode(output.jpgSaveAs, {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE});
    // The quality number itself is OR'ed in beside the subsampling and save-as flags.
    return output.jpgQuality | subsampling | saveAs;
}

int32_t PngFlags(const OutputSettings& output) {
    const int32_t compression = FlagForCode(
        output.pngCompression,
        {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION});
    return compression | (output.pngInterlaced ? PNG_INTERLACED : 0);
}

int32_t TiffFlags(const OutputSettings& output) {
    const int32_t compression = FlagForCode(
        output.tiffCompression, {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS, TIFF_DEFLATE,
                                 TIFF_ADOBE_DEFLATE, TIFF_LZW, TIFF_JPEG, TIFF_LOGLUV});
    // FreeImage has no flag for the LAB colour model; such a file is written as RGB.
    return compression | (output.tiffColorModel == kColorModelCmyk ? TIFF_CMYK : 0);
}

// The layout FreeImage's BMP encoder gives an 8-bit image: a 14-byte file header, a 40-byte
// information header and a full 256-entry colour table, so the pixel data starts at byte 1078.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
// 54: where the colour table begins.
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr size_t kLibraryPixelOffset = kHeadersSize + 256 * 4;

// Offsets of the information header's fields within the file.
constexpr size_t kBitCountAt = kFileHeaderSize + 14;
// The information header's compression, image size, colours used and important colours fields, at
// file bytes 30, 34, 46 and 50.
constexpr size_t kCompressionAt = kFileHeaderSize + 16;
constexpr size_t kImageSizeAt = kFileHeaderSize + 20;
constexpr size_t kColoursUsedAt = kFileHeaderSize + 32;
constexpr size_t kImportantColoursAt = kFileHeaderSize + 36;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;

// Reads from the highest byte down, shifting each one in, so bytes 36 04 00 00 give 1078. `at +
// count` must lie within `bytes`.
uint32_t ReadLittleEndian(std::span<const BYTE> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

// Overwrites in place; the string must already reach `at + 4`.
void PutLittleEndian32(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// The size check comes first, so the later reads stay inside the buffer. The compression field is
// not checked, so both plain and RLE8 output pass.
bool IsLibraryEightBitBmp(std::span<const BYTE> bytes) {
    return bytes.size() >= kLibraryPixelOffset && bytes[0] == 'B' && bytes[1] == 'M' &&
           ReadLittleEndian(bytes, 10, 4) == kLibraryPixelOffset &&
           ReadLittleEndian(bytes, kFileHeaderSize, 4) == kInfoHeaderSize &&
           ReadLittleEndian(bytes, kBitCountAt, 2) == 8;
}

// Rebuilds the library's encoding with only the first `entries` colours of the image's palette.
std::string WithShortColourTable(std::span<const BYTE> encoded, const Bitmap& image, size_t entries,
                                 uint32_t compression) {
    const size_t tableSize = 4 * entries;
    const size_t pixelOffset = kHeadersSize + tableSize;
    // Everything the library wrote after its full table, plain or RLE8 alike, is taken unchanged.
    const std::span<const BYTE> pixels = encoded.subspan(kLibraryPixelOffset);
    // Zero-filled, so the reserved header bytes and each table entry's fourth byte stay 0.
    std::string file(pixelOffset + pixels.size(), '\0');

    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian32(file, 2, static_cast<uint32_t>(file.size()));
    PutLittleEndian32(file, 10, static_cast<uint32_t>(pixelOffset));

    // The information header is the one the library wrote for this image.
    std::memcpy(file.data() + kFileHeaderSize, encoded.data() + kFileHeaderSize, kInfoHeaderSize);
    // The library's own fields are replaced: compression from the settings, image size as the real
    // pixel byte count, and both colour counts as `entries`.
    PutLittleEndian32(file, kCompressionAt, compression);
    PutLittleEndian32(file, kImageSizeAt, static_cast<uint32_t>(pixels.size()));
    PutLittleEndian32(file, kColoursUsedAt, static_cast<uint32_t>(entries));
    PutLittleEndian32(file, kImportantColoursAt, static_cast<uint32_t>(entries));

    const RGBQUAD* palette = FreeImage_GetPalette(image.get());
    for (size_t i = 0; i < entries; ++i) {
        char* entry = file.data() + kHeadersSize + 4 * i;
        // Stored blue, green, red, as the BMP colour table orders them.
        entry[0] = static_cast<char>(palette[i].rgbBlue);
        entry[1] = static_cast<char>(palette[i].rgbGreen);
        entry[2] = static_cast<char>(palette[i].rgbRed);
    }
    std::memcpy(file.data() + pixelOffset, pixels.data(), pixels.size());
    return file;
}

}  // namespace

// Returns the raw setting value; 0 for an extension missing from the table.
int32_t BitDepthSettingFor(std::string_view extension, const ConversionSettings& settings) {
    for (const BitDepthSetting& row : kBitDepthSettings) {
        if (row.extension == extension) {
            return settings.output.*row.setting;
        }
    }
    return 0;
}

// Any extension not tested here gets no flags; jxr and webp are always lossless, whatever the
// settings say.
int32_t SaveFlagsFor(std::string_view extension, const ConversionSettings& settings) {
    const OutputSettings& output = settings.output;
    if (extension == "bmp") {
        return output.bmpCompression == kRleOn ? BMP_SAVE_RLE : 0;
    }
    if (extension == "exr") {
        return ExrFlags(output);
    }
    if (extension == "jpg") {
        return JpegFlags(output);
    }
    if (extension == "jxr") {
        return JXR_LOSSLESS;
    }
    if (extension == "png") {
        return PngFlags(output);
    }
    if (extension == "tga") {
        return output.tgaCompression == kRleOn ? TARGA_SAVE_RLE : 0;
    }
    if (extension == "tiff") {
        return TiffFlags(output);
    }
    if (extension == "webp") {
        return WEBP_LOSSLESS;
    }
    return 0;
}

// An output bit depth of 0 means the image keeps its own depth, so keepBitDepth is derived after
// it.
void StartRunEncoding(const ConversionSettings& settings, RunState& run) {
    run.outputBitDepth = BitDepthSettingFor(run.outputFormat, settings);
    run.outputSaveFlags = SaveFlagsFor(run.outputFormat, settings);
    run.keepBitDepth = run.outputBitDepth == 0;
}

// Scans only `width` bytes of each scan line, so padding bytes past the row do not count. Images
// that are not 8-bit, and empty ones, give 0.
int HighestPaletteIndex(const Bitmap& image) {
    if (BitsPerPixel(image) != 8) {
        return 0;
    }
    const int width = Width(image);
    BYTE highest = 0;
    for (int y = 0; y < Height(image); ++y) {
        const BYTE* line = FreeImage_GetScanLine(image.get(), y);
        for (int x = 0; x < width; ++x) {
            highest = std::max(highest, line[x]);
        }
    }
    return highest;
}

bool WriteExactPaletteBmp(const Bitmap& image, const std::string& path, const ConversionSettings& settings,
                          const RunState& run) {
    if (!image) {
        return false;
    }
    const std::optional<std::string> library =
        EncodeWithLibrary(image, static_cast<FREE_IMAGE_FORMAT>(run.outputFormatId), run.outputSaveFlags);
    if (!library) {
        return false;
    }
    // The splice below relies on the library's 8-bit layout; anything else is refused.
    const std::span<const BYTE> encoded(reinterpret_cast<const BYTE*>(library->data()), library->size());
    if (!IsLibraryEightBitBmp(encoded)) {
        return false;
    }
    // If the pixels use only indices 0 to 2, the highest is 2: 3 entries, a 12-byte table, and the
    // pixels start at byte 54 + 12 = 66.
    const auto entries = static_cast<size_t>(HighestPaletteIndex(image)) + 1;
    // Follows the same bmpCompression setting that SaveFlagsFor turns into BMP_SAVE_RLE.
    const uint32_t compression = settings.output.bmpCompression == kRleOn ? kBiRle8 : kBiRgb;
    const std::string file = WithShortColourTable(encoded, image, entries, compression);

    ReplacingFile output;
    // The file reaches `path` only through Commit, which runs only after the whole buffer has been
    // written.
    return output.Create(path) && output.Write(file) && output.Commit(ReplacingFile::Flush::No);
}
