/*
 * Copies a template line by line: a line holding the marker's start is replaced whole by the text
 * of the named part, and other lines get their @NAME@ words replaced from the word table. Unknown
 * parts and words are reported in problems and add no text.
 */
#include "docs/generator/template.h"

namespace {

// The line with its "@NAME@" words replaced.
std::string ReplaceWords(std::string_view text, const TemplateMarker& marker, const TemplateWords& words,
                         std::vector<std::string>& problems) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find('@', at);
        const size_t close = open == std::string_view::npos ? open : text.find('@', open + 1);
        if (close == std::string_view::npos) {
            result += text.substr(at);
            break;
        }
        const std::string_view word = text.substr(open + 1, close - open - 1);
        const bool isWord =
            !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == word.npos;
        result += text.substr(at, open - at);
        if (!isWord) {
            result += '@';
            // Resumes just after the first '@', so the second one may open a word of its own.
            at = open + 1;
            continue;
        }
        if (const auto it = words.find(word); it != words.end()) {
            result += it->second;
        } else {
            problems.push_back(std::string(marker.what) + ": unknown word @" + std::string(word) + "@");
        }
        at = close + 1;
    }
    return result;
}

// The part a marker line asks for.
std::string_view PartName(std::string_view line, const TemplateMarker& marker, size_t markerAt) {
    std::string_view name = line.substr(markerAt + marker.start.size());
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.remove_suffix(1);
    }
    // With an end string the name stops at its first occurrence, and whatever follows is ignored.
    return marker.end.empty() ? name : name.substr(0, name.find(marker.end));
}

}  // namespace

std::string FillTemplate(std::string_view text, const TemplateMarker& marker, const Reference& reference,
                         const TemplateParts& parts, const TemplateWords& words,
                         std::vector<std::string>& problems) {
    std::string result;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Each line keeps its newline, and a last line without one is handled the same way.
        const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        text.remove_prefix(line.size());
        const size_t markerAt = line.find(marker.start);
        if (markerAt == std::string_view::npos) {
            result += ReplaceWords(line, marker, words, problems);
            continue;
        }
        const std::string_view name = PartName(line, marker, markerAt);
        if (const auto it = parts.find(name); it != parts.end()) {
            // The marker line itself is dropped, so the part's text must supply its own line
            // endings.
            result += it->second(reference);
        } else {
            problems.push_back(std::string(marker.what) + ": nothing is generated for \"" +
                               std::string(name) + "\"");
        }
    }
    return result;
}
