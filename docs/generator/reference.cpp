/*
 * Builds the Reference from the program's own tables: run-control switches, the settings schema,
 * the name placeholders, the help text and the format catalogue. DescribeSetting renders each
 * setting's kind, default, range and switch details as text, and TakeNote gives each item its
 * description from the notes while recording the keys it uses. After all three lists are built,
 * any unused notes key is reported, so the notes must cover exactly what the program has.
 * SwitchEffect and ValueNameList phrase a switch's effect for the page writers.
 */
#include "docs/generator/reference.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

#include "app/number_text.h"
#include "app/product.h"
#include "app/settings_schema.h"
#include "app/text.h"
#include "cli/command_line.h"
#include "engine/format_catalogue.h"
#include "engine/naming.h"

namespace {

const char* KindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Integer:
            return "integer";
        case SettingKind::Flag:
            return "flag";
        case SettingKind::Code:
            return "code";
        case SettingKind::Text:
            return "text";
        case SettingKind::Colour:
            return "colour";
        case SettingKind::ColourList:
            return "colour list";
        case SettingKind::Date:
            return "date";
        case SettingKind::Real:
            return "real";
    }
    return "";
}

// The value names a code is known by, for a default such as "3 (bicubic)".
std::string CodeName(const SettingDef& setting, int32_t code) {
    // A switch that reads names looks the code up in its own names, otherwise in the echo
    // keywords; with no match the result is empty and DefaultText prints the bare number.
    const ValueNames names =
        setting.option.value == OptionValue::Name ? setting.option.names : setting.keywords;
    for (const ValueName& name : names) {
        if (name.code == code) {
            return AsciiLower(name.name);
        }
    }
    return {};
}

std::string DefaultText(const SettingDef& setting) {
    const SettingDefault& value = setting.defaultValue;
    // Rule-based defaults are described in words or taken from the enabled formats; only Fixed
    // goes on to the value stored by kind.
    switch (value.rule) {
        case DefaultRule::CurrentDate:
            return "the moment the settings are made";
        case DefaultRule::WindowX:
        case DefaultRule::WindowY:
            return "centred on the screen";
        case DefaultRule::FileVersion:
            return std::to_string(value.number);
        case DefaultRule::OnUnlessCommandLine:
            return "1 (0 on the command line)";
        case DefaultRule::FirstInputFormat:
            // Relies on at least one enabled input group, and below on at least one enabled output
            // format.
            return std::string(EnabledInputGroups().front());
        case DefaultRule::FirstOutputFormat:
            return std::string(EnabledOutputFormats().front());
        case DefaultRule::Fixed:
            break;
    }
    switch (setting.kind) {
        case SettingKind::Text:
        case SettingKind::Colour:
        case SettingKind::ColourList:
            // An empty text default is written as the word "empty", so the page never shows a bare
            // "Default: .".
            return *value.text ? std::string(value.text) : std::string("empty");
        case SettingKind::Real:
            return FormatRealTwoDecimals(value.real);
        case SettingKind::Code:
            // Example: code 3 whose name is "Bicubic" gives "3 (bicubic)".
            if (const std::string name = CodeName(setting, value.number); !name.empty()) {
                return std::to_string(value.number) + " (" + name + ")";
            }
            return std::to_string(value.number);
        default:
            return std::to_string(value.number);
    }
}

std::string SwitchValue(const SettingDef& setting) {
    switch (setting.option.value) {
        case OptionValue::None:
            return {};
        case OptionValue::Integer:
        case OptionValue::Real:
            return "NUM";
        case OptionValue::Name:
            return "NAME";
        case OptionValue::Text:
            return setting.kind == SettingKind::Colour ? "RRGGBB" : "TEXT";
    }
    return {};
}

std::string NumberText(double value) {
    std::array<char, 32> text{};
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // 100.0 gives "100" and -0.5 gives "-0.5".
    char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

bool FormatTakesEffect(const char* format) {
    // A setting with no format belongs to every format and always takes effect.
    if (!format) {
        return true;
    }
    const auto enabled = [format](std::span<const std::string_view> list) {
        return std::find(list.begin(), list.end(), format) != list.end();
    };
    return enabled(EnabledInputGroups()) || enabled(EnabledOutputFormats());
}

SettingDoc DescribeSetting(const SettingDef& setting) {
    SettingDoc doc;
    doc.group = setting.group;
    doc.key = setting.key;
    doc.kind = KindName(setting.kind);
    doc.defaultValue = DefaultText(setting);
    doc.format = setting.format ? setting.format : "";
    doc.takesEffect = FormatTakesEffect(setting.format);
    // Only the Refuse rule marks the range as checked; any other rule leaves it as documentation
    // only.
    if (setting.range) {
        doc.range = NumberText(setting.range->minimum) + " to " + NumberText(setting.range->maximum);
        doc.rangeChecked = setting.range->rule == OutOfRange::Refuse;
    }
    const OptionSwitch& option = setting.option;
    // Without a switch the switch fields stay empty, and the page writers skip such settings.
    if (!option.name) {
        return doc;
    }
    doc.switchName = AsciiLower(option.name);
    doc.switchValue = SwitchValue(setting);
    if (option.value == OptionValue::Name) {
        // A switch reading a shared list knows its own meaningful names from the echo keywords.
        const ValueNames meaningful = setting.keywords.empty() ? option.names : setting.keywords;
        for (const ValueName& name : meaningful) {
            doc.valueNames.push_back({AsciiLower(name.name), name.code});
        }
        // Fewer keywords than switch names means the switch accepts names beyond those it lists.
        doc.sharesNames = meaningful.size() < option.names.size();
    }
    if (option.value == OptionValue::None) {
        // Only a switch without a value has a fixed value to store.
        doc.fixedValue = std::to_string(option.fixedValue);
    }
    if (option.alsoKey) {
        // The companion key is written under this setting's own group.
        doc.alsoSets = "[" + doc.group + "] " + option.alsoKey + " = " + std::to_string(option.alsoValue);
    }
    return doc;
}

std::string TakeNote(const Notes& notes, const std::string& key, std::set<std::string>& used,
                     std::vector<std::string>& problems) {
    // A missing key gives empty text and a problem; a found key goes into used for the leftover
    // check in BuildReference.
    const auto it = notes.find(key);
    if (it == notes.end()) {
        problems.push_back("notes: " + key + " is not described");
        return {};
    }
    used.insert(key);
    return it->second;
}

}  // namespace

std::string ValueNameList(const SettingDoc& setting) {
    std::string list;
    for (const ValueNameDoc& value : setting.valueNames) {
        // Only the first name goes without the leading comma and space; an empty list gives empty
        // text.
        list += (list.empty() ? "`" : ", `") + value.name + "` " + std::to_string(value.code);
    }
    return list;
}

std::string SwitchEffect(const SettingDoc& setting) {
    // Example: description "Scales the image." for [Transform] Image Width gives "Scales the
    // image. Sets `[Transform] Image Width`."; a switch with fixed value 1 adds " to 1" before the
    // full stop.
    std::string text = setting.description + " Sets `" + setting.Name() + "`";
    if (!setting.fixedValue.empty()) {
        text += " to " + setting.fixedValue;
    }
    if (!setting.alsoSets.empty()) {
        text += " and `" + setting.alsoSets + "`";
    }
    text += ".";
    if (!setting.valueNames.empty()) {
        text += " Values, in any letter case: " + ValueNameList(setting) + ".";
        if (setting.sharesNames) {
            text += " The other names of the list it shares with other formats store their codes too.";
        }
        text += " Any other value stores 0.";
    }
    return text;
}

Reference BuildReference(const Notes& notes, std::vector<std::string>& problems) {
    Reference reference;
    std::set<std::string> used;
    for (const RunControlSwitch& entry : RunControlSwitches()) {
        // Fields in declaration order: control, names (filled below), value, firstOnly and the
        // description taken from the notes below.
        RunControlDoc doc{entry.control, {}, std::string(entry.value), entry.firstOnly, {}};
        for (std::string_view name : entry.names) {
            if (!name.empty()) {
                doc.names.emplace_back(name);
            }
        }
        // The note is looked up under the last non-empty name, the long form when short forms come
        // first; this needs at least one non-empty name.
        doc.description = TakeNote(notes, doc.names.back(), used, problems);
        reference.runControl.push_back(std::move(doc));
    }
    for (const SettingDef& setting : SettingsSchema()) {
        SettingDoc doc = DescribeSetting(setting);
        doc.description = TakeNote(notes, doc.Name(), used, problems);
        reference.settings.push_back(std::move(doc));
    }
    for (std::string_view placeholder : NamePlaceholders()) {
        const std::string name(placeholder);
        reference.placeholders.push_back({name, TakeNote(notes, name, used, problems)});
    }
    // Runs only after all three lists, so used holds every key taken.
    for (const auto& [key, text] : notes) {
        if (!used.contains(key)) {
            problems.push_back("notes: " + key + " is not a switch, setting or placeholder of the program");
        }
    }
    reference.helpLines = HelpLines(kShortName);
    FormatCatalogue catalogue;
    catalogue.BuildFormatCatalogue();
    reference.inputExtensions = catalogue.AcceptedInputExtensions();
    for (std::string_view format : EnabledOutputFormats()) {
        reference.outputFormats.emplace_back(format);
    }
    // The bit depths are those of the first enabled output format.
    reference.outputBitDepths = catalogue.BitDepthList(EnabledOutputFormats().front());
    return reference;
}
