// The program's decoders and direct writer against FreeImage's own loaders and save: the same file
// with the same settings must give the same bytes, whichever way the conversion goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/setting_codes.h"
#include "engine/encoding.h"
#include "engine/format_catalogue.h"
#include "engine/pipeline.h"
#include "tests/support/conversion_run.h"
#include "tests/support/dng_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_images.h"

namespace {

const std::filesystem::path kSamples = std::filesystem::path(KIVOTA_TEST_DATA) / "../../shared/fixtures/raw";

// An input file, made in the scratch folder; empty when it cannot be had.
struct Input {
    const char* name;
    std::function<std::string(const TempFolder&)> make;
};

std::ostream& operator<<(std::ostream& out, const Input& input) {
    return out << input.name;
}

std::string Dng(const TempFolder& temp, DngOptions options) {
    const std::string path = temp / "photo.dng";
    return WriteDng(path, options) ? path : std::string();
}

// A scene with a different colour at every corner, so that a turn or a flip shows.
Rgb Gradient(int x, int y) {
    return {static_cast<uint8_t>(20 + x * 2 % 170), static_cast<uint8_t>(40 + y * 3 % 150),
            static_cast<uint8_t>(90 + (x + y) % 100)};
}

Input DngInput(const char* name, int width, int height, std::optional<DngPreview> preview,
               int orientation = 1) {
    return {name, [=](const TempFolder& temp) {
                DngOptions options;
                options.width = width;
                options.height = height;
                options.scene = Gradient;
                options.preview = preview;
                options.orientation = orientation;
                return Dng(temp, options);
            }};
}

std::string Written(const TempFolder& temp, const char* name, const std::string& bytes) {
    WriteBytes(temp / name, bytes);
    return temp / name;
}

// The JPEG's JFIF density fields replaced: unit, then horizontal and vertical density.
std::string WithDensity(std::string jpeg, uint8_t unit, uint16_t x, uint16_t y) {
    const size_t jfif = jpeg.find(std::string("JFIF\0", 5));
    if (jfif == std::string::npos) {
        return {};
    }
    jpeg[jfif + 7] = static_cast<char>(unit);
    jpeg[jfif + 8] = static_cast<char>(x >> 8);
    jpeg[jfif + 9] = static_cast<char>(x & 0xFF);
    jpeg[jfif + 10] = static_cast<char>(y >> 8);
    jpeg[jfif + 11] = static_cast<char>(y & 0xFF);
    return jpeg;
}

Input JpegInput(const char* name, int orientation) {
    return {name, [=](const TempFolder& temp) {
                return Written(temp, "photo.nef", EncodeJpeg(MakePatternBitmap(41, 23, 24), orientation));
            }};
}

// The preview's SOF0 marker turned into the lossless one, which libjpeg-turbo refuses: neither
// TurboJPEG nor FreeImage reads the preview, and FreeImage develops the raw image instead.
std::string WithBrokenPreview(std::string dng) {
    const size_t sof = dng.find("\xFF\xC0");
    if (sof == std::string::npos) {
        return {};
    }
    dng[sof + 1] = '\xC3';
    return dng;
}

// The Exif orientation stored as a LONG: only FreeImage's loader reads it (as its low 16 bits).
std::string WithOrientationAsLong(std::string jpeg) {
    const size_t entry = jpeg.find(std::string("\x12\x01\x03\x00", 4));
    if (entry == std::string::npos) {
        return {};
    }
    jpeg[entry + 2] = '\x04';
    return jpeg;
}

// An Exif block turning the picture by 90 degrees whose first directory claims far more entries
// than it holds: FreeImage's reader would read past its end, so the picture loads unturned.
std::string WithHostileExif(std::string jpeg) {
    const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\x40", 2) +
                             std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + std::string(4, '\0');
    return WithExifSegment(std::move(jpeg), tiff);
}

const Input kInputs[] = {
    DngInput("dng_preview", 64, 48, DngPreview{40, 30, {}, true}),
    DngInput("dng_odd_preview", 64, 48, DngPreview{41, 31, {}, true}),
    DngInput("dng_no_preview", 66, 46, std::nullopt),
    DngInput("dng_turned_3", 64, 48, DngPreview{40, 30, {}, true}, 3),
    DngInput("dng_turned_6", 66, 48, DngPreview{41, 30, {}, true}, 6),
    DngInput("dng_turned_8_no_preview", 66, 46, std::nullopt, 8),
    {"dng_broken_preview",
     [](const TempFolder& temp) {
         DngOptions options;
         options.scene = Gradient;
         options.preview = DngPreview{40, 30, {}, true};
         return Written(temp, "photo.dng", WithBrokenPreview(MakeDng(options)));
     }},
    JpegInput("jpeg", 0),
    JpegInput("jpeg_flipped_2", 2),
    JpegInput("jpeg_turned_3", 3),
    JpegInput("jpeg_flipped_4", 4),
    JpegInput("jpeg_turned_5", 5),
    JpegInput("jpeg_turned_6", 6),
    JpegInput("jpeg_turned_7", 7),
    JpegInput("jpeg_turned_8", 8),
    {"jpeg_grey",
     [](const TempFolder& temp) {
         return Written(temp, "photo.nef", EncodeImage(MakeSolidBitmap(30, 17, 8, {90, 0, 0}), FIF_JPEG, 90));
     }},
    {"jpeg_300_dpi",
     [](const TempFolder& temp) {
         return Written(temp, "photo.nef",
                        WithDensity(EncodeJpeg(MakePatternBitmap(20, 10, 24)), 1, 300, 299));
     }},
    {"jpeg_dots_per_cm",
     [](const TempFolder& temp) {
         return Written(temp, "photo.nef",
                        WithDensity(EncodeJpeg(MakePatternBitmap(20, 10, 24)), 2, 118, 40));
     }},
    {"jpeg_orientation_as_long",
     [](const TempFolder& temp) {
         return Written(temp, "photo.nef",
                        WithOrientationAsLong(EncodeJpeg(MakePatternBitmap(20, 10, 24), 6)));
     }},
    {"jpeg_hostile_exif",
     [](const TempFolder& temp) {
         return Written(temp, "photo.nef", WithHostileExif(EncodeJpeg(MakePatternBitmap(20, 10, 24))));
     }},
    {"text", [](const TempFolder& temp) { return Written(temp, "notes.cr2", std::string(5000, 't')); }},
    {"noise",
     [](const TempFolder& temp) {
         std::string bytes(30'011, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) {
             bytes[i] = static_cast<char>(i * 2654435761u >> 13);
         }
         return Written(temp, "noise.kdc", bytes);
     }},
    {"empty", [](const TempFolder& temp) { return Written(temp, "empty.crw", ""); }},
};

// Settings a conversion runs with, besides the command line's defaults.
struct Variant {
    const char* name;
    std::function<void(ConversionSettings&)> apply;
};

std::ostream& operator<<(std::ostream& out, const Variant& variant) {
    return out << variant.name;
}

Variant LoadAs(const char* name, RawLoadAs code, ToneMapping toneMapping = kToneMappingNone) {
    return {name, [=](ConversionSettings& s) {
                s.input.rawLoadAs = code;
                s.input.rawToneMapping = toneMapping;
            }};
}

// The four loads written as they are, then with the output depth or a stage asking for the library.
// (RLE8 files are left out: FreeImage's encoder leaves the pad byte after an odd run unwritten.)
const Variant kVariants[] = {
    LoadAs("preview", kRawLoadPreview),
    LoadAs("display", kRawLoadRgb24),
    LoadAs("half_size", kRawLoadRgb48Half),
    LoadAs("half_size_linear", kRawLoadRgb48Half, kToneMappingLinear),
    LoadAs("full", kRawLoadRgb48),
    LoadAs("full_linear", kRawLoadRgb48, kToneMappingLinear),
    {"full_at_24_bits",
     [](ConversionSettings& s) {
         s.input.rawLoadAs = kRawLoadRgb48;
         s.output.bmpBpp = 24;
     }},
    {"display_at_32_bits",
     [](ConversionSettings& s) {
         s.input.rawLoadAs = kRawLoadRgb24;
         s.output.bmpBpp = 32;
     }},
    {"full_flipped",
     [](ConversionSettings& s) {
         s.input.rawLoadAs = kRawLoadRgb48;
         s.transform.doImageFlipVertical = 1;
     }},
    {"preview_greyscale", [](ConversionSettings& s) { s.adjustment.doImageGreyscale = 1; }},
    {"preview_exact_palette",
     [](ConversionSettings& s) {
         s.output.bmpBpp = 8;
         s.output.bmpColorTable = kColorTableExact;
     }},
    {"headerless_8_bits",
     [](ConversionSettings& s) {
         s.input.rawLoadAs = kRawLoadRgb8;
         s.input.rawHeaderSize = 16;
     }},
};

// One conversion of a file into a folder of its own, by either way.
struct Conversion {
    FileResult file;
    std::string bytes;
};

using ConvertFunction = FileResult (*)(const std::string&, const StageContext&);

Conversion Convert(const std::string& input, const std::function<void(ConversionSettings&)>& apply,
                   ConvertFunction convert) {
    TempFolder out;
    Settings all;
    ApplyDefaultSettings(all, true, std::nullopt, 0);
    // FreeImage's tone-mapping operators read memory they never wrote for some images that are
    // not RAW loads, so their output may change from run to run; the linear mapping is a variant.
    all.conversion.input.rawToneMapping = kToneMappingNone;
    apply(all.conversion);
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    RunState run = RunWritingTo(out.path());
    StartRunEncoding(all.conversion, run);
    Conversion result;
    result.file = convert(input, {all.conversion, run, catalogue});
    if (result.file.converted) {
        result.bytes = ReadBytes(result.file.outputPath);
        result.file.outputPath = std::filesystem::path(result.file.outputPath).filename();
    }
    return result;
}

// The offset of the first byte that differs; npos when the files are the same.
size_t FirstDifference(const std::string& a, const std::string& b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return x == a.end() && y == b.end() ? std::string::npos : static_cast<size_t>(x - a.begin());
}

void ExpectSameConversion(const std::string& input, const std::function<void(ConversionSettings&)>& apply) {
    const Conversion ours = Convert(input, apply, ConvertFile);
    const Conversion library = Convert(input, apply, ConvertFileWithLibrary);
    ASSERT_EQ(ours.file.converted, library.file.converted);
    EXPECT_EQ(ours.file.sourceBitDepth, library.file.sourceBitDepth);
    EXPECT_EQ(ours.file.resized.width, library.file.resized.width);
    EXPECT_EQ(ours.file.resized.height, library.file.resized.height);
    EXPECT_EQ(ours.file.outputBitDepth, library.file.outputBitDepth);
    EXPECT_EQ(ours.file.outputPath, library.file.outputPath);
    EXPECT_EQ(ours.bytes.size(), library.bytes.size());
    EXPECT_EQ(FirstDifference(ours.bytes, library.bytes), std::string::npos)
        << "the files differ from this byte on";
}

class DecodeEquivalenceTest : public testing::TestWithParam<std::tuple<Input, Variant>> {};

TEST_P(DecodeEquivalenceTest, WritesTheBytesOfTheLibraryPath) {
    const auto& [input, variant] = GetParam();
    TempFolder temp;
    const std::string path = input.make(temp);
    ASSERT_FALSE(path.empty());
    ExpectSameConversion(path, variant.apply);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeEquivalenceTest,
                         testing::Combine(testing::ValuesIn(kInputs), testing::ValuesIn(kVariants)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

// The shared camera files, in the four loads.
class RealFileEquivalenceTest : public testing::TestWithParam<std::tuple<const char*, Variant>> {};

TEST_P(RealFileEquivalenceTest, WritesTheBytesOfTheLibraryPath) {
    const auto& [file, variant] = GetParam();
    const std::filesystem::path input = kSamples / file;
    if (!std::filesystem::exists(input)) {
        GTEST_SKIP() << "no real samples in " << kSamples;
    }
    ExpectSameConversion(input.string(), variant.apply);
}

INSTANTIATE_TEST_SUITE_P(Samples, RealFileEquivalenceTest,
                         testing::Combine(testing::Values("Canon_G2_CRW_0304.CRW", "Kodak_DC120_P003913.KDC"),
                                          testing::Values(kVariants[0], kVariants[1], kVariants[2],
                                                          kVariants[4])),
                         [](const auto& param) {
                             std::string name = std::get<0>(param.param);
                             name = name.substr(0, name.find('.'));
                             return name + "_" + std::get<1>(param.param).name;
                         });

}  // namespace
