#pragma once

#include <string_view>

#include "app/run_state.h"
#include "app/settings.h"
#include "platform/bitmap.h"

class FormatCatalogue;
class CanvasFont;

// What every image stage may read besides its image: the run's settings and fixed values, the
// format catalogue, the watermark font, and what the pipeline has learnt of the file in hand.
// Stages only read it; the pipeline fills in the file's values as the image goes through.
struct StageContext {
    const ConversionSettings& settings;
    const RunState& run;
    const FormatCatalogue& catalogue;
    // Loaded by the front end before a run with a text watermark; null otherwise.
    const CanvasFont* watermarkFont = nullptr;

    std::string_view inputPath{};  // the file in hand
    int32_t sourceBitDepth = 0;    // its bits per pixel as loaded
    ImageSize resized{};           // its size right after the resize stage: the frame and the
                                   // watermark work with it
};

// The shape every stage keeps: it takes ownership of an image (possibly null) and returns the
// image to continue with. A null input gives a null result; a stage that is switched off returns
// its input untouched; a stage that makes a new image releases the one it replaces, and returns
// null when the library fails.
using Stage = Bitmap (*)(Bitmap image, const StageContext& context);

// Geometry.
Bitmap ApplyRotation(Bitmap image, const StageContext& context);
Bitmap ApplyResize(Bitmap image, const StageContext& context);
Bitmap ApplyFlip(Bitmap image, const StageContext& context);
// Tone and colour.
Bitmap ApplyToneMapping(Bitmap image, const StageContext& context);
Bitmap ApplyColorCorrection(Bitmap image, const StageContext& context);
Bitmap ApplyGreyscale(Bitmap image, const StageContext& context);
Bitmap ApplyThreshold(Bitmap image, const StageContext& context);
// Frame and watermark, drawn on RGBA canvases.
Bitmap ApplyFrame(Bitmap image, const StageContext& context);
Bitmap ApplyWatermark(Bitmap image, const StageContext& context);
// The output depth.
Bitmap ApplyBitDepth(Bitmap image, const StageContext& context);

// The depth the bit-depth stage gives the file in hand: the run's, or when the run's is automatic,
// the output format's allowed depth nearest to the file's depth as loaded.
int32_t ChosenBitDepth(const StageContext& context);
