// The whole load chain on a file's bytes: the first byte chooses [Input] RAW Load As (0 to 5), the
// rest is the file, tried as camera RAW, JPEG and headerless data in turn.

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
    return {std::string(1, '\0') + MakeDng(withPreview), std::string(1, '\5') + MakeDng(plain),
            std::string(1, '\3') + jpeg, std::string(1, '\1') + std::string(300, 'x'),
            std::string(1, '\4') + "not a picture at all"};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    std::string_view input = Text(data, size);
    ConversionSettings settings;
    settings.input.rawLoadAs = static_cast<int32_t>(TakeNumber(input, 1) % 6);
    file.Fill(input);
    const Bitmap image = LoadInputImage(file.Path(), settings);
    if (image && (Width(image) <= 0 || Height(image) <= 0)) {
        std::abort();
    }
    return 0;
}
