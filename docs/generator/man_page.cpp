/*
 * Turns the reference into roff for a manual page. WriteManPage gives FillTemplate a table of part
 * builders and a table of @NAME@ words, and each builder walks one list of the reference to emit
 * .TP entries, subsection headings or text lines. Text reaches the page through RoffText, which
 * escapes backslashes, writes non-ASCII characters as \[uXXXX] using the code points NextCodePoint
 * decodes, and chooses per dash between \- and a plain hyphen. Bold, Italic and Prose wrap escaped
 * text in font changes that always end in \fR, and TextLine keeps a line from being read as a
 * request.
 */
#include "docs/generator/man_page.h"

#include <cstdio>

#include "app/product.h"
#include "docs/generator/template.h"

namespace {

// The code point of the UTF-8 sequence at `at`, advancing past it; invalid bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    // Bytes are read as unsigned so that lead and continuation bytes compare against 0x80 and
    // above without sign extension.
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The top bits of the lead byte give the length: below 0x80 is ASCII, 110 gives 2, 1110 gives
    // 3, 11110 gives 4, and a stray continuation byte or 0xF8 and above gives 0.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // A bad lead byte or a sequence cut off by the end of the text consumes one byte only, so the
    // next call starts again at the following byte.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. Example: 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // A byte that is not of the form 10xxxxxx ends the sequence early, and again only the lead
        // byte is skipped.
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

// In prose, a dash that starts a word ("-100", "--width") is a minus sign; one within a word
// ("half-size") is a hyphen.
bool IsMinus(std::string_view text, size_t at) {
    // A dash after another dash also starts a word, so both dashes of "--width" become minus
    // signs.
    const bool startsWord = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(' || text[at - 1] == '-';
    const char next = at + 1 < text.size() ? text[at + 1] : ' ';
    // A dash followed by a space, or last in the text, stays a hyphen, as in "a - b".
    return startsWord && next != ' ';
}

std::string Bold(std::string_view text) {
    // Escaped in code mode, so every dash of a switch name or value becomes \-.
    return "\\fB" + RoffText(text, true) + "\\fR";
}

std::string Italic(std::string_view text) {
    return "\\fI" + RoffText(text, true) + "\\fR";
}

// A text in which `backticks` mark code, with the code in bold.
std::string Prose(std::string_view text) {
    std::string roff;
    bool inCode = false;
    // Start may equal text.size(), so the piece after the last backtick is still emitted; the loop
    // ends once start passes the size.
    for (size_t start = 0; start <= text.size();) {
        const size_t tick = std::min(text.find('`', start), text.size());
        // Pieces between backticks are escaped as code, so their hyphens become \-.
        roff += RoffText(text.substr(start, tick - start), inCode);
        if (tick < text.size()) {
            roff += inCode ? "\\fR" : "\\fB";
            inCode = !inCode;
        }
        start = tick + 1;
    }
    // An unmatched backtick would leave bold on; closing it here keeps the font from running on.
    // Example: "a `b" gives "a \fBb\fR".
    return roff + (inCode ? "\\fR" : "");
}

// One text line; a line starting with a control character would be read as a request.
std::string TextLine(const std::string& text) {
    // The zero-width \& in front of a leading '.' or '\'' makes roff read the line as text.
    const bool control = text.starts_with('.') || text.starts_with('\'');
    return (control ? "\\&" : "") + text + "\n";
}

// An indented paragraph with its tag on the line before: one entry of a list of switches.
std::string Entry(const std::string& tag, const std::string& text) {
    return ".TP\n" + TextLine(tag) + TextLine(text);
}

// The usage line of the help text ("Usage: kivota -i <filename> [options]"), the program's name
// in bold, what stands for a value in italics.
std::string Synopsis(const Reference& reference) {
    std::string usage;
    // With several "Usage: " lines the last one is used; with none, usage stays empty and only an
    // empty text line and the break are written.
    for (const std::string& line : reference.helpLines) {
        if (line.starts_with("Usage: ")) {
            usage = line.substr(7);
        }
    }
    std::string roff;
    size_t start = 0;
    // Words are split at single spaces; first keeps a separator from being written before the
    // first word.
    for (bool first = true; start < usage.size(); first = false) {
        const size_t end = std::min(usage.find(' ', start), usage.size());
        const std::string_view word = std::string_view(usage).substr(start, end - start);
        roff += first ? "" : " ";
        // A bracketed word keeps its brackets upright and italicises only what they enclose, so
        // "[options]" gives "[\fIoptions\fR]".
        if (word.starts_with('[') && word.ends_with(']')) {
            roff += "[" + Italic(word.substr(1, word.size() - 2)) + "]";
        } else if (word.starts_with('<')) {
            roff += Italic(word);
        } else {
            roff += Bold(word);
        }
        start = end + 1;
    }
    return TextLine(roff) + ".br\n";
}

std::string RunControlEntries(const Reference& reference) {
    std::string roff;
    for (const RunControlDoc& entry : reference.runControl) {
        std::string tag;
        for (const std::string& name : entry.names) {
            // Names are separated by commas, and each carries the value after "=" for a long name
            // or a space for a short one, as RunControlDoc::Usage writes it.
            tag += tag.empty() ? "" : ", ";
            tag += Bold(name);
            if (!entry.value.empty()) {
                tag += (name.starts_with("--") ? "=" : " ") + Italic(entry.value);
            }
        }
        roff += Entry(tag, Prose(entry.description));
    }
    return roff;
}

std::string SwitchTag(const SettingDoc& setting) {
    return Bold(setting.switchName) + (setting.switchValue.empty() ? "" : "=" + Italic(setting.switchValue));
}

// The default and the range, after a switch's description.
std::string DefaultAndRange(const SettingDoc& setting) {
    // The default is escaped as prose, so the dash of "-1" becomes a minus while that of
    // "half-size" stays; the range is escaped as code, so every dash in it becomes \-.
    std::string text = " Default: " + RoffText(setting.defaultValue, false) + ".";
    if (!setting.range.empty()) {
        text += " Range: " + RoffText(setting.range, true) + (setting.rangeChecked ? ", checked." : ".");
    }
    return text;
}

std::string SwitchEntries(const Reference& reference) {
    std::string roff;
    std::string group;
    for (const SettingDoc& setting : reference.settings) {
        if (!setting.takesEffect || setting.switchName.empty()) {
            continue;
        }
        // A .SS heading starts whenever the group changes, so a group's settings share one heading
        // only when they are adjacent in reference order.
        if (setting.group != group) {
            group = setting.group;
            roff += ".SS \"" + RoffText(group, false) + "\"\n";
        }
        roff += Entry(SwitchTag(setting), Prose(SwitchEffect(setting)) + DefaultAndRange(setting));
    }
    return roff;
}

std::string OtherFormatEntries(const Reference& reference) {
    std::string roff;
    for (const SettingDoc& setting : reference.settings) {
        // The complement of SwitchEntries: switches of formats the program neither reads nor
        // writes, still skipping settings without a switch.
        if (setting.takesEffect || setting.switchName.empty()) {
            continue;
        }
        std::string text = "Sets `" + setting.Name() + "`. " + setting.description;
        if (!setting.valueNames.empty()) {
            text += " Values: " + ValueNameList(setting) + ".";
        }
        roff += Entry(SwitchTag(setting), Prose(text) + DefaultAndRange(setting));
    }
    return roff;
}

std::string PlaceholderEntries(const Reference& reference) {
    std::string roff;
    for (const PlaceholderDoc& placeholder : reference.placeholders) {
        roff += Entry(Bold(placeholder.name), Prose(placeholder.description));
    }
    return roff;
}

std::string InputExtensions(const Reference& reference) {
    std::string list;
    for (const std::string& extension : reference.inputExtensions) {
        // Each extension gets a leading dot, so "bmp" and "png" give ".bmp, .png"; an empty list
        // leaves only the closing full stop.
        list += (list.empty() ? "." : ", .") + extension;
    }
    return TextLine(RoffText(list, true) + ".");
}

}  // namespace

std::string RoffText(std::string_view text, bool code) {
    std::string roff;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            char escape[16];
            // %04X pads to at least four hex digits, so U+E9 is written as \[u00E9]; the buffer
            // fits eight digits with the brackets.
            std::snprintf(escape, sizeof escape, "\\[u%04X]", static_cast<unsigned>(NextCodePoint(text, at)));
            roff += escape;
            continue;
        }
        if (c == '\\') {
            // \e prints a backslash, which written bare would start a roff escape.
            roff += "\\e";
        } else if (c == '-' && (code || IsMinus(text, at))) {
            roff += "\\-";
        } else {
            roff += c;
        }
        ++at;
    }
    return roff;
}

std::string WriteManPage(const Reference& reference, const ManPageInputs& inputs,
                         std::vector<std::string>& problems) {
    // Each key must match the name after the marker in the template; FillTemplate reports any
    // other name.
    const TemplateParts parts = {{"synopsis", Synopsis},
                                 {"run-control", RunControlEntries},
                                 {"switches", SwitchEntries},
                                 {"other-format-switches", OtherFormatEntries},
                                 {"placeholders", PlaceholderEntries},
                                 {"input-extensions", InputExtensions}};
    // Each value is escaped here because FillTemplate copies words verbatim; the web site and
    // support address use code mode so their hyphens copy as typed.
    const TemplateWords words = {{"PRODUCT_TITLE", RoffText(ProductTitle(), false)},
                                 {"VERSION", RoffText(FormatVersion(kVersionNumber), false)},
                                 {"WEB_SITE", RoffText(inputs.webSite, true)},
                                 {"SUPPORT_ADDRESS", RoffText(inputs.supportAddress, true)},
                                 {"OUTPUT_BIT_DEPTHS", RoffText(reference.outputBitDepths, false)}};
    // The end is empty, so a part's name runs to the end of its comment line.
    const TemplateMarker marker{".\\\" generated: ", "", "man page template"};
    return FillTemplate(inputs.templateText, marker, reference, parts, words, problems);
}
