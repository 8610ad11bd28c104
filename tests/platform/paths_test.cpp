/*
 * Tests path string helpers: splitting a name at its last dot, splitting a path at its last slash,
 * finding data files relative to the program's folder, and making folders absolute. Folder results
 * keep their trailing slash, and a failure comes back as an empty string.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

// Each name is given with its expected stripped form and its extension.
struct NameCase {
    const char* name;
    const char* stripped;
    const char* extension;
};

class ExtensionTest : public testing::TestWithParam<NameCase> {};

TEST_P(ExtensionTest, SplitsAtTheLastDot) {
    EXPECT_EQ(StripExtension(GetParam().name), GetParam().stripped);
    EXPECT_EQ(ExtensionOf(GetParam().name), GetParam().extension);
}

// A trailing dot is stripped but gives no extension. A leading dot or a dot in the folder part is
// not a separator. A space right after the dot means the dot does not start an extension.
INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         testing::Values(NameCase{"IMG_0042.CR2", "IMG_0042", "CR2"},
                                         NameCase{"archive.tar.gz", "archive.tar", "gz"},
                                         NameCase{"photo", "photo", ""}, NameCase{"photo.", "photo", ""},
                                         NameCase{".hidden", ".hidden", ""},
                                         NameCase{"/in/.raw", "/in/.raw", ""},
                                         NameCase{"my photo.jpg", "my photo", "jpg"},
                                         NameCase{"photo. jpg", "photo. jpg", ""},
                                         NameCase{"/in.d/photo", "/in.d/photo", ""}, NameCase{"", "", ""}));

TEST(PathPartsTest, SplitsAtTheLastSlash) {
    EXPECT_EQ(FileNameOf("/a/b/c.nef"), "c.nef");
    // The folder keeps its trailing slash, and a bare name has an empty folder.
    EXPECT_EQ(FolderOf("/a/b/c.nef"), "/a/b/");
    EXPECT_EQ(FileNameOf("c.nef"), "c.nef");
    EXPECT_EQ(FolderOf("c.nef"), "");
}

// A program in <prefix>/bin/ finds its data beside itself first, then in <prefix>/share/kivota/.
class DataFileTest : public testing::Test {
  protected:
    DataFileTest() {
        // share/kivota has no doc folder, so doc/kivota.html is found only when a test puts it
        // under bin.
        for (const char* folder : {"bin", "bin/doc", "share", "share/kivota", "share/kivota/gfx"}) {
            mkdir((prefix / folder).c_str(), 0755);
        }
        WriteBytes(prefix / "share/kivota/gfx/handdrawn.zip", "zip");
    }
    TempFolder prefix;
};

TEST_F(DataFileTest, InstalledDataFolderBelowTheProgramsPrefix) {
    // A request ending in a slash names a folder, and the result keeps that slash.
    EXPECT_EQ(FindDataFile(prefix / "bin/", "gfx/"), prefix / "share/kivota/gfx/");
    EXPECT_EQ(FindDataFile(prefix / "bin/", "gfx/handdrawn.zip"), prefix / "share/kivota/gfx/handdrawn.zip");
    EXPECT_EQ(FindDataFile(prefix / "bin/", "doc/kivota.html"), "");
}

TEST_F(DataFileTest, BesideTheProgramComesFirst) {
    // Once bin/gfx exists, it wins over share/kivota/gfx.
    mkdir((prefix / "bin/gfx").c_str(), 0755);
    WriteBytes(prefix / "bin/doc/kivota.html", "manual");
    EXPECT_EQ(FindDataFile(prefix / "bin/", "gfx/"), prefix / "bin/gfx/");
    EXPECT_EQ(FindDataFile(prefix / "bin/", "doc/kivota.html"), prefix / "bin/doc/kivota.html");
}

TEST_F(DataFileTest, NoProgramFolderNoData) {
    // An empty program folder finds nothing. Neither does a name that exists in no searched
    // location.
    EXPECT_EQ(FindDataFile("", "gfx/"), "");
    EXPECT_EQ(FindDataFile("/", "no-such-kivota-data/"), "");
}

TEST(AbsoluteFolderTest, RelativeFoldersStartAtTheWorkingDirectory) {
    TempFolder temp;
    const WorkingFolderChange change(temp.path());
    EXPECT_EQ(WorkingFolder(), temp.path());
    EXPECT_EQ(AbsoluteFolder("out"), temp / "out");
    EXPECT_EQ(AbsoluteFolder("./out/"), temp / "out/");
    // ".." is kept as written rather than resolved, while a leading "./" is dropped.
    EXPECT_EQ(AbsoluteFolder("out/../x"), temp / "out/../x");
    // An empty folder stands for the working directory itself.
    EXPECT_EQ(AbsoluteFolder(""), temp.path());
    EXPECT_EQ(AbsoluteFolder("/srv/out"), "/srv/out");
}

TEST(AbsoluteFolderTest, NoneWhenTheWorkingDirectoryIsGone) {
    TempFolder temp;
    mkdir((temp / "gone").c_str(), 0755);
    const WorkingFolderChange change(temp / "gone");
    // After its working directory is removed, the process can no longer get a path for it.
    // Relative folders then give empty, while absolute ones still pass through unchanged.
    rmdir((temp / "gone").c_str());
    EXPECT_EQ(WorkingFolder(), "");
    EXPECT_EQ(AbsoluteFolder("out"), "");
    EXPECT_EQ(AbsoluteFolder("/srv/out"), "/srv/out");
}

}  // namespace
