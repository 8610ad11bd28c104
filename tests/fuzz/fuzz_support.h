#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the libFuzzer harnesses share. Each harness makes its seed corpus in code and hands it to
// WriteSeeds from LLVMFuzzerInitialize.

// Writes the seeds as files "seed-<n>" into the corpus folder on the command line (its first
// argument that is not a libFuzzer flag). When that argument is a file to run, or there is none,
// nothing is written.
void WriteSeeds(int argc, char** argv, const std::vector<std::string>& seeds);

// A file held in memory (memfd) under a path, for code that reads files by name.
class MemoryFile {
  public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the file's content.
    void Fill(std::string_view bytes);
    const std::string& Path() const { return m_path; }

  private:
    int m_fd = -1;
    std::string m_path;
};

// The input split at every `separator` byte.
std::vector<std::string> Split(std::string_view bytes, char separator);

// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Takes the first `n` bytes off the input as a little-endian number (fewer when it is shorter).
uint32_t TakeNumber(std::string_view& bytes, int n);
