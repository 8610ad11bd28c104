#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(FolderOf("/a/b/c.nef"), "/a/b/");
    EXPECT_EQ(FileNameOf("c.nef"), "c.nef");
    EXPECT_EQ(FolderOf("c.nef"), "");
}

}  // namespace
