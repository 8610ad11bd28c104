/*
 * Tests IniFile's reading and writing on real files in a temporary folder. Reader tests write raw
 * bytes, then check how lines, groups, keys, numbers and encodings come back after SelectGroup,
 * including the key walk of NextIniKey. Writer tests run CreateIni, SelectGroup and the Write
 * calls through CloseIni and compare the exact bytes on disk. They also check that a failed or
 * redirected write leaves other files as they were.
 */
#include "app/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "platform/paths.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

namespace {

class IniReaderTest : public testing::Test {
  protected:
    // Opens an INI file holding exactly `bytes`.
    void Open(std::string_view bytes) {
        WriteBytes(temp / "test.ini", bytes);
        ASSERT_TRUE(ini.OpenIni(temp / "test.ini"));
    }
    TempFolder temp;
    IniFile ini;
};

TEST_F(IniReaderTest, SplitsLinesAtCrLfOrBoth) {
    // A lone CR, a lone LF and a CRLF each end one line, and the blank lines before four change
    // nothing.
    Open("[A]\rone=1\ntwo=2\r\nthree=3\n\r\n\nfour=4");
    ini.SelectGroup("A");
    EXPECT_EQ(ini.ReadIniInteger("one", 0), 1);
    EXPECT_EQ(ini.ReadIniInteger("two", 0), 2);
    EXPECT_EQ(ini.ReadIniInteger("three", 0), 3);
    EXPECT_EQ(ini.ReadIniInteger("four", 0), 4);
}

TEST_F(IniReaderTest, IgnoresCaseAndLeadingBlanksAndKeepsCommentsOut) {
    // Group and key names match regardless of case, blanks before a line and around '=' are
    // dropped, and a line starting with ';' is a comment, never a key.
    Open(" \t[input]\r\n\t; RAW Load As = 9\r\n  raw load as \t=  3\r\n;comment = 1\r\n");
    ini.SelectGroup("Input");
    EXPECT_EQ(ini.ReadIniInteger("RAW Load As", 0), 3);
    EXPECT_EQ(ini.ReadIniText("; RAW Load As", "missing"), "missing");
    EXPECT_EQ(ini.ReadIniText(";comment", "missing"), "missing");
}

TEST_F(IniReaderTest, FirstGroupAndFirstKeyWin) {
    // [g] repeats [G] regardless of case, so its whole body is ignored and only, found just there,
    // reads as its default.
    Open("[G]\r\nk = first\r\nk = second\r\n[g]\r\nk = other group\r\nonly = later\r\n");
    ini.SelectGroup("G");
    EXPECT_EQ(ini.ReadIniText("K", ""), "first");
    EXPECT_EQ(ini.ReadIniText("only", "default"), "default");
}

TEST_F(IniReaderTest, TrimsValuesButKeepsInnerBlanks) {
    Open(
        "[Output]\r\nJPG Quality =     80     \r\n[Advanced]\r\nFilename Mask = photo %n%  \t \r\nEmpty "
        "=\r\n");
    ini.SelectGroup("Output");
    EXPECT_EQ(ini.ReadIniInteger("JPG Quality", 0), 80);
    ini.SelectGroup("Advanced");
    // Blanks around a value go and inner ones stay; an empty value is empty text, and read as an
    // integer it gives 0, not the default 7.
    EXPECT_EQ(ini.ReadIniText("Filename Mask", ""), "photo %n%");
    EXPECT_EQ(ini.ReadIniText("Empty", "default"), "");
    EXPECT_EQ(ini.ReadIniInteger("Empty", 7), 0);
}

TEST_F(IniReaderTest, ReadsNumbersLikeTheDocumentSays) {
    // Traced: -12x stops at x for -12; x12 has no leading digits and gives 0, not 5; 99999999999
    // keeps its low 32 bits; 2,5 stops at the comma for 2.
    Open(
        "[N]\r\na = -12x\r\nb = x12\r\nc = 99999999999\r\nd = 1.5\r\ne = -infinity\r\nf = NaN\r\ng = "
        "2,5\r\n");
    ini.SelectGroup("N");
    EXPECT_EQ(ini.ReadIniInteger("a", 0), -12);
    EXPECT_EQ(ini.ReadIniInteger("b", 5), 0);
    EXPECT_EQ(ini.ReadIniInteger("c", 0), static_cast<int32_t>(99999999999LL & 0xFFFFFFFF));
    EXPECT_FLOAT_EQ(ini.ReadIniReal("d", 0), 1.5f);
    EXPECT_TRUE(std::isinf(ini.ReadIniReal("e", 0)));
    EXPECT_TRUE(std::isnan(ini.ReadIniReal("f", 0)));
    EXPECT_FLOAT_EQ(ini.ReadIniReal("g", 0), 2.0f);
    EXPECT_FLOAT_EQ(ini.ReadIniReal("missing", 0.25f), 0.25f);
}

TEST_F(IniReaderTest, KeysBeforeTheFirstGroupBelongToTheEmptyGroup) {
    // A key above the first header belongs to group "", which does not reach keys under [G].
    Open("loose = 1\r\n[G]\r\nkey = 2\r\n");
    ini.SelectGroup("G");
    EXPECT_EQ(ini.ReadIniInteger("loose", 0), 0);
    ini.SelectGroup("");
    EXPECT_EQ(ini.ReadIniInteger("loose", 0), 1);
    EXPECT_EQ(ini.ReadIniInteger("key", 0), 0);
}

TEST_F(IniReaderTest, DecodesByTheByteOrderMark) {
    // Without a byte order mark each byte is one character stored as UTF-8, so 0xE9 returns as C3
    // A9; with the UTF-8 mark the text stays as it is.
    Open("[G]\r\nname = caf\xE9\r\n");
    ini.SelectGroup("G");
    EXPECT_EQ(ini.ReadIniText("name", ""), "caf\xC3\xA9");
    Open("\xEF\xBB\xBF[G]\r\nname = caf\xC3\xA9\r\n");
    ini.SelectGroup("G");
    EXPECT_EQ(ini.ReadIniText("name", ""), "caf\xC3\xA9");
}

TEST_F(IniReaderTest, WalksTheKeysOfTheSelectedGroup) {
    Open(
        "[CLI]\r\n--JPG-QUALITY = 80 \r\n; note\r\nnot a key "
        "line\r\n--WIDTH=$20\r\n--JPG-QUALITY=90\r\n[Other]\r\nx=1\r\n");
    ini.SelectGroup("cli");
    std::vector<std::pair<std::string, std::string>> seen;
    // NextIniKey yields every key line in file order, duplicates included, skipping comments and
    // lines without '='; selecting the group again restarts the walk, and an absent group yields
    // nothing.
    while (auto kv = ini.NextIniKey()) {
        seen.emplace_back(kv->key, kv->value);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"--JPG-QUALITY", "80"}, {"--WIDTH", "$20"}, {"--JPG-QUALITY", "90"}};
    EXPECT_EQ(seen, expected);
    ini.SelectGroup("CLI");
    EXPECT_EQ(ini.NextIniKey()->value, "80");
    ini.SelectGroup("Missing");
    EXPECT_FALSE(ini.NextIniKey());
}

TEST_F(IniReaderTest, OpensOnlyRegularFilesOfBoundedSize) {
    // A missing file, a folder, a device, a FIFO and a file one byte over kMaxFileBytes are
    // refused, while an empty regular file opens.
    EXPECT_FALSE(ini.OpenIni(temp / "missing.ini"));
    EXPECT_FALSE(ini.OpenIni(temp.path()));
    EXPECT_FALSE(ini.OpenIni("/dev/zero"));
    ASSERT_EQ(mkfifo((temp / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ini.OpenIni(temp / "fifo"));
    WriteBytes(temp / "huge.ini", std::string(IniFile::kMaxFileBytes + 1, ' '));
    EXPECT_FALSE(ini.OpenIni(temp / "huge.ini"));
    WriteBytes(temp / "empty.ini", "");
    EXPECT_TRUE(ini.OpenIni(temp / "empty.ini"));
}

class IniWriterTest : public testing::Test {
  protected:
    TempFolder temp;
    IniFile ini;
};

TEST_F(IniWriterTest, WritesTheDocumentedLayout) {
    ASSERT_TRUE(ini.CreateIni(temp / "out.ini"));
    ini.SelectGroup("General");
    ini.WriteIniInteger("CFG", 17);
    ini.WriteIniText("Language", "en");
    ini.WriteIniComment("");
    ini.SelectGroup("Empty");
    ini.WriteIniComment("");
    ini.SelectGroup("Adjustment");
    ini.WriteIniReal("Image Gamma", 1.5f);
    ini.WriteIniText("Text", "two\r\nlines\nhere");
    ini.WriteIniInteger("Negative", -56);
    ini.SelectGroup("General");
    ini.WriteIniText("Language", "fr");
    ini.WriteIniText("Added", "x");
    ASSERT_TRUE(ini.CloseIni());
    // Rewriting Language replaces its line in place, Added joins the reselected General group, an
    // empty comment writes "; ", each line break in a value becomes one space and a real gets six
    // decimals.
    EXPECT_EQ(ReadBytes(temp / "out.ini"),
              "\xEF\xBB\xBF\r\n[General]\r\nCFG = 17\r\nLanguage = fr\r\n; \r\nAdded = x\r\n[Empty]\r\n; \r\n"
              "[Adjustment]\r\nImage Gamma = 1.500000\r\nText = two lines here\r\nNegative = -56\r\n");
    // Only out.ini remains: no temporary file is left after CloseIni.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
}

TEST_F(IniWriterTest, KeepsTheOldFileWhenTheNewOneCannotBeWritten) {
    EXPECT_FALSE(ini.CreateIni(temp / "no such folder/config.ini"));
    // A folder in the file's place cannot be replaced; it stays as it was.
    ASSERT_EQ(mkdir((temp / "config.ini").c_str(), 0700), 0);
    // CreateIni succeeds here; the failure shows at CloseIni, when the new file cannot take the
    // folder's place.
    ASSERT_TRUE(ini.CreateIni(temp / "config.ini"));
    ini.SelectGroup("G");
    ini.WriteIniInteger("k", 1);
    EXPECT_FALSE(ini.CloseIni());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "config.ini"));
}

// The new file is made under a name of its own, never through a link planted at "config.ini.tmp".
TEST_F(IniWriterTest, NeverWritesThroughALinkBesideTheFile) {
    WriteBytes(temp / "victim", "a user's file");
    // The link sits at the name a temporary file beside config.ini could take and leads to another
    // file, which must come out untouched.
    ASSERT_EQ(symlink((temp / "victim").c_str(), (temp / "config.ini.tmp").c_str()), 0);
    ASSERT_TRUE(ini.CreateIni(temp / "config.ini"));
    ini.SelectGroup("G");
    ini.WriteIniInteger("k", 1);
    ASSERT_TRUE(ini.CloseIni());
    EXPECT_EQ(ReadBytes(temp / "victim"), "a user's file");
    EXPECT_EQ(ReadBytes(temp / "config.ini"), "\xEF\xBB\xBF\r\n[G]\r\nk = 1\r\n");
}

// A linked config.ini (kept in a dotfiles folder, say) stays a link, and the file it leads to is
// replaced in its own folder, keeping its permissions.
TEST_F(IniWriterTest, FollowsALinkToTheRealFile) {
    ASSERT_TRUE(CreateFolder(temp / "dotfiles"));
    WriteBytes(temp / "dotfiles/kivota.ini", "old");
    ASSERT_EQ(chmod((temp / "dotfiles/kivota.ini").c_str(), 0600), 0);
    ASSERT_EQ(symlink("dotfiles/kivota.ini", (temp / "config.ini").c_str()), 0);
    ASSERT_TRUE(ini.CreateIni(temp / "config.ini"));
    ini.SelectGroup("G");
    ini.WriteIniText("k", "new");
    ASSERT_TRUE(ini.CloseIni());
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "config.ini"));
    EXPECT_EQ(ReadBytes(temp / "dotfiles/kivota.ini"), "\xEF\xBB\xBF\r\n[G]\r\nk = new\r\n");
    struct stat info {};
    ASSERT_EQ(stat((temp / "dotfiles/kivota.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(IniWriterTest, LeavesAReadOnlyFileAlone) {
    const std::string folder = OrdinaryUserFolder(temp);
    // Run as an ordinary user, for whom mode 0444 does forbid writing; CreateIni must then fail
    // and leave the text unchanged.
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        WriteBytes(folder + "config.ini", "read-only settings");
        IniFile file;
        return chmod((folder + "config.ini").c_str(), 0444) == 0 && !file.CreateIni(folder + "config.ini") &&
               ReadBytes(folder + "config.ini") == "read-only settings";
    }));
}

}  // namespace
