/*
 * Converts between stored setting values and what the options window shows: colour texts become
 * names and swatch icons, comma lists become trimmed entries, gamma becomes hundredths and theme
 * keys get their display order. Colour values keep red in the low byte, green in the next and blue
 * in the third, so FromQColor undoes ToQColor for the three channels. FillColorCombo builds each
 * item's name and value from the same trimmed entry of ListEntries. ThemeKeyAt sorts again on
 * every call, so a position only holds while the theme list is unchanged.
 */
#include "gui/option_values.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "app/text.h"
#include "app/text_table.h"
#include "engine/colour.h"
#include "gui/messages.h"

namespace {

// The hex is upper case so it compares directly with the AsciiUpper form built in
// ColorDisplayName.
struct NamedColour {
    const char* key;  // text key in group Preferences
    const char* hex;
};

// Searched in order, first match wins; every hex here is distinct, so a colour text names at most
// one entry, and "ff8000" upper-cases to FF8000 and takes the Orange key.
constexpr NamedColour kColourNames[] = {
    {"Black", "000000"},  {"Silver", "C0C0C0"}, {"Gray", "808080"},   {"White", "FFFFFF"},
    {"Maroon", "800000"}, {"Red", "FF0000"},    {"Purple", "800080"}, {"Fuchsia", "FF00FF"},
    {"Green", "008000"},  {"Lime", "00FF00"},   {"Olive", "808000"},  {"Yellow", "FFFF00"},
    {"Navy", "000080"},   {"Blue", "0000FF"},   {"Teal", "008080"},   {"Aqua", "00FFFF"},
    {"Orange", "FF8000"}, {"Brown", "804000"},  {"Violet", "8000FF"},
};

// A grey outline keeps a white or light colour visible against the list's background.
QPixmap Swatch(uint32_t colour, int width, int height) {
    QPixmap picture(width, height);
    picture.fill(ToQColor(colour));
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 128));
    // With a one-pixel pen, a rectangle of width - 1 by height - 1 puts the outline on the
    // picture's last column and row instead of past them.
    painter.drawRect(0, 0, width - 1, height - 1);
    return picture;
}

std::string_view TrimSpaces(std::string_view text) {
    // Only the space character counts as blank; tabs and line ends stay.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  ab " first is 2 and the last non-space is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ColorDisplayName(std::string_view colour) {
    const std::string upper = AsciiUpper(colour);
    for (const NamedColour& named : kColourNames) {
        if (upper == named.hex) {
            return LocalText("Preferences", named.key);
        }
    }
    // Any other text, including one of the wrong length, gets the Color text of group Preferences,
    // a '#' and its upper-cased form, as with 12ab0f shown as #12AB0F.
    return LocalText("Preferences", "Color") + " #" + upper;
}

QColor ToQColor(uint32_t colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

uint32_t FromQColor(const QColor& colour) {
    // Red fills bits 0 to 7, green 8 to 15, blue 16 to 23 and the top byte stays zero, so
    // QColor(255, 128, 0) gives 0x0080FF.
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
           static_cast<uint32_t>(colour.blue()) << 16;
}

void SetColorSwatch(QAbstractButton& button, uint32_t colour) {
    button.setIconSize(QSize(34, 12));
    button.setIcon(QIcon(Swatch(colour, 34, 12)));
}

void AddColorItem(QComboBox& list, uint32_t colour, const std::string& name) {
    list.addItem(QIcon(Swatch(colour, 16, 16)), ToQString(name), QVariant::fromValue(colour));
}

void FillColorCombo(QComboBox& list, std::string_view colours) {
    list.clear();
    // ListEntries returns at least one entry, so empty text still adds one item built from an
    // empty entry.
    for (const std::string& entry : ListEntries(colours)) {
        AddColorItem(list, HexColorToRgb(entry), ColorDisplayName(entry));
    }
    list.setCurrentIndex(list.count() > 0 ? 0 : -1);
}

void FitDropDown(QComboBox& list) {
    QAbstractItemView* view = list.view();
    // The widest item plus the frame on both sides; the minimum is only raised when that exceeds
    // the list's width, else reset to 0 so the drop-down follows the list.
    const int needed = view->sizeHintForColumn(0) + 2 * view->frameWidth();
    view->setMinimumWidth(needed > list.width() ? needed : 0);
}

void SelectItemByData(QComboBox& list, int64_t value) {
    for (int i = 0; i < list.count(); ++i) {
        // Item data that does not convert to a number reads 0 here, so such items match a value of
        // 0.
        if (list.itemData(i).toLongLong() == value) {
            list.setCurrentIndex(i);
            return;
        }
    }
}

std::string CleanFieldText(std::string_view text) {
    // Spaces are trimmed before TABs, CRs and LFs go, so " a \t" keeps its inner space and becomes
    // "a ".
    std::string clean(TrimSpaces(text));
    std::erase_if(clean, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    return clean;
}

std::vector<std::string> ListEntries(std::string_view list) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // With no comma left, comma - start is huge and substr takes the rest of the text; "a, ,b"
        // gives "a", "" and "b".
        entries.emplace_back(TrimSpaces(list.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            return entries;
        }
        start = comma + 1;
    }
}

int GammaHundredths(double gamma) {
    // NaN and infinities give 100, shown as 1.00.
    if (!std::isfinite(gamma)) {
        return 100;
    }
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(std::clamp(gamma * 100.0, 1.0, 999.0)));
}

QString HundredthsText(int hundredths) {
    // QString::number always writes a point; 150 gives "1.50" and 5 gives "0.05".
    return QString::number(hundredths / 100.0, 'f', 2);
}

std::vector<std::string> SortedThemeKeys(const ThemeList& themes) {
    std::vector<std::string> keys;
    for (const auto& [key, name] : themes) {
        keys.push_back(key);
    }
    // Keys are compared lower-cased by UTF-16 code units; stable_sort keeps keys equal after
    // lower-casing in the order the theme list yields them.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return CompareUtf16(UnicodeLower(a), UnicodeLower(b)) < 0;
    });
    return keys;
}

std::string ThemeKeyAt(const ThemeList& themes, int position) {
    const std::vector<std::string> keys = SortedThemeKeys(themes);
    // A negative or past-the-end position, such as -1 for no selection, gives an empty key.
    if (position < 0 || static_cast<size_t>(position) >= keys.size()) {
        return {};
    }
    return keys[static_cast<size_t>(position)];
}
