#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/decoders.h"
#include "engine/jpeg_markers.h"

// TurboJPEG and FreeImage's JPEG loader run the same libjpeg-turbo code; with the same DCT and
// upsampling the pixels are the same. FreeImage decodes RGB rows and swaps red and blue; here
// libjpeg writes blue, green, red straight into the bottom-up rows.

namespace {

struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Turbo = std::unique_ptr<void, TurboDeleter>;

DecodeOutcome Refused(DecodeStatus status, std::string reason) {
    DecodeOutcome outcome;
    outcome.status = status;
    outcome.reason = std::move(reason);
    return outcome;
}

DecodeOutcome ForLibrary(std::string reason) {
    return Refused(DecodeStatus::NeedsLibrary, std::move(reason));
}

// Where each pixel of the image FreeImage's JPEG_EXIFROTATE makes comes from, in the image as
// decoded (rows from the top): FreeImage flips for 2 and 4, turns by 180 degrees for 3, turns by
// 90 degrees clockwise for 6 and anticlockwise for 8, and for 5 and 7 turns and flips vertically.
struct Turn {
    bool swapsSides = false;
    // The source row and column of the pixel at (x, y) of the result, from the source's width
    // and height.
    std::pair<int, int> (*source)(int x, int y, int width, int height) = nullptr;
};

Turn TurnFor(int orientation) {
    switch (orientation) {
        case 5:
            return {true, [](int x, int y, int, int) { return std::pair{x, y}; }};
        case 6:
            return {true, [](int x, int y, int, int h) { return std::pair{h - 1 - x, y}; }};
        case 7:
            return {true, [](int x, int y, int w, int h) { return std::pair{h - 1 - x, w - 1 - y}; }};
        case 8:
            return {true, [](int x, int y, int w, int) { return std::pair{x, w - 1 - y}; }};
        default:
            return {};
    }
}

void MirrorRows(uint8_t* pixels, const PixelLayout& layout) {
    const int bytes = layout.bitsPerPixel / 8;
    for (int row = 0; row < layout.height; ++row) {
        uint8_t* left = pixels + row * layout.pitch;
        uint8_t* right = left + (layout.width - 1) * bytes;
        for (; left < right; left += bytes, right -= bytes) {
            for (int c = 0; c < bytes; ++c) {
                std::swap(left[c], right[c]);
            }
        }
    }
}

class JpegDecode {
  public:
    JpegDecode(std::span<const uint8_t> file, JpegDct dct) : m_file(file), m_dct(dct) {}

    DecodeOutcome Run(PixelDestination& destination);

  private:
    int Flags(bool bottomUp) const {
        int flags = TJFLAG_STOPONWARNING | (bottomUp ? TJFLAG_BOTTOMUP : 0);
        if (m_dct == JpegDct::Fast) {
            flags |= TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE;
        }
        return flags;
    }
    bool Decompress(uint8_t* pixels, size_t pitch, bool bottomUp) {
        return tjDecompress2(m_turbo.get(), m_file.data(), m_file.size(), pixels, m_width,
                             static_cast<int>(pitch), m_height, m_pixelFormat, Flags(bottomUp)) == 0;
    }
    DecodeOutcome Failed() const { return ForLibrary(tjGetErrorStr2(m_turbo.get())); }
    DecodeOutcome Turned(const Turn& turn, const PixelLayout& layout, uint8_t* pixels);

    std::span<const uint8_t> m_file;
    JpegDct m_dct;
    Turbo m_turbo;
    int m_width = 0;
    int m_height = 0;
    int m_pixelFormat = TJPF_BGR;
};

DecodeOutcome JpegDecode::Run(PixelDestination& destination) {
    // libjpeg fails every file that does not begin with an SOI marker, FreeImage's loader with it.
    if (m_file.size() < 2 || m_file[0] != 0xFF || m_file[1] != 0xD8) {
        return Refused(DecodeStatus::NotDecodable, "not a JPEG file");
    }
    const std::optional<JpegMarkerFacts> facts = ReadJpegMarkers(m_file);
    if (!facts) {
        return ForLibrary("JPEG markers need the library's own reading");
    }
    m_turbo.reset(tjInitDecompress());
    if (!m_turbo) {
        return ForLibrary("TurboJPEG is not available");
    }
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(m_turbo.get(), m_file.data(), m_file.size(), &m_width, &m_height, &subsampling,
                            &colourSpace) != 0) {
        return Failed();
    }
    // CMYK files get FreeImage's own conversion to RGB.
    if (colourSpace == TJCS_GRAY) {
        m_pixelFormat = TJPF_GRAY;
    } else if (colourSpace != TJCS_YCbCr && colourSpace != TJCS_RGB) {
        return ForLibrary("JPEG colour space needs the library");
    }
    const int bits = m_pixelFormat == TJPF_GRAY ? 8 : 24;
    const Turn turn = TurnFor(facts->orientation);
    PixelLayout layout =
        turn.swapsSides ? LayoutFor(m_height, m_width, bits) : LayoutFor(m_width, m_height, bits);
    layout.dotsPerMeterX = facts->dotsPerMeterX;
    layout.dotsPerMeterY = facts->dotsPerMeterY;
    uint8_t* pixels = destination.Reserve(layout);
    if (!pixels) {
        return Refused(DecodeStatus::NotDecodable, "no memory for the image");
    }
    if (turn.swapsSides) {
        return Turned(turn, layout, pixels);
    }
    // Flipping vertically is reading the rows top-down into the bottom-up layout.
    const int orientation = facts->orientation;
    const bool flipsVertically = orientation == 3 || orientation == 4;
    if (!Decompress(pixels, layout.pitch, !flipsVertically)) {
        return Failed();
    }
    if (orientation == 2 || orientation == 3) {
        MirrorRows(pixels, layout);
    }
    DecodeOutcome outcome;
    outcome.status = DecodeStatus::Decoded;
    outcome.layout = layout;
    return outcome;
}

DecodeOutcome JpegDecode::Turned(const Turn& turn, const PixelLayout& layout, uint8_t* pixels) {
    const size_t bytes = static_cast<size_t>(layout.bitsPerPixel / 8);
    const size_t sourcePitch = static_cast<size_t>(m_width) * bytes;
    std::vector<uint8_t> decoded;
    try {
        decoded.resize(sourcePitch * static_cast<size_t>(m_height));
    } catch (const std::bad_alloc&) {
        return Refused(DecodeStatus::NotDecodable, "no memory for the image");
    }
    if (!Decompress(decoded.data(), sourcePitch, false)) {
        return Failed();
    }
    for (int y = 0; y < layout.height; ++y) {
        uint8_t* out = pixels + static_cast<size_t>(layout.height - 1 - y) * layout.pitch;
        for (int x = 0; x < layout.width; ++x, out += bytes) {
            const auto [row, column] = turn.source(x, y, m_width, m_height);
            std::memcpy(
                out,
                decoded.data() + static_cast<size_t>(row) * sourcePitch + static_cast<size_t>(column) * bytes,
                bytes);
        }
    }
    DecodeOutcome outcome;
    outcome.status = DecodeStatus::Decoded;
    outcome.layout = layout;
    return outcome;
}

}  // namespace

DecodeOutcome DecodeJpeg(std::span<const uint8_t> file, JpegDct dct, PixelDestination& destination) {
    try {
        return JpegDecode(file, dct).Run(destination);
    } catch (const std::exception& e) {
        return Refused(DecodeStatus::NotDecodable, e.what());
    }
}
