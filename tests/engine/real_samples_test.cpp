// Converts the real camera files of the shared fixtures folder, when it is there.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "engine/pipeline.h"
#include "tests/support/conversion_run.h"
#include "tests/support/temp_folder.h"

namespace {

// The path is built from the build-defined test-data folder, and a missing samples folder skips
// the test instead of failing it.
const std::filesystem::path kSamples = std::filesystem::path(KIVOTA_TEST_DATA) / "../../shared/fixtures/raw";

struct Sample {
    const char* file;
    int rawLoadAs;
    // Whenever the load gives 48 bits, the automatic depth writes 32.
    int bitsPerPixel;  // of the written BMP, automatic depth
    int width;
    int height;
};

// gtest uses this to name a failing case by its file and load mode instead of dumping the struct's
// bytes.
std::ostream& operator<<(std::ostream& out, const Sample& s) {
    return out << s.file << " as " << s.rawLoadAs;
}

class RealSampleTest : public testing::TestWithParam<Sample> {};

TEST_P(RealSampleTest, ConvertsWithTheDecodedSize) {
    const Sample& s = GetParam();
    const std::filesystem::path input = kSamples / s.file;
    if (!std::filesystem::exists(input)) {
        GTEST_SKIP() << "no real samples in " << kSamples;
    }
    TempFolder temp;
    Settings all;
    ApplyDefaultSettings(all, true, std::nullopt, 0);
    all.conversion.input.rawLoadAs = s.rawLoadAs;
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    RunState run = RunWritingTo(temp.path());
    StartRunEncoding(all.conversion, run);
    // No font is passed, since the default settings leave the watermark off.
    const FileResult result = ConvertFile(input.string(), {all.conversion, run, catalogue});
    ASSERT_TRUE(result.converted);
    EXPECT_EQ(result.resized.width, s.width);
    EXPECT_EQ(result.resized.height, s.height);
    EXPECT_EQ(result.outputBitDepth, s.bitsPerPixel);
}

// Default (embedded preview), 24-bit display, half size and full 48-bit decodes.
INSTANTIATE_TEST_SUITE_P(Files, RealSampleTest,
                         testing::Values(Sample{"Canon_G2_CRW_0304.CRW", kRawLoadPreview, 24, 640, 480},
                                         Sample{"Canon_G2_CRW_0304.CRW", kRawLoadRgb24, 24, 2312, 1720},
                                         Sample{"Canon_G2_CRW_0304.CRW", kRawLoadRgb48Half, 32, 1156, 860},
                                         Sample{"Canon_G2_CRW_0304.CRW", kRawLoadRgb48, 32, 2312, 1720},
                                         Sample{"Kodak_DC120_P003913.KDC", kRawLoadPreview, 24, 80, 60},
                                         Sample{"Kodak_DC120_P003913.KDC", kRawLoadRgb24, 24, 1301, 976},
                                         Sample{"Kodak_DC120_P003913.KDC", kRawLoadRgb48Half, 32, 651, 488},
                                         Sample{"Kodak_DC120_P003913.KDC", kRawLoadRgb48, 32, 1301, 976}));

}  // namespace
