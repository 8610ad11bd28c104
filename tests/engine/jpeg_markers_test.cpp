/*
 * Builds minimal JPEG byte streams and checks what ReadJpegMarkers reports. Each stream holds a
 * start marker, chosen segments, a scan header, a little entropy data with a stuffed FF 00, and an
 * end marker. The reports checked are dots per meter from a JFIF header, the EXIF orientation in
 * either byte order, and an empty result for layouts it leaves to FreeImage. With no usable JFIF
 * header or orientation, 2835 dots per meter and orientation 1 are expected.
 */
#include "engine/jpeg_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Be16(unsigned value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string Segment(uint8_t marker, const std::string& data) {
    // The length field counts its own two bytes, hence size + 2.
    return std::string("\xFF", 1) + static_cast<char>(marker) + Be16(static_cast<unsigned>(data.size() + 2)) +
           data;
}

std::string Jfif(uint8_t unit, unsigned x, unsigned y) {
    // JFIF APP0 body: identifier, two version bytes, the unit, 16-bit X and Y densities and two
    // zero thumbnail sizes, 14 bytes in all.
    return Segment(0xE0, std::string("JFIF\0\x01\x02", 7) + static_cast<char>(unit) + Be16(x) + Be16(y) +
                             std::string(2, '\0'));
}

struct ExifEntry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

// An APP1 Exif segment whose first directory holds the entries, in either byte order.
std::string Exif(const std::vector<ExifEntry>& entries, bool bigEndian = false) {
    const auto put16 = [bigEndian](std::string& out, unsigned v) {
        out += bigEndian ? Be16(v) : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    const auto put32 = [&](std::string& out, uint32_t v) {
        put16(out, bigEndian ? v >> 16 : v & 0xFFFF);
        put16(out, bigEndian ? v & 0xFFFF : v >> 16);
    };
    std::string tiff = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    put32(tiff, 8);
    put16(tiff, static_cast<unsigned>(entries.size()));
    for (const ExifEntry& e : entries) {
        put16(tiff, e.tag);
        put16(tiff, e.type);
        put32(tiff, e.count);
        // A single SHORT sits in the first two bytes of the four-byte value field, padded with
        // zeros, in either byte order.
        if (e.type == 3 && e.count == 1) {
            put16(tiff, e.value);
            put16(tiff, 0);
        } else {
            put32(tiff, e.value);
        }
    }
    put32(tiff, 0);
    return Segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

ExifEntry Orientation(uint32_t value) {
    return {0x0112, 3, 1, value};
}

// SOI, the segments, a scan header and some entropy-coded data.
std::vector<uint8_t> Jpeg(const std::string& segments,
                          const std::string& afterScan = "\x12\x34\xFF\x00\x56") {
    const std::string bytes =
        std::string("\xFF\xD8", 2) + segments + Segment(0xDA, std::string(10, '\0')) + afterScan + "\xFF\xD9";
    return {bytes.begin(), bytes.end()};
}

TEST(JpegMarkersTest, ResolutionFollowsTheJfifUnit) {
    struct Case {
        uint8_t unit;
        unsigned x, y;
        unsigned expectedX, expectedY;
    };
    // Unit 1 is per inch: 72 / 0.0254 = 2834.6 rounds to 2835, 300 gives 11811 and 299 gives
    // 11771.65, rounded to 11772. Unit 2 is per centimetre, so values are multiplied by 100. Units
    // 0 and 3 fall back to 2835.
    const Case cases[] = {{1, 72, 72, 2835, 2835},
                          {1, 300, 299, 11811, 11772},
                          {2, 118, 40, 11800, 4000},
                          {0, 1, 1, 2835, 2835},
                          {3, 50, 50, 2835, 2835}};
    for (const Case& c : cases) {
        const auto facts = ReadJpegMarkers(Jpeg(Jfif(c.unit, c.x, c.y)));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->dotsPerMeterX, c.expectedX) << int(c.unit) << " " << c.x;
        EXPECT_EQ(facts->dotsPerMeterY, c.expectedY) << int(c.unit) << " " << c.y;
    }
}

TEST(JpegMarkersTest, AShortApp0IsNoJfifHeader) {
    // The ten bytes end inside the densities, so the header is ignored and the default applies.
    const auto facts = ReadJpegMarkers(Jpeg(Segment(0xE0, std::string("JFIF\0\x01\x02\x01\x01\x2C", 10))));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->dotsPerMeterX, 2835u);
}

TEST(JpegMarkersTest, ReadsTheOrientationInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        const auto facts =
            ReadJpegMarkers(Jpeg(Jfif(1, 72, 72) + Exif({{0x010F, 2, 4, 0}, Orientation(6)}, bigEndian)));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->orientation, 6) << bigEndian;
    }
}

TEST(JpegMarkersTest, WithoutExifTheImageIsUpright) {
    const auto facts = ReadJpegMarkers(Jpeg(Jfif(1, 72, 72) + Segment(0xE1, "http://ns.adobe.com/xap/1.0/")));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->orientation, 1);
}

TEST(JpegMarkersTest, TheLastOrientationRead) {
    const auto facts = ReadJpegMarkers(Jpeg(Exif({Orientation(3)}) + Exif({Orientation(8)})));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->orientation, 8);
}

// FreeImage stops reading a directory at an entry of an unknown type, and skips a directory that
// does not fit its segment.
TEST(JpegMarkersTest, OrientationsFreeImageNeverReadsTurnNothing) {
    // Type 99 ends the directory before the orientation entry, so 6 is never read.
    const auto afterBadType = ReadJpegMarkers(Jpeg(Exif({{0x010F, 99, 1, 0}, Orientation(6)})));
    ASSERT_TRUE(afterBadType);
    EXPECT_EQ(afterBadType->orientation, 1);

    std::string tooMany = Exif({Orientation(6)});
    tooMany[4 + 6 + 8] = 40;  // the entry count, little-endian, after the segment header and signature
    const auto overlong = ReadJpegMarkers(Jpeg(tooMany));
    ASSERT_TRUE(overlong);
    EXPECT_EQ(overlong->orientation, 1);
}

// What FreeImage reads in ways of its own is left to FreeImage.
TEST(JpegMarkersTest, UnusualLayoutsAreLeftToTheLibrary) {
    // Each layout gives an empty result instead of partial facts.
    const std::vector<std::vector<uint8_t>> unusual = {
        Jpeg(Exif({{0x0112, 4, 1, 6}})),                              // orientation as a LONG
        Jpeg(Exif({{0x0112, 3, 2, 6}})),                              // two orientation values
        Jpeg(Jfif(1, 72, 72) + "\x01\x02" + Exif({Orientation(6)})),  // bytes between markers
        Jpeg(Segment(0xE1, std::string("Exi", 3))),                   // a segment shorter than "Exif"
        Jpeg("", Segment(0xE1, "late")),                              // an APP1 after the first scan
        Jpeg(std::string("\xFF\xD0", 2)),                             // a restart marker before the scan
    };
    for (size_t i = 0; i < std::size(unusual); ++i) {
        EXPECT_FALSE(ReadJpegMarkers(unusual[i])) << i;
    }
    std::vector<uint8_t> truncated = Jpeg(Jfif(1, 72, 72));
    // Twelve bytes stop inside the JFIF segment's data; the last check feeds bytes that do not
    // begin with the JPEG start marker.
    truncated.resize(12);
    EXPECT_FALSE(ReadJpegMarkers(truncated));
    EXPECT_FALSE(ReadJpegMarkers(std::vector<uint8_t>{'B', 'M', 0, 0}));
}

}  // namespace
