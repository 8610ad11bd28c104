/*
 * Builds a watermark bitmap, either a text box laid out from the expanded text or a loaded
 * picture, then rotates it, cuts it to the placement area and blends it onto the image, which has
 * been turned to 24 bits. Text is expanded, split at the line separator, measured line by line
 * with the raster font, and drawn on transparent canvases in aliased or antialiased mode. The
 * placement values come from whichever kind is active. The area is the whole image or, when the
 * frame boundary is chosen and a frame is on, the part inside the frame widths. The stage works
 * from the size recorded after resizing and needs the font that LoadWatermarkFont made before the
 * run.
 */
#include "engine/stage_watermark.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/setting_codes.h"
#include "app/text.h"
#include "engine/colour.h"
#include "engine/compositing.h"
#include "engine/naming.h"
#include "engine/stage.h"

namespace {

// The separator is found regardless of ASCII case, because WatermarkLines searches a lowered copy.
constexpr std::string_view kLineSeparator = "%eol%";
// Several lines measure at least this wide and this tall each.
constexpr int64_t kMinimumLineSize = 10;

// The settings of the active kind.
struct Placement {
    // kBoundaryFrame places the watermark inside the frame widths instead of the whole image.
    int boundary = 0;
    int position = 0;
    int64_t xOffset = 0;
    int64_t yOffset = 0;
    int rotation = 0;
};

Placement PlacementOf(const ConversionSettings& settings) {
    const auto& w = settings.watermark;
    // Any other kind gives all zeros, so there is no rotation, no offsets and the whole-image
    // boundary.
    switch (w.doWatermark) {
        case kWatermarkText:
            return {w.textBoundary, w.textPosition, w.textXOffset, w.textYOffset, w.textRotation};
        case kWatermarkPicture:
            return {w.imageBoundary, w.imagePosition, w.imageXOffset, w.imageYOffset, w.imageRotation};
        default:
            return {};
    }
}

// The rectangle a watermark is placed and cut in.
struct Area {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
};

Area PlacementArea(const ConversionSettings& settings, int imageWidth, int imageHeight) {
    const auto& frame = settings.frame;
    if (PlacementOf(settings).boundary == kBoundaryFrame && frame.doFrame != kFrameNone) {
        // The frame widths are taken as set, not as clamped by the frame stage. Example: an
        // 800-wide image with left 20 and right 30 gives x 20 and width 750.
        return {frame.solidLeft, frame.solidTop, int64_t{imageWidth} - frame.solidLeft - frame.solidRight,
                int64_t{imageHeight} - frame.solidTop - frame.solidBottom};
    }
    return {0, 0, imageWidth, imageHeight};
}

uint8_t Opacity(int32_t setting) {
    // Example: -5 gives 0 and 300 gives 255.
    return static_cast<uint8_t>(std::clamp(setting, 0, 255));
}

// Positions of a valid box fit an int; a line far outside it is only clipped away.
int ToCoordinate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN / 2, INT_MAX / 2));
}

// Aliased mode: the box and the text are written with their own opacities as alpha.
std::unique_ptr<Canvas> DrawAliasedTextBox(const TextBoxLayout& layout, const CanvasFont& font,
                                           const ConversionSettings& settings) {
    const auto& w = settings.watermark;
    const uint32_t text = HexColorToRgba(w.fontColor, Opacity(w.textOpacity));
    const uint32_t back = HexColorToRgba(w.backColor, Opacity(w.backOpacity));
    // MakeTextWatermark has already checked the layout against the image limits, so narrowing to
    // int keeps the value.
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    auto box = Canvas::Create(width, height, CanvasBackground::Transparent);
    auto watermark = Canvas::Create(width, height, CanvasBackground::Transparent);
    if (!box || !watermark) {
        return nullptr;
    }
    box->Fill(back);
    for (const TextBoxLine& line : layout.lines) {
        // The box colour is passed as the text background, so each glyph cell keeps the box's
        // colour and alpha.
        box->DrawRasterText(font, ToCoordinate(line.x), ToCoordinate(line.y), line.text, text, back);
    }
    // Copied at full strength, so the opacities come only from the alpha in the two colours.
    watermark->DrawCanvas(*box, 0, 0, 255);
    return watermark;
}

// Antialiased mode: opaque background and text on canvases of their own, each blended into the
// watermark with its opacity. Lines are aligned by their vector widths.
std::unique_ptr<Canvas> DrawAntialiasedTextBox(const TextBoxLayout& layout, const CanvasFont& font,
                                               const ConversionSettings& settings) {
    const auto& w = settings.watermark;
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    auto background = Canvas::Create(width, height, CanvasBackground::Transparent);
    auto box = Canvas::Create(width, height, CanvasBackground::Transparent);
    auto watermark = Canvas::Create(width, height, CanvasBackground::Transparent);
    if (!background || !box || !watermark) {
        return nullptr;
    }
    background->Fill(HexColorToRgba(w.backColor, 255));
    const uint32_t text = HexColorToRgba(w.fontColor, 255);
    // A single line keeps the x the layout gave it; several lines are realigned by their vector
    // widths, which can differ from the raster ones.
    const bool singleLine = layout.lines.size() == 1;
    for (const TextBoxLine& line : layout.lines) {
        // Halves of the vector width round to even.
        const auto vectorWidth = static_cast<int64_t>(std::nearbyint(font.VectorTextWidth(line.text)));
        const int64_t x = singleLine ? line.x : WatermarkLineX(vectorWidth, layout.width, settings);
        box->DrawVectorText(font, ToCoordinate(x), ToCoordinate(line.y), line.text, text);
    }
    // The background goes first, so the text lies over it; each is blended with its own opacity.
    watermark->DrawCanvas(*background, 0, 0, Opacity(w.backOpacity));
    watermark->DrawCanvas(*box, 0, 0, Opacity(w.textOpacity));
    return watermark;
}

Bitmap MakeTextWatermark(const StageContext& context) {
    // Without a font no watermark is made, and ApplyWatermark then returns the image unmarked.
    if (!context.watermarkFont) {
        return nullptr;
    }
    const CanvasFont& font = *context.watermarkFont;
    const ConversionSettings& settings = context.settings;
    // The text is expanded before the file's depth is chosen: %bpp% is the run's.
    const NameValues file{context.inputPath, context.run.outputBitDepth, context.resized};
    const TextBoxLayout layout =
        LayOutTextBox(ExpandWatermarkText(settings, context.run, file), font, settings);
    // The size is refused before any canvas is made.
    if (!IsWithinImageLimits(layout.width, layout.height)) {
        return nullptr;
    }
    const auto canvas = settings.watermark.textAntialiasing ? DrawAntialiasedTextBox(layout, font, settings)
                                                            : DrawAliasedTextBox(layout, font, settings);
    return canvas ? canvas->ToBitmap() : nullptr;
}

// The picture's colour and alpha are written, not blended, with the opacity scaling the alpha.
Bitmap MakePictureWatermark(const ConversionSettings& settings) {
    const auto& w = settings.watermark;
    const LoadedPicture picture = LoadPicture(w.image);
    if (!picture.canvas) {
        return nullptr;
    }
    const auto background =
        picture.bitsPerPixel == 32 ? CanvasBackground::Transparent : CanvasBackground::Black;
    auto canvas = Canvas::Create(picture.canvas->Width(), picture.canvas->Height(), background);
    if (!canvas) {
        return nullptr;
    }
    canvas->CopyCanvas(*picture.canvas, Opacity(w.imageOpacity),
                       w.imageGreyscale ? PixelFilter::Greyscale : PixelFilter::None);
    return canvas->ToBitmap();
}

Bitmap MakeWatermark(const StageContext& context) {
    switch (context.settings.watermark.doWatermark) {
        case kWatermarkText:
            return MakeTextWatermark(context);
        case kWatermarkPicture:
            return MakePictureWatermark(context.settings);
        default:
            return nullptr;
    }
}

// Blends the watermark over the image where it is placed; a watermark that does not lie wholly
// inside the image is left out, as pasting it onto an image-sized layer would be refused.
void BlendWatermark(const Bitmap& image, const Bitmap& watermark, const StageContext& context) {
    const WatermarkPosition at = PlaceWatermark(context.resized.width, context.resized.height,
                                                Width(watermark), Height(watermark), context.settings);
    CompositeOver(image, watermark, at.x, at.y);
}

}  // namespace

std::unique_ptr<CanvasFont> LoadWatermarkFont(const ConversionSettings& settings) {
    // The drawing platform has to be up before a font can be loaded.
    EnsureDrawingPlatform();
    const auto& w = settings.watermark;
    FontDescription description;
    description.face = w.font;
    description.points = w.fontSize;
    // The bold-italic code sets both flags; underline and strike-out come from one effect code, so
    // they never both apply.
    description.bold = w.fontStyle == kFontBold || w.fontStyle == kFontBoldItalic;
    description.italic = w.fontStyle == kFontItalic || w.fontStyle == kFontBoldItalic;
    description.underline = w.fontEffect == kFontUnderline;
    description.strikeOut = w.fontEffect == kFontStrikeOut;
    return CanvasFont::Load(description);
}

std::string ExpandWatermarkText(const ConversionSettings& settings, const RunState& run,
                                const NameValues& file) {
    const std::string& source = settings.watermark.text;
    std::string text;
    // With fewer than two '%' signs the placeholders are not searched and the text is only cut to
    // length.
    if (std::count(source.begin(), source.end(), '%') < 2) {
        text = source.substr(0, kMaxWatermarkTextBytes + 1);
    } else {
        text = source;
        for (std::string_view placeholder : NamePlaceholders()) {
            text = ExpandPlaceholder(text, placeholder, run, file, kMaxWatermarkTextBytes);
            // Cutting after each placeholder keeps the text within the limit before the next one
            // is expanded.
            CutAtCharacter(text, kMaxWatermarkTextBytes);
        }
    }
    // The final cut applies to both branches.
    CutAtCharacter(text, kMaxWatermarkTextBytes);
    return text;
}

std::vector<std::string> WatermarkLines(std::string_view text) {
    // Lowering ASCII letters keeps every byte in place, so positions found in the lowered copy
    // hold in the text.
    const std::string lowered = AsciiLower(text);
    std::vector<std::string> lines;
    size_t start = 0;
    // Example: "A%EOL%b" is found at 1, giving "A", then the search resumes at 6 and "b" follows.
    // An empty text gives one empty line, and a trailing separator gives a trailing empty line.
    for (size_t found = lowered.find(kLineSeparator); found != std::string::npos;
         found = lowered.find(kLineSeparator, start)) {
        lines.emplace_back(text.substr(start, found - start));
        start = found + kLineSeparator.size();
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

int64_t WatermarkLineX(int64_t lineWidth, int64_t boxWidth, const ConversionSettings& settings) {
    const auto& w = settings.watermark;
    switch (w.textAlignment) {
        case kAlignLeft:
            return w.textPadding;
        case kAlignCenter:
            return RoundHalfAway(static_cast<float>(boxWidth - lineWidth) / 2.0f);
        case kAlignRight:
            return boxWidth - lineWidth - w.textPadding;
        default:
            return 0;
    }
}

TextBoxLayout LayOutTextBox(std::string_view text, const CanvasFont& font,
                            const ConversionSettings& settings) {
    const auto& w = settings.watermark;
    const int64_t padding = w.textPadding;
    TextBoxLayout layout;
    std::vector<TextSize> sizes;
    for (std::string& line : WatermarkLines(text)) {
        const TextSize size = font.RasterTextSize(line);
        sizes.push_back(size);
        layout.lines.push_back({std::move(line), size.width, padding, padding});
    }
    // One line: the box is its measured size plus padding on each side. Example: 80 x 15 with
    // padding 4 gives 88 x 23.
    if (sizes.size() == 1) {
        layout.width = sizes.front().width + 2 * padding;
        layout.height = sizes.front().height + 2 * padding;
        return layout;
    }
    int64_t contentWidth = kMinimumLineSize;
    int64_t lineHeight = kMinimumLineSize;
    for (const TextSize& size : sizes) {
        contentWidth = std::max<int64_t>(contentWidth, size.width);
        lineHeight = std::max<int64_t>(lineHeight, size.height);
    }
    // Example: three lines with the tallest 15, leading 2 and padding 4 give a step of 17 and a
    // height of 15 + 2 x 17 + 8 = 57.
    const int64_t lineStep = lineHeight + w.fontLeading;
    const auto separators = static_cast<int64_t>(layout.lines.size() - 1);
    layout.width = contentWidth + 2 * padding;
    layout.height = lineHeight + separators * lineStep + 2 * padding;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        TextBoxLine& line = layout.lines[k];
        // The x depends on the final box width, so it is set only after the widest line is known.
        line.x = WatermarkLineX(line.width, layout.width, settings);
        line.y = padding + static_cast<int64_t>(k) * lineStep;
    }
    return layout;
}

Bitmap RotateWatermark(Bitmap watermark, const ConversionSettings& settings) {
    const int angle = PlacementOf(settings).rotation;
    // Only angles from 1 to 359 rotate; others leave the watermark as it is, and a null background
    // is passed to the library.
    if (!watermark || angle <= 0 || angle >= 360) {
        return watermark;
    }
    return Bitmap(FreeImage_Rotate(watermark.get(), angle, nullptr));
}

Bitmap ClipWatermark(Bitmap watermark, int imageWidth, int imageHeight, const ConversionSettings& settings) {
    if (!watermark) {
        return watermark;
    }
    const Placement placement = PlacementOf(settings);
    const Area area = PlacementArea(settings, imageWidth, imageHeight);
    const int64_t width = Width(watermark);
    const int64_t height = Height(watermark);
    // Only the right and bottom edges are cut, measured from the offsets. Example: an area 200
    // wide, an offset of 30 and a watermark 250 wide give 170.
    const int64_t clippedWidth =
        width + placement.xOffset > area.width ? area.width - placement.xOffset : width;
    const int64_t clippedHeight =
        height + placement.yOffset > area.height ? area.height - placement.yOffset : height;
    if (clippedWidth == width && clippedHeight == height) {
        return watermark;
    }
    // A watermark cut to nothing is dropped, and the image is returned unmarked.
    if (clippedWidth <= 0 || clippedHeight <= 0) {
        return nullptr;
    }
    // Both are now below the uncut size, so they fit an int.
    return Bitmap(FreeImage_Copy(watermark.get(), 0, 0, static_cast<int>(clippedWidth),
                                 static_cast<int>(clippedHeight)));
}

WatermarkPosition PlaceWatermark(int imageWidth, int imageHeight, int64_t width, int64_t height,
                                 const ConversionSettings& settings) {
    const Placement placement = PlacementOf(settings);
    const Area area = PlacementArea(settings, imageWidth, imageHeight);
    // A position code outside the range puts the watermark at the area's top-left corner.
    if (placement.position < kTopLeft || placement.position > kBottomRight) {
        return {area.x, area.y};
    }
    // Codes run row by row: left, centre, right in the top, middle and bottom rows.
    const int64_t column[] = {placement.xOffset, (area.width - width) / 2,
                              area.width - width - placement.xOffset};
    const int64_t row[] = {placement.yOffset, (area.height - height) / 2,
                           area.height - height - placement.yOffset};
    // Example: position 5 takes column 2, the right, and row 1, the middle. Centring divides with
    // truncation toward zero.
    return {area.x + column[placement.position % 3], area.y + row[placement.position / 3]};
}

Bitmap ApplyWatermark(Bitmap image, const StageContext& context) {
    if (context.settings.watermark.doWatermark == kWatermarkNone) {
        return image;
    }
    // Any watermark kind but none turns the image to 24 bits, even when no watermark is made
    // afterwards.
    image = ConvertedTo24Bits(std::move(image));
    if (!image) {
        return image;
    }
    const int imageWidth = context.resized.width;
    const int imageHeight = context.resized.height;
    Bitmap watermark = MakeWatermark(context);
    watermark = RotateWatermark(std::move(watermark), context.settings);
    watermark = ClipWatermark(std::move(watermark), imageWidth, imageHeight, context.settings);
    // A failed build, rotation or cut leaves the image unmarked rather than failing the stage.
    if (!watermark) {
        return image;
    }
    BlendWatermark(image, watermark, context);
    return image;
}
