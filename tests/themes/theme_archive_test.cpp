/*
 * Builds theme archives as zip files in a temp folder with libarchive, then checks how ListThemes,
 * ThemeDisplayName, LoadTheme and CfgValue read them. Each test writes theme.cfg plus solid-colour
 * PNGs and loads them over a copy of the built-in images held by the fixture. It then compares the
 * colour at pixel (0, 0), or whole image sets, against the untouched built-in set. Oversized or
 * undeclared damage is made by padding the data or by patching the zip headers in place. The cfg
 * parser is also driven directly with CR LF text to pin down its matching, trimming and group
 * rules.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/setting_codes.h"
#include "tests/support/temp_folder.h"
#include "themes/image_sets.h"

namespace {

// Four distinct opaque colours, so the colour at pixel (0, 0) tells which archive entry a picture
// came from.
constexpr QRgb kRed = qRgb(200, 20, 20);
constexpr QRgb kGreen = qRgb(20, 200, 20);
constexpr QRgb kBlue = qRgb(20, 20, 200);
constexpr QRgb kYellow = qRgb(220, 210, 20);

struct ZipEntry {
    std::string name;
    std::string data;
};

struct ArchiveWriteFree {
    void operator()(archive* zip) const { archive_write_free(zip); }
};
struct ArchiveEntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    // The custom deleters release the archive and each entry on every return, including the early
    // return that a failing ASSERT makes from this void helper.
    const std::unique_ptr<archive, ArchiveWriteFree> zip(archive_write_new());
    ASSERT_EQ(archive_write_set_format_zip(zip.get()), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(zip.get(), path.c_str()), ARCHIVE_OK);
    for (const ZipEntry& file : entries) {
        const std::unique_ptr<archive_entry, ArchiveEntryFree> entry(archive_entry_new());
        archive_entry_set_pathname(entry.get(), file.name.c_str());
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(file.data.size()));
        // Each entry is a regular file whose size is set before its header is written, and
        // archive_write_data must accept exactly that many bytes.
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        ASSERT_EQ(archive_write_header(zip.get(), entry.get()), ARCHIVE_OK);
        ASSERT_EQ(archive_write_data(zip.get(), file.data.data(), file.data.size()),
                  static_cast<la_ssize_t>(file.data.size()));
    }
    ASSERT_EQ(archive_write_close(zip.get()), ARCHIVE_OK);
}

// Makes the archive declare `size` bytes for the entry `name`, in its local header and in the
// central directory, without changing the data.
void DeclareEntrySize(const std::string& path, const std::string& name, uint32_t size) {
    // Only the uncompressed-size field is rewritten. In a local file header the name starts at
    // byte 30 and that size at byte 22; in a central directory header they sit at 46 and 24. The
    // first header of each kind whose name starts with `name` is patched, and if none matches, the
    // ASSERT fails.
    std::string zip = ReadBytes(path);
    const auto patch = [&](std::string_view signature, size_t nameOffset, size_t sizeOffset) {
        for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
            if (zip.compare(at + nameOffset, name.size(), name) == 0) {
                std::memcpy(zip.data() + at + sizeOffset, &size, sizeof size);  // little-endian, as zip is
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(patch("PK\3\4", 30, 22));
    ASSERT_TRUE(patch("PK\1\2", 46, 24));
    WriteBytes(path, zip);
}

std::string Png(QRgb colour, int width = 16, int height = 16) {
    // An ARGB32 image filled with one colour is uniform and carries an alpha channel; it is
    // encoded to PNG in memory through a QBuffer.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// theme.cfg text with CR LF line ends.
std::string Cfg(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        // Every line, the last included, ends in CR LF, because LF-only text gives no values (see
        // LfOnlyCfgChangesNothing).
        text.append(line).append("\r\n");
    }
    return text;
}

QRgb Colour(const QImage& image) {
    // A null image reads as 0, which none of the test colours equals, so a picture that failed to
    // load fails the comparison.
    return image.isNull() ? 0 : image.pixel(0, 0);
}

class ThemeArchiveTest : public ::testing::Test {
  protected:
    // Each test starts from the built-in images: `builtin` is kept as the untouched reference and
    // `images` is the copy that LoadTheme changes. The configured theme is "theme" at the 16-pixel
    // size code.
    ThemeArchiveTest() {
        LoadBuiltinImages(builtin);
        images = builtin;
        settings.interface.uiTheme = "theme";
        settings.interface.uiSize = kUiSize16;
    }

    void WriteTheme(const std::string& name, const std::string& cfg, std::vector<ZipEntry> pictures = {}) {
        // theme.cfg always goes in as the first entry, ahead of the pictures.
        pictures.insert(pictures.begin(), {"theme.cfg", cfg});
        WriteZip(ArchivePath(name), pictures);
    }
    std::string ArchivePath(const std::string& name) const { return temp / (name + ".zip"); }

    void Load(ThemeParts parts = {}) {
        // The archives are listed afresh on each call, so themes written after construction are
        // seen. The tests rely on a default ThemeParts replacing all three sets.
        LoadTheme(images, settings, ListThemes(temp.path()), temp.path(), parts);
    }

    bool Unchanged() const {
        // Only the button, menu and toolbar sets are compared; the banner and picture are not
        // checked.
        return images.buttons == builtin.buttons && images.menuIcons == builtin.menuIcons &&
               images.toolbarIcons == builtin.toolbarIcons;
    }

    TempFolder temp;
    ImageSets builtin;
    ImageSets images;
    AppSettings settings;
};

TEST_F(ThemeArchiveTest, ReplacesThePicturesTheCfgNames) {
    WriteTheme("theme",
               Cfg({"[Theme]", "Name=Test", "[Buttons]", "Convert=convert", "[Icons]", "New=new.png",
                    "Add=add", "Copy=Copy.PNG", "Delete=missing.png"}),
               {{"convert_16.png", Png(kRed, 64, 64)},
                {"new.png", Png(kGreen)},
                {"add_16.png", Png(kBlue)},
                {"add_32.png", Png(kYellow, 32, 32)},
                {"Copy.PNG", Png(kRed)}});
    // At size code 32, a value without ".png" takes the _32 file for toolbar icons but the _16
    // file for buttons and menu icons. So convert_16.png fills the button even at 64×64, and Add
    // is blue in the menu and yellow in the toolbar.
    settings.interface.uiSize = kUiSize32;
    Load();

    EXPECT_EQ(Colour(images.buttons["Convert"]), kRed);
    EXPECT_EQ(images.buttons["Convert"].size(), QSize(64, 64));
    EXPECT_EQ(Colour(images.menuIcons["New"]), kGreen);
    EXPECT_EQ(Colour(images.toolbarIcons["New"]), kGreen);
    EXPECT_EQ(Colour(images.menuIcons["Add"]), kBlue);
    EXPECT_EQ(Colour(images.toolbarIcons["Add"]), kYellow);
    // A value ending in an upper-case ".PNG" is used as the file name as it stands.
    EXPECT_EQ(Colour(images.menuIcons["Copy"]), kRed);
    // Keys the theme does not provide keep their pictures.
    EXPECT_TRUE(images.menuIcons["Delete"] == builtin.menuIcons["Delete"]);
    EXPECT_TRUE(images.buttons["InFiles"] == builtin.buttons["InFiles"]);
    EXPECT_TRUE(images.toolbarIcons["About"] == builtin.toolbarIcons["About"]);
    // A theme that loads leaves the setting as it was.
    EXPECT_EQ(settings.interface.uiTheme, "theme");
}

TEST_F(ThemeArchiveTest, LfOnlyCfgChangesNothing) {
    // With LF line ends the cfg yields no values, so nothing is replaced even though both named
    // files exist.
    WriteTheme("theme", "[Buttons]\nConvert=convert.png\n[Icons]\nNew=new.png\n",
               {{"convert.png", Png(kRed)}, {"new.png", Png(kGreen)}});
    Load();
    EXPECT_TRUE(Unchanged());
}

TEST_F(ThemeArchiveTest, ReplacesOnlyTheChosenSets) {
    WriteTheme("theme", Cfg({"[Buttons]", "Convert=any.png", "[Icons]", "New=any.png"}),
               {{"any.png", Png(kRed)}});
    // Only the toolbar set is replaced, although the cfg names pictures for buttons and menu icons
    // too.
    Load({.buttons = false, .menuIcons = false, .toolbarIcons = true});
    EXPECT_TRUE(images.buttons == builtin.buttons);
    EXPECT_TRUE(images.menuIcons == builtin.menuIcons);
    EXPECT_EQ(Colour(images.toolbarIcons["New"]), kRed);
}

TEST_F(ThemeArchiveTest, SwitchingThemesKeepsPicturesTheNewThemeLacks) {
    WriteTheme("first", Cfg({"[Icons]", "New=new.png", "Add=add.png"}),
               {{"new.png", Png(kRed)}, {"add.png", Png(kRed)}});
    WriteTheme("second", Cfg({"[Icons]", "Add=add.png"}), {{"add.png", Png(kGreen)}});
    settings.interface.uiTheme = "first";
    Load();
    settings.interface.uiTheme = "second";
    // Loading the second theme does not reset to the built-in images first: New keeps the red
    // picture from "first" because "second" names no New.
    Load();
    EXPECT_EQ(Colour(images.menuIcons["New"]), kRed);
    EXPECT_EQ(Colour(images.menuIcons["Add"]), kGreen);
}

TEST_F(ThemeArchiveTest, MissingConfiguredThemeIsReplacedByTheFirstListed) {
    WriteTheme("beta", Cfg({"[Icons]", "New=new.png"}), {{"new.png", Png(kGreen)}});
    WriteTheme("alpha", Cfg({"[Icons]", "New=new.png"}), {{"new.png", Png(kRed)}});
    // Files a theme name cannot reach: ".zip" (no name) and, through a path, alpha.zip itself.
    WriteTheme("", Cfg({"[Icons]", "New=new.png"}), {{"new.png", Png(kGreen)}});
    ASSERT_TRUE(std::filesystem::create_directory(temp / "sub"));
    // The three names reach no listed theme: one has no archive, one is empty, and one contains a
    // path, even though that path would lead to alpha.zip. In each case the setting itself is
    // rewritten to "alpha" and alpha's picture loads.
    for (const char* configured : {"handdrawn", "", "sub/../alpha"}) {
        SCOPED_TRACE(configured);
        // Resetting before each pass stops a picture left by the previous pass from satisfying the
        // check.
        images = builtin;
        settings.interface.uiTheme = configured;
        Load();
        EXPECT_EQ(settings.interface.uiTheme, "alpha");
        EXPECT_EQ(Colour(images.menuIcons["New"]), kRed);
    }
}

TEST_F(ThemeArchiveTest, WithoutThemesEverythingStaysBuiltIn) {
    settings.interface.uiTheme = "handdrawn";
    const std::string missingFolder = temp / "gfx/";
    // A folder that does not exist lists no themes, so nothing loads and the configured name is
    // kept rather than replaced.
    LoadTheme(images, settings, ListThemes(missingFolder), missingFolder, {});
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(settings.interface.uiTheme, "handdrawn");
}

class ToolbarSizeTest : public ThemeArchiveTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolbarSizeTest, NameWithoutPngGetsTheIconSize) {
    const std::map<int, QRgb> colours{
        {16, kRed}, {24, kGreen}, {32, kBlue}, {48, kYellow}, {64, qRgb(1, 2, 3)}};
    // new.png is used as named for both sets. add_<n>.png exists for each size, in its own colour
    // and at its own width, so the file that was picked can be told from its colour and width.
    std::vector<ZipEntry> pictures{{"new.png", Png(qRgb(9, 9, 9))}};
    for (const auto& [pixels, colour] : colours) {
        pictures.push_back({"add_" + std::to_string(pixels) + ".png", Png(colour, pixels, pixels)});
    }
    WriteTheme("theme", Cfg({"[Icons]", "New=new.png", "Add=add"}), pictures);
    settings.interface.uiSize = GetParam();
    Load();
    // The toolbar takes the file for IconPixels of the size code, so even the out-of-range code
    // kUiSize64 + 3 picks the size it maps to. The menu takes add_16.png, which is red.
    EXPECT_EQ(Colour(images.toolbarIcons["Add"]), colours.at(IconPixels(GetParam())));
    EXPECT_EQ(images.toolbarIcons["Add"].width(), IconPixels(GetParam()));
    EXPECT_EQ(Colour(images.menuIcons["Add"]), kRed);
    EXPECT_EQ(Colour(images.toolbarIcons["New"]), qRgb(9, 9, 9));
    EXPECT_EQ(Colour(images.menuIcons["New"]), qRgb(9, 9, 9));
}

INSTANTIATE_TEST_SUITE_P(Codes, ToolbarSizeTest,
                         ::testing::Values(kUiSize16, kUiSize24, kUiSize32, kUiSize48, kUiSize64,
                                           kUiSize64 + 3));

// One fault per case in a theme that wants New from new.png: its size, its padding (which PNG
// decoders ignore), bytes in its place, theme.cfg padded with blanks, an entry declared larger
// than it is.
struct FaultCase {
    const char* label;
    // The width and height of the generated red PNG; 4096 in either direction loads and 4097 does
    // not.
    int width = 16;
    int height = 16;
    // A value of 0 leaves the data as made; through std::max, padding only ever grows the data and
    // never truncates it.
    size_t paddedPictureSize = 0;
    // When set, these bytes replace the PNG, so the entry is present but cannot be decoded as a
    // picture.
    const char* pictureBytes = nullptr;
    size_t paddedCfgSize = 0;
    // Names the entry whose declared size is raised to 100000 bytes, past its real data.
    const char* shortEntry = nullptr;
    // Whether new.png is expected to replace the built-in New icon.
    bool loads = false;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.label;
}

class ThemeFaultTest : public ThemeArchiveTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ThemeFaultTest, DamagedPartsLeaveThePictureAlone) {
    const FaultCase& fault = GetParam();
    std::string cfg = Cfg({"[Icons]", "New=new.png"});
    cfg.resize(std::max(cfg.size(), fault.paddedCfgSize), ' ');
    std::string picture = fault.pictureBytes ? fault.pictureBytes : Png(kRed, fault.width, fault.height);
    picture.resize(std::max(picture.size(), fault.paddedPictureSize), '\0');
    WriteTheme("theme", cfg, {{"new.png", picture}});
    if (fault.shortEntry) {
        // 100000 exceeds both the small PNG and the short cfg, so reading either entry runs out of
        // data.
        DeclareEntrySize(ArchivePath("theme"), fault.shortEntry, 100000);
    }
    Load();
    // Success is judged by the red colour; failure is judged by every set still matching the
    // built-in images.
    if (fault.loads) {
        EXPECT_EQ(Colour(images.menuIcons["New"]), kRed);
    } else {
        EXPECT_TRUE(Unchanged());
    }
}

// 8 << 20 is 8,388,608 bytes and 64 << 10 is 65,536 bytes. Each limit is accepted exactly and
// refused one byte over, and the same holds for 4096 against 4097 pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeFaultTest,
    ::testing::Values(
        FaultCase{.label = "PictureAtTheSizeLimit", .paddedPictureSize = 8 << 20, .loads = true},
        FaultCase{.label = "PictureOverTheSizeLimit", .paddedPictureSize = (8 << 20) + 1},
        FaultCase{.label = "CfgAtTheSizeLimit", .paddedCfgSize = 64 << 10, .loads = true},
        FaultCase{.label = "CfgOverTheSizeLimit", .paddedCfgSize = (64 << 10) + 1},
        FaultCase{.label = "WidestPicture", .width = 4096, .height = 1, .loads = true},
        FaultCase{.label = "HighestPicture", .width = 1, .height = 4096, .loads = true},
        FaultCase{.label = "TooWide", .width = 4097, .height = 1},
        FaultCase{.label = "TooHigh", .width = 1, .height = 4097},
        FaultCase{.label = "ShortPicture", .shortEntry = "new.png"},
        FaultCase{.label = "ShortCfg", .shortEntry = "theme.cfg"},
        FaultCase{.label = "NotAPicture", .pictureBytes = "not a PNG file at all"},
        FaultCase{.label = "EmptyPicture", .pictureBytes = ""}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.label; });

TEST_F(ThemeArchiveTest, UnreadableArchivesChangeNothing) {
    // Without theme.cfg no key names a file, not even the "_16.png" an empty value would make.
    WriteZip(ArchivePath("nocfg"), {{"new.png", Png(kRed)}, {"_16.png", Png(kRed)}});
    // One ".zip" begins with the zip signature letters but holds no archive, and the other is zero
    // bytes long.
    WriteBytes(ArchivePath("garbage"), "PK but no zip");
    WriteBytes(ArchivePath("empty"), "");
    for (const char* theme : {"nocfg", "garbage", "empty"}) {
        SCOPED_TRACE(theme);
        settings.interface.uiTheme = theme;
        Load();
        EXPECT_TRUE(Unchanged());
        // Unlike a missing theme, an archive that exists but cannot be read keeps the setting
        // unchanged.
        EXPECT_EQ(settings.interface.uiTheme, theme);
    }
}

TEST_F(ThemeArchiveTest, ShortEntrySpoilsOnlyItself) {
    WriteTheme("theme", Cfg({"[Icons]", "New=new.png", "Add=add.png"}),
               {{"new.png", Png(kRed)}, {"add.png", Png(kGreen)}});
    // Only new.png is declared too large, and add.png in the same archive must still load.
    DeclareEntrySize(ArchivePath("theme"), "new.png", 100000);
    Load();
    EXPECT_TRUE(images.menuIcons["New"] == builtin.menuIcons["New"]);
    EXPECT_EQ(Colour(images.menuIcons["Add"]), kGreen);
}

TEST_F(ThemeArchiveTest, ListsArchivesWithTheirDisplayNames) {
    WriteTheme("plain", Cfg({"[Theme]", "Name=Plain Theme"}));
    WriteTheme("nameless", Cfg({"[Icons]", "New=new"}));
    // Bytes above 127 in the name are expected to come out as the characters in the list below:
    // 0xE9 as é, 0x80 as the euro sign and 0x99 as the trade mark sign.
    WriteTheme("windows", "[Theme]\r\nName=Caf\xE9 \x80\x99\r\n");
    WriteBytes(ArchivePath("broken"), "not a zip");
    WriteBytes(ArchivePath("empty"), "");
    WriteBytes(temp / "readme.txt", "text");
    WriteBytes(temp / "upper.ZIP", "");
    ASSERT_TRUE(std::filesystem::create_directory(ArchivePath("folder")));

    // Only entries named with a lower-case ".zip" that are files are listed, so readme.txt,
    // upper.ZIP and the folder named folder.zip are left out. A cfg without a Name gives an empty
    // display name, and an unreadable archive gives its file name.
    EXPECT_EQ(ListThemes(temp.path()), (ThemeList{{"plain", "Plain Theme"},
                                                  {"nameless", ""},
                                                  {"windows", "Caf\u00E9 \u20AC\u2122"},
                                                  {"broken", "broken"},
                                                  {"empty", "empty"}}));
}

TEST_F(ThemeArchiveTest, SkipsNamesTheSettingsFileCannotHold) {
    // Names holding a tab, CR or LF, and the empty name (the file ".zip"), are left out of the
    // list.
    for (const char* name : {"tab\there", "cr\rhere", "lf\nhere", ""}) {
        WriteTheme(name, Cfg({"[Theme]", "Name=Bad"}));
    }
    WriteTheme("good", Cfg({"[Theme]", "Name=Good"}));
    EXPECT_EQ(ListThemes(temp.path()), (ThemeList{{"good", "Good"}}));
}

TEST_F(ThemeArchiveTest, MissingFolderListsNothing) {
    EXPECT_TRUE(ListThemes(temp / "gfx/").empty());
}

// The display name comes from the first 255 bytes of theme.cfg only.
class DisplayNameTest : public ThemeArchiveTest,
                        public ::testing::WithParamInterface<std::pair<size_t, std::string>> {};

TEST_P(DisplayNameTest, ReadsTheStartOfTheCfgOnly) {
    const std::string group = "[Theme]\r\nName=Nice Theme\r\n";
    // The group text is 26 bytes: "[Theme]" plus CR LF is 9, and "Name=Nice Theme" plus CR LF is
    // 17. With 229 spaces in front it ends exactly at byte 255. With 237 the cut falls after
    // "Name=Nice" (9 + 9 = 18 bytes), with 246 after the header line, and with 1000 the group is
    // never read.
    WriteTheme("theme", std::string(GetParam().first, ' ') + group + "[Icons]\r\n");
    EXPECT_EQ(ThemeDisplayName(temp.path(), "theme"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DisplayNameTest,
                         ::testing::Values(std::pair<size_t, std::string>{0, "Nice Theme"},
                                           // The name's line ends exactly at byte 255.
                                           std::pair<size_t, std::string>{255 - 26, "Nice Theme"},
                                           // Byte 255 ends "Name=Nice".
                                           std::pair<size_t, std::string>{255 - 18, "Nice"},
                                           // Byte 255 ends the group's header line.
                                           std::pair<size_t, std::string>{255 - 9, ""},
                                           std::pair<size_t, std::string>{1000, ""}));

TEST_F(ThemeArchiveTest, DisplayNameOfAMissingArchiveIsItsName) {
    // An archive that does not exist gives back its own name, the same fallback the list uses for
    // unreadable archives.
    EXPECT_EQ(ThemeDisplayName(temp.path(), "absent"), "absent");
}

struct CfgCase {
    const char* label;
    std::string cfg;
    const char* group;
    const char* key;
    std::string value;
};

void PrintTo(const CfgCase& cfgCase, std::ostream* out) {
    *out << cfgCase.label;
}

class CfgValueTest : public ::testing::TestWithParam<CfgCase> {};

TEST_P(CfgValueTest, FindsTheValue) {
    EXPECT_EQ(CfgValue(GetParam().cfg, GetParam().group, GetParam().key), GetParam().value);
}

// A line matches when it starts with the key, so "Names" answers "Name", and the first match in
// the group wins. The value runs from the first '=' to the next '=' or the line end. For "New =
// \t new png \t  " the value "  \t new png \t  " loses its outer spaces to become "\t new png \t",
// then its tabs, giving " new png ". A '[' anywhere, even inside a value, ends the group.
INSTANTIATE_TEST_SUITE_P(
    Cases, CfgValueTest,
    ::testing::Values(
        CfgCase{"Plain", "[Icons]\r\nNew=new.png\r\n", "Icons", "New", "new.png"},
        CfgCase{"CaseOfGroupAndKeyIgnored", "[ICONS]\r\nnew=x\r\n", "Icons", "NEW", "x"},
        CfgCase{"LfLineEnds", "[Icons]\nNew=x\n", "Icons", "New", ""},
        CfgCase{"KeyIsAPrefixOfTheLine", "[Theme]\r\nNames=Other\r\n", "Theme", "Name", "Other"},
        CfgCase{"FirstMatchingLineWins", "[Theme]\r\nNamespace=a\r\nName=b\r\n", "Theme", "Name", "a"},
        CfgCase{"BetweenFirstAndSecondEquals", "[Icons]\r\nNew=a=b\r\n", "Icons", "New", "a"},
        CfgCase{"NoEquals", "[Icons]\r\nNew\r\n", "Icons", "New", ""},
        CfgCase{"TrimsSpacesThenDropsTabs", "[Icons]\r\nNew =  \t new png \t  \r\n", "Icons", "New",
                " new png "},
        CfgCase{"LastLineWithoutLineEnd", "[Theme]\r\nName=Last", "Theme", "Name", "Last"},
        CfgCase{"KeyOnTheHeaderLine", "[Icons]New=x\r\n", "Icons", "New", ""},
        CfgCase{"KeyInTheNextGroup", "[Icons]\r\nAdd=a\r\n[Buttons]\r\nNew=b\r\n", "Icons", "New", ""},
        CfgCase{"KeyInAnEarlierGroup", "[Buttons]\r\nNew=b\r\n[Icons]\r\nAdd=a\r\n", "Icons", "New", ""},
        CfgCase{"BracketEndsTheGroup", "[Icons]\r\nAdd=[x]\r\nNew=b\r\n", "Icons", "New", ""},
        CfgCase{"MissingGroup", "[Theme]\r\nNew=x\r\n", "Icons", "New", ""},
        CfgCase{"EmptyText", "", "Icons", "New", ""}),
    [](const ::testing::TestParamInfo<CfgCase>& param) { return param.param.label; });

}  // namespace
