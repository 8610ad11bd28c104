/*
 * Builds small little-endian TIFF directories inside a JPEG's EXIF segment and checks, case by
 * case, whether HasSoundExif accepts them. Each case also checks that the picture still loads from
 * a raw-named file as 24-bit 8 x 4 data. Unsound cases have a directory count or offset running
 * past the data, a header too short to read, a thumbnail whose offset plus length wraps around, or
 * a thumbnail carrying unsound EXIF of its own. After DropExif, any case's data must pass the
 * check.
 */
#include "engine/jpeg_exif.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/load_input.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

std::string U16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
std::string U32(uint32_t value) {
    return U16(value & 0xFFFF) + U16(value >> 16);
}

struct Entry {
    uint16_t tag;
    uint32_t value;
};

// A little-endian IFD of LONG entries (SHORT for the orientation), then the next IFD's offset.
std::string Directory(const std::vector<Entry>& entries, uint32_t next, uint32_t count = 0) {
    // A nonzero count overrides the real number of entries, so a directory can claim more entries
    // than it holds; at 12 bytes an entry, one entry makes 2 + 12 + 4 = 18 bytes.
    std::string ifd = U16(count ? count : static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        ifd += U16(e.tag) + U16(e.tag == 0x0112 ? 3 : 4) + U32(1) + U32(e.value);
    }
    return ifd + U32(next);
}

// Little-endian TIFF header whose first directory starts at offset 8, right after the header.
const std::string kHeader = std::string("II*\0", 4) + U32(8);
const Entry kOrientation{0x0112, 6};

// An 8 x 4 picture.
std::string Picture() {
    return EncodeImage(MakeSolidBitmap(8, 4, 24, {200, 30, 30}), FIF_JPEG, 95);
}

// IFD0 (orientation) at 8, 18 bytes; IFD1 at 26 with the thumbnail's offset and length, 30 bytes;
// whatever follows starts at 56.
std::string WithThumbnail(uint32_t offset, uint32_t length, const std::string& following = "") {
    return kHeader + Directory({kOrientation}, 26) + Directory({{0x0201, offset}, {0x0202, length}}, 0) +
           following;
}

struct ExifCase {
    std::string name;
    std::string jpeg;
    bool sound;
    bool wholePicture = true;  // false: the file ends inside its EXIF segment
};
std::ostream& operator<<(std::ostream& out, const ExifCase& c) {
    return out << c.name;
}

class JpegExifTest : public testing::TestWithParam<ExifCase> {};

TEST_P(JpegExifTest, TellsSoundExifFromHostile) {
    EXPECT_EQ(HasSoundExif(GetParam().jpeg), GetParam().sound);
}

// Whatever the EXIF data, the picture loads: with its orientation when the EXIF is sound, without
// any EXIF when it is not.
TEST_P(JpegExifTest, ThePictureLoadsEitherWay) {
    if (!GetParam().wholePicture) {
        GTEST_SKIP() << "no picture to load";
    }
    TempFolder temp;
    WriteBytes(temp / "photo.nef", GetParam().jpeg);
    Settings all;
    ApplyDefaultSettings(all, false, std::nullopt, 0);
    const Bitmap image = LoadInputImage(temp / "photo.nef", all.conversion);
    ASSERT_TRUE(image);
    EXPECT_EQ(BitsPerPixel(image), 24);
    // Only the pixel count is checked, since orientation 6 may swap width and height.
    EXPECT_EQ(Width(image) * Height(image), 32);
    // A tolerance of 8 allows for JPEG loss.
    EXPECT_NEAR(PixelAt(image, 1, 1).red, 200, 8);

    std::string dropped = GetParam().jpeg;
    DropExif(dropped);
    EXPECT_TRUE(HasSoundExif(dropped));
}

// Offsets count from the TIFF header, and 56 is just past both directories. So 56 with length 6
// fits, and 56 with 100 runs past the end yet stays sound. 0xFFFFFFF0 plus 0x20 wraps 32 bits to
// 0x10 and is refused. FirstDirectoryAtTheEnd points at offset 9, the end of its 9-byte block.
// CutOffByTheEnd keeps only the first 30 bytes of the whole file, so there is no picture to load.
INSTANTIATE_TEST_SUITE_P(
    Segments, JpegExifTest,
    testing::Values(
        ExifCase{"NoExif", Picture(), true},
        ExifCase{"MarkerAtTheEnd",
                 Picture() + std::string("\xFF\xE1\x00\x10"
                                         "Exif",
                                         8),
                 true},
        ExifCase{"Orientation", WithExifSegment(Picture(), kHeader + Directory({kOrientation}, 0)), true},
        ExifCase{"NotTiff", WithExifSegment(Picture(), "not tiff data"), true},
        ExifCase{"FirstDirectoryTooLong",
                 WithExifSegment(Picture(), kHeader + Directory({kOrientation}, 0, 0x4001)), false},
        ExifCase{"FirstDirectoryAtTheEnd", WithExifSegment(Picture(), std::string("II*\0", 4) + U32(9) + "x"),
                 false},
        ExifCase{"TooShortForAHeader", WithExifSegment(Picture(), "II*"), false},
        ExifCase{"CutOffByTheEnd",
                 WithExifSegment(Picture(), kHeader + Directory({kOrientation}, 0)).substr(0, 30), false,
                 false},
        ExifCase{"ThumbnailInside", WithExifSegment(Picture(), WithThumbnail(56, 6, "\xFF\xD8\xFF\xD9xx")),
                 true},
        ExifCase{"ThumbnailPastTheEnd", WithExifSegment(Picture(), WithThumbnail(56, 100)), true},
        ExifCase{"ThumbnailWrapsAround", WithExifSegment(Picture(), WithThumbnail(0xFFFFFFF0, 0x20)), false},
        ExifCase{
            "ThumbnailWithHostileExif",
            WithExifSegment(Picture(), WithThumbnail(56, 40,
                                                     WithExifSegment("\xFF\xD8\xFF\xD9",
                                                                     kHeader + Directory({}, 0, 0x4001)))),
            false}),
    [](const testing::TestParamInfo<ExifCase>& param) { return param.param.name; });

}  // namespace
