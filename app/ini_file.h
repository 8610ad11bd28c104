#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

// Reader and writer of INI files: config.ini and the command line's profiles.
//
// Reading: a file that begins with a UTF-8 byte-order mark is UTF-8, any other is ISO-8859-1.
// Lines end at CR, LF or both; blanks and TABs before a line are ignored. ";" starts a comment,
// "[" a group; other lines are "key = value". Groups and keys compare without regard to ASCII
// case; the first group of a name and, within it, the first key of a name win.
//
// Writing: UTF-8 with a byte-order mark and an empty first line, CR LF line ends, "key = value".
//
// Reading a file and all the lookups in it take time in proportion to its size, however many
// keys it holds.
class IniFile {
  public:
    // Largest file the reader accepts.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    struct KeyValue {
        std::string key;
        std::string value;
    };

    // Reads the whole file; false when it is not a readable regular file of at most kMaxFileBytes.
    bool OpenIni(const std::string& path);
    // Starts an empty file written by CloseIni; false when it cannot be created or an existing
    // file the user may not write to stands there. A symbolic link in its place is followed.
    bool CreateIni(const std::string& path);

    // Chooses the group later calls refer to ("" for keys before the first group line).
    void SelectGroup(std::string_view name);

    std::string ReadIniText(std::string_view key, std::string_view fallback) const;
    int32_t ReadIniInteger(std::string_view key, int32_t fallback) const;
    float ReadIniReal(std::string_view key, float fallback) const;

    // The selected group's keys in file order, with trimmed values; restarts at SelectGroup.
    std::optional<KeyValue> NextIniKey();

    void WriteIniText(std::string_view key, std::string_view text);
    void WriteIniInteger(std::string_view key, int32_t value);
    void WriteIniReal(std::string_view key, float value);
    void WriteIniComment(std::string_view text);

    // Ends the use of the file. A created file is written now, replacing any earlier file of that
    // name only once it is complete; false when that write fails.
    bool CloseIni();

  private:
    enum class LineKind { Comment, Key };
    struct Line {
        LineKind kind;
        std::string name;   // key
        std::string value;  // key value (leading blanks removed) or comment text
    };
    // Keys compared without regard to ASCII case, looked up by string_view.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using KeyIndex = std::unordered_map<std::string, size_t, KeyHash, KeyEqual>;

    struct Group {
        std::string name;
        std::vector<Line> lines;
        // The first line of each key, built at the first lookup: profiles are only walked.
        mutable std::optional<KeyIndex> firstKey;

        // The index of the key's first line; none when the group lacks the key.
        std::optional<size_t> Find(std::string_view key) const;
        void Add(Line line);
    };

    void Parse(std::string_view text);
    void AddGroup(std::string name);
    const Line* FindKey(std::string_view key) const;
    // The selected group, added at the end of the file when it is missing.
    Group& SelectedForWriting();
    std::string Serialise() const;

    // m_groups[0] holds the lines before the first group line and has no group line of its own.
    std::vector<Group> m_groups = std::vector<Group>(1);
    // The first group of each name.
    KeyIndex m_firstGroup;
    std::string m_group;
    std::optional<size_t> m_selected = 0;  // none when the file lacks the selected group
    size_t m_walk = 0;
    bool m_created = false;
    ReplacingFile m_output;
};
