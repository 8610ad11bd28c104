/*
 * Tests ReplacingFile, which writes new contents aside and only puts them at the target path on
 * commit, along with ReadRegularFile and UnreadableReason. Each ReplacingFile test runs once for
 * each Temporary kind, and checks both the target's bytes and the folder's full listing, so any
 * leftover temporary file shows up as an extra name. Checks that depend on file permissions run as
 * an ordinary user, inside a folder that user owns.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/paths.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

namespace {

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so that the result can be compared with a literal vector whatever order the directory
    // iterator yields.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Permissions(const std::string& path) {
    struct stat info {};
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    // A failed stat gives 0, so a missing file never matches an expected mode.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

using Temporary = ReplacingFile::Temporary;

// Both ways of keeping the new file until it is complete: unnamed, and the short hidden name used
// where the file system refuses unnamed files.
class ReplacingFileTest : public testing::TestWithParam<Temporary> {
  protected:
    bool Create(ReplacingFile& file, const std::string& target) {
        // Always asks for Links::Replace. The link test calls file.Create itself to choose Follow.
        return file.Create(target, ReplacingFile::Links::Replace, GetParam());
    }
    TempFolder temp;
};

TEST_P(ReplacingFileTest, ReplacesTheTargetOnlyOnCommit) {
    WriteBytes(temp / "target", "old");
    {
        ReplacingFile file;
        ASSERT_TRUE(Create(file, temp / "target"));
        EXPECT_TRUE(file.Write("partial"));
        EXPECT_EQ(ReadBytes(temp / "target"), "old");
        // Abandoned without a commit: the target stays, the temporary file goes.
    }
    // Only the target is listed, so the abandoned file's temporary was removed when it went out of
    // scope.
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"target"});

    ReplacingFile file;
    ASSERT_TRUE(Create(file, temp / "target"));
    EXPECT_TRUE(file.WriteAndCommit("new"));
    EXPECT_EQ(ReadBytes(temp / "target"), "new");
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"target"});
}

TEST_P(ReplacingFileTest, CreatesANewFile) {
    ReplacingFile file;
    ASSERT_TRUE(Create(file, temp / "new.bmp"));
    EXPECT_TRUE(file.WriteAndCommit("pixels"));
    EXPECT_EQ(ReadBytes(temp / "new.bmp"), "pixels");
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"new.bmp"});
    // The same object, already committed, is reused here. Create fails because the parent folder
    // does not exist.
    EXPECT_FALSE(Create(file, temp / "missing/photo.bmp"));
}

TEST_P(ReplacingFileTest, FailedRenameKeepsTheTargetAndRemovesTheTemporary) {
    // A folder at the target path makes the final rename fail. The folder and its contents must
    // survive, and the temporary must not.
    ASSERT_TRUE(CreateFolder(temp / "target"));
    WriteBytes(temp / "target/inside", "kept");
    ReplacingFile file;
    ASSERT_TRUE(Create(file, temp / "target"));
    EXPECT_FALSE(file.WriteAndCommit("new"));
    EXPECT_EQ(ReadBytes(temp / "target/inside"), "kept");
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"target"});
}

TEST_P(ReplacingFileTest, LeavesOtherNamesAlone) {
    WriteBytes(temp / "photo.bmp.tmp", "a user's file");
    ReplacingFile file;
    ASSERT_TRUE(Create(file, temp / "photo.bmp"));
    EXPECT_TRUE(file.WriteAndCommit("pixels"));
    EXPECT_EQ(ReadBytes(temp / "photo.bmp"), "pixels");
    EXPECT_EQ(ReadBytes(temp / "photo.bmp.tmp"), "a user's file");
}

// Names up to the file system's limit of 255 bytes work: the temporary name never grows with them.
TEST_P(ReplacingFileTest, TakesNamesUpToTheLimit) {
    // Each length gets its own file, and the streamed length names the case that failed.
    for (size_t length : {249u, 255u}) {
        const std::string name(length, 'n');
        ReplacingFile file;
        ASSERT_TRUE(Create(file, temp / name)) << length;
        EXPECT_TRUE(file.WriteAndCommit("pixels")) << length;
        EXPECT_EQ(ReadBytes(temp / name), "pixels") << length;
    }
}

TEST_P(ReplacingFileTest, KeepsTheReplacedFilesPermissions) {
    WriteBytes(temp / "private.bmp", "old");
    ASSERT_EQ(chmod((temp / "private.bmp").c_str(), 0640), 0);
    ReplacingFile file;
    ASSERT_TRUE(Create(file, temp / "private.bmp"));
    EXPECT_TRUE(file.WriteAndCommit("new"));
    EXPECT_EQ(Permissions(temp / "private.bmp"), 0640u);

    // A new file gets what any new file gets: 0666 less the umask.
    const mode_t mask = umask(022);
    // umask can only be read by setting it, so the line above sets 022 and this line puts the old
    // mask back. With a mask of 022, the expected mode is 0666 & ~022 = 0644.
    umask(mask);
    ASSERT_TRUE(Create(file, temp / "fresh.bmp"));
    EXPECT_TRUE(file.WriteAndCommit("new"));
    EXPECT_EQ(Permissions(temp / "fresh.bmp"), 0666u & ~mask);
}

// A file the user may not write to is not replaced, as writing into it would fail.
TEST_P(ReplacingFileTest, KeepsAWriteProtectedFile) {
    const std::string folder = OrdinaryUserFolder(temp);
    const Temporary temporary = GetParam();
    // Run as an ordinary user, since root could write to a 0444 file anyway. A folder size of 1
    // shows that no temporary file was left beside the photo.
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        WriteBytes(folder + "photo.bmp", "protected");
        ReplacingFile file;
        return chmod((folder + "photo.bmp").c_str(), 0444) == 0 &&
               !file.Create(folder + "photo.bmp", ReplacingFile::Links::Replace, temporary) &&
               ReadBytes(folder + "photo.bmp") == "protected" && Names(folder).size() == 1;
    }));
}

TEST_P(ReplacingFileTest, ReplacesALinkOrFollowsIt) {
    WriteBytes(temp / "real.ini", "old");
    ASSERT_EQ(symlink("real.ini", (temp / "link.ini").c_str()), 0);
    ReplacingFile file;
    // With Follow, the contents reach real.ini through the link, and link.ini stays a symlink.
    ASSERT_TRUE(file.Create(temp / "link.ini", ReplacingFile::Links::Follow, GetParam()));
    EXPECT_TRUE(file.WriteAndCommit("through the link"));
    EXPECT_EQ(ReadBytes(temp / "real.ini"), "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "link.ini"));

    // With Replace, link.ini becomes a regular file of its own, and real.ini keeps what the first
    // commit wrote.
    ASSERT_TRUE(file.Create(temp / "link.ini", ReplacingFile::Links::Replace, GetParam()));
    EXPECT_TRUE(file.WriteAndCommit("in the link's place"));
    EXPECT_FALSE(std::filesystem::is_symlink(temp / "link.ini"));
    EXPECT_EQ(ReadBytes(temp / "real.ini"), "through the link");
}

// An interrupted write leaves nothing behind: an unnamed file vanishes with the process, even one
// killed outright; a named one is removed when a termination signal ends the process.
TEST_P(ReplacingFileTest, AnInterruptedWriteLeavesNothing) {
    WriteBytes(temp / "photo.bmp", "old");
    const bool unnamed = GetParam() == Temporary::Unnamed;
    // SIGKILL cannot be caught, so it is used only where cleanup is up to the kernel. The named
    // case uses SIGTERM, which the process can act on.
    const int signal = unnamed ? SIGKILL : SIGTERM;
    EXPECT_EXIT(
        {
            ReplacingFile file;
            if (Create(file, temp / "photo.bmp") && file.Write(std::string(1 << 20, 'x')) &&
                Names(temp.path()).size() == (unnamed ? 1u : 2u)) {
                // Signals only once a 1 MiB write is under way and the listing shows exactly the
                // names expected: an unnamed temporary adds none and a named one adds one. Any
                // failed step reaches exit(1), which fails the KilledBySignal check.
                raise(signal);
            }
            std::exit(1);
        },
        testing::KilledBySignal(signal), "");
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"photo.bmp"});
    EXPECT_EQ(ReadBytes(temp / "photo.bmp"), "old");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacingFileTest,
                         testing::Values(Temporary::Unnamed, Temporary::Named),
                         [](const testing::TestParamInfo<Temporary>& param) {
                             // These strings become the suffixes of the instantiated test names.
                             return param.param == Temporary::Unnamed ? "Unnamed" : "Named";
                         });

TEST(ReadRegularFileTest, ReadsWithinTheLimitOnly) {
    TempFolder temp;
    WriteBytes(temp / "file", "12345");
    EXPECT_EQ(ReadRegularFile(temp / "file", 5), "12345");
    // The limit is inclusive: a limit of 5 reads the 5-byte file, and a limit of 4 refuses it.
    EXPECT_EQ(ReadRegularFile(temp / "file", 4), std::nullopt);
    EXPECT_EQ(ReadRegularFile(temp.path(), 100), std::nullopt);
    // A folder and a device both give nullopt, because neither is a regular file.
    EXPECT_EQ(ReadRegularFile("/dev/null", 100), std::nullopt);
}

TEST(UnreadableReasonTest, SaysWhyAnExistingFileCannotBeRead) {
    TempFolder temp;
    WriteBytes(temp / "file", "12345");
    EXPECT_EQ(UnreadableReason(temp / "file", 5), "");
    // An empty reason means nothing stands in the way, and a missing file also gets an empty
    // reason.
    EXPECT_EQ(UnreadableReason(temp / "missing", 5), "");
    EXPECT_EQ(UnreadableReason(temp / "file", 4), "larger than 4 bytes");
    EXPECT_EQ(UnreadableReason(temp.path(), 5), "not a regular file");
    const std::string folder = OrdinaryUserFolder(temp);
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        WriteBytes(folder + "secret", "x");
        // Mode 0200 lets the owner write but not read, so the reason is the system's error text
        // for the failed open.
        return chmod((folder + "secret").c_str(), 0200) == 0 &&
               UnreadableReason(folder + "secret", 5) == "Permission denied";
    }));
}

}  // namespace
