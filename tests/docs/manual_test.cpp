/*
 * Checks the HTML manual the build wrote, and the pieces that make it, against the program's own
 * tables. The built manual must hold every setting switch, run-control switch, name placeholder
 * and setting key in a code element, and inline its screenshots. ReadNotes turns the notes text
 * into entries and reports lines it cannot place. BuildReference joins those notes with the
 * settings schema into a Reference, and WriteHtmlManual fills an HTML template from a Reference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings_schema.h"
#include "app/text.h"
#include "cli/command_line.h"
#include "docs/generator/html_manual.h"
#include "docs/generator/notes.h"
#include "docs/generator/reference.h"
#include "engine/naming.h"
#include "tests/support/temp_folder.h"

namespace {

// The notes are read from the source tree, so the tests check the notes that ship with the
// program.
const std::string kNotesFile = KIVOTA_SOURCE_DIR "/docs/manual/notes.txt";

// Reads the program's notes and fails the calling test if reading them reports any problem.
Notes ProgramNotes() {
    std::vector<std::string> problems;
    Notes notes = ReadNotes(ReadBytes(kNotesFile), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    return notes;
}

// The manual the build wrote beside the program.
class BuiltManualTest : public testing::Test {
  protected:
    const std::string manual = ReadBytes(KIVOTA_MANUAL);
};

TEST_F(BuiltManualTest, DocumentsEverySwitchOfTheSchema) {
    int switches = 0;
    for (const SettingDef& setting : SettingsSchema()) {
        if (!setting.option.name) {
            continue;
        }
        ++switches;
        // The switch as typed, lower case, followed by its value or the end of the code element.
        const std::string name = AsciiLower(setting.option.name);
        // A switch counts as documented when it is followed by "=" and its value, or closes the
        // code element right after the name.
        const bool withValue = manual.find("<code>" + name + "=") != std::string::npos;
        const bool withoutValue = manual.find("<code>" + name + "</code>") != std::string::npos;
        EXPECT_TRUE(withValue || withoutValue) << name;
    }
    // Guards against the schema loop covering too few switches for the check to mean much.
    EXPECT_GT(switches, 90);
}

TEST_F(BuiltManualTest, DocumentsEveryRunControlSwitch) {
    for (const RunControlSwitch& entry : RunControlSwitches()) {
        for (std::string_view name : entry.names) {
            std::string usage(name);
            if (!entry.value.empty()) {
                // A long switch joins its value with "=", a short one with a space, so the
                // expected forms are like "--name=VALUE" and "-c VALUE".
                usage += (name.starts_with("--") ? "=" : " ") + std::string(entry.value);
            }
            EXPECT_TRUE(name.empty() || manual.find("<code>" + usage + "</code>") != std::string::npos)
                << usage;
        }
    }
}

TEST_F(BuiltManualTest, DocumentsEveryNamePlaceholderAndSetting) {
    for (std::string_view placeholder : NamePlaceholders()) {
        EXPECT_NE(manual.find("<code>" + std::string(placeholder) + "</code>"), std::string::npos)
            << placeholder;
    }
    for (const SettingDef& setting : SettingsSchema()) {
        EXPECT_NE(manual.find("<code>" + std::string(setting.key) + "</code>"), std::string::npos)
            << setting.key;
    }
}

// Every screenshot must be inlined as a PNG data URL, and no template marker or screenshot path
// may be left.
TEST_F(BuiltManualTest, IsOneFileWithItsScreenshotsInside) {
    EXPECT_EQ(manual.find("../screenshots/"), std::string::npos);
    EXPECT_EQ(manual.find("<!-- generated:"), std::string::npos);
    EXPECT_EQ(manual.find("@PRODUCT_TITLE@"), std::string::npos);
    for (const char* picture : {"main window", "About window", "converter finder"}) {
        const size_t alt = manual.find(std::string("\" alt=\"The ") + picture + "\"");
        ASSERT_NE(alt, std::string::npos) << picture;
        const size_t image = manual.rfind("<img src=\"data:image/png;base64,iVBOR", alt);
        ASSERT_NE(image, std::string::npos) << picture;
        // Ten characters skip `<img src="`, so the next quote closes the src value; it must be the
        // one that begins the alt text found, which ties this image to that alt.
        EXPECT_EQ(manual.find('"', image + 10), alt) << picture;
    }
    EXPECT_NE(manual.find("<title>Lumarix RAW to BMP 2.8"), std::string::npos);
}

// Indented lines, by spaces or a tab, continue the last entry and are joined with single spaces,
// with a trailing \r dropped. An entry with no text is reported, and a repeated key is reported
// while its text is still appended. A text line before any entry is reported with its line number.
TEST(ReadNotesTest, JoinsIndentedLinesAndReportsWhatItCannotPlace) {
    std::vector<std::string> problems;
    const Notes notes = ReadNotes(
        "# comment\n"
        "[A] B\n"
        "    first line\n"
        "\tsecond line\r\n"
        "\n"
        "%x%\n"
        "[A] B\n"
        "    again\n",
        problems);
    EXPECT_EQ(notes.at("[A] B"), "first line second line again");
    EXPECT_EQ(notes.at("%x%"), "");
    EXPECT_EQ(problems,
              (std::vector<std::string>{"notes: %x% has no text", "notes: [A] B is described twice"}));
    problems.clear();
    ReadNotes("    before any entry\n", problems);
    EXPECT_EQ(problems, std::vector<std::string>{"notes: line 1 belongs to no entry"});
}

TEST(BuildReferenceTest, TheNotesDescribeExactlyTheProgramsSettingsAndPlaceholders) {
    std::vector<std::string> problems;
    const Reference reference = BuildReference(ProgramNotes(), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    // One reference entry per schema row and per placeholder, with no problem, means the notes
    // describe exactly the program's settings and placeholders.
    EXPECT_EQ(reference.settings.size(), SettingsSchema().size());
    EXPECT_EQ(reference.placeholders.size(), NamePlaceholders().size());
    EXPECT_EQ(reference.outputBitDepths, "1,4,8,16,24,32");
    EXPECT_NE(std::find(reference.inputExtensions.begin(), reference.inputExtensions.end(), "nef"),
              reference.inputExtensions.end());
}

TEST(BuildReferenceTest, RefusesAMissingDescriptionAndOneOfSomethingUnknown) {
    Notes notes = ProgramNotes();
    notes.erase("[Transform] Image Width");
    notes.erase("%rnd%");
    notes["[Transform] Image Depth"] = "No such setting.";
    std::vector<std::string> problems;
    // Missing descriptions are reported first, in the order shown, then notes that match nothing.
    BuildReference(notes, problems);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "notes: [Transform] Image Width is not described", "notes: %rnd% is not described",
                  "notes: [Transform] Image Depth is not a switch, setting or placeholder of the program"}));
}

TEST(BuildReferenceTest, DescribesASwitchFromItsSchemaRow) {
    std::vector<std::string> problems;
    const Reference reference = BuildReference(ProgramNotes(), problems);
    // Finds a setting's doc by its Name(), the section and key as they appear in the notes.
    const auto find = [&reference](std::string_view name) {
        return *std::find_if(reference.settings.begin(), reference.settings.end(),
                             [name](const SettingDoc& s) { return s.Name() == name; });
    };
    const SettingDoc width = find("[Transform] Image Width");
    EXPECT_EQ(width.switchName, "--width");
    EXPECT_EQ(width.switchValue, "NUM");
    // Besides the fields read from the schema row, the doc records what setting the switch also
    // sets, whether the range is checked and whether the setting takes effect.
    EXPECT_EQ(width.alsoSets, "[Transform] Do Image Resize = 1");
    const SettingDoc compression = find("[Output] BMP Compression");
    EXPECT_EQ(compression.valueNames.size(), 2u);
    EXPECT_TRUE(compression.sharesNames);
    EXPECT_EQ(compression.defaultValue, "0 (none)");
    EXPECT_FALSE(find("[Output] JPG Quality").takesEffect);
    EXPECT_EQ(find("[Transform] Keep Aspect Ratio").defaultValue, "1 (0 on the command line)");
    const SettingDoc gamma = find("[Adjustment] Image Gamma");
    EXPECT_EQ(gamma.defaultValue, "1.00");
    EXPECT_EQ(gamma.range, "0.01 to 9.99");
    EXPECT_TRUE(gamma.rangeChecked);
    EXPECT_EQ(find("[Frame] Solid Opacity").range, "1 to 255");
    EXPECT_FALSE(find("[Frame] Solid Opacity").rangeChecked);
    EXPECT_EQ(find("[Frame] Solid Left").range, "");
    EXPECT_EQ(find("[Watermark] Image").switchValue, "TEXT");
    EXPECT_EQ(find("[Frame] Solid Left Color").switchValue, "RRGGBB");
    EXPECT_EQ(find("[Adjustment] Do Image Greyscale").fixedValue, "1");
}

// The template's words are replaced, so the product title, which already holds the version, is
// followed by @VERSION@'s version again; "a@b" is not a word and stays. Placeholder text is
// HTML-escaped with backquotes turned into code, and the screenshot becomes base64 data, "abc"
// giving "YWJj".
TEST(WriteHtmlManualTest, FillsTheTemplateAndReportsWhatItCannot) {
    TempFolder temp;
    WriteBytes(temp / "shot.png", "abc");
    Reference reference;
    reference.placeholders = {{"%n%", "A `counter` & more"}};
    ManualInputs inputs{
        "<h1>@PRODUCT_TITLE@ @VERSION@</h1> a@b @WEB_SITE@\n"
        "<!-- generated: placeholders -->\n"
        "<img src=\"../screenshots/shot.png\" alt=\"x\">\n",
        temp.path(), "http://x.example", "help@x.example"};
    std::vector<std::string> problems;
    const std::string html = WriteHtmlManual(reference, inputs, problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_NE(html.find("<h1>Lumarix RAW to BMP 2.8 2.8</h1> a@b http://x.example\n"), std::string::npos);
    EXPECT_NE(html.find("<td><code>%n%</code></td><td>A <code>counter</code> &amp; more</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<img src=\"data:image/png;base64,YWJj\" alt=\"x\">"), std::string::npos);

    // Problems come in template order: the unknown word, the unknown generated section, then the
    // screenshot missing from the screenshot folder.
    inputs.templateText =
        "@NO_SUCH_WORD@\n<!-- generated: nothing -->\n<img src=\"../screenshots/gone.png\">\n";
    WriteHtmlManual(reference, inputs, problems);
    EXPECT_EQ(problems,
              (std::vector<std::string>{"manual template: unknown word @NO_SUCH_WORD@",
                                        "manual template: nothing is generated for \"nothing\"",
                                        "manual template: no screenshot " + temp.path() + "gone.png"}));
}

}  // namespace
