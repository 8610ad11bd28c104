#include "app/setting_codes.h"
#include "engine/stage.h"

namespace {

// Only the 48-bit RAW loads are tone-mapped. The setting decides, not the bitmap, so an image that
// reached the pipeline through a fallback loader is mapped as well.
bool LoadsHighDynamicRange(int rawLoadAs) {
    return rawLoadAs == kRawLoadRgb48Half || rawLoadAs == kRawLoadRgb48;
}

// The operators begin with the library's float conversion, which takes a 16-bit (5-6-5) bitmap
// for a 24-bit one and reads past the end of its pixels; it gets a 24-bit copy instead.
Bitmap WithoutSixteenBitPixels(Bitmap image) {
    if (FreeImage_GetImageType(image.get()) == FIT_BITMAP && BitsPerPixel(image) == 16) {
        return Bitmap(FreeImage_ConvertTo24Bits(image.get()));
    }
    return image;
}

}  // namespace

Bitmap ApplyToneMapping(Bitmap image, const StageContext& context) {
    const auto& input = context.settings.input;
    if (!image || !LoadsHighDynamicRange(input.rawLoadAs)) {
        return image;
    }
    if (input.rawToneMapping >= 2 && input.rawToneMapping <= 4) {
        image = WithoutSixteenBitPixels(std::move(image));
        if (!image) {
            return image;
        }
    }
    switch (input.rawToneMapping) {
        case kToneMappingLinear:
            return Bitmap(FreeImage_ConvertTo24Bits(image.get()));
        case kToneMappingAdaptiveLogarithmic:
            return Bitmap(FreeImage_TmoDrago03(image.get(), 2.2, 0.0));
        case kToneMappingRangeReduction:
            return Bitmap(FreeImage_TmoReinhard05(image.get(), 0.0, 0.0));
        case kToneMappingGradientDomain:
            return Bitmap(FreeImage_TmoFattal02(image.get(), 0.5, 0.85));
        default:
            return image;
    }
}
