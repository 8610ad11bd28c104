/*
 * Builds the bash completion script as one string from the Reference tables. It first writes the
 * switch names with their value forms, then case arms that map each switch to the values it takes.
 * The generated _kivota function works out which switch the typed value belongs to, including when
 * bash splits "--name=value". It passes that switch to _kivota_values, whose arms come from
 * ValueArms, and otherwise offers switch names through _kivota_switches. Every name enters the
 * script through Quoted, so bash reads it as literal text.
 */
#include "docs/generator/bash_completion.h"

#include <algorithm>

#include "app/product.h"

namespace {

// A word the script holds, in single quotes.
std::string Quoted(std::string_view word) {
    // Each single quote closes the quoted string, adds an escaped quote and reopens it, so it's
    // becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Words for the script, each in single quotes, separated by blanks.
std::string Words(const std::vector<std::string>& words) {
    std::string list;
    for (const std::string& word : words) {
        // No blank goes before the first word, so "a" and "b" give 'a' 'b'.
        list += (list.empty() ? "" : " ") + Quoted(word);
    }
    return list;
}

// The names of switches joined as a case pattern: "-i|--input".
std::string Pattern(const std::vector<std::string>& names) {
    std::string pattern;
    for (const std::string& name : names) {
        pattern += (pattern.empty() ? "" : "|") + Quoted(name);
    }
    return pattern;
}

// These are the candidates for a switch word: run-control entries first, then settings, in
// reference order. A long run-control name that takes a value, and every setting switch with a
// value, gets a trailing "=" so the user goes straight on to the value. Short names stay bare,
// since their value is the next argument.
std::vector<std::string> SwitchNames(const Reference& reference) {
    std::vector<std::string> names;
    for (const RunControlDoc& entry : reference.runControl) {
        for (const std::string& name : entry.names) {
            const bool valueAfterEquals = !entry.value.empty() && name.starts_with("--");
            names.push_back(valueAfterEquals ? name + "=" : name);
        }
    }
    for (const SettingDoc& setting : reference.settings) {
        if (!setting.switchName.empty()) {
            names.push_back(setting.switchValue.empty() ? setting.switchName : setting.switchName + "=");
        }
    }
    return names;
}

// The run-control switches of one kind of value.
std::vector<std::string> RunControlNames(const Reference& reference,
                                         std::initializer_list<RunControl> controls) {
    // Keeps the reference's order and takes every name of each matching entry, short and long
    // alike.
    std::vector<std::string> names;
    for (const RunControlDoc& entry : reference.runControl) {
        if (std::find(controls.begin(), controls.end(), entry.control) != controls.end()) {
            names.insert(names.end(), entry.names.begin(), entry.names.end());
        }
    }
    return names;
}

// The case arms that give the values of a switch: files, folders, output formats, value names,
// nothing for numbers and colours; other texts fall back on file names.
std::string ValueArms(const Reference& reference) {
    // Each arm is a quoted pattern, the action and ";;", indented to sit inside the case of
    // _kivota_values.
    const auto arm = [](const std::vector<std::string>& names, const std::string& action) {
        return "        " + Pattern(names) + ") " + action + " ;;\n";
    };
    std::string arms;
    arms += arm(RunControlNames(reference, {RunControl::Input, RunControl::Profile}),
                "_kivota_paths -f \"$value\" \"$prefix\"");
    arms += arm(RunControlNames(reference, {RunControl::Output, RunControl::WindowCapture}),
                "_kivota_paths -d \"$value\" \"$prefix\"");
    arms += arm(RunControlNames(reference, {RunControl::Conversion}),
                "_kivota_words \"$value\" \"$prefix\" " + Words(reference.outputFormats));
    // Number and colour switches are gathered into one shared arm, which is written only when at
    // least one such setting exists.
    std::vector<std::string> numbers;
    for (const SettingDoc& setting : reference.settings) {
        if (!setting.valueNames.empty()) {
            std::vector<std::string> names;
            for (const ValueNameDoc& value : setting.valueNames) {
                names.push_back(value.name);
            }
            // A setting with value names gets its own arm offering those names. This is checked
            // before switchValue, so such a setting never lands among the numbers.
            arms += arm({setting.switchName}, "_kivota_words \"$value\" \"$prefix\" " + Words(names));
        } else if (setting.switchValue == "NUM" || setting.switchValue == "RRGGBB") {
            numbers.push_back(setting.switchName);
        }
    }
    if (!numbers.empty()) {
        // Turning off the default completion leaves the reply empty, so no file names are offered
        // for a number or a colour.
        arms += arm(numbers, "compopt +o default 2>/dev/null");
    }
    return arms;
}

// Switches whose value is the next argument when written short (-i FILE).
std::string ShortValuePattern(const Reference& reference) {
    // Only names without "--" from entries that take a value are kept; long forms are reached
    // through the "=" branches of _kivota instead.
    std::vector<std::string> names;
    for (const RunControlDoc& entry : reference.runControl) {
        for (const std::string& name : entry.names) {
            if (!entry.value.empty() && !name.starts_with("--")) {
                names.push_back(name);
            }
        }
    }
    return Pattern(names);
}

}  // namespace

std::string WriteBashCompletion(const Reference& reference) {
    const std::string program(kShortName);
    std::string script;
    script += "# bash completion for " + program + "                                 -*- shell-script -*-\n";
    script +=
        "# Written by the build from the program's own switch tables (docs/generator/): every switch\n"
        "# and every value name the program takes. Needs bash alone.\n\n";

    script += "# Adds the words that begin with the value typed (in any case), after the prefix; never\n";
    script += "# file names.\n";
    script += "_kivota_words()\n{\n";
    // ${1,,} lowercases what was typed, so "RA" and "ra" both match words beginning with "ra"; the
    // words themselves are compared as written.
    script += "    local typed=${1,,} prefix=$2 word\n";
    script += "    shift 2\n";
    script += "    for word in \"$@\"; do\n";
    script += "        [[ $word == \"$typed\"* ]] && COMPREPLY+=(\"$prefix$word\")\n";
    script += "    done\n";
    // This disables the -o default fallback even when nothing matched, so a value that fits no
    // word never turns into file names.
    script += "    compopt +o default 2>/dev/null\n}\n\n";

    script +=
        "# Adds the file (-f) or folder (-d) names that begin with the value typed, after the prefix.\n";
    script += "_kivota_paths()\n{\n";
    script += "    local paths\n";
    script += "    mapfile -t paths < <(compgen \"$1\" -- \"$2\")\n";
    // The pattern replacement puts the prefix before each path, which keeps "--output=" on the
    // word when bash did not split it.
    script += "    COMPREPLY+=(\"${paths[@]/#/$3}\")\n";
    // Lets bash quote the names and mark folders with a trailing slash.
    script += "    compopt -o filenames 2>/dev/null\n}\n\n";

    script += "_kivota_values()\n{\n";
    script += "    local switch=${1,,} value=$2 prefix=$3\n";
    script += "    case $switch in\n";
    script += ValueArms(reference);
    script += "    esac\n}\n\n";

    script += "_kivota_switches()\n{\n";
    script += "    _kivota_words \"$1\" '' " + Words(SwitchNames(reference)) + "\n";
    script += "    # A switch that takes its value after \"=\" goes on without a blank.\n";
    script += "    if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then\n";
    script += "        compopt -o nospace 2>/dev/null\n";
    script += "    fi\n}\n\n";

    script += "_kivota()\n{\n";
    // All locals start empty, so a branch that does not set them passes empty strings on.
    script += "    local cur=${COMP_WORDS[COMP_CWORD]} prev='' before='' switch='' value='' prefix=''\n";
    script += "    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n";
    script += "    (( COMP_CWORD > 1 )) && before=${COMP_WORDS[COMP_CWORD-2]}\n";
    script += "    COMPREPLY=()\n";
    script +=
        "    # bash splits \"--name=value\" at \"=\" into three words, unless COMP_WORDBREAKS lacks it.\n";
    // With "=" as a word break, "--raw-load-as=48" arrives as "--raw-load-as", "=", "48", and the
    // third branch gives switch "--raw-load-as" and value "48". This first branch handles the
    // unsplit word and keeps "--raw-load-as=" as the prefix for the replies.
    script += "    if [[ $cur == --*=* ]]; then\n";
    script += "        switch=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=\n";
    // The cursor sits right after the "=", so the value is still empty.
    script += "    elif [[ $cur == = && $prev == --* ]]; then\n";
    script += "        switch=$prev\n";
    script += "    elif [[ $prev == = && $before == --* ]]; then\n";
    script += "        switch=$before value=$cur\n";
    script += "    else\n";
    // Only short switches that take a value match here, and prev is lowercased before it is
    // compared.
    script += "        case ${prev,,} in\n";
    script += "            " + ShortValuePattern(reference) + ") switch=$prev value=$cur ;;\n";
    script += "        esac\n";
    script += "    fi\n";
    script += "    if [[ -n $switch ]]; then\n";
    script += "        _kivota_values \"$switch\" \"$value\" \"$prefix\"\n";
    // Any other word, such as a plain file argument, gets no reply, and -o default then completes
    // file names.
    script += "    elif [[ -z $cur || $cur == -* ]]; then\n";
    script += "        _kivota_switches \"$cur\"\n";
    script += "    fi\n}\n\n";
    // -o default falls back to file names whenever a function leaves COMPREPLY empty without
    // disabling it. -o bashdefault tries bash's own completions first.
    script += "complete -F _kivota -o bashdefault -o default " + program + "\n";
    return script;
}
