// The switch loop: any argument vector (parameters separated by NUL bytes) applied to the
// command-line defaults, as RunCommandLine does before a console run.

#include "app/process.h"
#include "app/text_table.h"
#include "cli/command_line.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// pop_back drops the NUL after the last parameter, so Split on the result gives back the same
// list.
std::string Joined(const std::vector<std::string>& parameters) {
    std::string bytes;
    for (const std::string& p : parameters) {
        bytes += p;
        bytes += '\0';
    }
    bytes.pop_back();
    return bytes;
}

std::vector<std::string> Seeds() {
    return {
        Joined({"-i", "photo.nef", "-o", "/tmp/out", "--jpg-quality=95"}),
        Joined({"-q", "-d", "--input=\"my", "photo.nef\"", "--wm-text=\"%width%", "x", "%height%\"", "-p"}),
        Joined({"--width=$200", "--height=%101", "--gamma=2,2", "--brightness=-150", "--raw-load-as=48hs",
                "--wm-text-position=bottomright", "--bmp-compression=zip", "--invert", "-c", "bmp"}),
        Joined({"--profile=/dev/null", "--filename-mask=../%filename%.%ext%", "--no-subfolders", "-i"}),
        Joined({"--wm-text=", "-o", "-q", "--ROTATION=90", "--file-timestamp=custom"})};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteSeeds(*argc, *argv, Seeds());
    // The text table is loaded once here, before any run applies switches.
    LoadTextTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Allocated once and never freed, so the records outlive every run; each run resets the run
    // state and reapplies the command-line defaults before its switches are applied.
    static ProcessRecords* const process = new ProcessRecords;
    const std::vector<std::string> parameters = Split(Text(data, size), '\0');
    ResetRunState(process->run);
    ApplyDefaultSettings(process->settings, true);
    // Its result is not used; the call is made for the input checking it runs.
    NamesAnInput(parameters);
    ApplySwitches(*process, parameters);
    return 0;
}
