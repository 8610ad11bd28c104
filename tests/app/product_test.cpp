/*
 * Checks version formatting, the product title and maker word, and which formats the product
 * offers.
 */
#include "app/product.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductTest, FormatsVersionNumbers) {
    // The number reads as hundreds, tens and ones: 281 gives 2.8.1, and a zero ones digit is left
    // out, so 280 gives 2.8.
    EXPECT_EQ(FormatVersion(280), "2.8");
    EXPECT_EQ(FormatVersion(281), "2.8.1");
    EXPECT_EQ(FormatVersion(300), "3.0");
}

TEST(ProductTest, BuildsTitleAndMakerWord) {
    EXPECT_EQ(ProductTitle(), "Lumarix RAW to BMP 2.8");
    EXPECT_EQ(MakerWord(), "Lumarix");
}

TEST(ProductTest, OffersRawInAndBmpOut) {
    EXPECT_EQ(EnabledInputGroups().front(), "raw");
    EXPECT_TRUE(IsOutputFormat("bmp"));
    // Output format names match case-sensitively.
    EXPECT_FALSE(IsOutputFormat("BMP"));
    EXPECT_FALSE(IsOutputFormat("jpg"));
}

}  // namespace
