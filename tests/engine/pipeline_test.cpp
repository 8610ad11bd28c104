/*
 * Runs ConvertFile end to end on small DNG files written into a scratch folder, then checks both
 * the FileResult and the bytes on disk. The ConvertFileTest constructor applies the default
 * settings, builds the format catalogue and points the run at the scratch folder. Each Convert
 * call restarts the run's encoding, so a test may change settings between calls. Leftovers returns
 * every name in the folder that a test did not expect, which catches temporary files or partial
 * outputs left behind by a failure. Derived fixtures repeat the checks over both BMP writers, over
 * masks that try to leave the output folder, and over every combination of load mode, output depth
 * and stage family.
 */
#include "engine/pipeline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <tuple>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "engine/naming.h"
#include "engine/stage_watermark.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/conversion_run.h"
#include "tests/support/dng_writer.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

// A conversion of one file into the scratch folder, with the command line's defaults.
class ConvertFileTest : public testing::Test {
  protected:
    // The constructor runs before any derived fixture's SetUp. ExistingOutputTest can therefore
    // change output settings on top of these defaults.
    ConvertFileTest() {
        ApplyDefaultSettings(all, true, std::nullopt, 0);
        catalogue.BuildFormatCatalogue();
        run = RunWritingTo(temp.path());
    }

    // A 64 x 48 DNG with a 40 x 30 preview.
    std::string Dng(std::string_view name = "photo.dng") {
        // The preview is filled with one colour, so any sampled pixel of a converted preview
        // should come back close to red 200.
        DngOptions options;
        options.preview = DngPreview{40, 30, {200, 100, 50}};
        WriteDng(temp / name, options);
        return temp / name;
    }

    // Each call overwrites result, so tests that convert twice only see the second call's outcome.
    // The font stays null unless a stage that needs it has loaded one.
    bool Convert(const std::string& input) {
        StartRunEncoding(settings, run);
        result = ConvertFile(input, {settings, run, catalogue, font.get()});
        return result.converted;
    }

    // Names in the scratch folder other than the given ones: no temporary file may stay behind.
    std::vector<std::string> Leftovers(std::initializer_list<std::string_view> expected) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                names.push_back(name);
            }
        }
        return names;
    }

    TempFolder temp;
    Settings all;
    // This reference is bound to all.conversion. It works because all is declared, and therefore
    // constructed, before it.
    ConversionSettings& settings = all.conversion;
    RunState run;
    FormatCatalogue catalogue;
    std::unique_ptr<CanvasFont> font;
    FileResult result;
};

// With the defaults, the 40 x 30 embedded preview is loaded rather than the 64 x 48 raw data, as
// the recorded size shows.
TEST_F(ConvertFileTest, ConvertsWithEveryStageOff) {
    ASSERT_TRUE(Convert(Dng()));
    EXPECT_EQ(result.failure, FileFailure::None);
    EXPECT_EQ(result.outputPath, temp / "photo.bmp");
    EXPECT_EQ(result.sourceBitDepth, 24);
    EXPECT_EQ(result.resized.width, 40);
    EXPECT_EQ(result.resized.height, 30);
    // Bitmap owns the FreeImage handle and tests false when the load failed, so the ASSERT catches
    // an output that FreeImage cannot read.
    const Bitmap written(FreeImage_Load(FIF_BMP, result.outputPath.c_str(), 0));
    ASSERT_TRUE(written);
    EXPECT_EQ(BitsPerPixel(written), 24);
    EXPECT_NEAR(PixelAt(written, 20, 15).red, 200, 6);
    EXPECT_EQ(Leftovers({"photo.dng", "photo.bmp"}), std::vector<std::string>{});
}

TEST_F(ConvertFileTest, RecordsTheSizeAfterResizing) {
    settings.transform.doImageResize = 1;
    settings.transform.imageWidth = 20;
    settings.transform.imageHeight = 10;
    ASSERT_TRUE(Convert(Dng()));
    EXPECT_EQ(result.resized.width, 20);
    EXPECT_EQ(result.resized.height, 10);
}

// A missing file carries the system's ENOENT. An empty file opens, so no system error is recorded,
// and no bit depth or output path is set. The output depth still reports the run's value.
TEST_F(ConvertFileTest, MissingOrEmptyInputWritesNothing) {
    EXPECT_FALSE(Convert(temp / "missing.nef"));
    EXPECT_EQ(result.failure, FileFailure::UnreadableInput);
    EXPECT_EQ(result.systemError, ENOENT);
    WriteBytes(temp / "empty.nef", "");
    EXPECT_FALSE(Convert(temp / "empty.nef"));
    // It opens; it is just no image.
    EXPECT_EQ(result.failure, FileFailure::UnreadableInput);
    EXPECT_EQ(result.systemError, 0);
    EXPECT_EQ(result.sourceBitDepth, 0);
    EXPECT_EQ(result.outputPath, "");
    EXPECT_EQ(result.outputBitDepth, run.outputBitDepth);
    EXPECT_EQ(Leftovers({"empty.nef"}), std::vector<std::string>{});
}

// The output path is reported even though the folder to write it in does not exist.
TEST_F(ConvertFileTest, MissingOutputFolderFails) {
    run.outputFolder = temp / "nowhere/";
    EXPECT_FALSE(Convert(Dng()));
    EXPECT_EQ(result.outputPath, temp / "nowhere/photo.bmp");
    EXPECT_EQ(result.failure, FileFailure::OutputNotWritten);
    EXPECT_EQ(result.systemError, ENOENT);
}

// A folder with the output's name makes writing fail with EISDIR; the folder is neither replaced
// nor removed.
TEST_F(ConvertFileTest, AFolderInTheOutputsPlaceFailsWithTheSystemsReason) {
    std::filesystem::create_directory(temp / "photo.bmp");
    EXPECT_FALSE(Convert(Dng()));
    EXPECT_EQ(result.failure, FileFailure::OutputNotWritten);
    EXPECT_EQ(result.systemError, EISDIR);
    EXPECT_TRUE(IsFolder(temp / "photo.bmp"));
    EXPECT_EQ(Leftovers({"photo.dng", "photo.bmp"}), std::vector<std::string>{});
}

// The mask names the input file itself, so the conversion is refused before anything is written,
// and the input's bytes stay the same.
TEST_F(ConvertFileTest, NeverOverwritesItsOwnInput) {
    const std::string input = Dng("photo.dng");
    const std::string before = ReadBytes(input);
    settings.advanced.filenameMask = "%filename%.dng";
    EXPECT_FALSE(Convert(input));
    EXPECT_EQ(result.failure, FileFailure::OutputIsInput);
    EXPECT_EQ(ReadBytes(input), before);
    EXPECT_EQ(Leftovers({"photo.dng"}), std::vector<std::string>{});
}

// The 2000 x 24 decode is scaled to a width of 1 with its proportions kept, which leaves 24 / 2000
// of a row.
TEST_F(ConvertFileTest, AFailingStageKeepsAnExistingOutput) {
    WriteBytes(temp / "photo.bmp", "an older conversion");
    // 64 x 48 to a width of 1 with the proportions kept gives a height of 0: no image.
    settings.transform.doImageResize = 1;
    settings.transform.imageWidth = 1;
    settings.transform.imageHeight = 1;
    settings.transform.keepAspectRatio = 1;
    settings.input.rawLoadAs = kRawLoadRgb24;
    DngOptions wide;
    wide.width = 2000;
    wide.height = 24;
    WriteDng(temp / "photo.dng", wide);
    EXPECT_FALSE(Convert(temp / "photo.dng"));
    EXPECT_EQ(result.failure, FileFailure::ImageLost);
    // The earlier output keeps its bytes, and no other name appears in the folder.
    EXPECT_EQ(ReadBytes(temp / "photo.bmp"), "an older conversion");
    EXPECT_EQ(Leftovers({"photo.dng", "photo.bmp"}), std::vector<std::string>{});
}

TEST_F(ConvertFileTest, OverwritesAnExistingOutput) {
    WriteBytes(temp / "photo.bmp", "an older conversion");
    ASSERT_TRUE(Convert(Dng()));
    EXPECT_NE(ReadBytes(temp / "photo.bmp"), "an older conversion");
}

// Both writers (the library's and the exact-palette one) keep an existing output's protection.
class ExistingOutputTest : public ConvertFileTest, public testing::WithParamInterface<int> {
  protected:
    // Color table 0 and 1 with an 8-bit depth choose between the two writers named above.
    void SetUp() override {
        settings.output.bmpColorTable = GetParam();
        settings.output.bmpBpp = 8;
    }
};

TEST_P(ExistingOutputTest, ReplacedOutputKeepsItsPermissions) {
    WriteBytes(temp / "photo.bmp", "an older conversion");
    // The output is given mode 0640 first. Afterwards the replaced file must still have exactly
    // 0640 rather than the mode a newly created file would get.
    ASSERT_EQ(chmod((temp / "photo.bmp").c_str(), 0640), 0);
    ASSERT_TRUE(Convert(Dng()));
    struct stat info {};
    ASSERT_EQ(stat((temp / "photo.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_NE(ReadBytes(temp / "photo.bmp"), "an older conversion");
}

TEST_P(ExistingOutputTest, WriteProtectedOutputStays) {
    // A file mode of 0444 does not stop a privileged process, so the check runs as an ordinary
    // user. The lambda passes only if the conversion fails, the protected file keeps its bytes,
    // and the folder still holds just that one file.
    const std::string folder = OrdinaryUserFolder(temp);
    const std::string input = Dng();
    run.outputFolder = folder;
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        WriteBytes(folder + "photo.bmp", "protected");
        return chmod((folder + "photo.bmp").c_str(), 0444) == 0 && !Convert(input) &&
               ReadBytes(folder + "photo.bmp") == "protected" &&
               std::distance(std::filesystem::directory_iterator(folder), {}) == 1;
    }));
}

INSTANTIATE_TEST_SUITE_P(Writers, ExistingOutputTest, testing::Values(0, 1));

// Names up to the file system's 255 bytes convert.
TEST_F(ConvertFileTest, LongestNamesConvert) {
    // 249 and 255 bytes: the n's plus the 4 bytes of ".bmp".
    for (size_t length : {249u, 255u}) {
        settings.advanced.filenameMask = std::string(length - 4, 'n') + ".%ext%";
        ASSERT_TRUE(Convert(Dng())) << length;
        EXPECT_EQ(FileNameOf(result.outputPath).size(), length);
        EXPECT_GT(FileSize(result.outputPath), 0);
    }
}

// A name made of placeholders multiplies at each step of the expansion; once it is longer than
// a name may be, the file fails without the rest of the expansion.
TEST_F(ConvertFileTest, NameLongerThanTheFileSystemTakesFails) {
    // Eighteen placeholders here, plus the one added below, make the same 251-byte name as in the
    // naming tests.
    std::string name;
    for (const char* placeholder : {"%filename[u]%", "%filename[l]%", "%filename[t]%"}) {
        for (int i = 0; i < 6; ++i) {
            name += placeholder;
        }
    }
    const std::string input = Dng(name + "%filename[t]%.dng");
    // The masks are the default mask, a mask one byte too long by itself, and a long literal
    // prefix followed by %filename%. Each must fail as NameTooLong with no path set.
    for (const std::string& mask : {std::string(), std::string(MaxNameBytes() - 3, 'n') + ".%ext%",
                                    std::string(20000, 'x') + "%filename%"}) {
        settings.advanced.filenameMask = mask;
        EXPECT_FALSE(Convert(input));
        EXPECT_EQ(result.failure, FileFailure::NameTooLong);
        EXPECT_EQ(result.outputPath, "");
    }
    EXPECT_EQ(Leftovers({FileNameOf(input)}), std::vector<std::string>{});
}

// Memory that runs out on the way fails the file with that reason, here in a copy of the test
// whose address space cannot take the lowered copy of a 64 MiB mask.
TEST_F(ConvertFileTest, RunningOutOfMemoryFailsTheFile) {
    // Under AddressSanitizer, an address-space limit would stop the process itself, so the test is
    // skipped.
    if (!AddressSpaceCanBeLimited()) {
        GTEST_SKIP() << "AddressSanitizer takes more address space than any limit";
    }
    const std::string input = Dng();
    // A 64 MiB mask run in a copy limited to 32 MiB. The copy's exit code carries the FileFailure
    // value, because the result cannot be read across processes.
    settings.advanced.filenameMask = std::string(64 << 20, 'M');
    const ProgramResult copy = RunInLimitedCopy(
        [&] {
            Convert(input);
            return static_cast<int>(result.failure);
        },
        32 << 20);
    EXPECT_EQ(copy.exitCode, static_cast<int>(FileFailure::OutOfMemory));
    EXPECT_EQ(Leftovers({"photo.dng"}), std::vector<std::string>{});
}

// In a BMP, byte 10 is the low byte of the offset to the pixels: 14 bytes of file header plus 40
// of info header is 54, and one 4-byte palette entry makes 58. Byte 28 is the bits per pixel.
TEST_F(ConvertFileTest, ExactPaletteGoesThroughItsOwnWriter) {
    settings.output.bmpColorTable = kColorTableExact;
    settings.output.bmpBpp = 8;
    ASSERT_TRUE(Convert(Dng()));
    const std::string bytes = ReadBytes(result.outputPath);
    // One colour: a one-entry table and the pixels right after it.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 54 + 4);
    // With automatic depth a 24-bit load stays 24 bits and the library writes it.
    settings.output.bmpBpp = 0;
    ASSERT_TRUE(Convert(Dng()));
    EXPECT_EQ(static_cast<unsigned char>(ReadBytes(result.outputPath)[28]), 24);
}

// A mask from a profile or the command line cannot reach outside the output folder, whether the
// image goes to the file as it was decoded or through a stage and the library's save.
class MaskLeavingTheFolderTest : public ConvertFileTest, public testing::WithParamInterface<const char*> {};

// Each mask is tried both with the image written as decoded and with a flip stage in between.
// Neither may touch the file outside the folder, leave a name in the scratch folder, or put a file
// into out/sub.
TEST_P(MaskLeavingTheFolderTest, FailsAndWritesNothing) {
    ASSERT_TRUE(CreateFolder(temp / "out"));
    ASSERT_TRUE(CreateFolder(temp / "out/sub"));
    WriteBytes(temp / "victim.txt", "a user's file");
    run.outputFolder = temp / "out/";
    settings.advanced.filenameMask = GetParam();
    for (const bool flipped : {false, true}) {
        settings.transform.doImageFlipVertical = flipped;
        EXPECT_FALSE(Convert(Dng())) << (flipped ? "flipped" : "as decoded");
        EXPECT_EQ(ReadBytes(temp / "victim.txt"), "a user's file");
        EXPECT_EQ(Leftovers({"photo.dng", "victim.txt", "out"}), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::is_empty(temp / "out/sub"));
    }
}

// These masks reach out through a ".." component, through ".." after a real subfolder, as a bare
// "..", or through an absolute path.
INSTANTIATE_TEST_SUITE_P(Masks, MaskLeavingTheFolderTest,
                         testing::Values("../victim.txt", "sub/../../victim.txt", "../%filename%.%ext%", "..",
                                         "/tmp/%filename%.%ext%"));

// "..photo" and "...bmp" contain dots but are ordinary names, not parent components, so the file
// lands in out/sub.
TEST_F(ConvertFileTest, MaskMayNameASubfolderOfTheOutputFolder) {
    ASSERT_TRUE(CreateFolder(temp / "out"));
    ASSERT_TRUE(CreateFolder(temp / "out/sub"));
    run.outputFolder = temp / "out/";
    settings.advanced.filenameMask = "sub/..%filename%...%ext%";
    ASSERT_TRUE(Convert(Dng()));
    EXPECT_EQ(result.outputPath, temp / "out/sub/..photo...bmp");
    EXPECT_GT(FileSize(result.outputPath), 0);
}

// Every load mode, output depth and family of stages together.
enum class Stages { None, Geometry, Colour, FrameAndWatermark, All };

class StageCombinationTest : public ConvertFileTest,
                             public testing::WithParamInterface<std::tuple<int, int, Stages>> {
  protected:
    // A fatal ASSERT inside this helper ends only the helper. The failure is still recorded, but
    // the test body goes on to Convert.
    void TurnOn(Stages stages) {
        ConversionSettings& s = settings;
        if (stages == Stages::Geometry || stages == Stages::All) {
            s.transform.doImageRotation = 1;
            s.transform.imageRotation = 90;
            s.transform.doImageResize = 1;
            // Both sides at 50 percent halve the image after it is rotated by 90 degrees.
            s.transform.imageWidth = s.transform.imageHeight = 50;
            s.transform.imageWidthUnit = s.transform.imageHeightUnit = kUnitPercent;
            s.transform.doImageFlipHorizontal = 1;
        }
        if (stages == Stages::Colour || stages == Stages::All) {
            s.adjustment.doImageColorCorrection = 1;
            s.adjustment.imageBrightness = 10;
            s.adjustment.imageGamma = 1.2f;
            s.adjustment.doImageGreyscale = 1;
            s.adjustment.doImageThreshold = 1;
            s.adjustment.imageThreshold = 100;
        }
        if (stages == Stages::FrameAndWatermark || stages == Stages::All) {
            s.frame.doFrame = kFrameSolid;
            s.frame.solidLeft = s.frame.solidTop = 3;
            s.watermark.doWatermark = kWatermarkText;
            // The watermark text uses placeholders, so the watermark stage also goes through mask
            // expansion.
            s.watermark.text = "%width%x%height%%eol%%filename%";
            s.watermark.textBoundary = kBoundaryFrame;
            font = LoadWatermarkFont(s);
            ASSERT_TRUE(font);
        }
    }
};

// Worked example: loadAs 3 decodes 64 x 48. Rotating by 90 degrees gives 48 x 64, and halving
// gives 24 x 32, which matches height / 2 and width / 2.
TEST_P(StageCombinationTest, ConvertsToTheExpectedDepthAndSize) {
    const auto [loadAs, bmpBpp, stages] = GetParam();
    settings.input.rawLoadAs = loadAs;
    settings.output.bmpBpp = bmpBpp;
    TurnOn(stages);
    ASSERT_TRUE(Convert(Dng()));
    // The preview (0) is 40 x 30; the display decode 64 x 48; half size 32 x 24.
    const int width = loadAs == 0 ? 40 : loadAs == 4 ? 32 : 64;
    const int height = loadAs == 0 ? 30 : loadAs == 4 ? 24 : 48;
    const bool geometry = stages == Stages::Geometry || stages == Stages::All;
    const int expectedWidth = geometry ? height / 2 : width;
    const int expectedHeight = geometry ? width / 2 : height;
    // Automatic depth follows the load: 24 stays 24, 48 becomes the largest bmp depth.
    const int expectedBits = bmpBpp != 0 ? bmpBpp : (loadAs >= 4 ? 32 : 24);
    EXPECT_EQ(result.resized.width, expectedWidth);
    EXPECT_EQ(result.resized.height, expectedHeight);
    const std::string bytes = ReadBytes(result.outputPath);
    ASSERT_GE(bytes.size(), 54u);
    // Bytes 28, 18 and 22 of a BMP are the low bytes of the bit count, width and height. Every
    // value expected here is below 256, so one byte is enough to compare.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), expectedBits);
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]), expectedWidth);
    EXPECT_EQ(static_cast<unsigned char>(bytes[22]), expectedHeight);
}

// 4 load modes × 6 depths × 5 stage families give 120 cases.
INSTANTIATE_TEST_SUITE_P(Combinations, StageCombinationTest,
                         testing::Combine(testing::Values(0, 3, 4, 5), testing::Values(0, 1, 8, 16, 24, 32),
                                          testing::Values(Stages::None, Stages::Geometry, Stages::Colour,
                                                          Stages::FrameAndWatermark, Stages::All)));

}  // namespace
