/*
 * Runs the icon generator program twice into separate folders and checks that each listed size
 * comes out as a square PNG with alpha, byte-identical between the two runs and identical to the
 * icon files kept in KIVOTA_ICON_FOLDER. A second test checks that a run that cannot write leaves
 * nothing behind.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

std::string IconFile(const std::string& folder, int pixels) {
    return folder + "/kivota_" + std::to_string(pixels) + ".png";
}

TEST(ApplicationIconGenerator, DrawsEverySizeAndTheSameBytesEveryRun) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "first");
    std::filesystem::create_directories(folder / "second");
    ASSERT_EQ(RunProgram(KIVOTA_MAKE_APPLICATION_ICON, {folder / "first"}).exitCode, 0);
    ASSERT_EQ(RunProgram(KIVOTA_MAKE_APPLICATION_ICON, {folder / "second"}).exitCode, 0);
    for (int pixels : kSizes) {
        const std::string first = ReadBytes(IconFile(folder / "first", pixels));
        const QImage picture = QImage::fromData(QByteArray::fromStdString(first), "PNG");
        EXPECT_EQ(picture.size(), QSize(pixels, pixels)) << pixels;
        EXPECT_TRUE(picture.hasAlphaChannel()) << pixels;
        // Byte equality across two fresh runs shows that the output does not depend on time or any
        // other per-run state.
        EXPECT_TRUE(first == ReadBytes(IconFile(folder / "second", pixels))) << pixels;
        EXPECT_TRUE(first == ReadBytes(IconFile(KIVOTA_ICON_FOLDER, pixels)))
            << pixels << ": the built icon is out of date";
    }
}

TEST(ApplicationIconGenerator, FailsWithoutLeavingPartsWhenTheFolderCannotBeWritten) {
    TempFolder folder;
    // The "missing" subfolder is never created, so the generator cannot write there; it must exit
    // with code 1, write an error message and leave the temp folder empty.
    const ProgramResult result = RunProgram(KIVOTA_MAKE_APPLICATION_ICON, {folder / "missing"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.err.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
