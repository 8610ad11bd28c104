#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "docs/generator/notes.h"

// The reference of the program's switches, settings and name-mask placeholders, taken from the
// program's own tables (the settings schema, the name placeholders, the format catalogue, the
// help text) and the descriptions in the notes. Every kind of documentation is written from it.

struct ValueNameDoc {
    std::string name;  // as the switch takes it, in lower case: "48hs"
    int code = 0;
};

struct SettingDoc {
    std::string group;  // "Transform"
    std::string key;    // "Image Width"
    std::string kind;   // "integer", "flag", "code", "text", "colour", "colour list", "date", "real"
    std::string defaultValue;
    std::string format;         // the input or output format it belongs to; empty for every format
    bool takesEffect = true;    // false for the options of formats this program neither reads nor writes
    std::string description;    // from the notes
    std::string range;          // "-100 to 100", the values the options window allows; empty for none
    bool rangeChecked = false;  // a conversion refuses to start with a value outside the range

    // The option switch that sets it, when there is one.
    std::string switchName;   // "--width"
    std::string switchValue;  // what follows "=": "NUM", "NAME", "TEXT", "RRGGBB"; empty for none
    std::vector<ValueNameDoc> valueNames;  // the names that mean something for this setting
    bool sharesNames = false;  // it also takes the other names of a list shared with other formats
    std::string alsoSets;      // "[Transform] Do Image Resize = 1"
    std::string fixedValue;    // a switch without a value stores this

    std::string Name() const { return "[" + group + "] " + key; }
    // The switch as typed with its value: "--width=NUM".
    std::string Usage() const { return switchValue.empty() ? switchName : switchName + "=" + switchValue; }
};

// A switch that steers the run instead of setting an option (-i, --profile, -h).
struct RunControlDoc {
    RunControl control;
    std::vector<std::string> names;  // as written, short forms first: "-i", "--input"
    std::string value;               // what follows it: "FILE"; empty for none
    bool firstOnly = false;          // it acts only as the first argument
    std::string description;         // from the notes, under its last name

    // One of its names as typed with its value: "-i FILE", "--input=FILE", "-d".
    std::string Usage(const std::string& name) const {
        if (value.empty()) {
            return name;
        }
        return name + (name.starts_with("--") ? "=" : " ") + value;
    }
};

struct PlaceholderDoc {
    std::string name;  // "%filename%"
    std::string description;
};

struct Reference {
    std::vector<RunControlDoc> runControl;     // in the order of the documentation
    std::vector<SettingDoc> settings;          // in the order of config.ini
    std::vector<PlaceholderDoc> placeholders;  // in the order they are replaced
    std::vector<std::string> helpLines;        // kivota -h, line by line
    std::vector<std::string> inputExtensions;  // accepted input extensions, lower case
    std::vector<std::string> outputFormats;    // what -c accepts: "bmp"
    std::string outputBitDepths;               // the BMP bit depths, "1,4,8,16,24,32"
};

// What a switch does, as a text in which `backticks` mark code: its description, the setting it
// sets and the names it takes.
std::string SwitchEffect(const SettingDoc& setting);
// The names a setting takes, each with its code: "`none` 0, `rle` 1".
std::string ValueNameList(const SettingDoc& setting);

// The reference, with the notes' descriptions. A run-control switch, setting or placeholder without
// a description, and a description of something the program does not have, are added to
// `problems`.
Reference BuildReference(const Notes& notes, std::vector<std::string>& problems);
