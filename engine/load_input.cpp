#include "engine/load_input.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/setting_codes.h"
#include "engine/decoders.h"
#include "engine/jpeg_exif.h"
#include "platform/files.h"
#include "platform/zeroed_allocations.h"

namespace {

// FreeImage reads through these; they are what its own file loader uses, on a shared stream. What
// the file does not hold reads as zero bytes: decoders that do not check a read (LibRaw's, for
// pixel data that ends early) would otherwise go on with whatever their buffer held before.
unsigned ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    const size_t wanted = size_t{size} * count;
    const size_t got = std::fread(buffer, 1, wanted, static_cast<FILE*>(handle));
    std::memset(static_cast<char*>(buffer) + got, 0, wanted - got);
    return size == 0 ? 0 : static_cast<unsigned>(got / size);
}
unsigned WriteProc(void*, unsigned, unsigned, fi_handle) {
    return 0;
}
int SeekProc(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<FILE*>(handle), offset, origin);
}
long TellProc(fi_handle handle) {
    return std::ftell(static_cast<FILE*>(handle));
}

Bitmap LoadFromStream(FREE_IMAGE_FORMAT format, const InputFile& file, int flags) {
    if (file.Size() == 0) {
        return nullptr;
    }
    std::rewind(file.Stream());
    FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
    return Bitmap(FreeImage_LoadFromHandle(format, &io, file.Stream(), flags));
}

// LibRaw allocates its raw buffer without clearing it and gives up on some damaged pixel data
// without writing all of it (a lossless JPEG strip that is not there leaves the rest of the image
// as it was): what it leaves is black, as dcraw leaves it.
Bitmap LoadRaw(const InputFile& file, int flags) {
    const ZeroedAllocations zeroed;
    return LoadFromStream(FIF_RAW, file, flags);
}

constexpr int kJpegFlags = JPEG_ACCURATE | JPEG_EXIFROTATE;

// FreeImage's EXIF reader reads far past a hostile EXIF directory and crashes; a JPEG whose EXIF
// is not sound is decoded without it, by that reader and by the decoder alike.
void DropUnsoundExif(std::string& jpeg) {
    if (!HasSoundExif(jpeg)) {
        DropExif(jpeg);
    }
}

// FreeImage's JPEG loader on JPEG data that went through DropUnsoundExif.
Bitmap LoadJpegWithLibrary(std::string& jpeg, int flags) {
    if (jpeg.size() > UINT32_MAX) {
        return nullptr;
    }
    const MemoryStream memory(
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(jpeg.data()), static_cast<DWORD>(jpeg.size())));
    return Bitmap(memory ? FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), flags) : nullptr);
}

bool StartsLikeJpeg(const InputFile& file) {
    uint8_t start[2] = {};
    return pread(file.Descriptor(), start, sizeof start, 0) == sizeof start && start[0] == 0xFF &&
           start[1] == 0xD8;
}

// The whole file with its EXIF made safe, read only once it starts like a JPEG: libjpeg refuses
// every file that does not begin with an SOI marker, FreeImage's loader and the decoder with it.
std::optional<std::string> JpegContents(const InputFile& file) {
    if (!StartsLikeJpeg(file) || file.Size() > UINT32_MAX) {
        return std::nullopt;
    }
    std::optional<std::string> jpeg = file.Contents();
    if (jpeg) {
        DropUnsoundExif(*jpeg);
    }
    return jpeg;
}

Bitmap LoadJpeg(const InputFile& file) {
    std::optional<std::string> jpeg = JpegContents(file);
    return jpeg ? LoadJpegWithLibrary(*jpeg, kJpegFlags) : nullptr;
}

struct HeaderlessGeometry {
    int width;
    int height;
    int64_t pitch;
};

std::optional<HeaderlessGeometry> GeometryFor(int64_t dataBytes, int bitsPerPixel,
                                              const ConversionSettings& s) {
    const int bytesPerPixel = bitsPerPixel / 8;
    int64_t width = s.input.rawImageWidth;
    int64_t height = s.input.rawImageHeight;
    if (width == 0 || height == 0) {
        const double side = std::nearbyint(std::sqrt(static_cast<double>(dataBytes) / bytesPerPixel));
        width = height = static_cast<int64_t>(side);
    }
    if (!IsWithinImageLimits(width, height) || width * bytesPerPixel > INT32_MAX) {
        return std::nullopt;
    }
    return HeaderlessGeometry{static_cast<int>(width), static_cast<int>(height), width * bytesPerPixel};
}

Bitmap LoadHeaderless(const InputFile& file, HeaderlessMode mode, const ConversionSettings& settings) {
    const int64_t header = settings.input.rawHeaderSize;
    const int64_t dataBytes = file.Size() - header;
    if (header < 0 || dataBytes <= 0) {
        return nullptr;
    }
    const bool rgb8 = mode == HeaderlessMode::Rgb8;
    const int bitsPerPixel = rgb8 ? 8 : 16;
    const std::optional<HeaderlessGeometry> geometry = GeometryFor(dataBytes, bitsPerPixel, settings);
    if (!geometry) {
        return nullptr;
    }
    const int64_t imageBytes = geometry->pitch * geometry->height;
    // Bytes past the data stay zero: short data pads the bottom of the image.
    std::vector<BYTE> pixels;
    try {
        pixels.assign(static_cast<size_t>(imageBytes), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (fseeko(file.Stream(), header, SEEK_SET) != 0) {
        return nullptr;
    }
    std::fread(pixels.data(), 1, static_cast<size_t>(std::min(dataBytes, imageBytes)), file.Stream());
    const unsigned redMask = rgb8 ? 0xFF0000 : 0xF800;
    const unsigned greenMask = rgb8 ? 0x00FF00 : 0x07E0;
    const unsigned blueMask = rgb8 ? 0x0000FF : 0x001F;
    return Bitmap(FreeImage_ConvertFromRawBits(
        pixels.data(), geometry->width, geometry->height, static_cast<int>(geometry->pitch),
        static_cast<unsigned>(bitsPerPixel), redMask, greenMask, blueMask, TRUE));
}

std::optional<HeaderlessMode> HeaderlessModeOf(const ConversionSettings& settings) {
    switch (settings.input.rawLoadAs) {
        case kRawLoadRgb8:
            return HeaderlessMode::Rgb8;
        case kRawLoadRgb16:
            return HeaderlessMode::Rgb16;
        default:
            return std::nullopt;
    }
}

InputImage FromBitmap(Bitmap bitmap) {
    InputImage image;
    image.sourceBitsPerPixel = BitsPerPixel(bitmap);
    image.bitmap = std::move(bitmap);
    return image;
}

bool HasImage(const InputImage& image) {
    return image.pixels.Data() != nullptr || image.bitmap;
}

// A FreeImage bitmap with the layout's rows: the decoder writes straight into it.
Bitmap BitmapFor(const PixelLayout& layout) {
    Bitmap bitmap(layout.bitsPerPixel == 48
                      ? FreeImage_AllocateT(FIT_RGB16, layout.width, layout.height)
                      : FreeImage_Allocate(layout.width, layout.height, layout.bitsPerPixel));
    if (!bitmap || FreeImage_GetPitch(bitmap.get()) != layout.pitch) {
        return nullptr;
    }
    FreeImage_SetDotsPerMeterX(bitmap.get(), layout.dotsPerMeterX);
    FreeImage_SetDotsPerMeterY(bitmap.get(), layout.dotsPerMeterY);
    return bitmap;
}

// Where the load chain has a decoder put an image: in a buffer of its own when the image goes to
// the file as it is, in a FreeImage bitmap for the stages otherwise; into shared memory in either
// case when there is some.
class ImageDestination final : public PixelDestination {
  public:
    ImageDestination(std::function<bool(const PixelLayout&)> writesDirect, SharedPixels* shared)
        : m_writesDirect(std::move(writesDirect)), m_shared(shared) {}

    uint8_t* Reserve(const PixelLayout& layout) override {
        m_layout = layout;
        if (m_shared) {
            m_forStages = !m_writesDirect(layout);
            m_pixels = m_shared->Take(layout.ByteCount());
            return m_pixels.Data();
        }
        if (m_writesDirect(layout)) {
            m_pixels = PageBuffer::Allocate(layout.ByteCount());
            return m_pixels.Data();
        }
        m_bitmap = BitmapFor(layout);
        return m_bitmap ? FreeImage_GetBits(m_bitmap.get()) : nullptr;
    }

    InputImage Take(int sourceBitsPerPixel) {
        InputImage image;
        image.bitmap = std::move(m_bitmap);
        image.layout = m_layout;
        image.pixels = std::move(m_pixels);
        image.sourceBitsPerPixel = sourceBitsPerPixel;
        image.forStages = m_forStages;
        return image;
    }

  private:
    std::function<bool(const PixelLayout&)> m_writesDirect;
    SharedPixels* m_shared;
    bool m_forStages = false;
    PixelLayout m_layout;
    PageBuffer m_pixels;
    Bitmap m_bitmap;
};

// Images the decoder makes at the depth FreeImage's loader gives them go to the file as they are
// when the rule says so for that depth.
ImageDestination AtLoadedDepth(const DirectDepthRule& direct, SharedPixels* shared) {
    return ImageDestination(
        [&direct](const PixelLayout& layout) { return direct(layout.bitsPerPixel) == layout.bitsPerPixel; },
        shared);
}

RawMode RawModeOf(const ConversionSettings& settings) {
    switch (settings.input.rawLoadAs) {
        case kRawLoadPreview:
            return RawMode::Preview;
        case kRawLoadRgb24:
            return RawMode::Display;
        case kRawLoadRgb48Half:
            return RawMode::HalfSize;
        default:
            return RawMode::Full;
    }
}

constexpr int kWideBits = 48;

// The 48-bit loads come narrowed to the file's depth when the rule lets them go to the file; the
// narrowing is what the library's conversion to 24 or 32 bits would make of them.
WideDelivery WideDeliveryFor(const DirectDepthRule& direct) {
    switch (direct(kWideBits)) {
        case 24:
            return WideDelivery::Bgr24;
        case 32:
            return WideDelivery::Bgra32;
        default:
            return WideDelivery::Rgb48;
    }
}

InputImage DecodeRawFile(const DecoderModule& decoders, const InputFile& file,
                         const ConversionSettings& settings, const DirectDepthRule& direct,
                         SharedPixels* shared) {
    const RawRequest request{RawModeOf(settings), WideDeliveryFor(direct)};
    const bool wide = request.mode == RawMode::HalfSize || request.mode == RawMode::Full;
    ImageDestination destination =
        wide ? ImageDestination(
                   [narrow = request.wide != WideDelivery::Rgb48](const PixelLayout&) { return narrow; },
                   shared)
             : AtLoadedDepth(direct, shared);
    DecodeOutcome outcome = decoders.decodeRaw(file.Descriptor(), request, destination);
    if (outcome.status == DecodeStatus::Decoded) {
        return destination.Take(wide ? kWideBits : outcome.layout.bitsPerPixel);
    }
    if (outcome.status != DecodeStatus::NeedsLibrary) {
        return {};
    }
    // A preview only FreeImage's JPEG loader reads as FreeImage does; when it cannot read it
    // either, FreeImage develops the display image.
    std::string jpeg(outcome.libraryInput.begin(), outcome.libraryInput.end());
    DropUnsoundExif(jpeg);
    if (Bitmap preview = LoadJpegWithLibrary(jpeg, JPEG_EXIFROTATE)) {
        return FromBitmap(std::move(preview));
    }
    ImageDestination display = AtLoadedDepth(direct, shared);
    outcome = decoders.decodeRaw(file.Descriptor(), {RawMode::Display, WideDelivery::Rgb48}, display);
    return outcome.status == DecodeStatus::Decoded ? display.Take(outcome.layout.bitsPerPixel) : InputImage{};
}

InputImage DecodeJpegFile(const DecoderModule& decoders, const InputFile& file, const DirectDepthRule& direct,
                          SharedPixels* shared) {
    std::optional<std::string> jpeg = JpegContents(file);
    if (!jpeg) {
        return {};
    }
    ImageDestination destination = AtLoadedDepth(direct, shared);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(jpeg->data()), jpeg->size());
    const DecodeOutcome outcome = decoders.decodeJpeg(bytes, JpegDct::Accurate, destination);
    switch (outcome.status) {
        case DecodeStatus::Decoded:
            return destination.Take(outcome.layout.bitsPerPixel);
        case DecodeStatus::NeedsLibrary:
            return FromBitmap(LoadJpegWithLibrary(*jpeg, kJpegFlags));
        default:
            return {};
    }
}

// FreeImage's own loaders in the chain's order.
Bitmap LoadWithLibrary(const InputFile& file, const ConversionSettings& settings) {
    if (const std::optional<HeaderlessMode> mode = HeaderlessModeOf(settings)) {
        if (Bitmap image = LoadHeaderless(file, *mode, settings)) {
            return image;
        }
    }
    if (Bitmap image = LoadRaw(file, RawLoadFlags(settings))) {
        return image;
    }
    if (Bitmap image = LoadJpeg(file)) {
        return image;
    }
    return LoadHeaderless(file, HeaderlessMode::Rgb16, settings);
}

}  // namespace

int RawLoadFlags(const ConversionSettings& settings) {
    switch (settings.input.rawLoadAs) {
        case kRawLoadPreview:
            return RAW_PREVIEW;
        case kRawLoadRgb24:
            return RAW_DISPLAY;
        case kRawLoadRgb48Half:
            return RAW_HALFSIZE;
        default:
            return RAW_DEFAULT;
    }
}

Bitmap LoadHeaderlessImage(const std::string& path, HeaderlessMode mode, const ConversionSettings& settings) {
    InputFile file;
    return file.Open(path) ? LoadHeaderless(file, mode, settings) : nullptr;
}

InputImage LoadInputImage(const std::string& path, const ConversionSettings& settings,
                          const DirectDepthRule& direct) {
    InputFile file;
    if (!file.Open(path)) {
        return {};
    }
    return LoadOpenInputImage(file, settings, direct, nullptr);
}

InputImage LoadOpenInputImage(const InputFile& file, const ConversionSettings& settings,
                              const DirectDepthRule& direct, SharedPixels* shared) {
    const DecoderModule* decoders = LoadDecoderModule();
    if (!decoders) {
        return FromBitmap(LoadWithLibrary(file, settings));
    }
    if (const std::optional<HeaderlessMode> mode = HeaderlessModeOf(settings)) {
        if (Bitmap image = LoadHeaderless(file, *mode, settings)) {
            return FromBitmap(std::move(image));
        }
    }
    if (InputImage image = DecodeRawFile(*decoders, file, settings, direct, shared); HasImage(image)) {
        return image;
    }
    if (InputImage image = DecodeJpegFile(*decoders, file, direct, shared); HasImage(image)) {
        return image;
    }
    return FromBitmap(LoadHeaderless(file, HeaderlessMode::Rgb16, settings));
}

Bitmap LoadInputImageWithLibrary(const std::string& path, const ConversionSettings& settings) {
    InputFile file;
    return file.Open(path) ? LoadWithLibrary(file, settings) : nullptr;
}
