// Golden command-line tests: each case is a command line run against fixture files made here,
// the exact lines it must print, and facts about the files it must (or must not) write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/maker.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/dng_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

using Lines = std::vector<std::string>;

// What a BMP file's headers say.
struct BmpFacts {
    // Fields are declared in the order ReadBmpFacts passes its values to brace initialization, so
    // moving one silently swaps what two checks compare.
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    // Compression code from the BMP info header: 0 for uncompressed rows, 1 for 8-bit run-length
    // encoding, 3 for bit-field masks, as the cases below expect.
    int compression = 0;
    // Palette entry count from the header; 0 means the header names no count.
    int coloursUsed = 0;
    // Byte offset of the pixel data from the start of the file, which is past any palette.
    int pixelOffset = 0;
    int fileSize = 0;
    // Length of the pixel data as the header states it; ReadBmpFacts reads it for every file, but
    // only compressed files are required to fill it in.
    int imageSize = 0;
};

// Reads a little-endian integer of `size` bytes starting at `at`. The loop starts at the
// highest-addressed byte, so each step shifts the value up one byte and adds the next lower one.
// For the bytes 18 00 at offset 28: i = 1 gives 0, then i = 0 gives 0 * 256 + 0x18 = 24. The
// caller must keep at + size within the string; ReadBmpFacts does this by requiring 54 bytes and
// reading no further than byte 49.
int Little(const std::string& bytes, size_t at, int size) {
    int value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// Yields nothing unless the file holds at least the 14-byte file header plus the 40-byte info
// header, which is 54 bytes, and starts with "BM". The caller treats nothing as a failed
// assertion.
std::optional<BmpFacts> ReadBmpFacts(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") {
        return std::nullopt;
    }
    // Offsets follow the BMP header layout: 28 bit count, 18 width, 22 height, 30 compression, 46
    // colours used, 10 pixel offset, 2 file size, 34 image size. Each is read at the width of that
    // header field.
    return BmpFacts{Little(bytes, 28, 2), Little(bytes, 18, 4), Little(bytes, 22, 4), Little(bytes, 30, 4),
                    Little(bytes, 46, 4), Little(bytes, 10, 4), Little(bytes, 2, 4),  Little(bytes, 34, 4)};
}

// Expectations about one file a case should or should not write. Cases fill it by position, such
// as {"photo.bmp", true, 24, 40, 30, 0, -1, check}, so the field order is part of every case
// below.
struct OutputFile {
    std::string name;  // below the case's folder
    // False asserts that the path does not exist, and then skips every other check.
    bool exists = true;
    // A non-zero value also turns on the width and height checks, so a case cannot check size
    // alone.
    int bitsPerPixel = 0;  // 0: not checked
    int width = 0;
    int height = 0;
    // -1 skips the check, because 0 is itself a real code.
    int compression = -1;
    // -1 skips the check. A value of 0 or more also fixes the pixel offset at 54 + 4 per entry.
    int coloursUsed = -1;
    // When set, the test loads the file with FreeImage and hands the loaded image to this
    // function.
    std::function<void(const Bitmap&)> pixels = {};
};

// One golden case. Its name becomes the test name through CaseName, so it must be unique within
// its instantiation and made only of characters googletest accepts.
struct GoldenCase {
    std::string name;
    Lines arguments;  // "{dir}" stands for the case's folder, ending in "/"
    Lines expected;   // standard output, line by line; "{dir}" as above
    // Left empty, a case checks only what the program prints.
    std::vector<OutputFile> outputs = {};
    // Written after the shared fixtures, so a case may replace one of them. The content has
    // "{dir}" expanded as well.
    std::vector<std::pair<std::string, std::string>> files = {};  // extra fixture files: name, content
};

// googletest prints a failing parameter with this, so only the case name appears and not the whole
// structure.
std::ostream& operator<<(std::ostream& out, const GoldenCase& c) {
    return out << c.name;
}
std::string CaseName(const testing::TestParamInfo<GoldenCase>& info) {
    return info.param.name;
}

// Printed ahead of "Preparing..." by every run without -q. The last entry is a single space, so
// SplitLines must keep a line that holds only a blank.
const Lines kBanner = {"Lumarix RAW to BMP 2.8", "Copyright (c) Lumarix Software", MakerWebSite(), " "};
// The status lines of a run that imports and converts exactly one file.
const Lines kConverted = {"Importing...", "Import complete, new files added: 1", "Converting...",
                          "Conversion complete", "Files converted: 1 of 1"};

// Concatenates the parts in the order given.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Replaces every "{dir}" with the case folder. Each search starts again at the beginning of the
// text, so the folder path must not itself contain "{dir}". For example, "{dir}out" becomes the
// folder path followed directly by "out", which relies on the path ending in a separator, as the
// GoldenCase field comment says.
std::string Expand(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        text.replace(at, 5, dir);
    }
    return text;
}

// Fixtures every case gets: a DNG with a 40 x 30 preview, one without a preview under a Nikon
// name, an empty RAW file, a JPEG, an output folder and a watermark picture.
void MakeFixtures(const TempFolder& dir) {
    // The preview is 40 x 30 and solid {200, 100, 50}. A default conversion of photo.dng yields
    // exactly that size and, in PreviewAt24Bits, that colour.
    DngOptions withPreview;
    withPreview.preview = DngPreview{40, 30, {200, 100, 50}};
    WriteDng(dir / "photo.dng", withPreview);
    // No preview, so conversions of this file take the RAW data. Elsewhere in this test that data
    // gives 64 x 48, or 32 x 24 at half size.
    WriteDng(dir / "plain.nef", DngOptions{});
    // Differs from plain.nef only in letter case, so on a case-sensitive file system it is a
    // second file. UpperCaseExtension uses it, and its output is PLAIN.bmp.
    WriteDng(dir / "PLAIN.NEF", DngOptions{});
    // A zero-byte file with an accepted extension, for the EmptyFile case.
    WriteBytes(dir / "empty.nef", "");
    // An input whose extension the importer skips. Lock tests also use it as a plain file standing
    // where a runtime folder should be.
    WriteBytes(dir / "photo.jpg", EncodeJpeg(MakeSolidBitmap(16, 16, 24, {10, 20, 30})));
    // The picture for the WatermarkImage case.
    WriteBytes(dir / "logo.png", EncodeImage(MakeSolidBitmap(8, 8, 24, {255, 0, 0}), FIF_PNG));
    // The usual -o target. The Folder case also passes it as an input to show that a folder is not
    // a valid file.
    mkdir((dir / "out").c_str(), 0755);
}

class GoldenTest : public testing::TestWithParam<GoldenCase> {};

// Builds the fixtures, expands "{dir}" in the arguments and expected lines, runs the program,
// compares every printed line, and then checks each file the case names.
TEST_P(GoldenTest, PrintsAndWritesWhatItShould) {
    const GoldenCase& c = GetParam();
    TempFolder dir;
    MakeFixtures(dir);
    // Written after MakeFixtures, so a case's file with the same name wins.
    for (const auto& [name, content] : c.files) {
        WriteBytes(dir / name, Expand(content, dir.path()));
    }
    Lines arguments;
    for (const std::string& a : c.arguments) {
        arguments.push_back(Expand(a, dir.path()));
    }
    Lines expected;
    for (const std::string& line : c.expected) {
        expected.push_back(Expand(line, dir.path()));
    }
    // A runtime folder of each case's own holds that run's single-instance lock. Cases running at
    // the same time then never see each other as a second copy.
    mkdir((dir / "run").c_str(), 0700);
    const ProgramResult result = RunProgram(KIVOTA_BINARY, arguments, {{"XDG_RUNTIME_DIR=" + dir / "run"}});
    // Every case exits with 0, including those that print an error, so the expected lines are the
    // only way a failure shows.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(SplitLines(result.out), expected);
    EXPECT_EQ(result.err, "");

    // Each expected output is looked up below the case folder, in the order listed.
    for (const OutputFile& o : c.outputs) {
        const std::string path = dir / o.name;
        // FileSize is negative for a missing path, as the checks against -1 further down rely on.
        // An ASSERT here stops the case at the first wrong file.
        ASSERT_EQ(FileSize(path) >= 0, o.exists) << o.name;
        if (!o.exists) {
            continue;
        }
        // Every expected file must parse as a BMP, including names without an extension such as
        // "x" or "plain_24".
        const std::optional<BmpFacts> facts = ReadBmpFacts(path);
        ASSERT_TRUE(facts) << o.name;
        // The size stored in the header must match the file on disk, which catches a truncated or
        // padded file.
        EXPECT_EQ(facts->fileSize, FileSize(path)) << o.name;
        // Compressed data must say how long it is; uncompressed rows may leave it to the reader.
        if (facts->compression == 1) {
            // For example, with 256 palette entries the data starts at 1078, so a 2000-byte file
            // must declare 922 bytes of image data.
            EXPECT_EQ(facts->imageSize, facts->fileSize - facts->pixelOffset) << o.name;
        }
        // A case that sets bitsPerPixel must also give the width and height.
        if (o.bitsPerPixel) {
            EXPECT_EQ(facts->bitsPerPixel, o.bitsPerPixel) << o.name;
            EXPECT_EQ(facts->width, o.width) << o.name;
            EXPECT_EQ(facts->height, o.height) << o.name;
        }
        if (o.compression >= 0) {
            EXPECT_EQ(facts->compression, o.compression) << o.name;
        }
        // The palette follows the 54 bytes of headers at 4 bytes per entry. One exact colour gives
        // an offset of 58, and 256 entries give 1078. This assumes a 40-byte info header with no
        // mask fields before the palette.
        if (o.coloursUsed >= 0) {
            EXPECT_EQ(facts->coloursUsed, o.coloursUsed) << o.name;
            EXPECT_EQ(facts->pixelOffset, 54 + 4 * o.coloursUsed) << o.name;
        }
        if (o.pixels) {
            // FreeImage_Load gives no bitmap when decoding fails, and the ASSERT stops before the
            // check function would receive an empty image.
            const Bitmap image(FreeImage_Load(FIF_BMP, path.c_str(), 0));
            ASSERT_TRUE(image) << o.name;
            o.pixels(image);
        }
    }
}

// The expected help text. Its usage line names "kivota", which HelpNamesTheProgramFile shows comes
// from the program's file name, so the built binary must be named that. The example lines with
// backslash paths are printed exactly as shown.
Lines Help() {
    return {" ",
            "Usage: kivota -i <filename> [options]",
            " ",
            "  kivota -i example.raw",
            "  kivota -i c:\\tmp\\example.raw",
            "  kivota -i c:\\tmp\\example.raw -o d:\\converted",
            "  kivota -i c:\\tmp\\example.raw -o d:\\converted --jpg-quality=95",
            " ",
            "Options:",
            " ",
            "  -h, -?, --help            Display this help and exit",
            "  -i FILE, --input=FILE     Set input file",
            "  -o PATH, --output=PATH    Set output folder",
            "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
            " ",
            "Advanced options:",
            " ",
            "  --width=NUM               Set output image width",
            "  --height=NUM              Set output image height",
            "  --filename-mask=STR       Define output filename format",
            "  --flip-horizontal         Flip output image horizontally",
            "  --flip-vertical           Flip output image vertically",
            "  --brightness=NUM          Set output image brightness, NUM = -100..100",
            "  --contrast=NUM            Set output image contrast, NUM = -100..100",
            "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99",
            "  --invert                  Invert output image",
            "  --greyscale               Greyscale output image",
            "  --profile=FILE            Set configuration file with required settings",
            "    ...                     Refer documentation for all available options",
            " ",
            "Other options:",
            " ",
            "  -q, --quiet               Don't print status messages to stdout",
            "  -d, --debug               Print debug information to stdout",
            "  -p, --pause               Pause at exit",
            "  -v, --version             Display version information and exit"};
}

// The message for a switch that lacks its value, an empty value, or a long option without "=".
const Lines kIncorrect = {"Error: Incorrect number of parameters"};

// "--HELP" shows that long names are matched without regard to case. In VersionOnlyFirst, "-v"
// placed after other switches prints no version: the run converts normally, banner included.
INSTANTIATE_TEST_SUITE_P(SpecialCommands, GoldenTest,
                         testing::Values(GoldenCase{"Help", {"-h"}, Help()},
                                         GoldenCase{"HelpQuestionMark", {"-?"}, Help()},
                                         GoldenCase{"LongHelp", {"--HELP"}, Help()},
                                         GoldenCase{"Version", {"-v"}, {"2.8"}},
                                         GoldenCase{"LongVersion", {"--version"}, {"2.8"}},
                                         GoldenCase{"VersionOnlyFirst",
                                                    {"-i", "{dir}photo.dng", "-v", "-o", "{dir}out"},
                                                    Join({kBanner, {"Preparing..."}, kConverted}),
                                                    {{"out/photo.bmp"}}}),
                         CaseName);

// Errors appear without the banner, one line each. FirstErrorStops shows that arguments are
// checked left to right and only the first problem is reported. With -p before an error, no "Press
// any key" prompt is printed. A "-50" after "=" counts as a value, not as a switch.
INSTANTIATE_TEST_SUITE_P(
    ParameterErrors, GoldenTest,
    testing::Values(
        GoldenCase{"InputWithoutValue", {"-i"}, kIncorrect},
        GoldenCase{"EmptyLongInput", {"--input="}, kIncorrect},
        GoldenCase{"OutputFollowedBySwitch", {"-i", "{dir}photo.dng", "-o", "-q"}, kIncorrect},
        GoldenCase{"OptionWithoutEquals", {"--brightness", "-i", "{dir}photo.dng"}, kIncorrect},
        GoldenCase{"EmptyOptionValue", {"-i", "{dir}photo.dng", "--wm-text="}, kIncorrect},
        GoldenCase{"MissingProfile",
                   {"--profile={dir}missing.ini", "-i", "{dir}photo.dng"},
                   {"Error: Invalid profile file"}},
        GoldenCase{"FirstErrorStops", {"--profile={dir}missing.ini", "-i"}, {"Error: Invalid profile file"}},
        GoldenCase{"PauseBeforeErrorWaitsWithoutPrompt", {"-p", "-i"}, kIncorrect},
        GoldenCase{"NegativeValueIsAccepted",
                   {"--brightness=-50", "-i", "{dir}photo.dng", "-o", "{dir}out", "-q"},
                   {},
                   {{"out/photo.bmp"}}}),
    CaseName);

// NoExtension prints the banner and "Preparing..." before its error, so input checks come after
// them. A relative folder that starts with ".." gets "Incorrect", a missing folder gets "Invalid",
// and ".." inside an absolute path is accepted. The -c value is case-sensitive, and a rejected
// value writes nothing. LongestName makes a 255-byte name, 251 + ".bmp", the usual limit for one
// name on Linux file systems.
INSTANTIATE_TEST_SUITE_P(
    InputAndOutputChecks, GoldenTest,
    testing::Values(
        GoldenCase{"NoExtension",
                   {"-i", "{dir}photo"},
                   Join({kBanner, {"Preparing...", "Error: Invalid input file"}})},
        GoldenCase{"OnlyDotFirst", {"-q", "-i", "{dir}.raw"}, {"Error: Invalid input file"}},
        GoldenCase{"EmptyFile", {"-q", "-i", "{dir}empty.nef"}, {"Error: Invalid input file"}},
        GoldenCase{"MissingFile", {"-q", "-i", "{dir}missing.nef"}, {"Error: Invalid input file"}},
        GoldenCase{"Folder", {"-q", "-i", "{dir}out"}, {"Error: Invalid input file"}},
        GoldenCase{"TwoDotsFirst",
                   {"-q", "-i", "{dir}photo.dng", "-o", "../out"},
                   {"Error: Incorrect output folder"}},
        GoldenCase{"MissingOutputFolder",
                   {"-q", "-i", "{dir}photo.dng", "-o", "{dir}nowhere"},
                   {"Error: Invalid output folder"}},
        GoldenCase{"DefaultsToTheInputFolder", {"-q", "-i", "{dir}photo.dng"}, {}, {{"photo.bmp"}}},
        GoldenCase{"TwoDotsInside",
                   {"-q", "-i", "{dir}photo.dng", "-o", "{dir}out/../out"},
                   {},
                   {{"out/photo.bmp"}}},
        GoldenCase{"UpperCaseConversion",
                   {"-q", "-i", "{dir}photo.dng", "-c", "BMP"},
                   {"Error: Invalid conversion type"},
                   {{"photo.bmp", false}}},
        GoldenCase{"OtherConversion",
                   {"-q", "-i", "{dir}photo.dng", "-c", "jpg"},
                   {"Error: Invalid conversion type"}},
        GoldenCase{"BmpConversion", {"-q", "-i", "{dir}photo.dng", "-c", "bmp"}, {}, {{"photo.bmp"}}},
        GoldenCase{"UnsupportedExtension",
                   {"-i", "{dir}photo.jpg"},
                   Join({kBanner,
                         {"Preparing...", "Importing...", "Import complete, new files added: 0",
                          "Conversion stopped",
                          "No input file(s) found. Please, add valid file(s) and try again!"}})},
        GoldenCase{
            "UnsupportedExtensionQuiet",
            {"-q", "-i", "{dir}photo.jpg"},
            {"Conversion stopped", "No input file(s) found. Please, add valid file(s) and try again!"}},
        GoldenCase{
            "UpperCaseExtension", {"-q", "-i", "{dir}PLAIN.NEF"}, {}, {{"PLAIN.bmp", true, 24, 64, 48}}},
        GoldenCase{"LongestName",
                   {"-q", "-i", "{dir}photo.dng", "--filename-mask=" + std::string(251, 'n') + ".%ext%"},
                   {},
                   {{std::string(251, 'n') + ".bmp"}}}),
    CaseName);

// The first lines of a debug run: the input, the output folder as given and the conversion.
Lines EchoStart(const std::string& input, const std::string& output) {
    // Without -o the output line is the input's folder, which here is "{dir}" followed by nothing.
    // A given folder is echoed as typed, trailing "/" included.
    return {"Input: {dir}" + input, "Output: {dir}" + output, "Conversion: bmp"};
}

// Default settings in the order a debug run prints them. Cases reuse slices by position: begin() +
// 8 ends after "BMP Color Table", where resize lines go in; begin() + 12 ends before "Watermark";
// begin() + 13 ends before "Filename Mask"; end() - 3 drops the mask, timestamp and subfolder
// lines. Adding or moving a line shifts all of these.
const Lines kDefaultEcho = {"RAW Load As: auto",
                            "RAW Header Size: 0",
                            "RAW Image Width: 0",
                            "RAW Image Height: 0",
                            "RAW Tone Mapping: al",
                            "BMP BPP: 0",
                            "BMP Compression: none",
                            "BMP Color Table: auto",
                            "Flip Horizontal: 0",
                            "Flip Vertical: 0",
                            "Greyscale: 0",
                            "Frame: none",
                            "Watermark: none",
                            "Filename Mask: %filename%.%ext%",
                            "File Timestamp: current",
                            "Keep Subfolders: 1"};

// One or more switches for each processing stage, so a single run passes every stage.
// "--no-subfolders" is what turns "Keep Subfolders" to 0 in the echo.
const Lines kEveryStage = {"--rotation=90",
                           "--rotation-type=advanced",
                           "--rotation-back-color=FF0000",
                           "--width=50",
                           "--width-unit=percent",
                           "--height=50",
                           "--height-unit=percent",
                           "--keep-aspect-ratio",
                           "--resize-type=largeimages",
                           "--resize-algorithm=lanczos",
                           "--flip-horizontal",
                           "--flip-vertical",
                           "--brightness=10",
                           "--contrast=-10",
                           "--gamma=1.5",
                           "--invert",
                           "--greyscale",
                           "--threshold=128",
                           "--fr-solid-left=2",
                           "--fr-solid-right=3",
                           "--fr-solid-top=4",
                           "--fr-solid-bottom=5",
                           "--fr-solid-left-color=FF0000",
                           "--fr-solid-right-color=00FF00",
                           "--fr-solid-top-color=0000FF",
                           "--fr-solid-bottom-color=FFFFFF",
                           "--fr-solid-opacity=200",
                           "--wm-text=%width%x%height%",
                           "--wm-font=Arial",
                           "--wm-font-size=9",
                           "--wm-font-leading=2",
                           "--wm-font-color=FFFF00",
                           "--wm-font-style=bolditalic",
                           "--wm-font-effect=underline",
                           "--wm-text-antialiasing",
                           "--wm-text-alignment=center",
                           "--wm-text-padding=1",
                           "--wm-text-opacity=128",
                           "--wm-back-color=000080",
                           "--wm-back-opacity=64",
                           "--wm-text-boundary=frame",
                           "--wm-text-position=topleft",
                           "--wm-text-x-offset=3",
                           "--wm-text-y-offset=4",
                           "--wm-text-rotation=0",
                           "--wm-text-size=fixed",
                           "--filename-mask=%filename%_%bpp%",
                           "--file-timestamp=custom",
                           "--file-timestamp-custom=1700000000",
                           "--no-subfolders"};

// The echo order is the program's own, not the order of the arguments: rotation type comes before
// rotation, though the switches give them the other way round. Gamma is printed with two decimals,
// so 1.5 shows as 1.50.
const Lines kEveryStageEcho = {"RAW Load As: auto",
                               "RAW Header Size: 0",
                               "RAW Image Width: 0",
                               "RAW Image Height: 0",
                               "RAW Tone Mapping: al",
                               "BMP BPP: 0",
                               "BMP Compression: none",
                               "BMP Color Table: auto",
                               "Image Rotation Type: advanced",
                               "Image Rotation: 90",
                               "Image Rotation Back Color: FF0000",
                               "Width: 50 percent",
                               "Height: 50 percent",
                               "Keep Aspect Ratio: 1",
                               "Image Resize Type: largeimages",
                               "Image Resize Algorithm: lanczos",
                               "Flip Horizontal: 1",
                               "Flip Vertical: 1",
                               "Brightness: 10",
                               "Contrast: -10",
                               "Gamma: 1.50",
                               "Invert: 1",
                               "Greyscale: 1",
                               "Image Threshold: 128",
                               "Frame: solid",
                               "Frame left: 2",
                               "Frame right: 3",
                               "Frame top: 4",
                               "Frame bottom: 5",
                               "Frame left color: FF0000",
                               "Frame right color: 00FF00",
                               "Frame top color: 0000FF",
                               "Frame bottom color: FFFFFF",
                               "Frame opacity: 200",
                               "Watermark: text",
                               "Watermark text: %width%x%height%",
                               "Watermark font: Arial",
                               "Watermark font size: 9",
                               "Watermark font leading: 2",
                               "Watermark font color: FFFF00",
                               "Watermark font style: bolditalic",
                               "Watermark font effect: underline",
                               "Watermark text antialiasing: 1",
                               "Watermark text alignment: center",
                               "Watermark text padding: 1",
                               "Watermark text opacity: 128",
                               "Watermark background color: 000080",
                               "Watermark background opacity: 64",
                               "Watermark boundary: frame",
                               "Watermark position: topleft",
                               "Watermark offset (x/y): 3/4",
                               "Watermark rotation: 0",
                               "Watermark size/mode: fixed",
                               "Filename Mask: %filename%_%bpp%",
                               "File Timestamp: custom",
                               "Custom Timestamp: 1700000000",
                               "Keep Subfolders: 0"};

// Returns `first` with `more` appended; `first` is taken by value, so the caller's list is
// unchanged.
Lines Arguments(Lines first, const Lines& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Debug lines follow "Preparing...", and with -q they still print while the banner and status
// lines do not. "--QUIET" and "--Input=" show that long names ignore case. Output plain_24 has no
// extension because the mask has no %ext%. WorkerFailure names a subfolder that does not exist, so
// the file reports "Not OK" and the run ends with "Conversion stopped" instead of a count.
INSTANTIATE_TEST_SUITE_P(
    DebugAndQuiet, GoldenTest,
    testing::Values(
        GoldenCase{"DebugWithDefaults",
                   {"-d", "-i", "{dir}photo.dng", "-o", "{dir}out"},
                   Join({kBanner,
                         {"Preparing..."},
                         EchoStart("photo.dng", "out"),
                         kDefaultEcho,
                         {"Importing...", "Import complete, new files added: 1", "Converting...",
                          "Processing: {dir}photo.dng", "Saving As: {dir}out/photo.bmp", "OK",
                          "Conversion complete", "Files converted: 1 of 1"}}),
                   {{"out/photo.bmp", true, 24, 40, 30}}},
        GoldenCase{"QuietAndDebug",
                   {"-q", "-d", "-i", "{dir}photo.dng", "-o", "{dir}out/"},
                   Join({EchoStart("photo.dng", "out/"),
                         kDefaultEcho,
                         {"Processing: {dir}photo.dng", "Saving As: {dir}out/photo.bmp", "OK"}})},
        GoldenCase{"Quiet", {"--QUIET", "--Input={dir}photo.dng"}, {}, {{"photo.bmp", true, 24, 40, 30}}},
        GoldenCase{"DebugWithEveryStage",
                   Arguments({"-q", "-d", "-i", "{dir}plain.nef", "-o", "{dir}out"}, kEveryStage),
                   Join({EchoStart("plain.nef", "out"),
                         kEveryStageEcho,
                         {"Processing: {dir}plain.nef", "Saving As: {dir}out/plain_24", "OK"}}),
                   {{"out/plain_24", true, 24, 32, 24}}},
        GoldenCase{"WorkerFailure",
                   {"-d", "-q", "-i", "{dir}photo.dng", "--filename-mask=none/%filename%"},
                   Join({EchoStart("photo.dng", ""),
                         {kDefaultEcho.begin(), kDefaultEcho.end() - 3},
                         {"Filename Mask: none/%filename%", "File Timestamp: current", "Keep Subfolders: 1",
                          "Processing: {dir}photo.dng", "Saving As: {dir}none/photo", "Not OK",
                          "Conversion stopped"}})},
        GoldenCase{"WorkerFailureQuiet",
                   {"-q", "-i", "{dir}photo.dng", "--filename-mask=none/%filename%"},
                   {"Conversion stopped"}}),
    CaseName);

// Range limits taken from the help text and the cases: brightness and contrast within -100..100,
// gamma within 0.01..9.99 with 0.01 itself accepted, bit depth 2 refused, and height 0 refused
// even when a width is given. Font and watermark-image problems are found before any file is
// converted.
INSTANTIATE_TEST_SUITE_P(
    ValueChecks, GoldenTest,
    testing::Values(
        GoldenCase{
            "BmpBppTwo", {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=2"}, {"Error: Invalid bmp-bpp value"}},
        GoldenCase{
            "WidthNotANumber", {"-q", "-i", "{dir}photo.dng", "--width=abc"}, {"Error: Invalid width value"}},
        GoldenCase{"HeightZero",
                   {"-q", "-i", "{dir}photo.dng", "--width=10", "--height=0"},
                   {"Error: Invalid height value"}},
        GoldenCase{"Brightness",
                   {"-q", "-i", "{dir}photo.dng", "--brightness=-150"},
                   {"Error: Invalid brightness value"}},
        GoldenCase{
            "Contrast", {"-q", "-i", "{dir}photo.dng", "--contrast=101"}, {"Error: Invalid contrast value"}},
        GoldenCase{
            "GammaTooLarge", {"-q", "-i", "{dir}photo.dng", "--gamma=20"}, {"Error: Invalid gamma value"}},
        GoldenCase{
            "GammaNotANumber", {"-q", "-i", "{dir}photo.dng", "--gamma=NaN"}, {"Error: Invalid gamma value"}},
        GoldenCase{"GammaSmallest", {"-q", "-i", "{dir}photo.dng", "--gamma=0.01"}, {}, {{"photo.bmp"}}},
        GoldenCase{"UnknownFont",
                   {"-q", "-i", "{dir}photo.dng", "--wm-text=x", "--wm-font=NoSuchFont123"},
                   {"Error: Invalid watermark font"}},
        GoldenCase{"MissingWatermarkImage",
                   {"-q", "-i", "{dir}photo.dng", "--wm-image={dir}missing.png"},
                   {"Error: Invalid watermark image"}},
        GoldenCase{"WatermarkImage",
                   {"-q", "-i", "{dir}photo.dng", "--wm-image={dir}logo.png"},
                   {},
                   {{"photo.bmp"}}}),
    CaseName);

// In HexWidth, "$200" is read as hexadecimal 0x200 = 512 and "%101" as binary 101 = 5, giving a
// 512 x 5 output. Setting a size brings in the resize lines with their defaults. NamedValues shows
// that "LINEAR" is shown in lower case and "zip" as rle. FontEffectSpelling shows that
// "strikethrought" is echoed as given, while "bottom-right" is shown as topleft.
INSTANTIATE_TEST_SUITE_P(
    OptionValues, GoldenTest,
    testing::Values(
        GoldenCase{"HexWidth",
                   {"-q", "-d", "-i", "{dir}photo.dng", "--width=$200", "--height=%101", "--filename-mask=x"},
                   Join({EchoStart("photo.dng", ""),
                         {kDefaultEcho.begin(), kDefaultEcho.begin() + 8},
                         {"Width: 512 pixels", "Height: 5 pixels", "Keep Aspect Ratio: 0",
                          "Image Resize Type: allimages", "Image Resize Algorithm: bicubic"},
                         {kDefaultEcho.begin() + 8, kDefaultEcho.begin() + 13},
                         {"Filename Mask: x", "File Timestamp: current", "Keep Subfolders: 1",
                          "Processing: {dir}photo.dng", "Saving As: {dir}x", "OK"}}),
                   {{"x", true, 24, 512, 5}}},
        GoldenCase{"NamedValues",
                   {"-q", "-d", "-i", "{dir}photo.dng", "--raw-load-as=48hs", "--raw-tone-mapping=LINEAR",
                    "--bmp-compression=zip", "--bmp-color-table=exact", "--bmp-bpp=8", "--filename-mask=y"},
                   Join({EchoStart("photo.dng", ""),
                         {"RAW Load As: 48hs", "RAW Header Size: 0", "RAW Image Width: 0",
                          "RAW Image Height: 0", "RAW Tone Mapping: linear", "BMP BPP: 8",
                          "BMP Compression: rle", "BMP Color Table: exact"},
                         {kDefaultEcho.begin() + 8, kDefaultEcho.begin() + 13},
                         {"Filename Mask: y", "File Timestamp: current", "Keep Subfolders: 1",
                          "Processing: {dir}photo.dng", "Saving As: {dir}y", "OK"}}),
                   {{"y", true, 8, 32, 24, 1}}},
        GoldenCase{"FontEffectSpelling",
                   {"-q", "-d", "-i", "{dir}photo.dng", "--wm-text=a", "--wm-font-effect=strikethrought",
                    "--wm-text-position=bottom-right", "--file-timestamp=original", "--filename-mask=z"},
                   Join({EchoStart("photo.dng", ""),
                         {kDefaultEcho.begin(), kDefaultEcho.begin() + 12},
                         {"Watermark: text",
                          "Watermark text: a",
                          "Watermark font: Arial",
                          "Watermark font size: 14",
                          "Watermark font leading: 0",
                          "Watermark font color: FFFFFF",
                          "Watermark font style: regular",
                          "Watermark font effect: strikethrought",
                          "Watermark text antialiasing: 0",
                          "Watermark text alignment: left",
                          "Watermark text padding: 0",
                          "Watermark text opacity: 255",
                          "Watermark background color: 000000",
                          "Watermark background opacity: 1",
                          "Watermark boundary: image",
                          "Watermark position: topleft",
                          "Watermark offset (x/y): 10/10",
                          "Watermark rotation: 0",
                          "Watermark size/mode: fixed",
                          "Filename Mask: z",
                          "File Timestamp: original",
                          "Keep Subfolders: 1",
                          "Processing: {dir}photo.dng",
                          "Saving As: {dir}z",
                          "OK"}})}),
    CaseName);

// A profile with a comment line, CRLF line endings and a lower-case [cli] group. The quoted mask
// loses its quotes, so photo.dng becomes "photo-p". In every case using it, the output is still
// named after photo.dng, so the profile's upper-case input line does not redirect the run.
const std::pair<std::string, std::string> kProfile = {
    "p.ini",
    "; converts to eight "
    "bits\r\n[cli]\r\n--bmp-bpp=8\r\n--INPUT=elsewhere.nef\r\n--Filename-Mask=\"%filename%-p\"\r\n"};

// Switches and profile settings apply in argument order, and the later one wins: 24 after the
// profile keeps 24 bits, and the profile after 24 gives 8. QuotedProfilePath splits a quoted path
// at its space into two arguments that are read back as one. Settings outside the CLI group are
// ignored, so the bit depth stays 24.
INSTANTIATE_TEST_SUITE_P(
    Profiles, GoldenTest,
    testing::Values(GoldenCase{"SwitchAfterProfileWins",
                               {"-q", "-i", "{dir}photo.dng", "--profile={dir}p.ini", "--bmp-bpp=24"},
                               {},
                               {{"photo-p", true, 24, 40, 30}},
                               {kProfile}},
                    GoldenCase{"ProfileAfterSwitchWins",
                               {"-q", "--bmp-bpp=24", "--profile={dir}p.ini", "-i", "{dir}photo.dng"},
                               {},
                               {{"photo-p", true, 8, 40, 30}},
                               {kProfile}},
                    GoldenCase{"QuotedProfilePath",
                               {"-q", "-i", "{dir}photo.dng", "--profile=\"{dir}my", "profile.ini\""},
                               {},
                               {{"photo-p", true, 8, 40, 30}},
                               {{"my profile.ini", kProfile.second}}},
                    GoldenCase{"ProfileWithoutCliGroup",
                               {"-q", "-i", "{dir}photo.dng", "--profile={dir}other.ini"},
                               {},
                               {{"photo.bmp", true, 24, 40, 30}},
                               {{"other.ini", "[General]\r\n--bmp-bpp=8\r\n"}}}),
    CaseName);

// Samples only the centre pixel, for example (20, 15) in a 40 x 30 image. This allows for drift at
// the edges and for the colour changes of decoding or palette conversion, within the given
// tolerance.
void ExpectColour(const Bitmap& image, Rgb expected, int tolerance) {
    const Rgb c = PixelAt(image, Width(image) / 2, Height(image) / 2);
    EXPECT_NEAR(c.red, expected.red, tolerance);
    EXPECT_NEAR(c.green, expected.green, tolerance);
    EXPECT_NEAR(c.blue, expected.blue, tolerance);
}

// By default the preview is written (40 x 30). "--raw-load-as=24" decodes the RAW data instead (64
// x 48), and "48" with no tone mapping writes 32 bits per pixel. A solid image gets a one-colour
// exact palette, while the library palette always has 256 entries. Sixteen bits use compression 3.
// -p prints its prompt even with -q.
INSTANTIATE_TEST_SUITE_P(
    BmpFiles, GoldenTest,
    testing::Values(
        GoldenCase{"PreviewAt24Bits",
                   {"-q", "-i", "{dir}photo.dng"},
                   {},
                   {{"photo.bmp", true, 24, 40, 30, 0, -1,
                     [](const Bitmap& image) {
                         ExpectColour(image, {200, 100, 50}, 6);
                     }}}},
        GoldenCase{"DisplayDecode",
                   {"-q", "-i", "{dir}photo.dng", "--raw-load-as=24"},
                   {},
                   {{"photo.bmp", true, 24, 64, 48, 0, -1,
                     [](const Bitmap& image) {
                         ExpectColour(image, {180, 180, 180}, 2);
                     }}}},
        GoldenCase{"FullDecodeWithoutToneMappingKeepsMostBits",
                   {"-q", "-i", "{dir}photo.dng", "--raw-load-as=48", "--raw-tone-mapping=none"},
                   {},
                   {{"photo.bmp", true, 32, 64, 48}}},
        GoldenCase{"HalfSizeToneMapped",
                   {"-q", "-i", "{dir}photo.dng", "--raw-load-as=48hs"},
                   {},
                   {{"photo.bmp", true, 32, 32, 24}}},
        GoldenCase{"ExactPalette",
                   {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=8", "--bmp-color-table=exact"},
                   {},
                   {{"photo.bmp", true, 8, 40, 30, 0, 1,
                     [](const Bitmap& image) {
                         ExpectColour(image, {200, 100, 50}, 6);
                     }}}},
        GoldenCase{
            "ExactPaletteRle",
            {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=8", "--bmp-color-table=exact", "--bmp-compression=rle"},
            {},
            {{"photo.bmp", true, 8, 40, 30, 1, 1}}},
        GoldenCase{"LibraryPaletteRle",
                   {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=8", "--bmp-compression=rle"},
                   {},
                   {{"photo.bmp", true, 8, 40, 30, 1, 256}}},
        GoldenCase{"LibraryPalette",
                   {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=8"},
                   {},
                   {{"photo.bmp", true, 8, 40, 30, 0, 256}}},
        GoldenCase{"SixteenBits",
                   {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=16"},
                   {},
                   {{"photo.bmp", true, 16, 40, 30, 3}}},
        GoldenCase{
            "OneBit", {"-q", "-i", "{dir}photo.dng", "--bmp-bpp=1"}, {}, {{"photo.bmp", true, 1, 40, 30, 0}}},
        GoldenCase{"Pause",
                   {"-q", "-p", "-i", "{dir}photo.dng"},
                   {"Press any key to exit."},
                   {{"photo.bmp", true, 24, 40, 30}}}),
    CaseName);

// A mask, on the command line or in a profile, cannot write outside the output folder: the file
// fails and nothing is written.
class MaskLeavingTheFolderTest : public testing::TestWithParam<bool> {};

// Runs the same escaping mask once as a switch and once from a profile.
TEST_P(MaskLeavingTheFolderTest, FailsTheFileAndWritesNothing) {
    const bool fromProfile = GetParam();
    TempFolder dir;
    MakeFixtures(dir);
    WriteBytes(dir / "victim.txt", "a user's file");
    // The group is written "[CLI]" here but "[cli]" in kProfile, so both spellings are read.
    WriteBytes(dir / "p.ini", "[CLI]\r\n--filename-mask=../victim.txt\r\n");
    // -d makes the last three lines show the name that was built and its failure. The runtime
    // folder is the scratch folder itself.
    const ProgramResult result =
        RunProgram(KIVOTA_BINARY,
                   {"-d", "-q", "-i", dir / "photo.dng", "-o", dir / "out",
                    fromProfile ? "--profile=" + dir / "p.ini" : "--filename-mask=../victim.txt"},
                   {{"XDG_RUNTIME_DIR=" + dir.path()}});
    EXPECT_EQ(result.exitCode, 0);
    const Lines lines = SplitLines(result.out);
    ASSERT_GE(lines.size(), 3u);
    // The printed name still holds the "..", so the check against the folder happens after the
    // name is built and before anything is written.
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"Saving As: " + dir / "out/../victim.txt", "Not OK", "Conversion stopped"}));
    // The file outside the output folder keeps its bytes, and the output folder gets nothing, not
    // even a partial file.
    EXPECT_EQ(ReadBytes(dir / "victim.txt"), "a user's file");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Sources, MaskLeavingTheFolderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             // Gives the two runs the readable names Profile and CommandLine
                             // instead of 0 and 1.
                             return param.param ? "Profile" : "CommandLine";
                         });

// An input named with placeholders multiplies at each step of the name expansion: each
// %filename% of this mask would become 91,741 bytes, 1.2 GB in all. The expansion stops once the
// name is longer than the file system takes, and the file fails like any other.
TEST(NameExpansionTest, NameMadeOfPlaceholdersFailsAsTooLong) {
    // Skipped where the child's address space cannot be capped, since the cap is what makes this
    // test meaningful.
    if (!AddressSpaceCanBeLimited()) {
        GTEST_SKIP() << "AddressSanitizer takes more address space than any limit";
    }
    TempFolder dir;
    std::string name;
    // Eighteen placeholders of 13 bytes each, plus one more at the end and ".dng", give an input
    // name of 19 * 13 + 4 = 251 bytes, just inside a 255-byte name limit.
    for (const char* placeholder : {"%filename[u]%", "%filename[l]%", "%filename[t]%"}) {
        for (int i = 0; i < 6; ++i) {
            name += placeholder;
        }
    }
    const std::string input = dir / (name + "%filename[t]%.dng");
    WriteDng(input, DngOptions{});
    std::string mask;
    // 13,000 copies of the 10-byte placeholder make a mask of 130,000 bytes. It reaches the
    // program through the profile.
    for (int i = 0; i < 13000; ++i) {
        mask += "%filename%";
    }
    WriteBytes(dir / "p.ini", "[CLI]\r\n--filename-mask=" + mask + "\r\n");
    ProgramOptions options{{"XDG_RUNTIME_DIR=" + dir.path()}};
    // Caps the child's address space at 2 GiB, so the run cannot rely on enough memory to carry
    // out the full expansion.
    options.addressSpaceBytes = size_t{2} << 30;
    ASSERT_TRUE(CreateFolder(dir / "out"));
    const ProgramResult result = RunProgram(
        KIVOTA_BINARY, {"-d", "-q", "-i", input, "-o", dir / "out", "--profile=" + dir / "p.ini"}, options);
    EXPECT_EQ(result.exitCode, 0);
    const Lines lines = SplitLines(result.out);
    ASSERT_GE(lines.size(), 3u);
    // The name printed after "Saving As: " is empty: the expansion gives up rather than producing
    // a partial name, and the file then fails like any other.
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"Saving As: ", "Not OK", "Conversion stopped"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

// A second copy started while one runs ends at once with exit code 0: silently, except that a
// console run says on standard error that it converted nothing.
TEST(SingleInstanceTest, SecondCopyEndsSilently) {
    TempFolder dir;
    MakeFixtures(dir);
    const ProgramOptions options{{"XDG_RUNTIME_DIR=" + dir.path()}};
    // With -p, the first copy waits at its prompt after converting and keeps holding the lock
    // until it gets a key.
    StartedProgram first(KIVOTA_BINARY, {"-q", "-p", "-i", dir / "photo.dng"}, options);
    ASSERT_TRUE(first.WaitForOutput("Press any key to exit."));
    // Even "-v" prints nothing in a second copy, so the lock is checked before any switch is
    // handled.
    const ProgramResult second = RunProgram(KIVOTA_BINARY, {"-v"}, options);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
    // Only a console conversion reports the refusal, on standard error, and writes no BMP.
    const ProgramResult conversion = RunProgram(KIVOTA_BINARY, {"-q", "-i", dir / "plain.nef"}, options);
    EXPECT_EQ(conversion.exitCode, 0);
    EXPECT_EQ(conversion.out, "");
    EXPECT_EQ(conversion.err, "kivota: another copy of the program is running; nothing was converted\n");
    EXPECT_EQ(FileSize(dir / "plain.bmp"), -1);
    // Finish sends "k" to answer the prompt and returns the exit code.
    EXPECT_EQ(first.Finish("k"), 0);
    // The lock goes with the process that held it.
    EXPECT_EQ(RunProgram(KIVOTA_BINARY, {"-v"}, options).out, "2.8\n");
}

// A lock that cannot be taken for any other reason is no second copy: the program says so in one
// line and runs without it.
struct LockCase {
    std::string name;
    // Called with the case folder. It may create files there before returning the environment for
    // the run.
    std::function<ProgramOptions(const TempFolder&)> options;  // prepares the folder, too
};
std::ostream& operator<<(std::ostream& out, const LockCase& c) {
    return out << c.name;
}

class UnusableLockTest : public testing::TestWithParam<LockCase> {};

// Whatever the cause, exactly one line goes to standard error, the exit code stays 0, and
// photo.bmp is still written.
TEST_P(UnusableLockTest, SaysSoAndConverts) {
    TempFolder dir;
    MakeFixtures(dir);
    const ProgramResult result =
        RunProgram(KIVOTA_BINARY, {"-q", "-i", dir / "photo.dng"}, GetParam().options(dir));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kivota: cannot take the single-instance lock (")) << result.err;
    EXPECT_EQ(SplitLines(result.err).size(), 1u) << result.err;
    EXPECT_GT(FileSize(dir / "photo.bmp"), 0);
}

// The lock file's name inside the runtime folder. The cases below put a folder or a link under
// this name, and the private-folder test looks for it.
const std::string kLockName = "Lumarix RAW to BMP 2.8.lock";

INSTANTIATE_TEST_SUITE_P(
    Causes, UnusableLockTest,
    testing::Values(LockCase{"MissingRuntimeFolder",
                             [](const TempFolder& dir) {
                                 // A runtime folder that does not exist.
                                 return ProgramOptions{{"XDG_RUNTIME_DIR=" + dir / "missing"}};
                             }},
                    LockCase{"RuntimeFolderIsAFile",
                             [](const TempFolder& dir) {
                                 // The runtime path names a regular file, the JPEG fixture,
                                 // instead of a folder.
                                 return ProgramOptions{{"XDG_RUNTIME_DIR=" + dir / "photo.jpg"}};
                             }},
                    LockCase{"FolderInTheLocksPlace",
                             [](const TempFolder& dir) {
                                 // A folder already standing where the lock file would be made.
                                 mkdir((dir / kLockName).c_str(), 0700);
                                 return ProgramOptions{{"XDG_RUNTIME_DIR=" + dir.path()}};
                             }},
                    LockCase{"LinkInTheLocksPlace",
                             [](const TempFolder& dir) {
                                 // A symbolic link in the lock's place, pointing at a path that
                                 // does not exist, also counts as unusable.
                                 symlink((dir / "victim").c_str(), (dir / kLockName).c_str());
                                 return ProgramOptions{{"XDG_RUNTIME_DIR=" + dir.path()}};
                             }},
                    // Without a runtime folder: a per-user folder open to others, or one someone else made.
                    LockCase{"PrivateFolderOpenToOthers",
                             [](const TempFolder& dir) {
                                 // With XDG_RUNTIME_DIR removed, the second list in
                                 // ProgramOptions, the lock goes to kivota-<uid> under TMPDIR, as
                                 // WithoutARuntimeFolderTheLockLivesInAPrivateFolder checks.
                                 const std::string folder = dir / ("kivota-" + std::to_string(getuid()));
                                 mkdir(folder.c_str(), 0777);
                                 // mkdir's mode is reduced by the umask, so chmod makes the folder
                                 // writable by everyone for certain.
                                 chmod(folder.c_str(), 0777);
                                 return ProgramOptions{{"TMPDIR=" + dir.path()}, {"XDG_RUNTIME_DIR"}};
                             }},
                    LockCase{"PrivateFolderOfAnotherUser",
                             [](const TempFolder& dir) {
                                 const std::string folder = dir / ("kivota-" + std::to_string(getuid()));
                                 // Only root can give a folder away; others test the open folder once more.
                                 mkdir(folder.c_str(), 0700);
                                 // chown to another user id succeeds only with root rights;
                                 // otherwise the open-folder setup stands in, so the case still
                                 // ends with an unusable lock.
                                 if (chown(folder.c_str(), getuid() + 1, getgid()) != 0) {
                                     chmod(folder.c_str(), 0777);
                                 }
                                 return ProgramOptions{{"TMPDIR=" + dir.path()}, {"XDG_RUNTIME_DIR"}};
                             }}),
    [](const testing::TestParamInfo<LockCase>& param) { return param.param.name; });

// The program itself creates the private folder, with exactly mode 0700. lstat keeps a link in
// that place from passing as the folder.
TEST(SingleInstanceTest, WithoutARuntimeFolderTheLockLivesInAPrivateFolder) {
    TempFolder dir;
    MakeFixtures(dir);
    const ProgramOptions options{{"TMPDIR=" + dir.path()}, {"XDG_RUNTIME_DIR"}};
    const ProgramResult result = RunProgram(KIVOTA_BINARY, {"-v"}, options);
    EXPECT_EQ(result.out, "2.8\n");
    EXPECT_EQ(result.err, "");
    struct stat info {};
    ASSERT_EQ(lstat((dir / ("kivota-" + std::to_string(getuid()))).c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(PathExists(dir / ("kivota-" + std::to_string(getuid()) + "/" + kLockName)));
    // And it still keeps a second copy out.
    StartedProgram first(KIVOTA_BINARY, {"-q", "-p", "-i", dir / "photo.dng"}, options);
    ASSERT_TRUE(first.WaitForOutput("Press any key to exit."));
    EXPECT_EQ(RunProgram(KIVOTA_BINARY, {"-q", "-i", dir / "plain.nef"}, options).err,
              "kivota: another copy of the program is running; nothing was converted\n");
    EXPECT_EQ(first.Finish("k"), 0);
}

// Relative output folders, and an input named without a folder, resolve against the working
// directory, as with every command; nothing is written beside the program, which is copied into
// a folder of its own here.
class WorkingFolderTest : public testing::Test {
  protected:
    // The program runs from a copy in a folder of its own, with an "out" folder there too. A write
    // that wrongly resolved against the program's folder would land there and be caught.
    void SetUp() override {
        MakeFixtures(work);
        std::filesystem::copy_file(KIVOTA_BINARY, program / "kivota");
        mkdir((program / "out").c_str(), 0755);
    }
    // Every run uses the scratch folder as both working folder and runtime folder, so relative
    // paths resolve against it.
    ProgramResult Run(const Lines& arguments) {
        ProgramOptions options{{"XDG_RUNTIME_DIR=" + work.path()}};
        options.workingFolder = work.path();
        return RunProgram(program / "kivota", arguments, options);
    }
    TempFolder work;
    TempFolder program;
};

TEST_F(WorkingFolderTest, RelativeOutputFolders) {
    for (const std::string folder : {"out", "./out", "out/", "out/../out"}) {
        // Cleared before each run, so the size check reflects that spelling alone.
        std::filesystem::remove(work / "out/photo.bmp");
        const ProgramResult result = Run({"-q", "-d", "-i", work / "photo.dng", "-o", folder});
        EXPECT_EQ(SplitLines(result.out).at(1), "Output: " + folder);
        EXPECT_GT(FileSize(work / "out/photo.bmp"), 0) << folder;
        EXPECT_EQ(FileSize(program / "out/photo.bmp"), -1) << folder;
    }
}

TEST_F(WorkingFolderTest, InputWithoutAFolderWritesBesideItInTheWorkingFolder) {
    // A bare input name resolves against the working folder, and the output is written beside it
    // there.
    const ProgramResult result = Run({"-q", "-i", "photo.dng"});
    EXPECT_EQ(result.out, "");
    EXPECT_GT(FileSize(work / "photo.bmp"), 0);
    EXPECT_EQ(FileSize(program / "photo.bmp"), -1);
}

TEST_F(WorkingFolderTest, HelpNamesTheProgramFile) {
    // The usage line takes the program's file name without its extension, so "convert.bin" shows
    // as "convert". The run keeps its default working folder.
    std::filesystem::rename(program / "kivota", program / "convert.bin");
    const ProgramResult result =
        RunProgram(program / "convert.bin", {"-h"}, {{"XDG_RUNTIME_DIR=" + work.path()}});
    EXPECT_EQ(SplitLines(result.out).at(1), "Usage: convert -i <filename> [options]");
}

// A program in a folder whose path exceeds the system's limit cannot read its own location; it
// says so and stops, instead of taking "/" for its folder.
class ProgramLocationTest : public testing::Test {
  protected:
    // Folders of 200-byte names nested 25 deep, the program copied into the deepest, reached as
    // /proc/self/fd/<descriptor>/kivota.
    void SetUp() override {
        // Each of the 25 levels adds 201 bytes, 5,025 in all, beyond the usual 4,096-byte path
        // limit. The folders are therefore reached through descriptors, one component at a time.
        // The loop stops at the first failed open, and the ASSERT below catches it.
        int folder = open(work.path().c_str(), O_DIRECTORY);
        for (int level = 0; level < 25 && folder >= 0; ++level) {
            mkdirat(folder, kLevel.c_str(), 0755);
            const int next = openat(folder, kLevel.c_str(), O_DIRECTORY);
            // Only the newest level's descriptor stays open, so the loop keeps one descriptor at a
            // time.
            close(folder);
            folder = next;
        }
        ASSERT_GE(folder, 0);
        // Kept open for the whole test, since the run reaches the program through this
        // descriptor's /proc/self/fd entry.
        deepest = folder;
        const std::string program = ReadBytes(KIVOTA_BINARY);
        // The copy is closed before the run, because a file still open for writing cannot be
        // executed.
        const int out = openat(deepest, "kivota", O_WRONLY | O_CREAT | O_CLOEXEC, 0755);
        ASSERT_EQ(write(out, program.data(), program.size()), static_cast<ssize_t>(program.size()));
        close(out);
    }
    // Paths this long are out of reach of the scratch folder's own clean-up.
    void TearDown() override {
        // Closes the kept descriptor, then removes the levels from the top down through
        // descriptors, because no path to the deep levels fits the limit.
        close(deepest);
        const int top = open(work.path().c_str(), O_DIRECTORY);
        RemoveLevels(top);
        close(top);
    }
    // Depth first: it removes the program file at the deeper level (the unlink does nothing where
    // there is none), recurses, and only then removes that level from its parent once the level is
    // empty. Recursion ends at the first level that cannot be opened.
    void RemoveLevels(int parent) {
        const int folder = openat(parent, kLevel.c_str(), O_DIRECTORY);
        if (folder >= 0) {
            unlinkat(folder, "kivota", 0);
            RemoveLevels(folder);
            close(folder);
        }
        unlinkat(parent, kLevel.c_str(), AT_REMOVEDIR);
    }
    // 200 bytes keeps each name below the 255-byte limit for a single name while still pushing the
    // total path past the path limit.
    const std::string kLevel = std::string(200, 'd');
    TempFolder work;
    // -1 until SetUp has opened the deepest level.
    int deepest = -1;
};

TEST_F(ProgramLocationTest, AnUnreadableLocationStopsTheProgram) {
    // A bare name, resolved against the working folder the run is given.
    const std::string input = "kivota-location-test.dng";
    WriteDng(work / input, DngOptions{});
    ProgramOptions options{{"XDG_RUNTIME_DIR=" + work.path()}};
    options.workingFolder = work.path();
    // Started through the descriptor path, so reading /proc/self/exe yields a location too long to
    // return.
    const ProgramResult result =
        RunProgram("/proc/self/fd/" + std::to_string(deepest) + "/kivota", {"-q", "-i", input}, options);
    // Stopping for this reason still exits with 0 and prints nothing on standard output.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    // A sanitizer's runtime, when there is one, warns about the location first.
    EXPECT_EQ(SplitLines(result.err).back(),
              "kivota: cannot read the program's own location (/proc/self/exe); stopping");
    // Nothing is written at the root of the file system or beside the input, so no conversion took
    // place.
    EXPECT_EQ(FileSize("/kivota-location-test.bmp"), -1);
    EXPECT_EQ(FileSize(work / "kivota-location-test.bmp"), -1);
}

}  // namespace
