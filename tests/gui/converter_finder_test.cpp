/*
 * Tests the converter finder dialog in two layers. The first layer covers the two functions that
 * turn a typed format name into a search extension. The second drives the dialog itself with real
 * key events. The fixture builds the dialog with a RunState and a lambda that appends each target
 * it is asked to open to opened, so a search is checked through that list and never launches
 * anything. The tests cover three outcomes: Return opens a page under MakerWebSite() and accepts
 * the dialog, a field that cleans to nothing raises a warning and keeps it open, and Escape
 * rejects it.
 */
#include "gui/converter_finder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/maker.h"
#include "app/text_table.h"
#include "gui/controls.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Each case drops one kind of character: the star and dot around NEF, a trailing space, spaces and
// brackets in the middle, and a letter outside ASCII. Case is kept, and input with no letter or
// digit gives an empty string.
TEST(CleanExtensionTest, KeepsOnlyAsciiLettersAndDigits) {
    EXPECT_EQ(CleanExtension("*.NEF"), "NEF");
    EXPECT_EQ(CleanExtension("bmp "), "bmp");
    EXPECT_EQ(CleanExtension("canon raw (."), "canonraw");
    EXPECT_EQ(CleanExtension("\xC3\xA4jpg2"), "jpg2");  // "äjpg2": letters outside ASCII go too
    EXPECT_EQ(CleanExtension("*.*"), "");
    EXPECT_EQ(CleanExtension(""), "");
}

// The order is lower-case, cut, then clean. "canon raw (.cr2)" cut to twelve characters is "canon
// raw (.", which cleans to "canonraw", so the CR2 after the twelfth character never reaches the
// result.
TEST(SearchExtensionTest, CutsTheLowerCasedTextTo12CharactersBeforeCleaning) {
    EXPECT_EQ(SearchExtension(QStringLiteral("Canon RAW (.CR2)")), "canonraw");
    EXPECT_EQ(SearchExtension(QStringLiteral("*.NEF")), "nef");
    EXPECT_EQ(SearchExtension(QStringLiteral("ABCDEFGHIJKLMNOP")), "abcdefghijkl");
    // Twelve characters, not twelve bytes: "ä" takes one of them.
    EXPECT_EQ(SearchExtension(QString::fromUtf8("\xC3\x84"
                                                "bcdefghijklmn")),
              "bcdefghijkl");
}

// TestApplication() must run first because no widget can be built without the application object.
// The dialog has no parent and is shown at once so key events reach it.
class ConverterFinderTest : public testing::Test {
  protected:
    ConverterFinderTest() {
        TestApplication();
        LoadTextTable();
        finder = std::make_unique<ConverterFinder>(
            nullptr, run, [this](const std::string& target) { opened.push_back(target); });
        finder->show();
    }

    // Types key by key into the numbered control, so the line edit gets the same events a user
    // would send.
    void Type(int field, const char* text) {
        QTest::keyClicks(FindControl(finder.get(), field), QString::fromUtf8(text));
    }
    // Return is sent to field 350, the field the search cases fill with the target extension.
    void PressReturn() { QTest::keyClick(FindControl(finder.get(), 350), Qt::Key_Return); }

    RunState run;
    std::vector<std::string> opened;
    std::unique_ptr<ConverterFinder> finder;
};

TEST_F(ConverterFinderTest, HasItsFieldsAndSearchButton) {
    EXPECT_EQ(finder->windowTitle().toStdString(), "Find a File Converter");
    EXPECT_EQ(finder->property(kWindowNumber).toInt(), 6);
    EXPECT_EQ(finder->size(), QSize(370, 60));
    // The streamed number names the missing control when this check fails.
    for (int number : {347, 348, 349, 350, 351}) {
        EXPECT_TRUE(FindControl(finder.get(), number)) << number;
    }
    auto* search = FindControl<QPushButton>(finder.get(), 351);
    EXPECT_EQ(search->text().toStdString(), "Search");
    EXPECT_TRUE(search->isDefault());
    EXPECT_EQ(search->geometry(), QRect(280, 18, 80, 25));
    EXPECT_TRUE(FindControl<QLineEdit>(finder.get(), 348)->text().isEmpty());
}

// One search: the texts typed into fields 348 and 350, and the path expected after MakerWebSite().
struct SearchCase {
    const char* from;
    const char* to;
    const char* path;
};

class FinderSearchTest : public ConverterFinderTest, public testing::WithParamInterface<SearchCase> {};

// Exactly one page must be opened, and accepting the dialog also hides it.
TEST_P(FinderSearchTest, ReturnOpensTheSearchPageAndCloses) {
    Type(348, GetParam().from);
    Type(350, GetParam().to);
    PressReturn();
    EXPECT_EQ(opened, std::vector<std::string>{MakerWebSite() + GetParam().path});
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(finder->result(), QDialog::Accepted);
}

// The first case shows both fields lower-cased and stripped of punctuation. The second shows that
// the trailing space in the target field is dropped.
INSTANTIATE_TEST_SUITE_P(Entries, FinderSearchTest,
                         testing::Values(SearchCase{"Canon RAW (.CR2)", "bmp", "/find/canonraw-bmp/"},
                                         SearchCase{"*.NEF", "bmp ", "/find/nef-bmp/"}));

// Clicking Search stores the cleaned lower-case extensions in RunState: "*.Cr2" becomes "cr2" and
// ".BMP" becomes "bmp".
TEST_F(ConverterFinderTest, KeepsTheCleanedExtensionsOfTheSearch) {
    Type(348, "*.Cr2");
    Type(350, ".BMP");
    FindControl<QPushButton>(finder.get(), 351)->click();
    EXPECT_EQ(run.converterFrom, "cr2");
    EXPECT_EQ(run.converterTo, "bmp");
}

// "*.*" cleans to an empty string, so the search counts as incomplete even though the other field
// is filled.
TEST_F(ConverterFinderTest, AFieldOfPunctuationOnlyWarnsAndKeepsTheFinderOpen) {
    Type(348, "*.*");
    Type(350, "bmp");
    MessageBoxSeen seen;
    // This must be armed before PressReturn: the box runs its own modal loop, and only the timer
    // firing inside that loop can click Ok so the test can go on.
    AnswerNextMessageBox(QMessageBox::Ok, &seen);
    PressReturn();
    EXPECT_EQ(seen.title, "Warning");
    EXPECT_EQ(seen.text, "Please, fill all required fields and try again!");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(finder->isVisible());
}

// Escape rejects the dialog even with both fields filled, and nothing is opened.
TEST_F(ConverterFinderTest, EscapeClosesWithoutSearching) {
    Type(348, "nef");
    Type(350, "bmp");
    QTest::keyClick(FindControl(finder.get(), 348), Qt::Key_Escape);
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(finder->result(), QDialog::Rejected);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
