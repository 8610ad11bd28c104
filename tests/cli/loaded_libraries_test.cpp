// Which of its heavy libraries the program loads: FreeImage (and its twenty libraries) only when an
// image needs it, the decoders (LibRaw, TurboJPEG) only when a file is decoded. Told by the dynamic
// loader itself (LD_DEBUG=files lists every object it loads on standard error).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files.h"
#include "tests/support/dng_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

struct ProgramRun {
    const char* name;
    std::vector<std::string> arguments;  // "{dir}" stands for the scratch folder, ending in "/"
    bool loadsDecoders;
    bool loadsFreeImage;
};

std::ostream& operator<<(std::ostream& out, const ProgramRun& run) {
    return out << run.name;
}

class LoadedLibrariesTest : public testing::TestWithParam<ProgramRun> {};

TEST_P(LoadedLibrariesTest, LoadsOnlyWhatTheRunNeeds) {
    const ProgramRun& run = GetParam();
    TempFolder dir;
    DngOptions options;
    options.preview = DngPreview{40, 30, {200, 100, 50}};
    ASSERT_TRUE(WriteDng(dir / "photo.dng", options));
    mkdir((dir / "out").c_str(), 0755);
    mkdir((dir / "run").c_str(), 0700);
    std::vector<std::string> arguments;
    for (std::string argument : run.arguments) {
        if (const size_t at = argument.find("{dir}"); at != std::string::npos) {
            argument.replace(at, 5, dir.path());
        }
        arguments.push_back(argument);
    }
    const ProgramResult result =
        RunProgram(KIVOTA_BINARY, arguments, {{"XDG_RUNTIME_DIR=" + dir / "run", "LD_DEBUG=files"}});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_NE(result.err.find("libkivota_core"), std::string::npos) << "no loader output";
    EXPECT_EQ(result.err.find("libraw") != std::string::npos, run.loadsDecoders);
    EXPECT_EQ(result.err.find("libfreeimage") != std::string::npos, run.loadsFreeImage);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LoadedLibrariesTest,
    testing::Values(
        ProgramRun{"Version", {"-v"}, false, false}, ProgramRun{"Help", {"-h"}, false, false},
        ProgramRun{"MissingInput", {"-q", "-i", "{dir}missing.nef"}, false, false},
        ProgramRun{"BadDepth", {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=7"}, false, false},
        ProgramRun{"Preview", {"-q", "-i", "{dir}photo.dng", "-o", "{dir}out"}, true, false},
        ProgramRun{
            "Display", {"-q", "-i", "{dir}photo.dng", "-o", "{dir}out", "--raw-load-as=24"}, true, false},
        ProgramRun{
            "FullNarrowed",
            {"-q", "-i", "{dir}photo.dng", "-o", "{dir}out", "--raw-load-as=48", "--raw-tone-mapping=none"},
            true,
            false},
        ProgramRun{
            "Flipped", {"-q", "-i", "{dir}photo.dng", "-o", "{dir}out", "--flip-vertical"}, true, true},
        ProgramRun{
            "ToneMapped", {"-q", "-i", "{dir}photo.dng", "-o", "{dir}out", "--raw-load-as=48"}, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// Without its decoder module the program still converts, through FreeImage's own loaders, and
// writes the same file. The program and its core are copied where the module is not.
TEST(MissingDecoderModuleTest, ConvertsThroughFreeImage) {
    TempFolder dir;
    const std::filesystem::path program(KIVOTA_BINARY);
    std::filesystem::copy_file(program, dir / "kivota");
    std::filesystem::copy_file(program.parent_path() / "libkivota_core.so", dir / "libkivota_core.so");
    DngOptions options;
    options.preview = DngPreview{40, 30, {200, 100, 50}};
    ASSERT_TRUE(WriteDng(dir / "photo.dng", options));
    mkdir((dir / "run").c_str(), 0700);
    mkdir((dir / "alone").c_str(), 0755);
    mkdir((dir / "usual").c_str(), 0755);
    const std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + dir / "run",
                                                  "LD_LIBRARY_PATH=" + dir.path(), "LD_DEBUG=files"};

    const ProgramResult alone =
        RunProgram(dir / "kivota", {"-q", "-i", dir / "photo.dng", "-o", dir / "alone"}, {environment});
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err.find("libraw_r"), std::string::npos);
    EXPECT_NE(alone.err.find("libfreeimage"), std::string::npos);
    RunProgram(KIVOTA_BINARY, {"-q", "-i", dir / "photo.dng", "-o", dir / "usual"},
               {{"XDG_RUNTIME_DIR=" + dir / "run"}});
    const std::string written = ReadBytes(dir / "alone/photo.bmp");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, ReadBytes(dir / "usual/photo.bmp"));
}

}  // namespace
