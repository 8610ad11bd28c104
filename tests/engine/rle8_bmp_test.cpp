/*
 * Checks the RLE8 BMP writer against the library's own RLE8 encoding, and checks the separate
 * pad-clearing routine against hand-made code streams. The writer test encodes a generated 8-bit
 * image with the library. It decodes that encoding with the strict reader ReadRle8 to find where
 * absolute runs put their pad bytes, zeroes those bytes and patches the file-size and image-size
 * header fields with PutField. The written file must then match byte for byte. The same reader
 * then decodes the written file and compares its rows with the image's scan lines.
 */
#include "engine/rle8_bmp.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads a little-endian 32-bit field. The loop starts at the highest byte, so the bytes 0x36 0 0 0
// give 0x36. The offsets 2, 10, 30 and 34 used below are the BMP file size, the pixel data offset,
// the compression and the image data size.
uint32_t Field(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// Writes value least significant byte first, the order Field reads back. The string must already
// hold four bytes at at.
void PutField(std::string& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// What a strict reading of RLE8 data finds: the pixel rows (bottom-up, as stored) and where the
// pad bytes of odd absolute runs are. None when a code runs past a row or the data, or the data
// does not end right after its end-of-bitmap code.
struct Rle8Content {
    std::vector<std::vector<uint8_t>> rows;
    std::vector<size_t> padding;
};

// Decodes pairs of count and value. A non-zero count writes the value count times. A zero count
// selects, by the second byte, end of line, end of bitmap, a delta of two unsigned bytes, or an
// absolute run of that many literal bytes padded to an even length. Pad positions are offsets into
// data, not into the file. For {0,3,7,8,9,0xAA,0,0,0,1} at width 3 and height 1, the run writes 7
// 8 9 and records pad 5. The end of line then moves to row 1, and the end code leaves at equal to
// 10, the size, so the content is returned.
std::optional<Rle8Content> ReadRle8(std::string_view data, int width, int height) {
    Rle8Content content;
    content.rows.assign(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width)));
    size_t at = 0;
    size_t x = 0;
    size_t y = 0;
    // put refuses a pixel past its row or below the last row. Overflowing end-of-line moves and
    // deltas are therefore caught only when the next pixel is written.
    auto put = [&](uint8_t value) {
        if (y >= content.rows.size() || x >= content.rows[y].size()) {
            return false;
        }
        content.rows[y][x++] = value;
        return true;
    };
    while (at + 2 <= data.size()) {
        const auto count = static_cast<uint8_t>(data[at]);
        const auto code = static_cast<uint8_t>(data[at + 1]);
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                if (!put(code)) {
                    return std::nullopt;
                }
            }
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            // The end code must be the last pair; any trailing bytes refuse the data.
            return at == data.size() ? std::optional(content) : std::nullopt;
        } else if (code == 2) {
            if (at + 2 > data.size()) {
                return std::nullopt;
            }
            x += static_cast<uint8_t>(data[at]);
            y += static_cast<uint8_t>(data[at + 1]);
            at += 2;
        } else {
            // The pad byte of an odd run must be present too, so three literals need four bytes
            // after the pair.
            if (at + code + (code & 1) > data.size()) {
                return std::nullopt;
            }
            for (int i = 0; i < code; ++i) {
                if (!put(static_cast<uint8_t>(data[at++]))) {
                    return std::nullopt;
                }
            }
            if ((code & 1) != 0) {
                content.padding.push_back(at++);
            }
        }
    }
    // Running out of pairs without an end code refuses the data, including empty data.
    return std::nullopt;
}

// The library's BMP encoding as it comes, padding and all.
std::string UncompletedLibraryBmp(const Bitmap& image) {
    // Encodes with BMP_SAVE_RLE into a memory stream. The std::string constructor copies the
    // acquired bytes, so the result does not point into the stream's buffer.
    const MemoryStream stream(FreeImage_OpenMemory());
    FreeImage_SaveToMemory(FIF_BMP, image.get(), stream.get(), BMP_SAVE_RLE);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(stream.get(), &data, &size);
    return {reinterpret_cast<const char*>(data), size};
}

// Takes scan lines from index 0 upward, the same order MakeImage fills them and ReadRle8 numbers
// its rows. Each line keeps only its first Width bytes.
std::vector<std::vector<uint8_t>> StoredRows(const Bitmap& image) {
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < Height(image); ++y) {
        const BYTE* line = FreeImage_GetScanLine(image.get(), y);
        rows.emplace_back(line, line + Width(image));
    }
    return rows;
}

// One generated image. name doubles as the test name through CaseName, and pixel gives the palette
// index at (x, y), where y is the scan line index.
struct Rle8Image {
    const char* name;
    int width;
    int height;
    std::function<uint8_t(int x, int y)> pixel;
};
std::ostream& operator<<(std::ostream& out, const Rle8Image& c) {
    return out << c.name;
}

// Fills a 256-entry palette whose first channel is the index itself, so every entry differs, then
// writes pixel(x, y) into each scan line.
Bitmap MakeImage(const Rle8Image& c) {
    Bitmap image(FreeImage_Allocate(c.width, c.height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(image.get());
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), 0};
    }
    for (int y = 0; y < c.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(image.get(), y);
        for (int x = 0; x < c.width; ++x) {
            line[x] = c.pixel(x, y);
        }
    }
    return image;
}

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class Rle8BmpTest : public testing::TestWithParam<Rle8Image> {
  protected:
    TempFolder temp;
};

// The file is the library's encoding with zeros in its pad bytes and the two sizes of what it
// holds; it reads back as the image.
TEST_P(Rle8BmpTest, IsTheLibraryEncodingCompleted) {
    const Bitmap image = MakeImage(GetParam());
    const std::string path = temp / "out.bmp";
    ASSERT_TRUE(WriteRle8Bmp(image, path));
    const std::string file = ReadBytes(path);

    std::string expected = UncompletedLibraryBmp(image);
    // The writer adds no bytes, so only pad values and the two size fields may differ from the
    // library's encoding.
    ASSERT_EQ(file.size(), expected.size());
    const uint32_t pixelOffset = Field(expected, 10);
    ASSERT_EQ(Field(expected, 30), 1u) << "BI_RLE8";
    // Pad offsets come back relative to the pixel data, which is why pixelOffset is added before
    // each one is zeroed.
    const std::optional<Rle8Content> library =
        ReadRle8(std::string_view(expected).substr(pixelOffset), Width(image), Height(image));
    ASSERT_TRUE(library);
    for (const size_t pad : library->padding) {
        expected[pixelOffset + pad] = '\0';
    }
    // Both size fields are taken from the library's total length, which equals the file's length
    // after the size check above.
    PutField(expected, 2, static_cast<uint32_t>(expected.size()));
    PutField(expected, 34, static_cast<uint32_t>(expected.size()) - pixelOffset);
    EXPECT_EQ(file, expected);

    EXPECT_EQ(Field(file, 2), file.size());
    EXPECT_EQ(Field(file, 34), file.size() - pixelOffset);
    const std::optional<Rle8Content> written =
        ReadRle8(std::string_view(file).substr(pixelOffset), Width(image), Height(image));
    ASSERT_TRUE(written);
    // Decoding the written file must give exactly the image's scan lines, so zeroing pads and
    // patching sizes changed no pixel.
    EXPECT_EQ(written->rows, StoredRows(image));
}

// The generator is seeded from y and x / 5 and only its first draw is used, so the same (x, y)
// gives the same value on every run.
uint8_t Noise(int x, int y) {
    // Few values, so that runs of every length from 1 up come and go.
    std::mt19937 random(static_cast<unsigned>(y * 1000 + x / 5));
    return static_cast<uint8_t>(random() % 3);
}

// Widths of one and two pixels cannot use absolute runs, since a zero followed by 0, 1 or 2 is an
// end-of-line, end-of-bitmap or delta code. A 700-pixel solid line needs at least three encoded
// runs, as each count is a single byte, for example 255, 255 and 190.
INSTANTIATE_TEST_SUITE_P(
    Images, Rle8BmpTest,
    testing::Values(
        // Every pixel differs from its neighbour: whole lines as absolute runs, odd ones padded.
        Rle8Image{"OddAbsoluteRuns", 37, 23, [](int x, int y) { return static_cast<uint8_t>(x * 3 + y); }},
        // Longer than one absolute run holds (254 pixels).
        Rle8Image{"LongAbsoluteRuns", 601, 4, [](int x, int y) { return static_cast<uint8_t>(x + y); }},
        // Longer than one encoded run holds (255 pixels).
        Rle8Image{"LongSolidRuns", 700, 3, [](int, int y) { return static_cast<uint8_t>(y); }},
        Rle8Image{"ShortRunsAndSingles", 97, 31, Noise},
        Rle8Image{"OnePixelWide", 1, 5, [](int, int y) { return static_cast<uint8_t>(y * 40); }},
        Rle8Image{"TwoPixelsWide", 2, 5, [](int x, int y) { return static_cast<uint8_t>(x + y); }},
        // Three different pixels between solid runs: an odd absolute run inside the line.
        Rle8Image{"OddRunBetweenSolidRuns", 40, 6,
                  [](int x, int y) { return static_cast<uint8_t>(x >= 10 && x < 13 ? x + y : 200); }}),
    CaseName<Rle8Image>);

// The null and 24-bit images leave no file behind, as the two PathExists checks show. For the
// missing folder only the failed call is checked.
TEST(Rle8BmpWriteTest, RefusesOtherDepthsAndMissingFolders) {
    const TempFolder temp;
    EXPECT_FALSE(WriteRle8Bmp(nullptr, temp / "none.bmp"));
    EXPECT_FALSE(WriteRle8Bmp(Bitmap(FreeImage_Allocate(4, 4, 24)), temp / "deep.bmp"));
    EXPECT_FALSE(WriteRle8Bmp(Bitmap(FreeImage_Allocate(4, 4, 8)), temp / "missing/out.bmp"));
    EXPECT_FALSE(PathExists(temp / "none.bmp"));
    EXPECT_FALSE(PathExists(temp / "deep.bmp"));
}

// data is a complete RLE8 stream, and cleared is what ClearRle8Padding must leave in it when it
// accepts.
struct PaddingCase {
    const char* name;
    std::vector<uint8_t> data;
    std::optional<std::vector<uint8_t>> cleared;  // none: refused
};
std::ostream& operator<<(std::ostream& out, const PaddingCase& c) {
    return out << c.name;
}

class Rle8PaddingTest : public testing::TestWithParam<PaddingCase> {};

// ClearRle8Padding gets no width or height, so only the structure of the codes can refuse.
// Contents are compared only when the case expects acceptance.
TEST_P(Rle8PaddingTest, ClearsPadBytesOfWholeData) {
    const PaddingCase& c = GetParam();
    std::vector<uint8_t> data = c.data;
    EXPECT_EQ(ClearRle8Padding(data), c.cleared.has_value());
    if (c.cleared) {
        EXPECT_EQ(data, *c.cleared);
    }
}

// In RunsAndDelta, 5 0 and 3 1 are encoded runs, 0 2 0 3 is a delta of 0 across and 3 rows, and 0
// 1 is the end, so there is no absolute run and nothing changes. In PadPastTheEnd, a three-byte
// run needs a pad at offset 5, one past the last byte.
INSTANTIATE_TEST_SUITE_P(
    Streams, Rle8PaddingTest,
    testing::Values(
        PaddingCase{
            "OddRun", {0, 3, 7, 8, 9, 0xAA, 0, 0, 0, 1}, std::vector<uint8_t>{0, 3, 7, 8, 9, 0, 0, 0, 0, 1}},
        PaddingCase{
            "EvenRunHasNoPad", {0, 4, 7, 8, 9, 10, 0, 1}, std::vector<uint8_t>{0, 4, 7, 8, 9, 10, 0, 1}},
        // Encoded runs and a delta whose values look like codes are left alone.
        PaddingCase{"RunsAndDelta",
                    {5, 0, 3, 1, 0, 2, 0, 3, 0, 1},
                    std::vector<uint8_t>{5, 0, 3, 1, 0, 2, 0, 3, 0, 1}},
        PaddingCase{"NoEndOfBitmap", {0, 3, 7, 8, 9, 0, 0, 0}, std::nullopt},
        PaddingCase{"RunPastTheEnd", {0, 5, 7, 8, 9, 0, 1}, std::nullopt},
        PaddingCase{"PadPastTheEnd", {0, 3, 7, 8, 9}, std::nullopt},
        PaddingCase{"DataAfterTheEnd", {0, 1, 0, 0}, std::nullopt}, PaddingCase{"Empty", {}, std::nullopt}),
    CaseName<PaddingCase>);

}  // namespace
