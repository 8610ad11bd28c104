/*
 * Builds output file names, and the texts of watermarks, from a mask of %…% placeholders.
 * ExpandFileNameMask lower-cases the mask and replaces each placeholder in table order through
 * ExpandPlaceholder. ExpandPlaceholder takes each value from PlaceholderValue, using the run state
 * and the file in hand. A byte budget is checked after every replacement. BuildOutputPath sets
 * that budget to the room the folder leaves under MaxPathBytes, then checks each name between
 * slashes against MaxNameBytes.
 */
#include "engine/naming.h"

#include <algorithm>
#include <cstdio>

#include "app/text.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace {

// Order matters: a value inserted by an earlier entry, such as a file name holding "%n%", is
// expanded by a later one. "%filename%" does not occur inside its bracketed variants, so it never
// eats them.
constexpr std::string_view kPlaceholders[] = {
    "%filename%", "%filename[u]%", "%filename[l]%", "%filename[t]%", "%ext%", "%ext[u]%",
    "%ext[t]%",   "%yyyy%",        "%mm%",          "%dd%",          "%hh%",  "%ii%",
    "%ss%",       "%bpp%",         "%width%",       "%height%",      "%rnd%", "%n%"};

constexpr std::string_view kDefaultMask = "%filename%.%ext%";

std::string TwoDigits(int value) {
    // "%02d" pads to at least two digits: 7 becomes "07", while 123 stays "123".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string FiveDigits(int32_t value) {
    // "%05d" turns 42 into "00042". Sixteen bytes hold any int32_t with its sign.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d", value);
    return buffer;
}

std::string PlaceholderValue(std::string_view placeholder, const RunState& run, const NameValues& file) {
    // The name is the input path's last component without its extension, computed even when the
    // placeholder does not need it. Callers pass entries of the table, so the final fall-through
    // serves "%n%".
    const std::string name = StripExtension(FileNameOf(file.inputPath));
    if (placeholder == "%filename%")
        return name;
    if (placeholder == "%filename[u]%")
        return UnicodeUpper(name);
    if (placeholder == "%filename[l]%")
        return UnicodeLower(name);
    if (placeholder == "%filename[t]%")
        return UnicodeTitle(name);
    if (placeholder == "%ext%")
        return run.outputFormat;
    if (placeholder == "%ext[u]%")
        return UnicodeUpper(run.outputFormat);
    if (placeholder == "%ext[t]%")
        return UnicodeTitle(run.outputFormat);
    // The clock is read for each date placeholder.
    if (placeholder == "%yyyy%")
        return std::to_string(CurrentLocalTime().tm_year + 1900);
    if (placeholder == "%mm%")
        return TwoDigits(CurrentLocalTime().tm_mon + 1);
    if (placeholder == "%dd%")
        return TwoDigits(CurrentLocalTime().tm_mday);
    if (placeholder == "%hh%")
        return TwoDigits(CurrentLocalTime().tm_hour);
    if (placeholder == "%ii%")
        return TwoDigits(CurrentLocalTime().tm_min);
    if (placeholder == "%ss%")
        return TwoDigits(CurrentLocalTime().tm_sec);
    if (placeholder == "%bpp%")
        return std::to_string(file.bitDepth);
    if (placeholder == "%width%")
        return std::to_string(file.size.width);
    if (placeholder == "%height%")
        return std::to_string(file.size.height);
    if (placeholder == "%rnd%")
        return FiveDigits(run.nameRandom);
    return FiveDigits(run.nameCounter);
}

// True when no name between the slashes of `path` is longer than one name may be.
bool NamesFitTheFileSystem(std::string_view path) {
    // For "ab/cde": end 2 gives "ab", start 3; end 6 gives "cde", start 7 ends the loop. min turns
    // npos into the size, so the last name is checked too. Empty names from doubled or trailing
    // slashes pass.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end - start > MaxNameBytes()) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

std::span<const std::string_view> NamePlaceholders() {
    return kPlaceholders;
}

std::string ExpandPlaceholder(std::string_view text, std::string_view placeholder, const RunState& run,
                              const NameValues& file, size_t maxBytes) {
    // Matching ignores case but the replacement uses the table's spelling; the entries differ even
    // ignoring case, so at most one matches.
    std::string_view known;
    for (std::string_view p : kPlaceholders) {
        if (EqualsIgnoreAsciiCase(p, placeholder)) {
            known = p;
        }
    }
    if (known.empty()) {
        return std::string(text);
    }
    return ReplaceIgnoreAsciiCase(text, known, PlaceholderValue(known, run, file), maxBytes);
}

std::optional<std::string> ExpandFileNameMask(const ConversionSettings& settings, const RunState& run,
                                              const NameValues& file, size_t maxBytes) {
    // Lower-casing lets the case-sensitive find below match the lower-case table; it lowers the
    // mask's literal text as well.
    std::string mask = UnicodeLower(settings.advanced.filenameMask);
    if (mask.empty()) {
        mask = kDefaultMask;
    }
    for (std::string_view placeholder : kPlaceholders) {
        if (mask.find(placeholder) != std::string::npos) {
            mask = ExpandPlaceholder(mask, placeholder, run, file, maxBytes);
            if (mask.size() > maxBytes) {
                return std::nullopt;
            }
        }
    }
    // Catches a mask that holds no placeholder yet already exceeds the budget; the check inside
    // the loop stops growth early.
    if (mask.size() > maxBytes) {
        return std::nullopt;
    }
    return mask;
}

std::string OutputFolderFor(const ConversionSettings& settings, const RunState& run) {
    // The two parts are joined with no separator added between them.
    return settings.advanced.keepSubfolders ? run.outputFolder + run.currentSubfolder : run.outputFolder;
}

std::optional<std::string> BuildOutputPath(const ConversionSettings& settings, const RunState& run,
                                           const NameValues& file) {
    const std::string folder = OutputFolderFor(settings, run);
    // Refusing a folder that fills the limit keeps the subtraction below positive. Example: with a
    // limit of 100 and a 30-byte folder, the name may take 70 bytes. Only the mask's part gets the
    // per-name check.
    if (folder.size() >= MaxPathBytes()) {
        return std::nullopt;
    }
    const std::optional<std::string> name =
        ExpandFileNameMask(settings, run, file, MaxPathBytes() - folder.size());
    if (!name || !NamesFitTheFileSystem(*name)) {
        return std::nullopt;
    }
    return folder + *name;
}

bool StaysInsideFolder(std::string_view path, std::string_view folder) {
    if (!path.starts_with(folder)) {
        return false;
    }
    const std::string_view name = path.substr(folder.size());
    // With folder "/out/", "/out/a/b.png" leaves "a/b.png" and passes; with folder "/out",
    // "/out/x" leaves "/x" and is refused here.
    if (name.starts_with('/')) {
        return false;
    }
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        // Only a component exactly ".." fails; "..." or "a..b" pass.
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}
