#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The whole content of a regular file of at most maxBytes; none for a missing file, a folder,
// a device, a FIFO, a larger file, a read error or too little memory.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes);

// Why ReadRegularFile(path, maxBytes) fails for a file that exists: the system's error text (for
// example "Permission denied"), "not a regular file" or "larger than N bytes". Empty when the
// file can be read, and when nothing exists under the path.
std::string UnreadableReason(const std::string& path, size_t maxBytes);

// The length of a file; -1 for a missing path or a folder.
int64_t FileSize(const std::string& path);
bool IsFolder(const std::string& path);
// True when both paths name one existing file (links and "./" included).
bool IsSameFile(const std::string& a, const std::string& b);

std::optional<time_t> ModificationTime(const std::string& path);
// Sets only the modification time, to whole seconds; false when it cannot be set.
bool SetModificationTime(const std::string& path, time_t time);

// A regular file opened for reading through stdio, which buffers the many small reads that image
// decoders make. Folders, devices and FIFOs are refused.
class InputFile {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool Open(const std::string& path);
    FILE* Stream() const { return m_stream; }
    int64_t Size() const { return m_size; }

  private:
    FILE* m_stream = nullptr;
    int64_t m_size = 0;
};

// A file written beside its target and given the target's name only once it is complete, so that
// a failed or interrupted write never leaves a partial file or loses the previous one.
//
// Where the file system allows it the new file has no name at all until Commit (O_TMPFILE), and a
// killed process leaves nothing behind. Elsewhere (vfat and exFAT cards, network folders) it gets a
// short hidden name, removed on failure, when dropped and when SIGINT, SIGTERM or SIGHUP end the
// process. Any target name that fits the file system works.
//
// An existing regular file the user may not write to is kept: Create fails, as opening that file
// for writing would. A replaced file's permission bits pass to the new file.
class ReplacingFile {
  public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    // What happens when the target is a symbolic link.
    enum class Links {
        Replace,  // the link itself is replaced by the new file (output images)
        Follow,   // the file it leads to is replaced, in that file's own folder (settings files)
    };
    // Unnamed falls back to Named where the file system refuses unnamed files.
    enum class Temporary { Unnamed, Named };

    // False when the file cannot be created or the target must be kept.
    bool Create(const std::string& target, Links links = Links::Replace,
                Temporary temporary = Temporary::Unnamed);

    // The open file, for writers that write through a descriptor.
    int Descriptor() const { return m_fd; }

    bool Write(std::string_view bytes);
    enum class Flush { No, Yes };
    // Gives the file the target's name, after flushing it to disk when asked to.
    bool Commit(Flush flush);
    // Writes the bytes, flushes them and gives the file its name.
    bool WriteAndCommit(std::string_view bytes) { return Write(bytes) && Commit(Flush::Yes); }
    // Drops the file without touching the target.
    void Discard();

  private:
    bool OpenUnnamed(const std::string& folder);
    bool OpenNamed(const std::string& folder);
    // Links the unnamed file to a fresh temporary name in `folder`, for a rename over the target.
    bool LinkUnnamed(const std::string& folder);
    void CloseDescriptor();

    int m_fd = -1;
    bool m_unnamed = false;
    std::string m_target;
    std::string m_temporary;  // the temporary name, while there is one
    int m_signalSlot = -1;
};
