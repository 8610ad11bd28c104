#pragma once

#include <functional>
#include <string>

#include "app/settings.h"
#include "engine/pixel_layout.h"
#include "platform/bitmap.h"
#include "platform/memory.h"

// An image as the load chain hands it on: in a FreeImage bitmap for the stages, or, when it goes
// to the file as it was decoded, in a buffer of its own for the direct writer.
struct InputImage {
    Bitmap bitmap;
    PixelLayout layout;  // of `pixels`
    PageBuffer pixels;
    // The depth FreeImage's loaders give the image: 48 for the RAW 16-bit loads also when the
    // pixels came narrowed to 8 bits a channel.
    int sourceBitsPerPixel = 0;
    // `pixels` holds an image for the stages, which the program puts into a bitmap: what a
    // decoder writing into SharedPixels hands on.
    bool forStages = false;

    bool IsDirect() const { return pixels.Data() != nullptr && !bitmap && !forStages; }
    int Width() const { return IsDirect() ? layout.width : ::Width(bitmap); }
    int Height() const { return IsDirect() ? layout.height : ::Height(bitmap); }
};

// Whether an image can go to the file as the decoder makes it: for the depth FreeImage's loader
// would give the image, the depth of the file written from it, or 0 when the image needs the
// stages or the library's save.
using DirectDepthRule = std::function<int(int loadedBitsPerPixel)>;

class InputFile;

// Memory the decoders write every image into instead of the program's own buffers and bitmaps:
// the memory a decoding child shares with the program.
class SharedPixels {
  public:
    virtual ~SharedPixels() = default;
    // Zero-filled memory of `bytes` bytes; empty when it cannot be had. Taking it again gives
    // fresh memory, and what the previous buffer held is gone.
    virtual PageBuffer Take(size_t bytes) = 0;
};

// The load chain: the first loader that yields an image wins.
//   1. headerless pixel data, when [Input] RAW Load As asks for 8-bit or 16-bit (5-6-5) data;
//   2. the camera RAW decoder, as FreeImage's RAW loader with RawLoadFlags;
//   3. the JPEG decoder, with EXIF orientation applied, as FreeImage's JPEG loader;
//   4. headerless 16-bit data, which accepts any file longer than the header.
// The file is opened once and the loaders share it. The decoders write into a buffer of the image
// when `direct` says it goes to the file as it is, into a FreeImage bitmap otherwise. Without the
// decoder module the chain runs as LoadInputImageWithLibrary.
InputImage LoadInputImage(const std::string& path, const ConversionSettings& settings,
                          const DirectDepthRule& direct);
// The chain on a file already open. With `shared`, the decoders write into it, and an image not
// for the direct writer comes as pixels `forStages`; images from FreeImage's loaders come as
// bitmaps either way.
InputImage LoadOpenInputImage(const InputFile& file, const ConversionSettings& settings,
                              const DirectDepthRule& direct, SharedPixels* shared);

// The same chain through FreeImage's own loaders, as the program loaded files before it had
// decoders of its own: their results are checked against it.
Bitmap LoadInputImageWithLibrary(const std::string& path, const ConversionSettings& settings);

// FreeImage's RAW load flags for [Input] RAW Load As.
int RawLoadFlags(const ConversionSettings& settings);

enum class HeaderlessMode { Rgb8, Rgb16 };

// Builds an image from raw pixel data after [Input] RAW Header Size bytes. Without a width and a
// height the image is square, its side derived from the data size; data shorter than the image
// is padded with zero bytes at the bottom. Reads only the bytes the image needs. No image for a
// negative size or header, no data after the header, or an image beyond IsWithinImageLimits.
Bitmap LoadHeaderlessImage(const std::string& path, HeaderlessMode mode, const ConversionSettings& settings);
