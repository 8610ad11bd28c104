#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The descriptions the documentation adds to the program's own tables (docs/manual/notes.txt).
// An entry is its key alone on a line, "[Group] Key" for a setting or "%placeholder%" for a
// name-mask placeholder, followed by its text on indented lines; "#" starts a comment line.
using Notes = std::map<std::string, std::string, std::less<>>;

// The entries of a notes text, each text joined into one line. Lines outside an entry, entries
// given twice and entries without text are added to `problems`.
Notes ReadNotes(std::string_view text, std::vector<std::string>& problems);
