#include "cli/console_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/text_table.h"
#include "engine/decoders.h"
#include "tests/support/dng_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Memory that runs out while a file is converted fails that file: the run ends with its usual
// lines and the process goes on.
TEST(ConsoleRunTest, RunningOutOfMemoryFailsTheFile) {
    if (!AddressSpaceCanBeLimited()) {
        GTEST_SKIP() << "AddressSanitizer takes more address space than any limit";
    }
    TempFolder dir;
    // The memory is to run out in the naming: the decoder module is loaded before the limit, and a
    // preview spares the load LibRaw's development, whose OpenMP worker threads end the whole
    // process when their memory runs out.
    ASSERT_TRUE(LoadDecoderModule());
    DngOptions withPreview;
    withPreview.preview = DngPreview{8, 6, {200, 100, 50}};
    WriteDng(dir / "photo.dng", withPreview);
    ProcessRecords process;
    ResetRunState(process.run);
    ApplyDefaultSettings(process.settings, true);
    LoadTextTable();
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    process.run.commandLineInput = true;
    process.run.inputPath = dir / "photo.dng";
    process.run.outputFolder = dir.path();
    // Lowering a mask of 64 MiB, as naming the output does, takes more than the copy may have.
    process.settings.conversion.advanced.filenameMask = std::string(64 << 20, 'M');
    const ProgramResult copy = RunInLimitedCopy(
        [&] {
            RunConsoleBatch(process, catalogue, false);
            return 0;
        },
        32 << 20);
    EXPECT_EQ(copy.exitCode, 0);
    EXPECT_EQ(SplitLines(copy.out),
              (Lines{"Preparing...", "Importing...", "Import complete, new files added: 1", "Converting...",
                     "Conversion stopped"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
