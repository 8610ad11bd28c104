// Output names: a mask and an input name (separated by a NUL byte) expanded as a conversion
// names its output, and the check that keeps the name inside the output folder; the mask also
// expanded as a watermark text.

#include <algorithm>
#include <cstdlib>

#include "app/text.h"
#include "engine/naming.h"
#include "engine/stage_watermark.h"
#include "platform/paths.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> Seeds() {
    return {
        "%filename%.%ext%\0/in/IMG_0042.CR2"s, "%FILENAME[U]%_%EXT[T]%_%n%_%rnd%\0/in/\xC3\xA9t\xC3\xA9.nef"s,
        "../%filename[l]%/%yyyy%-%mm%-%dd% %hh%%ii%%ss%\0/in/day%n%.cr2"s,
        "%filename[t]%%width%x%height%@%bpp%\0/in/AB\xC0\x80"
        "CD.nef"s,
        // Each step of the expansion multiplies a name made of placeholders.
        "%filename%-%filename%\0/in/%filename[u]%%filename[u]%%filename[l]%%filename[l]%%filename[t]%%filename[t]%.dng"s};
}

bool HasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = Text(data, size);
    const size_t nul = input.find('\0');
    ConversionSettings settings;
    settings.advanced.filenameMask = std::string(input.substr(0, nul));
    settings.advanced.keepSubfolders = 1;
    RunState run;
    const std::string inputPath =
        nul == std::string_view::npos ? "/in/x.nef" : std::string(input.substr(nul + 1));
    run.outputFolder = "/out/";
    run.currentSubfolder = "sub/";
    run.outputFormat = "bmp";
    run.nameRandom = 42;
    run.nameCounter = 7;

    const NameValues file{inputPath, 24, {800, 600}};
    // The same text as a watermark ends at its limit.
    settings.watermark.text = settings.advanced.filenameMask;
    if (ExpandWatermarkText(settings, run, file).size() > kMaxWatermarkTextBytes) {
        std::abort();
    }
    const std::optional<std::string> built = BuildOutputPath(settings, run, file);
    if (!built) {
        return 0;
    }
    const std::string& path = *built;
    // No name is longer than the file system takes.
    if (path.size() > MaxPathBytes()) {
        std::abort();
    }
    for (size_t start = 0, end; start < path.size(); start = end + 1) {
        end = std::min(path.find('/', start), path.size());
        if (end - start > MaxNameBytes()) {
            std::abort();
        }
    }
    // Case mapping never makes a NUL that neither the mask nor the input name had.
    if (!HasNul(settings.advanced.filenameMask) && !HasNul(inputPath) && HasNul(path)) {
        std::abort();
    }
    // A name accepted as inside the folder has no way out of it.
    if (StaysInsideFolder(path, OutputFolderFor(settings, run))) {
        const std::string name = path.substr(OutputFolderFor(settings, run).size());
        if (name.starts_with('/') || name == ".." || name.starts_with("../") || name.ends_with("/..") ||
            name.find("/../") != std::string::npos) {
            std::abort();
        }
    }
    const std::string upper = UnicodeUpper(inputPath);
    const std::string title = UnicodeTitle(settings.advanced.filenameMask);
    if ((!HasNul(inputPath) && HasNul(upper)) || (!HasNul(settings.advanced.filenameMask) && HasNul(title))) {
        std::abort();
    }
    Utf16Units(path);
    return 0;
}
