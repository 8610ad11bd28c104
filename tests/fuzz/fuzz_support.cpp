/*
 * Gives the harnesses shared plumbing: seed files written into the corpus folder at start-up, a
 * memfd-backed file that each run refills and hands to file-reading code by its /proc path, and
 * ways of cutting the raw input into parts. TakeNumber eats bytes off the front of the view it is
 * given, so a harness takes its numbers in order before passing the rest on as file content.
 */
#include "tests/fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

void WriteSeeds(int argc, char** argv, const std::vector<std::string>& seeds) {
    for (int i = 1; i < argc; ++i) {
        // Arguments starting with '-' are libFuzzer flags; the first other argument alone decides.
        if (argv[i][0] == '-') {
            continue;
        }
        // Files given instead (inputs to run once) get no seeds.
        const std::filesystem::path folder = argv[i];
        if (!std::filesystem::is_directory(folder)) {
            return;
        }
        for (size_t n = 0; n < seeds.size(); ++n) {
            std::ofstream out(folder / ("seed-" + std::to_string(n)), std::ios::binary | std::ios::trunc);
            out.write(seeds[n].data(), static_cast<std::streamsize>(seeds[n].size()));
        }
        return;
    }
}

MemoryFile::MemoryFile() : m_fd(memfd_create("fuzz-input", 0)) {
    if (m_fd < 0) {
        std::abort();
    }
    // Opening this path by name reads the bytes Fill last wrote.
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile() {
    close(m_fd);
}

void MemoryFile::Fill(std::string_view bytes) {
    // Truncating first drops the tail of a longer earlier input.
    if (ftruncate(m_fd, 0) != 0 ||
        pwrite(m_fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
}

std::vector<std::string> Split(std::string_view bytes, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = bytes.find(separator, start);
        // Empty parts are kept: "a\0\0b" gives "a", "", "b", and an empty input gives one empty
        // part.
        parts.emplace_back(
            bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

uint32_t TakeNumber(std::string_view& bytes, int n) {
    uint32_t value = 0;
    for (int i = 0; i < n && !bytes.empty(); ++i) {
        // Byte i fills bits 8i and up, so 0x34 then 0x12 with n = 2 give 0x1234.
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.front())) << (8 * i);
        bytes.remove_prefix(1);
    }
    return value;
}
