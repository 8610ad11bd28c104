#pragma once

#include <cstdint>
#include <string>

#include "engine/pixel_layout.h"

// The file FreeImage_Save writes for an uncompressed bitmap of 8 (grey levels), 24 or 32 bits,
// written from plain pixels without a bitmap: a 14-byte file header, a 40-byte BITMAPINFOHEADER
// with no image size and the layout's resolution, for 8 bits the 256 grey entries of the palette,
// then the rows as they are, bottom-up, padding included.

// Everything before the pixel rows.
std::string BmpHeaders(const PixelLayout& layout);

// Writes the file as the library's save is written: through a ReplacingFile, so that `path` gets
// the file only once it is complete and a replaced file's permissions pass to it. False when the
// file cannot be written; nothing partial stays behind then.
bool WriteBmp(const std::string& path, const PixelLayout& layout, const uint8_t* pixels);
