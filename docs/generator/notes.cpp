/*
 * Parses the notes text line by line into a map from key to description: an unindented line opens
 * an entry, indented lines append to it joined by single spaces, and blank lines and "#" lines are
 * skipped. Malformed input is reported in problems and parsing goes on.
 */
#include "docs/generator/notes.h"

namespace {

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

Notes ReadNotes(std::string_view text, std::vector<std::string>& problems) {
    Notes notes;
    std::string key;
    int lineNumber = 0;
    // Run before each new key and once at the end, so an entry is judged only after all its lines
    // are read.
    const auto finishEntry = [&] {
        if (!key.empty() && notes[key].empty()) {
            problems.push_back("notes: " + key + " has no text");
        }
    };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Indentation is judged on the untrimmed line, which is non-empty here since its trimmed
        // form is.
        if (raw.front() != ' ' && raw.front() != '\t') {
            finishEntry();
            key = line;
            if (notes.contains(key)) {
                problems.push_back("notes: " + key + " is described twice");
            }
            // Creates the entry even when no text follows, so finishEntry sees it empty; a
            // repeated key appends to the earlier text.
            notes[key];
        } else if (key.empty()) {
            problems.push_back("notes: line " + std::to_string(lineNumber) + " belongs to no entry");
        } else {
            std::string& entry = notes[key];
            entry += entry.empty() ? "" : " ";
            entry += line;
        }
    }
    finishEntry();
    return notes;
}
