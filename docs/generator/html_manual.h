#pragma once

#include <string>
#include <vector>

#include "docs/generator/reference.h"

// The user manual as one HTML file: a hand-written template (docs/manual/manual.html) with the
// reference put in where the template asks for it and its screenshots embedded.
//
// The template asks with a comment alone on a line, "<!-- generated: NAME -->", for: help (the
// program's -h text), run-control (the switches that steer a run), switches (the option switches
// of this program's formats, by group), other-format-switches, settings (every key of config.ini,
// by group), placeholders and input-extensions. "@PRODUCT_TITLE@", "@VERSION@", "@WEB_SITE@",
// "@SUPPORT_ADDRESS@" and "@OUTPUT_BIT_DEPTHS@" are replaced, and every image named
// src="../screenshots/NAME" is embedded.
struct ManualInputs {
    std::string templateText;
    std::string screenshotFolder;  // the folder "../screenshots/" names, ending in "/"
    std::string webSite;
    std::string supportAddress;
};

// The manual; unknown requests of the template and missing screenshots are added to `problems`.
std::string WriteHtmlManual(const Reference& reference, const ManualInputs& inputs,
                            std::vector<std::string>& problems);
