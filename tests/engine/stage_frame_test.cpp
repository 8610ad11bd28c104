/*
 * Checks the solid frame of ApplyFrame on generated images. It covers bands on each side in their
 * own colours, corners split along the mitre, opacity over the whole frame, conversion to 24 bits,
 * and clamping of odd band sizes. The fixture sets up the drawing platform, applies the defaults
 * and switches the solid frame on. Tests then set bands and colours through frame, which refers
 * into settings. Frame() stores the image's size as the resized size before calling the stage,
 * while the limit test sets resized by hand.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/setting_codes.h"
#include "engine/format_catalogue.h"
#include "engine/stage.h"
#include "platform/canvas.h"
#include "tests/support/test_images.h"

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// The colour MakePatternBitmap gives (x, y).
Rgb PatternAt(int x, int y) {
    // The uint8_t casts wrap as image bytes would. In a 40 by 30 image, x + y stays below 69, so
    // nothing wraps here.
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x + y)};
}

class FrameTest : public testing::Test {
  protected:
    FrameTest() {
        EnsureDrawingPlatform();
        ApplyDefaultSettings(settings, false, std::nullopt, 0);
        catalogue.BuildFormatCatalogue();
        frame.doFrame = kFrameSolid;
    }

    // Builds a fresh context on each call with the current resized size, so changes to settings
    // between calls take effect.
    StageContext Context() {
        StageContext context{settings.conversion, run, catalogue};
        context.resized = resized;
        return context;
    }

    Bitmap Frame(Bitmap image) {
        resized = SizeOf(image);
        return ApplyFrame(std::move(image), Context());
    }

    void SetBands(int left, int right, int top, int bottom) {
        frame.solidLeft = left;
        frame.solidRight = right;
        frame.solidTop = top;
        frame.solidBottom = bottom;
    }

    void SetColours(const std::string& left, const std::string& right, const std::string& top,
                    const std::string& bottom) {
        frame.solidLeftColor = left;
        frame.solidRightColor = right;
        frame.solidTopColor = top;
        frame.solidBottomColor = bottom;
    }

    Settings settings;
    // frame binds to settings, which is declared above it. Members initialise in declaration
    // order, so this reference must stay below settings.
    ConversionSettings::Frame& frame = settings.conversion.frame;
    RunState run;
    FormatCatalogue catalogue;
    ImageSize resized;
};

TEST_F(FrameTest, FrameOffReturnsTheSameBitmap) {
    frame.doFrame = kFrameNone;
    Bitmap image = MakeSolidBitmap(8, 8, 8, {40, 40, 40});
    FIBITMAP* const original = image.get();
    const Bitmap result = Frame(std::move(image));
    EXPECT_EQ(result.get(), original);
    EXPECT_EQ(BitsPerPixel(result), 8);
}

TEST_F(FrameTest, InvisibleFrameOrUnknownTypeOnlyConvertsTo24Bits) {
    // The pairs are type 1 at opacity 0 and type 2 at full opacity. In both, every pixel of the
    // 32-bit pattern survives and only the depth drops to 24.
    for (const auto& [type, opacity] : {std::pair{1, 0}, std::pair{2, 255}}) {
        frame.doFrame = static_cast<int8_t>(type);
        frame.solidOpacity = opacity;
        SetBands(5, 5, 5, 5);
        SetColours("FF0000", "FF0000", "FF0000", "FF0000");
        const Bitmap result = Frame(MakePatternBitmap(40, 30, 32));
        ASSERT_TRUE(result);
        EXPECT_EQ(BitsPerPixel(result), 24);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(PixelAt(result, x, y), PatternAt(x, y))
                    << "type " << type << " at " << x << "," << y;
            }
        }
    }
}

struct BandCase {
    int left;
    int right;
    int top;
    int bottom;
};

class FrameBandTest : public FrameTest, public testing::WithParamInterface<BandCase> {};

// Opaque bands cover exactly their outer pixels; a band of 0 is absent and its neighbours end
// square on that side.
TEST_P(FrameBandTest, PaintsExactlyTheOuterBandPixels) {
    const BandCase bands = GetParam();
    SetBands(bands.left, bands.right, bands.top, bands.bottom);
    SetColours("FF0000", "FF0000", "FF0000", "FF0000");
    const Bitmap result = Frame(MakePatternBitmap(40, 30, 24));
    ASSERT_TRUE(result);
    EXPECT_EQ(BitsPerPixel(result), 24);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // For bands 3, 4, 5 and 6 on 40 by 30, red covers x below 3 or from 36 on, and y below
            // 5 or from 24 on. A band of 0 gives no red on that side.
            const bool inBand =
                x < bands.left || x >= 40 - bands.right || y < bands.top || y >= 30 - bands.bottom;
            ASSERT_EQ(PixelAt(result, x, y), inBand ? kRed : PatternAt(x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameBandTest,
                         testing::Values(BandCase{3, 4, 5, 6}, BandCase{0, 10, 10, 10}, BandCase{10, 0, 0, 0},
                                         BandCase{1, 1, 1, 1}, BandCase{0, 0, 0, 0}));

TEST_F(FrameTest, CornersAreSplitAlongTheMitre) {
    // The top-left corner is split by the line from (0, 0) to (10, 30).
    SetBands(10, 0, 30, 0);
    // The right and bottom colours are black, but their bands are 0, so no black shows.
    SetColours("00FF00", "000000", "0000FF", "000000");
    const Bitmap result = Frame(MakeSolidBitmap(100, 100, 24, {255, 255, 255}));
    ASSERT_TRUE(result);
    // At row 5 the mitre lies at x = 5/3, so x = 8 is on the top's side. At row 20 it lies at
    // about 6.7, so x = 9 is top and x = 3 is left. At row 25 it lies at about 8.3, so x = 1 is
    // left.
    EXPECT_EQ(PixelAt(result, 8, 5), kBlue);  // above the mitre: top colour
    EXPECT_EQ(PixelAt(result, 9, 20), kBlue);
    EXPECT_EQ(PixelAt(result, 1, 25), kGreen);  // below the mitre: left colour
    EXPECT_EQ(PixelAt(result, 3, 20), kGreen);
    EXPECT_EQ(PixelAt(result, 5, 60), kGreen);  // the left band
    EXPECT_EQ(PixelAt(result, 60, 10), kBlue);  // the top band
    EXPECT_EQ(PixelAt(result, 50, 50), (Rgb{255, 255, 255}));
}

TEST_F(FrameTest, OpacityAppliesToTheFinishedFrameAsAWhole) {
    frame.solidOpacity = 128;
    SetBands(6, 6, 6, 6);
    SetColours("FF0000", "FF0000", "FF0000", "FF0000");
    const Bitmap result = Frame(MakeSolidBitmap(40, 30, 24, {0, 0, 0}));
    ASSERT_TRUE(result);
    // Half opacity over black puts red near 128. Blending the bands and corners one by one would
    // take a doubly covered pixel to about 128 + 127 × 128 / 255, roughly 192.
    const Rgb band = PixelAt(result, 20, 2);
    EXPECT_NEAR(band.red, 128, 2);
    EXPECT_EQ(band.green, 0);
    // Where corner square and bands overlap, the frame is no denser than elsewhere.
    EXPECT_EQ(PixelAt(result, 1, 1), band);
    EXPECT_EQ(PixelAt(result, 3, 3), band);
    EXPECT_EQ(PixelAt(result, 20, 15), kBlack);
}

TEST_F(FrameTest, LowDepthImagesComeOutAt24Bits) {
    SetBands(2, 2, 2, 2);
    SetColours("FF0000", "FF0000", "FF0000", "FF0000");
    Bitmap images[] = {MakeSolidBitmap(16, 16, 8, {90, 90, 90}), Bitmap(FreeImage_Allocate(16, 16, 1))};
    for (Bitmap& image : images) {
        // The depth is read before image is moved from, so the failure messages can still name it.
        const int depth = BitsPerPixel(image);
        const Bitmap result = Frame(std::move(image));
        ASSERT_TRUE(result) << depth;
        EXPECT_EQ(BitsPerPixel(result), 24) << depth;
        EXPECT_EQ(PixelAt(result, 0, 0), kRed) << depth;
    }
}

TEST_F(FrameTest, ColourTextsOfTheWrongLengthPaintBlack) {
    SetBands(5, 5, 5, 5);
    // Only six-digit texts are read. The texts of five, seven and zero characters paint their
    // bands black, while the six-digit bottom stays red.
    SetColours("FF000", "FF00000", "", "FF0000");
    const Bitmap result = Frame(MakeSolidBitmap(40, 30, 24, {255, 255, 255}));
    ASSERT_TRUE(result);
    EXPECT_EQ(PixelAt(result, 1, 15), kBlack);
    EXPECT_EQ(PixelAt(result, 38, 15), kBlack);
    EXPECT_EQ(PixelAt(result, 20, 1), kBlack);
    EXPECT_EQ(PixelAt(result, 20, 28), kRed);
}

class OutsizedBandTest : public FrameTest, public testing::WithParamInterface<BandCase> {};

// Bands from the command line may be negative or wider than the image: the frame stays inside
// the image and nothing breaks.
TEST_P(OutsizedBandTest, StaysInsideTheImage) {
    // Only the result's size and depth are checked, for bands ranging from negative to wider than
    // the image, up to INT_MIN and INT_MAX.
    SetBands(GetParam().left, GetParam().right, GetParam().top, GetParam().bottom);
    SetColours("FF0000", "FF0000", "FF0000", "FF0000");
    const Bitmap result = Frame(MakePatternBitmap(40, 30, 24));
    ASSERT_TRUE(result);
    EXPECT_EQ(BitsPerPixel(result), 24);
    EXPECT_EQ(Width(result), 40);
    EXPECT_EQ(Height(result), 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsizedBandTest,
                         testing::Values(BandCase{-5, 10, -20, 5}, BandCase{100, 100, 5, 5},
                                         BandCase{30, 30, 20, 20},
                                         BandCase{INT_MAX, INT_MAX, INT_MIN, INT_MAX},
                                         BandCase{INT_MIN, INT_MIN, INT_MAX, INT_MIN}));

TEST_F(FrameTest, NegativeBandsAreAbsentAndOverWideOnesCoverTheImage) {
    SetColours("FF0000", "FF0000", "FF0000", "FF0000");
    // A negative left band paints nothing, so the left edge keeps the pattern.
    SetBands(-5, 0, 0, 0);
    Bitmap result = Frame(MakePatternBitmap(40, 30, 24));
    EXPECT_EQ(PixelAt(result, 0, 15), PatternAt(0, 15));
    // Left and right bands of 100 on a 40-wide image cover every column, so even the bottom row is
    // red, though top and bottom are 0.
    SetBands(100, 100, 0, 0);
    result = Frame(MakePatternBitmap(40, 30, 24));
    EXPECT_EQ(PixelAt(result, 39, 15), kRed);
    EXPECT_EQ(PixelAt(result, 20, 29), kRed);
}

TEST_F(FrameTest, RefusesAFrameLargerThanTheImageLimits) {
    // resized is set directly instead of through Frame, so the 4 by 4 bitmap is refused on the
    // 70000 by 70000 size the context reports.
    resized = {70000, 70000};
    EXPECT_FALSE(ApplyFrame(MakeSolidBitmap(4, 4, 24, {}), Context()));
}

}  // namespace
