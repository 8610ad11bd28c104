/*
 * Checks the helpers that turn option values into what the options controls show, and back again.
 * Colour codes become names, swatches and list data, and field text becomes its cleaned form.
 * Gamma becomes whole hundredths and text, theme tables become a sorted key list, and comma lists
 * become trimmed entries. The fixture starts the test application and loads the text table before
 * each test.
 */
#include "gui/option_values.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QToolButton>
#include <cmath>
#include <limits>

#include "app/text_table.h"
#include "tests/gui/gui_test_support.h"

namespace {

class OptionValuesTest : public testing::Test {
  protected:
    OptionValuesTest() {
        TestApplication();
        LoadTextTable();
    }
};

TEST_F(OptionValuesTest, ColoursAreNamedByTheTableOrByTheirDigits) {
    // Lower- and upper-case hex digits find the same name.
    EXPECT_EQ(ColorDisplayName("ff8000"), "Orange");
    EXPECT_EQ(ColorDisplayName("8000FF"), "Violet");
    EXPECT_EQ(ColorDisplayName("000000"), "Black");
    // A code the table does not name, whatever its length, shows as "Color #" followed by its
    // digits in upper case.
    EXPECT_EQ(ColorDisplayName("123abc"), "Color #123ABC");
    EXPECT_EQ(ColorDisplayName("12"), "Color #12");
}

TEST_F(OptionValuesTest, ColourListsHoldSwatchesNamesAndValues) {
    QComboBox list;
    // Entries are split at commas and trimmed, so the blanks around "ff0000" do not matter, and
    // the first item starts selected.
    FillColorCombo(list, "000000, ff0000 ,123ABC");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.itemText(1).toStdString(), "Red");
    // Item data holds the colour with its bytes reversed, so the lowest byte is red: ff0000 gives
    // 0x0000FF and 123ABC gives 0xBC3A12.
    EXPECT_EQ(list.itemData(1).toUInt(), 0x0000FFu);
    EXPECT_EQ(list.itemText(2).toStdString(), "Color #123ABC");
    EXPECT_EQ(list.itemData(2).toUInt(), 0xBC3A12u);
    // The icon is filled with the colour itself, so its middle pixel is pure red.
    const QImage swatch = list.itemIcon(1).pixmap(16, 16).toImage();
    EXPECT_EQ(swatch.size(), QSize(16, 16));
    EXPECT_EQ(swatch.pixelColor(8, 8), QColor(255, 0, 0));

    SelectItemByData(list, 0xBC3A12);
    EXPECT_EQ(list.currentIndex(), 2);
    // Data that no item holds leaves the selection where it was.
    SelectItemByData(list, 0x00FF00);
    EXPECT_EQ(list.currentIndex(), 2);
}

TEST_F(OptionValuesTest, SwatchesShowTheColour) {
    QToolButton button;
    // The swatch reads the same byte order: 0x336699 has red 0x99, green 0x66 and blue 0x33.
    SetColorSwatch(button, 0x336699);
    EXPECT_EQ(button.iconSize(), QSize(34, 12));
    EXPECT_EQ(button.icon().pixmap(34, 12).toImage().pixelColor(3, 3), QColor(0x99, 0x66, 0x33));
}

TEST_F(OptionValuesTest, FieldTextIsTrimmedAndLosesTabsAndLineBreaks) {
    EXPECT_EQ(CleanFieldText(""), "");
    EXPECT_EQ(CleanFieldText("  %filename%.%ext%  "), "%filename%.%ext%");
    EXPECT_EQ(CleanFieldText("Copy\tright 2026\r\n"), "Copyright 2026");
    // Blanks are trimmed before the line break goes, so one before it stays.
    EXPECT_EQ(CleanFieldText(" a \n"), "a ");
}

TEST_F(OptionValuesTest, GammaIsHeldInHundredths) {
    // The real becomes whole hundredths clamped to 1..999, so 0.0 gives 1 and 25.0 gives 999.
    EXPECT_EQ(GammaHundredths(1.5), 150);
    EXPECT_EQ(GammaHundredths(1.0), 100);
    EXPECT_EQ(GammaHundredths(0.0), 1);
    EXPECT_EQ(GammaHundredths(25.0), 999);
    EXPECT_EQ(GammaHundredths(1.125), 112);  // halves to even
    // 137.5 hundredths rounds up to the even 138, as 112.5 rounds down to the even 112.
    EXPECT_EQ(GammaHundredths(1.375), 138);
    // Values that are not finite fall back to 100, a gamma of 1.00.
    EXPECT_EQ(GammaHundredths(std::numeric_limits<double>::quiet_NaN()), 100);
    EXPECT_EQ(GammaHundredths(std::numeric_limits<double>::infinity()), 100);
    // Hundredths show with two decimals, so 1 reads 0.01.
    EXPECT_EQ(HundredthsText(150).toStdString(), "1.50");
    EXPECT_EQ(HundredthsText(1).toStdString(), "0.01");
}

TEST_F(OptionValuesTest, ThemesAreOrderedWithoutRegardToCase) {
    const ThemeList themes = {{"Zebra", "Z"}, {"apple", "A"}, {"Mango", "M"}};
    // The order ignores case, so "apple" comes before "Mango". ThemeKeyAt counts in that order and
    // gives an empty key past the end or on an empty table.
    EXPECT_EQ(SortedThemeKeys(themes), (std::vector<std::string>{"apple", "Mango", "Zebra"}));
    EXPECT_EQ(ThemeKeyAt(themes, 1), "Mango");
    EXPECT_EQ(ThemeKeyAt(themes, 3), "");
    EXPECT_EQ(ThemeKeyAt({}, 0), "");
}

TEST_F(OptionValuesTest, ListEntriesAreTrimmedOfBlanks) {
    EXPECT_EQ(ListEntries(" Arial ,Tahoma,  Verdana"),
              (std::vector<std::string>{"Arial", "Tahoma", "Verdana"}));
    // An empty string still yields one empty entry, not none.
    EXPECT_EQ(ListEntries(""), (std::vector<std::string>{""}));
}

}  // namespace
