#pragma once

#include <string>

#include "app/settings.h"

// Gives a written file the modification time [Advanced] File Timestamp asks for: the save's own,
// the input's (to the second) or [Advanced] Custom Timestamp.
// Fails silently.
void ApplyFileTimestamp(const ConversionSettings& settings, const std::string& inputPath,
                        const std::string& outputPath);
