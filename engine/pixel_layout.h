#pragma once

#include <cstddef>
#include <cstdint>

// An image as plain values: what a decoder writes and the direct writer or a FreeImage bitmap
// takes as it is. Rows are stored bottom-up, as in a BMP file and a FreeImage bitmap, each
// padded with zero bytes to a multiple of four bytes.
//   8 bits   grey levels (the palette is the grey ramp 0..255)
//   24 bits  blue, green, red
//   32 bits  blue, green, red, alpha
//   48 bits  red, green, blue as 16-bit values (FreeImage's FIT_RGB16)
struct PixelLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    size_t pitch = 0;  // bytes per row
    // The resolution FreeImage gives an image without one of its own: 72 dots per inch.
    unsigned dotsPerMeterX = 2835;
    unsigned dotsPerMeterY = 2835;

    size_t ByteCount() const { return pitch * static_cast<size_t>(height); }
};

// The row length FreeImage and the BMP format use for a width and depth.
constexpr size_t PitchFor(int width, int bitsPerPixel) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32 * 4;
}

inline PixelLayout LayoutFor(int width, int height, int bitsPerPixel) {
    return {width, height, bitsPerPixel, PitchFor(width, bitsPerPixel)};
}

// Memory for a decoder's pixels, owned by whoever asked for the decode: a buffer of its own, a
// FreeImage bitmap, or a shared mapping.
class PixelDestination {
  public:
    virtual ~PixelDestination() = default;
    // Zero-filled memory of layout.ByteCount() bytes for an image of this layout, or null when it
    // cannot be had. A decoder calls it once, before it writes any pixel.
    virtual uint8_t* Reserve(const PixelLayout& layout) = 0;
};
