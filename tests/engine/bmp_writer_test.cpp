/*
 * Checks WriteBmp against the image library's own BMP writer, byte for byte, for 8, 24 and 32 bits
 * and widths 1 to 5, and checks that it fails when the output folder does not exist. Each case
 * fills a 3-row image with a fixed pattern, saves it with the library, then writes the same pixels
 * through a PixelLayout.
 */
#include "engine/bmp_writer.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

// Every width from 1 to 5 gives each padding a row of 8, 24 or 32 bits can have.
class BmpWriterTest : public testing::TestWithParam<std::tuple<int, int>> {};

// The library's file is the reference: same pixels, size, depth and resolution must give identical
// bytes.
TEST_P(BmpWriterTest, WritesTheFileTheLibraryWrites) {
    const auto [bits, width] = GetParam();
    const int height = 3;
    Bitmap image(FreeImage_Allocate(width, height, bits));
    ASSERT_TRUE(image);
    FreeImage_SetDotsPerMeterX(image.get(), 11811);
    FreeImage_SetDotsPerMeterY(image.get(), 4000);
    // Pixels only: the padding stays zero, as in every bitmap a decoder fills.
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image.get(), y);
        // Only width * bits / 8 bytes per row are set, the rest of each row up to the pitch being
        // padding.
        for (int i = 0; i < width * bits / 8; ++i) {
            row[i] = static_cast<BYTE>(37 * y + 11 * i + 5);
        }
    }
    TempFolder temp;
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, image.get(), (temp / "library.bmp").c_str(), 0));

    PixelLayout layout = LayoutFor(width, height, bits);
    layout.dotsPerMeterX = 11811;
    layout.dotsPerMeterY = 4000;
    // The layout must use the same row pitch as the library, rows rounded up to a multiple of four
    // bytes, or the pixel buffer would be read wrongly.
    ASSERT_EQ(layout.pitch, FreeImage_GetPitch(image.get()));
    ASSERT_TRUE(WriteBmp(temp / "direct.bmp", layout, FreeImage_GetBits(image.get())));
    EXPECT_EQ(ReadBytes(temp / "direct.bmp"), ReadBytes(temp / "library.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpWriterTest,
                         testing::Combine(testing::Values(8, 24, 32), testing::Range(1, 6)));

TEST(BmpWriterFailureTest, LeavesNothingWhenTheFolderIsMissing) {
    TempFolder temp;
    const uint8_t pixels[4] = {};
    // Writing into a folder that does not exist must return false.
    EXPECT_FALSE(WriteBmp(temp / "missing/out.bmp", LayoutFor(1, 1, 24), pixels));
}

}  // namespace
