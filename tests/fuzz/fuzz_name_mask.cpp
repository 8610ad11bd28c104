// Output names: a mask and an input name (separated by a NUL byte) expanded as a conversion
// names its output, and the check that keeps the name inside the output folder.

#include <cstdlib>

#include "app/text.h"
#include "engine/naming.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> Seeds() {
    return {"%filename%.%ext%\0/in/IMG_0042.CR2"s,
            "%FILENAME[U]%_%EXT[T]%_%n%_%rnd%\0/in/\xC3\xA9t\xC3\xA9.nef"s,
            "../%filename[l]%/%yyyy%-%mm%-%dd% %hh%%ii%%ss%\0/in/day%n%.cr2"s,
            "%filename[t]%%width%x%height%@%bpp%\0/in/AB\xC0\x80"
            "CD.nef"s};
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

    const std::string path = BuildOutputPath(settings, run, {inputPath, 24, {800, 600}});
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
