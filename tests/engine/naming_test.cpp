#include "engine/naming.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

RunState NamingRun() {
    RunState run;
    run.outputFolder = "/out/";
    run.outputFormat = "bmp";
    run.nameRandom = 42;
    run.nameCounter = 1;
    return run;
}

NameValues FileFor(std::string_view input) {
    return {input, 24, {800, 600}};
}

ConversionSettings WithMask(std::string mask) {
    ConversionSettings s;
    s.advanced.filenameMask = std::move(mask);
    s.advanced.keepSubfolders = 1;
    return s;
}

struct MaskCase {
    const char* input;
    const char* mask;
    const char* name;
};

class FileNameMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(FileNameMaskTest, ExpandsPlaceholdersInOrder) {
    EXPECT_EQ(ExpandFileNameMask(WithMask(GetParam().mask), NamingRun(), FileFor(GetParam().input)),
              GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FileNameMaskTest,
    testing::Values(MaskCase{"/in/IMG_0042.CR2", "%filename%.%ext%", "IMG_0042.bmp"},
                    MaskCase{"/in/IMG_0042.CR2", "%FILENAME%_%EXT[U]%", "IMG_0042_BMP"},
                    MaskCase{"/in/IMG_0042.CR2", "Photo_%n%.%ext%", "photo_00001.bmp"},
                    MaskCase{"/in/IMG_0042.CR2", "%filename[t]%.%ext[t]%", "Img_0042.Bmp"},
                    MaskCase{"/in/IMG_0042.CR2", "%filename[l]%-%filename[u]%", "img_0042-IMG_0042"},
                    MaskCase{"/in/IMG_0042.CR2", "", "IMG_0042.bmp"},
                    MaskCase{"/in/IMG_0042.CR2", "%filename%", "IMG_0042"},
                    MaskCase{"/in/IMG_0042.CR2", "%width%x%height%_%bpp%_%rnd%", "800x600_24_00042"},
                    MaskCase{"/in/IMG_0042.CR2", "%unknown%.%ext%", "%unknown%.bmp"},
                    MaskCase{"/in/\xC3\x89t\xC3\xA9.nef", "%filename[u]%", "\xC3\x89T\xC3\x89"},
                    MaskCase{"/in/\xC3\xA9t\xC3\xA9.nef", "%filename[t]%", "\xC3\x89t\xC3\xA9"},
                    // Values are not expanded again by their own placeholder, but by later ones.
                    MaskCase{"/in/%filename%.cr2", "%filename%.%ext%", "%filename%.bmp"},
                    MaskCase{"/in/day%n%.cr2", "%filename%.%ext%", "day00001.bmp"},
                    // Backslashes are ordinary file-name characters here.
                    MaskCase{"/in/a\\b.nef", "%filename%.%ext%", "a\\b.bmp"},
                    // Malformed UTF-8 (an overlong NUL) is kept as it is, never turned into a NUL.
                    MaskCase{"/in/ab\xC0\x80"
                             "cd.nef",
                             "%filename[u]%.%ext%",
                             "AB\xC0\x80"
                             "CD.bmp"}));

TEST(FileNameMaskTest, DatePlaceholdersHaveTheirWidths) {
    const std::string name =
        ExpandFileNameMask(WithMask("%yyyy%-%mm%-%dd% %hh%.%ii%.%ss%"), NamingRun(), FileFor("/in/x.nef"));
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)"))) << name;
}

TEST(BuildOutputPathTest, JoinsFolderSubfolderAndName) {
    RunState run = NamingRun();
    run.currentSubfolder = "a/b/";
    const NameValues file = FileFor("/in/a/b/IMG.CR2");
    ConversionSettings s = WithMask("%filename%.%ext%");
    EXPECT_EQ(BuildOutputPath(s, run, file), "/out/a/b/IMG.bmp");
    s.advanced.keepSubfolders = 0;
    EXPECT_EQ(BuildOutputPath(s, run, file), "/out/IMG.bmp");
}

struct InsideCase {
    const char* path;
    bool inside;
};

class StaysInsideFolderTest : public testing::TestWithParam<InsideCase> {};

TEST_P(StaysInsideFolderTest, RefusesAbsoluteNamesAndParentComponents) {
    EXPECT_EQ(StaysInsideFolder(GetParam().path, "/out/"), GetParam().inside) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, StaysInsideFolderTest,
                         testing::Values(InsideCase{"/out/photo.bmp", true},
                                         InsideCase{"/out/a/b/photo.bmp", true},
                                         InsideCase{"/out/..photo", true}, InsideCase{"/out/photo..", true},
                                         InsideCase{"/out/.../x", true}, InsideCase{"/out/./x", true},
                                         InsideCase{"/out/../victim.txt", false},
                                         InsideCase{"/out/a/../../x", false}, InsideCase{"/out/a/..", false},
                                         InsideCase{"/out/..", false}, InsideCase{"/out//etc/x", false},
                                         InsideCase{"/elsewhere/x", false}));

TEST(ExpandPlaceholderTest, MatchesWithoutCaseAndIgnoresUnknownPlaceholders) {
    const RunState run = NamingRun();
    const NameValues file = FileFor("/in/x.nef");
    EXPECT_EQ(ExpandPlaceholder("%WIDTH% and %width%", "%width%", run, file), "800 and 800");
    EXPECT_EQ(ExpandPlaceholder("%eol%", "%eol%", run, file), "%eol%");
}

}  // namespace
