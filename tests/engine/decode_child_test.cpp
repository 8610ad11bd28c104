#include "engine/decode_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "engine/pipeline.h"
#include "platform/files.h"
#include "tests/support/conversion_run.h"
#include "tests/support/dng_writer.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// One file converted as a run converts it, the decode in its sandboxed child.
class DecodeChildTest : public testing::Test {
  protected:
    DecodeChildTest() {
        ApplyDefaultSettings(all, true, std::nullopt, 0);
        catalogue.BuildFormatCatalogue();
        run = RunWritingTo(temp.path());
    }
    ~DecodeChildTest() override { ResetDecodeChildForTesting(); }

    std::string Dng(std::string_view name = "photo.dng") {
        DngOptions options;
        options.preview = DngPreview{40, 30, {200, 100, 50}};
        WriteDng(temp / name, options);
        return temp / name;
    }

    // Runs one job the way the worker does; `stopAfter` clears the running flag that long after
    // the start.
    FileResult Convert(const std::string& input, std::optional<std::chrono::milliseconds> stopAfter = {}) {
        StartRunEncoding(settings, run);
        std::atomic<bool> running{true};
        std::thread stopper;
        if (stopAfter) {
            stopper = std::thread([&running, delay = *stopAfter] {
                std::this_thread::sleep_for(delay);
                running = false;
            });
        }
        StageContext context{settings, run, catalogue, nullptr, &running};
        FileResult result = ConvertFile(input, context);
        if (stopper.joinable()) {
            stopper.join();
        }
        return result;
    }

    // Everything in the scratch folder but the inputs named.
    std::vector<std::string> Written(std::initializer_list<std::string_view> inputs) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            const std::string name = entry.path().filename().string();
            if (std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
                names.push_back(name);
            }
        }
        return names;
    }

    TempFolder temp;
    Settings all;
    ConversionSettings& settings = all.conversion;
    RunState run;
    FormatCatalogue catalogue;
};

TEST_F(DecodeChildTest, ConvertsAGoodFileAndReportsNothing) {
    const FileResult result = Convert(Dng());
    EXPECT_TRUE(result.converted);
    EXPECT_EQ(result.loadFailure, "");
    EXPECT_GT(FileSize(temp / "photo.bmp"), 0);
}

// The bundled sample with byte 58 set to 0: its first image's Compression tag is renumbered, and
// LibRaw's thumbnail reader corrupts its heap on it when it looks for the preview; the C library
// then aborts the decoder, or the damage makes it crash first, as the heap it inherited lies.
TEST_F(DecodeChildTest, AFileThatCorruptsTheDecoderFailsAlone) {
    std::string bytes = ReadBytes(std::string(KIVOTA_TEST_DATA) + "/../examples/sample.dng");
    ASSERT_GT(bytes.size(), 58u);
    bytes[58] = 0;
    WriteBytes(temp / "crash.dng", bytes);
    const FileResult result = Convert(temp / "crash.dng");
    EXPECT_FALSE(result.converted);
    EXPECT_EQ(result.sourceBitDepth, 0);
    // AddressSanitizer finds the overflow itself and ends the decoder its own way.
    EXPECT_EQ(result.loadFailure.rfind(kAddressSanitizer ? "the decoder" : "the decoder crashed (SIG", 0), 0u)
        << result.loadFailure;
    EXPECT_EQ(Written({"crash.dng"}), std::vector<std::string>{});
    // The program goes on: the next file converts.
    EXPECT_TRUE(Convert(Dng()).converted);
}

struct ChildFault {
    const char* name;
    std::function<void()> inSandbox;
    std::string failure;
};

class ChildFaultTest : public DecodeChildTest, public testing::WithParamInterface<ChildFault> {};

TEST_P(ChildFaultTest, EndsAsAFailedFileWithItsReason) {
    const ChildFault& fault = GetParam();
    SetDecodeChildForTesting({true, ChildLimits{300ms, kDecodeAddressSpace}, fault.inSandbox});
    const FileResult result = Convert(Dng());
    EXPECT_FALSE(result.converted);
    EXPECT_EQ(result.loadFailure, fault.failure);
    EXPECT_EQ(result.outputPath, "");
    EXPECT_EQ(Written({"photo.dng"}), std::vector<std::string>{});
}

// An open in the sandbox is refused; the decode goes on without the file (the C library's
// allocator opens one of the kernel's files on its own, and copes with the refusal).
TEST_F(DecodeChildTest, OpeningAFileIsRefused) {
    SetDecodeChildForTesting({true, ChildLimits{10s, kDecodeAddressSpace}, [] {
                                  if (open("/etc/hostname", O_RDONLY) >= 0 || errno != EACCES) {
                                      std::raise(SIGILL);
                                  }
                              }});
    const FileResult result = Convert(Dng());
    EXPECT_TRUE(result.converted) << result.loadFailure;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ChildFaultTest,
    testing::Values(ChildFault{"KilledBySignal", [] { std::raise(SIGILL); }, "the decoder crashed (SIGILL)"},
                    ChildFault{"PastItsTimeLimit", [] { std::this_thread::sleep_for(1h); },
                               "the decoder took longer than 300 ms"},
                    ChildFault{"Connecting", [] { socket(AF_INET, SOCK_STREAM, 0); },
                               "the decoder tried a system call its sandbox forbids (SIGSYS)"},
                    ChildFault{"StartingAProgram",
                               [] {
                                   char* const arguments[] = {nullptr};
                                   execv("/bin/true", arguments);
                               },
                               "the decoder tried a system call its sandbox forbids (SIGSYS)"}),
    [](const testing::TestParamInfo<ChildFault>& fault) { return std::string(fault.param.name); });

TEST_F(DecodeChildTest, AHostileHeaderlessSizeHitsTheMemoryCap) {
    // 30000 x 30000 bytes of 8-bit pixels from a file of 100 bytes: 900 MB asked for.
    WriteBytes(temp / "data.raw", std::string(100, 'x'));
    settings.input.rawLoadAs = kRawLoadRgb8;
    settings.input.rawImageWidth = 30000;
    settings.input.rawImageHeight = 30000;
    SetDecodeChildForTesting({true, ChildLimits{kDecodeTimeLimit, uint64_t{256} << 20}, {}});
    const FileResult result = Convert(temp / "data.raw");
    EXPECT_FALSE(result.converted);
    if (!kAddressSanitizer) {
        EXPECT_EQ(result.loadFailure, "the decoder ran out of memory (it may use 256 MiB)");
    } else {
        EXPECT_NE(result.loadFailure, "");
    }
    EXPECT_EQ(Written({"data.raw"}), std::vector<std::string>{});
}

TEST_F(DecodeChildTest, BreakingOffKillsTheDecoderAtOnce) {
    SetDecodeChildForTesting(
        {true, ChildLimits{60s, kDecodeAddressSpace}, [] { std::this_thread::sleep_for(1h); }});
    const auto start = std::chrono::steady_clock::now();
    const FileResult result = Convert(Dng(), 50ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(result.converted);
    EXPECT_EQ(result.loadFailure, "the decode was broken off");
    EXPECT_EQ(Written({"photo.dng"}), std::vector<std::string>{});
}

TEST_F(DecodeChildTest, AMissingFileSaysWhy) {
    const FileResult result = Convert(temp / "missing.dng");
    EXPECT_FALSE(result.converted);
    EXPECT_EQ(result.failure, FileFailure::UnreadableInput);
    EXPECT_EQ(result.systemError, ENOENT);
    EXPECT_EQ(result.loadFailure, "");
}

// The same bytes with the decode in a child and in the program itself, for every road an image
// takes back: a buffer for the direct writer, a bitmap for the stages, a bitmap of FreeImage's own
// loaders (headerless data, a text file read as 16-bit pixels).
struct Road {
    const char* name;
    int loadAs;
    bool greyscale;  // a stage on: the image goes through a bitmap
    bool textFile;
};

class DecodeRoadTest : public DecodeChildTest, public testing::WithParamInterface<Road> {};

TEST_P(DecodeRoadTest, GivesTheBytesOfAnInProcessDecode) {
    const Road& road = GetParam();
    settings.input.rawLoadAs = road.loadAs;
    settings.adjustment.doImageGreyscale = road.greyscale ? 1 : 0;
    std::string input = Dng();
    if (road.textFile) {
        input = temp / "notes.dng";
        WriteBytes(input, std::string(5000, 'k'));
    }
    const FileResult isolated = Convert(input);
    ASSERT_TRUE(isolated.converted) << isolated.loadFailure;
    const std::string isolatedBytes = ReadBytes(isolated.outputPath);
    SetDecodeChildForTesting({false, std::nullopt, {}});
    const FileResult inProcess = Convert(input);
    ASSERT_TRUE(inProcess.converted);
    EXPECT_EQ(ReadBytes(inProcess.outputPath), isolatedBytes);
}

INSTANTIATE_TEST_SUITE_P(Roads, DecodeRoadTest,
                         testing::Values(Road{"Preview", kRawLoadPreview, false, false},
                                         Road{"PreviewGrey", kRawLoadPreview, true, false},
                                         Road{"Display", kRawLoadRgb24, false, false},
                                         Road{"HalfSizeGrey", kRawLoadRgb48Half, true, false},
                                         Road{"Full", kRawLoadRgb48, false, false},
                                         Road{"FullGrey", kRawLoadRgb48, true, false},
                                         Road{"Headerless8", kRawLoadRgb8, false, false},
                                         Road{"Headerless16", kRawLoadRgb16, true, false},
                                         Road{"TextFile", kRawLoadPreview, false, true}),
                         [](const testing::TestParamInfo<Road>& road) {
                             return std::string(road.param.name);
                         });

}  // namespace
