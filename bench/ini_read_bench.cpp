// Reading INI files of the largest accepted size (16 MiB) full of keys: a profile applied by the
// command line and a config.ini loaded by the window program. Both must stay linear in the file's
// size. Run from a Release build:
//   build/bench/kivota_bench --benchmark_filter=Ini

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/ini_file.h"
#include "app/settings_file.h"
#include "cli/options.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScratch =
    (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "kivota-bench";

// A file of kMaxFileBytes: the group line, then distinct keys ("--KEY-0000001=1") up to the limit.
// Unknown keys are the costliest: every lookup of a switch runs to the end of the schema.
const std::string& FileOfKeys(const std::string& name, const std::string& group) {
    static std::map<std::string, std::string> paths;
    std::string& path = paths[name];
    if (path.empty()) {
        fs::create_directories(kScratch);
        path = (kScratch / name).string();
        std::string content = "[" + group + "]\r\n";
        char line[64];
        for (int i = 0;; ++i) {
            const int length = std::snprintf(line, sizeof line, "--KEY-%07d=%d\r\n", i, i);
            if (content.size() + static_cast<size_t>(length) > IniFile::kMaxFileBytes) {
                break;
            }
            content.append(line, static_cast<size_t>(length));
        }
        WriteBytes(path, content);
    }
    return path;
}

void BM_IniApplyProfileOfKeys(benchmark::State& state) {
    const std::string& path = FileOfKeys("keys-profile.ini", "CLI");
    Settings settings;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ApplyProfile(settings, path));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_IniApplyProfileOfKeys)->Unit(benchmark::kMillisecond);

void BM_IniLoadSettingsOfKeys(benchmark::State& state) {
    // Every key in the group the settings look up most.
    const std::string& path = FileOfKeys("keys-config.ini", "Watermark");
    Settings settings;
    for (auto _ : state) {
        LoadSettings(settings, path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_IniLoadSettingsOfKeys)->Unit(benchmark::kMillisecond);

}  // namespace
