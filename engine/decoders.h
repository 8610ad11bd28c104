#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/pixel_layout.h"

// The decoders for camera RAW files (LibRaw) and JPEG files (TurboJPEG). They read a file (an open
// descriptor, or bytes in memory) and write plain pixels into memory the caller owns, and give the
// pixels FreeImage's own loaders give the same file: the same LibRaw parameters, the same JPEG decoding, the
// same orientation and resolution. They need neither FreeImage, Qt nor any state of the program, and live in
// a module of their own (libkivota_decode.so) that the program loads on its first decode.

enum class DecodeStatus {
    Decoded,       // the image is in the destination
    NotDecodable,  // FreeImage's loader would fail as well: the next loader of the chain may try
    NeedsLibrary,  // only FreeImage's own loader gives this file's pixels; see libraryInput
};

struct DecodeOutcome {
    DecodeStatus status = DecodeStatus::NotDecodable;
    // Why the file was not decoded, for people reading a log; empty after a decode.
    std::string reason;
    PixelLayout layout;
    // NeedsLibrary from a RAW preview: the preview JPEG, as FreeImage's RAW loader would read it.
    std::vector<uint8_t> libraryInput;
};

// How FreeImage's RAW loader is asked for the image ([Input] RAW Load As).
enum class RawMode {
    Preview,   // RAW_PREVIEW: the embedded preview, else the Display image
    Display,   // RAW_DISPLAY: 24 bits through LibRaw's BT.709 curve
    HalfSize,  // RAW_HALFSIZE: 48 bits, linear, half the width and height
    Full,      // RAW_DEFAULT: 48 bits, linear
};

// How the 48-bit images of HalfSize and Full are delivered. The narrow forms hold the high byte of
// each 16-bit value, which is what FreeImage_ConvertTo24Bits and FreeImage_ConvertTo32Bits make of
// the 48-bit image (alpha 255).
enum class WideDelivery { Rgb48, Bgr24, Bgra32 };

struct RawRequest {
    RawMode mode = RawMode::Preview;
    WideDelivery wide = WideDelivery::Rgb48;
};

// FreeImage's two ways of decoding JPEG: its default (fast integer DCT, plain upsampling), used for
// RAW previews, and JPEG_ACCURATE, used for JPEG input.
enum class JpegDct { Fast, Accurate };

// Decodes a camera RAW file as FreeImage's RAW loader does for the request. The file is read with
// pread: its offset is neither used nor moved.
DecodeOutcome DecodeRaw(int file, const RawRequest& request, PixelDestination& destination);
// Decodes a JPEG file with its Exif orientation applied, as FreeImage's JPEG loader does with
// JPEG_EXIFROTATE.
DecodeOutcome DecodeJpeg(std::span<const uint8_t> file, JpegDct dct, PixelDestination& destination);

// The module as the program sees it: its one exported symbol returns this table.
struct DecoderModule {
    DecodeOutcome (*decodeRaw)(int file, const RawRequest& request, PixelDestination& destination);
    DecodeOutcome (*decodeJpeg)(std::span<const uint8_t> file, JpegDct dct, PixelDestination& destination);
};

inline constexpr char kDecoderModuleFile[] = "libkivota_decode.so";
inline constexpr char kDecoderModuleSymbol[] = "kivota_decoder_module";
using DecoderModuleEntry = const DecoderModule* (*)();

// Loads the module once; null when it cannot be loaded.
const DecoderModule* LoadDecoderModule();
