/*
 * Prints the effective conversion settings in debug mode and reports the refusal from the run
 * check. EchoSettings walks kEcho in order, and Holds tests each row's When against the settings
 * and the run, so rows of features that are off are skipped. Ordinary rows print only in debug
 * mode. A ReportHere row that matches the refusal prints the error and stops, so the error follows
 * the setting it concerns and nothing after it is echoed.
 */
#include "cli/settings_echo.h"

#include "app/number_text.h"
#include "app/setting_codes.h"
#include "app/settings_schema.h"
#include "platform/console.h"

namespace {

// When a row is printed.
enum class When {
    Always,
    // Unlike the other conditions, this one depends on the run's input format rather than on the
    // conversion settings.
    RawInput,
    Rotation,
    Resize,
    ColourCorrection,
    Threshold,
    SolidFrame,
    TextWatermark,
    PictureWatermark,
    CustomTimestamp,
};

// A line "label" + value, or "label" + value + separator + second value; or, without a label, the
// place where a refusal is reported.
struct EchoRow {
    When when;
    const char* label;
    const char* group;
    const char* key;
    // Read only when secondKey is set.
    const char* separator = nullptr;
    const char* secondKey = nullptr;
    // Set only by ReportHere; such rows have no label, group or key and print nothing in debug
    // mode.
    std::optional<Refusal> refusal = std::nullopt;
};

// Leaves the separator, second key and refusal at their defaults.
constexpr EchoRow Show(When when, const char* label, const char* group, const char* key) {
    return {when, label, group, key};
}
constexpr EchoRow ShowPair(When when, const char* label, const char* group, const char* key,
                           const char* separator, const char* secondKey) {
    return {when, label, group, key, separator, secondKey};
}
// The row's When decides whether the refusal can be reported here; if the condition is off, it
// falls through to the report after the table.
constexpr EchoRow ReportHere(When when, Refusal refusal) {
    return {when, nullptr, nullptr, nullptr, nullptr, nullptr, refusal};
}

// Short names for the settings groups, to keep the table rows readable.
constexpr const char* kIn = "Input";
constexpr const char* kOut = "Output";
constexpr const char* kTr = "Transform";
constexpr const char* kAdj = "Adjustment";
constexpr const char* kFr = "Frame";
constexpr const char* kWm = "Watermark";
constexpr const char* kAdv = "Advanced";

using W = When;

// clang-format off
constexpr EchoRow kEcho[] = {
    Show(W::RawInput, "RAW Load As: ", kIn, "RAW Load As"),
    Show(W::RawInput, "RAW Header Size: ", kIn, "RAW Header Size"),
    Show(W::RawInput, "RAW Image Width: ", kIn, "RAW Image Width"),
    Show(W::RawInput, "RAW Image Height: ", kIn, "RAW Image Height"),
    Show(W::RawInput, "RAW Tone Mapping: ", kIn, "RAW Tone Mapping"),
    Show(W::Always, "BMP BPP: ", kOut, "BMP BPP"),
    Show(W::Always, "BMP Compression: ", kOut, "BMP Compression"),
    Show(W::Always, "BMP Color Table: ", kOut, "BMP Color Table"),
    ReportHere(W::Always, Refusal::BitDepth),

    Show(W::Rotation, "Image Rotation Type: ", kTr, "Image Rotation Type"),
    Show(W::Rotation, "Image Rotation: ", kTr, "Image Rotation"),
    Show(W::Rotation, "Image Rotation Back Color: ", kTr, "Image Rotation Back Color"),
    ShowPair(W::Resize, "Width: ", kTr, "Image Width", " ", "Image Width Unit"),
    ReportHere(W::Resize, Refusal::Width),
    ShowPair(W::Resize, "Height: ", kTr, "Image Height", " ", "Image Height Unit"),
    ReportHere(W::Resize, Refusal::Height),
    Show(W::Resize, "Keep Aspect Ratio: ", kTr, "Keep Aspect Ratio"),
    Show(W::Resize, "Image Resize Type: ", kTr, "Image Resize Type"),
    Show(W::Resize, "Image Resize Algorithm: ", kTr, "Image Resize Algorithm"),
    Show(W::Always, "Flip Horizontal: ", kTr, "Do Image Flip Horizontal"),
    Show(W::Always, "Flip Vertical: ", kTr, "Do Image Flip Vertical"),

    Show(W::ColourCorrection, "Brightness: ", kAdj, "Image Brightness"),
    ReportHere(W::ColourCorrection, Refusal::Brightness),
    Show(W::ColourCorrection, "Contrast: ", kAdj, "Image Contrast"),
    ReportHere(W::ColourCorrection, Refusal::Contrast),
    Show(W::ColourCorrection, "Gamma: ", kAdj, "Image Gamma"),
    ReportHere(W::ColourCorrection, Refusal::Gamma),
    Show(W::ColourCorrection, "Invert: ", kAdj, "Image Invert"),
    Show(W::Always, "Greyscale: ", kAdj, "Do Image Greyscale"),
    Show(W::Threshold, "Image Threshold: ", kAdj, "Image Threshold"),

    Show(W::Always, "Frame: ", kFr, "Do Frame"),
    Show(W::SolidFrame, "Frame left: ", kFr, "Solid Left"),
    Show(W::SolidFrame, "Frame right: ", kFr, "Solid Right"),
    Show(W::SolidFrame, "Frame top: ", kFr, "Solid Top"),
    Show(W::SolidFrame, "Frame bottom: ", kFr, "Solid Bottom"),
    Show(W::SolidFrame, "Frame left color: ", kFr, "Solid Left Color"),
    Show(W::SolidFrame, "Frame right color: ", kFr, "Solid Right Color"),
    Show(W::SolidFrame, "Frame top color: ", kFr, "Solid Top Color"),
    Show(W::SolidFrame, "Frame bottom color: ", kFr, "Solid Bottom Color"),
    Show(W::SolidFrame, "Frame opacity: ", kFr, "Solid Opacity"),

    Show(W::Always, "Watermark: ", kWm, "Do Watermark"),
    Show(W::TextWatermark, "Watermark text: ", kWm, "Text"),
    Show(W::TextWatermark, "Watermark font: ", kWm, "Font"),
    Show(W::TextWatermark, "Watermark font size: ", kWm, "Font Size"),
    Show(W::TextWatermark, "Watermark font leading: ", kWm, "Font Leading"),
    Show(W::TextWatermark, "Watermark font color: ", kWm, "Font Color"),
    Show(W::TextWatermark, "Watermark font style: ", kWm, "Font Style"),
    Show(W::TextWatermark, "Watermark font effect: ", kWm, "Font Effect"),
    Show(W::TextWatermark, "Watermark text antialiasing: ", kWm, "Text Antialiasing"),
    Show(W::TextWatermark, "Watermark text alignment: ", kWm, "Text Alignment"),
    Show(W::TextWatermark, "Watermark text padding: ", kWm, "Text Padding"),
    Show(W::TextWatermark, "Watermark text opacity: ", kWm, "Text Opacity"),
    Show(W::TextWatermark, "Watermark background color: ", kWm, "Back Color"),
    Show(W::TextWatermark, "Watermark background opacity: ", kWm, "Back Opacity"),
    Show(W::TextWatermark, "Watermark boundary: ", kWm, "Text Boundary"),
    Show(W::TextWatermark, "Watermark position: ", kWm, "Text Position"),
    ShowPair(W::TextWatermark, "Watermark offset (x/y): ", kWm, "Text X Offset", "/", "Text Y Offset"),
    Show(W::TextWatermark, "Watermark rotation: ", kWm, "Text Rotation"),
    Show(W::TextWatermark, "Watermark size/mode: ", kWm, "Text Size"),
    ReportHere(W::TextWatermark, Refusal::WatermarkFont),
    Show(W::PictureWatermark, "Watermark image: ", kWm, "Image"),
    Show(W::PictureWatermark, "Watermark greyscale: ", kWm, "Image Greyscale"),
    Show(W::PictureWatermark, "Watermark opacity: ", kWm, "Image Opacity"),
    Show(W::PictureWatermark, "Watermark boundary: ", kWm, "Image Boundary"),
    Show(W::PictureWatermark, "Watermark position: ", kWm, "Image Position"),
    ShowPair(W::PictureWatermark, "Watermark offset (x/y): ", kWm, "Image X Offset", "/", "Image Y Offset"),
    Show(W::PictureWatermark, "Watermark rotation: ", kWm, "Image Rotation"),
    Show(W::PictureWatermark, "Watermark size/mode: ", kWm, "Image Size"),
    ReportHere(W::PictureWatermark, Refusal::EmptyWatermarkImage),
    ReportHere(W::PictureWatermark, Refusal::WatermarkImage),

    Show(W::Always, "Filename Mask: ", kAdv, "Filename Mask"),
    Show(W::Always, "File Timestamp: ", kAdv, "File Timestamp"),
    Show(W::CustomTimestamp, "Custom Timestamp: ", kAdv, "Custom Timestamp"),
    Show(W::Always, "Keep Subfolders: ", kAdv, "Keep Subfolders"),
};
// clang-format on

bool Holds(When when, const ConversionSettings& c, const RunState& run) {
    switch (when) {
        case When::Always:
            return true;
        case When::RawInput:
            // inputFormat is set by CheckConversion before the echo runs, to the first enabled
            // input group when it was empty.
            return run.inputFormat == "raw";
        case When::Rotation:
            return c.transform.doImageRotation;
        case When::Resize:
            return c.transform.doImageResize;
        case When::ColourCorrection:
            return c.adjustment.doImageColorCorrection;
        case When::Threshold:
            return c.adjustment.doImageThreshold;
        case When::SolidFrame:
            return c.frame.doFrame == kFrameSolid;
        case When::TextWatermark:
            return c.watermark.doWatermark == kWatermarkText;
        case When::PictureWatermark:
            return c.watermark.doWatermark == kWatermarkPicture;
        case When::CustomTimestamp:
            return c.advanced.fileTimestamp == kTimestampCustom;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// The setting's value as the echo prints it: its keyword when it has keywords, reals with two
// decimals, numbers in decimal, texts as stored.
std::string Value(const Settings& settings, const char* group, const char* key) {
    // An unknown group or key gives an empty value, so the line shows its label alone.
    const SettingDef* s = FindSetting(group, key);
    if (!s) {
        return {};
    }
    switch (s->kind) {
        case SettingKind::Text:
        case SettingKind::Colour:
        case SettingKind::ColourList:
            return GetText(settings, *s);
        case SettingKind::Real:
            return FormatRealTwoDecimals(GetReal(settings, *s));
        default:
            // A number setting without keywords prints in decimal, for example 640; with keywords,
            // ValueKeyword prints the name for the stored number.
            return s->keywords.empty() ? std::to_string(GetNumber(settings, *s))
                                       : ValueKeyword(*s, GetNumber(settings, *s));
    }
}

std::string EchoLine(const Settings& settings, const EchoRow& row) {
    // For example, with offsets 10 and 20 the pair row prints "Watermark offset (x/y): 10/20".
    std::string line = row.label + Value(settings, row.group, row.key);
    if (row.secondKey) {
        line += row.separator + Value(settings, row.group, row.secondKey);
    }
    return line;
}

// EmptyWatermarkImage and WatermarkImage share one line of text.
const char* ErrorLine(Refusal refusal) {
    switch (refusal) {
        case Refusal::BitDepth:
            return "Error: Invalid bmp-bpp value";
        case Refusal::Width:
            return "Error: Invalid width value";
        case Refusal::Height:
            return "Error: Invalid height value";
        case Refusal::Brightness:
            return "Error: Invalid brightness value";
        case Refusal::Contrast:
            return "Error: Invalid contrast value";
        case Refusal::Gamma:
            return "Error: Invalid gamma value";
        case Refusal::WatermarkFont:
            return "Error: Invalid watermark font";
        case Refusal::EmptyWatermarkImage:
        case Refusal::WatermarkImage:
            return "Error: Invalid watermark image";
    }
    return "";
}

}  // namespace

// Returns false exactly when a refusal is given, and CheckConversion passes that on to stop the
// run. For example, a refused width with resize off skips its ReportHere row, so any debug lines
// are printed to the end and the error comes last.
bool EchoSettings(const Settings& settings, const RunState& run, std::optional<Refusal> refusal, bool debug) {
    for (const EchoRow& row : kEcho) {
        if (!Holds(row.when, settings.conversion, run)) {
            continue;
        }
        if (!row.refusal) {
            if (debug) {
                PrintLine(EchoLine(settings, row));
            }
        } else if (row.refusal == refusal) {
            PrintLine(ErrorLine(*refusal));
            return false;
        }
    }
    // A refusal without a place of its own is still reported.
    if (refusal) {
        PrintLine(ErrorLine(*refusal));
        return false;
    }
    return true;
}
