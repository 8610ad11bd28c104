#pragma once

#include <span>

// The options window as data: its nine pages, the panels on them and the rows of each panel.
// A row names its setting by key (the group is its panel's); the setting's kind, range and
// storage come from the settings schema, so nothing here repeats them. Every control carries a
// documented number: a row is numbered by its first control, its label is one below and its
// further parts (unit list, spin box, colour text, "..." button) one above.

// How a row shows its setting; one bind helper (option_rows.h) per form.
enum class RowForm {
    List,        // pick-only list; what it holds comes from the row's ListFill
    Check,       // check box without text
    Number,      // digits-only field, then a list of the unit word(s)
    Slider,      // track bar and spin box over the setting's range
    Swatch,      // colour button and the colour as RRGGBB
    ColourList,  // the colours of a list setting with their pictures, and "..." to add one
    Text,        // free text, trimmed and without TABs and line breaks when stored
    Date,        // a DateNumber as date and time
};

// What a list holds and stores.
enum class ListFill {
    Items,      // the row's items; the setting holds the position
    BitDepths,  // Auto and the depths its panel's format allows; the setting holds the depth
    Fonts,      // the names of [Watermark] Fonts; the setting holds the name
    ByPage,     // filled and stored by its page
};

struct OptionRowLayout {
    int panel;          // the panel the row sits in
    int control;        // the row's first control
    const char* label;  // text key in group Preferences
    RowForm form;
    const char* key = nullptr;  // the setting, in the panel's group; none: the row stores nothing
    ListFill fill = ListFill::Items;
    std::span<const char* const> items{};  // list items or unit words (text keys in Preferences)
    std::span<const int> itemData{};       // the items' data where the page looks items up by it
    // A second setting of the panel's group: the unit of a number, the list of a colour list.
    const char* second = nullptr;
    bool browse = false;  // the control is followed by a "..." button
    bool hidden = false;  // created and filled but never shown
};

struct OptionPanelLayout {
    int number;
    int page;                      // index of the page in the page list
    int parent;                    // the panel it lies in; 0 for the page's own panel
    const char* group;             // settings group of its rows
    const char* title = nullptr;   // pages: text key of the page name
    const char* format = nullptr;  // per-format sub-panels: the format's extension
    int scrollHeight = 0;          // scrolling panels: height of the scrolled area at the base row pitch
};

inline constexpr int kOptionPages = 9;

// The panels, pages first in page-list order.
std::span<const OptionPanelLayout> OptionPanels();
// The rows, each panel's rows top to bottom.
std::span<const OptionRowLayout> OptionRows();

// The page's own panel; null for an index outside 0 to 8.
const OptionPanelLayout* PagePanel(int page);
const OptionPanelLayout* FindPanel(int number);
