/*
 * Holds one table row per persistent setting and the typed accessors that read or write a setting
 * through its row. Each kSchema row ties an INI group and key to a kind and a default, which is
 * either a literal or a DefaultRule tag such as D::CurrentDate. It also holds a lambda that points
 * into a Settings record and, optionally, a format name, a command-line switch, echo keywords and
 * a numeric range. Callers find a row with FindSetting or FindOptionSwitch, then hand it to
 * GetNumber, SetNumber, GetReal, SetReal, GetText or SetText, which reach the field through
 * FieldAs. The only state is the constant tables and one switch index built on first use.
 */
#include "app/settings_schema.h"

#include <unordered_map>

#include "app/product.h"
#include "app/setting_codes.h"
#include "app/text.h"

namespace {

using K = SettingKind;
using D = DefaultRule;

// Value tables of the option switches; the console echo prints the same names in lower case.
constexpr ValueName kDdsLoad[] = {{"AUTO", kDdsLoadAuto}, {"BGRA", kDdsLoadBgra}, {"RGBA", kDdsLoadRgba}};
// Names are compared whole, so "48HS" and "48" never clash, whatever their order, and "AUTO"
// stores kRawLoadPreview. RAW Load As also uses this table as its echo keywords, so its console
// output is one of these names in lower case, such as "48hs".
constexpr ValueName kRawLoad[] = {{"AUTO", kRawLoadPreview},   {"8", kRawLoadRgb8},
                                  {"16", kRawLoadRgb16},       {"24", kRawLoadRgb24},
                                  {"48HS", kRawLoadRgb48Half}, {"48", kRawLoadRgb48}};
// Shared by the GIF, ICO and TIFF frame-loading switches. None of those rows has echo keywords, so
// ValueKeyword gives an empty string for them.
constexpr ValueName kFrameLoading[] = {{"ALL", kFrameLoadingAll},
                                       {"FIRST", kFrameLoadingFirst},
                                       {"MIDDLE", kFrameLoadingMiddle},
                                       {"LAST", kFrameLoadingLast},
                                       {"RANDOM", kFrameLoadingRandom}};
// Serves both as the names accepted after --RAW-TONE-MAPPING and as that row's echo keywords; a
// stored kToneMappingRangeReduction echoes as "drr".
constexpr ValueName kToneMapping[] = {{"NONE", kToneMappingNone},
                                      {"LINEAR", kToneMappingLinear},
                                      {"AL", kToneMappingAdaptiveLogarithmic},
                                      {"DRR", kToneMappingRangeReduction},
                                      {"GD", kToneMappingGradientDomain}};
// One table for five switches: each format family's names restart at 1.
constexpr ValueName kCompression[] = {{"NONE", kRleOff},
                                      {"RLE", kRleOn},
                                      {"ZIP", kExrZip},
                                      {"PIZ", kExrPiz},
                                      {"PXR24", kExrPxr24},
                                      {"B44", kExrB44},
                                      {"ZLIB1", kPngZlib1},
                                      {"ZLIB6", kPngZlib6},
                                      {"ZLIB9", kPngZlib9},
                                      {"CCITTFAX3", kTiffCcittFax3},
                                      {"CCITTFAX4", kTiffCcittFax4},
                                      {"PACKBITS", kTiffPackBits},
                                      {"DEFLATE", kTiffDeflate},
                                      {"ADOBEDEFLATE", kTiffAdobeDeflate},
                                      {"LZW", kTiffLzw},
                                      {"JPEG", kTiffJpeg},
                                      {"LOGLUV", kTiffLogLuv}};
// BMP Color Table uses this table for both its switch and its echo, so kColorTableExact echoes as
// "exact".
constexpr ValueName kColourTable[] = {{"AUTO", kColorTableAuto}, {"EXACT", kColorTableExact}};
// The colour model, chroma and JPEG save tables are switch names only: their rows carry no echo
// keywords, so ValueKeyword returns an empty string for those settings.
constexpr ValueName kColourModel[] = {
    {"RGB", kColorModelRgb}, {"CMYK", kColorModelCmyk}, {"LAB", kColorModelLab}};
constexpr ValueName kChroma[] = {
    {"NONE", kChromaNone}, {"LOW", kChromaLow}, {"MEDIUM", kChromaMedium}, {"HIGH", kChromaHigh}};
constexpr ValueName kJpegSave[] = {{"STANDARD", kJpegStandard},
                                   {"SIMPLE", kJpegSimple},
                                   {"OPTIMIZED", kJpegOptimized},
                                   {"PROGRESSIVE", kJpegProgressive}};
// Rotation type, size unit, resize type and resize algorithm each double as echo keywords on their
// rows; the size-unit table serves both the width unit and the height unit.
constexpr ValueName kRotationType[] = {{"SIMPLE", kRotationSimple}, {"ADVANCED", kRotationAdvanced}};
constexpr ValueName kSizeUnit[] = {{"PIXELS", kUnitPixels}, {"PERCENT", kUnitPercent}};
constexpr ValueName kResizeType[] = {{"ALLIMAGES", kResizeAllImages}, {"LARGEIMAGES", kResizeLargeImages}};
constexpr ValueName kResizeAlgorithm[] = {
    {"BOX", kResizeBox},         {"BILINEAR", kResizeBilinear},     {"BSPLINE", kResizeBSpline},
    {"BICUBIC", kResizeBicubic}, {"CATMULLROM", kResizeCatmullRom}, {"LANCZOS", kResizeLanczos}};
constexpr ValueName kFontStyle[] = {
    {"REGULAR", kFontRegular}, {"BOLD", kFontBold}, {"ITALIC", kFontItalic}, {"BOLDITALIC", kFontBoldItalic}};
constexpr ValueName kFontEffect[] = {
    {"NONE", kFontEffectNone}, {"UNDERLINE", kFontUnderline}, {"STRIKETHROUGHT", kFontStrikeOut}};
constexpr ValueName kTextAlignment[] = {
    {"LEFT", kAlignLeft}, {"CENTER", kAlignCenter}, {"RIGHT", kAlignRight}};
constexpr ValueName kBoundary[] = {{"IMAGE", kBoundaryImage}, {"FRAME", kBoundaryFrame}};
constexpr ValueName kPosition[] = {
    {"TOPLEFT", kTopLeft},       {"TOPCENTER", kTopCenter},       {"TOPRIGHT", kTopRight},
    {"MIDDLELEFT", kMiddleLeft}, {"MIDDLECENTER", kMiddleCenter}, {"MIDDLERIGHT", kMiddleRight},
    {"BOTTOMLEFT", kBottomLeft}, {"BOTTOMCENTER", kBottomCenter}, {"BOTTOMRIGHT", kBottomRight}};
// Holds a single name, so any other word after --WM-TEXT-SIZE or --WM-IMAGE-SIZE finds no match,
// and LookupValueName returns 0 for it.
constexpr ValueName kWatermarkSize[] = {{"FIXED", kWatermarkSizeFixed}};
// --FILE-TIMESTAMP picks one of these. The custom time itself comes from the separate
// --FILE-TIMESTAMP-CUSTOM integer switch on the Custom Timestamp row.
constexpr ValueName kFileTimestamp[] = {
    {"CURRENT", kTimestampCurrent}, {"ORIGINAL", kTimestampOriginal}, {"CUSTOM", kTimestampCustom}};

// Echo keywords of settings that no switch names.
constexpr ValueName kBmpCompressionKeywords[] = {{"NONE", kRleOff}, {"RLE", kRleOn}};
// Do Frame has no switch of its own; each --FR-SOLID-* width switch pairs it with kFrameSolid, and
// this list lets ValueKeyword turn that code into "solid".
constexpr ValueName kFrameKeywords[] = {{"NONE", kFrameNone}, {"SOLID", kFrameSolid}};
// Do Watermark has no switch either: --WM-TEXT pairs it with kWatermarkText and --WM-IMAGE with
// kWatermarkPicture, and ValueKeyword maps those codes to "text" and "image".
constexpr ValueName kWatermarkKeywords[] = {
    {"NONE", kWatermarkNone}, {"TEXT", kWatermarkText}, {"IMAGE", kWatermarkPicture}};

// Builds a switch whose value is read as an integer. The aggregate fields go in the order name,
// value kind, name table, fixed value, paired key, paired value. The paired key, when given, is
// another key of the same group with a value for it, such as --WIDTH with "Do Image Resize" and 1.
constexpr OptionSwitch IntegerOption(const char* name, const char* alsoKey = nullptr, int32_t alsoValue = 0) {
    return {name, OptionValue::Integer, {}, 0, alsoKey, alsoValue};
}
// Unlike the other builders, the pair has no default here. The only real switch, --GAMMA, pairs
// "Do Image Color Correction" with 1.
constexpr OptionSwitch RealOption(const char* name, const char* alsoKey, int32_t alsoValue) {
    return {name, OptionValue::Real, {}, 0, alsoKey, alsoValue};
}
// Leaves the fixed value at 0 and the pair empty, and carries only the table of accepted names.
constexpr OptionSwitch NameOption(const char* name, ValueNames names) {
    return {name, OptionValue::Name, names};
}
// Text switches carry the word as given, as for colours like --WM-FONT-COLOR or for --WM-TEXT,
// which also pairs Do Watermark with kWatermarkText.
constexpr OptionSwitch TextOption(const char* name, const char* alsoKey = nullptr, int32_t alsoValue = 0) {
    return {name, OptionValue::Text, {}, 0, alsoKey, alsoValue};
}
// A switch without a value: it stores `value`, whatever follows it.
constexpr OptionSwitch FixedOption(const char* name, int32_t value, const char* alsoKey = nullptr,
                                   int32_t alsoValue = 0) {
    // For example, --NO-SUBFOLDERS stores 0 into Keep Subfolders, whose default is 1. --INVERT
    // stores 1 and also pairs Do Image Color Correction with 1.
    return {name, OptionValue::None, {}, value, alsoKey, alsoValue};
}

// Bounds are inclusive, since IsInRange tests them with >= and <=. The two builders differ only in
// the OutOfRange mode they record: Clamp here, Refuse below.
constexpr ValueRange Clamped(double minimum, double maximum) {
    return {minimum, maximum, OutOfRange::Clamp};
}
// Used only by the brightness, contrast and gamma rows; every other ranged row is Clamped.
constexpr ValueRange Refused(double minimum, double maximum) {
    return {minimum, maximum, OutOfRange::Refuse};
}

// Each accessor takes a mutable Settings and returns the member's address as a FieldRef. The
// member's C++ type picks which pointer alternative the variant holds, and FieldAs finds the field
// only when asked for that same type.
#define FIELD(path) [](Settings& s) -> FieldRef { return &s.path; }

// Nine comma-separated six-digit hex colours, the default for both Font Colors and Back Colors.
constexpr const char* kDefaultColours = "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF";

// clang-format off
const SettingDef kSchema[] = {
    // group, key, kind, default, field, format, switch, echo keywords, range
    {"General", "CFG", K::Integer, {D::FileVersion, 17}, FIELD(app.general.cfg)},
    {"General", "Language", K::Text, "en", FIELD(app.general.language)},
    {"General", "Update Range", K::Code, kUpdateEveryMonth, FIELD(app.general.updateRange)},
    {"General", "Update Date", K::Date, D::CurrentDate, FIELD(app.general.updateDate)},
    {"General", "Save Window Position", K::Flag, 1, FIELD(app.general.saveWindowPosition)},

    {"Window", "IsMaximized", K::Flag, 0, FIELD(app.window.isMaximized)},
    {"Window", "Width", K::Integer, kMainWindowWidth, FIELD(app.window.width)},
    {"Window", "Height", K::Integer, kMainWindowHeight, FIELD(app.window.height)},
    {"Window", "X", K::Integer, D::WindowX, FIELD(app.window.x)},
    {"Window", "Y", K::Integer, D::WindowY, FIELD(app.window.y)},

    {"Interface", "UI Theme", K::Text, "handdrawn", FIELD(app.interface.uiTheme)},
    {"Interface", "UI Size", K::Code, kUiSize32, FIELD(app.interface.uiSize)},

    {"Input", "Format", K::Text, D::FirstInputFormat, FIELD(conversion.input.format)},
    {"Input", "DDS Load As", K::Code, kDdsLoadAuto, FIELD(conversion.input.ddsLoadAs), "dds", NameOption("--DDS-LOAD-AS", kDdsLoad)},
    {"Input", "GIF Frame Loading", K::Code, kFrameLoadingAll, FIELD(conversion.input.gifFrameLoading), "gif", NameOption("--GIF-FRAME-LOADING", kFrameLoading)},
    {"Input", "ICO Frame Loading", K::Code, kFrameLoadingAll, FIELD(conversion.input.icoFrameLoading), "ico", NameOption("--ICO-FRAME-LOADING", kFrameLoading)},
    {"Input", "TIFF Frame Loading", K::Code, kFrameLoadingAll, FIELD(conversion.input.tiffFrameLoading), "tiff", NameOption("--TIFF-FRAME-LOADING", kFrameLoading)},
    {"Input", "RAW Load As", K::Code, kRawLoadPreview, FIELD(conversion.input.rawLoadAs), "raw", NameOption("--RAW-LOAD-AS", kRawLoad), kRawLoad},
    {"Input", "RAW Header Size", K::Integer, 0, FIELD(conversion.input.rawHeaderSize), "raw", IntegerOption("--RAW-HEADER-SIZE")},
    {"Input", "RAW Image Width", K::Integer, 0, FIELD(conversion.input.rawImageWidth), "raw", IntegerOption("--RAW-WIDTH")},
    {"Input", "RAW Image Height", K::Integer, 0, FIELD(conversion.input.rawImageHeight), "raw", IntegerOption("--RAW-HEIGHT")},
    {"Input", "RAW Tone Mapping", K::Code, kToneMappingAdaptiveLogarithmic, FIELD(conversion.input.rawToneMapping), "raw", NameOption("--RAW-TONE-MAPPING", kToneMapping), kToneMapping},

    {"Output", "Format", K::Text, D::FirstOutputFormat, FIELD(conversion.output.format)},
    {"Output", "BMP BPP", K::Integer, 0, FIELD(conversion.output.bmpBpp), "bmp", IntegerOption("--BMP-BPP")},
    {"Output", "BMP Compression", K::Code, kRleOff, FIELD(conversion.output.bmpCompression), "bmp", NameOption("--BMP-COMPRESSION", kCompression), kBmpCompressionKeywords},
    {"Output", "BMP Color Table", K::Code, kColorTableAuto, FIELD(conversion.output.bmpColorTable), "bmp", NameOption("--BMP-COLOR-TABLE", kColourTable), kColourTable},
    {"Output", "DDS BPP", K::Integer, 0, FIELD(conversion.output.ddsBpp), "dds", IntegerOption("--DDS-BPP")},
    {"Output", "EXR BPP", K::Integer, 0, FIELD(conversion.output.exrBpp), "exr", IntegerOption("--EXR-BPP")},
    {"Output", "EXR Compression", K::Code, kExrNone, FIELD(conversion.output.exrCompression), "exr", NameOption("--EXR-COMPRESSION", kCompression)},
    {"Output", "GIF BPP", K::Integer, 0, FIELD(conversion.output.gifBpp), "gif", IntegerOption("--GIF-BPP")},
    {"Output", "HDR BPP", K::Integer, 0, FIELD(conversion.output.hdrBpp), "hdr", IntegerOption("--HDR-BPP")},
    {"Output", "ICO BPP", K::Integer, 0, FIELD(conversion.output.icoBpp), "ico", IntegerOption("--ICO-BPP")},
    {"Output", "J2K BPP", K::Integer, 0, FIELD(conversion.output.j2kBpp), "j2k", IntegerOption("--J2K-BPP")},
    {"Output", "JNG BPP", K::Integer, 0, FIELD(conversion.output.jngBpp), "jng", IntegerOption("--JNG-BPP")},
    {"Output", "JP2 BPP", K::Integer, 0, FIELD(conversion.output.jp2Bpp), "jp2", IntegerOption("--JP2-BPP")},
    {"Output", "JPG BPP", K::Integer, 0, FIELD(conversion.output.jpgBpp), "jpg", IntegerOption("--JPG-BPP")},
    {"Output", "JPG Quality", K::Integer, 95, FIELD(conversion.output.jpgQuality), "jpg", IntegerOption("--JPG-QUALITY"), {}, Clamped(1, 100)},
    {"Output", "JPG Chroma", K::Code, kChromaNone, FIELD(conversion.output.jpgChroma), "jpg", NameOption("--JPG-CHROMA", kChroma)},
    {"Output", "JPG Save As", K::Code, kJpegStandard, FIELD(conversion.output.jpgSaveAs), "jpg", NameOption("--JPG-SAVE-AS", kJpegSave)},
    {"Output", "JXR BPP", K::Integer, 0, FIELD(conversion.output.jxrBpp), "jxr", IntegerOption("--JXR-BPP")},
    {"Output", "PBM BPP", K::Integer, 0, FIELD(conversion.output.pbmBpp), "pbm", IntegerOption("--PBM-BPP")},
    {"Output", "PCX BPP", K::Integer, 0, FIELD(conversion.output.pcxBpp), "pcx", IntegerOption("--PCX-BPP")},
    {"Output", "PFM BPP", K::Integer, 0, FIELD(conversion.output.pfmBpp), "pfm", IntegerOption("--PFM-BPP")},
    {"Output", "PGM BPP", K::Integer, 0, FIELD(conversion.output.pgmBpp), "pgm", IntegerOption("--PGM-BPP")},
    {"Output", "PNG BPP", K::Integer, 0, FIELD(conversion.output.pngBpp), "png", IntegerOption("--PNG-BPP")},
    {"Output", "PNG Compression", K::Code, kPngNone, FIELD(conversion.output.pngCompression), "png", NameOption("--PNG-COMPRESSION", kCompression)},
    {"Output", "PNG Interlaced", K::Flag, 0, FIELD(conversion.output.pngInterlaced), "png", FixedOption("--PNG-INTERLACED", 1)},
    {"Output", "PPM BPP", K::Integer, 0, FIELD(conversion.output.ppmBpp), "ppm", IntegerOption("--PPM-BPP")},
    {"Output", "PSD BPP", K::Integer, 0, FIELD(conversion.output.psdBpp), "psd", IntegerOption("--PSD-BPP")},
    {"Output", "TGA BPP", K::Integer, 0, FIELD(conversion.output.tgaBpp), "tga", IntegerOption("--TGA-BPP")},
    {"Output", "TGA Compression", K::Code, kRleOff, FIELD(conversion.output.tgaCompression), "tga", NameOption("--TGA-COMPRESSION", kCompression)},
    {"Output", "TIFF BPP", K::Integer, 0, FIELD(conversion.output.tiffBpp), "tiff", IntegerOption("--TIFF-BPP")},
    {"Output", "TIFF Compression", K::Code, kTiffNone, FIELD(conversion.output.tiffCompression), "tiff", NameOption("--TIFF-COMPRESSION", kCompression)},
    {"Output", "TIFF Color Model", K::Code, kColorModelRgb, FIELD(conversion.output.tiffColorModel), "tiff", NameOption("--TIFF-COLOR-MODEL", kColourModel)},
    {"Output", "WBMP BPP", K::Integer, 0, FIELD(conversion.output.wbmpBpp), "wbmp", IntegerOption("--WBMP-BPP")},
    {"Output", "WEBP BPP", K::Integer, 0, FIELD(conversion.output.webpBpp), "webp", IntegerOption("--WEBP-BPP")},
    {"Output", "XPM BPP", K::Integer, 0, FIELD(conversion.output.xpmBpp), "xpm", IntegerOption("--XPM-BPP")},

    {"Transform", "Do Image Rotation", K::Flag, 0, FIELD(conversion.transform.doImageRotation)},
    {"Transform", "Image Rotation Type", K::Code, kRotationSimple, FIELD(conversion.transform.imageRotationType), nullptr, NameOption("--ROTATION-TYPE", kRotationType), kRotationType},
    {"Transform", "Image Rotation", K::Integer, 0, FIELD(conversion.transform.imageRotation), nullptr, IntegerOption("--ROTATION", "Do Image Rotation", 1), {}, Clamped(0, 360)},
    {"Transform", "Image Rotation Back Color", K::Colour, "000000", FIELD(conversion.transform.imageRotationBackColor), nullptr, TextOption("--ROTATION-BACK-COLOR")},
    {"Transform", "Do Image Resize", K::Flag, 0, FIELD(conversion.transform.doImageResize)},
    {"Transform", "Image Width", K::Integer, 0, FIELD(conversion.transform.imageWidth), nullptr, IntegerOption("--WIDTH", "Do Image Resize", 1)},
    {"Transform", "Image Width Unit", K::Code, kUnitPixels, FIELD(conversion.transform.imageWidthUnit), nullptr, NameOption("--WIDTH-UNIT", kSizeUnit), kSizeUnit},
    {"Transform", "Image Height", K::Integer, 0, FIELD(conversion.transform.imageHeight), nullptr, IntegerOption("--HEIGHT", "Do Image Resize", 1)},
    {"Transform", "Image Height Unit", K::Code, kUnitPixels, FIELD(conversion.transform.imageHeightUnit), nullptr, NameOption("--HEIGHT-UNIT", kSizeUnit), kSizeUnit},
    {"Transform", "Keep Aspect Ratio", K::Flag, D::OnUnlessCommandLine, FIELD(conversion.transform.keepAspectRatio), nullptr, FixedOption("--KEEP-ASPECT-RATIO", 1)},
    {"Transform", "Image Resize Type", K::Code, kResizeAllImages, FIELD(conversion.transform.imageResizeType), nullptr, NameOption("--RESIZE-TYPE", kResizeType), kResizeType},
    {"Transform", "Image Resize Algorithm", K::Code, kResizeBicubic, FIELD(conversion.transform.imageResizeAlgorithm), nullptr, NameOption("--RESIZE-ALGORITHM", kResizeAlgorithm), kResizeAlgorithm},
    {"Transform", "Do Image Flip Horizontal", K::Flag, 0, FIELD(conversion.transform.doImageFlipHorizontal), nullptr, FixedOption("--FLIP-HORIZONTAL", 1)},
    {"Transform", "Do Image Flip Vertical", K::Flag, 0, FIELD(conversion.transform.doImageFlipVertical), nullptr, FixedOption("--FLIP-VERTICAL", 1)},

    {"Adjustment", "Do Image Color Correction", K::Flag, 0, FIELD(conversion.adjustment.doImageColorCorrection)},
    {"Adjustment", "Image Brightness", K::Integer, 0, FIELD(conversion.adjustment.imageBrightness), nullptr, IntegerOption("--BRIGHTNESS", "Do Image Color Correction", 1), {}, Refused(-100, 100)},
    {"Adjustment", "Image Contrast", K::Integer, 0, FIELD(conversion.adjustment.imageContrast), nullptr, IntegerOption("--CONTRAST", "Do Image Color Correction", 1), {}, Refused(-100, 100)},
    {"Adjustment", "Image Gamma", K::Real, 1.0, FIELD(conversion.adjustment.imageGamma), nullptr, RealOption("--GAMMA", "Do Image Color Correction", 1), {}, Refused(0.01, 9.99)},
    {"Adjustment", "Image Invert", K::Flag, 0, FIELD(conversion.adjustment.imageInvert), nullptr, FixedOption("--INVERT", 1, "Do Image Color Correction", 1)},
    {"Adjustment", "Do Image Greyscale", K::Flag, 0, FIELD(conversion.adjustment.doImageGreyscale), nullptr, FixedOption("--GREYSCALE", 1)},
    {"Adjustment", "Do Image Threshold", K::Flag, 0, FIELD(conversion.adjustment.doImageThreshold)},
    {"Adjustment", "Image Threshold", K::Integer, 0, FIELD(conversion.adjustment.imageThreshold), nullptr, IntegerOption("--THRESHOLD", "Do Image Threshold", 1), {}, Clamped(0, 255)},

    {"Frame", "Do Frame", K::Code, kFrameNone, FIELD(conversion.frame.doFrame), nullptr, {}, kFrameKeywords},
    {"Frame", "Solid Left", K::Integer, 0, FIELD(conversion.frame.solidLeft), nullptr, IntegerOption("--FR-SOLID-LEFT", "Do Frame", kFrameSolid)},
    {"Frame", "Solid Right", K::Integer, 0, FIELD(conversion.frame.solidRight), nullptr, IntegerOption("--FR-SOLID-RIGHT", "Do Frame", kFrameSolid)},
    {"Frame", "Solid Top", K::Integer, 0, FIELD(conversion.frame.solidTop), nullptr, IntegerOption("--FR-SOLID-TOP", "Do Frame", kFrameSolid)},
    {"Frame", "Solid Bottom", K::Integer, 0, FIELD(conversion.frame.solidBottom), nullptr, IntegerOption("--FR-SOLID-BOTTOM", "Do Frame", kFrameSolid)},
    {"Frame", "Solid Left Color", K::Colour, "000000", FIELD(conversion.frame.solidLeftColor), nullptr, TextOption("--FR-SOLID-LEFT-COLOR")},
    {"Frame", "Solid Right Color", K::Colour, "000000", FIELD(conversion.frame.solidRightColor), nullptr, TextOption("--FR-SOLID-RIGHT-COLOR")},
    {"Frame", "Solid Top Color", K::Colour, "000000", FIELD(conversion.frame.solidTopColor), nullptr, TextOption("--FR-SOLID-TOP-COLOR")},
    {"Frame", "Solid Bottom Color", K::Colour, "000000", FIELD(conversion.frame.solidBottomColor), nullptr, TextOption("--FR-SOLID-BOTTOM-COLOR")},
    {"Frame", "Solid Opacity", K::Integer, 255, FIELD(conversion.frame.solidOpacity), nullptr, IntegerOption("--FR-SOLID-OPACITY"), {}, Clamped(1, 255)},

    {"Watermark", "Do Watermark", K::Code, kWatermarkNone, FIELD(conversion.watermark.doWatermark), nullptr, {}, kWatermarkKeywords},
    {"Watermark", "Text", K::Text, kDefaultWatermarkText, FIELD(conversion.watermark.text), nullptr, TextOption("--WM-TEXT", "Do Watermark", kWatermarkText)},
    {"Watermark", "Fonts", K::Text, "Arial,Tahoma,Verdana", FIELD(conversion.watermark.fonts)},
    {"Watermark", "Font", K::Text, "Arial", FIELD(conversion.watermark.font), nullptr, TextOption("--WM-FONT")},
    {"Watermark", "Font Size", K::Integer, 14, FIELD(conversion.watermark.fontSize), nullptr, IntegerOption("--WM-FONT-SIZE")},
    {"Watermark", "Font Leading", K::Integer, 0, FIELD(conversion.watermark.fontLeading), nullptr, IntegerOption("--WM-FONT-LEADING")},
    {"Watermark", "Font Colors", K::ColourList, kDefaultColours, FIELD(conversion.watermark.fontColors)},
    {"Watermark", "Font Color", K::Colour, "FFFFFF", FIELD(conversion.watermark.fontColor), nullptr, TextOption("--WM-FONT-COLOR")},
    {"Watermark", "Font Style", K::Code, kFontRegular, FIELD(conversion.watermark.fontStyle), nullptr, NameOption("--WM-FONT-STYLE", kFontStyle), kFontStyle},
    {"Watermark", "Font Effect", K::Code, kFontEffectNone, FIELD(conversion.watermark.fontEffect), nullptr, NameOption("--WM-FONT-EFFECT", kFontEffect), kFontEffect},
    {"Watermark", "Text Antialiasing", K::Flag, 0, FIELD(conversion.watermark.textAntialiasing), nullptr, FixedOption("--WM-TEXT-ANTIALIASING", 1)},
    {"Watermark", "Text Alignment", K::Code, kAlignLeft, FIELD(conversion.watermark.textAlignment), nullptr, NameOption("--WM-TEXT-ALIGNMENT", kTextAlignment), kTextAlignment},
    {"Watermark", "Text Padding", K::Integer, 0, FIELD(conversion.watermark.textPadding), nullptr, IntegerOption("--WM-TEXT-PADDING")},
    {"Watermark", "Text Opacity", K::Integer, 255, FIELD(conversion.watermark.textOpacity), nullptr, IntegerOption("--WM-TEXT-OPACITY"), {}, Clamped(1, 255)},
    {"Watermark", "Back Colors", K::ColourList, kDefaultColours, FIELD(conversion.watermark.backColors)},
    {"Watermark", "Back Color", K::Colour, "000000", FIELD(conversion.watermark.backColor), nullptr, TextOption("--WM-BACK-COLOR")},
    {"Watermark", "Back Opacity", K::Integer, 1, FIELD(conversion.watermark.backOpacity), nullptr, IntegerOption("--WM-BACK-OPACITY"), {}, Clamped(1, 255)},
    {"Watermark", "Text Boundary", K::Code, kBoundaryImage, FIELD(conversion.watermark.textBoundary), nullptr, NameOption("--WM-TEXT-BOUNDARY", kBoundary), kBoundary},
    {"Watermark", "Text Position", K::Code, kBottomRight, FIELD(conversion.watermark.textPosition), nullptr, NameOption("--WM-TEXT-POSITION", kPosition), kPosition},
    {"Watermark", "Text X Offset", K::Integer, 10, FIELD(conversion.watermark.textXOffset), nullptr, IntegerOption("--WM-TEXT-X-OFFSET")},
    {"Watermark", "Text Y Offset", K::Integer, 10, FIELD(conversion.watermark.textYOffset), nullptr, IntegerOption("--WM-TEXT-Y-OFFSET")},
    {"Watermark", "Text Rotation", K::Integer, 0, FIELD(conversion.watermark.textRotation), nullptr, IntegerOption("--WM-TEXT-ROTATION"), {}, Clamped(0, 360)},
    {"Watermark", "Text Size", K::Code, kWatermarkSizeFixed, FIELD(conversion.watermark.textSize), nullptr, NameOption("--WM-TEXT-SIZE", kWatermarkSize), kWatermarkSize},
    {"Watermark", "Text Scale", K::Integer, 10, FIELD(conversion.watermark.textScale), nullptr, {}, {}, Clamped(1, 200)},
    {"Watermark", "Image", K::Text, "", FIELD(conversion.watermark.image), nullptr, TextOption("--WM-IMAGE", "Do Watermark", kWatermarkPicture)},
    {"Watermark", "Image Greyscale", K::Flag, 0, FIELD(conversion.watermark.imageGreyscale), nullptr, FixedOption("--WM-IMAGE-GREYSCALE", 1)},
    {"Watermark", "Image Opacity", K::Integer, 255, FIELD(conversion.watermark.imageOpacity), nullptr, IntegerOption("--WM-IMAGE-OPACITY"), {}, Clamped(1, 255)},
    {"Watermark", "Image Boundary", K::Code, kBoundaryImage, FIELD(conversion.watermark.imageBoundary), nullptr, NameOption("--WM-IMAGE-BOUNDARY", kBoundary), kBoundary},
    {"Watermark", "Image Position", K::Code, kBottomRight, FIELD(conversion.watermark.imagePosition), nullptr, NameOption("--WM-IMAGE-POSITION", kPosition), kPosition},
    {"Watermark", "Image X Offset", K::Integer, 10, FIELD(conversion.watermark.imageXOffset), nullptr, IntegerOption("--WM-IMAGE-X-OFFSET")},
    {"Watermark", "Image Y Offset", K::Integer, 10, FIELD(conversion.watermark.imageYOffset), nullptr, IntegerOption("--WM-IMAGE-Y-OFFSET")},
    {"Watermark", "Image Rotation", K::Integer, 0, FIELD(conversion.watermark.imageRotation), nullptr, IntegerOption("--WM-IMAGE-ROTATION"), {}, Clamped(0, 360)},
    {"Watermark", "Image Size", K::Code, kWatermarkSizeFixed, FIELD(conversion.watermark.imageSize), nullptr, NameOption("--WM-IMAGE-SIZE", kWatermarkSize), kWatermarkSize},
    {"Watermark", "Image Scale", K::Integer, 10, FIELD(conversion.watermark.imageScale), nullptr, {}, {}, Clamped(1, 200)},

    {"Advanced", "Filename Mask", K::Text, "%filename%.%ext%", FIELD(conversion.advanced.filenameMask), nullptr, {"--FILENAME-MASK", OptionValue::Text, {}, 0, nullptr, 0, true}},
    {"Advanced", "File Timestamp", K::Code, kTimestampCurrent, FIELD(conversion.advanced.fileTimestamp), nullptr, NameOption("--FILE-TIMESTAMP", kFileTimestamp), kFileTimestamp},
    {"Advanced", "Custom Timestamp", K::Date, D::CurrentDate, FIELD(conversion.advanced.customTimestamp), nullptr, IntegerOption("--FILE-TIMESTAMP-CUSTOM")},
    {"Advanced", "Out Folders History", K::Code, kKeepFolders, FIELD(conversion.advanced.outFoldersHistory)},
    {"Advanced", "Out Folders Number", K::Integer, 5, FIELD(conversion.advanced.outFoldersNumber), nullptr, {}, {}, Clamped(1, 50)},
    {"Advanced", "Keep Subfolders", K::Flag, 1, FIELD(conversion.advanced.keepSubfolders), nullptr, FixedOption("--NO-SUBFOLDERS", 0)},

    {"File", "Recent Out Folders", K::Text, "", FIELD(app.file.recentOutFolders)},
    {"File", "Recent Files", K::Text, "", FIELD(app.file.recentFiles)},

    {"Privacy", "Clean Recent Files", K::Flag, 0, FIELD(app.privacy.cleanRecentFiles)},
};
// clang-format on

#undef FIELD

// Runs the row's accessor and keeps the pointer only if it has type T*. Any other alternative
// gives null, which every getter and setter below turns into a zero, an empty string or no write.
template <class T>
T* FieldAs(const Settings& settings, const SettingDef& setting) {
    // The schema hands out pointers into a mutable record; reads go through the same accessor.
    FieldRef ref = setting.field(const_cast<Settings&>(settings));
    // get_if yields null rather than throwing when the variant holds a different pointer type, for
    // example when float is asked of an int32_t field.
    T** p = std::get_if<T*>(&ref);
    return p ? *p : nullptr;
}

}  // namespace

// The span views the static table, so the rows, and every pointer to a row returned by FindSetting
// or FindOptionSwitch, stay valid for the whole run. Rows come in table order, grouped by section.
std::span<const SettingDef> SettingsSchema() {
    return kSchema;
}

// Searches linearly, exact and case-sensitive on both parts. The group is needed because some keys
// repeat: "Format" is in both Input and Output, and "Image Rotation" in both Transform and
// Watermark. Returns the first match, or null for an unknown pair.
const SettingDef* FindSetting(std::string_view group, std::string_view key) {
    for (const SettingDef& s : kSchema) {
        if (group == s.group && key == s.key) {
            return &s;
        }
    }
    return nullptr;
}

// The name must already be upper case and include its dashes, as "--JPG-QUALITY"; lower-case input
// finds nothing and gives null. The index is built once, on the first call, from every row that
// has a switch, and C++ makes that one-time build thread-safe. Its keys view the switch literals,
// which outlive the map.
const SettingDef* FindOptionSwitch(std::string_view upperName) {
    // Profiles may hold hundreds of thousands of keys; each is looked up here.
    static const std::unordered_map<std::string_view, const SettingDef*> bySwitch = [] {
        std::unordered_map<std::string_view, const SettingDef*> index;
        for (const SettingDef& s : kSchema) {
            if (s.option.name) {
                // try_emplace keeps the first row if two rows ever name the same switch.
                index.try_emplace(s.option.name, &s);
            }
        }
        return index;
    }();
    // find compares string_view contents, not addresses, so any buffer holding the same characters
    // matches.
    const auto found = bySwitch.find(upperName);
    return found == bySwitch.end() ? nullptr : found->second;
}

// Upper-cases the text and returns the code of the first name equal to it, or 0 when none matches.
// For example, "piz" becomes "PIZ" and yields kExrPiz, while "pizz" yields 0. Since every table
// name is upper case, this makes the match case-insensitive for ASCII letters.
int32_t LookupValueName(ValueNames names, std::string_view text) {
    const std::string upper = AsciiUpper(text);
    for (const ValueName& v : names) {
        if (upper == v.name) {
            return v.code;
        }
    }
    return 0;
}

// Searches the row's echo keywords, not its switch names, and lower-cases the first name with this
// code. Rows without keywords, or a code absent from the list, give an empty string. BMP
// Compression echoes kRleOn as "rle" from its own two-entry list rather than from the mixed
// compression table.
std::string ValueKeyword(const SettingDef& setting, int32_t code) {
    for (const ValueName& v : setting.keywords) {
        if (v.code == code) {
            return AsciiLower(v.name);
        }
    }
    return {};
}

// Rows without a range always pass. Real rows compare in float with the bounds cast to float: a
// gamma of 0.01 stored as a float lies slightly below the double 0.01, so only this comparison
// lets it pass. Other rows compare the GetNumber value against the double bounds, so JPG Quality 0
// fails [1, 100] and 100 passes.
bool IsInRange(const Settings& settings, const SettingDef& setting) {
    if (!setting.range) {
        return true;
    }
    const ValueRange& range = *setting.range;
    if (setting.kind == SettingKind::Real) {
        const float value = GetReal(settings, setting);
        return value >= static_cast<float>(range.minimum) && value <= static_cast<float>(range.maximum);
    }
    const int32_t value = GetNumber(settings, setting);
    return value >= range.minimum && value <= range.maximum;
}

// Reads int32_t fields directly and int8_t fields sign-extended, so a stored int8_t -1 reads as
// -1. Any other field type reads as 0.
int32_t GetNumber(const Settings& settings, const SettingDef& setting) {
    if (const auto* p = FieldAs<int32_t>(settings, setting)) {
        return *p;
    }
    if (const auto* p = FieldAs<int8_t>(settings, setting)) {
        return *p;
    }
    return 0;
}

// Keeps only the low 32 bits of the 64-bit input, and for an int8_t field only the low 8, so
// values wrap instead of saturating. For example, 2^32 + 1 stores 1, and into an int8_t 300 stores
// 44 and 255 stores -1. Fields of neither type are left untouched, and no range is checked here.
void SetNumber(Settings& settings, const SettingDef& setting, int64_t value) {
    // Going through unsigned types makes each narrowing a plain modulo step. Under C++20, which
    // std::span implies, the final casts back to signed types are modulo as well.
    const auto low32 = static_cast<uint32_t>(static_cast<uint64_t>(value));
    if (auto* p = FieldAs<int32_t>(settings, setting)) {
        *p = static_cast<int32_t>(low32);
    } else if (auto* q = FieldAs<int8_t>(settings, setting)) {
        *q = static_cast<int8_t>(static_cast<uint8_t>(low32 & 0xFF));
    }
}

// Returns 0.0f for a row whose field is not a float.
float GetReal(const Settings& settings, const SettingDef& setting) {
    const auto* p = FieldAs<float>(settings, setting);
    return p ? *p : 0.0f;
}

// Writes only to a float field, without checking the row's range; for any other field nothing
// happens.
void SetReal(Settings& settings, const SettingDef& setting, float value) {
    if (auto* p = FieldAs<float>(settings, setting)) {
        *p = value;
    }
}

// Returns a reference into the Settings record, valid while that record lives. A row whose field
// is not a string gets a reference to a static empty string instead, so the result never dangles.
const std::string& GetText(const Settings& settings, const SettingDef& setting) {
    static const std::string kEmpty;
    const auto* p = FieldAs<std::string>(settings, setting);
    return p ? *p : kEmpty;
}

// Takes the string by value and moves it into the field; a row whose field is not a string simply
// drops it.
void SetText(Settings& settings, const SettingDef& setting, std::string value) {
    if (auto* p = FieldAs<std::string>(settings, setting)) {
        *p = std::move(value);
    }
}
