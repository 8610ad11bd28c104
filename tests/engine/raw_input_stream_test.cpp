#include "engine/raw_input_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// A stream over a scratch file with the given content.
class RawInputStreamTest : public testing::Test {
  protected:
    RawInputStream& Over(const std::string& content) {
        WriteBytes(temp / "file.raw", content);
        m_fd = open((temp / "file.raw").c_str(), O_RDONLY | O_CLOEXEC);
        m_stream = std::make_unique<RawInputStream>(m_fd, static_cast<int64_t>(content.size()));
        return *m_stream;
    }
    ~RawInputStreamTest() override {
        m_stream.reset();
        if (m_fd >= 0) {
            close(m_fd);
        }
    }

    TempFolder temp;

  private:
    int m_fd = -1;
    std::unique_ptr<RawInputStream> m_stream;
};

// As fread: whole items are counted, and the bytes of a last partial item are copied all the same.
TEST_F(RawInputStreamTest, ShortReadsCountWholeItems) {
    RawInputStream& s = Over("abcdefg");
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(s.read(buffer, 2, 2), 2);
    EXPECT_EQ(s.read(buffer + 4, 2, 4), 1);
    // What the file does not hold reads as zero bytes.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("abcdefg\0\0\0\0\0", 12));
    EXPECT_EQ(s.tell(), 7);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.read(buffer, 1, 1), 0);
    EXPECT_EQ(s.get_char(), -1);
}

// As fseek: past the end is a place to be (with nothing to read), before the start is refused.
TEST_F(RawInputStreamTest, SeeksLikeStdio) {
    RawInputStream& s = Over("0123456789");
    EXPECT_EQ(s.seek(-3, SEEK_END), 0);
    EXPECT_EQ(s.get_char(), '7');
    EXPECT_EQ(s.seek(5, SEEK_CUR), 0);
    EXPECT_EQ(s.tell(), 13);
    EXPECT_EQ(s.get_char(), -1);
    EXPECT_EQ(s.seek(-20, SEEK_CUR), -1);
    EXPECT_EQ(s.tell(), 13);
    EXPECT_EQ(s.seek(2, SEEK_SET), 0);
    EXPECT_EQ(s.get_char(), '2');
    EXPECT_EQ(s.size(), 10);
}

TEST_F(RawInputStreamTest, GetsReadsThroughTheLineFeed) {
    RawInputStream& s = Over("ab\ncdef");
    char line[8];
    std::memset(line, 'x', sizeof line);
    ASSERT_EQ(s.gets(line, 8), line);
    EXPECT_EQ(std::string(line, 8), std::string("ab\n\0\0\0\0\0", 8));
    ASSERT_EQ(s.gets(line, 2), line);
    EXPECT_EQ(std::string(line, 2), "cd");
    EXPECT_EQ(s.gets(line, 8), nullptr);
    EXPECT_EQ(std::string(line, 3), std::string("ef\0", 3));
}

// FreeImage's reader ends a number at its first '0', as well as at blanks.
TEST_F(RawInputStreamTest, ScanfStopsAtTheFirstZero) {
    RawInputStream& s = Over("1203 45 ");
    int value = 0;
    EXPECT_EQ(s.scanf_one("%d", &value), 1);
    EXPECT_EQ(value, 120);
    EXPECT_EQ(s.scanf_one("%d", &value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(s.scanf_one("%d", &value), 1);
    EXPECT_EQ(value, 45);
    EXPECT_EQ(s.scanf_one("%d", &value), 0);
}

// Reading on through the window, in pieces of every size and across its refills, gives the file.
TEST_F(RawInputStreamTest, ReadsEveryByteAcrossWindowRefills) {
    std::string content(1'500'000, '\0');
    for (size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7 + i / 251);
    }
    RawInputStream& s = Over(content);
    std::string read;
    std::string piece(700'000, '\0');
    for (size_t n = 1; read.size() < content.size(); n = n * 3 + 1) {
        if (n % 2 == 0) {
            const int c = s.get_char();
            ASSERT_GE(c, 0);
            read += static_cast<char>(c);
            continue;
        }
        const size_t wanted = std::min(n % 600'000, content.size() - read.size());
        ASSERT_EQ(s.read(piece.data(), 1, wanted), static_cast<int>(wanted));
        read.append(piece, 0, wanted);
        // A parser's jump back and forth in between.
        const INT64 at = s.tell();
        s.seek(static_cast<INT64>(at / 3), SEEK_SET);
        s.get_char();
        s.seek(at, SEEK_SET);
    }
    EXPECT_TRUE(read == content);
}

}  // namespace
