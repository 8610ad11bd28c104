#pragma once

#include <cstdint>
#include <optional>
#include <span>

// What FreeImage's JPEG loader takes from a JPEG file's markers besides the pixels: the
// resolution from the JFIF header and the orientation tag of the Exif block, which
// JPEG_EXIFROTATE applies.
struct JpegMarkerFacts {
    unsigned dotsPerMeterX = 2835;
    unsigned dotsPerMeterY = 2835;
    int orientation = 1;  // the Exif Orientation, 1..8; other values turn nothing
};

// Reads the markers of a JPEG file (starting with its SOI marker) as libjpeg and FreeImage read
// them. None when the file is laid out in a way FreeImage's own reading is not sure to match:
// bytes between markers, truncated segments, an Exif block whose orientation is not a single
// SHORT or that FreeImage would read past its end, or an APP0/APP1 marker after the first scan.
std::optional<JpegMarkerFacts> ReadJpegMarkers(std::span<const uint8_t> jpeg);
