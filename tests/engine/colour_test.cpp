#include "engine/colour.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourTest, HexTextAndColourValueConvertBothWays) {
    EXPECT_EQ(HexColorToRgb("FF8000"), 0x0080FFu);
    EXPECT_EQ(RgbToHexColor(0x0080FF), "FF8000");
    EXPECT_EQ(RgbToHexColor(HexColorToRgb("a0b1c2")), "A0B1C2");
    EXPECT_EQ(RgbToHexColor(HexColorToRgba("010203", 0x7F)), "010203");
    // A text that is not six characters long is black.
    EXPECT_EQ(RgbToHexColor(HexColorToRgb("12345")), "000000");
}

}  // namespace
