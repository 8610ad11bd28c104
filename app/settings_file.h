#pragma once

#include <string>

#include "app/settings.h"

// config.ini: where the window program keeps its settings between runs.

// Reads the settings from the file; every key the file lacks gets its default (a file without
// [Window] places the window at 100, 100). Older files are migrated by their [General] CFG.
// A missing or unreadable file gives the defaults.
void LoadSettings(Settings& settings, const std::string& configPath);

// Writes the whole file anew; a symbolic link in its place is followed, and the file keeps its
// permissions. A file that exists but cannot be read (no read permission, too large, not a
// regular file) is never replaced, as it may hold settings this program could not see: the
// result then says why nothing was written. Other failures are silent and give an empty
// result; the settings of this run are then lost, but an existing file (a read-only one too) is
// kept intact.
std::string SaveSettings(const Settings& settings, const std::string& configPath);

// The per-user settings folder, <config home>/Lumarix/kivota/, creating each level that does not
// exist yet. A file standing in its place is left alone.
std::string SettingsFolder();
