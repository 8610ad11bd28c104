/*
 * Turns one option name and value into a setting. Command-line switches and the keys of a
 * profile's CLI group both go through ApplyOption.
 */
#include "cli/options.h"

#include "app/ini_file.h"
#include "app/number_text.h"
#include "app/settings_schema.h"
#include "app/text.h"

// The name must already be upper case, as SwitchName and ApplyProfile make it. The result is false
// only for a name the schema does not know, and values are converted without any check here.
bool ApplyOption(Settings& settings, std::string_view upperName, std::string_view value,
                 OptionSource source) {
    const SettingDef* setting = FindOptionSwitch(upperName);
    if (!setting) {
        return false;
    }
    const OptionSwitch& option = setting->option;
    switch (option.value) {
        case OptionValue::None:
            SetNumber(settings, *setting, option.fixedValue);
            break;
        case OptionValue::Integer:
            SetNumber(settings, *setting, ReadInteger(value));
            break;
        case OptionValue::Real:
            SetReal(settings, *setting, ReadReal(value));
            break;
        case OptionValue::Name:
            SetNumber(settings, *setting, LookupValueName(option.names, TrimBlanks(value)));
            break;
        case OptionValue::Text: {
            // End quotes are removed here only for profile values of options marked for it;
            // command-line text arrives unquoted already.
            const bool unquote = source == OptionSource::Profile && option.unquoteInProfile;
            SetText(settings, *setting, std::string(unquote ? WithoutEndQuotes(value) : value));
            break;
        }
    }
    // When the option names a second key, that setting in the same group also receives the
    // option's fixed alsoValue.
    if (const SettingDef* also = option.alsoKey ? FindSetting(setting->group, option.alsoKey) : nullptr) {
        SetNumber(settings, *also, option.alsoValue);
    }
    return true;
}

bool ApplyProfile(Settings& settings, const std::string& path) {
    IniFile ini;
    // Opening is the only failure: unknown keys are skipped, because the result of ApplyOption is
    // ignored.
    if (path.empty() || !ini.OpenIni(path)) {
        return false;
    }
    ini.SelectGroup("CLI");
    while (const std::optional<IniFile::KeyValue> entry = ini.NextIniKey()) {
        ApplyOption(settings, AsciiUpper(entry->key), entry->value, OptionSource::Profile);
    }
    ini.CloseIni();
    return true;
}
