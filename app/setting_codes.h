#pragma once

#include <cstdint>

// The value codes of the coded settings, one enum per list of meanings. A code is the position of
// its entry in the options window's list; config.ini, the option switches and the console echo
// store and print the number. The fields keep plain integers of their storage width, so a stored
// value outside its list stays what it is and every reader treats it as "none of these".

// [General] Update Range: how often the update check runs by itself.
enum UpdateRange : int32_t {
    kUpdateEveryDay = 0,
    kUpdateEveryWeek = 1,
    kUpdateEveryMonth = 2,
    kUpdateEvery3Months = 3,
    kUpdateEvery6Months = 4,
    kUpdateNever = 5,
};

// [Interface] UI Size: toolbar icon size; the options window offers the first three.
enum UiSize : int32_t {
    kUiSize16 = 0,
    kUiSize24 = 1,
    kUiSize32 = 2,
    kUiSize48 = 3,
    kUiSize64 = 4,
};

// [Input] DDS Load As.
enum DdsLoadAs : int32_t {
    kDdsLoadAuto = 0,
    kDdsLoadBgra = 1,
    kDdsLoadRgba = 2,
};

// [Input] GIF, ICO and TIFF Frame Loading: the frame read from a multi-frame file.
enum FrameLoading : int32_t {
    kFrameLoadingAll = 0,
    kFrameLoadingFirst = 1,
    kFrameLoadingMiddle = 2,
    kFrameLoadingLast = 3,
    kFrameLoadingRandom = 4,
};

// [Input] RAW Load As: how a RAW file is read.
enum RawLoadAs : int32_t {
    kRawLoadPreview = 0,    // "auto": the embedded preview
    kRawLoadRgb8 = 1,       // headerless 8-bit pixel data
    kRawLoadRgb16 = 2,      // headerless 16-bit (5-6-5) pixel data
    kRawLoadRgb24 = 3,      // the display-ready decode
    kRawLoadRgb48Half = 4,  // the 48-bit decode at half size
    kRawLoadRgb48 = 5,      // the full 48-bit decode
};

// [Input] RAW Tone Mapping: how the 48-bit loads come down to 24 bits.
enum ToneMapping : int32_t {
    kToneMappingNone = 0,
    kToneMappingLinear = 1,
    kToneMappingAdaptiveLogarithmic = 2,  // Drago
    kToneMappingRangeReduction = 3,       // Reinhard
    kToneMappingGradientDomain = 4,       // Fattal
};

// [Output] BMP Compression and [Output] TGA Compression.
enum RleCompression : int32_t {
    kRleOff = 0,
    kRleOn = 1,
};

// [Output] EXR Compression.
enum ExrCompression : int32_t {
    kExrNone = 0,
    kExrZip = 1,
    kExrPiz = 2,
    kExrPxr24 = 3,
    kExrB44 = 4,
};

// [Output] PNG Compression: zlib levels.
enum PngCompression : int32_t {
    kPngNone = 0,
    kPngZlib1 = 1,
    kPngZlib6 = 2,
    kPngZlib9 = 3,
};

// [Output] TIFF Compression.
enum TiffCompression : int32_t {
    kTiffNone = 0,
    kTiffCcittFax3 = 1,
    kTiffCcittFax4 = 2,
    kTiffPackBits = 3,
    kTiffDeflate = 4,
    kTiffAdobeDeflate = 5,
    kTiffLzw = 6,
    kTiffJpeg = 7,
    kTiffLogLuv = 8,
};

// [Output] BMP Color Table: the palette of 8-bit files.
enum ColorTable : int32_t {
    kColorTableAuto = 0,   // as the image library writes it
    kColorTableExact = 1,  // only the colours used
};

// [Output] JPG Chroma: chroma subsampling.
enum JpegChroma : int32_t {
    kChromaNone = 0,
    kChromaLow = 1,
    kChromaMedium = 2,
    kChromaHigh = 3,
};

// [Output] JPG Save As.
enum JpegSaveAs : int32_t {
    kJpegStandard = 0,
    kJpegSimple = 1,
    kJpegOptimized = 2,
    kJpegProgressive = 3,
};

// [Output] TIFF Color Model.
enum TiffColorModel : int32_t {
    kColorModelRgb = 0,
    kColorModelCmyk = 1,
    kColorModelLab = 2,
};

// [Transform] Image Rotation Type.
enum RotationType : int32_t {
    kRotationSimple = 0,    // the canvas grows to hold the turned image
    kRotationAdvanced = 1,  // the size stays; what turns out of it is cut off
};

// [Transform] Image Width Unit and Image Height Unit.
enum SizeUnit : int32_t {
    kUnitPixels = 0,
    kUnitPercent = 1,
};

// [Transform] Image Resize Type.
enum ResizeType : int32_t {
    kResizeAllImages = 0,
    kResizeLargeImages = 1,  // only images larger than the target
};

// [Transform] Image Resize Algorithm.
enum ResizeAlgorithm : int32_t {
    kResizeBox = 0,
    kResizeBilinear = 1,
    kResizeBSpline = 2,
    kResizeBicubic = 3,
    kResizeCatmullRom = 4,
    kResizeLanczos = 5,
};

// [Frame] Do Frame.
enum FrameKind : int32_t {
    kFrameNone = 0,
    kFrameSolid = 1,
};

// [Watermark] Do Watermark.
enum WatermarkKind : int32_t {
    kWatermarkNone = 0,
    kWatermarkText = 1,
    kWatermarkPicture = 2,
};

// [Watermark] Font Style.
enum FontStyle : int32_t {
    kFontRegular = 0,
    kFontBold = 1,
    kFontItalic = 2,
    kFontBoldItalic = 3,
};

// [Watermark] Font Effect.
enum FontEffect : int32_t {
    kFontEffectNone = 0,
    kFontUnderline = 1,
    kFontStrikeOut = 2,
};

// [Watermark] Text Alignment.
enum TextAlignment : int32_t {
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
};

// [Watermark] Text Boundary and Image Boundary: the area the position refers to.
enum WatermarkBoundary : int32_t {
    kBoundaryImage = 0,
    kBoundaryFrame = 1,  // the inside of the frame
};

// [Watermark] Text Position and Image Position, row by row.
enum WatermarkAnchor : int32_t {
    kTopLeft = 0,
    kTopCenter = 1,
    kTopRight = 2,
    kMiddleLeft = 3,
    kMiddleCenter = 4,
    kMiddleRight = 5,
    kBottomLeft = 6,
    kBottomCenter = 7,
    kBottomRight = 8,
};

// [Watermark] Text Size and Image Size.
enum WatermarkSize : int32_t {
    kWatermarkSizeFixed = 0,
};

// [Advanced] File Timestamp: the modification time a written file gets.
enum FileTimestamp : int32_t {
    kTimestampCurrent = 0,   // left as written
    kTimestampOriginal = 1,  // the input file's
    kTimestampCustom = 2,    // [Advanced] Custom Timestamp
};

// [Advanced] Out Folders History.
enum OutFoldersHistory : int32_t {
    kCleanOnExit = 0,
    kKeepFolders = 1,
};
