#include "engine/direct_output.h"

#include "app/setting_codes.h"

namespace {

constexpr int kWideBits = 48;

// Only the 48-bit RAW loads are tone-mapped (see ApplyToneMapping); the linear mapping converts to
// 24 bits, which leaves a 24-bit image as it is and narrows a 48-bit one.
bool ToneMappingLeavesImage(const ConversionSettings::Input& input, int loadedBitsPerPixel) {
    const bool mapped = input.rawLoadAs == kRawLoadRgb48Half || input.rawLoadAs == kRawLoadRgb48;
    switch (mapped ? input.rawToneMapping : kToneMappingNone) {
        case kToneMappingLinear:
            return loadedBitsPerPixel == kWideBits || loadedBitsPerPixel == 24;
        case kToneMappingAdaptiveLogarithmic:
        case kToneMappingRangeReduction:
        case kToneMappingGradientDomain:
            return false;
        default:
            return true;
    }
}

// Each stage's own test for doing nothing, before it looks at the image.
bool StagesLeaveImage(const ConversionSettings& settings, int loadedBitsPerPixel) {
    const auto& transform = settings.transform;
    const auto& adjustment = settings.adjustment;
    const int angle = transform.imageRotation;
    const bool rotates = transform.doImageRotation && angle > 0 && angle < 360;
    return !rotates && !transform.doImageResize &&
           ToneMappingLeavesImage(settings.input, loadedBitsPerPixel) && !transform.doImageFlipHorizontal &&
           !transform.doImageFlipVertical && !adjustment.doImageColorCorrection &&
           !adjustment.doImageGreyscale && !adjustment.doImageThreshold &&
           settings.frame.doFrame == kFrameNone && settings.watermark.doWatermark == kWatermarkNone;
}

// The depth the bit-depth stage chooses for an image loaded at this depth.
int32_t ChosenBitDepthFor(const StageContext& context, int loadedBitsPerPixel) {
    StageContext loaded = context;
    loaded.sourceBitDepth = loadedBitsPerPixel;
    return ChosenBitDepth(loaded);
}

}  // namespace

int DirectFileDepth(const StageContext& context, int loadedBitsPerPixel) {
    const RunState& run = context.run;
    if (run.outputFormat != "bmp" || run.outputFormatId != FIF_BMP ||
        !StagesLeaveImage(context.settings, loadedBitsPerPixel)) {
        return 0;
    }
    const int depth = ChosenBitDepthFor(context, loadedBitsPerPixel);
    switch (loadedBitsPerPixel) {
        case kWideBits:
            return depth == 24 || depth == 32 ? depth : 0;
        case 24:
            return depth == 24 ? 24 : 0;
        case 8:
            // 8-bit files go through the exact-palette writer or RLE8 when those are asked for.
            return depth == 8 && context.settings.output.bmpColorTable != kColorTableExact &&
                           (run.outputSaveFlags & BMP_SAVE_RLE) == 0
                       ? 8
                       : 0;
        default:
            return 0;
    }
}
