// The headerless loader: six bytes of settings (mode, header size, width, height), then the data.

#include "engine/load_input.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string Settings(int mode, int16_t header, uint16_t width, uint16_t height) {
    std::string bytes(1, static_cast<char>(mode));
    for (uint16_t value : {static_cast<uint16_t>(header), width, height}) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

std::vector<std::string> Seeds() {
    return {Settings(1, 0, 0, 0) + std::string(3 * 640, '\x80'),  // a square from the size
            Settings(2, 0, 0, 0) + std::string(2000, '\x11'),     // 16-bit 5-6-5
            Settings(1, 16, 48, 10) + std::string(200, '\x22'),   // short data: zero rows below
            Settings(2, -4, 3, 3) + std::string(18, '\x33'),      // a negative header
            Settings(2, 100, 0, 0) + std::string(50, '\x44')};    // a header past the end
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    std::string_view input = Text(data, size);
    const auto mode = TakeNumber(input, 1) % 2 == 0 ? HeaderlessMode::Rgb8 : HeaderlessMode::Rgb16;
    ConversionSettings settings;
    settings.input.rawHeaderSize = static_cast<int16_t>(TakeNumber(input, 2));
    // Sizes up to 4095 keep each image within a few tens of megabytes.
    settings.input.rawImageWidth = static_cast<int32_t>(TakeNumber(input, 2) % 4096);
    settings.input.rawImageHeight = static_cast<int32_t>(TakeNumber(input, 2) % 4096);
    file.Fill(input);
    const Bitmap image = LoadHeaderlessImage(file.Path(), mode, settings);
    if (image && (Width(image) <= 0 || Height(image) <= 0)) {
        std::abort();
    }
    return 0;
}
