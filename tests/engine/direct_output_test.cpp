/*
 * Checks DirectFileDepth, which for a loaded image's bits per pixel gives the depth a BMP is
 * written at without the library, or 0 when the image must go through the library. Each test
 * changes the fixture's settings and then calls Depth, which rebuilds and restarts the run so that
 * the change is seen. Stages that alter the image, non-linear tone mapping of 48-bit loads, and
 * 8-bit files with an exact palette or RLE all give 0.
 */
#include "engine/direct_output.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "tests/support/conversion_run.h"

namespace {

// The command line's defaults with no tone mapping, for a run writing BMP files.
class DirectFileDepthTest : public testing::Test {
  protected:
    DirectFileDepthTest() {
        ApplyDefaultSettings(all, true, std::nullopt, 0);
        // Tone mapping is off here, so a 48-bit load is narrowed by its depth alone; the
        // tone-mapping test turns it back on.
        settings.input.rawToneMapping = kToneMappingNone;
        catalogue.BuildFormatCatalogue();
    }
    // The run is rebuilt on every call because StartRunEncoding fixes the run's depth and save
    // flags from the settings as they are at that moment, and a check made after a settings change
    // would otherwise see the old ones.
    int Depth(int loadedBitsPerPixel) {
        run = RunWritingTo("/tmp/");
        StartRunEncoding(settings, run);
        return DirectFileDepth({settings, run, catalogue}, loadedBitsPerPixel);
    }

    Settings all;
    // Bound to all.conversion; `all` is declared first, so it is built before this reference is
    // taken.
    ConversionSettings& settings = all.conversion;
    RunState run;
    FormatCatalogue catalogue;
};

// The depth the bit-depth stage would choose, when the library's conversion to it only keeps the
// high byte of each channel; every other depth is the library's work.
TEST_F(DirectFileDepthTest, WritesEachLoadAtTheDepthTheBitDepthStageChooses) {
    // At the default BMP depth a 48-bit load is written at 32 bits and the other loads keep their
    // own depth. A setting of 24 or 32 takes a 48-bit load to that depth, but widening 8 to 24 or
    // 24 to 32 is left to the library, and so is any load at a 16-bit setting.
    EXPECT_EQ(Depth(24), 24);
    EXPECT_EQ(Depth(48), 32);
    EXPECT_EQ(Depth(8), 8);
    settings.output.bmpBpp = 24;
    EXPECT_EQ(Depth(48), 24);
    EXPECT_EQ(Depth(24), 24);
    EXPECT_EQ(Depth(8), 0);
    settings.output.bmpBpp = 32;
    EXPECT_EQ(Depth(48), 32);
    EXPECT_EQ(Depth(24), 0);
    settings.output.bmpBpp = 16;
    EXPECT_EQ(Depth(48), 0);
    EXPECT_EQ(Depth(24), 0);
}

TEST_F(DirectFileDepthTest, EightBitFilesWithTheirOwnWriterOrRleNeedTheLibrary) {
    // An exact colour table and RLE compression each send an 8-bit file to the library; with RLE,
    // a 24-bit load still stays direct.
    settings.output.bmpColorTable = kColorTableExact;
    EXPECT_EQ(Depth(8), 0);
    settings.output.bmpColorTable = kColorTableAuto;
    settings.output.bmpCompression = kRleOn;
    EXPECT_EQ(Depth(8), 0);
    EXPECT_EQ(Depth(24), 24);
}

TEST_F(DirectFileDepthTest, LinearToneMappingOfADeepLoadIsItsNarrowing) {
    settings.input.rawLoadAs = kRawLoadRgb48;
    settings.input.rawToneMapping = kToneMappingLinear;
    // Linear mapping of a 48-bit load gives the same 32 bits as plain narrowing, while an adaptive
    // logarithmic mapping sends both 24-bit and 48-bit loads of a 48-bit setting to the library.
    EXPECT_EQ(Depth(48), 32);
    EXPECT_EQ(Depth(24), 24);
    EXPECT_EQ(Depth(8), 0);
    settings.input.rawToneMapping = kToneMappingAdaptiveLogarithmic;
    EXPECT_EQ(Depth(48), 0);
    EXPECT_EQ(Depth(24), 0);
    // Only the 48-bit loads are tone-mapped.
    settings.input.rawLoadAs = kRawLoadRgb24;
    EXPECT_EQ(Depth(24), 24);
}

TEST_F(DirectFileDepthTest, AStageThatDoesNothingKeepsTheWayDirect) {
    // A turn of 360 degrees leaves the image as it was, so the rotation stage does not take the
    // image off the direct way.
    settings.transform.doImageRotation = 1;
    settings.transform.imageRotation = 360;
    EXPECT_EQ(Depth(24), 24);
}

// One setting that switches a stage on, applied to the fixture's settings before the depth is
// asked for.
struct StageSetting {
    const char* name;
    std::function<void(ConversionSettings&)> apply;
};

std::ostream& operator<<(std::ostream& out, const StageSetting& s) {
    return out << s.name;
}

class StageOnTest : public DirectFileDepthTest, public testing::WithParamInterface<StageSetting> {};

// Once any one of these stages is on, both a 24-bit and a 48-bit load go to the library.
TEST_P(StageOnTest, SendsTheImageToTheLibrary) {
    GetParam().apply(settings);
    EXPECT_EQ(Depth(24), 0);
    EXPECT_EQ(Depth(48), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageOnTest,
    testing::Values(
        StageSetting{"Rotation",
                     [](ConversionSettings& s) {
                         // Unlike 360 degrees, a turn of 90 degrees changes the image.
                         s.transform.doImageRotation = 1;
                         s.transform.imageRotation = 90;
                     }},
        StageSetting{"Resize", [](ConversionSettings& s) { s.transform.doImageResize = 1; }},
        StageSetting{"FlipHorizontal", [](ConversionSettings& s) { s.transform.doImageFlipHorizontal = 1; }},
        StageSetting{"FlipVertical", [](ConversionSettings& s) { s.transform.doImageFlipVertical = 1; }},
        StageSetting{"ColourCorrection",
                     [](ConversionSettings& s) { s.adjustment.doImageColorCorrection = 1; }},
        StageSetting{"Greyscale", [](ConversionSettings& s) { s.adjustment.doImageGreyscale = 1; }},
        StageSetting{"Threshold", [](ConversionSettings& s) { s.adjustment.doImageThreshold = 1; }},
        StageSetting{"Frame", [](ConversionSettings& s) { s.frame.doFrame = kFrameSolid; }},
        StageSetting{"Watermark", [](ConversionSettings& s) { s.watermark.doWatermark = kWatermarkText; }},
        StageSetting{"ToneMapping",
                     [](ConversionSettings& s) {
                         // Range reduction only acts on 48-bit loads, so it is paired with the
                         // half-size 48-bit load.
                         s.input.rawLoadAs = kRawLoadRgb48Half;
                         s.input.rawToneMapping = kToneMappingRangeReduction;
                     }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
