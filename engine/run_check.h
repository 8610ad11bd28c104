#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "app/settings.h"
#include "platform/canvas.h"

class FormatCatalogue;

// Why a run does not start. The front ends say it in their own words: the console prints a fixed
// line, the window program shows a text of the text table.
enum class Refusal {
    BitDepth,    // the output format's bits-per-pixel setting is none of its depths
    Width,       // resizing to a width of 0
    Height,      // resizing to a height of 0
    Brightness,  // colour correction with a value outside its range
    Contrast,
    Gamma,
    WatermarkFont,        // the text watermark's font cannot be created
    EmptyWatermarkImage,  // the picture watermark names no file
    WatermarkImage,       // the picture watermark's file is missing or empty
};

// Whether a run tests the output depth and the refused ranges of the settings schema: the console
// run does, the window program leaves them to the encoder and the stages.
enum class ValueChecks { On, Off };

struct RunCheck {
    std::optional<Refusal> refusal;  // the first refusal, in the order of the enum
    // The font of a text watermark, loaded when every check before it passed.
    std::unique_ptr<CanvasFont> watermarkFont;
};

// The checks of the settings that can stop a run before it starts, shared by both front ends.
// Loads the text watermark's font, which brings up the drawing platform: call it on the main
// thread.
RunCheck CheckRunSettings(const Settings& settings, std::string_view outputFormat,
                          const FormatCatalogue& catalogue, ValueChecks valueChecks);
