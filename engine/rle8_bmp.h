#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/bitmap.h"

// FreeImage's RLE8 BMP encoding, made complete. Its line encoder pads an absolute run of odd
// length to an even length by stepping over a byte of its buffer without writing it, so each such
// run would carry a byte of whatever the heap held before into the file. And the file header of
// an RLE8 file it writes gives the uncompressed size, with no image size in the information
// header, which readers that check the sizes refuse. Every other byte is the library's own: the
// runs it chooses, the end-of-line and end-of-bitmap codes, the other header fields.

// Sets the pad byte after each absolute run of odd length to 0. False when `data` does not hold
// whole RLE8 codes ending with the end-of-bitmap code at its last byte.
bool ClearRle8Padding(std::span<uint8_t> data);

// The library's encoding of `image` in `format` with `flags`; an RLE8 BMP with its padding
// cleared, the file size set to the size of the encoding and the image size to that of the RLE
// data. None when the library fails or its RLE8 data is not whole.
std::optional<std::string> EncodeWithLibrary(const Bitmap& image, FREE_IMAGE_FORMAT format, int flags);

// Writes an 8-bit image as the library's RLE8 BMP file, completed as above. The file replaces an
// existing one only when it is complete. False when the image is not 8 bits, the encoding fails
// or the file cannot be written.
bool WriteRle8Bmp(const Bitmap& image, const std::string& path);
