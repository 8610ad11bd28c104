/*
 * Tests the recent output folder list, which settings keep as one TAB-separated string. Its length
 * is capped by outFoldersNumber. Reading gives each entry with surrounding blanks trimmed, and
 * adding puts a folder at the front, drops a duplicate and trims the tail.
 */
#include "engine/recent_folders.h"

#include <gtest/gtest.h>

namespace {

Settings WithFolders(std::string list, int number = 5) {
    Settings s;
    s.app.file.recentOutFolders = std::move(list);
    // The count is stored as an int8_t, so test values must fit in it.
    s.conversion.advanced.outFoldersNumber = static_cast<int8_t>(number);
    return s;
}

TEST(RecentOutputFolderTest, ReadsTrimmedEntries) {
    // Two TABs in a row make an empty entry at index 2, and an index past the last entry also
    // reads as empty.
    const Settings s = WithFolders("/a/\t  /b/ \t\t/d/");
    EXPECT_EQ(RecentOutputFolder(s, 0), "/a/");
    EXPECT_EQ(RecentOutputFolder(s, 1), "/b/");
    EXPECT_EQ(RecentOutputFolder(s, 2), "");
    EXPECT_EQ(RecentOutputFolder(s, 3), "/d/");
    EXPECT_EQ(RecentOutputFolder(s, 4), "");
}

struct AddCase {
    const char* name;
    const char* before;
    int number;  // [Advanced] Out Folders Number
    const char* folder;
    bool added;
    const char* after;
};

// Names each instance after its case, so a failure shows which rule it broke.
std::string CaseName(const testing::TestParamInfo<AddCase>& info) {
    return info.param.name;
}

class AddRecentOutputFolderTest : public testing::TestWithParam<AddCase> {};

TEST_P(AddRecentOutputFolderTest, PutsTheFolderFirst) {
    const AddCase& c = GetParam();
    Settings s = WithFolders(c.before, c.number);
    // A refused folder must leave the stored string exactly as it was.
    EXPECT_EQ(AddRecentOutputFolder(s, c.folder), c.added);
    EXPECT_EQ(s.app.file.recentOutFolders, c.after);
}

// A match must be exact, letter case included, before an entry is moved. A count of 0 still keeps
// the new folder alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddRecentOutputFolderTest,
    testing::Values(
        AddCase{"DropsTheOldest", "/1/\t/2/\t/3/\t/4/\t/5/", 5, "/6/", true, "/6/\t/1/\t/2/\t/3/\t/4/"},
        AddCase{"MovesAnExistingEntryToTheFront", "/1/\t/2/\t/3/", 5, "/3/", true, "/3/\t/1/\t/2/"},
        // Folders that differ in letter case are different folders.
        AddCase{"KeepsCaseVariants", "/photos/\t/2/", 5, "/Photos/", true, "/Photos/\t/photos/\t/2/"},
        AddCase{"KeepsOneOfOne", "/1/\t/2/", 1, "/3/", true, "/3/"},
        AddCase{"KeepsTheNewOneOfNone", "/1/", 0, "/3/", true, "/3/"},
        // The list and config.ini cannot hold an empty name, a TAB or a line break.
        AddCase{"RefusesAnEmptyFolder", "/1/", 5, "", false, "/1/"},
        AddCase{"RefusesATab", "/1/", 5, "/a\tb/", false, "/1/"},
        AddCase{"RefusesALineFeed", "/1/", 5, "/a\nb/", false, "/1/"},
        AddCase{"RefusesACarriageReturn", "/1/", 5, "/a\rb/", false, "/1/"}),
    CaseName);

}  // namespace
