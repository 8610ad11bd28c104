/*
 * Decides whether a conversion run may start and reports at most one refusal, the first one found.
 * The checks run in a fixed order: output depth, a resize width or height of 0, then the
 * colour-correction ranges, and last the watermark. The depth and range checks run only when value
 * checks are on. The text watermark's font is loaded only after all earlier checks pass, and it is
 * handed back in the result so the run can draw with it.
 */
#include "engine/run_check.h"

#include "app/setting_codes.h"
#include "app/settings_schema.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "engine/stage_watermark.h"
#include "platform/files.h"

namespace {

// The settings whose range a run enforces while colour correction is on; the ranges are the
// schema's.
struct RangeCheck {
    // The setting's key in the schema's "Adjustment" section.
    const char* key;
    Refusal refusal;
};
constexpr RangeCheck kColourCorrectionRanges[] = {
    {"Image Brightness", Refusal::Brightness},
    {"Image Contrast", Refusal::Contrast},
    {"Image Gamma", Refusal::Gamma},
};

// The refusals before the watermark's, in their order.
std::optional<Refusal> FirstSizeOrValueRefusal(const Settings& settings, std::string_view outputFormat,
                                               const FormatCatalogue& catalogue, ValueChecks valueChecks) {
    const ConversionSettings& c = settings.conversion;
    const bool checkValues = valueChecks == ValueChecks::On;
    // The depth tested is the one the output format's setting gives, against that format's allowed
    // depths in the catalogue.
    if (checkValues && !catalogue.IsAllowedBitDepth(outputFormat, BitDepthSettingFor(outputFormat, c))) {
        return Refusal::BitDepth;
    }
    // Only a value of 0 is refused here, and only when resizing is on.
    if (c.transform.doImageResize && c.transform.imageWidth == 0) {
        return Refusal::Width;
    }
    if (c.transform.doImageResize && c.transform.imageHeight == 0) {
        return Refusal::Height;
    }
    if (checkValues && c.adjustment.doImageColorCorrection) {
        for (const RangeCheck& check : kColourCorrectionRanges) {
            const SettingDef* setting = FindSetting("Adjustment", check.key);
            // A key that the schema does not define is skipped rather than refused.
            if (setting && !IsInRange(settings, *setting)) {
                return check.refusal;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

RunCheck CheckRunSettings(const Settings& settings, std::string_view outputFormat,
                          const FormatCatalogue& catalogue, ValueChecks valueChecks) {
    RunCheck check;
    check.refusal = FirstSizeOrValueRefusal(settings, outputFormat, catalogue, valueChecks);
    if (check.refusal) {
        return check;
    }
    const ConversionSettings::Watermark& w = settings.conversion.watermark;
    // Any other watermark code needs no check, so the result then carries no refusal and no font.
    if (w.doWatermark == kWatermarkText) {
        check.watermarkFont = LoadWatermarkFont(settings.conversion);
        if (!check.watermarkFont) {
            check.refusal = Refusal::WatermarkFont;
        }
    } else if (w.doWatermark == kWatermarkPicture) {
        if (w.image.empty()) {
            check.refusal = Refusal::EmptyWatermarkImage;
        } else if (FileSize(w.image) <= 0) {
            check.refusal = Refusal::WatermarkImage;
        }
    }
    return check;
}
