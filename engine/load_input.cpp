#include "engine/load_input.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/setting_codes.h"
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

struct MemoryStreamCloser {
    void operator()(FIMEMORY* stream) const { FreeImage_CloseMemory(stream); }
};

// The library's EXIF reader reads far past a hostile EXIF directory and crashes; a JPEG whose EXIF
// is not sound is decoded without it.
Bitmap LoadJpeg(const InputFile& file) {
    char start[2] = {};
    std::rewind(file.Stream());
    // Anything else is not a JPEG file, which the decoder refuses at once.
    if (std::fread(start, 1, 2, file.Stream()) != 2 || start[0] != '\xFF' || start[1] != '\xD8' ||
        file.Size() > UINT32_MAX) {
        return nullptr;
    }
    std::string bytes;
    try {
        bytes.resize(static_cast<size_t>(file.Size()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::rewind(file.Stream());
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.Stream()));
    if (!HasSoundExif(bytes)) {
        DropExif(bytes);
    }
    const std::unique_ptr<FIMEMORY, MemoryStreamCloser> memory(
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    return Bitmap(FreeImage_LoadFromMemory(FIF_JPEG, memory.get(), JPEG_ACCURATE | JPEG_EXIFROTATE));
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

Bitmap LoadInputImage(const std::string& path, const ConversionSettings& settings) {
    InputFile file;
    if (!file.Open(path)) {
        return nullptr;
    }
    const int loadAs = settings.input.rawLoadAs;
    if (loadAs == kRawLoadRgb8 || loadAs == kRawLoadRgb16) {
        const HeaderlessMode mode = loadAs == kRawLoadRgb8 ? HeaderlessMode::Rgb8 : HeaderlessMode::Rgb16;
        if (Bitmap image = LoadHeaderless(file, mode, settings)) {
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
