/*
 * Checks ApplyBitDepth on generated images through the StageTest fixture, whose run state carries
 * the target format and depth. With keepBitDepth set, the depth is chosen from sourceBitDepth, the
 * depth at load, not from the image now passed in. Otherwise the fixed depth set by Target is
 * used. Each test checks the returned image and the ChosenBitDepth read back from the same
 * context. Where no conversion is needed, the very same bitmap must come back.
 */
#include <gtest/gtest.h>

#include "tests/support/stage_fixture.h"
#include "tests/support/test_images.h"

namespace {

class BitDepthTest : public StageTest {
  protected:
    // Turns keepBitDepth off, so bits is the depth asked for.
    void Target(const char* extension, int bits) {
        run.outputFormat = extension;
        run.outputBitDepth = bits;
        run.keepBitDepth = false;
    }
};

struct AutomaticCase {
    int sourceBits;
    int bitsNow;
    int chosen;
};
std::ostream& operator<<(std::ostream& out, const AutomaticCase& c) {
    return out << "loaded " << c.sourceBits << ", now " << c.bitsNow;
}

class AutomaticBitDepthTest : public BitDepthTest, public testing::WithParamInterface<AutomaticCase> {};

// The depth follows the image as loaded: a 48-bit load becomes 32 bits for bmp even after tone
// mapping made it 24 bits.
TEST_P(AutomaticBitDepthTest, ChoosesFromTheLoadedDepth) {
    const AutomaticCase& c = GetParam();
    run.outputFormat = "bmp";
    run.keepBitDepth = true;
    run.outputBitDepth = 8;  // left from the previous file
    sourceBitDepth = c.sourceBits;
    Bitmap image = MakeBitmapOfDepth(6, 4, c.bitsNow);
    // The raw pointer is kept before the move so that the result can be compared with the input by
    // identity.
    FIBITMAP* const input = image.get();
    const Bitmap result = ApplyBitDepth(std::move(image), Context());
    ASSERT_TRUE(result);
    EXPECT_EQ(ChosenBitDepth(Context()), c.chosen);
    EXPECT_EQ(BitsPerPixel(result), c.chosen);
    // Only when no conversion is needed must the same bitmap come back. The 1-bit image that
    // loaded at 8 bits is converted up to 8.
    if (c.bitsNow == c.chosen) {
        EXPECT_EQ(result.get(), input);
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, AutomaticBitDepthTest,
                         testing::Values(AutomaticCase{24, 24, 24}, AutomaticCase{48, 24, 32},
                                         AutomaticCase{48, 48, 32}, AutomaticCase{8, 1, 8}));

// type is the library image type expected for the result, such as FIT_RGB16 for 48-bit png or
// FIT_RGBF for 96-bit exr.
struct TargetCase {
    const char* extension;
    int target;
    int bitsIn;
    FREE_IMAGE_TYPE type;
    unsigned greenMask;  // 16-bit results only
};
std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << c.extension << " " << c.bitsIn << " to " << c.target;
}

class FixedBitDepthTest : public BitDepthTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(FixedBitDepthTest, ConvertsToTheTarget) {
    const TargetCase& c = GetParam();
    Target(c.extension, c.target);
    const Bitmap result = ApplyBitDepth(MakeBitmapOfDepth(6, 4, c.bitsIn), Context());
    ASSERT_TRUE(result);
    EXPECT_EQ(BitsPerPixel(result), c.target);
    EXPECT_EQ(FreeImage_GetImageType(result.get()), c.type);
    // The same 16-bit depth is 565 for bmp but 555 for ico and tga, so the green mask tells them
    // apart.
    if (c.target == 16) {
        EXPECT_EQ(FreeImage_GetGreenMask(result.get()), c.greenMask);
    }
    EXPECT_EQ(ChosenBitDepth(Context()), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FixedBitDepthTest,
    testing::Values(TargetCase{"bmp", 1, 24, FIT_BITMAP, 0}, TargetCase{"bmp", 1, 48, FIT_BITMAP, 0},
                    TargetCase{"bmp", 4, 24, FIT_BITMAP, 0}, TargetCase{"bmp", 8, 32, FIT_BITMAP, 0},
                    TargetCase{"bmp", 8, 48, FIT_BITMAP, 0},
                    TargetCase{"bmp", 16, 24, FIT_BITMAP, FI16_565_GREEN_MASK},
                    TargetCase{"bmp", 16, 48, FIT_BITMAP, FI16_565_GREEN_MASK},
                    TargetCase{"ico", 16, 24, FIT_BITMAP, FI16_555_GREEN_MASK},
                    TargetCase{"tga", 16, 32, FIT_BITMAP, FI16_555_GREEN_MASK},
                    TargetCase{"bmp", 24, 8, FIT_BITMAP, 0}, TargetCase{"bmp", 32, 24, FIT_BITMAP, 0},
                    TargetCase{"png", 48, 24, FIT_RGB16, 0}, TargetCase{"exr", 96, 24, FIT_RGBF, 0}));

// Quantising keeps the colours of an image with few of them; for jpg the same depth is grey.
TEST_F(BitDepthTest, EightBitsQuantiseForBmpAndGreyForJpg) {
    Target("bmp", 8);
    // A single colour fits the palette exactly, so the quantised pixel keeps 200 30 90.
    const Bitmap quantised = ApplyBitDepth(MakeSolidBitmap(6, 4, 24, {200, 30, 90}), Context());
    ASSERT_TRUE(quantised);
    EXPECT_EQ(BitsPerPixel(quantised), 8);
    EXPECT_EQ(PixelAt(quantised, 2, 2), (Rgb{200, 30, 90}));

    Target("jpg", 8);
    // For jpg an 8-bit target gives grey, so the three channels come out equal.
    const Bitmap grey = ApplyBitDepth(MakeSolidBitmap(6, 4, 24, {200, 30, 90}), Context());
    ASSERT_TRUE(grey);
    EXPECT_EQ(BitsPerPixel(grey), 8);
    const Rgb pixel = PixelAt(grey, 2, 2);
    EXPECT_EQ(pixel.red, pixel.green);
    EXPECT_EQ(pixel.red, pixel.blue);
}

TEST_F(BitDepthTest, AnEightBitImageIsNotQuantisedAgain) {
    Target("bmp", 8);
    Bitmap image = MakeBitmapOfDepth(6, 4, 8);
    FIBITMAP* const input = image.get();
    // An 8-bit input comes back as the same bitmap, not as a requantised copy.
    EXPECT_EQ(ApplyBitDepth(std::move(image), Context()).get(), input);
}

class UnknownBitDepthTest : public BitDepthTest, public testing::WithParamInterface<int> {};

TEST_P(UnknownBitDepthTest, GivesNoImage) {
    Target("bmp", GetParam());
    // Depths of 0, 7 and 64 give no image at all.
    EXPECT_FALSE(ApplyBitDepth(MakeBitmapOfDepth(6, 4, 24), Context()));
}

INSTANTIATE_TEST_SUITE_P(Targets, UnknownBitDepthTest, testing::Values(0, 7, 64));

}  // namespace
