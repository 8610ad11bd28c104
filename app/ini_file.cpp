/*
 * Holds an INI text as a list of groups of comment and key lines, where group 0 keeps the lines
 * before any group line, and writes it back as UTF-8 when the file was created. OpenIni and
 * CreateIni both call CloseIni first, so any earlier created file is written and the state is
 * reset before the new file is used. SelectGroup sets m_selected and restarts m_walk. Reads,
 * NextIniKey and writes all go through that selection. A write to a group the file lacks appends
 * that group at the end.
 */
#include "app/ini_file.h"

#include "app/number_text.h"
#include "app/text.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// Values are single lines: each run of CR and LF becomes one blank.
std::string SingleLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inBreak = false;
    for (char c : text) {
        const bool isBreak = c == '\r' || c == '\n';
        if (isBreak && !inBreak) {
            out += ' ';
        } else if (!isBreak) {
            out += c;
        }
        inBreak = isBreak;
    }
    return out;
}

}  // namespace

bool IniFile::OpenIni(const std::string& path) {
    CloseIni();
    // CloseIni has already reset the state, so a failed read leaves an empty file model.
    const std::optional<std::string> bytes = ReadRegularFile(path, kMaxFileBytes);
    if (!bytes) {
        return false;
    }
    const std::string_view content(*bytes);
    // The mark is stripped before parsing so that it does not become part of the first line.
    if (content.starts_with(kUtf8Mark)) {
        Parse(content.substr(kUtf8Mark.size()));
    } else {
        Parse(Latin1ToUtf8(content));
    }
    return true;
}

bool IniFile::CreateIni(const std::string& path) {
    CloseIni();
    // m_created decides whether CloseIni serialises and commits the groups.
    m_created = m_output.Create(path, ReplacingFile::Links::Follow);
    return m_created;
}

void IniFile::Parse(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // Only one break character is skipped here. For "a\r\nb", the '\n' then yields an empty
        // line, which the empty-line test below drops.
        pos = end + 1;
        while (!line.empty() && IsBlankOrTab(line.front())) {
            line.remove_prefix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == ';') {
            // m_groups always holds at least group 0, set up by the member initialiser and by
            // CloseIni, so back() is valid even before any group line. The comment keeps
            // everything after ';' as it stands.
            m_groups.back().Add({LineKind::Comment, {}, std::string(line.substr(1))});
        } else if (line.front() == '[') {
            // The name runs from '[' to the first ']': "[Input]" gives "Input". Without a ']',
            // find gives npos and the length wraps, so the rest of the line is taken. "[]" gives
            // an empty name, which AddGroup does not index.
            AddGroup(std::string(line.substr(1, line.find(']') - 1)));
        } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
            std::string_view key = line.substr(0, equals);
            while (!key.empty() && IsBlankOrTab(key.back())) {
                key.remove_suffix(1);
            }
            // Only the value's leading blanks are removed here; readers trim the whole value when
            // they return it. "a = b " stores key "a" and value "b ".
            std::string_view value = line.substr(equals + 1);
            while (!value.empty() && IsBlankOrTab(value.front())) {
                value.remove_prefix(1);
            }
            m_groups.back().Add({LineKind::Key, std::string(key), std::string(value)});
        }
        // A line without "=" is not a setting; it is dropped.
    }
}

// The hash lower-cases ASCII letters just as KeyEqual ignores their case, so keys that compare
// equal land in the same bucket.
size_t IniFile::KeyHash::operator()(std::string_view key) const {
    // FNV-1a over the lower-cased bytes.
    size_t hash = 14695981039346656037u;
    for (char c : key) {
        hash = (hash ^ static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * 1099511628211u;
    }
    return hash;
}

bool IniFile::KeyEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoreAsciiCase(a, b);
}

// The index is built on the first lookup and is mutable so this const method can fill it.
// try_emplace keeps the first line of a repeated key, so later duplicates are never found.
std::optional<size_t> IniFile::Group::Find(std::string_view key) const {
    if (!firstKey) {
        firstKey.emplace();
        firstKey->reserve(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Key) {
                firstKey->try_emplace(lines[i].name, i);
            }
        }
    }
    const auto found = firstKey->find(key);
    return found == firstKey->end() ? std::nullopt : std::optional<size_t>(found->second);
}

void IniFile::Group::Add(Line line) {
    // A built index is kept in step, and lines.size() before the push is the new line's position.
    // When no index exists yet, the first Find will see this line.
    if (firstKey && line.kind == LineKind::Key) {
        firstKey->try_emplace(line.name, lines.size());
    }
    lines.push_back(std::move(line));
}

void IniFile::AddGroup(std::string name) {
    // Only the nameless lines before the first group answer to the empty name.
    if (!name.empty()) {
        // try_emplace keeps the first group of a repeated name. Later groups of that name are
        // still stored and serialised, but SelectGroup cannot reach them.
        m_firstGroup.try_emplace(name, m_groups.size());
    }
    m_groups.push_back({std::move(name), {}, {}});
}

void IniFile::SelectGroup(std::string_view name) {
    m_group = name;
    m_walk = 0;
    if (name.empty()) {
        m_selected = 0;
        return;
    }
    const auto found = m_firstGroup.find(name);
    // Without a match m_selected is empty: reads return their fallback, NextIniKey ends at once,
    // and the first write appends the group.
    m_selected = found == m_firstGroup.end() ? std::nullopt : std::optional<size_t>(found->second);
}

const IniFile::Line* IniFile::FindKey(std::string_view key) const {
    if (!m_selected) {
        return nullptr;
    }
    const Group& group = m_groups[*m_selected];
    const std::optional<size_t> line = group.Find(key);
    // The pointer refers into the group's vector, so adding a line or a group can invalidate it.
    return line ? &group.lines[*line] : nullptr;
}

std::string IniFile::ReadIniText(std::string_view key, std::string_view fallback) const {
    const Line* line = FindKey(key);
    // The stored value is trimmed, but the fallback is returned untrimmed.
    return std::string(line ? TrimBlanks(line->value) : fallback);
}

int32_t IniFile::ReadIniInteger(std::string_view key, int32_t fallback) const {
    const Line* line = FindKey(key);
    // A key that is present but empty is still parsed; the fallback is used only when the key is
    // absent.
    return line ? ReadDecimalInteger(TrimBlanks(line->value)) : fallback;
}

float IniFile::ReadIniReal(std::string_view key, float fallback) const {
    const Line* line = FindKey(key);
    return line ? ReadReal(TrimBlanks(line->value)) : fallback;
}

std::optional<IniFile::KeyValue> IniFile::NextIniKey() {
    if (!m_selected) {
        return std::nullopt;
    }
    const std::vector<Line>& lines = m_groups[*m_selected].lines;
    while (m_walk < lines.size()) {
        // m_walk moves past each line it looks at, comments included, so the next call resumes
        // after the key it returned.
        const Line& line = lines[m_walk++];
        if (line.kind == LineKind::Key) {
            return KeyValue{line.name, std::string(TrimBlanks(line.value))};
        }
    }
    return std::nullopt;
}

IniFile::Group& IniFile::SelectedForWriting() {
    if (!m_selected) {
        // The index is taken before AddGroup pushes the group, so it names the new group. AddGroup
        // also indexes the name, so a later SelectGroup finds it. Only a non-empty name reaches
        // this, because the empty name always selects group 0.
        m_selected = m_groups.size();
        AddGroup(m_group);
    }
    return m_groups[*m_selected];
}

void IniFile::WriteIniText(std::string_view key, std::string_view text) {
    Group& group = SelectedForWriting();
    // An existing key is updated in place, keeping its position and its original spelling.
    if (const std::optional<size_t> line = group.Find(key)) {
        group.lines[*line].value = SingleLine(text);
        return;
    }
    group.Add({LineKind::Key, std::string(key), SingleLine(text)});
}

void IniFile::WriteIniInteger(std::string_view key, int32_t value) {
    WriteIniText(key, std::to_string(value));
}

void IniFile::WriteIniReal(std::string_view key, float value) {
    WriteIniText(key, FormatReal(value));
}

void IniFile::WriteIniComment(std::string_view text) {
    // The leading blank makes the serialised line "; text". An empty text still adds a line
    // holding ";" and a blank.
    SelectedForWriting().Add({LineKind::Comment, {}, " " + SingleLine(text)});
}

std::string IniFile::Serialise() const {
    std::string out(kUtf8Mark);
    out += kLineEnd;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        // Group 0 has no group line; its lines follow the mark and the empty first line.
        if (g > 0) {
            out += "[" + m_groups[g].name + "]";
            out += kLineEnd;
        }
        for (const Line& line : m_groups[g].lines) {
            out += line.kind == LineKind::Comment ? ";" + line.value : line.name + " = " + line.value;
            out += kLineEnd;
        }
    }
    return out;
}

bool IniFile::CloseIni() {
    // When nothing was created, there is nothing to write, and the result is true.
    bool written = true;
    if (m_created) {
        written = m_output.WriteAndCommit(Serialise());
    }
    // The state is reset whether or not the write succeeded. m_selected = 0 points at the lines
    // before the first group.
    m_created = false;
    m_groups.assign(1, Group{});
    m_firstGroup.clear();
    m_group.clear();
    m_selected = 0;
    m_walk = 0;
    return written;
}
