// The same file and the same settings give the same bytes, whatever the heap held before. Each
// case converts one file in two runs of the program whose allocators fill fresh and freed memory
// with different bytes (glibc's MALLOC_PERTURB_), and the two outputs must be identical: a byte
// taken from memory nobody wrote differs between them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/files.h"
#include "tests/support/dng_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
constexpr bool kOwnAllocator = __has_feature(address_sanitizer);
#else
constexpr bool kOwnAllocator = false;
#endif

const std::filesystem::path kSamples = std::filesystem::path(KIVOTA_TEST_DATA) / "../../shared/fixtures/raw";

constexpr int kDngLosslessJpeg = 7;

enum class Input {
    Dng,             // a DNG writer's file: a scene, and a preview of it
    DngCutShort,     // the same, its pixel data ending halfway
    DngWithoutData,  // the same, ending where its pixel data should begin
    DngNotLossless,  // the same, saying its uncompressed pixel data is lossless JPEG
    Canon,           // the shared real camera files
    Kodak,
    KodakCutShort,  // the Kodak file cut off after two thirds
};

struct ReproducibleCase {
    std::string name;
    Input input;
    std::vector<std::string> switches;
};
std::ostream& operator<<(std::ostream& out, const ReproducibleCase& c) {
    return out << c.name;
}

bool IsDamaged(Input input) {
    return input != Input::Dng && input != Input::Canon && input != Input::Kodak;
}

DngOptions SceneDng() {
    DngOptions options;
    options.width = 62;
    options.height = 46;
    // Gradients around a flat band, so that an 8-bit RLE row has runs of both kinds, and odd
    // lengths among them.
    options.scene = [](int x, int y) {
        if (x >= 9 && x < 24) {
            return Rgb{90, 90, 90};
        }
        return Rgb{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 4),
                   static_cast<uint8_t>((x + y) % 7 * 27)};
    };
    options.preview = DngPreview{31, 23, {}, true};
    return options;
}

std::string SampleBytes(const char* name) {
    const std::filesystem::path path = kSamples / name;
    return std::filesystem::exists(path) ? ReadBytes(path.string()) : std::string();
}

// The input's bytes; empty when a shared sample is not there.
std::string InputBytes(Input input) {
    DngOptions dng = SceneDng();
    const size_t pixelBytes = static_cast<size_t>(dng.width) * dng.height * 2;
    std::string bytes;
    switch (input) {
        case Input::Dng:
            return MakeDng(dng);
        case Input::DngCutShort:
            bytes = MakeDng(dng);
            return bytes.substr(0, bytes.size() - pixelBytes / 2);
        case Input::DngWithoutData:
            bytes = MakeDng(dng);
            return bytes.substr(0, bytes.size() - pixelBytes);
        case Input::DngNotLossless:
            dng.compression = kDngLosslessJpeg;
            return MakeDng(dng);
        case Input::Canon:
            return SampleBytes("Canon_G2_CRW_0304.CRW");
        case Input::Kodak:
            return SampleBytes("Kodak_DC120_P003913.KDC");
        case Input::KodakCutShort:
            bytes = SampleBytes("Kodak_DC120_P003913.KDC");
            return bytes.substr(0, bytes.size() * 2 / 3);
    }
    return {};
}

const char* Extension(Input input) {
    switch (input) {
        case Input::Canon:
            return ".crw";
        case Input::Kodak:
        case Input::KodakCutShort:
            return ".kdc";
        default:
            return ".dng";
    }
}

// What a run wrote into its output folder: file name and bytes.
using Outputs = std::map<std::string, std::string>;

Outputs Convert(const TempFolder& dir, const std::string& input, const std::string& run,
                const std::vector<std::string>& switches, int perturbation) {
    const std::string out = dir / (run + "/");
    const std::string lockFolder = dir / (run + "-lock");
    mkdir(out.c_str(), 0755);
    mkdir(lockFolder.c_str(), 0700);
    std::vector<std::string> arguments{"-q", "-i", input, "-o", out};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    // glibc perturbs what it hands out of its heap, but not what it hands out of its per-thread
    // cache nor fresh zeroed pages. Without the cache, and with every allocation up to the largest
    // threshold glibc allows taken from the heap, nearly every allocation is perturbed.
    const ProgramResult result =
        RunProgram(KIVOTA_BINARY, arguments,
                   {{"XDG_RUNTIME_DIR=" + lockFolder, "MALLOC_PERTURB_=" + std::to_string(perturbation),
                     "GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=33554432"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    Outputs outputs;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        outputs[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
    return outputs;
}

class ReproducibleOutputTest : public testing::TestWithParam<ReproducibleCase> {};

TEST_P(ReproducibleOutputTest, IsTheSameWhateverTheHeapHeld) {
    if (kOwnAllocator) {
        GTEST_SKIP() << "the sanitizer's allocator does not fill memory as MALLOC_PERTURB_ asks";
    }
    const ReproducibleCase& c = GetParam();
    const std::string bytes = InputBytes(c.input);
    if (bytes.empty()) {
        GTEST_SKIP() << "no real samples in " << kSamples;
    }
    TempFolder dir;
    const std::string input = dir / (std::string("photo") + Extension(c.input));
    WriteBytes(input, bytes);
    WriteBytes(dir / "logo.png", EncodeImage(MakePatternBitmap(9, 7, 32), FIF_PNG));
    std::vector<std::string> switches;
    for (std::string s : c.switches) {
        if (const size_t at = s.find("{logo}"); at != std::string::npos) {
            s.replace(at, 6, dir / "logo.png");
        }
        switches.push_back(s);
    }

    // glibc fills new blocks with the complement of the value: 0x0A and 0x15, which as 16-bit raw
    // samples (2570 and 5397) lie inside a 12- to 14-bit camera's range, so that a raw buffer left
    // unwritten gives different pixels rather than white in both runs.
    const Outputs first = Convert(dir, input, "first", switches, 0xF5);
    const Outputs second = Convert(dir, input, "second", switches, 0xEA);
    if (!IsDamaged(c.input)) {
        EXPECT_EQ(first.size(), 1u) << "a sound file converts";
    }
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, content] : first) {
        ASSERT_TRUE(second.contains(name)) << name;
        const std::string& other = second.at(name);
        ASSERT_EQ(content.size(), other.size()) << name;
        const auto [a, b] = std::mismatch(content.begin(), content.end(), other.begin());
        EXPECT_TRUE(a == content.end())
            << name << " differs first at byte " << (a - content.begin()) << " of " << content.size();
    }
}

// Pixel data the decoder cannot find is black, whatever the heap held.
TEST(MissingRawDataTest, IsBlack) {
    if (kOwnAllocator) {
        GTEST_SKIP() << "the sanitizer's allocator does not fill memory as MALLOC_PERTURB_ asks";
    }
    TempFolder dir;
    const std::string input = dir / "photo.dng";
    WriteBytes(input, InputBytes(Input::DngNotLossless));
    const Outputs outputs = Convert(dir, input, "out", {"--raw-load-as=24"}, 0xF5);
    ASSERT_EQ(outputs.size(), 1u);
    std::string bmp = outputs.begin()->second;
    const MemoryStream memory(
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bmp.data()), static_cast<DWORD>(bmp.size())));
    const Bitmap image(FreeImage_LoadFromMemory(FIF_BMP, memory.get(), 0));
    ASSERT_TRUE(image);
    for (int y = 0; y < Height(image); ++y) {
        for (int x = 0; x < Width(image); ++x) {
            ASSERT_EQ(PixelAt(image, x, y), Rgb{}) << x << "," << y;
        }
    }
}

constexpr Input kAllInputs[] = {
    Input::Dng,   Input::DngCutShort, Input::DngWithoutData, Input::DngNotLossless,
    Input::Canon, Input::Kodak,       Input::KodakCutShort};

const char* InputName(Input input) {
    constexpr const char* kNames[] = {"Dng",   "DngCutShort", "DngWithoutData", "DngNotLossless",
                                      "Canon", "Kodak",       "KodakCutShort"};
    return kNames[static_cast<int>(input)];
}

// Every load mode on every input, written at the automatic depth.
std::vector<ReproducibleCase> LoadModes() {
    const std::pair<const char*, const char*> modes[] = {{"Auto", "auto"},       {"Headerless8", "8"},
                                                         {"Headerless16", "16"}, {"Rgb24", "24"},
                                                         {"Rgb48Half", "48hs"},  {"Rgb48", "48"}};
    std::vector<ReproducibleCase> cases;
    for (const Input input : kAllInputs) {
        for (const auto& [name, value] : modes) {
            cases.push_back(
                {std::string(InputName(input)) + name, input, {std::string("--raw-load-as=") + value}});
        }
    }
    return cases;
}

// Every BMP depth, the 8-bit one with and without RLE and the exact colour table, from a 24-bit
// and a 48-bit load.
std::vector<ReproducibleCase> Depths() {
    std::vector<ReproducibleCase> cases;
    const std::pair<Input, const char*> loads[] = {
        {Input::Dng, "24"}, {Input::Dng, "48"}, {Input::Kodak, "24"}, {Input::DngCutShort, "24"}};
    for (const auto& [input, load] : loads) {
        const std::string prefix = std::string(InputName(input)) + "From" + load + "At";
        const std::vector<std::string> loadAs{std::string("--raw-load-as=") + load};
        for (const char* bpp : {"1", "4", "16", "24", "32"}) {
            std::vector<std::string> switches = loadAs;
            switches.push_back(std::string("--bmp-bpp=") + bpp);
            cases.push_back({prefix + bpp, input, switches});
        }
        for (const char* compression : {"none", "rle"}) {
            for (const char* table : {"auto", "exact"}) {
                std::vector<std::string> switches = loadAs;
                switches.insert(switches.end(),
                                {"--bmp-bpp=8", std::string("--bmp-compression=") + compression,
                                 std::string("--bmp-color-table=") + table});
                cases.push_back({prefix + "8" + compression + table, input, switches});
            }
        }
    }
    return cases;
}

// Each stage on its own, and all of them together.
std::vector<ReproducibleCase> Stages() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> stages = {
        {"Rotation", {"--raw-load-as=24", "--rotation=30"}},
        {"AdvancedRotation", {"--raw-load-as=24", "--rotation=200", "--rotation-type=advanced"}},
        {"Resize", {"--raw-load-as=24", "--width=45", "--height=20", "--resize-algorithm=lanczos"}},
        {"ToneMappingLinear", {"--raw-load-as=48", "--raw-tone-mapping=linear"}},
        {"ToneMappingRangeReduction", {"--raw-load-as=48", "--raw-tone-mapping=drr"}},
        {"ToneMappingGradientDomain", {"--raw-load-as=48", "--raw-tone-mapping=gd"}},
        {"Flips", {"--raw-load-as=24", "--flip-horizontal", "--flip-vertical"}},
        {"ColorCorrection",
         {"--raw-load-as=48", "--brightness=20", "--contrast=-10", "--gamma=1.4", "--invert"}},
        {"Greyscale", {"--raw-load-as=24", "--greyscale"}},
        {"Threshold", {"--raw-load-as=24", "--threshold=100"}},
        {"Frame", {"--raw-load-as=24", "--fr-solid-left=3", "--fr-solid-top=5", "--fr-solid-opacity=128"}},
        {"TextWatermark",
         {"--raw-load-as=24", "--wm-text=Kivota %width%", "--wm-text-antialiasing", "--wm-back-opacity=100",
          "--wm-text-rotation=15"}},
        {"PictureWatermark", {"--raw-load-as=24", "--wm-image={logo}", "--wm-image-opacity=140"}},
        {"AllStages",
         {"--raw-load-as=48hs", "--rotation=90", "--width=20", "--height=20", "--flip-vertical",
          "--gamma=0.8", "--greyscale", "--threshold=90", "--fr-solid-right=2", "--wm-text=x", "--bmp-bpp=8",
          "--bmp-compression=rle"}},
    };
    std::vector<ReproducibleCase> cases;
    for (const auto& [name, switches] : stages) {
        cases.push_back({name, Input::Dng, switches});
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<ReproducibleCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(LoadModes, ReproducibleOutputTest, testing::ValuesIn(LoadModes()), CaseName);
INSTANTIATE_TEST_SUITE_P(Depths, ReproducibleOutputTest, testing::ValuesIn(Depths()), CaseName);
INSTANTIATE_TEST_SUITE_P(Stages, ReproducibleOutputTest, testing::ValuesIn(Stages()), CaseName);

}  // namespace
