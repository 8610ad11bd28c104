#include <libraw/libraw.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "engine/decoders.h"
#include "engine/raw_input_stream.h"
#include "platform/zeroed_allocations.h"

// LibRaw driven with the parameters FreeImage's RAW loader (FreeImage 3.18) gives it, so that the
// pixels are the same: the camera's white balance and colour matrix, AHD demosaicing, no automatic
// brightening; 8 bits through the BT.709 curve for the display image, 16 linear bits otherwise.

namespace {

DecodeOutcome Refused(std::string reason) {
    DecodeOutcome outcome;
    outcome.reason = std::move(reason);
    return outcome;
}

DecodeOutcome Decoded(const PixelLayout& layout) {
    DecodeOutcome outcome;
    outcome.status = DecodeStatus::Decoded;
    outcome.layout = layout;
    return outcome;
}

// LibRaw reports damaged data through a callback that prints by default; the first report is kept
// as the reason the decode gives.
void KeepDataError(void* data, const char*, const int offset) {
    auto& reason = *static_cast<std::string*>(data);
    if (reason.empty()) {
        reason =
            offset < 0 ? "the raw data ends early" : "damaged raw data at byte " + std::to_string(offset);
    }
}

void KeepMemoryError(void* data, const char*, const char* where) {
    auto& reason = *static_cast<std::string*>(data);
    if (reason.empty()) {
        reason = std::string("out of memory in ") + (where ? where : "LibRaw");
    }
}

int64_t SizeOf(int file) {
    struct stat info {};
    return fstat(file, &info) == 0 ? info.st_size : 0;
}

constexpr size_t kHugePage = 2 << 20;
// LibRaw's allocator asks for this much more than each buffer needs.
constexpr size_t kLibRawSlack = 1024;

// dcraw_process() keeps the image it develops in a buffer of four 16-bit values a pixel, which it
// allocates and zero-fills first; when it finds one already there, it resizes that one instead.
// A buffer handed over in huge pages spares the page faults of that fill (some 8,000 for a
// 4-megapixel image), which virtual machines make dear. LibRaw resizes (here: keeps) and frees it
// as its own; the pixels are the same either way.
void OfferImageBuffer(LibRaw& raw) {
    const libraw_image_sizes_t& sizes = raw.imgdata.sizes;
    const size_t bytes = size_t{sizes.iwidth} * sizes.iheight * sizeof(*raw.imgdata.image) + kLibRawSlack;
    if (raw.imgdata.image || bytes < kHugePage) {
        return;
    }
    void* buffer = std::malloc(bytes);
    if (!buffer) {
        return;
    }
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    raw.imgdata.image = static_cast<ushort(*)[4]>(buffer);
}

// LibRaw's object is large (766 KB) and its constructor zero-fills all of it. Memory taken from
// the system with its pages already in place spares a page fault for every 4 KiB of it.
struct LibRawDeleter {
    void operator()(LibRaw* raw) const {
        raw->~LibRaw();
        munmap(raw, sizeof(LibRaw));
    }
};
using LibRawObject = std::unique_ptr<LibRaw, LibRawDeleter>;

LibRawObject MakeLibRaw(unsigned flags) {
    void* memory = mmap(nullptr, sizeof(LibRaw), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return LibRawObject(new (memory) LibRaw(flags));
}

struct ProcessedImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using ProcessedImage = std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter>;

class RawDecode {
  public:
    explicit RawDecode(int file) : m_stream(file, SizeOf(file)) {}

    DecodeOutcome Run(const RawRequest& request, PixelDestination& destination);

  private:
    bool Open(RawMode mode);
    DecodeOutcome Preview(PixelDestination& destination);
    DecodeOutcome BitmapPreview(const libraw_processed_image_t& thumbnail, PixelDestination& destination);
    DecodeOutcome Develop(RawMode mode, WideDelivery wide, PixelDestination& destination);
    // LibRaw allocates its raw and preview buffers without clearing them and gives up on some
    // damaged data without writing all of it (a lossless JPEG strip that is not there leaves the
    // rest of the image as it was): what it leaves is black, as dcraw leaves it.
    bool Unpacked(int (LibRaw::*unpack)()) {
        const ZeroedAllocations zeroed;
        return ((*m_raw).*unpack)() == LIBRAW_SUCCESS;
    }
    DecodeOutcome Failure(std::string what) const {
        return Refused(m_dataError.empty() ? what : m_dataError);
    }

    RawInputStream m_stream;
    LibRawObject m_raw;
    std::string m_dataError;
};

DecodeOutcome RawDecode::Run(const RawRequest& request, PixelDestination& destination) {
    if (!Open(request.mode)) {
        return Failure("not a camera RAW file");
    }
    if (request.mode == RawMode::Preview) {
        DecodeOutcome preview = Preview(destination);
        if (preview.status != DecodeStatus::NotDecodable) {
            return preview;
        }
        // Without a usable preview FreeImage develops the display image.
        return Develop(RawMode::Display, request.wide, destination);
    }
    return Develop(request.mode, request.wide, destination);
}

bool RawDecode::Open(RawMode mode) {
    m_raw = MakeLibRaw(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    m_raw->set_dataerror_handler(KeepDataError, &m_dataError);
    m_raw->set_memerror_handler(KeepMemoryError, &m_dataError);
    libraw_output_params_t& p = m_raw->imgdata.params;
    p.shot_select = 0;
    p.use_camera_wb = 1;
    p.use_camera_matrix = 1;
    // The size of the image comes from the file's header, which half_size already changes.
    p.half_size = mode == RawMode::HalfSize ? 1 : 0;
    return m_raw->open_datastream(&m_stream) == LIBRAW_SUCCESS;
}

DecodeOutcome RawDecode::Preview(PixelDestination& destination) {
    if (!Unpacked(&LibRaw::unpack_thumb)) {
        return Refused("no preview");
    }
    int error = 0;
    const ProcessedImage thumbnail(m_raw->dcraw_make_mem_thumb(&error));
    if (!thumbnail) {
        return Refused("no usable preview");
    }
    if (thumbnail->type == LIBRAW_IMAGE_BITMAP) {
        return BitmapPreview(*thumbnail, destination);
    }
    // The preview always reaches FreeImage's JPEG loader: dcraw_make_mem_thumb writes the SOI
    // marker itself, and an Exif block carrying the file's orientation when the preview has none.
    const std::span<const uint8_t> jpeg(thumbnail->data, thumbnail->data_size);
    DecodeOutcome outcome = DecodeJpeg(jpeg, JpegDct::Fast, destination);
    if (outcome.status == DecodeStatus::NeedsLibrary) {
        outcome.libraryInput.assign(jpeg.begin(), jpeg.end());
    }
    return outcome;
}

// A bitmap preview holds RGB rows from the top, three bytes a pixel.
DecodeOutcome RawDecode::BitmapPreview(const libraw_processed_image_t& thumbnail,
                                       PixelDestination& destination) {
    const int width = thumbnail.width;
    const int height = thumbnail.height;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // A preview shorter than its size says is not used: FreeImage would read past its end.
    if (thumbnail.bits != 8 || thumbnail.data_size < rowBytes * static_cast<size_t>(height)) {
        return Refused("preview data too short");
    }
    const PixelLayout layout = LayoutFor(width, height, 24);
    uint8_t* pixels = destination.Reserve(layout);
    if (!pixels) {
        return Refused("no memory for the image");
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = thumbnail.data + static_cast<size_t>(y) * rowBytes;
        uint8_t* out = pixels + static_cast<size_t>(height - 1 - y) * layout.pitch;
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return Decoded(layout);
}

// LibRaw wrote three bytes a pixel at the start of each row; alpha 255 goes after each pixel,
// from the end of the row backwards so that no byte is overwritten before it is read.
void SpreadToFourBytes(uint8_t* pixels, const PixelLayout& layout) {
    for (int row = 0; row < layout.height; ++row) {
        uint8_t* line = pixels + static_cast<size_t>(row) * layout.pitch;
        for (int x = layout.width - 1; x >= 0; --x) {
            uint8_t* out = line + 4 * static_cast<size_t>(x);
            const uint8_t* in = line + 3 * static_cast<size_t>(x);
            out[3] = 0xFF;
            out[2] = in[2];
            out[1] = in[1];
            out[0] = in[0];
        }
    }
}

int BitsFor(RawMode mode, WideDelivery wide) {
    if (mode == RawMode::Display) {
        return 24;
    }
    switch (wide) {
        case WideDelivery::Bgr24:
            return 24;
        case WideDelivery::Bgra32:
            return 32;
        default:
            return 48;
    }
}

DecodeOutcome RawDecode::Develop(RawMode mode, WideDelivery wide, PixelDestination& destination) {
    libraw_output_params_t& p = m_raw->imgdata.params;
    const bool display = mode == RawMode::Display;
    if (display) {
        p.gamm[0] = 1 / 2.222;
        p.gamm[1] = 4.5;
    } else {
        p.gamm[0] = 1;
        p.gamm[1] = 1;
    }
    p.no_auto_bright = 1;
    p.use_auto_wb = 1;
    p.user_qual = 3;
    if (!Unpacked(&LibRaw::unpack)) {
        return Failure("the raw data cannot be read");
    }
    // FreeImage asks for the automatic white balance as well as the camera's; LibRaw's
    // scale_colors() then averages the whole image only to replace the result with the camera's
    // multipliers whenever these two are set. Skipping the average leaves the pixels as they were.
    const float* cameraMultipliers = m_raw->imgdata.color.cam_mul;
    if (cameraMultipliers[0] > 0.00001f && cameraMultipliers[2] > 0.00001f) {
        p.use_auto_wb = 0;
    }
    OfferImageBuffer(*m_raw);
    if (m_raw->dcraw_process() != LIBRAW_SUCCESS) {
        return Failure("the raw data cannot be developed");
    }
    const int bits = BitsFor(mode, wide);
    // 8 linear bits are the high bytes of the 16: the narrow forms come from the same curve.
    p.output_bps = bits == 48 ? 16 : 8;
    int width = 0;
    int height = 0;
    int colours = 0;
    int bitsPerSample = 0;
    m_raw->get_mem_image_format(&width, &height, &colours, &bitsPerSample);
    if (colours != 3) {
        return Refused("only 3-colour images are supported");
    }
    if (width <= 0 || height <= 0) {
        return Refused("the developed image is empty");
    }
    const PixelLayout layout = LayoutFor(width, height, bits);
    uint8_t* pixels = destination.Reserve(layout);
    if (!pixels) {
        return Refused("no memory for the image");
    }
    // A negative stride from the last row writes the rows bottom-up.
    const int pitch = static_cast<int>(layout.pitch);
    const bool bgr = bits != 48;
    if (m_raw->copy_mem_image(pixels + static_cast<size_t>(height - 1) * layout.pitch, -pitch, bgr ? 1 : 0) !=
        LIBRAW_SUCCESS) {
        return Refused("the developed image cannot be copied");
    }
    if (bits == 32) {
        SpreadToFourBytes(pixels, layout);
    }
    return Decoded(layout);
}

}  // namespace

DecodeOutcome DecodeRaw(int file, const RawRequest& request, PixelDestination& destination) {
    try {
        return RawDecode(file).Run(request, destination);
    } catch (const std::exception& e) {
        return Refused(e.what());
    } catch (...) {
        // LibRaw throws its own error codes (LibRaw_exceptions), for one when memory runs out.
        return Refused("LibRaw gave up on the file");
    }
}
