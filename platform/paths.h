#pragma once

#include <string>
#include <string_view>

// Where per-user settings live: $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is set.
std::string UserConfigFolder();

// The running program's file (/proc/self/exe); empty when it cannot be read.
std::string ProgramFile();

// The program's data file or folder `name` ("doc/kivota.html", "gfx/"): beside the program, in
// `programFolder` (ending in "/"), when it is there, as in the build tree or a copy of the program
// with its data; else in the data folder of the installation the program belongs to
// (<prefix>/share/kivota/ for <prefix>/bin/kivota). Empty when it is in neither.
std::string FindDataFile(const std::string& programFolder, const std::string& name);

// The working directory, ending in "/"; empty when it cannot be read (removed while the program
// runs, or longer than the system allows).
std::string WorkingFolder();

// A folder as an absolute path: a relative one ("out", "./out", "" for the working directory
// itself) is taken from the working directory, without its leading "./"; an absolute one is
// returned as it is. Empty when the folder is relative and the working directory cannot be read.
std::string AbsoluteFolder(const std::string& folder);

// True when anything (file, folder, link) exists under the path.
bool PathExists(const std::string& path);

// Creates one folder level; false when it cannot.
bool CreateFolder(const std::string& path);
// Creates a folder and every missing folder above it, private to the user as configuration
// folders are; false when it cannot.
bool CreateFolderPath(const std::string& path);

// Names within paths; "/" separates folders.

// The longest name of one file or folder the file system takes, and the longest path, in bytes.
size_t MaxNameBytes();
size_t MaxPathBytes();

// The part after the last "/".
std::string_view FileNameOf(std::string_view path);
// Everything up to and including the last "/"; empty when there is none.
std::string_view FolderOf(std::string_view path);

// The name without its extension: the text after the last "." unless a blank or "/" comes first,
// or the dot begins the name. "IMG_0042.CR2" gives "IMG_0042"; ".hidden" stays whole.
std::string StripExtension(std::string_view name);

// The extension by the same rule, without its dot; empty when there is none.
std::string ExtensionOf(std::string_view name);
