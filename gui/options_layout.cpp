/*
 * Describes the whole options window as constant data: kPanels lists the pages and the panels
 * nested in them, kRows lists each row's panel, control number, label, form, setting and list
 * contents, and the functions below only hand out these tables or look a panel up. A row names its
 * panel by number and each nested panel names its parent page panel. Item texts are text keys of
 * group Preferences; where a list needs item data other than positions, a parallel data array
 * gives each item's value.
 */
#include "gui/options_layout.h"

namespace {

using F = RowForm;
using L = ListFill;

// List items, as text keys of group Preferences, in code order.
constexpr const char* kUpdateRanges[] = {"Every day",      "Every week",     "Every month",
                                         "Every 3 months", "Every 6 months", "Never"};
// Positions follow array order, so this three-key list gives items 0 to 2 with Small first; only
// the UI Size row of page 1 uses it.
constexpr const char* kIconSizes[] = {"Small", "Medium", "Large"};
constexpr const char* kDdsLoad[] = {"Auto", "BGRA", "RGBA"};
// One array serves three rows, GIF, ICO and TIFF frame loading, each under its own setting key, so
// editing it changes all three lists.
constexpr const char* kFrameLoading[] = {"All Frames", "First Frame", "Middle Frame", "Last Frame",
                                         "Random Frame"};
// Six RAW load choices for the Load As row of panel 40, which also holds the header size, width
// and height number rows.
constexpr const char* kRawLoad[] = {"Auto", "RGB8", "RGB16", "RGB24", "RGB48HS", "RGB48"};
constexpr const char* kToneMapping[] = {"None", "Linear", "Adaptive Logarithmic", "DR Reduction",
                                        "Gradient Domain"};
// Shared by the BMP and TGA compression rows, so RLE is position 1 in both.
constexpr const char* kNoneRle[] = {"None", "RLE"};
// The PCX compression row lists only this item and has no setting key, so Fill only gives it its
// item.
constexpr const char* kRle[] = {"RLE"};
constexpr const char* kColourTable[] = {"Auto", "Exact"};
constexpr const char* kExrCompression[] = {"None", "ZIP", "PIZ", "PXR24", "B44"};
constexpr const char* kChroma[] = {"None", "Low", "Medium", "High"};
// Four JPEG save methods for panel 93, which also holds the quality slider and the chroma list.
constexpr const char* kJpegSave[] = {"Baseline Standard", "Baseline Simple", "Baseline Optimized",
                                     "Progressive"};
constexpr const char* kPngCompression[] = {"None", "ZLIB1", "ZLIB6", "ZLIB9"};
// Nine TIFF compressions, positions 0 (None) to 8 (LOGLUV), for the Compression row of panel 138.
constexpr const char* kTiffCompression[] = {"None",         "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE",
                                            "ADOBEDEFLATE", "LZW",       "JPEG",      "LOGLUV"};
constexpr const char* kColourModel[] = {"RGB", "CMYK"};
constexpr const char* kRotationType[] = {"Simple Rotation", "Advanced Rotation"};
constexpr const char* kResizeType[] = {"All Images", "Large Images"};
// Six resize filters for the Resize Algorithm row, one of the twelve rows of the Transform page,
// which is the only page with a scrolled height.
constexpr const char* kResizeAlgorithm[] = {"Box", "Bilinear", "Bspline", "Bicubic", "Catmullrom", "Lanczos"};
// The Frame Type row stores under Do Frame; the solid frame's sizes, colours and opacity are rows
// of panel 205 inside page 6.
constexpr const char* kFrameType[] = {"None", "Frame Solid"};
// Position 1 goes with the text rows of panel 236 and position 2 with the image rows of panel 289,
// both nested in the Watermark page.
constexpr const char* kWatermarkType[] = {"None", "Watermark Text", "Watermark Image"};
// Paired with kFontStyleFlags, where bold is 1 and italic 2, so Bold Italic carries 3.
constexpr const char* kFontStyle[] = {"Regular", "Bold", "Italic", "Bold Italic"};
// Paired with kFontEffectFlags: Underline carries 4 and Strikeout 8.
constexpr const char* kFontEffect[] = {"None", "Underline", "Strikeout"};
constexpr const char* kAlignment[] = {"Align Left", "Align Center", "Align Right"};
constexpr const char* kBoundary[] = {"Bound Image", "Bound Frame"};
// Nine positions read row by row, Top-Left 0 to Bottom-Right 8, so Middle-Center is 4; the text
// and image watermark rows share it.
constexpr const char* kPosition[] = {"Top-Left",    "Top-Center",    "Top-Right",
                                     "Middle-Left", "Middle-Center", "Middle-Right",
                                     "Bottom-Left", "Bottom-Center", "Bottom-Right"};
// A one-item list: both watermark Size rows offer Fixed only.
constexpr const char* kWatermarkSize[] = {"Fixed"};
// Custom is position 2; the next row, a date row, edits Custom Timestamp.
constexpr const char* kFileTimestamp[] = {"Current", "Original", "Custom"};
constexpr const char* kFoldersHistory[] = {"Clean On Exit", "Keep Folders"};

// Unit words of number fields.
constexpr const char* kBytes[] = {"Bytes"};
constexpr const char* kPixels[] = {"Pixels"};
constexpr const char* kPoints[] = {"Points"};
// The only two-word unit list, used by the Transform width and height rows, which also name a
// second setting, Image Width Unit and Image Height Unit.
constexpr const char* kPixelsPercent[] = {"Pixels", "Percent"};

// Item data of the font lists: the font flags of each style and effect (the chooser's flags).
constexpr int kFontStyleFlags[] = {0, 1, 2, 3};  // bold 1, italic 2
// Each item carries a single flag, so the list never gives 4 and 8 together.
constexpr int kFontEffectFlags[] = {0, 4, 8};    // underline 4, strike-out 8
// The data equals each item's position, 0 to 2.
constexpr int kAlignmentData[] = {0, 1, 2};

// clang-format off
constexpr OptionPanelLayout kPanels[] = {
    // number, page, parent, group, title, format, scrolled height
    {16, 0, 0, "General", "General"},
    {23, 1, 0, "Interface", "Interface"},
    {28, 2, 0, "Input", "Input"},
    {57, 3, 0, "Output", "Output"},
    {154, 4, 0, "Transform", "Transform", nullptr, 375},
    {183, 5, 0, "Adjustment", "Adjustment"},
    {202, 6, 0, "Frame", "Frame"},
    {233, 7, 0, "Watermark", "Watermark"},
    {316, 8, 0, "Advanced", "Advanced"},

    {31, 2, 28, "Input", nullptr, "dds"},
    {34, 2, 28, "Input", nullptr, "gif"},
    {37, 2, 28, "Input", nullptr, "ico"},
    {40, 2, 28, "Input", nullptr, "raw"},
    {54, 2, 28, "Input", nullptr, "tiff"},

    {60, 3, 57, "Output", nullptr, "bmp"},
    {67, 3, 57, "Output", nullptr, "dds"},
    {70, 3, 57, "Output", nullptr, "exr"},
    {75, 3, 57, "Output", nullptr, "gif"},
    {78, 3, 57, "Output", nullptr, "hdr"},
    {81, 3, 57, "Output", nullptr, "ico"},
    {84, 3, 57, "Output", nullptr, "j2k"},
    {87, 3, 57, "Output", nullptr, "jng"},
    {90, 3, 57, "Output", nullptr, "jp2"},
    {93, 3, 57, "Output", nullptr, "jpg"},
    {103, 3, 57, "Output", nullptr, "jxr"},
    {106, 3, 57, "Output", nullptr, "pbm"},
    {109, 3, 57, "Output", nullptr, "pcx"},
    {114, 3, 57, "Output", nullptr, "pfm"},
    {117, 3, 57, "Output", nullptr, "pgm"},
    {120, 3, 57, "Output", nullptr, "png"},
    {127, 3, 57, "Output", nullptr, "ppm"},
    {130, 3, 57, "Output", nullptr, "psd"},
    {133, 3, 57, "Output", nullptr, "tga"},
    {138, 3, 57, "Output", nullptr, "tiff"},
    {145, 3, 57, "Output", nullptr, "wbmp"},
    {148, 3, 57, "Output", nullptr, "webp"},
    {151, 3, 57, "Output", nullptr, "xpm"},

    {205, 6, 202, "Frame", nullptr, nullptr, 310},
    {236, 7, 233, "Watermark", nullptr, nullptr, 610},
    {289, 7, 233, "Watermark", nullptr, nullptr, 310},
};

// Rows of one panel are listed together and control numbers rise through the whole table; fields
// left out take the struct's defaults. The first rows of pages 0 to 3 (Language, UI Theme, Input
// Format, Output Format) have no setting key and fill ByPage, so their page fills them. ColourList
// rows name a second setting, Font Colors or Back Colors. Two flags follow the second setting: the
// first is set on Font, Font Color, Background Color and Image, the second only on Keep
// Subfolders.
constexpr OptionRowLayout kRows[] = {
    // panel, control, label, form, setting key, list fill, items, item data, second setting
    {16, 18, "Language", F::List, nullptr, L::ByPage},
    {16, 20, "Check for Updates", F::List, "Update Range", L::Items, kUpdateRanges},
    {16, 22, "Save window position", F::Check, "Save Window Position"},

    {23, 25, "UI Theme", F::List, nullptr, L::ByPage},
    {23, 27, "UI Size", F::List, "UI Size", L::Items, kIconSizes},

    {28, 30, "Input Format", F::List, nullptr, L::ByPage},
    {31, 33, "Load As", F::List, "DDS Load As", L::Items, kDdsLoad},
    {34, 36, "Frame Loading", F::List, "GIF Frame Loading", L::Items, kFrameLoading},
    {37, 39, "Frame Loading", F::List, "ICO Frame Loading", L::Items, kFrameLoading},
    {40, 42, "Load As", F::List, "RAW Load As", L::Items, kRawLoad},
    {40, 44, "Header Size", F::Number, "RAW Header Size", L::Items, kBytes},
    {40, 47, "Image Width", F::Number, "RAW Image Width", L::Items, kPixels},
    {40, 50, "Image Height", F::Number, "RAW Image Height", L::Items, kPixels},
    {40, 53, "Tone Mapping", F::List, "RAW Tone Mapping", L::Items, kToneMapping},
    {54, 56, "Frame Loading", F::List, "TIFF Frame Loading", L::Items, kFrameLoading},

    {57, 59, "Output Format", F::List, nullptr, L::ByPage},
    {60, 62, "Bits Per Pixel", F::List, "BMP BPP", L::BitDepths},
    {60, 64, "Compression", F::List, "BMP Compression", L::Items, kNoneRle},
    {60, 66, "Color Table", F::List, "BMP Color Table", L::Items, kColourTable},
    {67, 69, "Bits Per Pixel", F::List, "DDS BPP", L::BitDepths},
    {70, 72, "Bits Per Pixel", F::List, "EXR BPP", L::BitDepths},
    {70, 74, "Compression", F::List, "EXR Compression", L::Items, kExrCompression},
    {75, 77, "Bits Per Pixel", F::List, "GIF BPP", L::BitDepths},
    {78, 80, "Bits Per Pixel", F::List, "HDR BPP", L::BitDepths},
    {81, 83, "Bits Per Pixel", F::List, "ICO BPP", L::BitDepths},
    {84, 86, "Bits Per Pixel", F::List, "J2K BPP", L::BitDepths},
    {87, 89, "Bits Per Pixel", F::List, "JNG BPP", L::BitDepths},
    {90, 92, "Bits Per Pixel", F::List, "JP2 BPP", L::BitDepths},
    {93, 95, "Bits Per Pixel", F::List, "JPG BPP", L::BitDepths},
    {93, 97, "Image Quality", F::Slider, "JPG Quality"},
    {93, 100, "Chroma Subsampling", F::List, "JPG Chroma", L::Items, kChroma},
    {93, 102, "Save As", F::List, "JPG Save As", L::Items, kJpegSave},
    {103, 105, "Bits Per Pixel", F::List, "JXR BPP", L::BitDepths},
    {106, 108, "Bits Per Pixel", F::List, "PBM BPP", L::BitDepths},
    {109, 111, "Bits Per Pixel", F::List, "PCX BPP", L::BitDepths},
    {109, 113, "Compression", F::List, nullptr, L::Items, kRle},
    {114, 116, "Bits Per Pixel", F::List, "PFM BPP", L::BitDepths},
    {117, 119, "Bits Per Pixel", F::List, "PGM BPP", L::BitDepths},
    {120, 122, "Bits Per Pixel", F::List, "PNG BPP", L::BitDepths},
    {120, 124, "Compression", F::List, "PNG Compression", L::Items, kPngCompression},
    {120, 126, "Interlaced", F::Check, "PNG Interlaced"},
    {127, 129, "Bits Per Pixel", F::List, "PPM BPP", L::BitDepths},
    {130, 132, "Bits Per Pixel", F::List, "PSD BPP", L::BitDepths},
    {133, 135, "Bits Per Pixel", F::List, "TGA BPP", L::BitDepths},
    {133, 137, "Compression", F::List, "TGA Compression", L::Items, kNoneRle},
    {138, 140, "Bits Per Pixel", F::List, "TIFF BPP", L::BitDepths},
    {138, 142, "Compression", F::List, "TIFF Compression", L::Items, kTiffCompression},
    {138, 144, "Color Model", F::List, "TIFF Color Model", L::Items, kColourModel},
    {145, 147, "Bits Per Pixel", F::List, "WBMP BPP", L::BitDepths},
    {148, 150, "Bits Per Pixel", F::List, "WEBP BPP", L::BitDepths},
    {151, 153, "Bits Per Pixel", F::List, "XPM BPP", L::BitDepths},

    {154, 156, "Image Rotation", F::Check, "Do Image Rotation"},
    {154, 158, "Rotation Type", F::List, "Image Rotation Type", L::Items, kRotationType},
    {154, 160, "Rotation Angle", F::Slider, "Image Rotation"},
    {154, 163, "Background Color", F::Swatch, "Image Rotation Back Color"},
    {154, 166, "Image Resize", F::Check, "Do Image Resize"},
    {154, 168, "Image Width", F::Number, "Image Width", L::Items, kPixelsPercent, {}, "Image Width Unit"},
    {154, 171, "Image Height", F::Number, "Image Height", L::Items, kPixelsPercent, {}, "Image Height Unit"},
    {154, 174, "Keep Aspect Ratio", F::Check, "Keep Aspect Ratio"},
    {154, 176, "Resize Type", F::List, "Image Resize Type", L::Items, kResizeType},
    {154, 178, "Resize Algorithm", F::List, "Image Resize Algorithm", L::Items, kResizeAlgorithm},
    {154, 180, "Image Flip Horizontal", F::Check, "Do Image Flip Horizontal"},
    {154, 182, "Image Flip Vertical", F::Check, "Do Image Flip Vertical"},

    {183, 185, "Image Brightness", F::Slider, "Image Brightness"},
    {183, 188, "Image Contrast", F::Slider, "Image Contrast"},
    {183, 191, "Image Gamma", F::Slider, "Image Gamma"},
    {183, 194, "Image Invert", F::Check, "Image Invert"},
    {183, 196, "Image Greyscale", F::Check, "Do Image Greyscale"},
    {183, 198, "Image Threshold", F::Check, "Do Image Threshold"},
    {183, 200, "Threshold Level", F::Slider, "Image Threshold"},

    {202, 204, "Frame Type", F::List, "Do Frame", L::Items, kFrameType},
    {205, 207, "Left", F::Number, "Solid Left", L::Items, kPixels},
    {205, 210, "Right", F::Number, "Solid Right", L::Items, kPixels},
    {205, 213, "Top", F::Number, "Solid Top", L::Items, kPixels},
    {205, 216, "Bottom", F::Number, "Solid Bottom", L::Items, kPixels},
    {205, 219, "Left Color", F::Swatch, "Solid Left Color"},
    {205, 222, "Right Color", F::Swatch, "Solid Right Color"},
    {205, 225, "Top Color", F::Swatch, "Solid Top Color"},
    {205, 228, "Bottom Color", F::Swatch, "Solid Bottom Color"},
    {205, 231, "Opacity", F::Slider, "Solid Opacity"},

    {233, 235, "Watermark Type", F::List, "Do Watermark", L::Items, kWatermarkType},
    {236, 238, "Text", F::Text, "Text"},
    {236, 240, "Font", F::List, "Font", L::Fonts, {}, {}, nullptr, true},
    {236, 243, "Font Size", F::Number, "Font Size", L::Items, kPoints},
    {236, 246, "Font Leading", F::Number, "Font Leading", L::Items, kPixels},
    {236, 249, "Font Color", F::ColourList, "Font Color", L::Items, {}, {}, "Font Colors", true},
    {236, 252, "Font Style", F::List, "Font Style", L::Items, kFontStyle, kFontStyleFlags},
    {236, 254, "Font Effect", F::List, "Font Effect", L::Items, kFontEffect, kFontEffectFlags},
    {236, 256, "Antialiasing", F::Check, "Text Antialiasing"},
    {236, 258, "Text Alignment", F::List, "Text Alignment", L::Items, kAlignment, kAlignmentData},
    {236, 260, "Text Padding", F::Number, "Text Padding", L::Items, kPixels},
    {236, 263, "Text Opacity", F::Slider, "Text Opacity"},
    {236, 266, "Background Color", F::ColourList, "Back Color", L::Items, {}, {}, "Back Colors", true},
    {236, 269, "Background Opacity", F::Slider, "Back Opacity"},
    {236, 272, "Boundary", F::List, "Text Boundary", L::Items, kBoundary},
    {236, 274, "Position", F::List, "Text Position", L::Items, kPosition},
    {236, 276, "X-Offset", F::Number, "Text X Offset", L::Items, kPixels},
    {236, 279, "Y-Offset", F::Number, "Text Y Offset", L::Items, kPixels},
    {236, 282, "Rotation Angle", F::Slider, "Text Rotation"},
    {236, 285, "Size", F::List, "Text Size", L::Items, kWatermarkSize},
    {236, 287, "Scale", F::Slider, "Text Scale"},
    {289, 291, "Image", F::Text, "Image", L::Items, {}, {}, nullptr, true},
    {289, 294, "Image Greyscale", F::Check, "Image Greyscale"},
    {289, 296, "Opacity", F::Slider, "Image Opacity"},
    {289, 299, "Boundary", F::List, "Image Boundary", L::Items, kBoundary},
    {289, 301, "Position", F::List, "Image Position", L::Items, kPosition},
    {289, 303, "X-Offset", F::Number, "Image X Offset", L::Items, kPixels},
    {289, 306, "Y-Offset", F::Number, "Image Y Offset", L::Items, kPixels},
    {289, 309, "Rotation Angle", F::Slider, "Image Rotation"},
    {289, 312, "Size", F::List, "Image Size", L::Items, kWatermarkSize},
    {289, 314, "Scale", F::Slider, "Image Scale"},

    {316, 318, "Filename Mask", F::Text, "Filename Mask"},
    {316, 320, "File Timestamp", F::List, "File Timestamp", L::Items, kFileTimestamp},
    {316, 322, "Custom Timestamp", F::Date, "Custom Timestamp"},
    {316, 324, "Out Folders History", F::List, "Out Folders History", L::Items, kFoldersHistory},
    {316, 326, "Out Folders Number", F::Slider, "Out Folders Number"},
    {316, 329, "Keep Subfolders", F::Check, "Keep Subfolders", L::Items, {}, {}, nullptr, false, true},
};
// clang-format on

}  // namespace

// Panels in table order: the nine pages first, then the Input and Output format panels, then the
// frame and watermark panels; panels 154, 205, 236 and 289 set a scrolled height (375, 310, 610
// and 310).
std::span<const OptionPanelLayout> OptionPanels() {
    return kPanels;
}

// Rows in table order, grouped by panel.
std::span<const OptionRowLayout> OptionRows() {
    return kRows;
}

// Indexes the table directly, so entries 0 to kOptionPages - 1 must be the pages with page n at
// index n, as the first nine are; a page outside that range gives null.
const OptionPanelLayout* PagePanel(int page) {
    if (page < 0 || page >= kOptionPages) {
        return nullptr;
    }
    return &kPanels[page];
}

// Linear search by number; the numbers in kPanels are distinct, so the first match is the only
// one, and an unknown number gives null.
const OptionPanelLayout* FindPanel(int number) {
    for (const OptionPanelLayout& panel : kPanels) {
        if (panel.number == number) {
            return &panel;
        }
    }
    return nullptr;
}
