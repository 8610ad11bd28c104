/*
 * Checks the roff man page the build wrote and the functions that make it: the page must name
 * every switch, setting switch and name placeholder in bold, list the value names of a switch with
 * their numbers, and have every template word filled in. RoffText is tested on its own for
 * escaping backslashes, hyphens and non-ASCII text. WriteManPage is tested on a small template,
 * for the words it replaces, the generated section and the problems it reports.
 */
#include "docs/generator/man_page.h"

#include <gtest/gtest.h>

#include "app/settings_schema.h"
#include "app/text.h"
#include "cli/command_line.h"
#include "engine/naming.h"
#include "tests/support/temp_folder.h"

namespace {

// The page the build wrote beside the program.
class BuiltManPageTest : public testing::Test {
  protected:
    // Looks for the text as a bold run, escaped as code, so "--width" is searched as
    // "\fB\-\-width\fR".
    bool HasBold(std::string_view text) const {
        return page.find("\\fB" + RoffText(text, true) + "\\fR") != std::string::npos;
    }
    const std::string page = ReadBytes(KIVOTA_MAN_PAGE);
};

TEST_F(BuiltManPageTest, ListsEverySwitchAndPlaceholder) {
    for (const RunControlSwitch& entry : RunControlSwitches()) {
        for (std::string_view name : entry.names) {
            // Empty names are skipped, since they cannot be looked for as a bold word.
            EXPECT_TRUE(name.empty() || HasBold(name)) << name;
        }
    }
    for (const SettingDef& setting : SettingsSchema()) {
        EXPECT_TRUE(!setting.option.name || HasBold(AsciiLower(setting.option.name))) << setting.key;
    }
    for (std::string_view placeholder : NamePlaceholders()) {
        EXPECT_TRUE(HasBold(placeholder)) << placeholder;
    }
}

TEST_F(BuiltManPageTest, ListsTheValueNamesOfASwitch) {
    const size_t entry = page.find("\\fB\\-\\-raw\\-load\\-as\\fR=\\fINAME\\fR\n");
    ASSERT_NE(entry, std::string::npos);
    // Cuts the text from the entry to the next .TP, so the value names are checked within this
    // switch's entry only.
    const std::string text = page.substr(entry, page.find(".TP", entry) - entry);
    EXPECT_NE(
        text.find("\\fBauto\\fR 0, \\fB8\\fR 1, \\fB16\\fR 2, \\fB24\\fR 3, \\fB48hs\\fR 4, \\fB48\\fR 5"),
        std::string::npos)
        << text;
}

TEST_F(BuiltManPageTest, IsFilledIn) {
    // The page opens with a roff comment, names the version in its .TH line and keeps no generated
    // marker or @VERSION@ word from the template.
    EXPECT_TRUE(page.starts_with(".\\\" "));
    EXPECT_NE(page.find("\n.TH KIVOTA 1 \"\" \"kivota 2.8\" \"User Commands\"\n"), std::string::npos);
    EXPECT_EQ(page.find("generated: "), std::string::npos);
    EXPECT_EQ(page.find("@VERSION@"), std::string::npos);
    EXPECT_NE(page.find("\n\\fBkivota\\fR \\fB\\-i\\fR \\fI<filename>\\fR [\\fIoptions\\fR]\n"),
              std::string::npos);
}

struct RoffCase {
    const char* text;
    bool code;
    const char* roff;
};

class RoffTextTest : public testing::TestWithParam<RoffCase> {};

// In code every hyphen becomes \-; in prose only a hyphen that starts a word such as -100 does, so
// half-size and a lone " - " stay. A backslash becomes \e, each UTF-8 character becomes \[uXXXX],
// and an invalid byte becomes \[uFFFD].
TEST_P(RoffTextTest, EscapesWhatRoffWouldRead) {
    EXPECT_EQ(RoffText(GetParam().text, GetParam().code), GetParam().roff);
}

INSTANTIATE_TEST_SUITE_P(Texts, RoffTextTest,
                         testing::Values(RoffCase{"c:\\tmp", false, "c:\\etmp"},
                                         RoffCase{"--bmp-bpp=8", true, "\\-\\-bmp\\-bpp=8"},
                                         RoffCase{"half-size, -100 to 100, use --width", false,
                                                  "half-size, \\-100 to 100, use \\-\\-width"},
                                         RoffCase{"a - b", false, "a - b"},
                                         RoffCase{"\xC2\xA9 \xE2\x80\x94 \xF0\x9F\x93\xB7", false,
                                                  "\\[u00A9] \\[u2014] \\[u1F4F7]"},
                                         RoffCase{"\xFF", false, "\\[uFFFD]"}));

// The template's words are replaced, and the generated marker line becomes one .TP entry per
// placeholder. A text line that starts with a dot gets \& in front so roff does not read it as a
// request, and backquoted text turns bold with escaped hyphens.
TEST(WriteManPageTest, FillsTheTemplateAndKeepsTextLinesText) {
    Reference reference;
    reference.placeholders = {{"%n%", ".starts with a dot, `code-like` text"}};
    const ManPageInputs inputs{".TH X 1\n@VERSION@ @WEB_SITE@\n.\\\" generated: placeholders\n",
                               "http://x.example", "help@x.example"};
    std::vector<std::string> problems;
    EXPECT_EQ(
        WriteManPage(reference, inputs, problems),
        ".TH X 1\n2.8 http://x.example\n.TP\n\\fB%n%\\fR\n\\&.starts with a dot, \\fBcode\\-like\\fR text\n");
    EXPECT_EQ(problems, std::vector<std::string>{});

    // Problems are appended in template order: the unknown generated section first, then the
    // unknown word after it.
    WriteManPage(reference, {".\\\" generated: nothing\n@NO_SUCH_WORD@\n", "", ""}, problems);
    EXPECT_EQ(problems, (std::vector<std::string>{"man page template: nothing is generated for \"nothing\"",
                                                  "man page template: unknown word @NO_SUCH_WORD@"}));
}

}  // namespace
