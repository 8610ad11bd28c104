#include "engine/direct_output.h"

#include "engine/bmp_writer.h"
#include "engine/format_catalogue.h"
#include "engine/naming.h"
#include "platform/files.h"

namespace {

constexpr int kWideBits = 48;

// Only the 48-bit RAW loads are tone-mapped (see ApplyToneMapping); the linear mapping converts to
// 24 bits, which leaves a 24-bit image as it is and narrows a 48-bit one.
bool ToneMappingLeavesImage(const ConversionSettings::Input& input, int loadedBitsPerPixel) {
    const bool mapped = input.rawLoadAs == 4 || input.rawLoadAs == 5;
    switch (mapped ? input.rawToneMapping : 0) {
        case 1:
            return loadedBitsPerPixel == kWideBits || loadedBitsPerPixel == 24;
        case 2:
        case 3:
        case 4:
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
           !adjustment.doImageGreyscale && !adjustment.doImageThreshold && settings.frame.doFrame == 0 &&
           settings.watermark.doWatermark == 0;
}

// The depth the bit-depth stage chooses: the automatic one follows the depth of the image as loaded.
int OutputDepth(const StageContext& context, int loadedBitsPerPixel) {
    const RunState& run = context.run;
    return run.keepBitDepth ? context.catalogue.NearestAllowedBitDepth(run.outputFormat, loadedBitsPerPixel)
                            : run.outputBitDepth;
}

}  // namespace

int DirectFileDepth(const StageContext& context, int loadedBitsPerPixel) {
    const RunState& run = context.run;
    if (run.outputFormat != "bmp" || run.outputFormatId != FIF_BMP ||
        !StagesLeaveImage(context.settings, loadedBitsPerPixel)) {
        return 0;
    }
    const int depth = OutputDepth(context, loadedBitsPerPixel);
    switch (loadedBitsPerPixel) {
        case kWideBits:
            return depth == 24 || depth == 32 ? depth : 0;
        case 24:
            return depth == 24 ? 24 : 0;
        case 8:
            // 8-bit files go through the exact-palette writer or RLE8 when those are asked for.
            return depth == 8 && context.settings.output.bmpColorTable != 1 &&
                           (run.outputSaveFlags & BMP_SAVE_RLE) == 0
                       ? 8
                       : 0;
        default:
            return 0;
    }
}

bool WriteDirectImage(const InputImage& image, const StageContext& context) {
    RunState& run = context.run;
    run.resultWidth = image.layout.width;
    run.resultHeight = image.layout.height;
    run.outputBitDepth = OutputDepth(context, run.sourceBitDepth);
    run.outputPath = BuildOutputPath(context.settings, run);
    if (IsSameFile(run.inputFullPath, run.outputPath)) {
        return false;
    }
    return WriteBmp(run.outputPath, image.layout, image.pixels.Data());
}
