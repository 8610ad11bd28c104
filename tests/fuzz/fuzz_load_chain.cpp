// The whole load chain on a file's bytes: the first byte chooses [Input] RAW Load As (its value
// modulo 6) and where the image goes (its value divided by 6, modulo 3: a bitmap for the stages, a
// buffer of its own for the direct writer at the loaded depth or narrowed from 48 bits, or
// FreeImage's own loaders); the rest is the file, tried as camera RAW, JPEG and headerless data in
// turn.

#include <cstdio>
#include <cstdlib>

#include "engine/decoders.h"
#include "engine/load_input.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/dng_writer.h"
#include "tests/support/test_images.h"

namespace {

std::vector<std::string> Seeds() {
    DngOptions withPreview;
    withPreview.width = withPreview.height = kDngMinimumSide + 2;
    withPreview.preview = DngPreview{8, 6, {200, 100, 50}};
    DngOptions plain;
    plain.width = plain.height = kDngMinimumSide + 2;
    const std::string jpeg = EncodeJpeg(MakePatternBitmap(8, 8, 24), 6);
    return {std::string(1, '\0') + MakeDng(withPreview),
            std::string(1, '\5') + MakeDng(plain),
            std::string(1, '\3') + jpeg,
            std::string(1, '\1') + std::string(300, 'x'),
            std::string(1, '\4') + "not a picture at all",
            std::string(1, '\6') + MakeDng(withPreview),
            std::string(1, '\11') + jpeg,
            std::string(1, '\13') + MakeDng(plain),
            std::string(1, '\14') + MakeDng(withPreview)};
}

// The image as the chosen way gives it.
InputImage Load(const std::string& path, const ConversionSettings& settings, uint32_t way) {
    switch (way) {
        case 0:
            return LoadInputImage(path, settings, [](int) { return 0; });
        case 1:
            return LoadInputImage(path, settings, [](int bits) { return bits == 48 ? 24 : bits; });
        default: {
            InputImage image;
            image.bitmap = LoadInputImageWithLibrary(path, settings);
            return image;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Without the decoder module the chain would run on FreeImage alone and leave the decoders
    // unexercised.
    if (!LoadDecoderModule()) {
        std::fputs("the decoder module cannot be loaded\n", stderr);
        std::abort();
    }
    WriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    std::string_view input = Text(data, size);
    ConversionSettings settings;
    const uint32_t choice = TakeNumber(input, 1);
    settings.input.rawLoadAs = static_cast<int32_t>(choice % 6);
    file.Fill(input);
    const InputImage image = Load(file.Path(), settings, choice / 6 % 3);
    if ((image.IsDirect() || image.bitmap) && (image.Width() <= 0 || image.Height() <= 0)) {
        std::abort();
    }
    return 0;
}
