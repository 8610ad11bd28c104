/*
 * Renders the Reference into HTML pieces (the help text, tables of switches, settings and
 * placeholders, and the input extensions). It hands them to FillTemplate under the names the
 * template's "<!-- generated: NAME -->" markers use, along with escaped words for the @...@
 * replacements. The filled page is then scanned for screenshot sources, and each is replaced by an
 * inline base64 data URI of the file's bytes. Problems from the template or from a missing
 * screenshot go into the caller's list while writing carries on.
 */
#include "docs/generator/html_manual.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/product.h"
#include "docs/generator/template.h"

namespace {

// Only images whose source starts exactly with this text are embedded; any other image reference
// is left as written.
constexpr std::string_view kScreenshotSource = "src=\"../screenshots/";

// Escapes the characters that matter in element text and in double-quoted attribute values, and
// every attribute in this file is written with double quotes.
std::string Escaped(std::string_view text) {
    std::string html;
    for (char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// Escaped text in which `code` stretches become <code> elements.
std::string Prose(std::string_view text) {
    std::string html;
    bool inCode = false;
    // The loop runs up to start == size so the text after the last backtick is still written, and
    // with no backtick one pass copies everything. For example, "a `b` c" gives "a <code>b</code>
    // c".
    for (size_t start = 0; start <= text.size();) {
        const size_t tick = std::min(text.find('`', start), text.size());
        html += Escaped(text.substr(start, tick - start));
        if (tick < text.size()) {
            html += inCode ? "</code>" : "<code>";
            inCode = !inCode;
        }
        start = tick + 1;
    }
    // A backtick left unmatched still has its element closed.
    return html + (inCode ? "</code>" : "");
}

std::string Code(std::string_view text) {
    return "<code>" + Escaped(text) + "</code>";
}

// Keeps letters and digits, lowercased, and turns each run of other characters into one hyphen. A
// hyphen is never added at the start, and trailing ones are dropped, so "--Raw load" gives
// "raw-load".
std::string Anchor(std::string_view text) {
    std::string id;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool upper = c >= 'A' && c <= 'Z';
        if (keep || upper) {
            id += upper ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (!id.empty() && id.back() != '-') {
            id += '-';
        }
    }
    while (!id.empty() && id.back() == '-') {
        id.pop_back();
    }
    return id;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Each three input bytes become four six-bit digits. Bytes past the end count as zero and
    // their digits become "=", so one byte gives two digits and "==", and an empty input gives an
    // empty string.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const auto byte = [&bytes](size_t at) {
            return at < bytes.size() ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) : 0u;
        };
        const uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return text;
}

// Leaves `bytes` untouched when the file cannot be opened.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    bytes = content.str();
    return true;
}

// The range, marked when a conversion refuses a value outside it.
std::string RangeText(const SettingDoc& setting) {
    return Escaped(setting.range) + (setting.rangeChecked ? " (checked)" : "");
}

// The groups of `settings` in their order, each with the settings `wanted` picks.
std::vector<std::pair<std::string, std::vector<const SettingDoc*>>> ByGroup(
    const std::vector<SettingDoc>& settings, const std::function<bool(const SettingDoc&)>& wanted) {
    std::vector<std::pair<std::string, std::vector<const SettingDoc*>>> groups;
    for (const SettingDoc& setting : settings) {
        if (!wanted(setting)) {
            continue;
        }
        // Groups follow runs of consecutive settings, so a group name that returns after another
        // group starts a second entry with its own heading.
        if (groups.empty() || groups.back().first != setting.group) {
            groups.push_back({setting.group, {}});
        }
        // These are pointers into `settings` and hold only while that vector lives.
        groups.back().second.push_back(&setting);
    }
    return groups;
}

std::string HelpText(const Reference& reference) {
    std::string html = "<pre class=\"console\">";
    for (const std::string& line : reference.helpLines) {
        html += Escaped(line) + "\n";
    }
    return html + "</pre>\n";
}

std::string RunControlTable(const Reference& reference) {
    std::string html = "<table class=\"reference\">\n<tr><th>Switch</th><th>What it does</th></tr>\n";
    for (const RunControlDoc& entry : reference.runControl) {
        std::string usages;
        for (const std::string& name : entry.names) {
            usages += (usages.empty() ? "" : ", ") + Code(entry.Usage(name));
        }
        // The row id comes from the entry's last name, so a "switch-" link reaches the row through
        // that name alone.
        html += "<tr id=\"switch-" + Anchor(entry.names.back()) + "\"><td>" + usages + "</td><td>" +
                Prose(entry.description) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string SwitchTables(const Reference& reference) {
    std::string html;
    // Only settings that take effect and have a switch are listed here. OtherFormatSwitches lists
    // the switches of the rest, so each setting switch appears in exactly one of the two.
    const auto groups = ByGroup(reference.settings, [](const SettingDoc& setting) {
        return setting.takesEffect && !setting.switchName.empty();
    });
    for (const auto& [group, settings] : groups) {
        html += "<h4 id=\"switches-" + Anchor(group) + "\">" + Escaped(group) + "</h4>\n";
        html +=
            "<table class=\"reference\">\n<tr><th>Switch</th><th>What it does</th><th>Default</th>"
            "<th>Range</th></tr>\n";
        for (const SettingDoc* setting : settings) {
            html += "<tr id=\"switch-" + Anchor(setting->switchName) + "\"><td>" + Code(setting->Usage()) +
                    "</td><td>" + Prose(SwitchEffect(*setting)) + "</td><td>" +
                    Escaped(setting->defaultValue) + "</td><td>" + RangeText(*setting) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    return html;
}

std::string OtherFormatSwitches(const Reference& reference) {
    std::string html =
        "<table class=\"reference\">\n<tr><th>Switch</th><th>Setting</th><th>Default</th></tr>\n";
    for (const SettingDoc& setting : reference.settings) {
        if (setting.takesEffect || setting.switchName.empty()) {
            continue;
        }
        std::string effect = setting.description;
        if (!setting.valueNames.empty()) {
            // Value names join the description before Prose runs, so backticks in either one
            // become code.
            effect += " Values: " + ValueNameList(setting) + ".";
        }
        html += "<tr id=\"switch-" + Anchor(setting.switchName) + "\"><td>" + Code(setting.Usage()) +
                "</td><td>" + Code(setting.Name()) + "<br>" + Prose(effect) + "</td><td>" +
                Escaped(setting.defaultValue) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string SettingTables(const Reference& reference) {
    std::string html;
    for (const auto& [group, settings] :
         ByGroup(reference.settings, [](const SettingDoc&) { return true; })) {
        html += "<h4 id=\"settings-" + Anchor(group) + "\">[" + Escaped(group) + "]</h4>\n";
        html +=
            "<table class=\"reference\">\n<tr><th>Key</th><th>Kind</th><th>Default</th><th>Range</th>"
            "<th>Switch</th><th>Meaning</th></tr>\n";
        for (const SettingDoc* setting : settings) {
            std::string meaning = Prose(setting->description);
            if (!setting->takesEffect) {
                // Settings that do not take effect stay listed, with this note after their
                // meaning.
                meaning +=
                    " <em>Kept, but changes nothing: this program reads camera RAW and writes BMP.</em>";
            }
            // Row ids use Name() under "setting-", which keeps them apart from the "switch-" ids
            // of the switch tables.
            html += "<tr id=\"setting-" + Anchor(setting->Name()) + "\"><td>" + Code(setting->key) +
                    "</td><td>" + Escaped(setting->kind) + "</td><td>" + Escaped(setting->defaultValue) +
                    "</td><td>" + RangeText(*setting) + "</td><td>" +
                    (setting->switchName.empty() ? "" : Code(setting->switchName)) + "</td><td>" + meaning +
                    "</td></tr>\n";
        }
        html += "</table>\n";
    }
    return html;
}

std::string PlaceholderTable(const Reference& reference) {
    std::string html = "<table class=\"reference\">\n<tr><th>Placeholder</th><th>Replaced by</th></tr>\n";
    for (const PlaceholderDoc& placeholder : reference.placeholders) {
        html += "<tr><td>" + Code(placeholder.name) + "</td><td>" + Prose(placeholder.description) +
                "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::string InputExtensions(const Reference& reference) {
    std::string html = "<p class=\"extensions\">";
    for (size_t i = 0; i < reference.inputExtensions.size(); ++i) {
        // A dot goes before each extension and a comma between them.
        html += (i ? ", " : "") + Code("." + reference.inputExtensions[i]);
    }
    return html + "</p>\n";
}

std::string EmbedScreenshots(std::string_view text, const std::string& folder,
                             std::vector<std::string>& problems) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const size_t source = text.find(kScreenshotSource, at);
        if (source == std::string_view::npos) {
            result += text.substr(at);
            break;
        }
        const size_t nameStart = source + kScreenshotSource.size();
        // The file name runs to the next double quote; without one, the rest of the text is taken
        // as the name.
        const size_t nameEnd = text.find('"', nameStart);
        const std::string name(text.substr(nameStart, nameEnd - nameStart));
        std::string bytes;
        // A missing or unreadable file is reported, yet its source is still replaced, with an
        // empty data URI.
        if (nameEnd == std::string_view::npos || !ReadFile(folder + name, bytes)) {
            problems.push_back("manual template: no screenshot " + folder + name);
        }
        result += text.substr(at, source - at);
        // Every image is labelled PNG, whatever the file holds.
        result += "src=\"data:image/png;base64," + Base64(bytes) + "\"";
        // Scanning resumes after the closing quote; when there is none, the whole text has been
        // consumed.
        at = nameEnd == std::string_view::npos ? text.size() : nameEnd + 1;
    }
    return result;
}

}  // namespace

std::string WriteHtmlManual(const Reference& reference, const ManualInputs& inputs,
                            std::vector<std::string>& problems) {
    const TemplateParts parts = {{"help", HelpText},
                                 {"run-control", RunControlTable},
                                 {"switches", SwitchTables},
                                 {"other-format-switches", OtherFormatSwitches},
                                 {"settings", SettingTables},
                                 {"placeholders", PlaceholderTable},
                                 {"input-extensions", InputExtensions}};
    // Each word is escaped before use, since it lands in the HTML page.
    const TemplateWords words = {{"PRODUCT_TITLE", Escaped(ProductTitle())},
                                 {"VERSION", Escaped(FormatVersion(kVersionNumber))},
                                 {"WEB_SITE", Escaped(inputs.webSite)},
                                 {"SUPPORT_ADDRESS", Escaped(inputs.supportAddress)},
                                 {"OUTPUT_BIT_DEPTHS", Escaped(reference.outputBitDepths)}};
    const TemplateMarker marker{"<!-- generated: ", " -->", "manual template"};
    // Screenshots are embedded after the template is filled, so sources inside generated parts are
    // embedded as well. Problems from both steps gather in one list, and the page is returned
    // either way.
    const std::string html = FillTemplate(inputs.templateText, marker, reference, parts, words, problems);
    return EmbedScreenshots(html, inputs.screenshotFolder, problems);
}
