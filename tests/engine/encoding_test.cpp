/*
 * Checks the encoding helpers: the save flags and the bit-depth setting each output format takes
 * from the conversion settings, the depth and flags StartRunEncoding fixes for a run,
 * HighestPaletteIndex, and WriteExactPaletteBmp, which writes an 8-bit BMP with only the palette
 * entries its pixels use. Each exact-palette file is compared with FreeImage's own BMP encoding of
 * the same image: the header fields are read back as little-endian numbers, the palette is checked
 * entry by entry, and the pixel bytes are matched after the library's 1078-byte header and
 * palette. QImage then decodes the file as a second reader. The last tests cover files that must
 * not be written or replaced, with a file-size limit used to make a write run short.
 */
#include "engine/encoding.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/setting_codes.h"
#include "engine/rle8_bmp.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

class EncodingTest : public testing::Test {
  protected:
    // Each test starts from the default settings and a run that has not been started; tests that
    // need the run's depth or flags call StartRunEncoding themselves.
    EncodingTest() { ApplyDefaultSettings(allSettings, false, std::nullopt, 0); }

    Settings allSettings;
    ConversionSettings& settings = allSettings.conversion;
    RunState run;
};

// One row of the save-flag table: the extension asked about, the output settings the row changes,
// and the flags expected back.
struct FlagsCase {
    const char* name;
    const char* extension;
    std::function<void(ConversionSettings::Output&)> set;
    int32_t flags;
};

class SaveFlagsTest : public EncodingTest, public testing::WithParamInterface<FlagsCase> {};

TEST_P(SaveFlagsTest, CombinesTheFormatSettings) {
    const FlagsCase& c = GetParam();
    c.set(settings.output);
    EXPECT_EQ(SaveFlagsFor(c.extension, settings), c.flags);
}

using Output = ConversionSettings::Output;

// A code one past the highest named one adds no flag for its part, and a format with no flags of
// its own, or an unknown extension, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveFlagsTest,
    testing::Values(
        FlagsCase{"BmpPlain", "bmp", [](Output& o) { o.bmpCompression = kRleOff; }, 0},
        FlagsCase{"BmpRle", "bmp", [](Output& o) { o.bmpCompression = kRleOn; }, BMP_SAVE_RLE},
        FlagsCase{"BmpUnknownCompression", "bmp", [](Output& o) { o.bmpCompression = kRleOn + 1; }, 0},
        FlagsCase{"ExrNone", "exr", [](Output& o) { o.exrCompression = kExrNone; }, EXR_NONE},
        FlagsCase{"ExrPiz", "exr", [](Output& o) { o.exrCompression = kExrPiz; }, EXR_PIZ},
        FlagsCase{"ExrB44", "exr", [](Output& o) { o.exrCompression = kExrB44; }, EXR_B44},
        FlagsCase{"ExrUnknown", "exr", [](Output& o) { o.exrCompression = kExrB44 + 1; }, 0},
        FlagsCase{"JpgProgressive444", "jpg",
                  [](Output& o) {
                      // Quality 95 with no chroma subsampling, saved as progressive; the expected
                      // flags are given as one number.
                      o.jpgQuality = 95;
                      o.jpgChroma = kChromaNone;
                      o.jpgSaveAs = kJpegProgressive;
                  },
                  0x1205F},
        FlagsCase{"JpgBaseline422", "jpg",
                  [](Output& o) {
                      o.jpgQuality = 80;
                      o.jpgChroma = kChromaLow;
                      o.jpgSaveAs = kJpegSimple;
                  },
                  80 | JPEG_SUBSAMPLING_422 | JPEG_BASELINE},
        FlagsCase{"JpgOptimised420", "jpg",
                  [](Output& o) {
                      o.jpgQuality = 50;
                      o.jpgChroma = kChromaMedium;
                      o.jpgSaveAs = kJpegOptimized;
                  },
                  50 | JPEG_SUBSAMPLING_420 | JPEG_OPTIMIZE},
        FlagsCase{"JpgUnknownCodes", "jpg",
                  [](Output& o) {
                      o.jpgQuality = 70;
                      // Both codes are one past their range, so only the quality, 70, is left.
                      o.jpgChroma = kChromaHigh + 1;
                      o.jpgSaveAs = kJpegProgressive + 1;
                  },
                  70},
        FlagsCase{"JxrAlwaysLossless", "jxr", [](Output&) {}, JXR_LOSSLESS},
        FlagsCase{"PngNoneInterlaced", "png",
                  [](Output& o) {
                      o.pngCompression = kPngNone;
                      o.pngInterlaced = 1;
                  },
                  0x300},
        FlagsCase{"PngBest", "png", [](Output& o) { o.pngCompression = kPngZlib9; }, PNG_Z_BEST_COMPRESSION},
        FlagsCase{"PngUnknown", "png", [](Output& o) { o.pngCompression = kPngZlib9 + 1; }, 0},
        FlagsCase{"TgaRle", "tga", [](Output& o) { o.tgaCompression = kRleOn; }, TARGA_SAVE_RLE},
        FlagsCase{"TgaPlain", "tga", [](Output& o) { o.tgaCompression = kRleOff; }, 0},
        FlagsCase{"TiffNone", "tiff", [](Output& o) { o.tiffCompression = kTiffNone; }, TIFF_NONE},
        FlagsCase{"TiffLzwCmyk", "tiff",
                  [](Output& o) {
                      o.tiffCompression = kTiffLzw;
                      o.tiffColorModel = kColorModelCmyk;
                  },
                  TIFF_LZW | TIFF_CMYK},
        FlagsCase{"TiffLogLuvLab", "tiff",
                  [](Output& o) {
                      // The Lab colour model adds no flag to LogLuv compression, unlike CMYK with
                      // LZW in the row above.
                      o.tiffCompression = kTiffLogLuv;
                      o.tiffColorModel = kColorModelLab;
                  },
                  TIFF_LOGLUV},
        FlagsCase{"TiffUnknown", "tiff", [](Output& o) { o.tiffCompression = kTiffLogLuv + 1; }, 0},
        FlagsCase{"WebpAlwaysLossless", "webp", [](Output&) {}, WEBP_LOSSLESS},
        FlagsCase{"GifNone", "gif", [](Output&) {}, 0}, FlagsCase{"Unknown", "xyz", [](Output&) {}, 0}),
    [](const testing::TestParamInfo<FlagsCase>& row) { return std::string(row.param.name); });

// Each format reads its own depth setting. A format without one gives 0, and so does an extension
// in capitals, so the extension must be in lower case.
TEST_F(EncodingTest, BitDepthSettingOfEachFormat) {
    settings.output.bmpBpp = 24;
    settings.output.tiffBpp = 48;
    settings.output.xpmBpp = 8;
    EXPECT_EQ(BitDepthSettingFor("bmp", settings), 24);
    EXPECT_EQ(BitDepthSettingFor("tiff", settings), 48);
    EXPECT_EQ(BitDepthSettingFor("xpm", settings), 8);
    EXPECT_EQ(BitDepthSettingFor("png", settings), 0);
    EXPECT_EQ(BitDepthSettingFor("BMP", settings), 0);
}

// Before any depth is set, a BMP run keeps the loaded depth (depth 0 with keepBitDepth) and uses
// no flags. After the setting changes to 8 bits with RLE, a second StartRunEncoding replaces all
// three values, so it must run again after any settings change.
TEST_F(EncodingTest, RunStartFixesDepthAndFlags) {
    run.outputFormat = "bmp";
    StartRunEncoding(settings, run);
    EXPECT_EQ(run.outputBitDepth, 0);
    EXPECT_TRUE(run.keepBitDepth);
    EXPECT_EQ(run.outputSaveFlags, 0);

    settings.output.bmpBpp = 8;
    settings.output.bmpCompression = kRleOn;
    StartRunEncoding(settings, run);
    EXPECT_EQ(run.outputBitDepth, 8);
    EXPECT_FALSE(run.keepBitDepth);
    EXPECT_EQ(run.outputSaveFlags, BMP_SAVE_RLE);
}

// An 8-bit image using every index from 0 to `highest` (given enough pixels) in reading order;
// odd widths leave row padding, which is filled with 255 to show that it is not read.
Bitmap MakeIndexedBitmap(int width, int height, int highest) {
    Bitmap image(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(image.get());
    for (int i = 0; i < 256; ++i) {
        // Blue is i, so every palette entry differs from every other, and a wrong entry shows in
        // the colour.
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    }
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(image.get(), y);
        // The whole pitch is filled first, so the bytes past the width keep 255 as padding, and
        // the loop below then overwrites only the first width bytes.
        std::fill(line, line + FreeImage_GetPitch(image.get()), BYTE{255});
        for (int x = 0; x < width; ++x) {
            // The index cycles through 0..highest in scanline order. For example, at width 5 and
            // highest 15, pixel (2, 1) gets (1*5+2) % 16 = 7.
            line[x] = static_cast<BYTE>((y * width + x) % (highest + 1));
        }
    }
    return image;
}

TEST(HighestPaletteIndexTest, ReadsPixelsOnly) {
    // With width 5 the pitch is 8, so 255 sits in the padding while every pixel is 0; a result of
    // 0 shows the padding is not read. A 24-bit image and a null one also give 0.
    EXPECT_EQ(HighestPaletteIndex(MakeIndexedBitmap(5, 3, 0)), 0);
    EXPECT_EQ(HighestPaletteIndex(MakeIndexedBitmap(5, 30, 15)), 15);
    EXPECT_EQ(HighestPaletteIndex(MakeIndexedBitmap(301, 2, 255)), 255);
    EXPECT_EQ(HighestPaletteIndex(MakeSolidBitmap(5, 3, 24, {255, 255, 255})), 0);
    EXPECT_EQ(HighestPaletteIndex(nullptr), 0);
}

// Reads `count` bytes at offset `at` as a little-endian number, as BMP headers store them. The
// loop starts at the last byte and shifts each earlier byte in below it, so bytes 36 00 00 00 give
// 0x36 = 54.
uint32_t Field(const std::string& bytes, size_t at, size_t count = 4) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// The library's own BMP encoding of the image, RLE8 padding cleared.
std::string LibraryBmp(const Bitmap& image, int flags) {
    return EncodeWithLibrary(image, FIF_BMP, flags).value_or("");
}

class ExactPaletteTest : public EncodingTest {
  protected:
    ExactPaletteTest() {
        run.outputFormat = "bmp";
        run.outputFormatId = FIF_BMP;
        settings.output.bmpBpp = 8;
        settings.output.bmpColorTable = kColorTableExact;
    }
    // StartRunEncoding is called here so that the RLE flag reaches the run's save flags; the
    // constructor sets the run's format by hand.
    void UseRle() {
        settings.output.bmpCompression = kRleOn;
        StartRunEncoding(settings, run);
    }
    bool Write(const Bitmap& image, const std::string& path) {
        return WriteExactPaletteBmp(image, path, settings, run);
    }
    std::vector<std::string> FolderContent() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempFolder temp;
};

// The highest index the pixels use, and whether RLE8 is on; operator<< names the case in failure
// messages.
struct PaletteCase {
    int highest;
    bool rle;
};
std::ostream& operator<<(std::ostream& out, const PaletteCase& c) {
    return out << "indices 0 to " << c.highest << (c.rle ? " in RLE8" : "");
}

class ExactPaletteLayoutTest : public ExactPaletteTest, public testing::WithParamInterface<PaletteCase> {};

TEST_P(ExactPaletteLayoutTest, WritesOnlyTheUsedColourEntries) {
    const PaletteCase& c = GetParam();
    if (c.rle) {
        UseRle();
    }
    const Bitmap image = MakeIndexedBitmap(37, 23, c.highest);
    const std::string path = temp / "out.bmp";
    ASSERT_TRUE(Write(image, path));

    const std::string file = ReadBytes(path);
    const std::string library = LibraryBmp(image, c.rle ? BMP_SAVE_RLE : 0);
    // Only entries 0..highest are written. For highest 15 that is 16 entries, so the pixels start
    // at 54 + 4*16 = 118, after the 14-byte file header and the 40-byte info header.
    const uint32_t entries = static_cast<uint32_t>(c.highest) + 1;
    const uint32_t pixelOffset = 54 + 4 * entries;
    // The library's file carries all 256 entries, so its pixels begin at 54 + 1024 = 1078, and
    // everything from there on is its pixel data.
    const size_t pixelBytes = library.size() - 1078;
    ASSERT_EQ(file.size(), pixelOffset + pixelBytes);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The header fields by offset: file size, reserved zero, pixel offset, info-header size 40,
    // width, height, 8 bits per pixel, compression (1 for RLE8), the size of the pixel data, then
    // the colours used and the colours important, both equal to the entry count.
    EXPECT_EQ(Field(file, 2), file.size());
    EXPECT_EQ(Field(file, 6), 0u);
    EXPECT_EQ(Field(file, 10), pixelOffset);
    EXPECT_EQ(Field(file, 14), 40u);
    EXPECT_EQ(Field(file, 18), 37u);
    EXPECT_EQ(Field(file, 22), 23u);
    EXPECT_EQ(Field(file, 28, 2), 8u);
    EXPECT_EQ(Field(file, 30), c.rle ? 1u : 0u);
    EXPECT_EQ(Field(file, 34), pixelBytes);
    EXPECT_EQ(Field(file, 46), entries);
    EXPECT_EQ(Field(file, 50), entries);
    const RGBQUAD* palette = FreeImage_GetPalette(image.get());
    for (uint32_t i = 0; i < entries; ++i) {
        // Each entry is stored as blue, green, red and a zero byte, so read as a little-endian
        // number it is blue | green<<8 | red<<16.
        const uint32_t expected = palette[i].rgbBlue | palette[i].rgbGreen << 8 | palette[i].rgbRed << 16;
        ASSERT_EQ(Field(file, 54 + 4 * i), expected) << "entry " << i;
    }
    // The pixel bytes, RLE8 or not, must match the library's byte for byte.
    EXPECT_EQ(file.substr(pixelOffset), library.substr(1078));

    // An independent decoder reads the same picture. (FreeImage 3.18 cannot read RLE8 files back,
    // not even its own.)
    const QImage decoded(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.colorCount(), static_cast<int>(entries));
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Every pixel must decode to the colour PixelAt gives for the source image.
            const Rgb expected = PixelAt(image, x, y);
            ASSERT_EQ(decoded.pixel(x, y), qRgb(expected.red, expected.green, expected.blue))
                << x << "," << y;
        }
    }
}

// Highest indices 0 and 255 are the edges: a table of one entry, and the full table of 256.
INSTANTIATE_TEST_SUITE_P(Palettes, ExactPaletteLayoutTest,
                         testing::Values(PaletteCase{15, false}, PaletteCase{15, true}, PaletteCase{0, false},
                                         PaletteCase{255, false}, PaletteCase{255, true}));

// Sixteen entries put the pixels at 54 + 64 = 118.
TEST_F(ExactPaletteTest, SixteenColoursStartThePixelsAtByte118) {
    ASSERT_TRUE(Write(MakeIndexedBitmap(16, 16, 15), temp / "out.bmp"));
    const std::string file = ReadBytes(temp / "out.bmp");
    EXPECT_EQ(Field(file, 10), 118u);
    EXPECT_EQ(Field(file, 46), 16u);
    EXPECT_EQ(Field(file, 50), 16u);
}

TEST_F(ExactPaletteTest, ReplacesAnExistingFile) {
    WriteBytes(temp / "out.bmp", "old");
    // The old content is replaced, and no second file is left in the folder.
    ASSERT_TRUE(Write(MakeIndexedBitmap(4, 4, 3), temp / "out.bmp"));
    EXPECT_EQ(ReadBytes(temp / "out.bmp").substr(0, 2), "BM");
    EXPECT_EQ(FolderContent(), std::vector<std::string>{"out.bmp"});
}

TEST_F(ExactPaletteTest, NothingToWriteCreatesNoFile) {
    // Each refused case returns false and leaves the folder empty.
    EXPECT_FALSE(Write(nullptr, temp / "none.bmp"));
    // Not an 8-bit BMP encoding: a 24-bit image, or an 8-bit image encoded as PNG.
    EXPECT_FALSE(Write(MakeSolidBitmap(4, 4, 24, {}), temp / "deep.bmp"));
    // The image is 8-bit here, but the run's format id is PNG, so the .bmp in the file name does
    // not matter.
    run.outputFormatId = FIF_PNG;
    EXPECT_FALSE(Write(MakeIndexedBitmap(4, 4, 3), temp / "png.bmp"));
    EXPECT_TRUE(FolderContent().empty());
}

TEST_F(ExactPaletteTest, AMissingFolderFails) {
    // The write fails and the missing folder is not created.
    EXPECT_FALSE(Write(MakeIndexedBitmap(4, 4, 3), temp / "missing/out.bmp"));
    EXPECT_FALSE(PathExists(temp / "missing"));
}

// Limits the size of files this process may write, so that a write runs short.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored first, because going past RLIMIT_FSIZE would otherwise end the process;
    // while it is ignored, the write fails with EFBIG instead. Only the soft limit is lowered, so
    // the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is restored before the handler, so the default handler is never in place while
        // the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

  private:
    // The limits found at construction, put back on destruction.
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(ExactPaletteTest, AFailedWriteKeepsTheExistingFile) {
    // The header and a 16-entry palette alone take 54 + 64 = 118 bytes, past the 100 allowed, so
    // the write runs short. The old file must still read "old", with nothing left beside it.
    WriteBytes(temp / "out.bmp", "old");
    bool written = true;
    {
        // The limit ends with this scope, right after the write and before the checks.
        const FileSizeLimit limit(100);
        written = Write(MakeIndexedBitmap(64, 64, 15), temp / "out.bmp");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(temp / "out.bmp"), "old");
    EXPECT_EQ(FolderContent(), std::vector<std::string>{"out.bmp"});
}

}  // namespace
