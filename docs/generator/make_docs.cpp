// Writes the program's documentation from its own tables and the hand-written parts in docs/:
//
//   kivota_make_docs manual --template=FILE --notes=FILE --screenshots=DIR --web-site=URL
//                           --support=ADDRESS --output=FILE
//   kivota_make_docs man-page --template=FILE --notes=FILE --web-site=URL --support=ADDRESS
//                             --output=FILE
//   kivota_make_docs bash-completion --notes=FILE --output=FILE
//
// The build runs it, so the switch and setting reference cannot fall behind the program. It fails,
// writing nothing, when a switch, setting or placeholder has no description, a description names
// something the program does not have, or the template asks for something unknown.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "docs/generator/bash_completion.h"
#include "docs/generator/html_manual.h"
#include "docs/generator/man_page.h"
#include "docs/generator/notes.h"
#include "docs/generator/reference.h"

namespace {

using Options = std::map<std::string, std::string, std::less<>>;

// "--name=value" arguments after the command; false for anything else.
bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        if (!argument.starts_with("--") || equals == std::string::npos) {
            return false;
        }
        options[argument.substr(2, equals - 2)] = argument.substr(equals + 1);
    }
    return true;
}

std::string ReadText(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problems.push_back("cannot read " + path);
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Written beside the target first, so that a failed run never leaves a partial file behind.
bool WriteText(const std::string& path, const std::string& text) {
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

int Fail(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "kivota_make_docs: %s\n", problem.c_str());
    }
    return 1;
}

// The options a command needs; the missing ones are added to `problems`.
void RequireOptions(const Options& options, std::initializer_list<const char*> names,
                    std::vector<std::string>& problems) {
    for (const char* name : names) {
        if (!options.contains(name)) {
            problems.push_back(std::string("missing --") + name + "=");
        }
    }
}

// The reference with the notes' descriptions, and what the command writes from it.
int WriteDocument(const Options& options, std::initializer_list<const char*> needed,
                  const std::function<std::string(const Reference&, std::vector<std::string>&)>& write) {
    std::vector<std::string> problems;
    RequireOptions(options, needed, problems);
    RequireOptions(options, {"notes", "output"}, problems);
    if (!problems.empty()) {
        return Fail(problems);
    }
    const Notes notes = ReadNotes(ReadText(options.at("notes"), problems), problems);
    const Reference reference = BuildReference(notes, problems);
    const std::string text = write(reference, problems);
    if (!problems.empty()) {
        return Fail(problems);
    }
    if (!WriteText(options.at("output"), text)) {
        return Fail({"cannot write " + options.at("output")});
    }
    return 0;
}

int WriteManual(const Options& options) {
    return WriteDocument(options, {"template", "screenshots", "web-site", "support"},
                         [&options](const Reference& reference, std::vector<std::string>& problems) {
                             std::string folder = options.at("screenshots");
                             if (!folder.ends_with('/')) {
                                 folder += '/';
                             }
                             const ManualInputs inputs{ReadText(options.at("template"), problems), folder,
                                                       options.at("web-site"), options.at("support")};
                             return WriteHtmlManual(reference, inputs, problems);
                         });
}

int WriteManPageFile(const Options& options) {
    return WriteDocument(options, {"template", "web-site", "support"},
                         [&options](const Reference& reference, std::vector<std::string>& problems) {
                             const ManPageInputs inputs{ReadText(options.at("template"), problems),
                                                        options.at("web-site"), options.at("support")};
                             return WriteManPage(reference, inputs, problems);
                         });
}

int WriteBashCompletionFile(const Options& options) {
    return WriteDocument(options, {}, [](const Reference& reference, std::vector<std::string>&) {
        return WriteBashCompletion(reference);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, std::function<int(const Options&)>> commands = {
        {"manual", WriteManual},
        {"man-page", WriteManPageFile},
        {"bash-completion", WriteBashCompletionFile}};
    Options options;
    const auto command = argc < 2 ? commands.end() : commands.find(argv[1]);
    if (command == commands.end() || !ReadOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: kivota_make_docs manual --template=FILE --notes=FILE --screenshots=DIR "
                     "--web-site=URL --support=ADDRESS --output=FILE\n"
                     "       kivota_make_docs man-page --template=FILE --notes=FILE --web-site=URL "
                     "--support=ADDRESS --output=FILE\n"
                     "       kivota_make_docs bash-completion --notes=FILE --output=FILE\n");
        return 2;
    }
    return command->second(options);
}
