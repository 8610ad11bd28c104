/*
 * Tests file-name mask expansion, output-path building and the check that a path stays inside its
 * folder. Each test uses the same run and file values from NamingRun and FileFor, so every
 * expected name follows from fixed numbers. Parameterised tables pair inputs with expected
 * results: a mask with its name, a mask with whether the path fits, and a path with whether it
 * stays under "/out/". The size-limit tests pass a smaller room than the expansion needs and
 * expect std::nullopt, which shows that expansion gives up as soon as the name passes the room.
 */
#include "engine/naming.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/paths.h"

namespace {

// The counter 1 and random value 42 are what %n% and %rnd% expand to, zero-padded to five digits
// as "00001" and "00042"; outputFormat supplies %ext%.
RunState NamingRun() {
    RunState run;
    run.outputFolder = "/out/";
    run.outputFormat = "bmp";
    run.nameRandom = 42;
    run.nameCounter = 1;
    return run;
}

// Supplies the input path, 24 bits per pixel and an 800 x 600 size, which the table expects back
// from %bpp%, %width% and %height%.
NameValues FileFor(std::string_view input) {
    return {input, 24, {800, 600}};
}

// keepSubfolders is on here, so BuildOutputPath adds the run's subfolder unless a test turns it
// off again.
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

// Room for every name of the table.
constexpr size_t kRoom = 1000;

class FileNameMaskTest : public testing::TestWithParam<MaskCase> {};

// The result is an optional string; it compares equal to the expected text only when expansion
// succeeded within kRoom.
TEST_P(FileNameMaskTest, ExpandsPlaceholdersInOrder) {
    EXPECT_EQ(ExpandFileNameMask(WithMask(GetParam().mask), NamingRun(), FileFor(GetParam().input), kRoom),
              GetParam().name);
}

// The empty mask gives the same name as "%filename%.%ext%". An unknown placeholder is copied
// unchanged. The [u], [l] and [t] modifiers also change non-ASCII letters such as the two-byte é.
// In the "day%n%" row, %filename% is expanded before %n%, so the %n% it brings in still becomes
// 00001.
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

// The date and time change between runs, so only the digit count of each field is checked.
// value_or turns a failed expansion into "none", which fails the regex and is printed with it.
TEST(FileNameMaskTest, DatePlaceholdersHaveTheirWidths) {
    const std::string name = ExpandFileNameMask(WithMask("%yyyy%-%mm%-%dd% %hh%.%ii%.%ss%"), NamingRun(),
                                                FileFor("/in/x.nef"), kRoom)
                                 .value_or("none");
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)"))) << name;
}

// A 251-byte input name made of placeholders: each step of the documented expansion multiplies
// it, and each %filename% of a mask becomes 91,741 bytes.
std::string PlaceholderName() {
    // Builds 19 placeholders of 13 bytes each: 247 bytes, plus ".dng", gives the 251-byte name.
    std::string name = "/in/";
    for (int i = 0; i < 6; ++i) {
        name += "%filename[u]%";
    }
    for (int i = 0; i < 6; ++i) {
        name += "%filename[l]%";
    }
    for (int i = 0; i < 7; ++i) {
        name += "%filename[t]%";
    }
    return name + ".dng";
}

// The room is an inclusive bound on the expanded size: exactly 91,741 bytes succeeds, and one byte
// less fails.
TEST(FileNameMaskTest, ExpansionStopsOnceTheNameIsLongerThanItMayBe) {
    const std::string input = PlaceholderName();
    const std::optional<std::string> whole =
        ExpandFileNameMask(WithMask("%filename%"), NamingRun(), FileFor(input), 91741);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 91741u);
    EXPECT_EQ(ExpandFileNameMask(WithMask("%filename%"), NamingRun(), FileFor(input), 91740), std::nullopt);
    // A mask that asks for terabytes stops as early.
    EXPECT_EQ(ExpandFileNameMask(WithMask(std::string(16 << 20, 'x') + "%filename%"), NamingRun(),
                                 FileFor(input), 4000),
              std::nullopt);
    // A mask of plain text with no placeholders also fails once its own length passes the room.
    EXPECT_EQ(ExpandFileNameMask(WithMask(std::string(1 << 20, 'x')), NamingRun(), FileFor(input), 4000),
              std::nullopt);
}

// With keepSubfolders on, the run's "a/b/" goes between the output folder and the name. With it
// off, the name goes straight into "/out/".
TEST(BuildOutputPathTest, JoinsFolderSubfolderAndName) {
    RunState run = NamingRun();
    run.currentSubfolder = "a/b/";
    const NameValues file = FileFor("/in/a/b/IMG.CR2");
    ConversionSettings s = WithMask("%filename%.%ext%");
    EXPECT_EQ(BuildOutputPath(s, run, file), "/out/a/b/IMG.bmp");
    s.advanced.keepSubfolders = 0;
    EXPECT_EQ(BuildOutputPath(s, run, file), "/out/IMG.bmp");
}

struct LengthCase {
    std::string mask;
    bool fits;
};

class OutputPathLengthTest : public testing::TestWithParam<LengthCase> {};

// Each name in the path may be as long as the file system takes, and the path as a whole too.
TEST_P(OutputPathLengthTest, NoPathLongerThanTheFileSystemTakes) {
    // The expected outcome depends only on the lengths of the mask's names and of the joined path,
    // since the input name is short.
    const std::optional<std::string> path =
        BuildOutputPath(WithMask(GetParam().mask), NamingRun(), FileFor("/in/x.nef"));
    EXPECT_EQ(path.has_value(), GetParam().fits);
}

// A mask of short folder names that makes "/out/" plus the mask `extra` bytes longer than the
// longest path.
std::string MaskFillingThePath(size_t extra) {
    // length is MaxPathBytes minus the 5 bytes of "/out/" plus extra, so "/out/" plus the mask is
    // exactly MaxPathBytes + extra bytes. Two-byte "d/" components keep every single name far
    // below the name limit, so only the whole-path limit can be hit. The x padding is the 0 or 1
    // byte that the pairs leave over.
    const size_t length = MaxPathBytes() - std::string_view("/out/").size() + extra;
    std::string mask;
    while (mask.size() + 2 <= length) {
        mask += "d/";
    }
    return mask + std::string(length - mask.size(), 'x');
}

// MaxNameBytes() - 4 n's plus the 4 bytes of ".bmp" is exactly the longest name, and one more n
// fails. "sub/" plus a full-length name fits because each component is measured on its own. A
// folder component one byte over fails even when a short name follows it.
INSTANTIATE_TEST_SUITE_P(Limits, OutputPathLengthTest,
                         testing::Values(LengthCase{std::string(MaxNameBytes() - 4, 'n') + ".%ext%", true},
                                         LengthCase{std::string(MaxNameBytes() - 3, 'n') + ".%ext%", false},
                                         LengthCase{"sub/" + std::string(MaxNameBytes(), 'n'), true},
                                         LengthCase{std::string(MaxNameBytes() + 1, 'n') + "/x", false},
                                         LengthCase{MaskFillingThePath(0), true},
                                         LengthCase{MaskFillingThePath(1), false}));

struct InsideCase {
    const char* path;
    bool inside;
};

class StaysInsideFolderTest : public testing::TestWithParam<InsideCase> {};

TEST_P(StaysInsideFolderTest, RefusesAbsoluteNamesAndParentComponents) {
    // The folder argument "/out/" is the prefix that each case's path must stay under.
    EXPECT_EQ(StaysInsideFolder(GetParam().path, "/out/"), GetParam().inside) << GetParam().path;
}

// Dots that only form part of a name ("..photo", "photo..", "...") and "." components stay inside.
// Any ".." component fails, even one at the end of the path, as do an empty component after the
// folder and a path outside "/out/".
INSTANTIATE_TEST_SUITE_P(Paths, StaysInsideFolderTest,
                         testing::Values(InsideCase{"/out/photo.bmp", true},
                                         InsideCase{"/out/a/b/photo.bmp", true},
                                         InsideCase{"/out/..photo", true}, InsideCase{"/out/photo..", true},
                                         InsideCase{"/out/.../x", true}, InsideCase{"/out/./x", true},
                                         InsideCase{"/out/../victim.txt", false},
                                         InsideCase{"/out/a/../../x", false}, InsideCase{"/out/a/..", false},
                                         InsideCase{"/out/..", false}, InsideCase{"/out//etc/x", false},
                                         InsideCase{"/elsewhere/x", false}));

// Only the placeholder named in the second argument is replaced, and letter case does not matter.
// A placeholder with no value, such as %eol%, is left as it is.
TEST(ExpandPlaceholderTest, MatchesWithoutCaseAndIgnoresUnknownPlaceholders) {
    const RunState run = NamingRun();
    const NameValues file = FileFor("/in/x.nef");
    EXPECT_EQ(ExpandPlaceholder("%WIDTH% and %width%", "%width%", run, file, kRoom), "800 and 800");
    EXPECT_EQ(ExpandPlaceholder("%eol%", "%eol%", run, file, kRoom), "%eol%");
    // Past its limit it stops: what it returns is then longer than the limit.
    EXPECT_EQ(ExpandPlaceholder("%WIDTH% and %width%", "%width%", run, file, 3), "800 ");
    // With a limit of 2, the output stops right after the first 3-byte value. With a limit of 3,
    // it also takes the following space. A caller can tell a cut result from a full one because
    // the cut result is larger than the limit.
    EXPECT_EQ(ExpandPlaceholder("%WIDTH% and %width%", "%width%", run, file, 2), "800");
}

}  // namespace
