#pragma once

#include <cstddef>
#include <cstdint>

// Zero-filled memory taken from the system in whole pages, for decoded images: given back when the
// buffer goes, without ever passing through the heap.
class PageBuffer {
  public:
    PageBuffer() = default;
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer();

    // An empty buffer when the memory cannot be had.
    static PageBuffer Allocate(size_t bytes);
    // `bytes` bytes of the file `descriptor` from `offset` (a multiple of the page size), mapped
    // shared and writable: what a process writes there, another that maps the file sees. Its
    // pages are put in place at once, made for writing when `filling` (the file's pages are then
    // allocated), else as they are. Empty when the file cannot be mapped.
    enum class Use { Filling, Reading };
    static PageBuffer MapShared(int descriptor, uint64_t offset, size_t bytes, Use use);

    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

  private:
    void Release();

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};
