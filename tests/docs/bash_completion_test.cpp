/*
 * Runs the shell completion script produced by the build inside a plain bash and checks what it
 * offers for switches, switch values and file names. Complete writes one bash script that sources
 * the completion, prints how `kivota` is registered, then calls a `query` function once per
 * command line. Each query sets the COMP_* variables as bash would, calls `_kivota` and prints
 * COMPREPLY joined with bars. The output is then split back into one word list per line. Index 0
 * of the result is always the registration, so the answer for line i sits at index i + 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/settings_schema.h"
#include "app/text.h"
#include "cli/command_line.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

using Words = std::vector<std::string>;

// Wraps a word in single quotes for bash, turning each single quote inside it into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Completes each command line (its words as bash splits them, the last one being completed) with
// the completion the build wrote, in a bash without the bash-completion package, in `folder`.
// Gives the completions of each line, and first how the completion is registered.
std::vector<Words> Complete(const std::vector<Words>& lines, const std::string& folder) {
    // The query sets COMP_CWORD to the last word's index and COMP_POINT to the end of the line, so
    // the last word is the one being completed; IFS is set to a bar only inside the function, for
    // the echo of the joined replies.
    std::string script =
        "source " + Quoted(KIVOTA_BASH_COMPLETION) +
        "\ncomplete -p kivota\n"
        "query() {\n"
        "    COMP_WORDS=(\"$@\"); COMP_CWORD=$(( $# - 1 )); COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
        "    COMPREPLY=(); _kivota; local IFS='|'; echo \"${COMPREPLY[*]}\"\n"
        "}\n";
    for (const Words& line : lines) {
        script += "query";
        for (const std::string& word : line) {
            script += " " + Quoted(word);
        }
        script += "\n";
    }
    ProgramOptions options;
    options.workingFolder = folder;
    // --norc keeps the user's startup files out, so only the sourced completion defines the
    // behaviour, and any error output fails the test.
    const ProgramResult result = RunProgram("/bin/bash", {"--norc", "-c", script}, options);
    EXPECT_EQ(result.err, "");
    std::vector<Words> completions;
    for (const std::string& output : SplitLines(result.out)) {
        Words words;
        // Splits an output line at each bar, so "48hs|48" gives {"48hs", "48"}; an empty output
        // line gives an empty list, which is how an empty COMPREPLY shows.
        for (size_t start = 0; start < output.size();) {
            const size_t bar = std::min(output.find('|', start), output.size());
            words.push_back(output.substr(start, bar - start));
            start = bar + 1;
        }
        completions.push_back(words);
    }
    return completions;
}

class BashCompletionTest : public testing::Test {
  protected:
    TempFolder temp;
};

// Every run-control name longer than two characters, and every setting switch typed in capitals,
// is completed from its name minus the last character; a name that takes a value is expected back
// with a trailing "=".
TEST_F(BashCompletionTest, CompletesEverySwitchName) {
    std::vector<Words> lines;
    Words expected;
    for (const RunControlSwitch& entry : RunControlSwitches()) {
        for (std::string_view name : entry.names) {
            if (name.size() > 2) {
                lines.push_back({"kivota", std::string(name.substr(0, name.size() - 1))});
                expected.push_back(std::string(name) + (entry.value.empty() ? "" : "="));
            }
        }
    }
    for (const SettingDef& setting : SettingsSchema()) {
        if (setting.option.name) {
            // Typed in capitals, completed as written.
            const std::string name = AsciiLower(setting.option.name);
            lines.push_back({"kivota", AsciiUpper(name)});
            expected.push_back(name + (setting.option.value == OptionValue::None ? "" : "="));
        }
    }
    const std::vector<Words> completions = Complete(lines, temp.path());
    ASSERT_EQ(completions.size(), lines.size() + 1);
    EXPECT_EQ(completions[0], Words{"complete -o bashdefault -o default -F _kivota kivota"});
    for (size_t i = 0; i < lines.size(); ++i) {
        const Words& found = completions[i + 1];
        // Searched rather than compared, because a shortened name can be the prefix of several
        // switches.
        EXPECT_NE(std::find(found.begin(), found.end(), expected[i]), found.end()) << lines[i][1];
    }
}

TEST_F(BashCompletionTest, CompletesTheValueNamesOfEverySwitchThatTakesNames) {
    std::vector<Words> lines;
    std::vector<Words> expected;
    for (const SettingDef& setting : SettingsSchema()) {
        if (setting.option.name && setting.option.value == OptionValue::Name) {
            // A setting's keywords, when it has any, are the value names offered in place of the
            // option's own names.
            const ValueNames names = setting.keywords.empty() ? setting.option.names : setting.keywords;
            Words values;
            for (const ValueName& name : names) {
                values.push_back(AsciiLower(name.name));
            }
            // bash splits "--name=" at "=" by default.
            lines.push_back({"kivota", AsciiLower(setting.option.name), "=", ""});
            expected.push_back(values);
        }
    }
    const std::vector<Words> completions = Complete(lines, temp.path());
    ASSERT_EQ(completions.size(), lines.size() + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(completions[i + 1], expected[i]) << lines[i][1];
    }
    // Guards against the loop finding only a few such switches and passing with little checked.
    EXPECT_GT(lines.size(), 20u);
}

// Covers a partial switch name, a value after "=" split off as its own word, the joined
// "--RAW-LOAD-AS=4" form (answered whole, in the capitals typed), short switches, file names with
// a space, folders only after -o, and --width, which offers nothing.
TEST_F(BashCompletionTest, CompletesValuesAfterTheSwitchInEveryForm) {
    // One folder and two files, one with a space in its name, are the only entries the file
    // completions can pick from.
    mkdir((temp / "photos").c_str(), 0755);
    WriteBytes(temp / "IMG 0042.CR2", "x");
    WriteBytes(temp / "profile.ini", "x");
    const std::vector<Words> completions = Complete(
        {
            {"kivota", "--raw-lo"},
            {"kivota", "--raw-load-as", "=", "4"},
            {"kivota", "--RAW-LOAD-AS=4"},
            {"kivota", "-c", ""},
            {"kivota", "-i", "IMG"},
            {"kivota", "--input", "=", "I"},
            {"kivota", "--profile", "=", "pro"},
            {"kivota", "-o", ""},
            {"kivota", "--output=p"},
            {"kivota", "--width", "=", ""},
        },
        temp.path());
    ASSERT_EQ(completions.size(), 11u);
    EXPECT_EQ(completions[1], Words{"--raw-load-as="});
    EXPECT_EQ(completions[2], (Words{"48hs", "48"}));
    EXPECT_EQ(completions[3], (Words{"--RAW-LOAD-AS=48hs", "--RAW-LOAD-AS=48"}));
    EXPECT_EQ(completions[4], Words{"bmp"});
    EXPECT_EQ(completions[5], Words{"IMG 0042.CR2"});
    EXPECT_EQ(completions[6], Words{"IMG 0042.CR2"});
    EXPECT_EQ(completions[7], Words{"profile.ini"});
    EXPECT_EQ(completions[8], Words{"photos"});
    EXPECT_EQ(completions[9], Words{"--output=photos"});
    EXPECT_EQ(completions[10], Words{});
}

}  // namespace
