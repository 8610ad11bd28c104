/*
 * Tests the watermark stage piece by piece and as a whole: loading the font, expanding
 * placeholders under a byte cap, splitting lines, laying out the text box, aligning lines, placing
 * the box in the image or inside a frame, clipping and rotating it, then drawing text or a picture
 * over test images. The fixture loads one font for the whole suite and builds a StageContext from
 * default settings with the text watermark switched on. Watermark() records the image's own size
 * as the resized size before calling ApplyWatermark.
 */
#include "engine/stage_watermark.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/setting_codes.h"
#include "engine/format_catalogue.h"
#include "engine/stage.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

class WatermarkTest : public testing::Test {
  protected:
    // Loads the font once for the whole suite from default settings, and every test shares it
    // through the static member. Tests that need another face or size call LoadWatermarkFont
    // themselves.
    static void SetUpTestSuite() {
        Settings defaults;
        ApplyDefaultSettings(defaults, false, std::nullopt, 0);
        font = LoadWatermarkFont(defaults.conversion);
    }
    // Releases the shared font when the suite ends rather than at static destruction.
    static void TearDownTestSuite() { font.reset(); }

    // Every test starts from default settings, a built format catalogue and the text kind of
    // watermark. Tests switch it off or to a picture themselves.
    WatermarkTest() {
        ApplyDefaultSettings(settings, false, std::nullopt, 0);
        catalogue.BuildFormatCatalogue();
        watermark.doWatermark = kWatermarkText;
    }

    // The shared font goes in as a raw pointer. resized is copied at each call, so it has to be
    // set before the context is built.
    StageContext Context() {
        StageContext context{settings.conversion, run, catalogue, font.get()};
        context.resized = resized;
        return context;
    }

    Bitmap Watermark(Bitmap image) {
        resized = SizeOf(image);
        return ApplyWatermark(std::move(image), Context());
    }

    // The text drawn as a box of solid colour: red text on an opaque white background.
    void UseSolidTextBox(const std::string& text) {
        watermark.text = text;
        watermark.fontColor = "FF0000";
        watermark.backColor = "FFFFFF";
        watermark.backOpacity = 255;
    }

    static inline std::unique_ptr<CanvasFont> font;
    Settings settings;
    // Bound to the watermark group of settings. It must stay declared after settings so that it
    // refers to an already constructed member.
    ConversionSettings::Watermark& watermark = settings.conversion.watermark;
    RunState run;
    FormatCatalogue catalogue;
    // Copied into every context. Tests that call ApplyWatermark directly set it by hand.
    ImageSize resized;
};

// True when the image is `colour` everywhere outside the rectangle.
bool IsUntouchedOutside(const Bitmap& image, int left, int top, int right, int bottom, Rgb colour) {
    for (int y = 0; y < Height(image); ++y) {
        for (int x = 0; x < Width(image); ++x) {
            // The rectangle is half-open: the right column and bottom row given are outside it.
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside && PixelAt(image, x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

bool IsUniform(const Bitmap& image, Rgb colour) {
    // An empty rectangle contains no pixel, so every pixel must have the colour.
    return IsUntouchedOutside(image, 0, 0, 0, 0, colour);
}

TEST_F(WatermarkTest, LoadsTheFontForArialAndRefusesAnUnknownFace) {
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelSizeInUse(), 19);
    // An unknown face and a font size of 0 each make LoadWatermarkFont return nothing.
    watermark.font = "NoSuchFont123";
    EXPECT_FALSE(LoadWatermarkFont(settings.conversion));
    watermark.font = "Arial";
    watermark.fontSize = 0;
    EXPECT_FALSE(LoadWatermarkFont(settings.conversion));
}

TEST_F(WatermarkTest, FontStyleOneIsBold) {
    watermark.fontStyle = kFontBold;
    const auto bold = LoadWatermarkFont(settings.conversion);
    ASSERT_TRUE(bold);
    // Bold is checked through its effect: the same word rasterises wider than with the default
    // style.
    EXPECT_GT(bold->RasterTextSize("Watermark").width, font->RasterTextSize("Watermark").width);
}

TEST_F(WatermarkTest, ExpandsPlaceholdersWithTheResizedSize) {
    // The size pair in NameValues is what %width% and %height% take.
    const NameValues file{"/in/IMG_0042.CR2", 24, {800, 600}};
    watermark.text = "%width%x%height%";
    EXPECT_EQ(ExpandWatermarkText(settings.conversion, run, file), "800x600");
    // Placeholder names match in any letter case, %filename% drops the folder and the extension,
    // and %EOL% is left in place for WatermarkLines to split.
    watermark.text = "%FILENAME%%EOL%%Width%";
    EXPECT_EQ(ExpandWatermarkText(settings.conversion, run, file), "IMG_0042%EOL%800");
}

// The path of an input whose name is made of placeholders: later steps of the expansion replace
// them again, and each %filename% of a text becomes 91,741 bytes.
std::string PlaceholderNamedInput() {
    // Eighteen placeholders go into the name, six of each of three kinds, plus one more before the
    // extension. Every pass of the expansion that meets them grows the text again.
    std::string name = "/in/";
    for (const char* placeholder : {"%filename[u]%", "%filename[l]%", "%filename[t]%"}) {
        for (int i = 0; i < 6; ++i) {
            name += placeholder;
        }
    }
    return name + "%filename[t]%.dng";
}

// The text stops at 64 KiB, which are the start of the whole expansion.
TEST_F(WatermarkTest, ExpandedTextEndsAt64KiB) {
    const std::string input = PlaceholderNamedInput();
    const NameValues file{input, 24, {800, 600}};
    ConversionSettings mask;
    mask.advanced.filenameMask = "%filename%";
    // The mask expansion with a 1 << 20 byte cap gives the full text to compare against. The next
    // check proves it is longer than the watermark cap; otherwise the cut would not be exercised.
    const std::optional<std::string> whole = ExpandFileNameMask(mask, run, file, 1 << 20);
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->size(), kMaxWatermarkTextBytes);
    // Texts this long are compared as booleans, so that a failure does not print them.
    watermark.text = "%filename%";
    EXPECT_TRUE(ExpandWatermarkText(settings.conversion, run, file) ==
                whole->substr(0, kMaxWatermarkTextBytes));
    // A long text without placeholders ends there too, after its last whole character.
    std::string euros;
    // Three-byte pieces are appended until the text passes the cap. The expected cut is therefore
    // the largest multiple of three within the cap, which never splits a piece.
    while (euros.size() <= kMaxWatermarkTextBytes) {
        euros += "\xE2\x82\xAC";
    }
    watermark.text = euros;
    EXPECT_TRUE(ExpandWatermarkText(settings.conversion, run, file) ==
                euros.substr(0, kMaxWatermarkTextBytes / 3 * 3));
}

// A text of 13,000 %filename% would reach 1.2 GB; it is cut at every step of the expansion, so
// expanding it fits in a copy of the test that may take 64 MiB more.
TEST_F(WatermarkTest, ExpansionStaysSmallOnTheWay) {
    if (!AddressSpaceCanBeLimited()) {
        GTEST_SKIP() << "AddressSanitizer takes more address space than any limit";
    }
    const std::string input = PlaceholderNamedInput();
    const NameValues file{input, 24, {800, 600}};
    watermark.text.clear();
    // 13,000 copies of the ten-character placeholder make a text of 130,000 bytes before any
    // expansion.
    for (int i = 0; i < 13000; ++i) {
        watermark.text += "%filename%";
    }
    // The expansion runs in a separate copy whose address space may grow by only 64 << 20 bytes.
    // Exit code 0 means it finished there and stopped exactly at the cap. A copy that runs out of
    // memory or ends at another size does not give 0.
    const ProgramResult copy = RunInLimitedCopy(
        [&] {
            return ExpandWatermarkText(settings.conversion, run, file).size() == kMaxWatermarkTextBytes ? 0
                                                                                                        : 1;
        },
        64 << 20);
    EXPECT_EQ(copy.exitCode, 0);
}

TEST_F(WatermarkTest, SplitsLinesAtEolInAnyCase) {
    using Lines = std::vector<std::string>;
    // %EOL% splits in any letter case. Two in a row leave an empty line between them, a text of
    // only the placeholder gives two empty lines, and an unfinished %eo stays as text.
    EXPECT_EQ(WatermarkLines("A%EOL%B"), (Lines{"A", "B"}));
    EXPECT_EQ(WatermarkLines("A%eol%%Eol%B"), (Lines{"A", "", "B"}));
    EXPECT_EQ(WatermarkLines("%eol%"), (Lines{"", ""}));
    EXPECT_EQ(WatermarkLines("one line"), (Lines{"one line"}));
    EXPECT_EQ(WatermarkLines("100%eo"), (Lines{"100%eo"}));
}

TEST_F(WatermarkTest, LaysOutSeveralLinesWithLeadingAndPadding) {
    // With padding 3 and leading 5, the width is the widest line (at least 10) plus 3 on each
    // side. The height is two line heights, one gap of 5, and 3 above and below.
    watermark.textPadding = 3;
    watermark.fontLeading = 5;
    const TextBoxLayout layout = LayOutTextBox("A%EOL%B", *font, settings.conversion);
    const TextSize a = font->RasterTextSize("A");
    const TextSize b = font->RasterTextSize("B");
    const int64_t lineHeight = std::max({10, a.height, b.height});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "A");
    EXPECT_EQ(layout.lines[1].text, "B");
    EXPECT_EQ(layout.width, std::max({10, a.width, b.width}) + 6);
    EXPECT_EQ(layout.height, lineHeight + lineHeight + 5 + 6);
    EXPECT_EQ(layout.lines[0].y, 3);
    EXPECT_EQ(layout.lines[1].y - layout.lines[0].y, lineHeight + 5);
    EXPECT_EQ(layout.lines[0].x, 3);
}

TEST_F(WatermarkTest, SeveralLinesMeasureAtLeastTenPixels) {
    watermark.fontSize = 1;
    const auto tiny = LoadWatermarkFont(settings.conversion);
    ASSERT_TRUE(tiny);
    // This guard proves the tiny font really is under 10 pixels high; otherwise the minimum would
    // not be exercised.
    ASSERT_LT(tiny->RasterTextSize("i").height, 10);
    watermark.textPadding = 2;
    const TextBoxLayout layout = LayOutTextBox("i%eol%i", *tiny, settings.conversion);
    // With padding 2 the box is 10 + 2 * 2 = 14 wide and 10 + 10 + 2 * 2 = 24 high, as each of the
    // two lines counts at least 10 pixels each way.
    EXPECT_EQ(layout.width, 10 + 4);
    EXPECT_EQ(layout.height, 10 + 10 + 4);
    // A single line has no minimum.
    const TextBoxLayout single = LayOutTextBox("i", *tiny, settings.conversion);
    EXPECT_EQ(single.width, tiny->RasterTextSize("i").width + 4);
}

TEST_F(WatermarkTest, SingleLineSitsAtThePaddingWhateverTheAlignment) {
    watermark.textPadding = 4;
    // Alignments 0, 1 and 2 all start a single line at the padding, since that line is as wide as
    // the box's text area.
    for (const int8_t alignment : {int8_t{0}, int8_t{1}, int8_t{2}}) {
        watermark.textAlignment = alignment;
        const TextBoxLayout layout = LayOutTextBox("Hello", *font, settings.conversion);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].x, 4);
        EXPECT_EQ(layout.lines[0].y, 4);
        EXPECT_EQ(layout.width, font->RasterTextSize("Hello").width + 8);
        EXPECT_EQ(layout.height, font->RasterTextSize("Hello").height + 8);
    }
}

struct LineXCase {
    int8_t alignment;
    int64_t lineWidth;
    int64_t boxWidth;
    int64_t x;
};

class WatermarkLineXTest : public WatermarkTest, public testing::WithParamInterface<LineXCase> {};

TEST_P(WatermarkLineXTest, AlignsTheLineInTheBox) {
    watermark.textPadding = 3;
    watermark.textAlignment = GetParam().alignment;
    EXPECT_EQ(WatermarkLineX(GetParam().lineWidth, GetParam().boxWidth, settings.conversion), GetParam().x);
}

// Padding 3 only enters on the sides. A left line starts at 3, and a right one at box minus line
// minus padding, 40 - 20 - 3 = 17. Centring ignores the padding and rounds half the difference:
// (27 - 20) / 2 = 3.5 becomes 4, and -3.5 becomes -4. An alignment code past right gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, WatermarkLineXTest,
                         testing::Values(LineXCase{kAlignLeft, 20, 40, 3},
                                         // 7 narrower: 3.5 rounds away from zero.
                                         LineXCase{kAlignCenter, 20, 27, 4},
                                         LineXCase{kAlignCenter, 27, 20, -4},
                                         LineXCase{kAlignCenter, 20, 26, 3},
                                         LineXCase{kAlignRight, 20, 40, 17},
                                         LineXCase{kAlignRight + 1, 20, 40, 0}));

struct PlaceCase {
    int8_t position;
    int xOffset;
    int yOffset;
    int64_t width;
    WatermarkPosition expected;
};

class PlaceWatermarkTest : public WatermarkTest, public testing::WithParamInterface<PlaceCase> {};

// A 640 x 480 image and a watermark 50 pixels high.
TEST_P(PlaceWatermarkTest, PlacesByPositionAndOffsets) {
    watermark.textPosition = GetParam().position;
    watermark.textXOffset = GetParam().xOffset;
    watermark.textYOffset = GetParam().yOffset;
    EXPECT_EQ(PlaceWatermark(640, 480, GetParam().width, 50, settings.conversion), GetParam().expected);
}

// Code 8 puts the box offset from the far edges: 640 - 100 - 10 = 530 and 480 - 50 - 10 = 420.
// Code 4 centres on both axes, giving (640 - 100) / 2 = 270 and (480 - 50) / 2 = 215, and ignores
// both offsets. Edge positions use an offset only on an axis where they touch an edge. Width 643
// gives (640 - 643) / 2 = -1.5, which becomes -1. Code 9 gives 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWatermarkTest,
    testing::Values(PlaceCase{8, 10, 10, 100, {530, 420}}, PlaceCase{8, 20, 30, 100, {520, 400}},
                    PlaceCase{4, 10, 10, 100, {270, 215}}, PlaceCase{4, 99, -99, 100, {270, 215}},
                    PlaceCase{0, 10, 20, 100, {10, 20}}, PlaceCase{1, 10, 20, 100, {270, 20}},
                    PlaceCase{2, 10, 20, 100, {530, 20}}, PlaceCase{3, 10, 20, 100, {10, 215}},
                    PlaceCase{5, 10, 20, 100, {530, 215}}, PlaceCase{6, 10, 20, 100, {10, 410}},
                    PlaceCase{7, 10, 20, 100, {270, 410}},
                    // Halves are truncated towards zero, also below zero.
                    PlaceCase{1, 0, 0, 99, {270, 0}}, PlaceCase{1, 0, 0, 641, {0, 0}},
                    PlaceCase{1, 0, 0, 643, {-1, 0}}, PlaceCase{9, 10, 10, 100, {0, 0}}));

TEST_F(WatermarkTest, FrameBoundaryPlacesInsideTheFrame) {
    watermark.textBoundary = kBoundaryFrame;
    watermark.textPosition = kTopLeft;
    auto& frame = settings.conversion.frame;
    frame.doFrame = kFrameSolid;
    // A solid frame of 20 on each side shrinks the area. With the default offsets of 10, top left
    // is 20 + 10 = 30, and bottom right is 640 - 20 - 100 - 10 = 510 by 480 - 20 - 50 - 10 = 400.
    frame.solidLeft = frame.solidRight = frame.solidTop = frame.solidBottom = 20;
    EXPECT_EQ(PlaceWatermark(640, 480, 100, 50, settings.conversion), (WatermarkPosition{30, 30}));
    watermark.textPosition = kBottomRight;
    EXPECT_EQ(PlaceWatermark(640, 480, 100, 50, settings.conversion), (WatermarkPosition{510, 400}));
    // Without a frame the boundary is the image.
    frame.doFrame = kFrameNone;
    watermark.textPosition = kTopLeft;
    EXPECT_EQ(PlaceWatermark(640, 480, 100, 50, settings.conversion), (WatermarkPosition{10, 10}));
    // The picture kind reads its own boundary.
    frame.doFrame = kFrameSolid;
    watermark.doWatermark = kWatermarkPicture;
    watermark.imagePosition = kTopLeft;
    EXPECT_EQ(PlaceWatermark(640, 480, 100, 50, settings.conversion), (WatermarkPosition{10, 10}));
}

TEST_F(WatermarkTest, ClipsToTheAreaLessTheOffsetsKeepingTheTopLeftPart) {
    for (const int8_t position : {int8_t{0}, int8_t{4}, int8_t{8}}) {
        watermark.textPosition = position;
        // The default offsets of 10 leave 140 x 90 of room in a 150 x 100 area. The 200-wide box
        // is cut to 140 and its 50 rows fit, whatever the position.
        const Bitmap clipped = ClipWatermark(MakePatternBitmap(200, 50, 32), 150, 100, settings.conversion);
        ASSERT_TRUE(clipped);
        EXPECT_EQ(Width(clipped), 140);
        EXPECT_EQ(Height(clipped), 50);
        EXPECT_EQ(PixelAt(clipped, 139, 49), (Rgb{139, 49, 188}));
    }
    watermark.textYOffset = 60;
    // A Y offset of 60 leaves 100 - 60 = 40 rows, so both dimensions are cut.
    const Bitmap both = ClipWatermark(MakePatternBitmap(200, 50, 32), 150, 100, settings.conversion);
    EXPECT_EQ(Height(both), 40);
    EXPECT_EQ(PixelAt(both, 0, 0), (Rgb{0, 0, 0}));
}

TEST_F(WatermarkTest, ClippingLeavesTheWatermarkAloneWhenItFitsAndNothingWhenNoRoomIsLeft) {
    Bitmap fitting = MakePatternBitmap(100, 50, 32);
    FIBITMAP* const original = fitting.get();
    // A 100 x 50 box fits exactly in 110 - 10 by 60 - 10, so the same bitmap comes back.
    EXPECT_EQ(ClipWatermark(std::move(fitting), 110, 60, settings.conversion).get(), original);
    watermark.textXOffset = 150;
    // An offset equal to the area's width or height leaves no room, and no bitmap is returned.
    EXPECT_FALSE(ClipWatermark(MakePatternBitmap(100, 50, 32), 150, 100, settings.conversion));
    watermark.textXOffset = 10;
    watermark.textYOffset = 100;
    EXPECT_FALSE(ClipWatermark(MakePatternBitmap(100, 50, 32), 150, 100, settings.conversion));
}

TEST_F(WatermarkTest, RotatesOnlyFrom1To359Degrees) {
    // Angles outside 1 to 359 leave the box as it is, including 450 and -90, which equal a quarter
    // turn modulo 360.
    for (int angle : {0, 360, -90, 450}) {
        watermark.textRotation = angle;
        Bitmap box = MakePatternBitmap(200, 50, 32);
        FIBITMAP* const original = box.get();
        EXPECT_EQ(RotateWatermark(std::move(box), settings.conversion).get(), original) << angle;
    }
    watermark.textRotation = 90;
    const Bitmap turned = RotateWatermark(MakePatternBitmap(200, 50, 32), settings.conversion);
    // A quarter turn makes the 200 x 50 box 50 x 200.
    EXPECT_EQ(Width(turned), 50);
    EXPECT_EQ(Height(turned), 200);
    // A picture turns by its own angle.
    watermark.doWatermark = kWatermarkPicture;
    watermark.imageRotation = 270;
    EXPECT_EQ(Width(RotateWatermark(MakePatternBitmap(200, 50, 32), settings.conversion)), 50);
}

TEST_F(WatermarkTest, WatermarkOffReturnsTheSameBitmap) {
    watermark.doWatermark = kWatermarkNone;
    Bitmap image = MakeSolidBitmap(8, 8, 8, {40, 40, 40});
    FIBITMAP* const original = image.get();
    const Bitmap result = Watermark(std::move(image));
    EXPECT_EQ(result.get(), original);
    // A null image still gives a null result.
    EXPECT_FALSE(ApplyWatermark(nullptr, Context()));
}

TEST_F(WatermarkTest, AliasedTextAndBoxCarryTheirOpacities) {
    UseSolidTextBox("Kivota");
    // Back opacity 0 hides the white box, leaving only text over black. Red 255 at opacity 128
    // blends to 127 or 128 depending on rounding, and without antialiasing no other shade may
    // appear.
    watermark.backOpacity = 0;
    watermark.textOpacity = 128;
    const Bitmap result = Watermark(MakeSolidBitmap(200, 100, 24, kBlack));
    ASSERT_TRUE(result);
    bool sawText = false;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Rgb pixel = PixelAt(result, x, y);
            ASSERT_TRUE(pixel == kBlack || pixel == (Rgb{127, 0, 0}) || pixel == (Rgb{128, 0, 0}))
                << x << "," << y;
            sawText |= pixel != kBlack;
        }
    }
    EXPECT_TRUE(sawText);
}

TEST_F(WatermarkTest, AntialiasedTextBlendsItsEdges) {
    UseSolidTextBox("AVW");
    // The box lands at the default offsets 10, 10. Red is 255 in both the text and the background
    // colour, so only green can show the blend.
    watermark.textAntialiasing = 1;
    watermark.textPosition = kTopLeft;
    const TextBoxLayout layout = LayOutTextBox("AVW", *font, settings.conversion);
    const Bitmap result = Watermark(MakeSolidBitmap(200, 100, 24, kBlack));
    ASSERT_TRUE(result);
    EXPECT_TRUE(IsUntouchedOutside(result, 10, 10, 10 + static_cast<int>(layout.width),
                                   10 + static_cast<int>(layout.height), kBlack));
    int blended = 0;
    for (int y = 10; y < 10 + layout.height; ++y) {
        for (int x = 10; x < 10 + layout.width; ++x) {
            const Rgb pixel = PixelAt(result, x, y);
            EXPECT_EQ(pixel.red, 255);
            blended += pixel.green > 0 && pixel.green < 255;
        }
    }
    EXPECT_GT(blended, 0);
}

TEST_F(WatermarkTest, CentredLinesOfAntialiasedTextFollowTheirVectorWidths) {
    UseSolidTextBox("W%eol%iiiiiiiiiiii");
    watermark.textAntialiasing = 1;
    watermark.textAlignment = kAlignCenter;
    watermark.textPosition = kTopLeft;
    // Zero offsets put the box at 0, 0. The layout is computed again only to learn where the
    // second line begins, so that columns 0 to 4 above it can be checked for the box's white
    // background.
    watermark.textXOffset = 0;
    watermark.textYOffset = 0;
    const Bitmap result = Watermark(MakeSolidBitmap(300, 100, 24, kBlack));
    ASSERT_TRUE(result);
    // The first line's single glyph sits in the middle of the box, not at its left edge.
    const TextBoxLayout layout = LayOutTextBox("W%eol%iiiiiiiiiiii", *font, settings.conversion);
    bool leftEdgeClear = true;
    for (int y = 0; y < layout.lines[1].y; ++y) {
        for (int x = 0; x < 5; ++x) {
            leftEdgeClear &= PixelAt(result, x, y) == kWhite;
        }
    }
    EXPECT_TRUE(leftEdgeClear);
}

TEST_F(WatermarkTest, NoWatermarkButTwentyFourBitsWhenTheTextCannotBeDrawn) {
    // Each undrawable case still returns the image, converted from 8 to 24 bits and otherwise
    // unchanged.
    const auto check = [this](const char* what) {
        const Bitmap result = Watermark(MakeSolidBitmap(200, 100, 8, {50, 50, 50}));
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(BitsPerPixel(result), 24) << what;
        EXPECT_TRUE(IsUniform(result, {50, 50, 50})) << what;
    };
    UseSolidTextBox("Kivota");
    // An X offset of 200 equals the image width and leaves no room.
    watermark.textXOffset = 200;
    check("X offset as wide as the image");
    // A negative X offset gives no watermark on the left and on the right positions alike.
    watermark.textXOffset = -5;
    watermark.textPosition = kTopLeft;
    check("negative X offset on the left");
    watermark.textPosition = kTopRight;
    check("negative X offset on the right");
    watermark.textPosition = kBottomRight;
    watermark.textXOffset = 10;
    // Padding -100 makes the box's size negative.
    watermark.textPadding = -100;
    check("box of negative size");
    watermark.textPadding = 0;
    watermark.text = "";
    check("empty text");
    watermark.text = "Kivota";
    resized = {200, 100};
    // The context is built by hand here, because Watermark() always passes the loaded font.
    StageContext context = Context();
    context.watermarkFont = nullptr;
    const Bitmap unloaded = ApplyWatermark(MakeSolidBitmap(200, 100, 8, {50, 50, 50}), context);
    EXPECT_EQ(BitsPerPixel(unloaded), 24);
    EXPECT_TRUE(IsUniform(unloaded, {50, 50, 50}));
}

TEST_F(WatermarkTest, CentredPositionIgnoresANegativeXOffset) {
    UseSolidTextBox("Kivota");
    watermark.textXOffset = -5;
    // A centred position ignores the X offset, unlike the left and right ones, so -5 does not stop
    // the drawing.
    watermark.textPosition = kTopCenter;
    const Bitmap result = Watermark(MakeSolidBitmap(200, 100, 24, kBlack));
    ASSERT_TRUE(result);
    EXPECT_FALSE(IsUniform(result, kBlack));
}

class PictureWatermarkTest : public WatermarkTest {
  protected:
    // Writes a 2 x 1 PNG into a temporary folder and places it top left at offsets 1, 2. Its two
    // pixels therefore land at (1, 2) and (2, 2).
    PictureWatermarkTest() {
        watermark.doWatermark = kWatermarkPicture;
        watermark.image = temp / "mark.png";
        watermark.imagePosition = kTopLeft;
        watermark.imageXOffset = 1;
        watermark.imageYOffset = 2;
        // Red, then white.
        Bitmap picture = MakeSolidBitmap(2, 1, 24, kWhite);
        RGBQUAD red{};
        red.rgbRed = 255;
        // The solid white bitmap gets its first pixel recoloured, so the second one stays white.
        FreeImage_SetPixelColor(picture.get(), 0, 0, &red);
        WriteBytes(watermark.image, EncodeImage(picture, FIF_PNG));
    }

    TempFolder temp;
};

TEST_F(PictureWatermarkTest, DrawsThePictureInColourOrGrey) {
    Bitmap result = Watermark(MakeSolidBitmap(10, 10, 24, kBlack));
    ASSERT_TRUE(result);
    EXPECT_EQ(PixelAt(result, 1, 2), kRed);
    EXPECT_EQ(PixelAt(result, 2, 2), kWhite);
    EXPECT_TRUE(IsUntouchedOutside(result, 1, 2, 3, 3, kBlack));

    // Greyscale turns the red pixel grey and leaves white as it is.
    watermark.imageGreyscale = 1;
    result = Watermark(MakeSolidBitmap(10, 10, 24, kBlack));
    EXPECT_EQ(PixelAt(result, 1, 2), (Rgb{76, 76, 76}));
    EXPECT_EQ(PixelAt(result, 2, 2), kWhite);
}

TEST_F(PictureWatermarkTest, OpacityBlendsThePictureOverTheImage) {
    // Opacity 128 blends white over black to 127 in each channel.
    watermark.imageOpacity = 128;
    const Bitmap result = Watermark(MakeSolidBitmap(10, 10, 24, kBlack));
    ASSERT_TRUE(result);
    EXPECT_EQ(PixelAt(result, 2, 2), (Rgb{127, 127, 127}));
}

TEST_F(PictureWatermarkTest, APictureThatDoesNotDecodeGivesNoWatermark) {
    // The file's bytes do not decode as a picture. The 32-bit input still comes back as 24 bits
    // with no watermark.
    WriteBytes(watermark.image, "no picture");
    const Bitmap result = Watermark(MakeSolidBitmap(10, 10, 32, kBlack));
    ASSERT_TRUE(result);
    EXPECT_EQ(BitsPerPixel(result), 24);
    EXPECT_TRUE(IsUniform(result, kBlack));
}

}  // namespace
