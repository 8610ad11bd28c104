#include "platform/memory.h"

#include <sys/mman.h>

#include <utility>

namespace {

constexpr size_t kHugePage = 2 << 20;

}  // namespace

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

PageBuffer::~PageBuffer() {
    Release();
}

PageBuffer PageBuffer::Allocate(size_t bytes) {
    PageBuffer buffer;
    if (bytes == 0) {
        return buffer;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return buffer;
    }
    buffer.m_data = static_cast<uint8_t*>(memory);
    buffer.m_size = bytes;
    // A decoder fills the whole buffer. Huge pages where the system offers them, and the pages
    // taken at once, spare it a page fault for every 4 KiB, which virtual machines make dear.
    // Both are hints: without them the pages come on first use.
    if (bytes >= kHugePage) {
        madvise(memory, bytes, MADV_HUGEPAGE);
    }
    madvise(memory, bytes, MADV_POPULATE_WRITE);
    return buffer;
}

PageBuffer PageBuffer::MapShared(int descriptor, uint64_t offset, size_t bytes, Use use) {
    PageBuffer buffer;
    if (bytes == 0) {
        return buffer;
    }
    // The whole buffer is written by one side and read by the other: its pages at once, as above.
    // Pages already there are mapped many at a time by MAP_POPULATE.
    const int populate = use == Use::Reading ? MAP_POPULATE : 0;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | populate, descriptor,
                        static_cast<off_t>(offset));
    if (memory == MAP_FAILED) {
        return buffer;
    }
    buffer.m_data = static_cast<uint8_t*>(memory);
    buffer.m_size = bytes;
    if (use == Use::Filling) {
        madvise(memory, bytes, MADV_POPULATE_WRITE);
    }
    return buffer;
}

void PageBuffer::Release() {
    if (m_data) {
        munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }
}
