#pragma once

#include <libraw/libraw_datastream.h>

#include <cstdint>
#include <memory>
#include <mutex>

// A RAW file as LibRaw reads it, with the behaviour of the stream FreeImage's RAW loader hands it:
// a stdio FILE read one call at a time. LibRaw's parsers act on what each call returns (short
// reads, seeks past the end, the text readers), so the same file must meet the same answers to
// give the same image. The bytes come through a window of the file read with pread, which leaves
// the descriptor's offset alone; it widens while a decoder reads on and narrows when a parser
// jumps, so neither pays for the other's pattern.
class RawInputStream final : public LibRaw_abstract_datastream {
  public:
    // `size` is the file's length when it was opened: LibRaw sees a file of that length.
    RawInputStream(int file, int64_t size) : m_file(file), m_size(size) {}

    int valid() override { return m_file >= 0; }
    // As fread: the count of whole items read; the bytes of a last partial item are copied too,
    // and the rest of the buffer is zeroed.
    int read(void* buffer, size_t size, size_t count) override;
    // As fseek: any position from 0 on, also past the end; -1 and no move for a negative one.
    int seek(INT64 offset, int origin) override;
    INT64 tell() override { return Position(); }
    INT64 size() override { return m_size; }
    // The Huffman decoders read the file through this, one byte a call.
    int get_char() override { return m_next < m_end || Fill() ? *m_next++ : -1; }
    // Up to `length` bytes through the first line feed, zero-filled first; null at the end of the
    // data, with what was read left in the buffer.
    char* gets(char* buffer, int length) override;
    // Reads through the first '0', line feed, space or tab and scans what it read; 0 at the end of
    // the data.
    int scanf_one(const char* format, void* value) override;
    int eof() override { return Position() >= m_size; }
    void* make_jas_stream() override { return nullptr; }
    // A LibRaw built without OpenMP runs its Fuji and CR3 decoders in threads of its own, which seek
    // and read under this lock.
    int lock() override;
    void unlock() override;

  private:
    // The window holds the file's bytes from m_windowStart up to m_end; m_next is the position.
    int64_t Position() const { return m_windowStart + (m_next - m_window.get()); }
    // Moves the window to `position`, empty.
    void Restart(int64_t position);
    // Reads the window at the current position; false when nothing is left to read there.
    bool Fill();
    // Reads up to `count` bytes at `position` into `buffer`, without the window.
    size_t ReadAt(int64_t position, uint8_t* buffer, size_t count) const;
    bool ReadByte(char& byte);

    int m_file;
    int64_t m_size;
    std::unique_ptr<uint8_t[]> m_window;
    int64_t m_windowStart = 0;
    const uint8_t* m_next = nullptr;
    const uint8_t* m_end = nullptr;
    size_t m_windowCapacity = 0;
    std::mutex m_mutex;
};
