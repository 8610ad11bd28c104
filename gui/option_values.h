#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "themes/image_sets.h"

class QAbstractButton;
class QComboBox;

// Conversions between settings and what the options window shows.

// The name of a colour text (RRGGBB, any letter case) in the colour name table ("Orange"), else
// "Color #" and the upper-cased text.
std::string ColorDisplayName(std::string_view colour);

// A colour value (red in the low byte) as a QColor, and back; alpha is ignored.
QColor ToQColor(uint32_t colour);
uint32_t FromQColor(const QColor& colour);

// The button shows a 34 x 12 swatch of the colour.
void SetColorSwatch(QAbstractButton& button, uint32_t colour);

// One item per comma-separated entry of `colours` (trimmed of blanks): a 16 x 16 swatch, the
// entry's display name and its colour value as item data. Item 0 is selected.
void FillColorCombo(QComboBox& list, std::string_view colours);
void AddColorItem(QComboBox& list, uint32_t colour, const std::string& name);

// A drop-down at least as wide as the list's longest item, however narrow the list itself.
void FitDropDown(QComboBox& list);

// Selects the first item whose data is `value`; no change when none is.
void SelectItemByData(QComboBox& list, int64_t value);

// Text typed into a field as it is stored: trimmed of blanks at both ends, then without TABs,
// CRs and LFs.
std::string CleanFieldText(std::string_view text);

// The entries of a comma-separated list, each trimmed of blanks.
std::vector<std::string> ListEntries(std::string_view list);

// Gamma as the options window holds it: hundredths, rounded to the nearest (halves to even) and
// brought into 1 to 999; a value that is not finite shows as 1.00.
int GammaHundredths(double gamma);
// "1.50": two decimals with a point, whatever the locale.
QString HundredthsText(int hundredths);

// The installed themes' keys ordered as the theme list shows them: ascending, letter case aside.
std::vector<std::string> SortedThemeKeys(const ThemeList& themes);
// The key at a position of that order; empty when there is no such position.
std::string ThemeKeyAt(const ThemeList& themes, int position);
