#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docs/generator/reference.h"

// The manual page kivota(1): a hand-written roff template (docs/manual/kivota.1) with the
// reference put in where the template asks for it.
//
// The template asks with a roff comment alone on a line, `.\" generated: NAME`, for: synopsis (the
// usage line of the program's -h text), run-control (the switches that steer a run), switches (the
// option switches of this program's formats, by group), other-format-switches, placeholders and
// input-extensions. "@PRODUCT_TITLE@", "@VERSION@", "@WEB_SITE@", "@SUPPORT_ADDRESS@" and
// "@OUTPUT_BIT_DEPTHS@" are replaced.
struct ManPageInputs {
    std::string templateText;
    std::string webSite;
    std::string supportAddress;
};

// The page; unknown requests of the template are added to `problems`.
std::string WriteManPage(const Reference& reference, const ManPageInputs& inputs,
                         std::vector<std::string>& problems);

// Text for a roff text line or macro argument: backslashes escaped, characters beyond ASCII as
// \[uXXXX]; in `code`, hyphens as \- so that what is copied from the page types as it reads.
std::string RoffText(std::string_view text, bool code);
