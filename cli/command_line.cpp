/*
 * Turns the program's arguments into what start-up does next. RunCommandLine first resets the run
 * state and settings to their defaults, then looks at the first parameter alone for a special
 * command (-u, -t, -v, -h). Otherwise ApplySwitches walks the parameters left to right through one
 * SwitchLoop, whose shared index lets a switch consume the following parameters as its value.
 * Run-control switches fill RunState and other names go to the option schema. The loop stops at
 * the first error; with no error and no -i the window program starts, and otherwise the console
 * batch runs.
 */
#include "cli/command_line.h"

#include <optional>

#include "app/maker.h"
#include "app/product.h"
#include "app/settings_schema.h"
#include "app/text.h"
#include "app/text_table.h"
#include "cli/console_run.h"
#include "cli/options.h"
#include "engine/format_catalogue.h"
#include "platform/console.h"
#include "platform/paths.h"

namespace {

// FindRunControl searches these rows in this order and takes the first match. Rows with fewer than
// three names leave the rest empty, and the search skips empty names.
constexpr RunControlSwitch kRunControlSwitches[] = {
    {RunControl::Input, {"-i", "--input"}, "FILE", false},
    {RunControl::Output, {"-o", "--output"}, "PATH", false},
    {RunControl::Conversion, {"-c", "--conversion"}, "EXT", false},
    {RunControl::Profile, {"--profile"}, "FILE", false},
    {RunControl::Debug, {"-d", "--debug"}, "", false},
    {RunControl::Quiet, {"-q", "--quiet"}, "", false},
    {RunControl::Pause, {"-p", "--pause"}, "", false},
    {RunControl::Help, {"-h", "-?", "--help"}, "", true},
    {RunControl::Version, {"-v", "--version"}, "", true},
    {RunControl::UninstallNotice, {"-u"}, "", true},
    {RunControl::WindowCapture, {"-t"}, "[FOLDER]", true},
};

// Stored in SwitchLoop::error without a prefix; RunCommandLine adds "Error: " when it prints it.
constexpr std::string_view kIncorrectParameters = "Incorrect number of parameters";
constexpr std::string_view kInvalidProfile = "Invalid profile file";

// The switch loop's state. `index` is shared by every row, so a parameter consumed as a value or
// joined into one is not examined again as a switch.
struct SwitchLoop {
    // Held by reference, so a SwitchLoop must not outlive the vector it was built from.
    const std::vector<std::string>& parameters;
    // Advanced by the for loop in ApplySwitches and also by the helpers that consume a value
    // parameter, which leave it on the last parameter they used.
    int index = 0;
    // Non-empty ends the loop in ApplySwitches; only the first error is kept because the loop
    // stops there.
    std::string error;
    bool quiet = false;
    bool pause = false;

    int Count() const { return static_cast<int>(parameters.size()); }
    // An index past the end gives an empty view, so "-i" as the last parameter reads an empty
    // value instead of indexing past the vector.
    std::string_view Parameter(int i) const {
        return i < Count() ? TrimBlanks(parameters[i]) : std::string_view();
    }
};

bool IsLongSwitch(std::string_view name) {
    return name.starts_with("--");
}

// Appends the following parameters while a value opens with a double quote that has not closed.
std::string JoinQuoted(SwitchLoop& loop, std::string value) {
    // A value without an opening quote, or one that opens and closes within one parameter, is
    // returned unchanged. For example, the value "\"C:\\My" followed by the parameter "Files\""
    // becomes "\"C:\\My Files\"".
    if (!value.starts_with('"') || value.ends_with('"')) {
        return value;
    }
    // Each parameter taken here moves loop.index onto it, so the switch loop's ++ then steps past
    // it. If no parameter closes the quote, the value runs to the last parameter.
    while (loop.index + 1 < loop.Count()) {
        const std::string_view next = loop.Parameter(++loop.index);
        value += ' ';
        value += next;
        if (next.ends_with('"')) {
            break;
        }
    }
    return value;
}

// The value of -i, -o and -c: the next parameter for the short forms, the part after "=" for the
// long ones. Empty when it is missing or begins with "-" (the error is set).
std::string RunControlValue(SwitchLoop& loop, std::string_view name, bool join) {
    // A short form moves the index onto the next parameter and takes it whole. A long form stays
    // on its own parameter, and SwitchValue keeps the text after "=". A bare "--input" has no "=",
    // so SwitchValue returns "--input" itself and the "-" test below refuses it.
    if (!IsLongSwitch(name)) {
        ++loop.index;
    }
    std::string value = SwitchValue(loop.Parameter(loop.index));
    // A value that starts with "-" is taken to be the next switch, not a value, so "-i -o out"
    // fails here instead of reading "-o" as the input.
    if (value.empty() || value.starts_with('-')) {
        loop.error = kIncorrectParameters;
        return {};
    }
    // Only the paths of -i and -o may span several parameters; the extension of -c is read from
    // one.
    if (join) {
        value = JoinQuoted(loop, std::move(value));
    }
    return std::string(WithoutEndQuotes(value));
}

// The value of --profile and of option switches: from their own parameter; refused when empty or
// beginning with "--".
std::optional<std::string> OwnValue(SwitchLoop& loop) {
    // Does not move the index: "--profile=a.ini" gives "a.ini". Only a leading "--" is refused, so
    // "--brightness=-20" keeps its negative value "-20", while "--profile" without "=" returns
    // itself and is refused.
    std::string value = SwitchValue(loop.Parameter(loop.index));
    if (value.empty() || value.starts_with("--")) {
        loop.error = kIncorrectParameters;
        return std::nullopt;
    }
    return value;
}

void ApplyOptionSwitch(SwitchLoop& loop, Settings& settings, const std::string& name) {
    // A name that is neither a run-control switch nor an option switch is skipped without setting
    // an error.
    const SettingDef* setting = FindOptionSwitch(name);
    if (!setting) {
        return;
    }
    std::string value;
    // A flag switch such as --invert reads no value; ApplyOption sets its fixed value. A text
    // value may span quoted parameters and has its end quotes removed here, while numbers and
    // names are passed on as written.
    if (setting->option.value != OptionValue::None) {
        std::optional<std::string> own = OwnValue(loop);
        // OwnValue has already set the error, so the setting stays unchanged and the loop stops
        // after this parameter.
        if (!own) {
            return;
        }
        value = setting->option.value == OptionValue::Text
                    ? std::string(WithoutEndQuotes(JoinQuoted(loop, std::move(*own))))
                    : std::move(*own);
    }
    // Passing OptionSource::CommandLine keeps ApplyOption from applying the profile-only
    // unquoting, since text values were handled above.
    ApplyOption(settings, name, value, OptionSource::CommandLine);
}

void ApplySwitch(SwitchLoop& loop, ProcessRecords& process, const std::string& name) {
    // Option switches are not in the run-control table, so they take this branch.
    const std::optional<RunControl> control = FindRunControl(name);
    if (!control) {
        ApplyOptionSwitch(loop, process.settings, name);
        return;
    }
    RunState& run = process.run;
    switch (*control) {
        case RunControl::Input:
            // This flag makes RunCommandLine start a console run instead of the window program.
            run.commandLineInput = true;
            run.inputPath = RunControlValue(loop, name, true);
            break;
        case RunControl::Output:
            run.outputFolder = RunControlValue(loop, name, true);
            break;
        case RunControl::Conversion:
            run.outputFormat = RunControlValue(loop, name, false);
            break;
        case RunControl::Profile:
            // The profile is applied at its position in the line, so switches after it override
            // its values and switches before it are overridden by them. ApplyProfile fails only
            // when the path is empty or the file does not open.
            if (std::optional<std::string> path = OwnValue(loop)) {
                const std::string joined(WithoutEndQuotes(JoinQuoted(loop, std::move(*path))));
                if (!ApplyProfile(process.settings, joined)) {
                    loop.error = kInvalidProfile;
                }
            }
            break;
        case RunControl::Debug:
            // ConsoleRun compares runMode with this exact text to turn on its debug lines and the
            // settings echo.
            run.runMode = "DEBUG";
            break;
        case RunControl::Quiet:
            loop.quiet = true;
            break;
        case RunControl::Pause:
            loop.pause = true;
            break;
        // The special commands act only as the first parameter; later ones are ignored.
        case RunControl::Help:
        case RunControl::Version:
        case RunControl::UninstallNotice:
        case RunControl::WindowCapture:
            break;
    }
}

// Gives the program file's name without its folder or extension, which fills %s1% in the help
// text.
std::string ProgramName() {
    return StripExtension(FileNameOf(ProgramFile()));
}

// Runs -v or -h, or hands -u and -t to start-up, when the first parameter asks for it; none when
// it is no special command.
std::optional<CommandLineOutcome> RunSpecialCommand(ProcessRecords& process, const SwitchLoop& loop,
                                                    const std::string& name) {
    // Looks only at the parameter it is given; RunCommandLine passes the first one.
    const std::optional<RunControl> control = FindRunControl(name);
    if (control == RunControl::UninstallNotice) {
        return CommandLineOutcome{CommandLineOutcome::Next::ShowUninstallNotice, {}};
    }
    if (control == RunControl::WindowCapture) {
        // The folder for -t is the second parameter after SwitchValue. It is empty when there is
        // none, because Parameter(1) is out of range.
        process.run.runMode = "T";
        return CommandLineOutcome{CommandLineOutcome::Next::CaptureMainWindow,
                                  SwitchValue(loop.Parameter(1))};
    }
    if (control == RunControl::Version) {
        PrintLine(FormatVersion(kVersionNumber));
        // A default CommandLineOutcome has Next::Finished, so start-up exits after printing.
        return CommandLineOutcome{};
    }
    if (control == RunControl::Help) {
        for (const std::string& line : HelpLines(ProgramName())) {
            PrintLine(line);
        }
        return CommandLineOutcome{};
    }
    // No special command here means the first parameter goes through the switch loop like all the
    // others.
    return std::nullopt;
}

void PrintBanner() {
    PrintLine(ProductTitle());
    PrintLine(ReplaceIgnoreAsciiCase(kDefaultWatermarkText, "\u00A9", "(c)"));
    PrintLine(MakerWebSite());
    PrintLine(" ");
}

}  // namespace

std::span<const RunControlSwitch> RunControlSwitches() {
    return kRunControlSwitches;
}

// A linear scan over at most eleven rows of three names each. Because empty names are skipped, an
// empty name such as that of a non-switch parameter never matches.
std::optional<RunControl> FindRunControl(std::string_view name) {
    for (const RunControlSwitch& entry : kRunControlSwitches) {
        for (std::string_view known : entry.names) {
            if (!known.empty() && EqualsIgnoreAsciiCase(known, name)) {
                return entry.control;
            }
        }
    }
    return std::nullopt;
}

// For example, "--width=640" gives "--WIDTH", "-i" gives "-I", and "photo.png" gives "". A short
// switch is never split at "=", so "-x=5" gives "-X=5".
std::string SwitchName(std::string_view parameter) {
    if (!parameter.starts_with('-')) {
        return {};
    }
    if (IsLongSwitch(parameter)) {
        return AsciiUpper(parameter.substr(0, parameter.find('=')));
    }
    return AsciiUpper(parameter);
}

std::string SwitchValue(std::string_view parameter) {
    if (IsLongSwitch(parameter)) {
        // The search starts after the two dashes. For example, "--width=640" gives "640", while
        // "--flip-vertical" and "-i" come back whole.
        if (const size_t equals = parameter.find('=', 2); equals != std::string_view::npos) {
            return std::string(parameter.substr(equals + 1));
        }
    }
    return std::string(parameter);
}

bool NamesAnInput(const std::vector<std::string>& parameters) {
    // Checks each parameter on its own, outside the switch loop, so nothing is applied or
    // validated here.
    for (const std::string& parameter : parameters) {
        if (FindRunControl(SwitchName(TrimBlanks(parameter))) == RunControl::Input) {
            return true;
        }
    }
    return false;
}

SwitchOutcome ApplySwitches(ProcessRecords& process, const std::vector<std::string>& parameters) {
    // After each switch the ++ moves past whatever the switch consumed, because the helpers leave
    // the index on the last parameter they used.
    SwitchLoop loop{parameters, 0, {}, false, false};
    for (; loop.index < loop.Count() && loop.error.empty(); ++loop.index) {
        ApplySwitch(loop, process, SwitchName(loop.Parameter(loop.index)));
    }
    return {loop.error, loop.quiet, loop.pause};
}

CommandLineOutcome RunCommandLine(ProcessRecords& process, const std::vector<std::string>& parameters) {
    // Returned before any reset, so with no parameters the settings and run state are left as they
    // were.
    const CommandLineOutcome windowProgram{CommandLineOutcome::Next::StartWindowProgram, {}};
    if (parameters.empty()) {
        return windowProgram;
    }
    // Built before the switches because the console run needs it to look up formats and queue the
    // job.
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    // Resetting before the switches means only the built-in defaults, the switches and any
    // profiles shape this run.
    ResetRunState(process.run);
    ApplyDefaultSettings(process.settings, true);
    LoadTextTable();

    // A temporary loop used only to read parameter 0; ApplySwitches builds its own loop from index
    // 0.
    const SwitchLoop first{parameters, 0, {}, false, false};
    if (std::optional<CommandLineOutcome> special =
            RunSpecialCommand(process, first, SwitchName(first.Parameter(0)))) {
        return *special;
    }
    const SwitchOutcome outcome = ApplySwitches(process, parameters);
    // With no error and no -i, the window program starts with whatever settings the switches have
    // applied.
    if (outcome.error.empty() && !process.run.commandLineInput) {
        return windowProgram;
    }
    if (!outcome.error.empty()) {
        PrintLine("Error: " + outcome.error);
        // Pause takes effect only if -p came before the failing parameter, because the loop stops
        // at the error.
        if (outcome.pause) {
            WaitForKey();
        }
        return {};
    }
    // Quiet suppresses the banner here and the progress lines in the console run.
    if (!outcome.quiet) {
        PrintBanner();
    }
    RunConsoleBatch(process, catalogue, outcome.quiet);
    if (outcome.pause) {
        PrintLine("Press any key to exit.");
        WaitForKey();
    }
    return {};
}
