/*
 * Checks the images built into the program. LoadBuiltinImages must fill one entry per button and
 * icon key at fixed sizes, with toolbar icons equal to menu icons and no two icons alike. The
 * tests also read the banner resource's header and check how UI size codes map to pixel widths.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/setting_codes.h"
#include "themes/image_sets.h"

namespace {

TEST(BuiltinImagesTest, FillsEveryKeyAtItsSize) {
    ImageSets images;
    LoadBuiltinImages(images);

    ASSERT_EQ(images.buttons.size(), ButtonKeys().size());
    EXPECT_EQ(images.buttons.at("Convert").size(), QSize(64, 64));
    EXPECT_EQ(images.buttons.at("InFiles").size(), QSize(48, 48));
    EXPECT_EQ(images.buttons.at("InFolder").size(), QSize(48, 48));

    ASSERT_EQ(images.menuIcons.size(), IconKeys().size());
    ASSERT_EQ(images.toolbarIcons.size(), IconKeys().size());
    for (const std::string& key : IconKeys()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(images.menuIcons.at(key).size(), QSize(16, 16));
        EXPECT_TRUE(images.toolbarIcons.at(key) == images.menuIcons.at(key));
    }
    // Every icon is a picture of its own.
    for (size_t i = 0; i < IconKeys().size(); ++i) {
        for (size_t j = i + 1; j < IconKeys().size(); ++j) {
            // The loop compares each unordered pair once, taking only i < j, so n keys cost
            // n(n-1)/2 comparisons.
            EXPECT_FALSE(images.menuIcons.at(IconKeys()[i]) == images.menuIcons.at(IconKeys()[j]))
                << IconKeys()[i] << " and " << IconKeys()[j];
        }
    }

    EXPECT_EQ(images.banner.size(), QSize(360, 40));
    EXPECT_EQ(images.picture.size(), QSize(270, 75));
}

TEST(BuiltinImagesTest, BannerIsA24BitBmp) {
    QFile banner(":/builtin/banner.bmp");
    ASSERT_TRUE(banner.open(QIODevice::ReadOnly));
    const QByteArray header = banner.read(30);
    ASSERT_EQ(header.size(), 30);
    EXPECT_EQ(header.left(2), "BM");
    // A BMP's 14-byte file header is followed by the info header, whose 2-byte little-endian bit
    // count sits at offset 28, so bytes 28 and 29 must read 24 and 0.
    EXPECT_EQ(static_cast<unsigned char>(header[28]), 24);
    EXPECT_EQ(header[29], 0);
}

class IconPixelsTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(IconPixelsTest, MapsTheSizeCode) {
    EXPECT_EQ(IconPixels(GetParam().first), GetParam().second);
}

// Codes past kUiSize64, negative codes and 255 all fall back to 16 pixels.
INSTANTIATE_TEST_SUITE_P(Codes, IconPixelsTest,
                         ::testing::Values(std::pair{kUiSize16, 16}, std::pair{kUiSize24, 24},
                                           std::pair{kUiSize32, 32}, std::pair{kUiSize48, 48},
                                           std::pair{kUiSize64, 64}, std::pair{kUiSize64 + 1, 16},
                                           std::pair{-1, 16}, std::pair{255, 16}));

}  // namespace
