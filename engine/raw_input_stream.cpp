/*
 * Serves LibRaw's reads of a RAW file from a window of bytes read with pread, so that each read,
 * seek and text read gets the answer a stdio stream would give. The position is the window's start
 * plus the offset of m_next. Restart empties the window at a position and Fill loads it from
 * there: the window grows while reads go on and drops back to a page after a jump. Large reads
 * skip the window, and seeks inside it only move m_next. get_char, gets and scanf_one all take
 * their bytes through Fill.
 */
#include "engine/raw_input_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A parser's jump reads a page; a decoder reading on doubles the window up to the large size, and
// blocks of at least that size skip the window.
constexpr size_t kSmallWindow = 4096;
constexpr size_t kLargeWindow = 256 * 1024;

}  // namespace

size_t RawInputStream::ReadAt(int64_t position, uint8_t* buffer, size_t count) const {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(m_file, buffer + done, count - done, static_cast<off_t>(position) + done);
        // An interrupted pread is tried again; an error or the end of the file ends the loop with
        // the bytes read so far.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

void RawInputStream::Restart(int64_t position) {
    m_windowStart = position;
    m_next = m_end = m_window.get();
}

bool RawInputStream::Fill() {
    const int64_t position = Position();
    const bool readingOn = m_end > m_window.get();
    // A window that still holds bytes means the reader went on through it, so 4096 grows to 8192,
    // then 16384, up to 262144 after six fills. An empty one, left by Restart after a jump, starts
    // again at 4096.
    m_windowCapacity = readingOn ? std::min(m_windowCapacity * 2, kLargeWindow) : kSmallWindow;
    if (!m_window) {
        // Taken once at the largest size, so a larger capacity never needs a new buffer.
        m_window = std::make_unique_for_overwrite<uint8_t[]>(kLargeWindow);
    }
    Restart(position);
    if (position >= m_size) {
        return false;
    }
    const auto wanted = std::min<int64_t>(static_cast<int64_t>(m_windowCapacity), m_size - position);
    m_end += ReadAt(position, m_window.get(), static_cast<size_t>(wanted));
    return m_next < m_end;
}

int RawInputStream::read(void* buffer, size_t size, size_t count) {
    // FreeImage passes both numbers on as unsigned ints.
    const size_t itemSize = static_cast<unsigned>(size);
    const size_t wanted = itemSize * static_cast<unsigned>(count);
    auto* out = static_cast<uint8_t*>(buffer);
    size_t copied = 0;
    while (copied < wanted) {
        if (m_next < m_end) {
            const size_t n = std::min(wanted - copied, static_cast<size_t>(m_end - m_next));
            std::memcpy(out + copied, m_next, n);
            copied += n;
            m_next += n;
            continue;
        }
        const int64_t position = Position();
        if (position >= m_size) {
            break;
        }
        const auto rest =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(wanted - copied), m_size - position));
        // With 256 KiB or more still wanted, the bytes go straight into the caller's buffer. The
        // window is left empty at the new position, so the next Fill starts small.
        if (rest >= kLargeWindow) {
            const size_t n = ReadAt(position, out + copied, rest);
            copied += n;
            Restart(position + static_cast<int64_t>(n));
            if (n < rest) {
                break;
            }
            continue;
        }
        if (!Fill()) {
            break;
        }
    }
    // What the file does not hold reads as zero bytes: LibRaw's decoders do not all check a read,
    // and would go on with whatever their buffer held before.
    std::memset(out + copied, 0, wanted - copied);
    // For example, size 4 and count 3 with 10 bytes left copies 10 bytes, zeroes 2 and returns 2.
    return wanted == 0 ? 0 : static_cast<int>(copied / itemSize);
}

int RawInputStream::seek(INT64 offset, int origin) {
    int64_t base = 0;
    switch (origin) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = Position();
            break;
        case SEEK_END:
            base = m_size;
            break;
        default:
            return -1;
    }
    const int64_t target = base + offset;
    if (target < 0) {
        return -1;
    }
    // Within the window only the position moves.
    if (target >= m_windowStart && target <= m_windowStart + (m_end - m_window.get())) {
        // A target equal to the window's end counts as inside: m_next then equals m_end, and the
        // next read fills the window from there.
        m_next = m_window.get() + (target - m_windowStart);
    } else {
        Restart(target);
    }
    return 0;
}

bool RawInputStream::ReadByte(char& byte) {
    const int c = get_char();
    if (c < 0) {
        return false;
    }
    byte = static_cast<char>(c);
    return true;
}

char* RawInputStream::gets(char* buffer, int length) {
    // A negative length clears nothing and reads nothing.
    std::memset(buffer, 0, static_cast<size_t>(std::max(length, 0)));
    for (int i = 0; i < length; ++i) {
        if (!ReadByte(buffer[i])) {
            return nullptr;
        }
        if (buffer[i] == '\n') {
            break;
        }
    }
    return buffer;
}

int RawInputStream::scanf_one(const char* format, void* value) {
    std::string text;
    char c = 0;
    do {
        if (!ReadByte(c)) {
            return 0;
        }
        // The delimiter is kept in the text that sscanf scans.
        text += c;
    } while (c != '0' && c != '\n' && c != ' ' && c != '\t');
    return std::sscanf(text.c_str(), format, value);
}

int RawInputStream::lock() {
    m_mutex.lock();
    return 1;
}

void RawInputStream::unlock() {
    m_mutex.unlock();
}
