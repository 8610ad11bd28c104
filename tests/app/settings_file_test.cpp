/*
 * Exercises reading and writing config.ini: byte-exact output against a golden file, round trips,
 * defaults for missing files and keys, migration from older CFG versions, encodings, and saves
 * whose file or folder cannot be used. SettingsFolderTest checks where the settings folder is made
 * under XDG_CONFIG_HOME. Each SettingsFileTest works in its own TempFolder, and LoadFrom writes
 * raw bytes there before loading them into a fresh Settings.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "app/ini_file.h"
#include "app/setting_codes.h"
#include "platform/paths.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

namespace {

// A fixed date keeps the dated defaults, and so the golden file, the same on every run.
constexpr DateNumber kFixedDate = 1700000000;

Settings Defaults() {
    Settings s;
    // Window-mode defaults on a fixed 1920 by 1080 screen, so the saved bytes depend on nothing
    // outside the test.
    ApplyDefaultSettings(s, false, ScreenSize{1920, 1080}, kFixedDate);
    return s;
}

class SettingsFileTest : public testing::Test {
  protected:
    std::string Path() const { return temp / "config.ini"; }
    Settings LoadFrom(std::string_view bytes) {
        WriteBytes(Path(), bytes);
        Settings s;
        LoadSettings(s, Path());
        return s;
    }
    TempFolder temp;
};

TEST_F(SettingsFileTest, DefaultsMatchTheGoldenFileByteForByte) {
    SaveSettings(Defaults(), Path());
    EXPECT_EQ(ReadBytes(Path()), ReadBytes(KIVOTA_TEST_DATA "/app/golden/config_defaults.ini"));
}

TEST_F(SettingsFileTest, SaveLoadSaveGivesIdenticalBytes) {
    Settings s = Defaults();
    // 2.25 is exact in a float, so it survives being printed with six decimals and read back.
    s.conversion.adjustment.imageGamma = 2.25f;
    // The text mixes multi-byte UTF-8 with a literal %eol% to show that the file changes neither.
    s.conversion.watermark.text = "\xC2\xA9 caf\xC3\xA9 %eol% second";
    s.conversion.advanced.outFoldersNumber = -56;
    s.app.file.recentOutFolders = "/photos/out/\t/tmp/";
    s.conversion.input.rawLoadAs = kRawLoadRgb48;
    SaveSettings(s, Path());
    const std::string first = ReadBytes(Path());
    Settings loaded;
    LoadSettings(loaded, Path());
    // Saving what was loaded must reproduce the first file exactly, which shows load and save
    // agree on every key written.
    SaveSettings(loaded, temp / "again.ini");
    EXPECT_EQ(ReadBytes(temp / "again.ini"), first);
    EXPECT_EQ(loaded.conversion.watermark.text, s.conversion.watermark.text);
    EXPECT_EQ(loaded.app.file.recentOutFolders, s.app.file.recentOutFolders);
    EXPECT_FLOAT_EQ(loaded.conversion.adjustment.imageGamma, 2.25f);
}

TEST_F(SettingsFileTest, MissingFileGivesDefaults) {
    Settings s;
    s.conversion.output.jpgQuality = 3;
    // Loading resets every setting to its default first: the 3 set above becomes 95 even though no
    // file exists.
    LoadSettings(s, temp / "missing.ini");
    EXPECT_EQ(s.conversion.output.jpgQuality, 95);
    EXPECT_EQ(s.app.general.cfg, 17);
    EXPECT_EQ(s.conversion.transform.keepAspectRatio, 1);
}

TEST_F(SettingsFileTest, MissingKeysTakeTheirDefaultsAndTheWindowGoesTo100) {
    // Spaces around a value are trimmed, so 80 is read; every key absent from the text keeps its
    // default.
    const Settings s = LoadFrom("[General]\r\nCFG = 17\r\n[Output]\r\nJPG Quality =   80  \r\n");
    EXPECT_EQ(s.app.window.x, 100);
    EXPECT_EQ(s.app.window.y, 100);
    EXPECT_EQ(s.app.window.width, 510);
    EXPECT_EQ(s.app.window.height, 260);
    EXPECT_EQ(s.conversion.output.jpgQuality, 80);
    EXPECT_EQ(s.conversion.input.rawToneMapping, kToneMappingAdaptiveLogarithmic);
    EXPECT_EQ(s.conversion.transform.keepAspectRatio, 1);
    EXPECT_EQ(s.conversion.advanced.filenameMask, "%filename%.%ext%");
}

TEST_F(SettingsFileTest, ReadsCaseInsensitiveGroupsAndKeys) {
    // Groups and keys match without regard to case when read from a file, unlike FindSetting,
    // which is exact.
    const Settings s = LoadFrom("[general]\r\ncfg=17\r\n[input]\r\nraw load as = 3\r\n");
    EXPECT_EQ(s.conversion.input.rawLoadAs, kRawLoadRgb24);
}

struct MigrationCase {
    const char* file;
    const char* mask;
    int32_t rawLoadAs;
    int32_t cfg;
};

class MigrationTest : public SettingsFileTest, public testing::WithParamInterface<MigrationCase> {};

// CFG stays in memory as the file gave it; the raise to 17 happens only on save, as
// MigratedVersionIsWrittenAs17 shows.
TEST_P(MigrationTest, MigratesOlderFiles) {
    const Settings s = LoadFrom(GetParam().file);
    EXPECT_EQ(s.conversion.advanced.filenameMask, GetParam().mask);
    EXPECT_EQ(s.conversion.input.rawLoadAs, GetParam().rawLoadAs);
    EXPECT_EQ(s.app.general.cfg, GetParam().cfg);
}

// Traced: with CFG 10 or no CFG, a mask lacking the exact lower-case %ext% gets .%ext% appended,
// so %EXT% becomes %EXT%.%ext% while %ext%-%filename% is kept. With CFG 13 or no CFG, a nonzero
// RAW Load As code moves up by two (2 to 4, 1 to 3, -2147483648 to -2147483646) while 0 stays 0;
// at CFG 14 the code is kept.
INSTANTIATE_TEST_SUITE_P(
    Versions, MigrationTest,
    testing::Values(
        MigrationCase{"[General]\r\nCFG = 10\r\n[Advanced]\r\nFilename Mask = %filename%\r\n",
                      "%filename%.%ext%", 0, 10},
        MigrationCase{"[General]\r\nCFG = 10\r\n[Advanced]\r\nFilename Mask = %ext%-%filename%\r\n",
                      "%ext%-%filename%", 0, 10},
        MigrationCase{"[General]\r\nCFG = 10\r\n[Advanced]\r\nFilename Mask = %EXT%\r\n", "%EXT%.%ext%", 0,
                      10},
        MigrationCase{"[General]\r\nCFG = 13\r\n[Input]\r\nRAW Load As = 2\r\n", "%filename%.%ext%", 4, 13},
        MigrationCase{"[General]\r\nCFG = 13\r\n[Input]\r\nRAW Load As = 0\r\n", "%filename%.%ext%", 0, 13},
        MigrationCase{"[General]\r\nCFG = 14\r\n[Input]\r\nRAW Load As = 2\r\n", "%filename%.%ext%", 2, 14},
        MigrationCase{"[Advanced]\r\nFilename Mask = a\r\n[Input]\r\nRAW Load As = 1\r\n", "a.%ext%", 3, 0},
        // Codes that cannot move up by two stop at the largest one instead of overflowing.
        MigrationCase{"[General]\r\nCFG = 13\r\n[Input]\r\nRAW Load As = 2147483646\r\n", "%filename%.%ext%",
                      2147483647, 13},
        MigrationCase{"[General]\r\nCFG = 13\r\n[Input]\r\nRAW Load As = 2147483647\r\n", "%filename%.%ext%",
                      2147483647, 13},
        MigrationCase{"[General]\r\nCFG = 13\r\n[Input]\r\nRAW Load As = -2147483648\r\n", "%filename%.%ext%",
                      -2147483646, 13}));

TEST_F(SettingsFileTest, MigratedVersionIsWrittenAs17) {
    // CFG 3 loads as 3 but is written as the current version, so the second load reads 17.
    Settings s = LoadFrom("[General]\r\nCFG = 3\r\n");
    SaveSettings(s, Path());
    Settings again;
    LoadSettings(again, Path());
    EXPECT_EQ(again.app.general.cfg, 17);
}

TEST_F(SettingsFileTest, WindowGroupIsEmptyWithoutSaveWindowPosition) {
    Settings s = Defaults();
    s.app.general.saveWindowPosition = 0;
    s.app.window.x = 5;
    SaveSettings(s, Path());
    const std::string bytes = ReadBytes(Path());
    // With Save Window Position off, the [Window] header is written with no keys, so the x of 5 is
    // lost and the load below falls back to 100 and width 510.
    EXPECT_NE(bytes.find("Save Window Position = 0\r\n; \r\n[Window]\r\n; \r\n[Interface]\r\n"),
              std::string::npos);
    Settings loaded;
    LoadSettings(loaded, Path());
    EXPECT_EQ(loaded.app.window.x, 100);
    EXPECT_EQ(loaded.app.window.width, 510);
}

TEST_F(SettingsFileTest, IsoLatin1FileBecomesUtf8AfterTheNextSave) {
    // The lone byte is not valid UTF-8, so the file is read as ISO-8859-1 and the byte becomes its
    // two-byte UTF-8 form.
    Settings s = LoadFrom("[Watermark]\r\nText = Caf\xE9\r\n");
    EXPECT_EQ(s.conversion.watermark.text, "Caf\xC3\xA9");
    SaveSettings(s, Path());
    const std::string bytes = ReadBytes(Path());
    // The saved file starts with the UTF-8 byte-order mark and a CRLF, whatever encoding it was
    // read in.
    EXPECT_EQ(bytes.substr(0, 5), "\xEF\xBB\xBF\r\n");
    EXPECT_NE(bytes.find("Text = Caf\xC3\xA9\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, EightBitSettingsKeepTheLowByteAndAreWrittenSigned) {
    Settings s = LoadFrom("[Advanced]\r\nOut Folders Number = 300\r\nKeep Subfolders = 200\r\n");
    // The eight-bit fields keep only the low byte: 300 - 256 = 44, and 200 is stored as the signed
    // byte -56.
    EXPECT_EQ(s.conversion.advanced.outFoldersNumber, 44);
    SaveSettings(s, Path());
    const std::string bytes = ReadBytes(Path());
    EXPECT_NE(bytes.find("Out Folders Number = 44\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Keep Subfolders = -56\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, WritesGammaWithSixDecimalsOrAWord) {
    Settings s = Defaults();
    s.conversion.adjustment.imageGamma = 1.5f;
    SaveSettings(s, Path());
    EXPECT_NE(ReadBytes(Path()).find("Image Gamma = 1.500000\r\n"), std::string::npos);
    // A non-finite gamma read as -Infinity is written back as the same word instead of a number.
    s = LoadFrom("[Adjustment]\r\nImage Gamma = -Infinity\r\n");
    SaveSettings(s, Path());
    EXPECT_NE(ReadBytes(Path()).find("Image Gamma = -Infinity\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, DropsWhatTheTableDoesNotName) {
    Settings s = LoadFrom("[Mystery]\r\nA = 1\r\n[Output]\r\nJPG Quality = 80\r\nUnknown = 2\r\n");
    EXPECT_EQ(s.conversion.output.jpgQuality, 80);
    SaveSettings(s, Path());
    const std::string bytes = ReadBytes(Path());
    EXPECT_EQ(bytes.find("Mystery"), std::string::npos);
    EXPECT_EQ(bytes.find("Unknown"), std::string::npos);
    // JPG settings are read but only the enabled format's keys are written.
    EXPECT_EQ(bytes.find("JPG Quality"), std::string::npos);
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFile) {
    const std::string folder = OrdinaryUserFolder(temp);
    // Permission bits bind only a non-root process, so the steps run as an ordinary user and
    // report a single boolean.
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        SaveSettings(Defaults(), folder + "config.ini");
        const std::string before = ReadBytes(folder + "config.ini");
        // Nothing new can be made in a read-only folder.
        chmod(folder.c_str(), 0555);
        Settings changed = Defaults();
        changed.conversion.output.bmpBpp = 24;
        // The first save must have produced bytes; the failed one returns an empty message and
        // leaves those bytes unchanged.
        return SaveSettings(changed, folder + "config.ini").empty() && !before.empty() &&
               ReadBytes(folder + "config.ini") == before;
    }));
}

// A config.ini that exists but cannot be read may hold settings this run never saw: it is left
// as it is, and the save says why.
TEST_F(SettingsFileTest, NeverReplacesAFileItCannotRead) {
    // One byte over the reader's limit makes the file unreadable without any permission change.
    const std::string huge(IniFile::kMaxFileBytes + 1, ' ');
    WriteBytes(Path(), huge);
    Settings s;
    LoadSettings(s, Path());
    EXPECT_EQ(
        SaveSettings(s, Path()),
        Path() + " cannot be read (larger than 16777216 bytes); the settings of this run were not saved");
    EXPECT_EQ(ReadBytes(Path()), huge);

    const std::string folder = OrdinaryUserFolder(temp);
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        const std::string config = folder + "config.ini";
        WriteBytes(config, "[Output]\r\nJPG Quality = 80\r\n");
        // 0200 gives the owner write access but not read access, so loading fails with Permission
        // denied while a write could still succeed.
        chmod(config.c_str(), 0200);
        Settings unread;
        LoadSettings(unread, config);
        const std::string why = SaveSettings(unread, config);
        // Read access comes back before the file is read for the comparison.
        chmod(config.c_str(), 0600);
        return why ==
                   config + " cannot be read (Permission denied); the settings of this run were not saved" &&
               ReadBytes(config) == "[Output]\r\nJPG Quality = 80\r\n";
    }));
}

// Points XDG_CONFIG_HOME at a temporary folder for each test, then restores the earlier value, or
// unsets it if there was none.
class SettingsFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // The value is copied out because the pointer from getenv need not stay valid after the
        // setenv below.
        m_saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_saved) {
            setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    TempFolder temp;

  private:
    std::optional<std::string> m_saved;
};

TEST_F(SettingsFolderTest, CreatesMakerAndProgramFolders) {
    // The path is the maker folder and the program folder under temp.path(), ending in a slash,
    // and both folders get created.
    EXPECT_EQ(SettingsFolder(), temp.path() + "Lumarix/kivota/");
    EXPECT_TRUE(PathExists(temp / "Lumarix/kivota"));
}

TEST_F(SettingsFolderTest, LeavesAFileInPlaceOfTheFolderAlone) {
    WriteBytes(temp / "Lumarix", "not a folder");
    // A plain file where the maker folder should be is left alone, and the same path is still
    // returned.
    EXPECT_EQ(SettingsFolder(), temp.path() + "Lumarix/kivota/");
    EXPECT_EQ(ReadBytes(temp / "Lumarix"), "not a folder");
    // Loading from there gives the defaults and saving fails silently.
    Settings s;
    LoadSettings(s, SettingsFolder() + "config.ini");
    EXPECT_EQ(s.conversion.output.jpgQuality, 95);
    // Only the return of this save matters; its result is not checked.
    SaveSettings(s, SettingsFolder() + "config.ini");
}

}  // namespace
