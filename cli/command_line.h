#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/process.h"

// A parameter read as a switch: "" unless it begins with "-"; the text before the first "=" for
// a long switch ("--name=value"); the whole parameter for a short one. Upper case, so -i, -I,
// --input and --Input are the same switch.
std::string SwitchName(std::string_view parameter);

// The text after the first "=" of a long switch; otherwise the whole parameter.
std::string SwitchValue(std::string_view parameter);

// The switches that steer the command line instead of setting an option.
enum class RunControl {
    Input,
    Output,
    Conversion,
    Profile,
    Debug,
    Quiet,
    Pause,
    Help,
    Version,
    UninstallNotice,
    WindowCapture,
};

struct RunControlSwitch {
    RunControl control;
    std::array<std::string_view, 3> names;  // as written, short forms first ("-i", "--input"); the
                                            // unused ones empty
    std::string_view value;                 // what follows it ("FILE"); empty for none. Short forms take the
                                            // next parameter, long ones the text after "="
    bool firstOnly;                         // a special command: it acts only as the first parameter
};

// Every run-control switch the command line knows, in the order the documentation lists them.
std::span<const RunControlSwitch> RunControlSwitches();

// The run-control switch a name stands for, in any letter case; none for an option switch or a
// name the command line does not know.
std::optional<RunControl> FindRunControl(std::string_view name);

// True when one of the parameters is -i or --input: the command line asks for a console run.
bool NamesAnInput(const std::vector<std::string>& parameters);

// What the switch loop reports besides the settings and run fields it sets.
struct SwitchOutcome {
    std::string error;  // the first parameter error, without "Error: "; empty when there is none
    bool quiet = false;
    bool pause = false;
};

// The switch loop: applies the switches and profiles left to right to `process`, stopping at the
// first error. Special commands (-u, -t, -v, -h) are not among them.
SwitchOutcome ApplySwitches(ProcessRecords& process, const std::vector<std::string>& parameters);

// What start-up does once the command line has run.
struct CommandLineOutcome {
    enum class Next {
        Finished,             // a special command, a parameter error or a console run ended
        StartWindowProgram,   // no parameters, or nothing went wrong and no input file was named
        ShowUninstallNotice,  // -u
        CaptureMainWindow,    // -t
    };
    Next next = Next::Finished;
    std::string captureFolder;  // the folder -t names; empty for the working directory
};

// The command-line front end: special commands, the switch loop and the console run. Starts from
// the built-in defaults and never touches config.ini. `parameters` are the program's arguments
// without its own name. The windows of -u and -t are left to start-up, which owns the window
// program.
CommandLineOutcome RunCommandLine(ProcessRecords& process, const std::vector<std::string>& parameters);

// The 36 lines of the help text for the program's name.
std::vector<std::string> HelpLines(std::string_view programName);
