/*
 * Checks that each image stage keeps the same contract, running every test once per StageCase row.
 * A row pairs a stage function with a lambda that turns that stage on in the conversion settings,
 * and CaseName gives the row's name to each test instance. The StageTest fixture's settings, run
 * state and Context() carry the options. A stage takes its Bitmap by move and returns the image
 * that goes on, or an empty one.
 */
#include "engine/stage.h"

#include <gtest/gtest.h>

#include "app/setting_codes.h"
#include "tests/support/stage_fixture.h"
#include "tests/support/test_images.h"

namespace {

// One parameter row: a printable name, the stage under test, and a setter that makes the stage do
// work. Only the tests that need the stage on call the setter.
struct StageCase {
    const char* name;
    Stage stage;
    void (*switchOn)(ConversionSettings&);
};

// Supplies the row's name as the instance suffix, so a failure reads like
// Stages/StageContractTest.PassesNoImageOn/Resize.
std::string CaseName(const testing::TestParamInfo<StageCase>& row) {
    return row.param.name;
}

const StageCase kRotation{"Rotation", ApplyRotation, [](ConversionSettings& s) {
                              s.transform.doImageRotation = 1;
                              s.transform.imageRotation = 90;
                          }};
const StageCase kResize{"Resize", ApplyResize, [](ConversionSettings& s) {
                            s.transform.doImageResize = 1;
                            s.transform.imageWidth = 5;
                            s.transform.imageHeight = 5;
                        }};
const StageCase kToneMapping{"ToneMapping", ApplyToneMapping, [](ConversionSettings& s) {
                                 s.input.rawLoadAs = kRawLoadRgb48;
                                 s.input.rawToneMapping = kToneMappingLinear;
                             }};
const StageCase kFlip{"Flip", ApplyFlip, [](ConversionSettings& s) {
                          s.transform.doImageFlipHorizontal = 1;
                          s.transform.doImageFlipVertical = 1;
                      }};
const StageCase kColorCorrection{"ColorCorrection", ApplyColorCorrection, [](ConversionSettings& s) {
                                     s.adjustment.doImageColorCorrection = 1;
                                     s.adjustment.imageInvert = 1;
                                 }};
const StageCase kGreyscale{"Greyscale", ApplyGreyscale,
                           [](ConversionSettings& s) { s.adjustment.doImageGreyscale = 1; }};
const StageCase kThreshold{"Threshold", ApplyThreshold,
                           [](ConversionSettings& s) { s.adjustment.doImageThreshold = 1; }};
const StageCase kFrame{"Frame", ApplyFrame, [](ConversionSettings& s) { s.frame.doFrame = kFrameSolid; }};
const StageCase kWatermark{"Watermark", ApplyWatermark,
                           [](ConversionSettings& s) { s.watermark.doWatermark = kWatermarkText; }};
// The bit-depth row has no on switch of its own: it only sets the bmp depth, and PassesNoImageOn
// adds the output format, kept depth and 24-bit source the row works with.
const StageCase kBitDepth{"BitDepth", ApplyBitDepth, [](ConversionSettings& s) { s.output.bmpBpp = 8; }};

class StageContractTest : public StageTest, public testing::WithParamInterface<StageCase> {};

// With the stage switched on, a null input has to come back null.
TEST_P(StageContractTest, PassesNoImageOn) {
    GetParam().switchOn(settings);
    run.outputFormat = "bmp";
    run.keepBitDepth = true;
    sourceBitDepth = 24;
    EXPECT_FALSE(GetParam().stage(nullptr, Context()));
}

// The default settings switch every stage off; the bit-depth stage has nothing to do when the
// image already has the target depth. A palette image shows that not even the depth changes.
TEST_P(StageContractTest, SwitchedOffReturnsTheVeryImage) {
    run.outputFormat = "bmp";
    run.outputBitDepth = 8;
    Bitmap image = MakeBitmapOfDepth(9, 7, 8);
    FIBITMAP* const input = image.get();
    // The raw pointer is taken before the move, so the test can prove the stage handed back the
    // very object and not a copy.
    const Bitmap result = GetParam().stage(std::move(image), Context());
    EXPECT_EQ(result.get(), input);
    EXPECT_EQ(BitsPerPixel(result), 8);
    // A second bitmap made the same way is the reference for the far corner pixel (8, 6), so any
    // rewrite of the pixels would show.
    const Bitmap original = MakeBitmapOfDepth(9, 7, 8);
    EXPECT_EQ(PixelAt(result, 8, 6), PixelAt(original, 8, 6));
}

INSTANTIATE_TEST_SUITE_P(Stages, StageContractTest,
                         testing::Values(kRotation, kResize, kToneMapping, kFlip, kColorCorrection,
                                         kGreyscale, kThreshold, kFrame, kWatermark, kBitDepth),
                         CaseName);

// Reuses the StageCase rows and the contract fixture under its own name, so this suite can be
// instantiated with six of the ten stages.
class StageLibraryFailureTest : public StageContractTest {};

// FreeImage 3.18 cannot bring a floating-point image to 24 bits, which these stages need first;
// the input is released and no image goes on.
TEST_P(StageLibraryFailureTest, GivesNoImage) {
    GetParam().switchOn(settings);
    EXPECT_FALSE(GetParam().stage(MakeSolidBitmap(8, 6, 96, {10, 20, 30}), Context()));
}

INSTANTIATE_TEST_SUITE_P(Stages, StageLibraryFailureTest,
                         testing::Values(kRotation, kColorCorrection, kGreyscale, kThreshold, kFrame,
                                         kWatermark),
                         CaseName);

}  // namespace
