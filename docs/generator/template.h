#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "docs/generator/reference.h"

// A hand-written documentation template with the reference put in. A line holding the marker's
// start, a part's name and the marker's end ("<!-- generated: help -->") is replaced by that
// part; "@NAME@" words elsewhere are replaced by their text.
struct TemplateMarker {
    std::string_view start;  // "<!-- generated: "
    std::string_view end;    // " -->"; empty when the name runs to the end of the line
    std::string_view what;   // "manual template", for the problems
};
using TemplateParts = std::map<std::string, std::function<std::string(const Reference&)>, std::less<>>;
using TemplateWords = std::map<std::string, std::string, std::less<>>;

// The filled template; unknown parts and words are added to `problems`.
std::string FillTemplate(std::string_view text, const TemplateMarker& marker, const Reference& reference,
                         const TemplateParts& parts, const TemplateWords& words,
                         std::vector<std::string>& problems);
