#include "app/text.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>

namespace {

char UpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The code point of the well-formed UTF-8 sequence at text[i] and its length in bytes; length 0
// for a malformed sequence: a stray or missing continuation byte, an overlong form (C0 80 for
// NUL), a surrogate or a value beyond U+10FFFF.
struct Decoded {
    char32_t cp;
    size_t length;
};

Decoded DecodeAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) -> unsigned {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    size_t length = 0;
    unsigned low = 0x80;  // the range the second byte must fall in, by lead byte
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 0};
    }
    if (byte(1) < low || byte(1) > high) {
        return {0, 0};
    }
    char32_t cp = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return {0, 0};
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    return {cp, length};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The C.UTF-8 locale maps the whole Unicode range whatever the process locale says; without it
// only ASCII letters change case.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

enum class Case { Upper, Lower };

char32_t MapCase(char32_t cp, Case to) {
    if (const locale_t locale = UnicodeLocale()) {
        const auto c = static_cast<wint_t>(cp);
        return static_cast<char32_t>(to == Case::Upper ? towupper_l(c, locale) : towlower_l(c, locale));
    }
    if (to == Case::Upper) {
        return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
    }
    return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
}

// The first character mapped to `first`, the others to `rest`. Bytes that are not well-formed
// UTF-8 are copied as they are, so that no mapping can turn them into another character.
std::string MapCases(std::string_view utf8, Case first, Case rest) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeAt(utf8, i);
        if (d.length == 0) {
            out += utf8[i++];
            continue;
        }
        AppendUtf8(out, MapCase(d.cp, i == 0 ? first : rest));
        i += d.length;
    }
    return out;
}

}  // namespace

std::string UnicodeUpper(std::string_view utf8) {
    return MapCases(utf8, Case::Upper, Case::Upper);
}
std::string UnicodeLower(std::string_view utf8) {
    return MapCases(utf8, Case::Lower, Case::Lower);
}
std::string UnicodeTitle(std::string_view utf8) {
    return MapCases(utf8, Case::Upper, Case::Lower);
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = UpperChar(c);
    }
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = LowerChar(c);
    }
    return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankOrTab(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrTab(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view WithoutEndQuotes(std::string_view text) {
    while (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '"') {
        text.remove_suffix(1);
    }
    return text;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::u16string Utf16Units(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeAt(utf8, i);
        const char32_t cp = d.length == 0 ? 0xFFFD : d.cp;
        i += std::max<size_t>(d.length, 1);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

int CompareUtf16(std::string_view a, std::string_view b) {
    // UTF-8 byte order equals code-point order, which differs from UTF-16 order only where a
    // supplementary character meets one of U+E000..U+FFFF. Up to the first byte that differs the
    // texts are the same; when that byte follows a whole character (an ASCII one, or none) and is
    // ASCII on either side or ends a text, it decides as the code units would: every other
    // character, and every broken sequence, becomes units from 0x80 up. This keeps the common case,
    // texts differing in ASCII, from converting whole texts.
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < common && a[i] == b[i]) {
        ++i;
    }
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const bool wholePrefix = i == 0 || ascii(a[i - 1]);
    if (wholePrefix && (i == common || ascii(a[i]) || ascii(b[i]))) {
        return a.compare(b);
    }
    return Utf16Units(a).compare(Utf16Units(b));
}

std::string ReplaceIgnoreAsciiCase(std::string_view text, std::string_view pattern, std::string_view value,
                                   size_t maxBytes) {
    if (pattern.empty()) {
        return std::string(maxBytes < text.size() ? text.substr(0, maxBytes + 1) : text);
    }
    std::string out;
    size_t i = 0;
    while (i < text.size() && out.size() <= maxBytes) {
        if (i + pattern.size() <= text.size() &&
            EqualsIgnoreAsciiCase(text.substr(i, pattern.size()), pattern)) {
            out += value;
            i += pattern.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

void CutAtCharacter(std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return;
    }
    size_t end = maxBytes;
    // Continuation bytes (10xxxxxx) belong to the character before them; a character has at most
    // three of them.
    while (end > 0 && maxBytes - end < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
}
