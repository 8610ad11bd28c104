// The INI reader as config.ini and profiles use it: any bytes, read as the window program loads
// its settings and as the command line applies a profile.

#include <cstdlib>

#include "app/ini_file.h"
#include "app/settings_file.h"
#include "cli/options.h"
#include "engine/format_catalogue.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/temp_folder.h"

namespace {

// The settings file the program writes, and a few hand-made files around the reader's rules and
// the migration of older files.
std::vector<std::string> Seeds() {
    TempFolder temp;
    Settings settings;
    ApplyDefaultSettings(settings, false, ScreenSize{1920, 1080}, 1700000000);
    SaveSettings(settings, temp / "config.ini");
    return {
        ReadBytes(temp / "config.ini"),
        "; profile\r\n[CLI]\r\n--JPG-QUALITY=80\r\n--width=$200\r\n--FILENAME-MASK=\"%filename%-p\"\r\n"
        "--invert=0\r\n--gamma=+Infinity\r\n",
        "loose = 1\n[General]\rCFG = 10\n\n  [Advanced]\r\n\tFilename Mask = caf\xE9 %n%  \r\n[CLI\r\n=\r\n",
        "\xEF\xBB\xBF[Adjustment]\r\nImage Gamma = NaN\r\n[adjustment]\r\nImage Gamma = 2\r\n[]\r\nx=y\r\n",
        // Files older than version 14 have their RAW load codes moved up.
        "[General]\r\nCFG = 13\r\n[Input]\r\nRAW Load As = 2147483646\r\n",
        "[General]\r\nCFG = -5\r\n[Input]\r\nRAW Load As = -1\r\n[Advanced]\r\nFilename Mask = %EXT%\r\n"};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeeds(*argc, *argv, Seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    file.Fill(Text(data, size));

    IniFile ini;
    if (!ini.OpenIni(file.Path())) {
        std::abort();
    }
    for (const char* group : {"", "CLI", "General", "general", "Output"}) {
        ini.SelectGroup(group);
        while (const std::optional<IniFile::KeyValue> entry = ini.NextIniKey()) {
            // Every key the walk meets is found by its name (no value holds a line break).
            if (ini.ReadIniText(entry->key, "\n") == "\n") {
                std::abort();
            }
            ini.ReadIniInteger(entry->key, 0);
            ini.ReadIniReal(entry->key, 0.0f);
        }
    }
    ini.CloseIni();

    Settings settings;
    LoadSettings(settings, file.Path());
    ApplyProfile(settings, file.Path());
    return 0;
}
