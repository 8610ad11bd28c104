#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/run_state.h"
#include "app/settings.h"
#include "platform/bitmap.h"

// Output names built from [Advanced] Filename Mask; the same placeholders serve watermark texts.

// What the placeholders stand for that belong to the file in hand; the run gives the others
// (%ext%, %rnd%, %n%).
struct NameValues {
    std::string_view inputPath{};  // %filename% and its variants
    int32_t bitDepth = 0;          // %bpp%
    ImageSize size{};              // %width%, %height%: the size right after the resize stage
};

// "%filename%" to "%n%", in the order they are replaced.
std::span<const std::string_view> NamePlaceholders();

// Replaces every occurrence of `placeholder` (any letter case) in `text` by its value for the
// file in hand; scanning resumes after each inserted value. An unknown placeholder changes nothing.
// Values can hold placeholders that later steps replace, so texts can grow without end: this one
// stops as soon as the result is longer than `maxBytes`, and such a result is unfinished.
std::string ExpandPlaceholder(std::string_view text, std::string_view placeholder, const RunState& run,
                              const NameValues& file, size_t maxBytes);

// The output file name: the lower-cased mask (or "%filename%.%ext%" when empty) with every
// placeholder it contains replaced in table order. None once it grows past `maxBytes`.
std::optional<std::string> ExpandFileNameMask(const ConversionSettings& settings, const RunState& run,
                                              const NameValues& file, size_t maxBytes);

// The folder output names are joined to: the output folder, then the job's sub-folder when Keep
// Subfolders is on.
std::string OutputFolderFor(const ConversionSettings& settings, const RunState& run);

// That folder followed by the expanded mask; none when the path, or a name in the part the mask
// made, is longer than the file system takes.
std::optional<std::string> BuildOutputPath(const ConversionSettings& settings, const RunState& run,
                                           const NameValues& file);

// True when `path`, which begins with `folder`, names a file inside that folder: the rest is a
// relative name without a ".." component. Sub-folders below it are fine.
bool StaysInsideFolder(std::string_view path, std::string_view folder);
