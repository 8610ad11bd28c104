/*
 * Checks CheckRunSettings on the default settings with one change per case, asking each time with
 * value checks on and with them off. The fixture applies the defaults and builds the format
 * catalogue in its constructor, so every test starts fresh, and Check always names bmp as the
 * output format. Each case gives the refusal expected in either mode. Cases where the two answers
 * differ show which checks are value checks, and a case with several faults shows which refusal
 * comes first.
 */
#include "engine/run_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "app/setting_codes.h"
#include "engine/format_catalogue.h"
#include "tests/support/temp_folder.h"

namespace {

// arrange edits only the conversion settings. A missing refusal means the run is accepted.
struct CheckCase {
    const char* name;
    std::function<void(ConversionSettings&)> arrange;
    std::optional<Refusal> console;  // with the value checks
    std::optional<Refusal> window;   // without them
};

std::string CaseName(const testing::TestParamInfo<CheckCase>& info) {
    return info.param.name;
}

class RunCheckTest : public testing::TestWithParam<CheckCase> {
  protected:
    RunCheckTest() {
        ApplyDefaultSettings(settings, true, std::nullopt, 0);
        catalogue.BuildFormatCatalogue();
    }
    RunCheck Check(ValueChecks checks) { return CheckRunSettings(settings, "bmp", catalogue, checks); }

    Settings settings;
    FormatCatalogue catalogue;
};

TEST_P(RunCheckTest, GivesTheFirstRefusal) {
    // Both checks read the same arranged settings, so the mode alone accounts for any difference
    // in the answer.
    GetParam().arrange(settings.conversion);
    EXPECT_EQ(Check(ValueChecks::On).refusal, GetParam().console);
    EXPECT_EQ(Check(ValueChecks::Off).refusal, GetParam().window);
}

// Turns resizing on, since the sizes are only refused while resizing is on, as
// ZeroSizeWithoutResizing shows.
void Resize(ConversionSettings& s, int width, int height) {
    s.transform.doImageResize = 1;
    s.transform.imageWidth = width;
    s.transform.imageHeight = height;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunCheckTest,
    testing::Values(CheckCase{"Defaults", [](ConversionSettings&) {}, std::nullopt, std::nullopt},
                    CheckCase{"BitDepthNotOfTheFormat", [](ConversionSettings& s) { s.output.bmpBpp = 2; },
                              Refusal::BitDepth, std::nullopt},
                    CheckCase{"ZeroWidth", [](ConversionSettings& s) { Resize(s, 0, 10); }, Refusal::Width,
                              Refusal::Width},
                    CheckCase{"ZeroHeight", [](ConversionSettings& s) { Resize(s, 10, 0); }, Refusal::Height,
                              Refusal::Height},
                    CheckCase{"ZeroSizeWithoutResizing",
                              [](ConversionSettings& s) {
                                  Resize(s, 0, 0);
                                  // With resizing switched off again, zero sizes pass in both
                                  // modes.
                                  s.transform.doImageResize = 0;
                              },
                              std::nullopt, std::nullopt},
                    CheckCase{"Brightness",
                              [](ConversionSettings& s) {
                                  s.adjustment.doImageColorCorrection = 1;
                                  // A brightness of -101 and a contrast of 101 are refused only
                                  // with value checks on. Without them both runs are accepted.
                                  s.adjustment.imageBrightness = -101;
                              },
                              Refusal::Brightness, std::nullopt},
                    CheckCase{"Contrast",
                              [](ConversionSettings& s) {
                                  s.adjustment.doImageColorCorrection = 1;
                                  s.adjustment.imageContrast = 101;
                              },
                              Refusal::Contrast, std::nullopt},
                    CheckCase{"GammaNotANumber",
                              [](ConversionSettings& s) {
                                  s.adjustment.doImageColorCorrection = 1;
                                  // A gamma that is not a number is refused in the same way as the
                                  // other range values, and only with value checks on.
                                  s.adjustment.imageGamma = std::numeric_limits<float>::quiet_NaN();
                              },
                              Refusal::Gamma, std::nullopt},
                    CheckCase{"RangesOnlyWhileColourCorrecting",
                              [](ConversionSettings& s) { s.adjustment.imageGamma = 20; }, std::nullopt,
                              std::nullopt},
                    CheckCase{"BitDepthBeforeSizeBeforeRanges",
                              [](ConversionSettings& s) {
                                  // With value checks on, the bit depth is reported first. With
                                  // them off, neither bit depth nor contrast is checked, and the
                                  // zero width comes before the zero height.
                                  s.output.bmpBpp = 2;
                                  Resize(s, 0, 0);
                                  s.adjustment.doImageColorCorrection = 1;
                                  s.adjustment.imageContrast = 500;
                              },
                              Refusal::BitDepth, Refusal::Width},
                    CheckCase{"UnknownFont",
                              [](ConversionSettings& s) {
                                  // The watermark refusals come in both modes, so they are not
                                  // among the value checks.
                                  s.watermark.doWatermark = kWatermarkText;
                                  s.watermark.font = "NoSuchFont123";
                              },
                              Refusal::WatermarkFont, Refusal::WatermarkFont},
                    CheckCase{"NoWatermarkPicture",
                              [](ConversionSettings& s) { s.watermark.doWatermark = kWatermarkPicture; },
                              Refusal::EmptyWatermarkImage, Refusal::EmptyWatermarkImage},
                    CheckCase{"MissingWatermarkPicture",
                              [](ConversionSettings& s) {
                                  s.watermark.doWatermark = kWatermarkPicture;
                                  s.watermark.image = "/nonexistent/logo.png";
                              },
                              Refusal::WatermarkImage, Refusal::WatermarkImage}),
    CaseName);

// With the default font, a text watermark passes, and the check hands back the loaded font in
// watermarkFont.
TEST_F(RunCheckTest, LoadsTheFontOfATextWatermark) {
    settings.conversion.watermark.doWatermark = kWatermarkText;
    const RunCheck check = Check(ValueChecks::On);
    EXPECT_FALSE(check.refusal);
    EXPECT_TRUE(check.watermarkFont);
}

// A refused size comes before the font is loaded.
TEST_F(RunCheckTest, LoadsNoFontAfterAnEarlierRefusal) {
    settings.conversion.watermark.doWatermark = kWatermarkText;
    Resize(settings.conversion, 0, 10);
    // With value checks off, the zero width is the refusal, and watermarkFont stays empty.
    EXPECT_FALSE(Check(ValueChecks::Off).watermarkFont);
}

TEST_F(RunCheckTest, AcceptsAnExistingWatermarkPicture) {
    TempFolder temp;
    // The file holds text, not picture data, and is still accepted, so here an existing file at
    // the path is enough.
    WriteBytes(temp / "logo.png", "not empty");
    settings.conversion.watermark.doWatermark = kWatermarkPicture;
    settings.conversion.watermark.image = temp / "logo.png";
    EXPECT_FALSE(Check(ValueChecks::On).refusal);
}

}  // namespace
