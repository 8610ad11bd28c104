/*
 * Tests how option switches and profile files become Settings. Each test starts from
 * CommandLineDefaults, applies one or more options through ApplyOption or a profile through
 * ApplyProfile, then reads the result back, either by group and key through FindSetting and
 * GetNumber or straight from the Settings fields. The parameterised cases fix the number stored
 * for each text, odd text included. The other tests cover settings switched on alongside an
 * option, names that are refused, quote stripping in profiles, and which parts of a profile file
 * are applied.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/setting_codes.h"
#include "app/settings_schema.h"
#include "tests/support/temp_folder.h"

namespace {

// Every test starts from this same baseline, so an expected value differs from the defaults only
// through what the test applies; the JPEG quality of 95 checked below is one such default.
Settings CommandLineDefaults() {
    Settings s;
    ApplyDefaultSettings(s, true, std::nullopt, 0);
    return s;
}

// One row: the switch and its text, the group and key that find the setting in the schema, and the
// number expected to be stored.
struct OptionCase {
    const char* name;
    const char* value;
    const char* group;
    const char* key;
    int32_t stored;
};

class ApplyOptionTest : public testing::TestWithParam<OptionCase> {};

TEST_P(ApplyOptionTest, StoresTheConvertedValue) {
    const OptionCase& c = GetParam();
    Settings s = CommandLineDefaults();
    // The stored value means nothing unless the option was accepted, so this is an assertion.
    ASSERT_TRUE(ApplyOption(s, c.name, c.value, OptionSource::CommandLine));
    EXPECT_EQ(GetNumber(s, *FindSetting(c.group, c.key)), c.stored);
}

// Worked numbers: "$200" reads as hexadecimal 0x200 = 512, "%101" as binary 5, "4294967597" wraps
// to 4294967597 − 4294967296 = 301, and "abc" gives 0. Named values must match exactly, so
// "bottom-right" or "strikethrough" does not give the constant it resembles.
INSTANTIATE_TEST_SUITE_P(
    Values, ApplyOptionTest,
    testing::Values(
        OptionCase{"--WIDTH", "$200", "Transform", "Image Width", 512},
        OptionCase{"--WIDTH", "%101", "Transform", "Image Width", 5},
        OptionCase{"--WIDTH", "50%", "Transform", "Image Width", 50},
        OptionCase{"--WIDTH", "abc", "Transform", "Image Width", 0},
        OptionCase{"--WIDTH", "4294967597", "Transform", "Image Width", 301},
        OptionCase{"--RAW-LOAD-AS", "48hs", "Input", "RAW Load As", kRawLoadRgb48Half},
        OptionCase{"--RAW-LOAD-AS", " 48 ", "Input", "RAW Load As", kRawLoadRgb48},
        OptionCase{"--RAW-LOAD-AS", "32", "Input", "RAW Load As", kRawLoadPreview},
        OptionCase{"--WM-TEXT-POSITION", "bottomright", "Watermark", "Text Position", kBottomRight},
        OptionCase{"--WM-TEXT-POSITION", "bottom-right", "Watermark", "Text Position", kTopLeft},
        OptionCase{"--BMP-COMPRESSION", "zip", "Output", "BMP Compression", kRleOn},
        OptionCase{"--WM-FONT-EFFECT", "strikethrough", "Watermark", "Font Effect", kFontEffectNone},
        OptionCase{"--WM-FONT-EFFECT", "strikethrought", "Watermark", "Font Effect", kFontStrikeOut},
        OptionCase{"--WM-TEXT-SIZE", "proportional", "Watermark", "Text Size", kWatermarkSizeFixed},
        OptionCase{"--BRIGHTNESS", "-150", "Adjustment", "Image Brightness", -150},
        // One-byte settings keep the low byte.
        OptionCase{"--WM-TEXT-BOUNDARY", "frame", "Watermark", "Text Boundary", kBoundaryFrame},
        OptionCase{"--NO-SUBFOLDERS", "1", "Advanced", "Keep Subfolders", 0},
        OptionCase{"--KEEP-ASPECT-RATIO", "no", "Transform", "Keep Aspect Ratio", 1}));

// One option can switch on another setting: a width turns resizing on, an image turns picture
// watermarking on, and --INVERT from a profile turns inversion and colour correction on even with
// the value 0. A gamma takes a comma as decimal separator and keeps a NaN.
TEST(ApplyOptionTest, SetsTheAlsoSetting) {
    Settings s = CommandLineDefaults();
    ApplyOption(s, "--WIDTH", "300", OptionSource::CommandLine);
    EXPECT_EQ(s.conversion.transform.doImageResize, 1);
    ApplyOption(s, "--WM-IMAGE", "/tmp/logo.png", OptionSource::CommandLine);
    EXPECT_EQ(s.conversion.watermark.doWatermark, kWatermarkPicture);
    EXPECT_EQ(s.conversion.watermark.image, "/tmp/logo.png");
    ApplyOption(s, "--INVERT", "0", OptionSource::Profile);
    EXPECT_EQ(s.conversion.adjustment.imageInvert, 1);
    EXPECT_EQ(s.conversion.adjustment.doImageColorCorrection, 1);
    ApplyOption(s, "--GAMMA", "2,2", OptionSource::CommandLine);
    EXPECT_FLOAT_EQ(s.conversion.adjustment.imageGamma, 2.0f);
    ApplyOption(s, "--GAMMA", "nan", OptionSource::CommandLine);
    EXPECT_TRUE(std::isnan(s.conversion.adjustment.imageGamma));
}

// Input switches, long or short, are not options here, and neither is a lower-case name: each
// returns false.
TEST(ApplyOptionTest, RefusesNamesThatAreNotOptionSwitches) {
    Settings s = CommandLineDefaults();
    EXPECT_FALSE(ApplyOption(s, "--INPUT", "x.nef", OptionSource::Profile));
    EXPECT_FALSE(ApplyOption(s, "-I", "x.nef", OptionSource::Profile));
    EXPECT_FALSE(ApplyOption(s, "--width", "5", OptionSource::CommandLine));
}

// From a profile, only --FILENAME-MASK loses its surrounding quotes; the watermark text keeps
// them.
TEST(ApplyOptionTest, ProfilesUnquoteOnlyTheFilenameMask) {
    Settings s = CommandLineDefaults();
    ApplyOption(s, "--FILENAME-MASK", "\"%n%.%ext%\"", OptionSource::Profile);
    ApplyOption(s, "--WM-TEXT", "\"quoted\"", OptionSource::Profile);
    EXPECT_EQ(s.conversion.advanced.filenameMask, "%n%.%ext%");
    EXPECT_EQ(s.conversion.watermark.text, "\"quoted\"");
}

class ApplyProfileTest : public testing::Test {
  protected:
    // Writes the content to p.ini and returns its path, overwriting any profile the same test
    // wrote before.
    std::string Profile(std::string_view content) {
        WriteBytes(temp / "p.ini", content);
        return temp / "p.ini";
    }
    TempFolder temp;
    Settings s = CommandLineDefaults();
};

// Only the [cli] group applies, read line by line across CRLF endings, so the later 70 wins over
// 80 and the [Other] quality of 1 is ignored. Spaces around "=" are accepted, and an empty
// --WM-TEXT still selects the text watermark.
TEST_F(ApplyProfileTest, AppliesTheCliGroupInFileOrder) {
    ASSERT_TRUE(
        ApplyProfile(s, Profile("[Other]\r\n--JPG-QUALITY=1\r\n[cli]\r\n--jpg-quality=80\r\n-i=x.nef\r\n"
                                "--INPUT=x.nef\r\n--WM-TEXT=\r\n--JPG-QUALITY = 70\r\n")));
    EXPECT_EQ(s.conversion.output.jpgQuality, 70);
    EXPECT_EQ(s.conversion.watermark.text, "");
    EXPECT_EQ(s.conversion.watermark.doWatermark, kWatermarkText);
}

// A readable file without [cli] succeeds and changes nothing, so the quality stays 95. A missing
// file, an empty path or a folder returns false.
TEST_F(ApplyProfileTest, AcceptsAFileWithoutCliAndRefusesMissingOnes) {
    EXPECT_TRUE(ApplyProfile(s, Profile("[General]\r\nx=1\r\n")));
    EXPECT_EQ(s.conversion.output.jpgQuality, 95);
    EXPECT_FALSE(ApplyProfile(s, temp / "missing.ini"));
    EXPECT_FALSE(ApplyProfile(s, ""));
    EXPECT_FALSE(ApplyProfile(s, temp.path()));
}

}  // namespace
